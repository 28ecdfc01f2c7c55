#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// What the employee medicines screen reads beside the patients and
// accounts: the hospital's roster of employees.
void addEmployeeTables(Schema& s) {
    // The hospital's employees as the personnel office keeps them: the
    // person in the master index and the company account their medicines
    // are charged to.  The pharmacy searches them by the start of the last
    // name.
    s.table(QStringLiteral("Build_File"), QStringLiteral("tbCoEmployee"))
        .text(QStringLiteral("EmployeeID"), 15)
        .notNull()
        .text(QStringLiteral("HospNum"), 20)
        .text(QStringLiteral("LastName"), 50)
        .text(QStringLiteral("FirstName"), 50)
        .text(QStringLiteral("MiddleName"), 50)
        .text(QStringLiteral("AccountNum"), 20)
        .dateTime(QStringLiteral("DateEmployed"))
        .key({QStringLiteral("EmployeeID")})
        .index({QStringLiteral("HospNum")})
        .prefixIndex(QStringLiteral("LastName"));
}

}  // namespace hospitaldb::tables
