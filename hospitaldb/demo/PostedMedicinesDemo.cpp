#include <QDateTime>

#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

namespace {

QVariant at(const QDateTime& now, int daysBack, int hour, int minute = 0) {
    return QDateTime(now.date().addDays(-daysBack), QTime(hour, minute));
}

QVariant text(const char* s) {
    return *s ? QVariant(QString::fromLatin1(s)) : QVariant();
}

}  // namespace

// The doctors and rooms the demo admissions and visits name, and what the
// posted-medicines lists show besides the lines of fillPostings: more charge
// slips, medicines returned under credit memos and charges corrected under
// adjustment slips, for in-patients, out-patients and an employee.
void fillPostedMedicines(db::Connection& c, const Options&) {
    const QDateTime now = c.serverNow();
    const QString host = QStringLiteral("PHARM-WS-01");

    const char* const doctors[][6] = {
        {"D0007", "Dizon", "Rowena", "Santiago", "Pulmonology", "0087412"},
        {"D0012", "Lim", "Alfredo", "Mercado", "Internal Medicine", "0065120"},
        {"D0031", "Yap", "Cristina", "Reyes", "Pediatrics", "0091377"},
        {"D0045", "Ocampo", "Benjamin", "Tolentino", "Family Medicine", "0072954"},
    };
    for (const auto& d : doctors)
        c.execute(
            QStringLiteral("INSERT INTO Build_File.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, "
                           "Specialty, PRCNo, Status) VALUES (?, ?, ?, ?, ?, ?, 'A')"),
            {QString::fromLatin1(d[0]), QString::fromLatin1(d[1]), QString::fromLatin1(d[2]),
             QString::fromLatin1(d[3]), QString::fromLatin1(d[4]), QString::fromLatin1(d[5])});

    const char* const rooms[][4] = {
        {"201-A", "Semi-Private", "2W", "B"}, {"204", "Ward", "2W", "C"},
        {"210-B", "Semi-Private", "2W", "B"}, {"215", "Private", "2W", "A"},
        {"301", "Private", "3E", "A"},        {"305", "Suite", "3E", "S"},
        {"312", "Ward", "3E", "C"},           {"ICU-3", "ICU Bed", "ICU", "A"},
    };
    for (const auto& r : rooms)
        c.execute(
            QStringLiteral(
                "INSERT INTO Build_File.tbCoRoom (RoomID, Room, StationID, RoomClass) VALUES (?, ?, ?, ?)"),
            {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]),
             QString::fromLatin1(r[3])});

    // DocKind 0 an issued line, 2 a line returned under the credit memo in
    // CreditMemoNum, 3 a correction under the adjustment slip there.  A
    // return or correction keeps in RefNum the slip the item was issued
    // under.
    struct Line {
        const char* hospNum;
        const char* idNum;
        const char* item;
        int daysBack, hour, minute;
        const char* refNum;
        double quantity;
        double amount;
        const char* user;
        const char* dosage;
        const char* room;
        const char* station;
        const char* patientType;
        int docKind;
        const char* document;  // credit memo or adjustment slip
        double qtyIssued;
        const char* receivedBy;
    };
    const Line lines[] = {
        // Juan Dela Cruz (senior citizen): nebules and syringes this
        // morning; two paracetamol tablets of yesterday's slip corrected.
        {"00104521", "26001001", "SALB25", 0, 8, 0, "0012006", 4, 76.00, "1001", "Q6H", "201-A", "2W", "", 0,
         "", 0, ""},
        {"00104521", "26001001", "SYR3CC", 0, 8, 0, "0012006", 2, 16.00, "1001", "", "201-A", "2W", "", 0, "",
         0, ""},
        {"00104521", "26001001", "PARA500", 0, 9, 50, "0012001", 2, 4.50, "2001", "", "201-A", "2W", "", 3,
         "AS000041", 10, ""},
        // Roberto Santos (discharged, reopened): maintenance medicines,
        // ten losartan tablets brought back.
        {"00104523", "26001003", "LOSA50", 2, 15, 30, "0012007", 30, 420.00, "1001", "OD", "210-B", "2W", "",
         0, "", 0, ""},
        {"00104523", "26001003", "ASA80", 2, 15, 30, "0012007", 30, 52.50, "1001", "OD", "210-B", "2W", "", 0,
         "", 0, ""},
        {"00104523", "26001003", "LOSA50", 1, 10, 20, "0012007", 10, 140.00, "1001", "", "210-B", "2W", "", 2,
         "CM000102", 30, "1002"},
        // Ramon Bautista (senior citizen): insulin with syringes, two
        // syringes charged twice.
        {"00104527", "26001007", "INSR100", 2, 7, 45, "0012008", 1, 690.00, "2001", "AC", "301", "3E", "", 0,
         "", 0, ""},
        {"00104527", "26001007", "SYR3CC", 2, 7, 45, "0012008", 5, 40.00, "2001", "", "301", "3E", "", 0, "",
         0, ""},
        {"00104527", "26001007", "SYR3CC", 1, 16, 5, "0012008", 2, 16.00, "1001", "", "301", "3E", "", 3,
         "AS000042", 5, ""},
        // Maria Clara Reyes: an antibiotic course cut short, one vial back.
        {"00104522", "26001002", "CEFU750", 4, 11, 0, "0012009", 2, 370.00, "1001", "Q8H", "305", "3E", "", 0,
         "", 0, ""},
        {"00104522", "26001002", "PNSS1L", 4, 11, 0, "0012009", 1, 95.00, "1001", "", "305", "3E", "", 0, "",
         0, ""},
        {"00104522", "26001002", "CEFU750", 1, 9, 15, "0012009", 1, 185.00, "1001", "", "305", "3E", "", 2,
         "CM000103", 2, "1003"},
        // Rosario Fernandez (out-patient, senior citizen): part of her
        // losartan returned, two tablets corrected.
        {"00104530", "26002002B", "LOSA50", 2, 9, 0, "0012003", 5, 66.25, "1001", "", "OPD", "ER", "O", 2,
         "CM000104", 30, "1002"},
        {"00104530", "26002002B", "LOSA50", 1, 14, 0, "0012003", 2, 26.50, "2001", "", "OPD", "ER", "O", 3,
         "AS000043", 30, ""},
        // Eduardo Ramos (out-patient today): antibiotics and paracetamol,
        // three capsules too many charged.
        {"00104529", "26002001B", "AMOX500", 0, 8, 30, "0012010", 21, 246.75, "1001", "TID", "OPD", "ER", "O",
         0, "", 0, ""},
        {"00104529", "26002001B", "PARA500", 0, 8, 30, "0012010", 10, 20.00, "1001", "PRN", "OPD", "ER", "O",
         0, "", 0, ""},
        {"00104529", "26002001B", "AMOX500", 0, 9, 45, "0012010", 3, 35.25, "1001", "", "OPD", "ER", "O", 3,
         "AS000044", 21, ""},
        // Miguel Castillo (employee): four tablets of this morning's
        // paracetamol brought back.
        {"00104531", "26002006B", "PARA500", 0, 9, 40, "0012004", 4, 8.10, "1001", "", "OPD", "ER", "O", 2,
         "CM000105", 20, "1004"},
    };
    const QString sql = QStringLiteral(
        "INSERT INTO Inventory.tbInvStockcard (HospNum, IdNum, ItemID, TransDate, RefNum, Quantity, "
        "QtyIssued, "
        "Amount, UnitPrice, UserID, DosageID, DoctorID, LocationID, RoomID, StationID, Shift, DeptCode1, "
        "DeptCode2, TransType, PatientType, DocKind, CreditMemoNum, ReceivedBy, HostID) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '20', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Line& l : lines) {
        const bool returned = l.docKind == 2;
        c.execute(sql, {QString::fromLatin1(l.hospNum),
                        QString::fromLatin1(l.idNum),
                        QString::fromLatin1(l.item),
                        at(now, l.daysBack, l.hour, l.minute),
                        QString::fromLatin1(l.refNum),
                        l.quantity,
                        l.qtyIssued,
                        l.amount,
                        l.amount / l.quantity,
                        QString::fromLatin1(l.user),
                        text(l.dosage),
                        l.docKind == 0 ? QVariant(QStringLiteral("D0012")) : QVariant(),
                        QString::fromLatin1(l.room),
                        QString::fromLatin1(l.station),
                        l.hour < 15 ? 1 : 2,
                        returned ? QVariant(QStringLiteral("PC")) : QVariant(),
                        returned ? QVariant(QStringLiteral("PC")) : QVariant(),
                        returned ? QVariant(QStringLiteral("C")) : QVariant(),
                        text(l.patientType),
                        l.docKind ? QVariant(l.docKind) : QVariant(),
                        text(l.document),
                        text(l.receivedBy),
                        host});
    }
}

}  // namespace hospitaldb::demo
