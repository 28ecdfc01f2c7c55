// What the charge screens ask about a patient's billing state, plan and
// account.

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"

namespace hospitaldb::procs {

namespace {

bool exists(db::Connection& c, const QString& sql, const QString& value) {
    return c.query(sql, {value}).recordCount() > 0;
}

}  // namespace

void registerPatientProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // OK 0: billing put the admission on a cash basis, it may not be
    // charged.  No row for an unknown admission.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_OkeyCharge"), [](ProcCall& call) {
        call.result =
            call.db.query(QStringLiteral("SELECT CASE WHEN COALESCE(IsCashBasis, 0) <> 0 THEN 0 ELSE 1 END "
                                         "AS OK FROM Patient_Data.tbPatient WHERE IDNum = ?"),
                          {key(call, 0)});
    });

    // A row when the visit's account is open for charging at any time.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_OkeyChargeOPD"), [](ProcCall& call) {
        call.result =
            call.db.query(QStringLiteral("SELECT IDNum FROM Patient_Data.tbOutPatient WHERE IDNum = ? AND "
                                         "COALESCE(IsOpenCharge, 0) <> 0"),
                          {key(call, 0)});
    });

    // A row when the pharmacy has cleared the admission for discharge.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_CheckClearance"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT IDNum, ClearDate FROM Station.tbDischargeNotice WHERE IDNum = "
                           "? AND DepartmentID = 'PH' AND ClearDate IS NOT NULL"),
            {key(call, 0)});
    });

    // The day the visit was registered and the server's today, both as days
    // (equal means registered today).
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetOpdAdmissionDate"), [](ProcCall& call) {
        db::Recordset rs = call.db.query(
            QStringLiteral("SELECT AdmDate FROM Patient_Data.tbOutPatient WHERE IDNum = ?"), {key(call, 0)});
        if (rs.recordCount() == 0) return;
        const QDateTime admitted = vb::fromDb(rs.field(QStringLiteral("AdmDate")));
        call.result =
            oneRow({QStringLiteral("AdmDate"), QStringLiteral("DateToday")},
                   {admitted.isValid() ? QVariant(admitted.date().toString(Qt::ISODate)) : QVariant(),
                    call.now().date().toString(Qt::ISODate)});
    });

    // Teskari: the patient (admission or visit) is sponsored by the
    // foundation.  No row for an unknown patient.
    ProcedureRegistry::add(QStringLiteral("Build_File.sp_Bui_GetTeskariPatient"), [](ProcCall& call) {
        const QString patient = key(call, 0);
        call.result = call.db.query(
            QStringLiteral(
                "SELECT COALESCE(IsTeskari, 0) AS Teskari FROM Patient_Data.tbPatient WHERE IDNum = ?"),
            {patient});
        if (call.result.recordCount() == 0)
            call.result = call.db.query(QStringLiteral("SELECT COALESCE(IsTeskari, 0) AS Teskari FROM "
                                                       "Patient_Data.tbOutPatient WHERE IDNum = ?"),
                                        {patient});
    });

    // The admission's executive package; no row when it has none.
    ProcedureRegistry::add(QStringLiteral("Build_File.sp_Build_GetExecutivePackage"), [](ProcCall& call) {
        call.result =
            call.db.query(QStringLiteral("SELECT ExecutivePackage AS Package FROM Patient_Data.tbPatient "
                                         "WHERE IDNum = ? AND COALESCE(ExecutivePackage, '') <> ''"),
                          {key(call, 0)});
    });

    // The admission's charge account with its company; no row when the
    // admission is charged to no known account.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_SearchAccount"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral(
                "SELECT c.AccountNum AS AccountNum, COALESCE(c.Company, '') AS Company "
                "FROM Patient_Data.tbPatient p JOIN Build_File.tbCoCompany c ON c.AccountNum = p.AccountNum "
                "WHERE p.IDNum = ?"),
            {key(call, 0)});
    });

    // The company a patient is charged to.  The charge screens pass the
    // patient (admission or visit): a patient without an account gives a row
    // with an empty company.  A company account code gives its own name.  No
    // row when neither is known.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetCompany"), [](ProcCall& call) {
        const QString patient = key(call, 0);
        for (const QString& table :
             {QStringLiteral("Patient_Data.tbPatient"), QStringLiteral("Patient_Data.tbOutPatient")}) {
            if (!exists(call.db, QStringLiteral("SELECT IDNum FROM %1 WHERE IDNum = ?").arg(table), patient))
                continue;
            call.result = call.db.query(
                QStringLiteral(
                    "SELECT COALESCE(c.Company, '') AS Company FROM %1 p "
                    "LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = p.AccountNum WHERE p.IDNum = ?")
                    .arg(table),
                {patient});
            return;
        }
        call.result = call.db.query(QStringLiteral("SELECT COALESCE(Company, '') AS Company FROM "
                                                   "Build_File.tbCoCompany WHERE AccountNum = ?"),
                                    {patient});
    });
}

}  // namespace hospitaldb::procs
