// The work queues of the main window: the patients with open nurse requests
// (all, one station, the emergency room), the patients with standing
// unit-dose orders, and the pharmacist's Rx mark on an admission.
//
// The lists come in the nine columns the main window reads by position:
// 0 hospital number, 1 patient identifier, 2 name, 3 room (with the Rx
// mark), 4 station name (unit dose: the room without the mark), 5 station
// identifier, 6 billing mark, 7 STAT mark, 8 spare.

#include <QList>

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"

namespace hospitaldb::procs {

namespace {

// The room as the lists show it: with the pharmacist's Rx mark in front.
QString markedRoom(const db::Recordset& rs, const QString& room) {
    return rs.isNull(QStringLiteral("RxIdNum")) ? room : QStringLiteral("(RX)-") + room;
}

// Sort codes of the lists: 1 first in, first out; 2 by patient name; any
// other value (also none) by patient identifier.
QString orderBy(const QVariant& sort, const QString& firstColumn) {
    const int code = sort.isNull() ? 0 : int(vb::Val(sort.toString()));
    if (code == 1) return firstColumn + QStringLiteral(", p.IDNum");
    if (code == 2) return QStringLiteral("m.LastName, m.FirstName, m.MiddleName, p.IDNum");
    return QStringLiteral("p.IDNum");
}

// The patients with requests addressed to the pharmacy that are still
// open, one row per patient and requesting station (a patient that two
// stations asked for comes twice, each row opening its station's lines).
// Arguments: station, other (unused), kind (1 one station, 2 all), sort
// code, patient class ("I" admissions, "O" out-patient visits).  With
// `emergencyRoom` only the requests of the emergency-room stations.
void pendingPatients(db::ProcCall& call, bool emergencyRoom) {
    const bool oneStation = call.integer(2) == 1;
    const bool inPatient = key(call, 4).toUpper() == QLatin1String("I");
    db::Params params;
    // Open lines are found through the (DepartmentID, RecordStatus) index.
    QString lines = QStringLiteral(
        "SELECT IDNum, StationID, MAX(COALESCE(IsStat, 0)) AS IsStat, MIN(RequestDate) AS FirstRequest "
        "FROM Station.tbNurseCommunicationFile WHERE DepartmentID = 'PH' AND (RecordStatus IS NULL OR "
        "RecordStatus IN ('', ' '))");
    if (oneStation) {
        lines += QStringLiteral(" AND StationID = ?");
        params << key(call, 0);
    }
    lines += QStringLiteral(" GROUP BY IDNum, StationID");
    const QString patients =
        inPatient ? QStringLiteral("Patient_Data.tbPatient") : QStringLiteral("Patient_Data.tbOutPatient");
    const QString room = inPatient ? QStringLiteral("p.RoomID") : QStringLiteral("'OPD'");
    const QString billed = inPatient ? QStringLiteral("p.BillingDate") : QStringLiteral("NULL");
    const QString stations =
        emergencyRoom ? QStringLiteral(
                            "JOIN Build_File.tbCoStation s ON s.StationID = r.StationID "
                            "AND s.IsEmergencyRoom = 1")
                      : QStringLiteral("LEFT JOIN Build_File.tbCoStation s ON s.StationID = r.StationID");
    const QString sql =
        QStringLiteral(
            "SELECT p.HospNum, p.IDNum, m.LastName, m.FirstName, m.MiddleName, %1 AS RoomID, "
            "COALESCE(r.StationID, '') AS StationID, COALESCE(s.Station, '') AS Station, %2 AS BillingDate, "
            "r.IsStat, x.IdNum AS RxIdNum FROM (%3) r JOIN %4 p ON p.IDNum = r.IDNum "
            "JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum %5 "
            "LEFT JOIN Inventory.tbPharmaRx x ON x.IdNum = p.IDNum ORDER BY %6, r.StationID")
            .arg(room, billed, lines, patients, stations,
                 orderBy(call.arg(3), QStringLiteral("r.FirstRequest")));
    db::Recordset rs = call.db.query(sql, params);
    QList<QVariantList> out;
    out.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext())
        out.append({rs.text(QStringLiteral("HospNum")), rs.text(QStringLiteral("IDNum")), fullName(rs),
                    markedRoom(rs, rs.text(QStringLiteral("RoomID"))), rs.text(QStringLiteral("Station")),
                    rs.text(QStringLiteral("StationID")),
                    rs.isNull(QStringLiteral("BillingDate")) ? QString() : QStringLiteral("BILLED"),
                    rs.number(QStringLiteral("IsStat")) != 0 ? QStringLiteral("*") : QString(), QString()});
    call.result = db::Recordset::fromRows(
        {QStringLiteral("Hospital #"), QStringLiteral("Admission #"), QStringLiteral("Patient Name"),
         QStringLiteral("Room"), QStringLiteral("Station"), QStringLiteral("StationID"),
         QStringLiteral("Billed"), QStringLiteral("STAT"), QStringLiteral(" ")},
        out);
}

// The admitted patients with standing unit-dose orders.  Arguments:
// station, kind (1 all, 2 one station), sort code (1, 2 or none).
void unitDosePatients(db::ProcCall& call) {
    const bool oneStation = call.integer(1) == 2;
    db::Params params;
    QString where = QStringLiteral("p.DcrDate IS NULL");
    if (oneStation) {
        where += QStringLiteral(" AND p.StationID = ?");
        params << key(call, 0);
    }
    // Standing orders are found through the (RecordStatus, IdNum) index.
    const QString sql = QStringLiteral(
                            "SELECT p.HospNum, p.IDNum, m.LastName, m.FirstName, m.MiddleName, p.RoomID, "
                            "COALESCE(p.StationID, '') AS StationID, p.BillingDate, x.IdNum AS RxIdNum "
                            "FROM (SELECT IdNum, MIN(OrderDate) AS FirstOrder FROM Station.tbNurseUnitDose "
                            "WHERE RecordStatus IS NULL OR RecordStatus = '' GROUP BY IdNum) u "
                            "JOIN Patient_Data.tbPatient p ON p.IDNum = u.IdNum "
                            "JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
                            "LEFT JOIN Inventory.tbPharmaRx x ON x.IdNum = p.IDNum WHERE %1 ORDER BY %2")
                            .arg(where, orderBy(call.arg(2), QStringLiteral("u.FirstOrder")));
    db::Recordset rs = call.db.query(sql, params);
    QList<QVariantList> out;
    out.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) {
        const QString room = rs.text(QStringLiteral("RoomID"));
        out.append({rs.text(QStringLiteral("HospNum")), rs.text(QStringLiteral("IDNum")), fullName(rs),
                    markedRoom(rs, room), room, rs.text(QStringLiteral("StationID")),
                    rs.isNull(QStringLiteral("BillingDate")) ? QString() : QStringLiteral("BILLED"),
                    QString(), QString()});
    }
    call.result = db::Recordset::fromRows(
        {QStringLiteral("Hospital #"), QStringLiteral("Admission #"), QStringLiteral("Patient Name"),
         QStringLiteral("Room"), QStringLiteral("RoomID"), QStringLiteral("StationID"),
         QStringLiteral("Billed"), QStringLiteral("STAT"), QStringLiteral(" ")},
        out);
}

}  // namespace

void registerMainWindowProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // The in-patient record's list of the patients with open requests.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_PatientListPending"),
                           [](ProcCall& call) { pendingPatients(call, false); });
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_PatientListPending_ER"),
                           [](ProcCall& call) { pendingPatients(call, true); });
    // The in-patient record's list of the unit-dose patients.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_ListUnitDosePatients"),
                           [](ProcCall& call) { unitDosePatients(call); });

    // The Rx mark of an admission, on and off; marking twice or clearing a
    // mark that is not there changes nothing.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_RxOn"), [](ProcCall& call) {
        const QString id = key(call, QStringLiteral("@strIdNum"), 0);
        if (id.isEmpty()) return;
        if (!call.db.query(QStringLiteral("SELECT IdNum FROM Inventory.tbPharmaRx WHERE IdNum = ?"), {id})
                 .eof())
            return;
        call.db.execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaRx (IdNum, MarkedBy, MarkDate) VALUES (?, ?, ?)"),
            {id, call.employeeCode(), vb::dbDateTime(call.now())});
    });
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_RxOff"), [](ProcCall& call) {
        call.db.execute(QStringLiteral("DELETE FROM Inventory.tbPharmaRx WHERE IdNum = ?"),
                        {key(call, QStringLiteral("@strIdNum"), 0)});
    });
}

}  // namespace hospitaldb::procs
