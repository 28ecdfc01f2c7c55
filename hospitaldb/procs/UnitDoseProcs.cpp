// The standing unit-dose orders as the pharmacy changes them: a
// discontinuation sent to the ward at once, recorded again by the
// pharmacy's save, and read back as who discontinued an order and when.

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"

namespace hospitaldb::procs {

namespace {

// An order that still stands: no status, or a blank one.
const QString kStanding = QStringLiteral("COALESCE(TRIM(RecordStatus), '') = ''");

}  // namespace

void registerUnitDoseProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // The ward's standing orders of the item for the admission take the
    // status given; "R" stops them, noting when and by whom (the session's
    // employee).  Orders already stopped are left as they are.
    ProcedureRegistry::add(QStringLiteral("Station.Nurse_UpdateUnitDose"), [](ProcCall& call) {
        const QString status = key(call, 2);
        const bool stop = status == QLatin1String("R");
        call.db.execute(
            QStringLiteral("UPDATE Station.tbNurseUnitDose SET RecordStatus = ?, DiscDate = ?, "
                           "DiscBy = ? WHERE IdNum = ? AND ItemID = ? AND ") +
                kStanding,
            {status.isEmpty() ? QVariant() : QVariant(status), stop ? QVariant(call.now()) : QVariant(),
             stop ? QVariant(call.employeeCode()) : QVariant(), key(call, 0), key(call, 1)});
    });

    // The pharmacy records the discontinuation of the item's orders with the
    // user who saved it (arguments: admission, item, "R", user): orders that
    // still stand stop now, and an order the ward stopped today (the
    // screen's discontinuation, sent before the save) keeps its time and
    // takes the user.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Drug_UpdateUnitDose"), [](ProcCall& call) {
        if (key(call, 2) != QLatin1String("R")) return;
        const QDateTime now = call.now();
        db::Pipeline::write(
            call.db,
            QStringLiteral("UPDATE Station.tbNurseUnitDose SET RecordStatus = 'R', "
                           "DiscDate = COALESCE(DiscDate, ?), DiscBy = ? WHERE IdNum = ? AND ItemID = ? AND "
                           "(") +
                kStanding + QStringLiteral(" OR DiscDate >= ?)"),
            {now, key(call, 3), key(call, 0), key(call, 1), dayStart(now.date())});
    });

    // When the patient's order of the item was last discontinued, and by
    // whom (the dispenser's name, else the code recorded); no row when it
    // never was.
    ProcedureRegistry::add(QStringLiteral("Inventory.Drug_DiscontinueInfo"), [](ProcCall& call) {
        db::Recordset rs = call.db.query(
            QStringLiteral("SELECT u.DiscDate, u.DiscBy, d.DispenserName FROM Station.tbNurseUnitDose u "
                           "LEFT JOIN Build_File.tbPharmaDispenser d ON d.Code = u.DiscBy "
                           "WHERE u.IdNum = ? AND u.ItemID = ? AND u.RecordStatus = 'R' "
                           "ORDER BY u.DiscDate DESC LIMIT 1"),
            {key(call, 0), key(call, 1)});
        if (rs.eof()) return;
        const QString by = rs.isNull(QStringLiteral("DispenserName"))
                               ? rs.text(QStringLiteral("DiscBy"))
                               : rs.text(QStringLiteral("DispenserName"));
        call.result = oneRow({QStringLiteral("DiscDate"), QStringLiteral("user")},
                             {vb::dateTimeText(vb::fromDb(rs.field(QStringLiteral("DiscDate")))), by});
    });
}

}  // namespace hospitaldb::procs
