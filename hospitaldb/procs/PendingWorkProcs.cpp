// What the main window asks on its timers: whether requests addressed to a
// department wait for in-patients, out-patients and the emergency room, and
// how many patients; and the lines of a cash assessment for its reprint.
// (The checks of the discharge notices, the returned medicines and the
// package requests are with their stores, WorkQueueProcs.cpp.)
//
// The checks run every few seconds on every workstation, so each one reads
// only the open rows through an index: their cost follows the work that
// waits, not the history the tables keep.

#include "hospitaldb/WorkQueues.h"
#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"

namespace hospitaldb::procs {

namespace {

// The open request lines addressed to a department: RecordStatus Null, ''
// or ' '.  One probe of the (DepartmentID, RecordStatus) index per open
// state; an OR of the three would let a planner read every line of the
// department.  Binds the department three times.
QString openRequestLines(const QString& columns) {
    const QString probe =
        QStringLiteral(
            "SELECT %1 FROM Station.tbNurseCommunicationFile q WHERE DepartmentID = ? AND RecordStatus ")
            .arg(columns);
    return probe + QStringLiteral("IS NULL UNION ALL ") + probe + QStringLiteral("= '' UNION ALL ") + probe +
           QStringLiteral("= ' '");
}

db::Params threeTimes(const QVariant& v) {
    return {v, v, v};
}

// The patients' table of a class: the admissions or the out-patient visits.
QString patientsOf(bool inPatients) {
    return inPatients ? QStringLiteral("Patient_Data.tbPatient")
                      : QStringLiteral("Patient_Data.tbOutPatient");
}

// The open requests of a class of patients.  While the emergency room has
// a watch of its own (the hospital's separate-ER setting), the
// out-patients' leave its stations' requests to it.
QString pendingOf(db::ProcCall& call, bool inPatients) {
    QString sql = QStringLiteral("FROM (%1) r JOIN %2 p ON p.IDNum = r.IDNum")
                      .arg(openRequestLines(QStringLiteral("IDNum, StationID")), patientsOf(inPatients));
    if (!inPatients &&
        call.db.scalar(
                   QStringLiteral("SELECT COALESCE(isSeparateER, 0) FROM Inventory.tbHospitalInfo LIMIT 1"))
                .toInt() != 0)
        sql += QStringLiteral(
            " LEFT JOIN Build_File.tbCoStation s ON s.StationID = r.StationID "
            "WHERE COALESCE(s.IsEmergencyRoom, 0) = 0");
    return sql;
}

// A row while the department has open requests of the class.
void pendingCheck(db::ProcCall& call, bool inPatients) {
    call.result = call.db.query(QStringLiteral("SELECT r.IDNum %1 LIMIT 1").arg(pendingOf(call, inPatients)),
                                threeTimes(key(call, 0)));
}

// The number of patients of the class with open requests (the badge).
void pendingCount(db::ProcCall& call, bool inPatients) {
    call.result = call.db.query(
        QStringLiteral("SELECT COUNT(DISTINCT r.IDNum) AS reqCount %1").arg(pendingOf(call, inPatients)),
        threeTimes(key(call, 0)));
}

}  // namespace

void registerPendingWorkProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // ---- Nurse requests addressed to the department (the argument).
    ProcedureRegistry::add(QStringLiteral("Inventory.PharmaCsr_Check_Communication_In"),
                           [](ProcCall& call) { pendingCheck(call, true); });
    ProcedureRegistry::add(QStringLiteral("Inventory.PharmaCsr_Check_Communication_In_Count"),
                           [](ProcCall& call) { pendingCount(call, true); });
    ProcedureRegistry::add(QStringLiteral("Inventory.PharmaCsr_Check_Communication_Out"),
                           [](ProcCall& call) { pendingCheck(call, false); });
    ProcedureRegistry::add(QStringLiteral("Inventory.PharmaCsr_Check_Communication_Out_Count"),
                           [](ProcCall& call) { pendingCount(call, false); });
    // Out-patients sent by the emergency-room stations.
    ProcedureRegistry::add(
        QStringLiteral("Inventory.PharmaCsr_Check_Communication_Out_ER"), [](ProcCall& call) {
            call.result = call.db.query(
                QStringLiteral(
                    "SELECT r.IDNum FROM (%1) r JOIN Build_File.tbCoStation s ON s.StationID = r.StationID "
                    "AND s.IsEmergencyRoom = 1 JOIN Patient_Data.tbOutPatient p ON p.IDNum = r.IDNum "
                    "LIMIT 1")
                    .arg(openRequestLines(QStringLiteral("IDNum, StationID"))),
                threeTimes(key(call, 0)));
        });

    // ---- The lines of a saved cash assessment, for its reprint: the
    // assessing user, the doctor's name, the item as the slip describes it,
    // quantity, amount, unit price, discount and its rate.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetCashReprint"), [](ProcCall& call) {
        db::Recordset rs = call.db.query(
            QStringLiteral(
                "SELECT a.UserID, a.ItemID, COALESCE(a.Quantity, 0) AS Quantity, COALESCE(a.Amount, 0) "
                "AS Amount, COALESCE(a.UnitPrice, 0) AS UnitPrice, COALESCE(a.Discount, 0) AS Discount, "
                "COALESCE(a.DiscountRate, 0) AS DiscountRate, i.ItemName, i.Description, d.LastName AS "
                "DoctorLast, d.FirstName AS DoctorFirst, d.MiddleName AS DoctorMiddle "
                "FROM Billing.tbCashAssessment a LEFT JOIN Inventory.tbInvMaster i ON i.ItemID = "
                "a.ItemID LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = a.DoctorID "
                "WHERE a.RefNum = ? ORDER BY a.AssessmentLineID"),
            {key(call, 0)});
        QList<QVariantList> rows;
        for (; !rs.eof(); rs.moveNext()) {
            const QString name = rs.text(QStringLiteral("ItemName"));
            rows.append(
                {rs.field(QStringLiteral("UserID")), doctorName(rs),
                 vb::Trim(name.isEmpty() ? rs.text(QStringLiteral("ItemID"))
                                         : name + QLatin1Char(' ') + rs.text(QStringLiteral("Description"))),
                 rs.field(QStringLiteral("Quantity")), rs.field(QStringLiteral("Amount")),
                 rs.field(QStringLiteral("ItemID")), rs.field(QStringLiteral("UnitPrice")),
                 rs.field(QStringLiteral("Discount")), rs.field(QStringLiteral("DiscountRate"))});
        }
        call.result = db::Recordset::fromRows(
            {QStringLiteral("UserID"), QStringLiteral("Doctor"), QStringLiteral("Description"),
             QStringLiteral("Quantity"), QStringLiteral("Amount"), QStringLiteral("ItemID"),
             QStringLiteral("UnitPrice"), QStringLiteral("Discount"), QStringLiteral("DiscountType")},
            rows);
    });
}

}  // namespace hospitaldb::procs
