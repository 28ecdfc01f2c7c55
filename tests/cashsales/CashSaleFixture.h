#pragma once

// A small ward for the transcription-sale tests: one admitted patient whose
// doctor's orders were transcribed for the pharmacy, the items of their
// generics in stock at the main pharmacy, and the cashier's series
// standing at receipt PH00000501, medicine invoice PH71 and non-medicine
// invoice SC33.
//
//   order    generic         qty  dosage  remarks
//   T1       1001 Amoxicillin 21   TID     For 7 days
//   T2       1010 Paracetamol 10   PRN     For fever
//   T3       1030 Gauze        4   -       Dressing
//
//   item      generic  class  senior  stock  in      out     cost
//   AMOX500   1001     A      yes     100    12.00   15.00   9.00
//   AMOX250   1001     A      yes     3      7.00    8.00    5.00
//   PARA500   1010     B      no      50     2.00    2.50    1.50
//   GAUZE     1030     S      no      40     20.00   25.00   18.00
//   NOCLASS   1030     -      no      40     5.00    5.00    4.00
//   OLDAMOX   1001     A      yes     10     9.00    9.00    6.00   (inactive)

#include "cashsales/CashReceipts.h"
#include "platform/db/Connection.h"
#include "tests/support/Rows.h"

namespace cashsalefixture {

inline const QString kAdmission = QStringLiteral("26007001");
inline const QString kHospNum = QStringLiteral("00107001");

struct Item {
    const char* code;
    const char* generic;
    const char* name;
    const char* description;
    const char* classId;
    bool senior;
    double stock, in, out, cost;
    int status;
};
inline const Item kItems[] = {
    {"AMOX500", "1001", "Amoxicillin", "500 mg capsule", "A", true, 100, 12.00, 15.00, 9.00, 0},
    {"AMOX250", "1001", "Amoxicillin", "250 mg capsule", "A", true, 3, 7.00, 8.00, 5.00, 0},
    {"PARA500", "1010", "Paracetamol", "500 mg tablet", "B", false, 50, 2.00, 2.50, 1.50, 0},
    {"GAUZE", "1030", "Gauze", "4x4 sterile", "S", false, 40, 20.00, 25.00, 18.00, 0},
    {"NOCLASS", "1030", "Gauze", "roll", "", false, 40, 5.00, 5.00, 4.00, 0},
    {"OLDAMOX", "1001", "Amoxicillin", "old stock", "A", true, 10, 9.00, 9.00, 6.00, 1},
};

inline void fillWard(db::Connection& c) {
    using namespace testrows;
    insert(c, admittedPatient({.idNum = kAdmission,
                               .hospNum = kHospNum,
                               .stationId = QStringLiteral("3E"),
                               .station = QStringLiteral("3rd Floor East"),
                               .roomId = QStringLiteral("305"),
                               .room = QStringLiteral("Ward"),
                               .lastName = QStringLiteral("Reyes"),
                               .firstName = QStringLiteral("Pedro"),
                               .middleName = QStringLiteral("Santos"),
                               .sex = QStringLiteral("M"),
                               .birthDate = QDate(1948, 2, 1),
                               .admittedDay = -2}));
    for (const auto& g :
         {std::pair{"1001", "Amoxicillin"}, std::pair{"1010", "Paracetamol"}, std::pair{"1030", "Gauze"}})
        insert(c, row(QStringLiteral("Inventory.tbInvGeneric"),
                      {{"GenericID", g.first}, {"GenericName", g.second}}));
    for (const Item& i : kItems) {
        insert(c, item(QString::fromLatin1(i.code), {{"ItemName", i.name},
                                                     {"Description", i.description},
                                                     {"GenericID", i.generic},
                                                     {"ClassID", i.classId},
                                                     {"IsSeniorDiscounted", i.senior},
                                                     {"Status", i.status}}));
        insert(c, invent(QString::fromLatin1(i.code), QStringLiteral("20"),
                         {{"StockOnHand", i.stock},
                          {"SellingPriceIn", i.in},
                          {"SellingPriceOut", i.out},
                          {"AverageCost", i.cost},
                          {"RateA", 0},
                          {"MarkupIn", 0}}));
    }
    const QString sql = QStringLiteral(
        "INSERT INTO Inventory.tbInvPrescription (RequestNum, Kind, IdNum, HospNum, RoomID, StationID, "
        "DepartmentID, GenericID, Quantity, DosageID, Remarks, DoctorID, RequestedBy, RequestDate, "
        "isAssessed) "
        "VALUES (?, 'T', ?, ?, '305', '3E', 'PH', ?, ?, ?, ?, 'D0045', 'Gina T. Soriano, RN', ?, 0)");
    c.execute(sql, {"T1", kAdmission, kHospNum, "1001", 21.0, "TID", "For 7 days", day(0, 7, 0)});
    c.execute(sql, {"T2", kAdmission, kHospNum, "1010", 10.0, "PRN", "For fever", day(0, 7, 5)});
    c.execute(sql, {"T3", kAdmission, kHospNum, "1030", 4.0, QVariant(), "Dressing", day(0, 7, 10)});
    c.execute(
        QStringLiteral("INSERT INTO Inventory.tbInvPrescriptionOrders (IdNum, Orders, OrderDate) VALUES "
                       "(?, ?, ?)"),
        {kAdmission, QStringLiteral("Amoxicillin 500 mg cap TID x 7 days."), day(0, 6, 50)});
    const QString counter =
        QStringLiteral("INSERT INTO Inventory.tbPharmaCounter (CounterName, CounterValue) VALUES (?, ?)");
    c.execute(counter, {cashsales::ReceiptSeries().key, 501});
    c.execute(counter, {cashsales::MedicineInvoiceSeries().key, 71});
    c.execute(counter, {cashsales::NonMedicineInvoiceSeries().key, 33});
}

// A walk-in buyer's sale at the main pharmacy, sold by employee 1001 on the
// morning shift of the tests' day.
inline cashsales::CashSaleHeader buyer() {
    cashsales::CashSaleHeader h;
    h.patientName = QStringLiteral("Dizon, Carmela V.");
    h.employeeCode = QStringLiteral("1001");
    h.locationId = QStringLiteral("20");
    h.cashReportDate = QStringLiteral("03/09/2026");
    h.shift = 1;
    return h;
}

inline qint64 counterValue(db::Connection& c, const QString& name) {
    return c
        .scalar(QStringLiteral("SELECT CounterValue FROM Inventory.tbPharmaCounter WHERE CounterName = ?"),
                {name})
        .toLongLong();
}

// The item's stock on hand at the main pharmacy.
inline double mainStock(db::Connection& c, const char* item) {
    return c
        .scalar(QStringLiteral(
                    "SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = ? AND LocationID = '20'"),
                {QString::fromLatin1(item)})
        .toDouble();
}

}  // namespace cashsalefixture
