#pragma once

// The colour legend of the entry screens ("Grid Font Color"): each colour's
// caption beside the meaning the hospital gives that colour.  The hospital
// names its colours at will, and a legend is read at a glance, never
// pointed at for a tool tip: the legend makes room for every meaning to
// show whole.

#include <QList>

class QLabel;
class QWidget;

namespace posting {

struct LegendEntry {
    QLabel* colour = nullptr;
    QLabel* meaning = nullptr;
};

// The legend as one row inside `frame` (the manual charge, employee and
// out-patient request screens): each caption and meaning takes the width
// it needs, and the room left over is shared among the meanings, so short
// ones line up as designed.  A row longer than the frame keeps its places.
void FitLegendRow(QWidget* frame, const QList<LegendEntry>& entries);

// The legend as a column inside `frame`, one colour a line (the in-patient
// request and take-home screens): every meaning reaches the frame's right
// edge, and a frame too narrow for the longest widens to the left.  It
// takes the room from `giver`, the list that stands further left on its
// row, which narrows (with what it holds along its right edge) while
// whatever stands between the two moves left with the frame.  The giver
// keeps half its width at least.
void FitLegendColumn(QWidget* frame, const QList<LegendEntry>& entries, QWidget* giver);

}  // namespace posting
