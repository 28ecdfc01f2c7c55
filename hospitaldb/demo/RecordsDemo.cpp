/*
 * Fills the generic names, medicare types, charge limit, ward prescriptions, doctors' orders,
 * take-home medicines and counter assessments of the demo database. Most rows are written out by
 * hand with dates counted back from the server's day, and the scale in Options adds generated
 * generics and assessments through BulkInsert. Prescriptions refer to the generics by GenericID,
 * and the cash communication rows refer to assessments by RefNum, so these codes must be changed
 * together. For the hand-written assessments a state letter decides which payment, revocation and
 * dispensing columns are filled.
 */
#include <QDateTime>

#include "hospitaldb/demo/BulkInsert.h"
#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

namespace {

// Drops the clock time of now and keeps its date, so a row's hour does not depend on when the fill
// runs. Day counts cross month ends correctly: one day back from 1 May is 30 April.
QVariant at(const QDateTime& now, int daysBack, int hour, int minute = 0) {
    return QDateTime(now.date().addDays(-daysBack), QTime(hour, minute));
}

}  // namespace

// Generic names, transcribed orders and refills, take-home medicines of
// today, and the counter assessments of the cash lists in each state:
//   unpaid today PH1041, PH1042; unpaid before PH1035
//   paid today PH1040 (not yet dispensed), PH1039 (dispensed); paid before PH1030
//   revoked today PH1038; revoked before PH1031
void fillRecords(db::Connection& c, const Options& o) {
    const QDateTime now = c.serverNow();
    const QVariant none;

    // The transcribed orders below use the IDs 1001, 1004, 1010, 1020 and 1033 from this table.
    const char* const generics[][2] = {
        {"1001", "Amoxicillin"},     {"1002", "Cefuroxime"},
        {"1003", "Ciprofloxacin"},   {"1004", "Ceftriaxone"},
        {"1005", "Meropenem"},       {"1010", "Paracetamol"},
        {"1020", "Metformin"},       {"1021", "Losartan"},
        {"1022", "Amlodipine"},      {"1030", "Omeprazole"},
        {"1031", "Salbutamol"},      {"1032", "Acetylsalicylic acid"},
        {"1033", "Ascorbic acid"},   {"1034", "Insulin (human)"},
        {"1040", "Sodium chloride"}, {"1041", "Dextrose + lactated Ringer's"},
    };
    for (const auto& g : generics)
        c.execute(QStringLiteral("INSERT INTO Inventory.tbInvGeneric (GenericID, GenericName) VALUES (?, ?)"),
                  {QString::fromLatin1(g[0]), QString::fromLatin1(g[1])});
    // The values of each add follow the order of the column names given here.
    BulkInsert moreGenerics(c, QStringLiteral("Inventory.tbInvGeneric"),
                            {QStringLiteral("GenericID"), QStringLiteral("GenericName")});
    // Scale 1 adds nothing and scale 2 adds IDs 5000 to 5099, clear of the hand-written 1001 to
    // 1041.
    for (int i = 0; i < (o.scale - 1) * 100; ++i)
        moreGenerics.add({QStringLiteral("%1").arg(5000 + i), QStringLiteral("Generic %1").arg(i)});
    moreGenerics.finish();

    const char* const medicare[][2] = {
        {"1", "Covered by PhilHealth"}, {"3", "Medical supply"}, {"N", "Not covered"}};
    for (const auto& m : medicare)
        c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaMedicareType (MedicareType, Description) "
                                 "VALUES (?, ?)"),
                  {QString::fromLatin1(m[0]), QString::fromLatin1(m[1])});
    c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaMaxCharges (MaxCharges) VALUES (5000)"));

    // Orders the wards transcribed for the pharmacy, and refills.
    const QString prescriptionSql = QStringLiteral(
        "INSERT INTO Inventory.tbInvPrescription (RequestNum, Kind, IdNum, HospNum, RoomID, StationID, "
        "DepartmentID, GenericID, ItemID, Quantity, DosageID, Remarks, DoctorID, RequestedBy, RequestDate, "
        "RecordStatus, isAssessed) VALUES (?, ?, ?, ?, ?, ?, 'PH', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
    // A row of kind T names a generic and leaves ItemID NULL; a row of kind R does the reverse.
    // IdNum goes before HospNum in this statement.
    c.execute(prescriptionSql,
              {"T2600021", "T", "26001001", "00104521", "201-A", "2W", "1001", none, 21.0, "TID",
               "For 7 days", "D0012", "Lorna B. Pascual, RN", at(now, 0, 7, 40), none});
    c.execute(prescriptionSql,
              {"T2600022", "T", "26001001", "00104521", "201-A", "2W", "1010", none, 10.0, "PRN",
               "For fever above 38.5", "D0012", "Lorna B. Pascual, RN", at(now, 0, 7, 45), none});
    c.execute(prescriptionSql,
              {"T2600023", "T", "26001007", "00104527", "301", "3E", "1020", none, 60.0, "BID", "With meals",
               "D0045", "Gina T. Soriano, RN", at(now, 0, 6, 30), none});
    c.execute(prescriptionSql, {"T2600024", "T", "26001005", "00104525", "ICU-3", "ICU", "1004", none, 2.0,
                                "OD", none, "D0007", "Ramil C. Ocampo, RN", at(now, 1, 22, 10), none});
    // The one prescription with status P. Its number is also the RequestNum of the cash sale
    // PH00004501 in fillPostings, which sells the same quantity of 30.
    c.execute(prescriptionSql, {"T2600015", "T", "26001006", "00104526", "204", "2W", "1033", none, 30.0,
                                "OD", none, "D0031", "Lorna B. Pascual, RN", at(now, 2, 8, 0), "P"});
    // fillPostings uses the numbers R2600003 and R2600001 for other patients' requests in
    // Station.tbNurseCommunicationFile, so a RequestNum identifies a request only within its own
    // table.
    c.execute(prescriptionSql,
              {"R2600003", "R", "26001007", "00104527", "301", "3E", none, "LOSA50", 30.0, "OD",
               "Refill, 1 month", "D0045", "Gina T. Soriano, RN", at(now, 0, 9, 15), none});
    c.execute(prescriptionSql,
              {"R2600001", "R", "26001003", "00104523", "210-B", "2W", none, "METF500", 60.0, "BID",
               "Refill, 1 month", "D0012", "Lorna B. Pascual, RN", at(now, 4, 10, 0), none});
    // A refill of three days ago still waiting, of a patient whose bill is
    // open (the one of four days ago is a discharged patient's).
    c.execute(prescriptionSql,
              {"R2600009", "R", "26001001", "00104521", "201-A", "2W", none, "AMLO5", 30.0, "OD",
               "Refill, 1 month", "D0012", "Lorna B. Pascual, RN", at(now, 3, 11, 0), none});

    const QString ordersSql = QStringLiteral(
        "INSERT INTO Inventory.tbInvPrescriptionOrders (IdNum, Orders, OrderDate) VALUES (?, ?, ?)");
    // Written at 7:30, ahead of the prescriptions T2600021 and T2600022 that were transcribed from
    // it at 7:40 and 7:45.
    c.execute(ordersSql,
              {"26001001", "Amoxicillin 500 mg cap TID x 7 days.  Paracetamol 500 mg tab q4h PRN for fever.",
               at(now, 0, 7, 30)});
    c.execute(ordersSql, {"26001007", "Metformin 500 mg tab BID with meals.  Monitor CBG before meals.",
                          at(now, 0, 6, 20)});

    // Take-home medicines waiting today.
    const QString homeSql = QStringLiteral(
        "INSERT INTO Station.tbNurseHomeMeds (RequestNum, IdNum, ItemID, DosageID, Quantity, Amount, "
        "Remarks, "
        "RequestDate, RequestedBy, DoctorID, ReferenceNum, RecordStatus) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, "
        "NULL, NULL)");
    // ReferenceNum and RecordStatus are fixed to NULL in the statement, so ten values are bound
    // instead of twelve.
    c.execute(homeSql, {"H2600011", "26001001", "LOSA50", "OD", 30.0, 420.00, "Take-home, 1 month",
                        at(now, 0, 8, 20), "N104", "D0012"});
    // The amount is quantity times price, 21 x 11.75 = 246.75, at the same price as the AMOX500
    // counter line below.
    c.execute(homeSql, {"H2600012", "26002001B", "AMOX500", "TID", 21.0, 246.75, "Take-home, 7 days",
                        at(now, 0, 9, 5), "N201", "D0031"});
    // Dated three days back, unlike the two above, so a list limited to today leaves it out.
    c.execute(homeSql, {"H2600013", "26002004B", "OMEP20", "OD", 14.0, 238.00, "Take-home, 2 weeks",
                        at(now, 3, 15, 40), "N201", "D0007"});

    // Counter assessments.
    const QString lineSql = QStringLiteral(
        "INSERT INTO Billing.tbCashAssessment (RefNum, RevenueID, ItemID, Quantity, Amount, AssessDate, "
        "Status, "
        "PatientName, UserID, IdNum, HospNum, DoctorID, UnitPrice, Discount, DiscountRate, Shift, ORNumber, "
        "PaidDate, PaidBy, RevokeDate, RevokedBy, ProcessedDate, ProcessedBy) "
        "VALUES (?, 'PH', ?, ?, ?, ?, ?, ?, '1001', ?, ?, ?, ?, 0, 0, 1, ?, ?, ?, ?, ?, ?, ?)");
    // One item line of an assessment; lines sharing a refNum belong together, as the two of PH1041
    // do, for 40.00 + 82.50 = 122.50. Buyers without a patient record carry ASSESS and CASH in
    // place of the two numbers.
    struct Line {
        const char* refNum;
        const char* item;
        double quantity, price;
        int daysBack, hour;
        const char* buyer;
        const char* idNum;
        const char* hospNum;
        const char* state;  // U unpaid, P paid, D paid and dispensed, R revoked
        // Day of the payment or revocation, and of the dispensing for D. It has no effect on
        // unpaid lines, and must not exceed daysBack or the event would come before the
        // assessment.
        int stateDaysBack;
        // Stored for states P and D; the others get NULL whatever stands here.
        const char* orNumber;
    };
    const Line lines[] = {
        {"PH1041", "PARA500", 20, 2.00, 0, 8, "Dizon, Lorenzo M.", "ASSESS", "CASH", "U", 0, ""},
        {"PH1041", "ASCO500", 30, 2.75, 0, 8, "Dizon, Lorenzo M.", "ASSESS", "CASH", "U", 0, ""},
        {"PH1042", "LOSA50", 30, 13.25, 0, 9, "Garcia, Ana Lopez", "26002005B", "00104524", "U", 0, ""},
        {"PH1040", "AMOX500", 21, 11.75, 0, 7, "Salonga, Perla R.", "ASSESS", "CASH", "P", 0, "PH00004512"},
        {"PH1039", "OMEP20", 14, 17.00, 0, 7, "Ramos, Eduardo Flores", "26002001B", "00104529", "D", 0,
         "PH00004511"},
        {"PH1038", "METF500", 60, 4.60, 0, 8, "Tan, Wilson C.", "ASSESS", "CASH", "R", 0, ""},
        {"PH1035", "AMLO5", 30, 8.00, 2, 14, "Cruz, Rebecca D.", "ASSESS", "CASH", "U", 2, ""},
        {"PH1031", "CIPR500", 14, 14.25, 5, 10, "Yap, Benjamin S.", "ASSESS", "CASH", "R", 5, ""},
        {"PH1030", "SALB25", 10, 18.00, 6, 11, "Lim, Josefina T.", "ASSESS", "CASH", "D", 6, "PH00004470"},
    };
    for (const Line& l : lines) {
        // Wrapped in QByteArray so that == compares the text; on plain char pointers it would
        // compare addresses.
        const QByteArray state(l.state);
        // A dispensed line was paid first, so D fills the payment columns as well.
        const bool paid = state == "P" || state == "D";
        // Assessment is at quarter past the hour, payment or revocation at 40 past, and dispensing
        // on the next full hour. PH1039 with hour 7 is thus assessed 7:15, paid 7:40 and dispensed
        // 8:00. Because of the hour + 1, a dispensed line needs an hour of at most 22.
        const QVariant stateAt = at(now, l.stateDaysBack, l.hour, 40);
        // Status is R for revoked lines and NULL for the rest, so paid and unpaid differ by
        // ORNumber, PaidDate and PaidBy. Amount is the plain product of quantity and price, as the
        // statement fixes both discount columns at 0.
        c.execute(
            lineSql,
            {QString::fromLatin1(l.refNum), QString::fromLatin1(l.item), l.quantity, l.quantity * l.price,
             at(now, l.daysBack, l.hour, 15), state == "R" ? QVariant(QStringLiteral("R")) : none,
             QString::fromLatin1(l.buyer), QString::fromLatin1(l.idNum), QString::fromLatin1(l.hospNum),
             QStringLiteral("D0031"), l.price, paid ? QVariant(QString::fromLatin1(l.orNumber)) : none,
             paid ? stateAt : none, paid ? QVariant(QStringLiteral("3101")) : none,
             state == "R" ? stateAt : none, state == "R" ? QVariant(QStringLiteral("2001")) : none,
             state == "D" ? at(now, l.stateDaysBack, l.hour + 1) : none,
             state == "D" ? QVariant(QStringLiteral("1001")) : none});
    }
    // One row per RefNum, not per item line, so PH1041 appears once. Of today's assessments the
    // revoked PH1038 is left out.
    for (const char* ref : {"PH1039", "PH1040", "PH1041", "PH1042"})
        c.execute(QStringLiteral("INSERT INTO Billing.tbCashCommunication (Refnum, RevenueID, RecordStatus, "
                                 "SentDate) VALUES (?, 'PH', NULL, ?)"),
                  {QString::fromLatin1(ref), at(now, 0, 8, 0)});

    // A busier counter for benchmarks: unpaid and paid assessments of the
    // past days.
    const char* const items[] = {"PARA500", "AMOX500", "OMEP20", "LOSA50", "AMLO5", "METF500"};
    // Status and the revoke and processed columns are not listed, so the generated rows leave them
    // to the table's defaults.
    BulkInsert assessed(c, QStringLiteral("Billing.tbCashAssessment"),
                        {QStringLiteral("RefNum"), QStringLiteral("RevenueID"), QStringLiteral("ItemID"),
                         QStringLiteral("Quantity"), QStringLiteral("Amount"), QStringLiteral("AssessDate"),
                         QStringLiteral("PatientName"), QStringLiteral("UserID"), QStringLiteral("IdNum"),
                         QStringLiteral("HospNum"), QStringLiteral("DoctorID"), QStringLiteral("UnitPrice"),
                         QStringLiteral("Discount"), QStringLiteral("DiscountRate"), QStringLiteral("Shift"),
                         QStringLiteral("ORNumber"), QStringLiteral("PaidDate"), QStringLiteral("PaidBy")});
    // RefNums start at PH20000, away from the PH10xx of the hand-written lines.
    for (int i = 0; i < (o.scale - 1) * 40; ++i) {
        // Even i are paid. As 20 and 6 are even too, paid rows fall on even day offsets, today
        // included, and take PARA500, OMEP20 or AMLO5; unpaid rows get the odd days and the other
        // three items.
        const bool paid = i % 2 == 0;
        const QVariant day = at(now, i % 20, 8 + i % 10);
        // Paid rows use the same moment for AssessDate and PaidDate. The receipt number is padded
        // to eight digits, so i = 0 gives PH09000000.
        assessed.add(
            {QStringLiteral("PH%1").arg(20000 + i), QStringLiteral("PH"), QString::fromLatin1(items[i % 6]),
             10.0, 50.0, day, QStringLiteral("Buyer %1").arg(i), QStringLiteral("1001"),
             QStringLiteral("ASSESS"), QStringLiteral("CASH"), QStringLiteral("D0031"), 5.0, 0, 0, 1,
             paid ? QVariant(QStringLiteral("PH%1").arg(9000000 + i, 8, 10, QLatin1Char('0'))) : none,
             paid ? day : none, paid ? QVariant(QStringLiteral("3101")) : none});
    }
    assessed.finish();
}

}  // namespace hospitaldb::demo
