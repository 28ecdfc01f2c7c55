#include "mainwindow/WorkQueueList.h"

#include "core/mdlMainProcs.h"
#include "mainwindow/PharmaLayout.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

namespace mainwindow {

void ClearWorkQueue(ui::FlexGrid& list) {
    list.Clear();
    list.setFixedRows(1);
    list.setRows(2);
    // The layout has nine columns whatever list was bound before.
    if (list.Cols() != kListColumns) list.setCols(kListColumns);
    // The layout's widths are set below, every column's: the headings'
    // own widths would be set only to be replaced, each a relayout of the
    // header, at every empty queue shown.
    list.setFormatString(kListFormat, false);
    SetWorkQueueWidths(list, ListColumnUnit(list.Width()));
}

void SetWorkQueueWidths(ui::FlexGrid& list, int unit) {
    const QList<int> widths = ListColumnWidths(unit);
    for (int c = 0; c < widths.size() && c < list.Cols(); ++c) list.setColWidth(c, widths[c]);
}

bool ShowWorkQueue(ui::FlexGrid& list, const db::Recordset& rows, int& row) {
    list.setRedraw(false);
    const bool hasRows = rows.recordCount() >= 1;
    if (!hasRows) {
        ClearWorkQueue(list);
        if (list.isEnabled()) list.setEnabled(false);
    } else {
        // The rows bound over the empty layout.  Binding empties every cell
        // and look and gives the list the rows' columns, headings and rows:
        // of the layout only the headings' alignments and the layout's
        // widths stay, so only they are set, over as many columns as the
        // rows come in, and nothing is emptied or made to be replaced at
        // once.  The alignments come after the binding, so that the
        // headings change only when the rows' columns do.
        const int columns = rows.fieldCount();
        list.setFixedRows(1);
        if (list.Cols() != columns) list.setCols(columns);
        SetWorkQueueWidths(list, ListColumnUnit(list.Width()));
        list.setDataSource(rows);
        list.setFormatAlignments(kListFormat);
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
    // Marked by row and column without moving the current cell, so the list
    // stays on the row it was put on; a row's eight cells at once.
    for (int r = 1; r < list.Rows(); ++r)
        if (list.TextMatrix(r, 7) == QLatin1String("*")) list.setCellsLook(r, 0, 7, true, 0xFF, 0xC0E0FF);
}

}  // namespace mainwindow
