#include <QDateTime>

#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

namespace {

QVariant at(const QDateTime& now, int daysBack, int hour, int minute = 0) {
    return QDateTime(now.date().addDays(-daysBack), QTime(hour, minute));
}

}  // namespace

// What the management reports show besides the rows of the other areas:
// the discount cards of the card-transactions report, a patient discharged
// today for the day's discharge list, and a senior citizen's cash purchase
// with its discount for the cash-discount reports and the senior-citizen
// logbook.
void fillReports(db::Connection& c, const Options&) {
    const QDateTime now = c.serverNow();
    const QVariant none;

    const char* const cardTypes[][2] = {{"1", "Diabetes Care Card"}, {"2", "Heart Care Card"}};
    for (const auto& t : cardTypes)
        c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaCardType (CardTypeID, CardTypeName, Status) "
                                 "VALUES (?, ?, 'A')"),
                  {QString::fromLatin1(t[0]).toInt(), QString::fromLatin1(t[1])});
    const QString cardSql = QStringLiteral(
        "INSERT INTO Inventory.tbPharmaCardMaster (CardNum, LastName, FirstName, MiddleName, CardTypeID, "
        "ExpiryDate) VALUES (?, ?, ?, ?, ?, ?)");
    c.execute(cardSql, {"DC-000123", "Salonga", "Perla", "Reyes", 1,
                        QDateTime(QDate(now.date().year() + 1, 12, 31), QTime(0, 0))});
    c.execute(cardSql, {"HC-000045", "Tan", "Wilson", "Chua", 2,
                        QDateTime(QDate(now.date().year() + 1, 6, 30), QTime(0, 0))});

    // Gloria Pascual went home this morning after a four-day stay; her bill
    // was settled before she left.
    c.execute(
        QStringLiteral("INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                       "BirthDate, CivilStatusID, Address) VALUES (?, ?, ?, ?, ?, ?, 'W', ?)"),
        {"00104540", "Pascual", "Gloria", "Santiago", "F", QDateTime(QDate(1944, 8, 15), QTime(0, 0)),
         "77 Masangkay St., Binondo, Manila"});
    c.execute(
        QStringLiteral("INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate, StationID, RoomID, "
                       "DoctorID, AccountNum, BillingDate, DcrDate, LateCharges, PharmaSeniorDiscounted, "
                       "IsCashBasis, IsTeskari) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 0, 0)"),
        {"26001009", "00104540", at(now, 4, 19, 30), "3E", "312", "D0045", none, at(now, 0, 7, 50),
         at(now, 0, 9, 30)});

    // A senior citizen bought her maintenance medicines at the counter this
    // morning with the senior-citizen discount (20% off 8.50 a tablet).
    const QString host = QStringLiteral("PHARM-WS-01");
    c.execute(
        QStringLiteral(
            "INSERT INTO Inventory.tbInvStockcard (HospNum, IdNum, ItemID, TransDate, RefNum, Quantity, "
            "QtyIssued, Amount, UnitPrice, UserID, LocationID, RoomID, Shift, DeptCode1, DeptCode2, "
            "TransType, RequestNum, PatientType, SourceKind, Discount, HostID, CashIDnum) "
            "VALUES ('CASH', ?, 'AMLO5', ?, ?, 30, 0, 204, 8.50, '1001', '20', 'OP', 1, 'PH', 'PH', 'D', "
            "'T2600016', 'O', 1, 51, ?, 'CASH')"),
        {"PH00004502", at(now, 0, 9, 45), "PH00004502", host});
    c.execute(
        QStringLiteral(
            "INSERT INTO Inventory.tbPharmaCashStockCard (StockCardID, CISlip, InvoiceRef, ItemID, Quantity, "
            "Amount, Discount, DiscountLabel, IsDiscounted, CashMark, PatientName, DoctorName, "
            "CashReportDate, Shift, IsSenior, RequestNum, UserID, EncoderID, LocationID, HostID, TransDate) "
            "SELECT MAX(StockCardID), 'PH00004502', 'PH513', 'AMLO5', 30, 204, 51, 'SENIOR CITIZEN', 1, '*', "
            "'Aguilar, Remedios Cruz', 'Dr. Cristina R. Yap', ?, 1, 1, 'T2600016', '1001', '1001', "
            "'20', ?, ? FROM Inventory.tbInvStockcard WHERE RefNum = 'PH00004502'"),
        {at(now, 0, 0), host, at(now, 0, 9, 45)});
}

}  // namespace hospitaldb::demo
