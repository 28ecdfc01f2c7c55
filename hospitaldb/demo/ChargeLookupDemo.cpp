#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

// What the charge and request screens look up besides the patients and
// items of the other demo files: dosages, the colour legend and the
// dispensing charge-slip counter.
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

    c.execute(QStringLiteral(
                  "INSERT INTO Inventory.tbPharmaColorCoding (RED, BLUE, GREEN, ORANGE) VALUES (?, ?, ?, ?)"),
              {QStringLiteral("Restricted: infectious-disease clearance"), QStringLiteral("Second line"),
               QStringLiteral("First line"), QStringLiteral("Watch group")});

    // The dispensing charge slips go on from the demo's earlier slips.
    c.execute(
        QStringLiteral("INSERT INTO Inventory.tbPharmaCounter (CounterName, CounterValue) VALUES (?, ?)"),
        {QStringLiteral("DispensingChargeSlip"), 12100});
}

}  // namespace hospitaldb::demo
