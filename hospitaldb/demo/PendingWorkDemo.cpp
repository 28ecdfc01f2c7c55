#include <QDateTime>

#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

namespace {

QVariant at(const QDateTime& now, int daysBack, int hour, int minute = 0) {
    return QDateTime(now.date().addDays(-daysBack), QTime(hour, minute));
}

}  // namespace

// What else waits for the pharmacy on the demo morning, so that every
// indicator of the main window has something to show: medicines 2W sent
// back under a credit memo not yet confirmed (and yesterday's, confirmed),
// and this morning's package request of the outside package system (and
// yesterday's, processed); the hospital uses the package system.  The ward
// requests, the emergency room's and the discharge notice waiting for
// clearance come with fillMainWindow, fillPostings and fillPatients.
void fillPendingWork(db::Connection& c, const Options&) {
    const QDateTime now = c.serverNow();
    const QVariant none;

    c.execute(QStringLiteral("UPDATE Inventory.tbHospitalInfo SET IsPharmaPackageRequest = 1"));

    const QString returnSql = QStringLiteral(
        "INSERT INTO Inventory.tbPharmaCommunication (CreditMemo, ItemID, IDNum, PatientName, ChargeSlip, "
        "Description, QtyIssued, QtyReturned, Amount, StationID, ReturnedDate, ReturnedBy, RecordStatus, "
        "ProcessDate, ProcessBy) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    struct Return {
        const char* creditMemo;
        const char* item;
        const char* idNum;
        const char* patient;
        const char* chargeSlip;
        const char* description;
        double issued, returned, amount;
        int daysBack, hour;
        bool confirmed;
    };
    const Return returns[] = {
        {"CM2600031", "AMOX500", "26001001", "Dela Cruz, Juan Santos", "C000121M",
         "Amoxicillin 500 mg capsule", 21, 6, 75.00, 0, 8, false},
        {"CM2600031", "SALB25", "26001001", "Dela Cruz, Juan Santos", "C000121M", "Salbutamol 2.5 mg nebule",
         4, 2, 38.00, 0, 8, false},
        {"CM2600027", "PARA500", "26001003", "Santos, Roberto Garcia", "C000118M",
         "Paracetamol 500 mg tablet", 10, 4, 9.00, 1, 16, true},
    };
    for (const Return& r : returns)
        c.execute(returnSql,
                  {QString::fromLatin1(r.creditMemo), QString::fromLatin1(r.item),
                   QString::fromLatin1(r.idNum), QString::fromLatin1(r.patient),
                   QString::fromLatin1(r.chargeSlip), QString::fromLatin1(r.description), r.issued,
                   r.returned, r.amount, QStringLiteral("2W"), at(now, r.daysBack, r.hour, 20),
                   QStringLiteral("Lorna B. Pascual, RN"), r.confirmed ? QVariant(QStringLiteral("C")) : none,
                   r.confirmed ? at(now, r.daysBack, r.hour + 1) : none,
                   r.confirmed ? QVariant(QStringLiteral("1001")) : none});

    const QString packageSql = QStringLiteral(
        "INSERT INTO Inventory.tbPharmaPackageRequest (ChargeSlip, DepartmentID, HospNum, IDNum, "
        "PatientName, "
        "Company, TransDate, ProcessDate, ProcessBy) VALUES (?, 'PH', ?, ?, ?, ?, ?, ?, ?)");
    c.execute(packageSql, {QStringLiteral("VZ2600045"), QStringLiteral("00104526"),
                           QStringLiteral("26001006"), QStringLiteral("Villanueva, Luzviminda Torres"),
                           QStringLiteral("Maxicare Healthcare"), at(now, 0, 7, 50), none, none});
    c.execute(packageSql,
              {QStringLiteral("VZ2600041"), QStringLiteral("00104522"), QStringLiteral("26001002"),
               QStringLiteral("Reyes, Maria Clara Bautista"), QStringLiteral("Intellicare"),
               at(now, 1, 10, 5), at(now, 1, 11, 0), QStringLiteral("1001")});
    const QString detailSql = QStringLiteral(
        "INSERT INTO Inventory.tbPharmaPackageRequestDetail (ChargeSlip, ItemID, ItemName, Quantity, Amount, "
        "Status) VALUES (?, ?, ?, ?, ?, ?)");
    c.execute(detailSql, {"VZ2600045", "CEFT1G", "Ceftriaxone 1 g vial", 3.0, 384.00, "Pending"});
    c.execute(detailSql,
              {"VZ2600045", "PNSS1L", "Sodium chloride 0.9% 1 L IV solution", 2.0, 170.00, "Pending"});
    c.execute(detailSql, {"VZ2600041", "OMEP20", "Omeprazole 20 mg capsule", 7.0, 119.00, "Processed"});
}

}  // namespace hospitaldb::demo
