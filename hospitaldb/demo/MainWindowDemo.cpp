/*
 * Loads demo rows for pharmacy requests, unit-dose orders and Rx marks through one db::Connection.
 * fillMainWindow first resets the emergency room flag, then inserts short hand-written tables row
 * by row, and last bulk-loads extra rows whose number follows from the options. The server clock
 * is read once and at() derives each date from it, so the rows look recent on whatever day they
 * are loaded. The patient and admission numbers repeat those that fillPatients inserts, so a
 * change there has to be made here too.
 */
#include <QDateTime>

#include "hospitaldb/demo/BulkInsert.h"
#include "hospitaldb/demo/Demo.h"
#include "hospitaldb/demo/Scaled.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

namespace {

// Takes only the date from now, so a row of today can lie ahead of the server clock when the data
// is loaded early. Month ends need no care: two days back from 2 March of a common year is 28
// February.
QVariant at(const QDateTime& now, int daysBack, int hour, int minute = 0) {
    return QDateTime(now.date().addDays(-daysBack), QTime(hour, minute));
}

}  // namespace

// What the pharmacist's work queues show on a weekday morning, for the
// admissions and visits of fillPatients: the wards' open requests (besides
// those of fillPostings; one STAT, one for a patient whose bill is closed),
// the out-patients' from the emergency room and the operating and delivery
// rooms, and the standing unit-dose orders of the admitted patients, two of
// them under the pharmacist's Rx mark.
void fillMainWindow(db::Connection& c, const Options& o) {
    const QDateTime now = c.serverNow();
    const QVariant none;

    // Clears the flag on all stations first, so that ER ends up as the only one; in the reverse
    // order no station would keep it.
    c.execute(QStringLiteral("UPDATE Build_File.tbCoStation SET IsEmergencyRoom = 0"));
    c.execute(QStringLiteral("UPDATE Build_File.tbCoStation SET IsEmergencyRoom = 1 WHERE StationID = 'ER'"));

    // Open request lines addressed to the pharmacy.
    const QString requestSql = QStringLiteral(
        "INSERT INTO Station.tbNurseCommunicationFile (RequestNum, IDNum, HospNum, ItemID, IsGeneric, "
        "DosageID, "
        "Quantity, Amount, Remarks, RequestDate, RequestedBy, StationID, TargetLocationID, DepartmentID, "
        "PatientType, DoctorID, IsStat, RecordStatus) "
        "VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, '20', 'PH', ?, ?, ?, NULL)");
    struct Request {
        const char* requestNum;
        const char* idNum;
        const char* hospNum;
        const char* item;
        const char* dosage;
        double quantity, amount;
        const char* remarks;
        int hour, minute;
        const char* nurse;
        const char* station;
        const char* patientType;
        int stat;
    };
    // Amount is the total of the line, not a unit price: 14 METF500 at 5.00 make 70.00. Station
    // and hospital number must agree with the admission or visit of the same idNum. The request of
    // 26001002 is timed 7:55, before its bill closes at 8:30.
    const Request requests[] = {
        {"R2600011", "26001007", "00104527", "CEFT1G", "OD", 1, 128.00, "", 7, 5, "N305", "3E", "I", 0},
        {"R2600012", "26001007", "00104527", "METF500", "BID", 14, 70.00, "With meals", 7, 6, "N305", "3E",
         "I", 0},
        {"R2600013", "26001006", "00104526", "SALB25", "Q6H", 4, 76.00, "For nebulization", 8, 12, "N104",
         "2W", "I", 1},
        {"R2600014", "26001002", "00104522", "PARA500", "PRN", 10, 22.50, "", 7, 55, "N305", "3E", "I", 0},
        {"R2600015", "26002001B", "00104529", "PARA500", "PRN", 6, 13.50, "Fever 39.1", 8, 15, "N221", "ER",
         "O", 1},
        {"R2600016", "26002003B", "00104532", "CIPR500", "BID", 14, 199.50, "", 8, 50, "N710", "OR", "O", 0},
        {"R2600017", "26002004B", "00104523", "ASCO500", "OD", 30, 82.50, "", 9, 35, "N720", "DR", "O", 0},
    };
    for (const Request& r : requests)
        c.execute(requestSql, {QString::fromLatin1(r.requestNum), QString::fromLatin1(r.idNum),
                               QString::fromLatin1(r.hospNum), QString::fromLatin1(r.item),
                               *r.dosage ? QVariant(QString::fromLatin1(r.dosage)) : none, r.quantity,
                               r.amount, QString::fromLatin1(r.remarks), at(now, 0, r.hour, r.minute),
                               QString::fromLatin1(r.nurse), QString::fromLatin1(r.station),
                               QString::fromLatin1(r.patientType), QStringLiteral("D0012"), r.stat});

    // Standing unit-dose orders; the one of 26001002 was discontinued and
    // the discharged 26001004 keeps an order that no list shows.
    const QString orderSql = QStringLiteral(
        "INSERT INTO Station.tbNurseUnitDose (OrderNum, IdNum, ItemID, DosageID, Quantity, Amount, Remark, "
        "StationID, OrderDate, OrderedBy, RecordStatus, DiscDate, DiscBy) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    struct Order {
        const char* orderNum;
        const char* idNum;
        const char* item;
        const char* dosage;
        double quantity, amount;
        const char* station;
        int daysBack, hour;
        bool discontinued;
    };
    // Each order is dated one day after its admission in fillPatients: 26001007 came in 7 days
    // back and its orders are 6 days old. Keep this when changing either daysBack, or an order may
    // precede the stay it belongs to.
    const Order orders[] = {
        {"U2600001", "26001001", "OMEP20", "OD", 1, 18.00, "2W", 2, 8, false},
        {"U2600002", "26001007", "CEFT1G", "OD", 1, 128.00, "3E", 6, 9, false},
        {"U2600003", "26001007", "METF500", "BID", 2, 10.00, "3E", 6, 9, false},
        {"U2600004", "26001006", "AMLO5", "OD", 1, 8.00, "2W", 1, 14, false},
        {"U2600005", "26001002", "LOSA50", "OD", 1, 13.25, "3E", 4, 8, true},
        {"U2600006", "26001004", "AMLO5", "OD", 1, 8.00, "3E", 5, 8, false},
    };
    // Status R, the discontinuation date and the user are set together or all left null, so a
    // discontinued order always tells when and by whom.
    for (const Order& u : orders)
        c.execute(
            orderSql,
            {QString::fromLatin1(u.orderNum), QString::fromLatin1(u.idNum), QString::fromLatin1(u.item),
             *u.dosage ? QVariant(QString::fromLatin1(u.dosage)) : none, u.quantity, u.amount,
             QStringLiteral("Per doctor's order"), QString::fromLatin1(u.station),
             at(now, u.daysBack, u.hour), QStringLiteral("Gina T. Soriano, RN"),
             u.discontinued ? QVariant(QStringLiteral("R")) : none, u.discontinued ? at(now, 1, 9) : none,
             u.discontinued ? QVariant(QStringLiteral("1001")) : none});

    // Both patients have a standing order above, and the mark of yesterday 15:00 falls after the
    // newest of them, that of 26001006 at 14:00.
    for (const char* id : {"26001007", "26001006"})
        c.execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaRx (IdNum, MarkedBy, MarkDate) VALUES (?, ?, ?)"),
            {QString::fromLatin1(id), QStringLiteral("1001"), at(now, 1, 15)});

    // A bigger hospital for benchmarks: every extra admission of
    // fillPatients has an open request and a standing unit-dose order.
    const char* const items[] = {"AMOX500", "PARA500", "OMEP20", "CEFT1G", "METF500", "LOSA50"};
    // The values added in the loop carry no column names, so their order and number must follow
    // scaled::requestColumns().
    BulkInsert openLines(c, QStringLiteral("Station.tbNurseCommunicationFile"), scaled::requestColumns());
    BulkInsert standing(
        c, QStringLiteral("Station.tbNurseUnitDose"),
        {QStringLiteral("OrderNum"), QStringLiteral("IdNum"), QStringLiteral("ItemID"),
         QStringLiteral("DosageID"), QStringLiteral("Quantity"), QStringLiteral("Amount"),
         QStringLiteral("StationID"), QStringLiteral("OrderDate"), QStringLiteral("OrderedBy")});
    // The count and the numbers built from i come from the same scaled functions as in
    // fillPatients, so with equal options each row here meets its admission. A count of zero skips
    // the loop.
    for (int i = 0; i < scaled::admissions(o); ++i) {
        const QString item = QString::fromLatin1(items[i % 6]);
        // All values follow from i, so every load gives the same lines apart from the day. For i =
        // 25 the number is RB0000025, the item PARA500, the time 7:25, and the line is STAT, as is
        // every 25th.
        openLines.add({QStringLiteral("RB%1").arg(i, 7, 10, QLatin1Char('0')),
                       scaled::idNum(i),
                       scaled::hospNum(i),
                       item,
                       0,
                       QStringLiteral("OD"),
                       2.0,
                       20.0,
                       QString(),
                       at(now, 0, 6 + i % 6, i % 60),
                       QStringLiteral("N104"),
                       scaled::ward(i),
                       QStringLiteral("20"),
                       QStringLiteral("PH"),
                       QStringLiteral("I"),
                       QStringLiteral("D0012"),
                       i % 25 == 0 ? 1 : 0,
                       none,
                       none,
                       none});
        // The order is 1 to 5 days old and never from a day before the admission, which
        // fillPatients puts 1 + i % 20 days back: for i = 7 these are 3 and 8 days.
        standing.add({QStringLiteral("UB%1").arg(i, 7, 10, QLatin1Char('0')), scaled::idNum(i), item,
                      QStringLiteral("OD"), 1.0, 10.0, scaled::ward(i), at(now, 1 + i % 5, 8),
                      QStringLiteral("N104")});
    }
    // Both writers are filled side by side in the loop, so neither can be finished before it ends.
    openLines.finish();
    standing.finish();
}

}  // namespace hospitaldb::demo
