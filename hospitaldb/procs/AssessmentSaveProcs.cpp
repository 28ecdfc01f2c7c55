// The procedures of a counter assessment's save and slip: one assessed line
// as the saving screen sends it, a transcribed order's line, and the lines
// the slips print from the print work tables.

#include <limits>

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/base/PlainFigure.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/db/ValueCheck.h"

namespace hospitaldb::procs {

namespace {

// A text value that must fit its column of the assessed lines: refused
// when longer, never cut (a cut code would name another doctor or card).
QString fitted(const db::ProcCall& call, int index, const QString& what, const QString& column,
               bool trimmed = true) {
    const QString value = trimmed ? key(call, index) : call.text(index);
    static const db::ValueCheck line(QStringLiteral("Billing.tbCashAssessment"));
    line.text(what, column, value);
    return value;
}

// A number, or a number the caller sends as text ("2.5", "114.24"; empty
// is 0).
double number(const db::ProcCall& call, int index) {
    const QVariant v = call.arg(index);
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v.toDouble();
    return vb::Val(vb::Trim(call.text(index)));
}

// The discount rate of a line: a number, or the text of the list the rate
// was read from ("20.00", "12.50%"; empty is none), which is the figure it
// is written as, never what Val would make of it ("1d3", "&H64").  A per
// cent from none to 100, or the line is refused, named.
double discountRate(const db::ProcCall& call, int index) {
    const QVariant v = call.arg(index);
    const bool isNumber =
        v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong;
    const double rate =
        isNumber ? v.toDouble()
                 : vb::PercentFigure(call.text(index)).value_or(std::numeric_limits<double>::quiet_NaN());
    db::checkFigure(QStringLiteral("discount rate"), rate, db::Bounds{0, 100});
    return rate;
}

// A card type the screen sends as text; one that is not a number names no
// type.
QVariant cardType(const db::ProcCall& call, int index) {
    bool ok = false;
    const int type = key(call, index).toInt(&ok);
    return ok ? QVariant(type) : QVariant();
}

void refuseCount(const db::ProcCall& call, const char* procedure, const QString& counts) {
    throw AppError(QString(), QStringLiteral("%1 takes %2 values; it was given %3.")
                                  .arg(QLatin1String(procedure), counts)
                                  .arg(call.count()));
}

// One assessed line: 25 values from an assessment numbered by the series,
// 23 from one whose number was typed.  The line is unpaid until the cashier
// records its receipt; the time of the assessment is the server's.
void globalAssess(db::ProcCall& call) {
    if (call.count() != 23 && call.count() != 25)
        refuseCount(call, "Pharma_GlobalAssess", QStringLiteral("23 or 25"));
    const bool full = call.count() == 25;
    db::Pipeline::write(
        call.db,
        QStringLiteral(
            "INSERT INTO Billing.tbCashAssessment (RefNum, PatientName, ItemID, RevenueID, Quantity, Amount, "
            "UserID, IdNum, HospNum, DoctorID, UnitPrice, Discount, DiscountRate, DiscountClass, CheckerID, "
            "SCNumber, CardNum, Shift, CardTypeID, CardRate, CashPrice, FixedPrice, IsTeskari, GSISNum, "
            "AssessDate, HostID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, "
            "?, ?)"),
        {fitted(call, 0, QStringLiteral("assessment number"), QStringLiteral("RefNum")),
         fitted(call, 1, QStringLiteral("buyer's name"), QStringLiteral("PatientName"), false),
         fitted(call, 2, QStringLiteral("item code"), QStringLiteral("ItemID")),
         fitted(call, 3, QStringLiteral("revenue code"), QStringLiteral("RevenueID")),
         number(call, 4),
         number(call, 5),
         fitted(call, 7, QStringLiteral("user"), QStringLiteral("UserID")),
         fitted(call, 8, QStringLiteral("patient identifier"), QStringLiteral("IdNum")),
         fitted(call, 9, QStringLiteral("hospital number"), QStringLiteral("HospNum")),
         fitted(call, 10, QStringLiteral("doctor's code"), QStringLiteral("DoctorID")),
         number(call, 11),
         number(call, 12),
         discountRate(call, 13),
         fitted(call, 14, QStringLiteral("discount class"), QStringLiteral("DiscountClass"), false),
         fitted(call, 15, QStringLiteral("checker's code"), QStringLiteral("CheckerID")),
         fitted(call, 16, QStringLiteral("senior-citizen number"), QStringLiteral("SCNumber")),
         fitted(call, 17, QStringLiteral("card number"), QStringLiteral("CardNum")),
         int(number(call, 18)),
         cardType(call, 19),
         number(call, 20),
         number(call, 21),
         number(call, 22),
         full ? QVariant(number(call, 23) != 0) : QVariant(false),
         full ? QVariant(fitted(call, 24, QStringLiteral("GSIS number"), QStringLiteral("GSISNum")))
              : QVariant(),
         call.nowText(),
         call.hostId()});
}

// One line of a transcribed order sold at the counter: 12 values, the
// order's request number in the eleventh.
void globalAssessTransNote(db::ProcCall& call) {
    if (call.count() != 12) refuseCount(call, "Pharma_GlobalAssessTransNote", QStringLiteral("12"));
    db::Pipeline::write(
        call.db,
        QStringLiteral(
            "INSERT INTO Billing.tbCashAssessment (RefNum, PatientName, ItemID, RevenueID, Quantity, "
            "Amount, UserID, IdNum, HospNum, RequestNum, DoctorID, AssessDate, HostID) VALUES (?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {fitted(call, 0, QStringLiteral("reference number"), QStringLiteral("RefNum")),
         fitted(call, 1, QStringLiteral("buyer's name"), QStringLiteral("PatientName"), false),
         fitted(call, 2, QStringLiteral("item code"), QStringLiteral("ItemID")),
         fitted(call, 3, QStringLiteral("revenue code"), QStringLiteral("RevenueID")), number(call, 4),
         number(call, 5), fitted(call, 7, QStringLiteral("user"), QStringLiteral("UserID")),
         fitted(call, 8, QStringLiteral("patient identifier"), QStringLiteral("IdNum")),
         fitted(call, 9, QStringLiteral("hospital number"), QStringLiteral("HospNum")),
         fitted(call, 10, QStringLiteral("request number"), QStringLiteral("RequestNum")),
         fitted(call, 11, QStringLiteral("doctor's code"), QStringLiteral("DoctorID")), call.nowText(),
         call.hostId()});
}

// The rows of an assessment slip this workstation staged in `table` under
// the number and the buyer, whoever staged them (the approving supervisor,
// or the user of a reprint), in the order they were staged.
void assessSlipLines(db::ProcCall& call, const QString& table) {
    call.result = call.db.query(
        QStringLiteral("SELECT ItemID, Description, Quantity, CASE WHEN COALESCE(UnitPrice, 0) <> 0 THEN "
                       "UnitPrice WHEN COALESCE(Quantity, 0) <> 0 THEN Amount / Quantity ELSE 0 END AS "
                       "UnitPrice, COALESCE(Discount, 0) AS Discount, Amount FROM %1 WHERE RefNum = ? AND "
                       "IdNum = ? AND HostID = ? ORDER BY PrintID")
            .arg(table),
        {key(call, 0), key(call, 1), call.hostId()});
}

const QString kPrintTable = QStringLiteral("Inventory.tbPharmaChargePrint");
const QString kPreviewTable = QStringLiteral("Inventory.tbPharmaChargePrintDump");

}  // namespace

void registerAssessmentSaveProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_GlobalAssess"), globalAssess);
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_GlobalAssessTransNote"),
                           globalAssessTransNote);
    // The printed slip (assessment number, buyer "CASH").
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_SlipAssessLines"),
                           [](ProcCall& call) { assessSlipLines(call, kPrintTable); });
    // The preview (report 74), from the preview area.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_SlipPreviewLines"),
                           [](ProcCall& call) { assessSlipLines(call, kPreviewTable); });
    // What an earlier staging of the slip (number, buyer; the third value 1
    // for the preview area) left on this workstation, whoever staged it: the
    // rows the slips read, so a slip staged again never shows a line twice.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_EraseAssessSlip"), [](ProcCall& call) {
        db::Pipeline::write(call.db,
                            QStringLiteral("DELETE FROM %1 WHERE RefNum = ? AND IdNum = ? AND HostID = ?")
                                .arg(call.integer(2) == 1 ? kPreviewTable : kPrintTable),
                            {key(call, 0), key(call, 1), call.hostId()});
    });
}

}  // namespace hospitaldb::procs
