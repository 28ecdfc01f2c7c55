#pragma once

// A small ward for the unit-dose tests: one admitted patient on station 4P
// with standing orders of three oral drugs and an injectable one, the drugs
// in stock at the main pharmacy, and the dispensing charge-slip counter
// standing at 0012001.
//
//   order    drug     kind  dosage  qty  amount  remark
//   U1       AMLO5    O     OD      1    8.50    Per doctor's order
//   U2       METF500  O     BID     2    10.00   With meals
//   U3       CEFT1G   I     OD      1    128.00
//   U4       LOSA50   O     OD      1    13.25   (discontinued yesterday by 1001)
//   U5       OMEP20   O     OD      1    18.00   Before breakfast

#include <QDateTime>

#include "platform/db/Connection.h"
#include "platform/db/NumberCounter.h"
#include "platform/libraries/DrugCatalog.h"
#include "tests/support/Rows.h"

namespace unitdosefixture {

inline const QString kAdmission = QStringLiteral("26009001");
inline const QString kHospNum = QStringLiteral("00109001");
inline const QString kFirstSlip = QStringLiteral("0012001");

// The dispensing series as the save claims it.
inline db::NumberCounter slips() {
    return DocumentCounters::dispensingChargeSlipCounter();
}

inline void fillWard(db::Connection& c) {
    using namespace testrows;
    insert(c, admittedPatient({.idNum = kAdmission,
                               .hospNum = kHospNum,
                               .stationId = QStringLiteral("4P"),
                               .station = QStringLiteral("4th Floor Pay"),
                               .roomId = QStringLiteral("402"),
                               .room = QStringLiteral("Private"),
                               .lastName = QStringLiteral("Dela Cruz"),
                               .firstName = QStringLiteral("Juana"),
                               .middleName = QStringLiteral("Reyes"),
                               .sex = QStringLiteral("F"),
                               .birthDate = QDate(1950, 6, 1),
                               .admittedDay = -3}));
    struct Drug {
        const char* code;
        const char* name;
        const char* description;
        const char* kind;
        double stock, priceIn;
    };
    const Drug drugs[] = {{"AMLO5", "Amlodipine", "5 mg tablet", "O", 40, 8.50},
                          {"METF500", "Metformin", "500 mg tablet", "O", 3, 5.00},
                          {"CEFT1G", "Ceftriaxone", "1 g vial", "I", 12, 128.00},
                          {"LOSA50", "Losartan", "50 mg tablet", "O", 60, 13.25},
                          {"OMEP20", "Omeprazole", "20 mg capsule", "O", 25, 18.00}};
    for (const Drug& d : drugs) {
        insert(c, item(QString::fromLatin1(d.code), {{"ItemName", d.name},
                                                     {"Description", d.description},
                                                     {"OralOrInjectible", d.kind},
                                                     {"Status", 0}}));
        insert(c, invent(QString::fromLatin1(d.code), QStringLiteral("20"),
                         {{"StockOnHand", d.stock},
                          {"SellingPriceIn", d.priceIn},
                          {"SellingPriceOut", d.priceIn}}));
    }
    struct Order {
        const char* num;
        const char* item;
        const char* dosage;
        double quantity, amount;
        const char* remark;
        bool stopped;
    };
    const Order orders[] = {{"U1", "AMLO5", "OD", 1, 8.50, "Per doctor's order", false},
                            {"U2", "METF500", "BID", 2, 10.00, "With meals", false},
                            {"U3", "CEFT1G", "OD", 1, 128.00, "", false},
                            {"U4", "LOSA50", "OD", 1, 13.25, "", true},
                            {"U5", "OMEP20", "OD", 1, 18.00, "Before breakfast", false}};
    int minute = 0;
    for (const Order& o : orders) {
        QVariantMap v{{"OrderNum", o.num},     {"IdNum", kAdmission},    {"ItemID", o.item},
                      {"DosageID", o.dosage},  {"Quantity", o.quantity}, {"Amount", o.amount},
                      {"Remark", o.remark},    {"StationID", "4P"},      {"OrderDate", day(-2, 8, minute++)},
                      {"OrderedBy", "Nurse A"}};
        if (o.stopped) {
            v.insert(QStringLiteral("RecordStatus"), QStringLiteral("R"));
            v.insert(QStringLiteral("DiscDate"), day(-1, 9));
            v.insert(QStringLiteral("DiscBy"), QStringLiteral("1001"));
        }
        insert(c, row(QStringLiteral("Station.tbNurseUnitDose"), v));
    }
    c.execute(
        QStringLiteral("INSERT INTO Inventory.tbPharmaCounter (CounterName, CounterValue) VALUES (?, ?)"),
        {slips().key, 12001});
}

// A unit-dose line issued today to the patient (what the issued-today check
// reads).
inline void issuedToday(db::Connection& c, const QString& item,
                        const QString& slip = QStringLiteral("0011999")) {
    testrows::insert(c, testrows::stockLine({{"IdNum", kAdmission},
                                             {"ItemID", item},
                                             {"RefNum", slip},
                                             {"Quantity", 1},
                                             {"Amount", 8.5},
                                             {"TransCode", "UD"},
                                             {"TransDate", testrows::day(0, 7)}}));
}

}  // namespace unitdosefixture
