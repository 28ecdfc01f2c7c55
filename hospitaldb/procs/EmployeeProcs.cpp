// The procedures of the employee medicines screen: the employees' list and
// the registration of an employee as an out-patient.

#include "hospitaldb/procs/OutPatientVisits.h"
#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/NumberCounter.h"
#include "platform/db/TextMatch.h"

namespace hospitaldb::procs {

namespace {

db::NumberCounter visitCounter() {
    db::NumberCounter n;
    n.table = QStringLiteral("Patient_Data.tbOPDCounter");
    n.valueColumn = QStringLiteral("NextIDNum");
    n.firstValue = 1;
    return n;
}

QVariant nullIfEmpty(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Writes the visit, or rewrites the registration of one already there.
void writeVisit(db::Connection& c, const QString& visit, const QString& hospNum, const QString& account,
                const QString& cls, qint16 lateCharges, const QString& user, const QDateTime& when) {
    const db::Params values{
        nullIfEmpty(hospNum), when, nullIfEmpty(account), nullIfEmpty(cls), int(lateCharges),
        nullIfEmpty(user),    visit};
    const int updated = c.execute(
        QStringLiteral("UPDATE Patient_Data.tbOutPatient SET HospNum = ?, AdmDate = ?, AccountNum = ?, "
                       "Class = ?, LateCharges = ?, RegisteredBy = ? WHERE IDNum = ?"),
        values);
    if (updated > 0) return;
    c.execute(QStringLiteral("INSERT INTO Patient_Data.tbOutPatient (HospNum, AdmDate, AccountNum, Class, "
                             "LateCharges, RegisteredBy, IDNum) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              values);
}

}  // namespace

QString claimVisitNumber(db::Connection& c) {
    db::Transaction tx(c);
    const QString number = db::claimNumber(c, visitCounter(), [&c](const QString& n) {
        return !c.query(QStringLiteral("SELECT IDNum FROM Patient_Data.tbOutPatient WHERE IDNum = ?"),
                        {n + QLatin1Char('B')})
                    .eof();
    });
    tx.commit();
    return number;
}

QString registerVisit(db::Connection& c, const QString& hospNum, const QString& account, const QString& cls,
                      const QString& user, const QDateTime& when) {
    db::Transaction tx(c);
    const QString visit = claimVisitNumber(c) + QLatin1Char('B');
    writeVisit(c, visit, hospNum, account, cls, 0, user, when);
    tx.commit();
    return visit;
}

void registerEmployeeProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // The employees whose last name begins with the text (letter case
    // aside; typed wildcards are themselves), every one for an empty text,
    // by name: hospital number, the three names and the account the
    // employee's medicines are charged to.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_CompanySearchEmp"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, AccountNum AS \"Account #\" "
                           "FROM Build_File.tbCoEmployee WHERE %1 "
                           "ORDER BY LastName, FirstName, MiddleName, EmployeeID")
                .arg(db::startsWith(call.db.dialect(), QStringLiteral("LastName"))),
            {db::prefixPattern(vb::Trim(call.text(0)))});
    });

    // A new out-patient visit number, digits only, in the output "@IdNum".
    ProcedureRegistry::add(QStringLiteral("Patient_Data.sp_aopd_GetNewOPDID"), [](ProcCall& call) {
        call.setOutput(QStringLiteral("@IdNum"), claimVisitNumber(call.db));
    });

    // Writes an out-patient visit from the registration's 19 values: 1 the
    // hospital number, 2 the visit number, 3 the account, 12 the class, 17
    // the late-charges state, 18 who registered it, 19 when (a date or its
    // "mm/dd/yyyy hh:mm:ss" text).  The other values are not kept.
    ProcedureRegistry::add(QStringLiteral("Patient_Data.sp_aopd_Update_tbOutpatient"), [](ProcCall& call) {
        constexpr int kValues = 19;
        if (call.count() != kValues)
            throw AppError(QString(),
                           QStringLiteral("sp_aopd_Update_tbOutpatient takes %1 values; it was given %2.")
                               .arg(kValues)
                               .arg(call.count()));
        const QString visit = key(call, 1);
        if (visit.isEmpty())
            throw AppError(QString(), QStringLiteral("No visit number was given to register."));
        QDateTime when = call.dateTime(18);
        if (!when.isValid()) when = vb::parseDateText(call.text(18));
        if (!when.isValid()) when = call.now();
        writeVisit(call.db, visit, key(call, 0), key(call, 2), key(call, 11), qint16(call.integer(16)),
                   key(call, 17), when);
    });
}

}  // namespace hospitaldb::procs
