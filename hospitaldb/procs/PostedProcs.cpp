// What was posted to a patient, read back for the reprint of its slips: the
// lines of one charge slip, credit memo or adjustment slip as the stock card
// holds them, the staged print rows the slip reports read, and the age and
// sex the drug profile prints.

#include <QDate>
#include <QList>

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"

namespace hospitaldb::procs {

namespace {

// Who posted a line and who handed the medicines over or took them back,
// by name.  The receiver of a return is the ReceivedBy code; an issue has
// none (the charge screens pass 0), so its dispenser is the user who posted
// it.  A code without a dispenser row shows as the code itself.
const QString kPostedLines = QStringLiteral(
    "SELECT s.UserID, COALESCE(r.DispenserName, u.DispenserName, s.UserID) AS DispenserName, "
    "COALESCE(u.DispenserName, s.UserID) AS Encoder, s.TransDate, s.RefNum, s.ItemID, s.Quantity, "
    "s.Amount, s.DosageID, s.UnitPrice, s.Discount, s.DiscountType "
    "FROM Inventory.tbInvStockcard s "
    "LEFT JOIN Build_File.tbPharmaDispenser u ON u.Code = s.UserID "
    "LEFT JOIN Build_File.tbPharmaDispenser r ON r.Code = s.ReceivedBy ");

// The issued lines of a patient's charge slip (patient, slip), as the
// charge slips read them; `withPrices` adds UnitPrice, Discount and
// DiscountType.
db::Recordset chargePrintLines(db::ProcCall& call, bool withPrices) {
    db::Recordset rs = call.db.query(
        kPostedLines + QStringLiteral("WHERE s.IdNum = ? AND s.RefNum = ? AND COALESCE(s.DocKind, 0) "
                                      "NOT IN (2, 3) ORDER BY s.StockCardID"),
        {key(call, 0), key(call, 1)});
    QStringList columns{
        QStringLiteral("UserID"),    QStringLiteral("DispenserName"), QStringLiteral("Encoder"),
        QStringLiteral("DateTrans"), QStringLiteral("REFNUM"),        QStringLiteral("ItemID"),
        QStringLiteral("Quantity"),  QStringLiteral("Amount"),        QStringLiteral("DosageID")};
    if (withPrices)
        columns << QStringLiteral("UnitPrice") << QStringLiteral("Discount")
                << QStringLiteral("DiscountType");
    QList<QVariantList> out;
    for (; !rs.eof(); rs.moveNext()) {
        QVariantList row{
            rs.field(QStringLiteral("UserID")),   rs.field(QStringLiteral("DispenserName")),
            rs.field(QStringLiteral("Encoder")),  slipTimeText(rs.field(QStringLiteral("TransDate"))),
            rs.field(QStringLiteral("RefNum")),   rs.field(QStringLiteral("ItemID")),
            rs.field(QStringLiteral("Quantity")), rs.field(QStringLiteral("Amount")),
            rs.field(QStringLiteral("DosageID"))};
        if (withPrices)
            row << rs.field(QStringLiteral("UnitPrice")) << rs.field(QStringLiteral("Discount"))
                << rs.field(QStringLiteral("DiscountType"));
        out.append(row);
    }
    return db::Recordset::fromRows(columns, out);
}

}  // namespace

void registerPostedProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // The issued lines of one charge slip of a patient, in the order they
    // were posted.  A return line keeps the slip it was issued under in
    // RefNum, so only issued lines are read.  DateTrans is the posting time
    // as slips print it.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_GetChargePrint"),
                           [](ProcCall& call) { call.result = chargePrintLines(call, false); });
    // The same with each line's unit price, its discount and the discount
    // percentage it was charged with (the employee slip prints them).
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_GetChargePrint_New"),
                           [](ProcCall& call) { call.result = chargePrintLines(call, true); });

    // The lines of one credit memo or adjustment slip of a patient (both
    // numbers live in CreditMemoNum), in the order they were posted, each
    // with the charge slip it corrects.  Quantity and amount as posted.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_GetCMPrint"), [](ProcCall& call) {
        db::Recordset rs = call.db.query(
            kPostedLines + QStringLiteral("WHERE s.IdNum = ? AND s.CreditMemoNum = ? AND s.DocKind IN (2, 3) "
                                          "ORDER BY s.StockCardID"),
            {key(call, 0), key(call, 1)});
        QList<QVariantList> out;
        for (; !rs.eof(); rs.moveNext())
            out.append({rs.field(QStringLiteral("UserID")), rs.field(QStringLiteral("DispenserName")),
                        rs.field(QStringLiteral("Encoder")), rs.field(QStringLiteral("RefNum")),
                        rs.field(QStringLiteral("ItemID")), rs.field(QStringLiteral("Quantity")),
                        rs.field(QStringLiteral("Amount"))});
        call.result = db::Recordset::fromRows(
            {QStringLiteral("UserID"), QStringLiteral("DispenserName"), QStringLiteral("Encoder"),
             QStringLiteral("REFNUM"), QStringLiteral("ItemID"), QStringLiteral("Quantity"),
             QStringLiteral("Amount")},
            out);
    });

    // The age (whole years today, Null when the birth date is unknown) and
    // sex ("Male", "Female"; Null when not recorded) of an admission's
    // patient; no row for an unknown admission.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetPharmaPatientsCategory"), [](ProcCall& call) {
        db::Recordset rs = call.db.query(
            QStringLiteral("SELECT m.BirthDate, m.Sex FROM Patient_Data.tbPatient p "
                           "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum WHERE p.IDNum = ?"),
            {key(call, 0)});
        if (rs.eof()) return;
        const QString sex = vb::Trim(rs.text(QStringLiteral("Sex"))).toUpper();
        const QVariant sexText = sex == QLatin1String("M")   ? QVariant(QStringLiteral("Male"))
                                 : sex == QLatin1String("F") ? QVariant(QStringLiteral("Female"))
                                 : sex.isEmpty()             ? QVariant()
                                                             : QVariant(sex);
        call.result = oneRow({QStringLiteral("Age"), QStringLiteral("Sex")},
                             {ageOn(rs.field(QStringLiteral("BirthDate")), call.now().date()), sexText});
    });

    // ---- What the slip reports print: the rows staged for one slip under
    // one user key, by this workstation only (another workstation may be
    // printing the same slip at the same time).

    // Charge-slip rows (slip, patient, user key).  A row staged without a
    // unit price prints the line's amount per piece; Discount is the line's
    // discount as staged.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_SlipChargeLines"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT ItemID, Description, Quantity, CASE WHEN COALESCE(UnitPrice, 0) <> 0 THEN "
                           "UnitPrice WHEN COALESCE(Quantity, 0) <> 0 THEN Amount / Quantity ELSE 0 END AS "
                           "UnitPrice, Amount, Discount, Dosage FROM Inventory.tbPharmaChargePrint "
                           "WHERE RefNum = ? AND IdNum = ? AND UserID = ? AND HostID = ? ORDER BY PrintID"),
            {key(call, 0), key(call, 1), key(call, 2), call.hostId()});
    });

    // Credit-memo and adjustment-slip rows (document, patient, user key).
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_SlipCMLines"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT ChargeSlip, Description, Quantity, Amount FROM "
                           "Inventory.tbPharmaCMPrint WHERE RefNum = ? AND IdNum = ? AND UserID = ? AND "
                           "HostID = ? ORDER BY PrintID"),
            {key(call, 0), key(call, 1), key(call, 2), call.hostId()});
    });
}

}  // namespace hospitaldb::procs
