// The work queues of the main window: the patients with open nurse requests
// (all, one station, the emergency room), the patients with standing
// unit-dose orders, and the pharmacist's Rx mark on an admission.
//
// The lists come in the nine columns the main window reads by position:
// 0 hospital number, 1 patient identifier, 2 name, 3 room (with the Rx
// mark), 4 station name (unit dose: the room without the mark), 5 station
// identifier, 6 billing mark, 7 STAT mark, 8 spare.

#include <QList>
#include <optional>

#include "hospitaldb/WorkQueues.h"
#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"

namespace hospitaldb::procs {

namespace {

using work_queues::Patients;

// The nine columns of the lists; column 4 is the station's name or, in
// the unit-dose lists, the room without the Rx mark.
QStringList listColumns(const QString& column4) {
    return {QStringLiteral("Hospital #"),
            QStringLiteral("Admission #"),
            QStringLiteral("Patient Name"),
            QStringLiteral("Room"),
            column4,
            QStringLiteral("StationID"),
            QStringLiteral("Billed"),
            QStringLiteral("STAT"),
            QStringLiteral(" ")};
}

// Columns 0 to 3 and 6 of a list row, from a statement whose first columns
// are HospNum, IDNum, the patient's name (patientName), RoomID, BillingDate
// and the Rx mark's IdNum.
enum Read { HospNum, IDNum, PatientName, RoomID, BillingDate, RxIdNum, More };

// The patient's name as the lists show it, "Last, First Middle", put
// together by the database: a list of a whole hospital then reads one
// value a row for it, not three to join.
QString patientName() {
    return QStringLiteral(
        "COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || COALESCE(m.MiddleName, '') "
        "AS PatientName");
}

// The room as the lists show it: with the pharmacist's Rx mark in front.
QVariant markedRoom(const db::Row& r, const QVariant& room) {
    return r.isNull(RxIdNum) ? room : QVariant(QStringLiteral("(RX)-") + room.toString());
}

QString billed(const db::Row& r) {
    return r.isNull(BillingDate) ? QString() : QStringLiteral("BILLED");
}

// Sort codes of the lists: 1 first in, first out; 2 by patient name; any
// other value (also none) by patient identifier.
int sortCode(const QVariant& sort) {
    const int code = sort.isNull() ? 0 : int(vb::Val(sort.toString()));
    return code == 1 || code == 2 ? code : 0;
}

QString orderBy(const QVariant& sort, const QString& firstColumn) {
    const int code = sortCode(sort);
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
//
// The open lines of the list's kind of patient are read through their
// partial index (served lines and the other kind's never are), grouped
// there, and only then joined with the patients.
void pendingPatients(db::ProcCall& call, bool emergencyRoom) {
    const bool oneStation = call.integer(2) == 1;
    const bool inPatient = key(call, 4).toUpper() == QLatin1String("I");
    db::Params params;
    QString ward;
    QString lines =
        QStringLiteral(
            "SELECT StationID, IDNum, MAX(COALESCE(IsStat, 0)) AS IsStat, MIN(RequestDate) AS "
            "FirstRequest FROM Station.tbNurseCommunicationFile q WHERE %1")
            .arg(work_queues::openPharmacyRequest(inPatient ? Patients::Admitted : Patients::OutPatient));
    if (oneStation) {
        lines += QStringLiteral(" AND StationID = ?");
        ward = key(call, 0);
        params << ward;
    }
    lines += QStringLiteral(" GROUP BY StationID, IDNum");
    const QString patients =
        inPatient ? QStringLiteral("Patient_Data.tbPatient") : QStringLiteral("Patient_Data.tbOutPatient");
    const QString room = inPatient ? QStringLiteral("p.RoomID") : QStringLiteral("'OPD'");
    const QString billedDate = inPatient ? QStringLiteral("p.BillingDate") : QStringLiteral("NULL");
    const QString stations =
        emergencyRoom ? QStringLiteral(
                            "JOIN Build_File.tbCoStation s ON s.StationID = r.StationID "
                            "AND s.IsEmergencyRoom = 1")
                      : QStringLiteral("LEFT JOIN Build_File.tbCoStation s ON s.StationID = r.StationID");
    const QString sql =
        QStringLiteral(
            "SELECT p.HospNum, p.IDNum, %1, %2 AS RoomID, %3 AS BillingDate, "
            "x.IdNum AS RxIdNum, COALESCE(s.Station, '') AS Station, COALESCE(r.StationID, '') AS StationID, "
            "r.IsStat FROM (%4) r JOIN %5 p ON p.IDNum = r.IDNum "
            "JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum %6 "
            "LEFT JOIN Inventory.tbPharmaRx x ON x.IdNum = p.IDNum ORDER BY %7, r.StationID")
            .arg(patientName(), room, billedDate, lines, patients, stations,
                 orderBy(call.arg(3), QStringLiteral("r.FirstRequest")));
    enum { Station = More, StationID, IsStat };
    db::RecordsetBuilder out(listColumns(QStringLiteral("Station")));
    const QString stat = QStringLiteral("*");
    // A ward's code and name come on every one of its rows.
    RepeatedTexts stationNames, stationIds;
    // A ward of two patients is best read by its keys, one of thousands by
    // whole tables: each ward's list is planned for its own.
    call.db.forEach(sql, params, ward, [&](const db::Row& r) {
        out << r.textValue(HospNum) << r.textValue(IDNum) << r.textValue(PatientName)
            << markedRoom(r, r.textValue(RoomID)) << stationNames(r.text(Station))
            << stationIds(r.text(StationID)) << billed(r) << (r.number(IsStat) != 0 ? stat : QString())
            << QString();
    });
    call.result = out.finish();
}

// The admitted patients with standing unit-dose orders.  Arguments:
// station, kind (1 all, 2 one station), sort code (1, 2 or none).
//
// Read from the current admissions (of the station), each looked up in the
// standing orders' partial index: orders stay after discharge, so the
// orders of years of patients are never read.
void unitDosePatients(db::ProcCall& call) {
    const auto statement = [](bool oneStation, int sort) {
        const QString standing = QStringLiteral("FROM Station.tbNurseUnitDose WHERE IdNum = p.IDNum AND %1")
                                     .arg(work_queues::standingUnitDoseOrder());
        return QStringLiteral(
                   "SELECT p.HospNum, p.IDNum, %1, p.RoomID, p.BillingDate, "
                   "x.IdNum AS RxIdNum, COALESCE(p.StationID, '') AS StationID, (SELECT MIN(OrderDate) %2) "
                   "AS FirstOrder "
                   "FROM Patient_Data.tbPatient p JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
                   "LEFT JOIN Inventory.tbPharmaRx x ON x.IdNum = p.IDNum "
                   "WHERE %3 AND EXISTS (SELECT 1 %2) ORDER BY %4")
            .arg(patientName(), standing,
                 oneStation ? QStringLiteral("p.DcrDate IS NULL AND p.StationID = ?")
                            : QStringLiteral("p.DcrDate IS NULL"),
                 orderBy(sort, QStringLiteral("FirstOrder")));
    };
    // [of one station][sort code]
    static const QString kSql[2][3] = {{statement(false, 0), statement(false, 1), statement(false, 2)},
                                       {statement(true, 0), statement(true, 1), statement(true, 2)}};
    const bool oneStation = call.integer(1) == 2;
    db::Params params;
    if (oneStation) params << key(call, 0);
    const int sort = sortCode(call.arg(2));
    const QString& sql = kSql[oneStation][sort];
    enum { StationID = More };
    db::RecordsetBuilder out(listColumns(QStringLiteral("RoomID")));
    // Sorted by patient or by name, each row's first order is looked up as
    // the server sends the row, after the sort: the rows are composed while
    // it looks up the next ones.  Sorted by first order, every lookup comes
    // before the first row.
    std::optional<db::Connection::RowsAsSent> asSent;
    if (sort != 1) asSent.emplace(call.db);
    call.db.forEach(sql, params, [&](const db::Row& r) {
        const QVariant room = r.textValue(RoomID);
        out << r.textValue(HospNum) << r.textValue(IDNum) << r.textValue(PatientName) << markedRoom(r, room)
            << room << r.textValue(StationID) << billed(r) << QString() << QString();
    });
    call.result = out.finish();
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
            {id, call.employeeCode(), call.nowText()});
    });
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_RxOff"), [](ProcCall& call) {
        call.db.execute(QStringLiteral("DELETE FROM Inventory.tbPharmaRx WHERE IdNum = ?"),
                        {key(call, QStringLiteral("@strIdNum"), 0)});
    });
}

}  // namespace hospitaldb::procs
