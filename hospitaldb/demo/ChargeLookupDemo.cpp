#include <QDateTime>

#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

// What the manual charge screens look up besides the patients and items of
// the other demo files: dosages, the colour legend,
// the dispensing charge-slip counter, people known to the hospital without
// a visit, and items with numeric codes (a typed numeric code is searched at
// once; any other text opens the drug list), among them one with a fixed
// charge, one without stock and one set inactive.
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

    c.execute(
        QStringLiteral("INSERT INTO Inventory.tbPharmaColorCoding (RED, BLUE, GREEN, ORANGE) VALUES (?, ?, "
                       "?, ?)"),
        {QStringLiteral("Restricted: infectious-disease clearance"), QStringLiteral("Second line"),
         QStringLiteral("First line"), QStringLiteral("Watch group")});

    c.execute(
        QStringLiteral("INSERT INTO Inventory.tbPharmaCounter (CounterName, CounterValue) VALUES (?, ?)"),
        {QStringLiteral("DispensingChargeSlip"), 12100});

    // People of the master index without a visit: one charged to a company,
    // one on an employees' account (refused on the out-patient screen).
    const QString personSql = QStringLiteral(
        "INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, "
        "MasterAccountCode) VALUES (?, ?, ?, ?, ?, ?, ?)");
    c.execute(personSql, {"00104533", "Navarro", "Danilo", "Cruz", "M",
                          QDateTime(QDate(1968, 2, 9), QTime(0, 0)), "C-MERALCO"});
    c.execute(personSql, {"00104534", "Mercado", "Erlinda", "Santos", "F",
                          QDateTime(QDate(1979, 11, 30), QTime(0, 0)), "EMP-MED"});

    struct Item {
        const char* id;
        const char* name;
        const char* description;
        const char* antibiotic;
        int status;
        double priceIn, priceOut, cost, stock;
        QVariant fixedCharge;
    };
    const Item items[] = {
        {"14004", "Sterile water for injection", "10 mL vial", "", 0, 12.00, 11.00, 5.00, 800, QVariant()},
        {"20501", "Co-trimoxazole", "800/160 mg tablet", "3", 0, 9.50, 9.00, 4.20, 600, QVariant()},
        {"30012", "Hydrocortisone", "100 mg vial", "", 0, 160.00, 150.00, 70.00, 120, QVariant(175.00)},
        {"40001", "Vitamin K (phytomenadione)", "10 mg/mL ampule", "", 0, 45.00, 42.00, 20.00, 0, QVariant()},
        {"40002", "Ranitidine", "150 mg tablet (withdrawn)", "", 1, 6.00, 5.50, 2.50, 300, QVariant()},
    };
    for (const Item& it : items) {
        const QString id = QString::fromLatin1(it.id);
        c.execute(QStringLiteral(
                      "INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, Description, ClassID, Status, "
                      "IsSeniorDiscounted, isMDRP, MedicareType, ListCost, AntiBioticClassID, "
                      "OralOrInjectible) VALUES (?, ?, ?, 'A', ?, 1, 0, '1', ?, ?, 'O')"),
                  {id, QString::fromLatin1(it.name), QString::fromLatin1(it.description), it.status, it.cost,
                   *it.antibiotic ? QVariant(QString::fromLatin1(it.antibiotic)) : QVariant()});
        for (const char* location : {"20", "186"}) {
            const bool main = QByteArray(location) == "20";
            c.execute(QStringLiteral(
                          "INSERT INTO Inventory.tbInvent (ItemID, LocationID, StockOnHand, SellingPriceIn, "
                          "SellingPriceOut, AverageCost, RateA, RateB, MarkupIn, MarkupOut, FixedCharge, "
                          "TeskariPrice) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 30, 25, ?, ?)"),
                      {id, QString::fromLatin1(location), main ? it.stock : it.stock / 4, it.priceIn,
                       it.priceOut, it.cost, it.cost * 1.5, it.priceIn * 1.1,
                       main ? it.fixedCharge : QVariant(), main ? QVariant(it.priceIn * 0.85) : QVariant()});
        }
    }
}

}  // namespace hospitaldb::demo
