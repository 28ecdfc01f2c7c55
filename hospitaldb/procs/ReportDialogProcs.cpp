// What the report dialogs ask the billing database before they show a
// report: whether a billing document exists, and a company's name and
// address.

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"

namespace hospitaldb::procs {

void registerReportDialogProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // The billing document of a reference number, as the verification
    // report reads it: an assessment found by its own number or by the
    // number of the receipt that paid it.  One row when it exists, none
    // otherwise.
    ProcedureRegistry::add(QStringLiteral("Billing.dbo.sp_KEMB_SearchRefNum"), [](ProcCall& call) {
        const QString reference = key(call, 0);
        const QString columns = QStringLiteral(
            "SELECT RefNum, ORNumber, AssessDate, PaidDate, Status FROM Billing.tbCashAssessment WHERE ");
        db::Recordset rs = call.db.query(columns + QStringLiteral("RefNum = ? LIMIT 1"), {reference});
        if (rs.eof()) rs = call.db.query(columns + QStringLiteral("ORNumber = ? LIMIT 1"), {reference});
        call.result = rs;
    });

    // A company account's name and address (no row for an unknown account).
    ProcedureRegistry::add(QStringLiteral("Billing.dbo.sp_Kemb_GetAccountName"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT AccountNum, Company, Address FROM Build_File.tbCoCompany WHERE %1")
                .arg(db::codeEquals(QStringLiteral("AccountNum"))),
            {key(call, 0)});
    });
}

}  // namespace hospitaldb::procs
