#pragma once

// An entry grid as a pharmacist's hands work it in a screen under test, and
// its lines as a test compares them.

#include <QList>
#include <QStringList>

#include "platform/ui/FlexGrid.h"
#include "posting/EntryGrid.h"
#include "tests/support/KeyHands.h"

namespace testsupport {

// Opens the editor over (row, col), as a click on the cell does.
inline void editCell(posting::EntryGrid& g, int row, int col) {
    g.flexMSEntry()->setFocus();
    settle();
    g.flexMSEntry()->setRow(row);
    g.flexMSEntry()->setCol(col);
    settle();
    g.flexMSEntry_Click();
    settle();
}

// Lines 1 to the last of the grid, the given columns of each joined by "|".
inline QStringList gridLines(ui::FlexGrid* g, const QList<int>& columns) {
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r) {
        QStringList cells;
        for (int c : columns) cells << g->TextMatrix(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace testsupport
