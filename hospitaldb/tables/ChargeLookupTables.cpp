#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// What the manual charge screens look up beside the patients and items:
// dosages, the colour legend and the dispensing charge-slip counter (the
// room-class mark-ups are the counter assessment's, which shares them).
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

    // Document-number counters shared by every workstation, claimed by the
    // saves with the row locked (db::claimNumber): "DispensingChargeSlip" is
    // the number the next charge slip gets.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaCounter"))
        .text(QStringLiteral("CounterID"), 30)
        .notNull()
        .bigInt(QStringLiteral("NextNumber"))
        .notNull()
        .defaultValue(QStringLiteral("1"))
        .key({QStringLiteral("CounterID")});
}

}  // namespace hospitaldb::tables
