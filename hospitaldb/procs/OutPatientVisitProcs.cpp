// The out-patient registration as the pharmacy uses it: a new visit number
// and the visit of a person who has none yet.

#include "hospitaldb/procs/OutPatientVisits.h"
#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"
#include "platform/db/NumberCounter.h"
#include "platform/db/Pipeline.h"
#include "platform/libraries/StockCardPosting.h"

namespace hospitaldb::procs {

QString DrawVisitNumber(db::Connection& c) {
    const db::NumberCounter visits = outPatientVisitCounter();
    db::Transaction tx(c);
    const QString number =
        db::claimNumber(c, visits, [&c, &visits](const QString& n) { return db::numberUsed(c, visits, n); });
    tx.commit();
    return number;
}

void RegisterVisit(db::Connection& c, const NewVisit& v) {
    // With the save's other writes.
    db::Pipeline::write(
        c,
        QStringLiteral("INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, AccountNum, Class, "
                       "DoctorID, RegisteredBy) VALUES (?, ?, ?, ?, 'C', ?, ?)"),
        {v.visitNumber, v.hospitalNumber, v.when,
         v.accountNum.isEmpty() ? QVariant() : QVariant(v.accountNum),
         v.doctorCode.isEmpty() ? QVariant() : QVariant(v.doctorCode), v.registeredBy});
}

void registerOutPatientVisitProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // A new, unused visit number in @IdNum (the caller appends "B").
    ProcedureRegistry::add(QStringLiteral("Patient_Data.sp_aopd_GetNewOPDID"), [](ProcCall& call) {
        call.setOutput(QStringLiteral("@IdNum"), DrawVisitNumber(call.db));
    });

    // The visit of 19 values: the hospital number (1), the visit number (2),
    // the account (3), the registering user (18) and the date and time (19);
    // the others are the registration's own and not kept here.
    ProcedureRegistry::add(QStringLiteral("Patient_Data.sp_aopd_Update_tbOutpatient"), [](ProcCall& call) {
        NewVisit v;
        v.hospitalNumber = key(call, 0);
        v.visitNumber = key(call, 1);
        v.accountNum = key(call, 2);
        v.registeredBy = key(call, 17);
        v.when = call.dateTime(18);
        if (!v.when.isValid()) v.when = call.now();
        RegisterVisit(call.db, v);
    });
}

}  // namespace hospitaldb::procs
