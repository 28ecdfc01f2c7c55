/*
 * Adds rooms, admitted patients and their unit-dose orders to the demo database, in the order in
 * which the rows refer to one another: an admission names a room, and an order names an admission.
 * The rows stand in constant tables inside the function and are tied only by the identifiers
 * written in them, which nothing here checks. Dates are counted back from the server's clock, so
 * the orders look recent whenever the demo is made. The options are not read, so the rows are the
 * same at every scale.
 */
#include <QDateTime>

#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

namespace {

// Counts back whole calendar days and then sets the time: daysBack 1 with hour 16 is yesterday at
// 16:00. An hour or minute out of range raises no error, as Qt then takes midnight.
QVariant at(const QDateTime& now, int daysBack, int hour, int minute = 0) {
    return QDateTime(now.date().addDays(-daysBack), QTime(hour, minute));
}

}  // namespace

// The wards' standing unit-dose orders that the pharmacist dispenses each
// morning, besides those of fillMainWindow: three more admitted patients on
// the 4th floor pay ward, in intensive care and on the 2nd floor west wing,
// each with oral drugs and injectables, one order discontinued by the ward.
void fillUnitDose(db::Connection& c, const Options&) {
    const QDateTime now = c.serverNow();
    // A QVariant without a value, for the columns an order still in force leaves empty.
    const QVariant none;

    // RoomID, Room, StationID and RoomClass, in the order of the insert. The patients below lie in
    // 402 and ICU-5; the third one's room, 204, is not added here.
    const char* const rooms[][4] = {
        {"401", "Private", "4P", "A"}, {"402", "Private", "4P", "A"}, {"ICU-5", "ICU Bed", "ICU", "A"}};
    for (const auto& r : rooms)
        c.execute(
            QStringLiteral(
                "INSERT INTO Build_File.tbCoRoom (RoomID, Room, StationID, RoomClass) VALUES (?, ?, ?, ?)"),
            {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]),
             QString::fromLatin1(r[3])});

    struct Patient {
        const char* idNum;
        const char* hospNum;
        const char* last;
        const char* first;
        const char* middle;
        const char* sex;
        int birthYear;
        const char* station;
        const char* room;
        const char* doctor;
        // Days since the admission, which is set at 9:30 of that day.
        int daysIn;
    };
    const Patient patients[] = {
        {"26001021", "00104561", "Navarro", "Lourdes", "Salazar", "F", 1948, "4P", "402", "D0012", 4},
        {"26001022", "00104562", "Salazar", "Ernesto", "Padilla", "M", 1969, "ICU", "ICU-5", "D0007", 2},
        {"26001023", "00104563", "Pascual", "Herminia", "Lopez", "F", 1957, "2W", "204", "D0031", 3},
    };
    // Two rows for each patient: the person under HospNum, then the admission under IDNum, which
    // carries the same HospNum. Only the birth year varies; the day is 15 March for all three.
    for (const Patient& p : patients) {
        c.execute(QStringLiteral(
                      "INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                      "BirthDate, CivilStatusID, Address) VALUES (?, ?, ?, ?, ?, ?, 'M', ?)"),
                  {QString::fromLatin1(p.hospNum), QString::fromLatin1(p.last), QString::fromLatin1(p.first),
                   QString::fromLatin1(p.middle), QString::fromLatin1(p.sex),
                   QDateTime(QDate(p.birthYear, 3, 15), QTime(0, 0)), QStringLiteral("Sampaloc, Manila")});
        c.execute(
            QStringLiteral("INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate, StationID, RoomID, "
                           "DoctorID, LateCharges, PharmaSeniorDiscounted, IsCashBasis, IsTeskari) "
                           "VALUES (?, ?, ?, ?, ?, ?, NULL, 0, 0, 0)"),
            {QString::fromLatin1(p.idNum), QString::fromLatin1(p.hospNum), at(now, p.daysIn, 9, 30),
             QString::fromLatin1(p.station), QString::fromLatin1(p.room), QString::fromLatin1(p.doctor)});
    }

    struct Order {
        const char* orderNum;
        const char* idNum;
        const char* item;
        const char* dosage;
        // The quantity fits the doses of one day where the dosage fixes them (Q6H gives 4, Q8H
        // gives 3), and the amount is for the whole quantity: 4 of SALB25 at 19.00 make 76.00.
        double quantity, amount;
        const char* remark;
        const char* station;
        bool discontinued;
        int daysBack, hour;
    };
    // Keep an order later than its patient's admission: 26001022 came in two days ago at 9:30, so
    // the orders of that same day begin at 10.
    const Order orders[] = {
        {"U2600101", "26001021", "AMLO5", "OD", 1, 8.50, "Hold if BP below 100/60", "4P", false, 3, 9},
        {"U2600102", "26001021", "METF500", "BID", 2, 10.00, "With meals", "4P", false, 3, 9},
        {"U2600103", "26001021", "OMEP20", "OD", 1, 18.00, "Before breakfast", "4P", false, 3, 9},
        {"U2600104", "26001021", "CEFT1G", "OD", 1, 128.00, "IV, 30 minutes", "4P", false, 3, 9},
        {"U2600105", "26001021", "ASA80", "OD", 1, 1.75, "", "4P", false, 3, 9},
        {"U2600106", "26001022", "SALB25", "Q6H", 4, 76.00, "For nebulization", "ICU", false, 2, 10},
        {"U2600107", "26001022", "MERO1G", "Q8H", 3, 4050.00, "IV drip over 1 hour", "ICU", false, 2, 10},
        {"U2600108", "26001022", "PARA500", "PRN", 2, 4.50, "For fever above 38.5", "ICU", false, 2, 10},
        {"U2600109", "26001022", "LOSA50", "OD", 1, 14.00, "", "ICU", true, 2, 10},
        {"U2600110", "26001023", "AMOX500", "TID", 3, 37.50, "For 7 days", "2W", false, 1, 7},
        {"U2600111", "26001023", "ASCO500", "OD", 1, 3.00, "", "2W", false, 1, 7},
        {"U2600112", "26001023", "LOSA50", "OD", 1, 14.00, "", "2W", false, 1, 7},
    };
    // Runs on through all the orders, not anew for each patient, so that no two share a time:
    // U2600101 is at 9:00, U2600106 at 10:05 and U2600112 at 7:11. Past 60 orders the minute would
    // leave its range.
    int minute = 0;
    // The status, date and user of a discontinued order are filled together or left empty
    // together. The date is fixed at yesterday 16:00, so a discontinued order must have been given
    // before that: U2600109 dates from two days ago at 10:08.
    for (const Order& u : orders)
        c.execute(
            QStringLiteral(
                "INSERT INTO Station.tbNurseUnitDose (OrderNum, IdNum, ItemID, DosageID, Quantity, "
                "Amount, Remark, StationID, OrderDate, OrderedBy, RecordStatus, DiscDate, DiscBy) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(u.orderNum), QString::fromLatin1(u.idNum), QString::fromLatin1(u.item),
             QString::fromLatin1(u.dosage), u.quantity, u.amount, QString::fromLatin1(u.remark),
             QString::fromLatin1(u.station), at(now, u.daysBack, u.hour, minute++),
             QStringLiteral("Gina T. Soriano, RN"), u.discontinued ? QVariant(QStringLiteral("R")) : none,
             u.discontinued ? at(now, 1, 16) : none,
             u.discontinued ? QVariant(QStringLiteral("N305")) : none});
}

}  // namespace hospitaldb::demo
