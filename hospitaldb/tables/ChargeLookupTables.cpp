#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// What the charge and request screens look up beside the patients and
// items: dosages, room-class mark-ups, the colour legend and the dispensing
// charge-slip counter.
void addChargeLookupTables(Schema& s) {
    // Dosage codes ("TID") with what they mean and how many doses a day
    // they give, which the screens propose as the quantity.
    s.table(QStringLiteral("Build_File"), QStringLiteral("tbCoDosage"))
        .text(QStringLiteral("DosageID"), 10)
        .notNull()
        .text(QStringLiteral("Dosage"), 60)
        .dbl(QStringLiteral("Frequency"))
        .key({QStringLiteral("DosageID")});

    // The room classes (tbCoRoom.RoomClass) and the mark-up, in per cent,
    // that socialized pricing adds to an in-patient's prices.
    s.table(QStringLiteral("Build_File"), QStringLiteral("tbCoRoomClass"))
        .text(QStringLiteral("RoomClass"), 20)
        .notNull()
        .text(QStringLiteral("Description"), 50)
        .dbl(QStringLiteral("MarkUp"))
        .key({QStringLiteral("RoomClass")});

    // What each colour of the antibiotic classes means, for the legend under
    // the entry grids; one row.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaColorCoding"))
        .text(QStringLiteral("RED"), 60)
        .text(QStringLiteral("BLUE"), 60)
        .text(QStringLiteral("GREEN"), 60)
        .text(QStringLiteral("ORANGE"), 60);

    // Counters shared by every workstation, advanced by one statement each:
    // "DispensingChargeSlip" is the number the next charge slip gets.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaCounter"))
        .text(QStringLiteral("CounterID"), 30)
        .notNull()
        .bigInt(QStringLiteral("NextNumber"))
        .notNull()
        .defaultValue(QStringLiteral("1"))
        .key({QStringLiteral("CounterID")});
}

}  // namespace hospitaldb::tables
