#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

// What the charge and request screens look up besides the patients and
// items of the other demo files: dosages, the room-class mark-ups, the
// colour legend and the dispensing charge-slip counter.
void fillChargeLookups(db::Connection& c, const Options&) {
    struct Dosage {
        const char* id;
        const char* meaning;
        double frequency;
    };
    const Dosage dosages[] = {
        {"OD", "Once a day", 1},        {"BID", "Twice a day", 2},   {"TID", "Three times a day", 3},
        {"QID", "Four times a day", 4}, {"Q4H", "Every 4 hours", 6}, {"Q6H", "Every 6 hours", 4},
        {"Q8H", "Every 8 hours", 3},    {"HS", "At bedtime", 1},     {"PRN", "As needed", 1},
        {"STAT", "At once", 1},
    };
    for (const Dosage& d : dosages)
        c.execute(QStringLiteral(
                      "INSERT INTO Build_File.tbCoDosage (DosageID, Dosage, Frequency) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(d.id), QString::fromLatin1(d.meaning), d.frequency});

    // Room classes of tbCoRoom with what socialized pricing adds.
    const char* const classes[][2] = {{"A", "Private"}, {"B", "Semi-private"}, {"C", "Ward"}, {"S", "Suite"}};
    const double markUps[] = {15, 10, 0, 25};
    for (int i = 0; i < 4; ++i)
        c.execute(
            QStringLiteral(
                "INSERT INTO Build_File.tbCoRoomClass (RoomClass, Description, MarkUp) VALUES (?, ?, ?)"),
            {QString::fromLatin1(classes[i][0]), QString::fromLatin1(classes[i][1]), markUps[i]});

    c.execute(QStringLiteral(
                  "INSERT INTO Inventory.tbPharmaColorCoding (RED, BLUE, GREEN, ORANGE) VALUES (?, ?, ?, ?)"),
              {QStringLiteral("Restricted: infectious-disease clearance"), QStringLiteral("Second line"),
               QStringLiteral("First line"), QStringLiteral("Watch group")});

    c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaCounter (CounterID, NextNumber) VALUES (?, ?)"),
              {QStringLiteral("DispensingChargeSlip"), 12100});
}

}  // namespace hospitaldb::demo
