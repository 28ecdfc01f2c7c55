#pragma once

// What the pharmacy takes back of a paid official receipt, without a
// window: the medicine replacement (frmCashReplace: the receipt's lines come
// back, other medicines go out under the same receipt) and the cash credit
// advice (frmReturnCash: some of the receipt's lines come back against a
// numbered advice written to the billing database).
//
// Both work on the sold lines of the receipts that the cash sale saved
// (Inventory.tbPharmaCashStockCard, CashReceipts.h), whose QtyReturned says
// how much of each line came back already, and on the lines a replacement
// gave under a receipt (the receipt's cash lines of the stock card that are
// no sale's own), whose QtyCredited says how much of them came back: what a
// replacement gave stands as a line of the receipt, credited and replaced
// again as a sold line is.  A line never comes back beyond the quantity sold or
// given: each save raises what came back in the statement that tests it,
// inside its transaction, so of two workstations taking back the same units
// the second is refused and writes nothing.

#include <QList>
#include <QString>

#include "platform/db/NumberCounter.h"
#include "platform/db/Recordset.h"
#include "posting/EntryLayout.h"
#include "posting/EntryLines.h"

namespace db {
class Connection;
}

namespace cashsales {

using posting::Figure;

// ---- The medicine replacement.

// One line of the receipt to replace (Inventory..Pharma_GetProductToReplace):
// what is still out of a sold line, or of a line an earlier replacement
// gave under the receipt, and what it sold for.
struct PaidLine {
    qint64 lineId = 0;       // the sold line
    qint64 givenLineId = 0;  // or the line a replacement gave (its stock-card line)
    QString itemId;
    QString description;
    double quantity = 0;  // still out of the quantity sold
    double amount = 0;    // what that sold for
    double returned = 0;  // what had come back of the line when it was looked up
    QString doctorId;
    QString hospNum;
    QString idNum;
};

// The receipt as its look-up finds it: the receipt number as kept, the
// buyer, the lines still to replace, and the look-up's rows as the receipt
// grid shows them.
struct PaidReceipt {
    QString refNum;
    QString paymentFrom;
    QList<PaidLine> lines;
    db::Recordset rows;
    bool found() const { return !lines.isEmpty(); }
};
// GetItemToReplace: the lines of the receipt typed with what is still out
// of each (a line credited in part offers the rest): the lines it sold, then
// the lines earlier replacements gave under it, which stand as lines of the
// receipt and are replaced (and credited) again as the sold ones are.  A failure passes on
// with the source "frmCashReplace.GetItemToReplace".
PaidReceipt ProductsToReplace(db::Connection& c, const QString& receipt);
// Whether `receipt` sold anything (its lines may all have come back).
bool ReceiptSold(db::Connection& c, const QString& receipt);
// The receipt total as lblTotalReplace shows it ("########0.00").
QString ReceiptTotalText(const QList<PaidLine>& lines);

// One replacement line.  Grid columns: 0 line number, 1 Code, 2 Product
// Description, 3 Unit Price, 4 Quantity, 5 Stock, 6 Amount, 7 Remarks,
// then hidden: 8 the catalogue price, 9 "*" once discounted, 10 the type A
// discount, 11-15 unused.
struct ReplacementLine {
    QString code;             // 1
    QString description;      // 2
    Figure unitPrice;         // 3
    Figure quantity;          // 4
    Figure stock;             // 5
    Figure amount;            // 6
    QString remarks;          // 7
    Figure catalogPrice;      // 8
    bool discounted = false;  // 9
    Figure discount;          // 10
    // The amount before the type A discount, kept when the line is first
    // discounted, so that applying the discount again gives the same amounts.
    Figure undiscounted;
    // Edits that change the amount (a quantity, a price) drop the discount.
    void dropDiscount();
};

class ReplacementLines : public posting::LineTable<ReplacementLine> {
public:
    ReplacementLines();
    QString cellText(int row, int col) const override;
};
constexpr int kReplacementLines = 30;
inline const QString kReplacementFormat = QStringLiteral(
    "<# |<Code |<Product Description |>Unit Price |>Quantity |>Stock |>Amount |<Remarks |<OldUnitPrice "
    "|<OldAmount |<IP Price");
// The designed grid: the editor on Code (look-up button, 10 characters),
// Quantity (spinner, 5 characters) and Amount (read only); every other
// column, the hidden ones included, is exempt.  A commit moves on up to
// Amount, and from there to the next line's Code.
posting::EntryLayout ReplacementLayout();

// The line amount: price × quantity to the cent, raised to the next quarter
// (10.35 × 3 = 31.05 gives 31.25).
double ReplacementAmount(double price, double quantity);
// The type A discount of `rate` per cent on every line with an amount
// (taken from its undiscounted amount): the discount and the net each raised
// to the next quarter.
void ApplyReplacementDiscount(QList<ReplacementLine>& lines, double rate);
// "##,###,##0.00" totals of the amounts and the discounts.
QString ReplacementTotal(const QList<ReplacementLine>& lines);
QString ReplacementDiscountTotal(const QList<ReplacementLine>& lines);

// Who replaces, on which shift.
struct ReplacementHeader {
    QString employeeCode;
    int shift = 0;
};
// Saves the replacement in one transaction: what is still out of every line
// of the receipt taken back (quantity and amount negated, so its stock
// returns; "PH" codes), every replacement line with a code posted out with
// its type A discount, all under the receipt's number at the main pharmacy,
// and the receipt's lines marked as come back.  When another workstation
// took any of those lines back meanwhile (more of it than the look-up saw)
// it throws AppError dbErrWorkTaken (TakenBackMessage) and writes nothing;
// any other failure passes on and writes nothing.  A receipt without lines
// to replace throws kNothingToReplace.  Answers the stock-card lines it
// posted, which its receipt prints.
struct PostedReplacement {
    // The first and the last stock-card line of the replacement: under the
    // receipt's number, the lines between them are its own and no earlier
    // replacement's of the same receipt.
    qint64 firstLine = 0;
    qint64 lastLine = 0;
};
PostedReplacement SaveReplacement(db::Connection& c, const PaidReceipt& receipt,
                                  const QList<ReplacementLine>& lines, const ReplacementHeader& h);
inline const QString kNothingToReplace = QStringLiteral("The receipt has no items left to replace.");
// What became of a line of the receipt that came back (a sold line,
// `lineId`, or a line a replacement gave, `givenLineId`): "AMOX500 of
// receipt PH00004503 was already replaced." or "... was already returned
// under credit advice PH57: 3 of it is left to take back."
QString TakenBackMessage(db::Connection& c, const QString& receipt, qint64 lineId, qint64 givenLineId = 0);
// The replacement receipt: what one replacement took back and gave, and its
// difference, whatever earlier replacements of the receipt did.
// It prints the receipt's lines from "@FIRSTLINE" to "@LASTLINE" (the
// replacement's PostedReplacement).
inline const QString kReplacementReport = QStringLiteral("ReplacementOR.rpt");

// ---- The cash credit advice.

// One advice line.  Grid columns: 0 OR Number, 1 Code, 2 Product
// Description, 3 Qty. Issued, 4 Quantity, 5 Unit Price, 6 Stock (what may
// still come back of the sold line), 7 Amount.
struct AdviceLine {
    QString receipt;         // 0
    QString code;            // 1
    QString description;     // 2
    Figure qtyIssued;        // 3
    Figure quantity;         // 4
    Figure unitPrice;        // 5
    Figure balance;          // 6
    Figure amount;           // 7
    qint64 lineId = 0;       // the sold line credited
    qint64 givenLineId = 0;  // or the line a replacement gave (its stock-card line)
    // Whether `other` credits the same line of the receipt.
    bool sameLine(const AdviceLine& other) const;
};

class AdviceLines : public posting::LineTable<AdviceLine> {
public:
    AdviceLines();
};
constexpr int kAdviceLines = 30;
inline const QString kAdviceFormat = QStringLiteral(
    "<OR Number |<Code |<Product Description |<Qty. Issued |<Quantity |>Unit Price |<Stock |>Amount");
// The designed grid: no fixed column; only Code (filled by the look-up
// button, nothing typed) and Quantity (spinner, 5 characters) take the
// editor.
posting::EntryLayout AdviceLayout();
// The receipt a credit advice is made against, as kept, and its buyer;
// an empty refNum when no line was sold on it.
struct ReceiptToCredit {
    QString refNum;
    QString payee;
};
ReceiptToCredit FindReceiptToCredit(db::Connection& c, const QString& typed);
inline const QString kAdviceAmountFormat = QStringLiteral("###0.00");

// The quantity check of a line: 0 is refused, and so is a quantity that,
// with what the other rows credit of the same sold line, exceeds what may
// still come back of it.  Answers the message, "" when the quantity passes.
QString CheckAdviceQuantity(const QList<AdviceLine>& lines, int row, double quantity);
// The same check in the words of what became of the line: a quantity
// beyond what is left of a line that came back in part or whole (replaced,
// or credited by an earlier advice) is refused with TakenBackMessage.
QString AdviceQuantityRefusal(db::Connection& c, const QList<AdviceLine>& lines, int row, double quantity);
inline const QString kOverIssued = QStringLiteral("Quantity returned is greater than quantity issued.");
inline const QString kZeroQuantity = QStringLiteral("Quantity 0 is not allowed.");

// The advice series: CMAdviseNum of the one counters row
// (Billing.tbAssessmentNum); 0 gives PH1, N gives "PH" & N.
db::NumberCounter AdviceSeries();

// Saves the advice (every line complete: the screen checked them) as its
// two round trips (db::save): the advice counter read; then, in one
// transaction, the advice number taken first, then for each line what
// came back of the sold line (QtyReturned) or of the line a replacement
// gave (QtyCredited) raised, only while it stays within the quantity sold or
// given, and the advice line written (Billing..spCash_SaveCMAdvise) with the
// work shift it is made in, so that a report of one shift counts it there.
// Returns the advice number.  Rows that together take back more of a line than
// its balance shows throw kOverIssued before anything is written; a line
// of which another workstation took back so much meanwhile that this one
// no longer fits throws AppError dbErrWorkTaken (TakenBackMessage), with
// nothing written, the counter included; any other failure passes on with
// the source "frmReturnCash.SaveCreditAdvise".
QString SaveCreditAdvice(db::Connection& c, const QList<AdviceLine>& lines, const QString& payee,
                         const QString& actingUser, int shift);
// The lines with what is left of each sold line now as their balance, as
// the picker would show it.
QList<AdviceLine> LinesLeftToCredit(db::Connection& c, QList<AdviceLine> lines);
// isSaveInStockcard: the advice has lines on file under the receipt.
bool AdviceOnFile(db::Connection& c, const QString& receipt, const QString& adviceNo);
inline const QString kAdviceReport = QStringLiteral("CashCM_Slip.rpt");

}  // namespace cashsales
