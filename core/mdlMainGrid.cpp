// Procedures that work on any list or entry grid of the program.

#include "core/mdlMainProcs.h"
#include "platform/base/VbValues.h"
#include "platform/ui/FlexGrid.h"

namespace mdlMain {

namespace {
constexpr quint32 kInfoBackground = 0x80000018;
constexpr quint32 kWindowBackground = 0x80000005;
constexpr quint32 kWindowText = 0x80000008;
}  // namespace

// A list with the focus shows its selection on the tooltip colour, one
// without it on the window's own background.
void SetGridFocusColor(ui::FlexGrid& grid, bool hasFocus) {
    if (grid.Rows() == 0) return;
    grid.setBackColorSel(hasFocus ? kInfoBackground : kWindowBackground);
    grid.setForeColorSel(kWindowText);
}

double GetGridColumnTotal(const ui::FlexGrid& grid, qint16 column, qint16 firstRow) {
    double total = 0;
    for (int row = firstRow; row < grid.Rows(); ++row) {
        const QString text = grid.TextMatrix(row, column);
        if (vb::IsNumeric(text)) total += vb::Val(text);
    }
    return total;
}

bool IsDuplicateInGrid(const ui::FlexGrid& grid, qint16 column, const QString& value, qint16 firstRow) {
    const QString wanted = vb::Trim(value);
    for (int row = firstRow; row < grid.Rows(); ++row) {
        if (row == grid.Row()) continue;
        if (vb::Trim(grid.TextMatrix(row, column)) == wanted) return true;
    }
    return false;
}

}  // namespace mdlMain
