/*
 * Builds the two halves of the assessment grid: a layout with headings, widths and editors, and a
 * line table whose cell texts are worked out from the typed fields of a line. Both halves go by
 * column number, so the heading format, the col values and the order of the cell list must agree.
 * The table also carries the row check and the one cell colour that depends on a line.
 */
#include "assessment/AssessmentLine.h"

#include "platform/base/VbValues.h"

namespace assessment {

using posting::CellOf;
using posting::ColumnWidth;
using posting::EditorKind;
using posting::EntryColumn;
using posting::KeyFilter;

namespace {

// No share of the grid's width, just the given twips.
ColumnWidth fixed(int twips) {
    return {twips, 0, 1};
}

// Keeps an unset flag apart from a false one: unset shows an empty cell, false "0", true "1". The
// member pointer is captured by value, so the returned function outlives this call.
template <class L>
CellOf<L> flagCell(Flag L::*field) {
    return [field](const L& l) {
        const Flag& f = l.*field;
        return f ? (*f ? QStringLiteral("1") : QStringLiteral("0")) : QString();
    };
}

}  // namespace

posting::EntryLayout AssessmentLayout(const QString& clientName) {
    const bool xef = clientName == QLatin1String("XEF");
    // Client XEF divides the grid's width in eighteenths and shows the cash
    // price and the card percentage; every other client in fifteenths.
    const int divisor = xef ? 18 : 15;
    posting::EntryLayout l;
    l.formatString = QStringLiteral(
        "<# |<Code |<Product Description |>Unit Price |>Quantity |>Stock |>Amount |<|< |< |< |<|<|<|<|< |< "
        "|< |< |< |< |< Cash Price |< Fixed Price |< |< |< %");
    // The headings above reach column 25; the resize makes entries up to 34, so the loops below
    // can index each column.
    l.columns.resize(col::Count);
    for (int c = 0; c < col::Count; ++c) {
        EntryColumn& column = l.columns[c];
        // Columns 2, 3, 5 and the working columns 7 to 24 take no editor;
        // past column 25 the editing tables end, so none does either.
        column.exempt = c == 2 || c == 3 || c == 5 || (c >= 7 && c <= 24) || c > col::CardPercent;
    }
    l.columns[0].width = fixed(400);
    l.columns[col::Code].width = {400, 1, 17};
    l.columns[col::Description].width = {xef ? 400 : 300, 4, divisor};
    // Four columns at 2 parts each plus the description's 4 make 12 parts: 12 of 15, or 12 of 18
    // for XEF.
    for (int c = col::UnitPrice; c <= col::Amount; ++c) l.columns[c].width = {0, 2, divisor};
    // Width 0 keeps the column in the grid but out of sight, so its number and its value stay
    // usable.
    l.columns[col::CashPrice].width = fixed(xef ? 1100 : 0);
    l.columns[col::CardPercent].width = fixed(xef ? 500 : 0);
    l.columns[col::Mdrp].width = fixed(500);
    l.columns[col::CashAmount].width = fixed(1000);
    l.columns[col::CashDiscount].width = fixed(1000);
    // Runs over 29 to 34, including 30 to 32, which have no name in col.
    for (int c = col::MarkUpCash; c <= col::SeniorFlag; ++c) l.columns[c].width = fixed(500);

    l.columns[col::Code].editor = EditorKind::LookupButton;
    l.columns[col::UnitPrice].editor = EditorKind::LookupButton;
    l.columns[col::Quantity].editor = EditorKind::Spinner;
    l.columns[col::Quantity].filter = KeyFilter::Number;
    l.columns[col::CardPercent].filter = KeyFilter::Number;
    // Amount is not exempt and is the last edit column, so the editor can still stop here.
    l.columns[col::Amount].filter = KeyFilter::Locked;

    // The same count as the default of MakeAssessmentLines, but written separately: change both
    // together.
    l.lines = 30;
    l.lastEditColumn = col::Amount;
    l.homeStopColumn = 1;
    l.pageRows = 9;
    // Esc closes the screen wherever the focus is (the window sees the key
    // first); on the grid any key opens the editor.
    l.escFocusesClose = false;
    l.escOnLookupFocusesClose = false;
    return l;
}

AssessmentLines MakeAssessmentLines(int lines) {
    using L = AssessmentLine;
    using posting::figureCell;
    using posting::markCell;
    using posting::noCell;
    using posting::textCell;
    // The position in this list is the column number: 35 entries for columns 0 to 34. The noCell
    // entries hold places 0 and 7; dropping one would shift all the later columns.
    const QList<CellOf<L>> cells = {
        noCell<L>(),
        textCell(&L::code),
        textCell(&L::description),
        [](const L& l) {
            // A price of 12.5 shows "12.50" with the mask and "12.5" as given.
            return posting::FigureText(l.unitPrice, l.unitPriceAsGiven ? QString() : kPriceMask);
        },
        figureCell(&L::quantity),
        figureCell(&L::stock),
        figureCell(&L::amount, kAmountMask),
        noCell<L>(),
        figureCell(&L::workingPrice),
        markCell(&L::discounted, QStringLiteral("*")),
        [](const L& l) {
            return posting::FigureText(l.discount, l.discountAsGiven ? QString() : kAmountMask);
        },
        figureCell(&L::grossAmount, kAmountMask),
        figureCell(&L::inPatientPrice),
        figureCell(&L::outPatientPrice),
        figureCell(&L::inPatientAmount, kAmountMask),
        [](const L& l) {
            // Only the shown text changes: outPatientAmount keeps its figure, so code that needs
            // the amount must read the field, not the cell.
            return l.requestNum.isEmpty() ? posting::FigureText(l.outPatientAmount, kAmountMask)
                                          : l.requestNum;
        },
        figureCell(&L::markUpIn),
        figureCell(&L::markUpOut),
        figureCell(&L::manuPercent),
        figureCell(&L::manuAmount),
        textCell(&L::manuExpiry),
        figureCell(&L::cashPrice, kPriceMask),
        figureCell(&L::fixedPrice),
        figureCell(&L::allowanceLeft),
        figureCell(&L::rateA),
        figureCell(&L::cardPercent),
        flagCell(&L::mdrp),
        [](const L& l) { return posting::FigureText(l.cashAmount, l.cashAsGiven ? QString() : kPriceMask); },
        [](const L& l) {
            // One flag, cashAsGiven, governs both cash columns, 27 and 28, so they change form
            // together.
            return posting::FigureText(l.cashDiscount, l.cashAsGiven ? QString() : kPriceMask);
        },
        figureCell(&L::markUpCash),
        figureCell(&L::markUpEmployee),
        figureCell(&L::markUpSeniorIn),
        figureCell(&L::markUpSeniorOut),
        figureCell(&L::markUpVAT),
        flagCell(&L::seniorDiscounted),
    };
    AssessmentLines table(lines, cells, CanSaveAssessmentLine);
    // An empty quantityBack leaves the look as it was, without a colour of its own.
    table.setLook([](const L& l, int c) {
        posting::CellLook look;
        if (c == col::Quantity) look.back = l.quantityBack;
        return look;
    });
    return table;
}

// An empty quantity counts 0 and fails, as does a code of blanks; 0.5 of a coded item passes. A
// line with amount 0 passes too, and CheckEntries reports it through HasZeroLine.
bool CanSaveAssessmentLine(const AssessmentLine& line) {
    return num(line.quantity) > 0 && !vb::Trim(line.code).isEmpty();
}

}  // namespace assessment
