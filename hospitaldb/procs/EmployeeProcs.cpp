// The procedures of the employee medicines screen: the employees' list.

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"

namespace hospitaldb::procs {

void registerEmployeeProcs() {
    // The employees whose last name begins with the text (letter case
    // aside; typed wildcards are themselves), every one for an empty text,
    // by name: hospital number, the three names and the account the
    // employee's medicines are charged to.
    db::ProcedureRegistry::add(
        QStringLiteral("Inventory.dbo.Pharma_CompanySearchEmp"), [](db::ProcCall& call) {
            call.result = call.db.query(
                QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, AccountNum AS \"Account #\" "
                               "FROM Build_File.tbCoEmployee WHERE %1 "
                               "ORDER BY LastName, FirstName, MiddleName, EmployeeID")
                    .arg(db::startsWith(call.db.dialect(), QStringLiteral("LastName"))),
                {db::prefixPattern(vb::Trim(call.text(0)))});
        });
}

}  // namespace hospitaldb::procs
