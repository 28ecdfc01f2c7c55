// Procedures of what the pharmacy takes back of its cash sales: the lines of
// an official receipt to replace, the lines to credit with what is left of
// each, and the lines of a cash credit advice.

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"

namespace hospitaldb::procs {

namespace {

// A receipt number as a person types it: the receipts are kept as "PH" and
// digits, so letter case and blanks around it do not count.
QString receiptOf(const db::ProcCall& call, int index) {
    return key(call, index).toUpper();
}

}  // namespace

void registerCashAdjustmentProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // The lines of a receipt that a replacement takes back: those of which
    // nothing came back yet (a line replaced or credited, even in part, is
    // not offered again).  By position: item, description, unit price,
    // quantity paid, discount, amount paid, date sold, invoice, doctor,
    // hospital number, patient; then by name REFNUM (the receipt as kept),
    // PaymentFrom (the buyer) and CashLineID (the sold line).
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetProductToReplace"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT l.ItemID AS \"Code\", ") % itemDescriptionSql(QStringLiteral("m")) %
                QStringLiteral(
                    " AS \"Description\", "
                    "CASE WHEN l.Quantity <> 0 THEN l.Amount / l.Quantity ELSE 0 END AS \"Unit Price\", "
                    "l.Quantity AS \"Quantity\", COALESCE(l.Discount, 0) AS \"Discount\", l.Amount AS "
                    "\"Amount\", "
                    "l.TransDate AS \"Date\", l.InvoiceRef AS \"Invoice\", s.DoctorID AS \"DoctorID\", "
                    "COALESCE(s.HospNum, 'CASH') AS \"HospNum\", COALESCE(s.IdNum, 'CASH') AS \"IdNum\", "
                    "l.CISlip AS \"REFNUM\", l.PatientName AS \"PaymentFrom\", l.CashLineID AS "
                    "\"CashLineID\" "
                    "FROM Inventory.tbPharmaCashStockCard l "
                    "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = l.ItemID "
                    "LEFT JOIN Inventory.tbInvStockcard s ON s.StockCardID = l.StockCardID "
                    "WHERE l.CISlip = ? AND l.QtyReturned = 0 ORDER BY l.CashLineID"),
            {receiptOf(call, 0)});
    });

    // The lines of a receipt with what may still come back of each
    // (Balance), for the receipt-line picker.  The department (second value)
    // is the pharmacy's "PH": every cash line is the pharmacy's.  The hidden
    // ninth field is the sold line (CashLineID), which a credit advice
    // credits.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_LoadORDetails"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral(
                "SELECT l.TransDate AS \"TransDate\", l.CISlip AS \"Refnum\", l.ItemID AS \"Code\", ") %
                itemDescriptionSql(QStringLiteral("m")) %
                QStringLiteral(
                    " AS \"Product Description\", "
                    "CASE WHEN l.Quantity <> 0 THEN l.Amount / l.Quantity ELSE 0 END AS \"UniPrice\", "
                    "l.Quantity AS \"Quantity\", l.Quantity - l.QtyReturned AS \"Balance\", "
                    "l.Amount AS \"Amount\", l.CashLineID AS \"CashLineID\" "
                    "FROM Inventory.tbPharmaCashStockCard l "
                    "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = l.ItemID "
                    "WHERE l.CISlip = ? ORDER BY l.CashLineID"),
            {receiptOf(call, 0)});
    });

    // One line of a cash credit advice: department, advice number, receipt,
    // payee, item, unit price, quantity returned, amount, acting user; a
    // tenth value, when given, is the sold line credited.  Numbers arrive as
    // the screen shows them.
    ProcedureRegistry::add(QStringLiteral("Billing.spCash_SaveCMAdvise"), [](ProcCall& call) {
        call.db.execute(
            QStringLiteral("INSERT INTO Billing.tbCashCreditAdvise (DeptCode, AdviseNo, ORNumber, Payee, "
                           "ItemID, UnitPrice, Quantity, Amount, UserID, CashLineID, TransDate) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {key(call, 0), key(call, 1), key(call, 2), vb::Trim(call.text(3)), key(call, 4),
             vb::Val(call.text(5)), vb::Val(call.text(6)), vb::Val(call.text(7)), key(call, 8),
             call.arg(9).isNull() ? QVariant() : QVariant(call.integer(9)), call.now()});
    });
}

}  // namespace hospitaldb::procs
