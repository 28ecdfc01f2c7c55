#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// What dispensing looks up and numbers its charge slips by.
void addUnitDoseTables(Schema& s) {
    // Dosage codes ("TID") with what they mean and how many doses a day
    // they give, which the screens propose as the quantity.
    s.table(QStringLiteral("Build_File"), QStringLiteral("tbCoDosage"))
        .text(QStringLiteral("DosageID"), 10)
        .notNull()
        .text(QStringLiteral("Dosage"), 60)
        .dbl(QStringLiteral("Frequency"))
        .key({QStringLiteral("DosageID")});

    // Counters shared by every workstation: "DispensingChargeSlip" is the
    // number the next dispensing charge slip gets.  A save that finds no row
    // creates it with a Null number, which stands for the first.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaCounter"))
        .text(QStringLiteral("CounterID"), 30)
        .notNull()
        .bigInt(QStringLiteral("NextNumber"))
        .defaultValue(QStringLiteral("1"))
        .key({QStringLiteral("CounterID")});
}

}  // namespace hospitaldb::tables
