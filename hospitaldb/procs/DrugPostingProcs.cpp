// The drug library's posting of one stock-card line (Drug.AppendStockCard).

#include <optional>

#include "hospitaldb/procs/OutPatientVisits.h"
#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"

namespace hospitaldb::procs {

namespace {

// The values of a StockCardPosting (platform/libraries/StockCardPosting.h),
// in its order.
constexpr int kValues = 30;

// The patient of the out-patient screens' lines for a person without a
// visit.
const QString kNewVisit = QStringLiteral("NEWOPD");

// A text value the caller may leave out: Null when it is empty.
QVariant optionalText(const db::ProcCall& call, int index) {
    const QString text = call.text(index);
    return text.isEmpty() ? QVariant() : QVariant(text);
}
QVariant optionalKey(const db::ProcCall& call, int index) {
    const QString text = key(call, index);
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The patient of a line posted for "NEWOPD", a person charged before he
// has a visit: the visit registered for him with the slip's first line (the
// account and doctor of that line), which every later line of the slip
// takes too.
QString newVisitOf(db::ProcCall& call, const QDateTime& when) {
    const QString hospitalNumber = key(call, 0);
    const QString slip = key(call, 4);
    // Looked up once a save.
    const QString kept = QStringLiteral("new visit of %1 on %2").arg(hospitalNumber, slip);
    if (const std::optional<QVariant> visit = call.db.kept(kept)) return visit->toString();
    const db::Recordset posted = call.db.query(
        QStringLiteral("SELECT IdNum FROM Inventory.tbInvStockcard WHERE RefNum = ? AND HospNum = ? LIMIT 1"),
        {slip, hospitalNumber});
    if (!posted.eof()) {
        const QString visit = vb::Trim(posted.text(QStringLiteral("IdNum")));
        call.db.keep(kept, visit);
        return visit;
    }
    NewVisit v;
    v.hospitalNumber = hospitalNumber;
    v.visitNumber = DrawVisitNumber(call.db) + QLatin1Char('B');
    v.accountNum = key(call, 29);
    v.doctorCode = key(call, 10);
    v.registeredBy = key(call, 8);
    v.when = when;
    RegisterVisit(call.db, v);
    call.db.keep(kept, v.visitNumber);
    return v.visitNumber;
}

// Writes the line and moves the stock at its location: an issued line
// takes its quantity off, a returned or corrected one (kind 2 or 3) puts it
// back.  Both or neither.
void appendStockCard(db::ProcCall& call) {
    if (call.count() != kValues)
        throw AppError(QString(), QStringLiteral("Drug_AppendStockCard takes %1 values; it was given %2.")
                                      .arg(kValues)
                                      .arg(call.count()));
    QDateTime when = call.dateTime(3);
    if (!when.isValid()) when = call.now();
    const double quantity = call.number(5);
    const double amount = call.number(7);
    const int docKind = int(call.integer(23));
    const QString location = key(call, 11);
    const QString host = key(call, 28).isEmpty() ? call.hostId() : key(call, 28);

    // Inside a save's transaction the save keeps both together (a failure
    // rolls the whole save back); a line posted on its own gets a
    // transaction of its own.
    std::optional<db::Transaction> tx;
    if (call.db.transactionDepth() == 0) tx.emplace(call.db);
    QString patient = key(call, 1);
    if (patient == kNewVisit) patient = newVisitOf(call, when);
    QVariantList values{optionalKey(call, 0),
                        patient,
                        key(call, 2),
                        when,
                        optionalKey(call, 4),
                        quantity,
                        call.number(6),
                        amount,
                        quantity != 0 ? QVariant(amount / quantity) : QVariant(),
                        optionalKey(call, 8),
                        optionalKey(call, 9),
                        optionalKey(call, 10),
                        optionalKey(call, 11),
                        optionalKey(call, 12),
                        optionalKey(call, 13),
                        int(call.integer(14)),
                        optionalText(call, 15),
                        optionalText(call, 16),
                        optionalText(call, 17),
                        optionalText(call, 18),
                        optionalText(call, 19),
                        optionalKey(call, 20),
                        optionalText(call, 21),
                        call.integer(22) ? QVariant(int(call.integer(22))) : QVariant(),
                        docKind ? QVariant(docKind) : QVariant(),
                        optionalKey(call, 24),
                        call.number(25),
                        optionalKey(call, 26),
                        optionalKey(call, 27),
                        host.isEmpty() ? QVariant() : QVariant(host),
                        optionalKey(call, 29)};
    // The line keeps the station the patient was at, which its slips and
    // the posted lists print however the patient moves later.  The first
    // line of a save finds it within its own statement and hands it back;
    // the other lines of the save bind it.
    constexpr int kStationAt = 15;
    const QString kept = stationKey(patient);
    const std::optional<QVariant> station = call.db.kept(kept);
    if (station) {
        values.insert(kStationAt, station->toString().isEmpty() ? QVariant() : *station);
    } else {
        values.insert(kStationAt, patient);
        values.insert(kStationAt, patient);
    }
    const QString sql =
        QStringLiteral(
            "INSERT INTO Inventory.tbInvStockcard (HospNum, IdNum, ItemID, TransDate, RefNum, "
            "Quantity, QtyIssued, Amount, UnitPrice, UserID, DosageID, DoctorID, LocationID, "
            "TargetLocationID, RoomID, StationID, Shift, DeptCode1, DeptCode2, TransCode, TransType, "
            "Remarks, "
            "RequestNum, PatientType, SourceKind, DocKind, CreditMemoNum, Discount, OrigItemID, "
            "ReceivedBy, HostID, AccountNum) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, %1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?)")
            .arg(station ? QStringLiteral("?") : patientStationSql());
    if (station)
        call.db.execute(sql, values);
    else
        call.db.keep(
            kept, vb::Trim(call.db.scalar(sql + QStringLiteral(" RETURNING StationID"), values).toString()));
    if (!location.isEmpty()) {
        const bool takenBack = docKind == 2 || docKind == 3;
        call.db.execute(
            QStringLiteral("UPDATE Inventory.tbInvent SET StockOnHand = COALESCE(StockOnHand, 0) + ? "
                           "WHERE ItemID = ? AND LocationID = ?"),
            {takenBack ? quantity : -quantity, key(call, 2), location});
    }
    if (tx) tx->commit();
}

}  // namespace

void registerDrugPostingProcs() {
    db::ProcedureRegistry::add(QStringLiteral("Inventory.Drug_AppendStockCard"), appendStockCard);
}

}  // namespace hospitaldb::procs
