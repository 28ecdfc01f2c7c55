/*
 * Describes the employee medicines grid in two parallel halves: one function gives the layout of
 * its columns and keys, the other builds the line table with a cell for each column's text. Both
 * follow the same column order, so a column added, removed or moved in one must be changed in the
 * other too. The table also carries the row check, which decides the rows that are totalled and
 * posted.
 */
#include "employee/EmployeeLines.h"

#include "platform/base/VbValues.h"

namespace employee {

using posting::ChargeLine;
using posting::ColumnWidth;
using posting::EditorKind;
using posting::EntryColumn;
using posting::KeyFilter;

namespace {

EntryColumn column(ColumnWidth width, bool exempt, EditorKind editor = EditorKind::Plain,
                   KeyFilter filter = KeyFilter::Text) {
    return {width, exempt, editor, 0, filter};
}

// About the width a grid gives a column it was told nothing of.
constexpr int kDefaultWidth = 960;

}  // namespace

posting::EntryLayout EmployeeLayout() {
    posting::EntryLayout l;
    l.formatString =
        QStringLiteral("<# |<Code |<Product Description |<Dosage Frq. |>Quantity |>Stock |>Amount |<Remarks");
    // Exempt: 2, 5, 6, 9, 15 and 16, and the rate columns 17 to 19, which
    // the editor has no settings for.  The editor's length is not limited.
    l.columns = {
        column(ColumnWidth::fixed(400), true),
        column(ColumnWidth::sixteenths(1, 400), false, EditorKind::LookupButton),
        column(ColumnWidth::sixteenths(5), true),
        column(ColumnWidth::sixteenths(2), false, EditorKind::LookupButton),
        column(ColumnWidth::sixteenths(2), false, EditorKind::Spinner, KeyFilter::Number),
        column(ColumnWidth::sixteenths(2), true),
        column(ColumnWidth::sixteenths(2), true, EditorKind::Plain, KeyFilter::Number),
        column(ColumnWidth::sixteenths(5), false),
        column(ColumnWidth::fixed(2000), false),
        column(ColumnWidth::fixed(2000), true),
        column(ColumnWidth::fixed(2000), false),
        column(ColumnWidth::fixed(2000), false),
        column(ColumnWidth::fixed(500), false),
        column(ColumnWidth::fixed(500), false),
        column(ColumnWidth{}, false),
        column(ColumnWidth::fixed(500), true),
        column(ColumnWidth::fixed(1000), true),
        column(ColumnWidth::fixed(1000), true),
        column(ColumnWidth::fixed(kDefaultWidth), true),
        column(ColumnWidth::fixed(kDefaultWidth), true),
    };
    l.lines = kEmployeeLines;
    // Counted from 0, as the columns are: 4 is the quantity, and the home stop at 1 is the code.
    l.lastEditColumn = 4;
    l.homeStopColumn = 1;
    l.pageRows = 0;
    l.escFocusesClose = true;
    l.escOnLookupFocusesClose = true;
    return l;
}

posting::ChargeLines MakeEmployeeLines(int lines) {
    using L = ChargeLine;
    using posting::figureCell;
    using posting::textCell;
    const QString money = QStringLiteral("###0.00");
    // The shared cells come first, for columns 0 to 8; the eleven added here take 9 to 19 in this
    // order, so one inserted between them shifts those after it.
    QList<posting::CellOf<L>> cells = posting::ChargeLineCells();
    cells += {
        // The discount mark replaces the discount per unit.
        [](const L& l) { return l.discounted ? QStringLiteral("*") : posting::FigureText(l.unitDiscount); },
        figureCell(&L::discount, money),
        figureCell(&L::grossAmount, money),
        figureCell(&L::markUpIn),
        figureCell(&L::markUpOut),
        textCell(&L::stockChoice),
        figureCell(&L::fixedCharge),
        figureCell(&L::rateA),
        figureCell(&L::rateB),
        figureCell(&L::rateAMarked, QStringLiteral("#######0.00")),
        figureCell(&L::markedAmount, QStringLiteral("######0.00")),
    };
    // The check is handed to the table, so callers ask CanSaveRow and need not repeat the rule.
    posting::ChargeLines table(lines, cells, CanSaveEmployeeLine);
    table.setLook(posting::ChargeLineLook);
    return table;
}

// Code and dosage are trimmed first, so blanks count as empty: quantity 2 with a code but a dosage
// of one space fails.
bool CanSaveEmployeeLine(const ChargeLine& line) {
    return posting::num(line.quantity) > 0 && !vb::Trim(line.dosage).isEmpty() &&
           !vb::Trim(line.code).isEmpty();
}

}  // namespace employee
