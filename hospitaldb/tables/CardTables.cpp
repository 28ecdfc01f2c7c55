#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// What the discount cards and company accounts refer to besides the cards
// themselves (with the report tables): the business classes of the
// companies the hospital bills.
void addCardTables(Schema& s) {
    // A company's line of business; isMedicine 1 for the classes whose
    // accounts are charged for medicines (the employee-medicines report
    // and the counter look up only those by name).
    s.table(QStringLiteral("Build_File"), QStringLiteral("tbCoBusinessClass"))
        .text(QStringLiteral("Code"), 10)
        .notNull()
        .text(QStringLiteral("Description"), 100)
        .flag(QStringLiteral("isMedicine"))
        .key({QStringLiteral("Code")})
        .codeKey(QStringLiteral("Code"));
}

}  // namespace hospitaldb::tables
