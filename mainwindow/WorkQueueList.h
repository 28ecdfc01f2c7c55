#pragma once

// The main window's list of a work queue (flexMSHList): its empty layout,
// the rows of a queue shown in it, and the STAT requests marked.  The
// window and the benchmark of the lists show a queue through these.

#include <QString>

namespace db {
class Recordset;
}
namespace ui {
class FlexGrid;
}

namespace mainwindow {

// The list's headings and its number of columns.
inline const QString kListFormat = QStringLiteral("<Hospital # |<Admission # |<Patient Name |<Room");
inline constexpr int kListColumns = 9;

// The list's empty layout: nine columns under the headings, one blank row,
// the columns as wide as the grid's width gives them.
void ClearWorkQueue(ui::FlexGrid& list);
// The columns' widths for a unit (see ListColumnWidths).
void SetWorkQueueWidths(ui::FlexGrid& list, int unit);

// Shows a queue's rows in the list, laid out afresh: bound and enabled
// when there are rows, otherwise the empty layout, disabled.  The list
// goes back to `row`, which is lowered to the last row when there are
// fewer; the current cell is painted.  True when there were rows.
bool ShowWorkQueue(ui::FlexGrid& list, const db::Recordset& rows, int& row);

// STAT requests (a "*" in column 7) in bold red on a light background,
// without moving the current cell.
void MarkStatRequests(ui::FlexGrid& list);

}  // namespace mainwindow
