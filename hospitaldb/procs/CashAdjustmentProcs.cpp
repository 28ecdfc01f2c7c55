// Procedures of what the pharmacy takes back of its cash sales: the lines of
// an official receipt to replace, the lines to credit with what is left of
// each, and the lines of a cash credit advice.

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Pipeline.h"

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

    // The lines of a receipt that a replacement takes back: what is still
    // out of each sold line, then of each line an earlier replacement gave
    // under the receipt (a line credited in part offers the rest, at what it
    // sold for less what the advices paid back of it; a line replaced or
    // credited in full is not offered again).  By position: item,
    // description, unit price, quantity still out, its discount, its
    // amount, date sold, invoice, doctor, hospital number, patient; then by
    // name REFNUM (the receipt as kept), PaymentFrom (the buyer), CashLineID
    // (the sold line), QtyReturned (what had come back of it, which the
    // replacement's claim expects to find unchanged) and StockCardID (the
    // line a replacement gave, for the lines that are no sale's).
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetProductToReplace"), [](ProcCall& call) {
        const QString description = itemDescriptionSql(QStringLiteral("m"));
        const QString receipt = receiptOf(call, 0);
        call.result = call.db.query(
            QStringLiteral(
                "SELECT x.Code AS \"Code\", x.Description AS \"Description\", x.UnitPrice AS \"Unit Price\", "
                "x.Quantity AS \"Quantity\", x.Discount AS \"Discount\", x.Amount AS \"Amount\", x.TransDate "
                "AS \"Date\", x.Invoice AS \"Invoice\", x.DoctorID AS \"DoctorID\", x.HospNum AS "
                "\"HospNum\", x.IdNum AS \"IdNum\", x.Refnum AS \"REFNUM\", x.PaymentFrom AS "
                "\"PaymentFrom\", x.CashLineID AS \"CashLineID\", x.QtyReturned AS \"QtyReturned\", "
                "x.StockCardID AS \"StockCardID\" FROM ("
                "SELECT 1 AS Part, l.CashLineID AS LineKey, l.ItemID AS Code, ") %
                description %
                QStringLiteral(
                    " AS Description, "
                    "CASE WHEN l.Quantity <> 0 THEN l.Amount / l.Quantity ELSE 0 END AS UnitPrice, "
                    "l.Quantity - l.QtyReturned AS Quantity, "
                    "CASE WHEN l.Quantity <> 0 THEN COALESCE(l.Discount, 0) * (l.Quantity - l.QtyReturned) / "
                    "l.Quantity ELSE 0 END AS Discount, "
                    "l.Amount - COALESCE((SELECT SUM(ca.Amount) FROM Billing.tbCashCreditAdvise ca WHERE "
                    "ca.CashLineID = l.CashLineID), 0) AS Amount, "
                    "l.TransDate, l.InvoiceRef AS Invoice, s.DoctorID, "
                    "COALESCE(s.HospNum, 'CASH') AS HospNum, COALESCE(s.IdNum, 'CASH') AS IdNum, "
                    "l.CISlip AS Refnum, l.PatientName AS PaymentFrom, l.CashLineID, l.QtyReturned, "
                    "CAST(NULL AS INTEGER) AS StockCardID "
                    "FROM Inventory.tbPharmaCashStockCard l "
                    "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = l.ItemID "
                    "LEFT JOIN Inventory.tbInvStockcard s ON s.StockCardID = l.StockCardID "
                    "WHERE l.CISlip = ? AND l.QtyReturned < l.Quantity "
                    "UNION ALL "
                    "SELECT 2, g.StockCardID, g.ItemID, ") %
                description %
                QStringLiteral(
                    ", CASE WHEN g.Quantity <> 0 THEN g.Amount / g.Quantity ELSE 0 END, "
                    "g.Quantity - COALESCE(g.QtyCredited, 0), "
                    "CASE WHEN g.Quantity <> 0 THEN COALESCE(g.Discount, 0) * (g.Quantity - "
                    "COALESCE(g.QtyCredited, 0)) / g.Quantity ELSE 0 END, "
                    "g.Amount - COALESCE((SELECT SUM(ca.Amount) FROM Billing.tbCashCreditAdvise ca WHERE "
                    "ca.StockCardID = g.StockCardID), 0), "
                    "g.TransDate, NULL, g.DoctorID, COALESCE(g.HospNum, 'CASH'), COALESCE(g.IdNum, 'CASH'), "
                    "g.RefNum, (SELECT MIN(p.PatientName) FROM Inventory.tbPharmaCashStockCard p WHERE "
                    "p.CISlip = g.RefNum), NULL, COALESCE(g.QtyCredited, 0), g.StockCardID "
                    "FROM Inventory.tbInvStockcard g "
                    "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = g.ItemID "
                    "WHERE g.RefNum = ? AND g.CashIDnum IS NOT NULL AND g.Quantity > 0 AND "
                    "COALESCE(g.QtyCredited, 0) < g.Quantity AND NOT EXISTS (SELECT 1 FROM "
                    "Inventory.tbPharmaCashStockCard p WHERE p.StockCardID = g.StockCardID)"
                    ") x ORDER BY x.Part, x.LineKey"),
            {receipt, receipt});
    });

    // The lines of a receipt with what may still come back of each
    // (Balance), for the receipt-line picker: the lines it sold, then the
    // lines replacements gave under it (the receipt's cash lines on the
    // stock card that are no sale's own, taken back ones aside).  The
    // department (second value) is the pharmacy's "PH": every cash line is
    // the pharmacy's.  The hidden ninth field is the sold line (CashLineID),
    // the tenth the line a replacement gave (StockCardID); an advice credits
    // the one the line has.  The eleventh, Standing, is what the line now
    // stands at on the receipt: its amount less what the advices paid back
    // of it, none once all of it came back (a replacement took back the
    // rest).
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_LoadORDetails"), [](ProcCall& call) {
        const QString description = itemDescriptionSql(QStringLiteral("m"));
        call.result = call.db.query(
            QStringLiteral(
                "SELECT x.TransDate AS \"TransDate\", x.Refnum AS \"Refnum\", x.Code AS \"Code\", "
                "x.Description AS \"Product Description\", x.UniPrice AS \"UniPrice\", x.Quantity AS "
                "\"Quantity\", x.Balance AS \"Balance\", x.Amount AS \"Amount\", x.CashLineID AS "
                "\"CashLineID\", x.StockCardID AS \"StockCardID\", x.Standing AS \"Standing\" FROM ("
                "SELECT 1 AS Part, l.CashLineID AS LineKey, l.TransDate, l.CISlip AS Refnum, l.ItemID AS "
                "Code, ") %
                description %
                QStringLiteral(
                    " AS Description, "
                    "CASE WHEN l.Quantity <> 0 THEN l.Amount / l.Quantity ELSE 0 END AS UniPrice, "
                    "l.Quantity, l.Quantity - l.QtyReturned AS Balance, l.Amount, l.CashLineID, "
                    "CAST(NULL AS INTEGER) AS StockCardID, "
                    "CASE WHEN l.QtyReturned >= l.Quantity THEN 0 ELSE l.Amount - COALESCE((SELECT "
                    "SUM(ca.Amount) FROM Billing.tbCashCreditAdvise ca WHERE ca.CashLineID = "
                    "l.CashLineID), 0) END AS Standing "
                    "FROM Inventory.tbPharmaCashStockCard l "
                    "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = l.ItemID "
                    "WHERE l.CISlip = ? "
                    "UNION ALL "
                    "SELECT 2, s.StockCardID, s.TransDate, s.RefNum, s.ItemID, ") %
                description %
                QStringLiteral(
                    ", CASE WHEN s.Quantity <> 0 THEN s.Amount / s.Quantity ELSE 0 END, s.Quantity, "
                    "s.Quantity - COALESCE(s.QtyCredited, 0), s.Amount, CAST(NULL AS INTEGER), "
                    "s.StockCardID, "
                    "CASE WHEN COALESCE(s.QtyCredited, 0) >= s.Quantity THEN 0 ELSE s.Amount - "
                    "COALESCE((SELECT SUM(ca.Amount) FROM Billing.tbCashCreditAdvise ca WHERE ca.StockCardID "
                    "= "
                    "s.StockCardID), 0) END "
                    "FROM Inventory.tbInvStockcard s "
                    "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = s.ItemID "
                    "WHERE s.RefNum = ? AND s.CashIDnum IS NOT NULL AND s.Quantity > 0 AND NOT EXISTS "
                    "(SELECT 1 FROM Inventory.tbPharmaCashStockCard p WHERE p.StockCardID = s.StockCardID)"
                    ") x ORDER BY x.Part, x.LineKey"),
            {receiptOf(call, 0), receiptOf(call, 0)});
    });

    // One line of a cash credit advice: department, advice number, receipt,
    // payee, item, unit price, quantity returned, amount, acting user; a
    // tenth value, when given, is the sold line credited, an eleventh the
    // line a replacement gave that is credited, a twelfth the work shift the
    // advice was made in.  Numbers arrive as the screen shows them.
    ProcedureRegistry::add(QStringLiteral("Billing.spCash_SaveCMAdvise"), [](ProcCall& call) {
        const auto optional = [&](int i) {
            return call.arg(i).isNull() ? QVariant() : QVariant(call.integer(i));
        };
        db::Pipeline::write(
            call.db,
            QStringLiteral("INSERT INTO Billing.tbCashCreditAdvise (DeptCode, AdviseNo, ORNumber, Payee, "
                           "ItemID, UnitPrice, Quantity, Amount, UserID, CashLineID, TransDate, StockCardID, "
                           "Shift) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {key(call, 0), key(call, 1), key(call, 2), vb::Trim(call.text(3)), key(call, 4),
             vb::Val(call.text(5)), vb::Val(call.text(6)), vb::Val(call.text(7)), key(call, 8), optional(9),
             call.now(), optional(10), optional(11)});
    });
}

}  // namespace hospitaldb::procs
