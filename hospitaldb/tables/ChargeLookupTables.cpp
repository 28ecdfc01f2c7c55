#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// What the manual charge screens look up beside the patients and items:
// dosages and the colour legend (the room-class mark-ups are the counter
// assessment's, the document counters the drug library's).
void addChargeLookupTables(Schema& s) {
    // Dosage codes ("TID") with what they mean and how many doses a day
    // they give, which the screens propose as the quantity.
    s.table(QStringLiteral("Build_File"), QStringLiteral("tbCoDosage"))
        .text(QStringLiteral("DosageID"), 10)
        .notNull()
        .text(QStringLiteral("Dosage"), 60)
        .dbl(QStringLiteral("Frequency"))
        .key({QStringLiteral("DosageID")})
        .codeKey(QStringLiteral("DosageID"));

    // What each colour of the antibiotic classes means, for the legend under
    // the entry grids; one row.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaColorCoding"))
        .text(QStringLiteral("RED"), 60)
        .text(QStringLiteral("BLUE"), 60)
        .text(QStringLiteral("GREEN"), 60)
        .text(QStringLiteral("ORANGE"), 60);
}

}  // namespace hospitaldb::tables
