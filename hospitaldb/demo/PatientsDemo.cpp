/*
 * Loads the demo patients with their admissions, out-patient visits and discharge notices through
 * one db::Connection. fillPatients writes the persons first, then the stays and visits that refer
 * to them by HospNum, then the notices that refer to a stay by IDNum, and finally bulk-loads extra
 * patients with one admission each. The state of a stay is not held in one column: it results from
 * dates, flags and rows of other tables taken together. Apart from birth dates, the dates are
 * counted back from a single reading of the server clock.
 */
#include <QDateTime>

#include "hospitaldb/demo/BulkInsert.h"
#include "hospitaldb/demo/Demo.h"
#include "hospitaldb/demo/Scaled.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

namespace {

// Counts whole calendar days back and sets the time of day afresh, so the hour at which the demo
// is loaded does not show in the rows.
QVariant at(const QDateTime& now, int daysBack, int hour, int minute = 0) {
    return QDateTime(now.date().addDays(-daysBack), QTime(hour, minute));
}

// The loop in fillPatients indexes both name lists with a literal 18, so a change in the length of
// either list needs a change there. These last names also occur in the small hospital, so a search
// by last name does grow with the scale.
const char* const kLastNames[] = {"Dela Cruz", "Reyes",   "Santos", "Garcia",    "Mendoza",  "Villanueva",
                                  "Bautista",  "Aquino",  "Ramos",  "Fernandez", "Castillo", "Torres",
                                  "Navarro",   "Mercado", "Flores", "Gonzales",  "Lopez",    "Domingo"};
// The first names of the bigger hospital's patients are none of the small
// hospital's, so that a name search for one of those shows the same rows
// at every scale.
const char* const kFirstNames[] = {"Antonio",  "Erlinda", "Danilo",   "Marites", "Rogelio",  "Nenita",
                                   "Alfredo",  "Corazon", "Ernesto",  "Imelda",  "Gregorio", "Milagros",
                                   "Leonardo", "Perla",   "Virgilio", "Zenaida", "Rodolfo",  "Florencia"};

}  // namespace

// The people, admissions and out-patient visits of the demo hospital, in the
// billing states the charge screens tell apart:
//   26001001 open, charged to Maxicare, executive package, patients-med tag
//   26001002 bill closed today
//   26001003 discharged yesterday, reopened for late charges (-1)
//   26001004 discharged, not open for late charges
//   26001005 cleared by the pharmacy for discharge
//   26001006 on a cash basis only
//   26001007 sponsored by the foundation, senior discounted, unit dose given today
//   26001008 discharged, bill closed (1)
//   26002001B registered today, own account        26002002B earlier day, open for late charges
//   26002003B earlier day, bill closed              26002004B earlier day, neither
//   26002005B account open for charging at any time 26002006B an employee's visit today
void fillPatients(db::Connection& c, const Options& o) {
    const QDateTime now = c.serverNow();

    struct Person {
        const char* hospNum;
        const char* last;
        const char* first;
        const char* middle;
        const char* sex;
        int year, month, day;
    };
    // 00104523 and 00104524 each have both an admission and an out-patient visit below, so a
    // hospital number alone does not identify a stay.
    const Person people[] = {
        {"00104521", "Dela Cruz", "Juan", "Santos", "M", 1958, 4, 12},
        {"00104522", "Reyes", "Maria Clara", "Bautista", "F", 1985, 9, 3},
        {"00104523", "Santos", "Roberto", "Garcia", "M", 1949, 11, 20},
        {"00104524", "Garcia", "Ana", "Lopez", "F", 1992, 2, 14},
        {"00104525", "Mendoza", "Jose", "Ramos", "M", 1976, 7, 30},
        {"00104526", "Villanueva", "Luzviminda", "Torres", "F", 1955, 1, 5},
        {"00104527", "Bautista", "Ramon", "Aquino", "M", 1951, 12, 25},
        {"00104528", "Aquino", "Teresita", "Cruz", "F", 1981, 6, 18},
        {"00104529", "Ramos", "Eduardo", "Flores", "M", 1990, 3, 22},
        {"00104530", "Fernandez", "Rosario", "Mercado", "F", 1962, 10, 10},
        {"00104531", "Castillo", "Miguel", "Navarro", "M", 1987, 8, 8},
        {"00104532", "Torres", "Carmelita", "Reyes", "F", 1971, 5, 1},
    };
    const QString masterSql = QStringLiteral(
        "INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, "
        "CivilStatusID, HouseStreet, Barangay, ZipCode, Address) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Person& p : people)
        c.execute(masterSql,
                  {QString::fromLatin1(p.hospNum), QString::fromLatin1(p.last), QString::fromLatin1(p.first),
                   QString::fromLatin1(p.middle), QString::fromLatin1(p.sex),
                   QDateTime(QDate(p.year, p.month, p.day), QTime(0, 0)), QStringLiteral("M"),
                   QStringLiteral("1425 Oroquieta St."), QStringLiteral("Brgy. 310"), QStringLiteral("1003"),
                   QStringLiteral("1425 Oroquieta St., Sta. Cruz, Manila")});

    // LateCharges has four states in the rows below: null while there is no discharge, -1
    // reopened, 0 not open and 1 closed. PharmaSeniorDiscounted is set by hand and not worked out
    // from BirthDate, so the two have to be kept in step.
    const QString admissionSql = QStringLiteral(
        "INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate, StationID, RoomID, DoctorID, "
        "AccountNum, "
        "BillingDate, DcrDate, LateCharges, PharmaSeniorDiscounted, IsCashBasis, IsTeskari, "
        "ExecutivePackage) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QVariant none;
    // The package is named in this row, but the patients-med tag is a separate row in tbPatient2
    // below.
    c.execute(admissionSql, {"26001001", "00104521", at(now, 3, 14, 20), "2W", "201-A", "D0012", "HMO-MAXI",
                             none, none, none, 1, 0, 0, "Executive Check-Up Package A"});
    // BillingDate without DcrDate: the bill is closed while the patient is still in the ward.
    c.execute(admissionSql, {"26001002", "00104522", at(now, 5, 9, 5), "3E", "305", "D0031", none,
                             at(now, 0, 8, 30), none, none, 0, 0, 0, none});
    // Billed at 10:00 and discharged at 11:15; only the -1 sets this stay apart from an ordinary
    // discharge such as the next one.
    c.execute(admissionSql, {"26001003", "00104523", at(now, 8, 22, 40), "2W", "210-B", "D0012", "C-PRC",
                             at(now, 1, 10), at(now, 1, 11, 15), -1, 1, 0, 0, none});
    c.execute(admissionSql, {"26001004", "00104524", at(now, 6, 7, 10), "3E", "312", "D0045", none,
                             at(now, 2, 9), at(now, 2, 10, 30), 0, 0, 0, 0, none});
    // Nothing here shows the clearance; it comes from the ClearDate of this patient's discharge
    // notice below.
    c.execute(admissionSql, {"26001005", "00104525", at(now, 4, 1, 35), "ICU", "ICU-3", "D0007", "C-SMC",
                             none, none, none, 0, 0, 0, none});
    c.execute(admissionSql, {"26001006", "00104526", at(now, 2, 16, 0), "2W", "204", "D0031", none, none,
                             none, none, 1, 1, 0, none});
    c.execute(admissionSql, {"26001007", "00104527", at(now, 7, 11, 45), "3E", "301", "D0045", none, none,
                             none, none, 1, 0, 1, none});
    c.execute(admissionSql, {"26001008", "00104528", at(now, 9, 18, 0), "2W", "215", "D0007", "HMO-INTEL",
                             at(now, 3, 9), at(now, 3, 13, 0), 1, 0, 0, 0, "Maternity Package"});

    // Just two of the hand-written admissions get a row in tbPatient2, so a query that inner-joins
    // it loses the others.
    c.execute(
        QStringLiteral("INSERT INTO Patient_Data.tbPatient2 (IdNum, PatientsMed, VIP) VALUES (?, ?, ?)"),
        {"26001001", 1, 0});
    c.execute(
        QStringLiteral("INSERT INTO Patient_Data.tbPatient2 (IdNum, PatientsMed, VIP) VALUES (?, ?, ?)"),
        {"26001007", 0, 1});

    const QString visitSql = QStringLiteral(
        "INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, AccountNum, Class, DoctorID, "
        "StationID, "
        "LateCharges, PharmaSeniorDiscounted, IsOpenCharge, IsTeskari, RegisteredBy) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // An own account is written as the patient's own hospital number in AccountNum, whereas
    // admissions without a payer leave that column null.
    c.execute(visitSql, {"26002001B", "00104529", at(now, 0, 8, 5), "00104529", none, "D0031", "ER", none, 0,
                         0, 0, "3002"});
    c.execute(visitSql, {"26002002B", "00104530", at(now, 5, 13, 0), "C-MERALCO", none, "D0012", "ER", -1, 1,
                         0, 0, "3002"});
    c.execute(visitSql, {"26002003B", "00104532", at(now, 4, 10, 30), "HMO-INTEL", none, "D0045", "OR", 1, 0,
                         0, 0, "3002"});
    // With LateCharges null and IsOpenCharge 0, only the age of the visit, six days, tells it from
    // the one registered today.
    c.execute(visitSql, {"26002004B", "00104523", at(now, 6, 15, 20), "C-SMC", none, "D0007", "DR", none, 1,
                         0, 0, "3002"});
    // IsOpenCharge 1 is what keeps this account open, although the visit is ten days old and
    // LateCharges is 0.
    c.execute(visitSql, {"26002005B", "00104524", at(now, 10, 9, 0), "HMO-MAXI", none, "D0031", "RR", 0, 0, 1,
                         1, "3002"});
    c.execute(visitSql, {"26002006B", "00104531", at(now, 0, 7, 45), "EMP-RF", "C", "D0012", "ER", none, 0, 0,
                         0, "1001"});

    // The pharmacy's clearances: two patients cleared, one notice waiting.
    const QString noticeSql = QStringLiteral(
        "INSERT INTO Station.tbDischargeNotice (IDNum, DepartmentID, NoticeDate, OrderedDate, "
        "DischargeNurse, Remarks, "
        "ClearDate, UserID, ClearRemarks) VALUES (?, 'PH', ?, ?, ?, ?, ?, ?, ?)");
    // NoticeDate is bound before OrderedDate but is the later of the two: ordered at 7:30, notice
    // at 8:00, cleared at 9:10, all on the day before the discharge.
    c.execute(noticeSql, {"26001003", at(now, 2, 8, 0), at(now, 2, 7, 30), "Lorna B. Pascual, RN",
                          "May go home after rounds.", at(now, 2, 9, 10), "2001", "No pending medicines."});
    c.execute(noticeSql, {"26001005", at(now, 1, 15, 0), at(now, 1, 14, 30), "Gina T. Soriano, RN",
                          "Transfer to another hospital.", at(now, 1, 16, 5), "2001", "Medicines returned."});
    // A waiting notice is one whose clearing date, user and remarks are all null.
    c.execute(noticeSql, {"26001001", at(now, 0, 9, 0), at(now, 0, 8, 45), "Lorna B. Pascual, RN",
                          "For discharge this afternoon.", none, none, none});

    // A bigger hospital for benchmarks: more admissions (scaled::ward).
    const int extra = scaled::admissions(o);
    BulkInsert persons(c, QStringLiteral("Patient_Data.tbMaster"),
                       {QStringLiteral("HospNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                        QStringLiteral("MiddleName"), QStringLiteral("Sex"), QStringLiteral("BirthDate"),
                        QStringLiteral("CivilStatusID"), QStringLiteral("Address")});
    // Billing, discharge, late charge and account columns are left out, so the extra admissions
    // take whatever the table has as defaults for them.
    BulkInsert admissions(c, QStringLiteral("Patient_Data.tbPatient"),
                          {QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("AdmDate"),
                           QStringLiteral("StationID"), QStringLiteral("RoomID"), QStringLiteral("DoctorID"),
                           QStringLiteral("PharmaSeniorDiscounted"), QStringLiteral("IsCashBasis"),
                           QStringLiteral("IsTeskari")});
    for (int i = 0; i < extra; ++i) {
        const QString hospNum = scaled::hospNum(i);
        // The last name changes with each i and the first name after every 18, which gives 324
        // different pairs before names repeat and only HospNum differs. The middle name is taken 7
        // places further on, so it never equals the last name. For i = 20 this gives Santos,
        // Erlinda, Fernandez, born 21 September 1960. Days stop at 28 so that the date exists in
        // every month.
        persons.add({hospNum, QString::fromLatin1(kLastNames[i % 18]),
                     QString::fromLatin1(kFirstNames[(i / 18) % 18]),
                     QString::fromLatin1(kLastNames[(i + 7) % 18]),
                     i % 2 ? QStringLiteral("F") : QStringLiteral("M"),
                     QDateTime(QDate(1940 + i % 60, 1 + i % 12, 1 + i % 28), QTime(0, 0)),
                     QStringLiteral("S"), QStringLiteral("Manila")});
        // Admissions spread over the last 20 days and the hours 8 to 19, in rooms 100 to 399: i =
        // 20 came in yesterday at 16:00 to room 120. The number from scaled::idNum(i) is the one
        // fillMainWindow uses for its extra requests and orders.
        admissions.add({scaled::idNum(i), hospNum, at(now, 1 + i % 20, 8 + i % 12), scaled::ward(i),
                        QStringLiteral("%1").arg(100 + i % 300), QStringLiteral("D0012"), 0, 0, 0});
    }
    // Reached even when extra is 0, in which case both writers are finished without having
    // received a row.
    persons.finish();
    admissions.finish();
}

}  // namespace hospitaldb::demo
