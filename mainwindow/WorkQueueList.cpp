#include "mainwindow/WorkQueueList.h"

#include "core/mdlMainProcs.h"
#include "mainwindow/PharmaLayout.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

namespace mainwindow {

namespace {

// The empty layout in `columns` columns.  Fewer columns than headings
// take their own headings only (binding rows drops the others), so that
// no columns are made to be dropped.
void layOut(ui::FlexGrid& list, int columns) {
    list.Clear();
    list.setFixedRows(1);
    list.setRows(2);
    if (list.Cols() != columns) list.setCols(columns);
    list.setFormatString(kListFormat.section(QLatin1Char('|'), 0, columns - 1));
    SetWorkQueueWidths(list, ListColumnUnit(list.Width()));
}

}  // namespace

void ClearWorkQueue(ui::FlexGrid& list) {
    // The layout has nine columns whatever list was bound before.
    layOut(list, kListColumns);
}

void SetWorkQueueWidths(ui::FlexGrid& list, int unit) {
    const QList<int> widths = ListColumnWidths(unit);
    for (int c = 0; c < widths.size() && c < list.Cols(); ++c) list.setColWidth(c, widths[c]);
}

bool ShowWorkQueue(ui::FlexGrid& list, const db::Recordset& rows, int& row) {
    list.setRedraw(false);
    const bool hasRows = rows.recordCount() >= 1;
    // Rows are laid out in as many columns as they come in (which binding
    // them would leave), so that a list shown again makes and drops no
    // columns.
    layOut(list, hasRows ? rows.fieldCount() : kListColumns);
    if (!hasRows) {
        if (list.isEnabled()) list.setEnabled(false);
    } else {
        list.setDataSource(rows);
        if (!list.isEnabled()) list.setEnabled(true);
    }
    const int last = list.Rows() - 1;
    if (row > last) row = last;
    list.setRow(row);
    list.setRedraw(true);
    mdlMain::SetGridFocusColor(list, true);
    return hasRows;
}

void MarkStatRequests(ui::FlexGrid& list) {
    if (list.Cols() < 8) return;
    // Marked cell by cell without moving the current cell, so the list
    // stays on the row it was put on.
    for (int r = 1; r < list.Rows(); ++r) {
        if (list.TextMatrix(r, 7) != QLatin1String("*")) continue;
        for (int col = 0; col <= 7; ++col) {
            list.setCellFontBold(r, col, true);
            list.setCellForeColor(r, col, 0xFF);
            list.setCellBackColor(r, col, 0xC0E0FF);
        }
    }
}

}  // namespace mainwindow
