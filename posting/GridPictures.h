#pragma once

// The small pictures that the dispensing grids show in their cells: the
// senior-citizen discount box (clear, ticked, or crossed out in grey for a
// withdrawn line) and the bar-code scan state (an empty box, a green tick, a
// red cross).  Each is drawn once and shared, so a grid can tell a cell's
// picture by its cache key.  The hidden imgCheck, imgUncheck and imgWrong
// labels of a screen hold the scan pictures as the legacy form kept them.

#include <QPixmap>

class QLabel;
class QWidget;

namespace posting {

enum class GridPicture { Box, TickedBox, WithdrawnBox, Tick, Cross };

QPixmap GridPictureOf(GridPicture picture);

// Makes the three hidden scan-picture labels on `window`.
void MakeScanPictureLabels(QWidget* window, QLabel*& imgCheck, QLabel*& imgUncheck, QLabel*& imgWrong);

}  // namespace posting
