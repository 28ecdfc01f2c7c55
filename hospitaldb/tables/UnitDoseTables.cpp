#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// What dispensing looks up.
void addUnitDoseTables(Schema& s) {
    // Dosage codes ("TID") with what they mean and how many doses a day
    // they give, which the screens propose as the quantity.
    s.table(QStringLiteral("Build_File"), QStringLiteral("tbCoDosage"))
        .text(QStringLiteral("DosageID"), 10)
        .notNull()
        .text(QStringLiteral("Dosage"), 60)
        .dbl(QStringLiteral("Frequency"))
        .key({QStringLiteral("DosageID")});
}

}  // namespace hospitaldb::tables
