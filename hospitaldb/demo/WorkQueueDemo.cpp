/*
 * Fills the queues of discharge notices, returned medicines and package requests with a mix of
 * waiting and finished entries. A waiting entry has its closing columns empty, while a finished
 * one carries a date and a user, and on returns and packages a status letter as well. The function
 * also switches on the package-request option by updating the settings row, so fillSettings must
 * have run before it. At a scale above 1 it adds older returns that are already confirmed, which
 * leaves today's entries as they are.
 */
#include <QDateTime>

#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

namespace {

// Only the date is taken from now, not its time: an entry set for 9:30 today lies in the future
// when the demo is made at 8:00.
QVariant at(const QDateTime& now, int daysBack, int hour, int minute = 0) {
    return QDateTime(now.date().addDays(-daysBack), QTime(hour, minute));
}

}  // namespace

// The small work queues of the main window on the demo morning, for the
// admissions and visits of fillPatients:
// - discharge notices: besides those of fillPatients (26001001 waiting but
//   with open requests, 26001005 cleared), one for 26001004 that the
//   pharmacy can clear at once;
// - medicines returned by the stations today: credit memo CM2600101 of
//   26001001 with three lines waiting for confirmation, CM2600102 of
//   26001007 confirmed this morning; CM2600097 of 26001002 waiting since
//   yesterday;
// - package requests of the package-request system (the option is on): two
//   pending today, one processed this morning.
void fillWorkQueues(db::Connection& c, const Options& o) {
    // Read once, so that all the entries count from the same day even if midnight passes during
    // the filling.
    const QDateTime now = c.serverNow();
    const QVariant none;

    // The notice time (7:50) comes before the order time (7:20) in the column list, though it is
    // the later of the two. The three empty values at the end are the clearing date, user and
    // remarks, which keep the notice waiting.
    c.execute(
        QStringLiteral("INSERT INTO Station.tbDischargeNotice (IDNum, DepartmentID, NoticeDate, OrderedDate, "
                       "DischargeNurse, Remarks, ClearDate, UserID, ClearRemarks) VALUES (?, 'PH', ?, ?, ?, "
                       "?, ?, ?, ?)"),
        {"26001004", at(now, 0, 7, 50), at(now, 0, 7, 20), "Gina T. Soriano, RN",
         "Home medicines explained to the daughter.", none, none, none});

    // One returned item. A credit memo has no row of its own here: the lines with the same number
    // make it up, so they should agree in patient, charge slip, station and time.
    struct Returned {
        const char* creditMemo;
        const char* idNum;
        const char* hospNum;
        const char* chargeSlip;
        const char* item;
        // The amount is for the quantity returned, not for the quantity issued: 4 of 10 PARA500 at
        // 2.25 make 9.00.
        double issued, returned, amount;
        const char* station;
        int daysBack, hour, minute;
        const char* returnedBy;
        bool confirmed;
    };
    const Returned lines[] = {
        {"CM2600101", "26001001", "00104521", "0012001", "AMOX500", 21, 6, 75.00, "2W", 0, 9, 30,
         "Lorna B. Pascual, RN", false},
        {"CM2600101", "26001001", "00104521", "0012001", "PARA500", 10, 4, 9.00, "2W", 0, 9, 30,
         "Lorna B. Pascual, RN", false},
        {"CM2600101", "26001001", "00104521", "0012001", "OMEP20", 7, 2, 36.00, "2W", 0, 9, 30,
         "Lorna B. Pascual, RN", false},
        {"CM2600102", "26001007", "00104527", "0012002", "CEFT1G", 1, 1, 128.00, "3E", 0, 8, 10,
         "Gina T. Soriano, RN", true},
        {"CM2600097", "26001002", "00104522", "0012003", "PARA500", 10, 5, 11.25, "3E", 1, 16, 45,
         "Gina T. Soriano, RN", false},
    };
    // The values follow the column list, not the struct: the item goes second, before the
    // patient's numbers. Confirmed lines get 8:40 today as their process time, so they must have
    // been returned before it, as CM2600102 was at 8:10.
    for (const Returned& r : lines)
        c.execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaCommunication (CreditMemo, ItemID, IdNum, HospNum, "
                           "ChargeSlip, QtyIssued, QtyReturned, Amount, StationID, ReturnDate, ReturnedBy, "
                           "RecordStatus, ProcessDate, ProcessBy) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(r.creditMemo), QString::fromLatin1(r.item), QString::fromLatin1(r.idNum),
             QString::fromLatin1(r.hospNum), QString::fromLatin1(r.chargeSlip), r.issued, r.returned,
             r.amount, QString::fromLatin1(r.station), at(now, r.daysBack, r.hour, r.minute),
             QString::fromLatin1(r.returnedBy), r.confirmed ? QVariant(QStringLiteral("C")) : none,
             r.confirmed ? at(now, 0, 8, 40) : none, r.confirmed ? QVariant(QStringLiteral("2001")) : none});

    // fillSettings inserts this option as 0. Run before it, the update would find no row to
    // change, and the later insert would leave the option off.
    c.execute(QStringLiteral("UPDATE Inventory.tbHospitalInfo SET IsPharmaPackageRequest = 1"));
    struct Package {
        const char* chargeSlip;
        const char* packageNum;
        const char* packageName;
        const char* hospNum;
        const char* idNum;
        // Either the patient's own HospNum, as on PK26000499, or the code of another account, such
        // as HMO-MAXI.
        const char* account;
        int hour, minute;
        bool processed;
    };
    const Package packages[] = {
        {"PK26000499", "ER-FEVER", "Emergency Fever Package", "00104529", "26002001B", "00104529", 7, 40,
         true},
        {"PK26000501", "EXEC-A", "Executive Check-Up Package A", "00104524", "26002005B", "HMO-MAXI", 8, 55,
         false},
        {"PK26000502", "PNEUMO-1", "Community Pneumonia Package", "00104521", "26001001", "HMO-MAXI", 9, 20,
         false},
    };
    // A processed package is stamped 8:05 today, so its request must be earlier: PK26000499 was
    // asked for at 7:40.
    for (const Package& p : packages)
        c.execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaPackageRequest (ChargeSlip, RevenueID, PackageNum, "
                           "PackageName, HospNum, IdNum, AccountNum, RequestDate, RequestedBy, RecordStatus, "
                           "ProcessDate, ProcessBy) VALUES (?, 'PH', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(p.chargeSlip), QString::fromLatin1(p.packageNum),
             QString::fromLatin1(p.packageName), QString::fromLatin1(p.hospNum), QString::fromLatin1(p.idNum),
             QString::fromLatin1(p.account), at(now, 0, p.hour, p.minute), QStringLiteral("Package desk"),
             p.processed ? QVariant(QStringLiteral("P")) : none, p.processed ? at(now, 0, 8, 5) : none,
             p.processed ? QVariant(QStringLiteral("1001")) : none});
    // A line of a package, tied to it by the charge slip. It has a processed mark of its own,
    // which must be kept equal to the package's by hand, as nothing here compares them.
    struct PackageItem {
        const char* chargeSlip;
        const char* item;
        double quantity, amount;
        bool processed;
    };
    // Amounts are for the whole quantity: 6 of PARA500 at 2.25 make 13.50, and 10 make 22.50.
    const PackageItem items[] = {
        {"PK26000499", "PARA500", 6, 13.50, true},    {"PK26000499", "PNSS1L", 1, 95.00, true},
        {"PK26000501", "PARA500", 10, 22.50, false},  {"PK26000501", "OMEP20", 7, 126.00, false},
        {"PK26000501", "ASCO500", 30, 82.50, false},  {"PK26000502", "CEFT1G", 2, 256.00, false},
        {"PK26000502", "AMOX500", 21, 262.50, false}, {"PK26000502", "SYR3CC", 4, 36.00, false},
    };
    // A line takes only the status letter; the date and user of the processing stand on the
    // package's row.
    for (const PackageItem& i : items)
        c.execute(QStringLiteral(
                      "INSERT INTO Inventory.tbPharmaPackageRequestDetail (ChargeSlip, ItemID, Quantity, "
                      "Amount, RecordStatus) VALUES (?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(i.chargeSlip), QString::fromLatin1(i.item), i.quantity, i.amount,
                   i.processed ? QVariant(QStringLiteral("P")) : none});

    // A bigger hospital for benchmarks: a returned line a day for the last
    // months, all confirmed, so the lists read one day out of many.
    const int extraDays = (o.scale - 1) * 90;
    // Scale 1 gives no extra days, and the loop does not run. Scale 3 gives 180 lines, from
    // CMB000001 of yesterday back to CMB000180. Counting starts at 1 so that none falls on today.
    // Each is returned at 11:00 and confirmed at 13:00 of the same day.
    for (int d = 1; d <= extraDays; ++d)
        c.execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaCommunication (CreditMemo, ItemID, IdNum, HospNum, "
                           "ChargeSlip, QtyIssued, QtyReturned, Amount, StationID, ReturnDate, ReturnedBy, "
                           "RecordStatus, ProcessDate, ProcessBy) "
                           "VALUES (?, 'PARA500', '26001003', '00104523', '0011000', 10, 2, 4.50, '2W', ?, "
                           "'Lorna B. Pascual, RN', 'C', ?, '1001')"),
            {QStringLiteral("CMB%1").arg(d, 6, 10, QLatin1Char('0')), at(now, d, 11), at(now, d, 13)});
}

}  // namespace hospitaldb::demo
