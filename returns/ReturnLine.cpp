/*
 * Lays out the grid of both return screens, builds the table of lines behind it and answers the
 * rules of line entry. The layout's columns and the table's cells are separate lists matched by
 * position, thirteen in each, so a column added or moved in one must be added or moved in the
 * other. The table is given CanSaveReturnLine as its row check; the other checks are free
 * functions that read the lines and change nothing. They keep no state, so they can be called in
 * any order.
 */
#include "returns/ReturnLine.h"

#include "platform/base/VbValues.h"

namespace returns {

using posting::ColumnWidth;
using posting::EditorKind;
using posting::EntryColumn;
using posting::KeyFilter;
using posting::num;

namespace {

const QString kAmountFormat = QStringLiteral("###0.00");
// What GetActualAmount hands back: two decimals, no leading zero below 1.
const QString kUnitAmountFormat = QStringLiteral("#########0.00");

}  // namespace

posting::EntryLayout ReturnLayout(ReturnScreen screen) {
    const bool out = screen == ReturnScreen::OutPatient;
    const int divisor = out ? 16 : 12;
    // The same count gives a different share on each screen: units(5) is 5/12 of the grid
    // in-patient and 5/16 out-patient.
    auto units = [divisor](int n) { return ColumnWidth{0, n, divisor}; };
    const ColumnWidth hidden;
    const EntryColumn readOnly{hidden, true, EditorKind::Plain, 0, KeyFilter::Text};

    posting::EntryLayout l;
    l.formatString = out ? QStringLiteral(
                               "<Charge Slip |<Code |<Product Description |<Qty. Issued |<Quantity |<Stock "
                               "|<Amount |<Remarks|<Orig Amount")
                         : QStringLiteral(
                               "<Charge Slip |<Code |<Product Description |<Qty. Issued |<Quantity |<Stock "
                               "|<Amount |<Remarks|<Orig. Amount");
    // These copies stay read-only and get nothing but a width; a column left as readOnly itself
    // keeps the hidden width.
    EntryColumn description = readOnly, issued = readOnly, stock = readOnly, amount = readOnly,
                original = readOnly;
    description.width = units(5);
    issued.width = units(2);
    stock.width = units(2);
    amount.width = units(2);
    // Written with its own 16, as Code's width is, so neither follows the screen's divisor.
    original.width = ColumnWidth{800, 1, 16};
    l.columns = {
        // The in-patient slip comes with the item; the out-patient one is
        // picked first, read-only in the editor.
        {units(2), !out, EditorKind::LookupButton, 0, KeyFilter::Locked},
        // No length on Code: nothing typed is kept there, and a limit would
        // cut the picked code short ("LOSA50" is six characters).
        {ColumnWidth{400, 1, 16}, false, EditorKind::LookupButton, 0, KeyFilter::Locked},
        description,
        issued,
        {units(2), false, EditorKind::Spinner, 5, KeyFilter::Number},
        stock,
        amount,
        readOnly,
        readOnly,
        readOnly,
        readOnly,
        readOnly,
        original,
    };
    l.lines = kReturnLines;
    l.fixedCols = 0;
    // Column numbers, not names: 4 is Quantity, and it must move with the column list above.
    l.lastEditColumn = 4;
    l.homeStopColumn = 0;
    l.pageRows = 0;
    // Esc in the editor, on the grid and on the look-up button: the
    // in-patient screen gives the focus to Close; the out-patient screen
    // leaves Esc to the window.
    l.escFocusesClose = !out;
    l.escOnLookupFocusesClose = !out;
    return l;
}

ReturnLines MakeReturnLines() {
    using L = ReturnLine;
    using posting::figureCell;
    using posting::noCell;
    using posting::textCell;
    // The unit amount has a cell though its column is hidden. The noCell places keep the later
    // cells at their column numbers: without them Orig Amount would not fall on 12.
    return ReturnLines(
        kReturnLines,
        {textCell(&L::chargeSlip), textCell(&L::code), textCell(&L::description), figureCell(&L::qtyIssued),
         figureCell(&L::quantity), figureCell(&L::stock), figureCell(&L::amount, kAmountFormat), noCell<L>(),
         noCell<L>(), noCell<L>(), figureCell(&L::unitAmount, kUnitAmountFormat), noCell<L>(),
         figureCell(&L::origAmount, kAmountFormat)},
        CanSaveReturnLine);
}

// A slip or code of blanks counts as missing. The amount is not looked at: quantity 2 with amount
// 0 passes here and is caught by HasZeroValueLine.
bool CanSaveReturnLine(const ReturnLine& line) {
    return num(line.quantity) > 0 && !vb::Trim(line.chargeSlip).isEmpty() && !vb::Trim(line.code).isEmpty();
}

// The comparison minds upper and lower case. An empty code and slip match the first blank line, so
// a result above 0 means a duplicate only when both were filled in.
int DrugPosition(const ReturnLines& lines, const QString& code, const QString& chargeSlip) {
    const QString c = vb::Trim(code), slip = vb::Trim(chargeSlip);
    for (int r = 1; r <= lines.lineCount(); ++r) {
        const ReturnLine& l = lines.line(r);
        if (vb::Trim(l.chargeSlip) == slip && vb::Trim(l.code) == c) return r;
    }
    return 0;
}

bool InvalidRow(const ReturnLines& lines) {
    for (const ReturnLine& l : lines.lines())
        if (!vb::Trim(l.chargeSlip).isEmpty() && !vb::Trim(l.code).isEmpty() && num(l.quantity) == 0 &&
            num(l.amount) == 0)
            return true;
    return false;
}

// Stricter than InvalidRow, which wants both figures at 0: a coded line with quantity 2 and amount
// 0 is reported here and not there. The charge slip plays no part.
bool HasZeroValueLine(const ReturnLines& lines) {
    for (const ReturnLine& l : lines.lines())
        if (!l.code.isEmpty() && (num(l.quantity) == 0 || num(l.amount) == 0)) return true;
    return false;
}

// 3 at 1.334 makes 4.002 and gives 4.00.
double ReturnAmount(double quantity, double unitAmount) {
    return vb::RoundFormat(quantity * unitAmount, 2);
}

// Giving back exactly what was issued passes: 5 typed of 5. The upper limit is tested first, and a
// typed 0 is refused on the in-patient screen alone.
QuantityCheck CheckReturnQuantity(ReturnScreen screen, double issued, double typed) {
    if (typed > issued) return QuantityCheck::MoreThanIssued;
    if (screen == ReturnScreen::InPatient && typed == 0) return QuantityCheck::ZeroNotAllowed;
    return QuantityCheck::Accepted;
}

QString DuplicateLineMessage(int line) {
    return QStringLiteral("Drug code is already in line ") + vb::CStr(double(line)) + QLatin1Char('.');
}

}  // namespace returns
