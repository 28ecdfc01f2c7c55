/*
 * Writes a fixed set of demo rows for the stock card, cash sales, station requests, take-home
 * medicines and one discount-card sale, dated relative to the database server's clock. One INSERT
 * text with 32 positional columns serves the charge slips, the credit memo, the cash sale and,
 * through BulkInsert, the benchmark lines, so their value lists must keep the same order. The cash
 * stock card row finds its stock card line by RefNum and therefore has to follow it. The scale in
 * Options affects just the benchmark lines at the end.
 */
#include <QDateTime>

#include "hospitaldb/demo/BulkInsert.h"
#include "hospitaldb/demo/Demo.h"
#include "hospitaldb/demo/Scaled.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

namespace {

// Takes the calendar day from now and the clock time from the arguments: with now at 2 March
// 15:20, at(now, 1, 9) gives 1 March 09:00. The hour must stay within 0 to 23, as QTime is invalid
// outside that range.
QVariant at(const QDateTime& now, int daysBack, int hour, int minute = 0) {
    return QDateTime(now.date().addDays(-daysBack), QTime(hour, minute));
}

}  // namespace

// Lines already posted on the stock card, the requests the stations sent,
// and a card sale, for the demo patients of fillPatients and the items of
// fillItems.
void fillPostings(db::Connection& c, const Options& o) {
    // Read once, so the rows agree on what "today" is even if midnight passes while they are being
    // inserted.
    const QDateTime now = c.serverNow();
    const QVariant none;
    const QString host = QStringLiteral("PHARM-WS-01");

    // HospNum comes before IdNum here, while requestSql below takes them the other way round; both
    // are strings, so the compiler cannot catch a swap. In the credit memo row Quantity holds the
    // 7 returned and QtyIssued the 21 of the original line, and Amount is 7 x 12.50 = 87.50.
    const QString lineSql = QStringLiteral(
        "INSERT INTO Inventory.tbInvStockcard (HospNum, IdNum, ItemID, TransDate, RefNum, Quantity, "
        "QtyIssued, Amount, "
        "UnitPrice, UserID, DosageID, DoctorID, LocationID, RoomID, StationID, Shift, DeptCode1, DeptCode2, "
        "TransCode, "
        "TransType, Remarks, RequestNum, PatientType, SourceKind, DocKind, CreditMemoNum, Discount, "
        "DiscountType, "
        "ReceivedBy, HostID, AccountNum, CashIDnum) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?)");
    // One stock card line; entries with the same refNum make up one slip. patientType stands
    // before transCode here but after it in the INSERT, so match the two by name when adding a
    // row.
    struct Line {
        const char* hospNum;
        const char* idNum;
        const char* item;
        int daysBack, hour;
        const char* refNum;
        double quantity;
        double amount;
        const char* dosage;
        const char* room;
        const char* station;
        const char* patientType;
        const char* transCode;
        // Zero means no source and is stored as NULL; the unit doses use 2 and the line that comes
        // from a request uses 1.
        int sourceKind;
        const char* request;
        const char* account;
        // Already taken off amount: 20 tablets at 2.25 make 45.00, and less 4.50 that leaves the
        // 40.50 of the employee's line.
        double discount;
    };
    const Line issued[] = {
        // An in-patient charge slip of three lines.
        {"00104521", "26001001", "AMOX500", 1, 9, "0012001", 21, 262.50, "TID", "201-A", "2W", "", "", 0, "",
         "", 0},
        {"00104521", "26001001", "PARA500", 1, 9, "0012001", 10, 22.50, "PRN", "201-A", "2W", "", "", 0, "",
         "", 0},
        {"00104521", "26001001", "OMEP20", 1, 9, "0012001", 7, 126.00, "OD", "201-A", "2W", "", "", 0, "", "",
         0},
        // Unit doses: ceftriaxone given today, metformin yesterday.
        {"00104527", "26001007", "CEFT1G", 0, 8, "0012002", 1, 128.00, "OD", "301", "3E", "", "UD", 2, "", "",
         0},
        {"00104527", "26001007", "METF500", 1, 8, "0012005", 2, 10.00, "BID", "301", "3E", "", "UD", 2, "",
         "", 0},
        // An out-patient slip charged to a company, from a nurse request.
        {"00104530", "26002002B", "LOSA50", 3, 14, "0012003", 30, 397.50, "OD", "OPD", "ER", "O", "", 1,
         "R2500991", "C-MERALCO", 0},
        // An employee's medicines, charged to the employees' account with
        // the employee discount.
        {"00104531", "26002006B", "PARA500", 0, 8, "0012004", 20, 40.50, "PRN", "OPD", "ER", "O", "", 0, "",
         "EMP-RF", 4.50},
    };
    for (const Line& l : issued) {
        const QString item = QString::fromLatin1(l.item);
        // Turns an empty literal into a null QVariant, so that optional columns get NULL instead
        // of an empty string. Fields bound without it, such as room and refNum, must be filled in.
        auto text = [](const char* s) { return *s ? QVariant(QString::fromLatin1(s)) : QVariant(); };
        // UnitPrice is derived from amount, so quantity must not be zero: 397.50 / 30 gives 13.25.
        // For the discounted line it comes out net of the discount, 40.50 / 20 = 2.025. A discount
        // above zero also sets DiscountType to 10, and otherwise that column is NULL.
        c.execute(lineSql, {QString::fromLatin1(l.hospNum),
                            QString::fromLatin1(l.idNum),
                            item,
                            at(now, l.daysBack, l.hour),
                            QString::fromLatin1(l.refNum),
                            l.quantity,
                            0.0,
                            l.amount,
                            l.amount / l.quantity,
                            QStringLiteral("1001"),
                            text(l.dosage),
                            QStringLiteral("D0012"),
                            QStringLiteral("20"),
                            QString::fromLatin1(l.room),
                            text(l.station),
                            1,
                            none,
                            none,
                            text(l.transCode),
                            none,
                            none,
                            text(l.request),
                            text(l.patientType),
                            l.sourceKind ? QVariant(l.sourceKind) : none,
                            none,
                            none,
                            l.discount,
                            l.discount > 0 ? QVariant(10.0) : none,
                            none,
                            host,
                            text(l.account),
                            none});
    }
    // Seven capsules of the first slip came back under a credit memo.
    c.execute(lineSql,
              {"00104521", "26001001", "AMOX500", at(now, 0, 10), "0012001", 7.0,  21.0, 87.50,      12.50,
               "1001",     none,       "D0012",   "20",           "201-A",   "2W", 1,    "PC",       "PC",
               none,       "C",        none,      none,           none,      none, 2,    "CM000101", none,
               none,       "1001",     host,      none,           none});
    // A cash sale of a transcribed order.
    c.execute(lineSql, {"CASH",       "PH00004501", "ASCO500", at(now, 0, 9, 30),
                        "PH00004501", 30.0,         0.0,       90.00,
                        3.00,         "1001",       none,      none,
                        "20",         "OP",         none,      1,
                        "PH",         "PH",         none,      "D",
                        none,         "T2600015",   "O",       1,
                        none,         none,         0.0,       none,
                        none,         host,         none,      "PH00004501"});
    // The sale's stock card line must be inserted first, because StockCardID is looked up by its
    // RefNum. With no matching line MAX still yields one row, holding NULL, so a wrong order would
    // not simply insert nothing. CashReportDate is midnight of the day, while TransDate keeps the
    // time of the sale.
    c.execute(
        QStringLiteral(
            "INSERT INTO Inventory.tbPharmaCashStockCard (StockCardID, CISlip, InvoiceRef, ItemID, "
            "Quantity, Amount, Discount, DiscountLabel, IsDiscounted, CashMark, PatientName, DoctorName, "
            "CashReportDate, Shift, IsSenior, RequestNum, UserID, EncoderID, LocationID, HostID, "
            "TransDate) SELECT MAX(StockCardID), 'PH00004501', 'SC318', 'ASCO500', 30, 90, 0, '', 0, "
            "'*', 'Mendoza, Jose Ramos', 'Dr. Alfredo M. Lim', ?, 1, 0, 'T2600015', '1001', '1001', "
            "'20', ?, ? FROM Inventory.tbInvStockcard WHERE RefNum = 'PH00004501'"),
        {at(now, 0, 0), host, at(now, 0, 9, 30)});

    // Requests of the stations: two open lines for one admission, one for an
    // out-patient, one already posted, and a take-home medicine.
    const QString requestSql = QStringLiteral(
        "INSERT INTO Station.tbNurseCommunicationFile (RequestNum, IDNum, HospNum, ItemID, IsGeneric, "
        "DosageID, "
        "Quantity, Amount, Remarks, RequestDate, RequestedBy, StationID, TargetLocationID, DepartmentID, "
        "PatientType, "
        "DoctorID, IsStat, RecordStatus) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, '20', 'PH', ?, ?, ?, "
        "?)");
    // Same item, quantity and amount as the first line of slip 0012001, but as a request under its
    // own number; RecordStatus is NULL while it is open.
    c.execute(requestSql, {"R2600001", "26001001", "00104521", "AMOX500", "TID", 21.0, 262.50, "After meals",
                           at(now, 0, 9, 40), "N104", "2W", "I", "D0012", 0, none});
    // Open as well, but with a single space in RecordStatus where the line above has NULL, so a
    // query for open requests has to accept both. This is also the one request with IsStat set.
    c.execute(requestSql, {"R2600002", "26001001", "00104521", "SALB25", "Q6H", 4.0, 76.00, "",
                           at(now, 0, 9, 42), "N104", "2W", "I", "D0012", 1, " "});
    c.execute(requestSql, {"R2600003", "26002002B", "00104530", "LOSA50", "OD", 30.0, 397.50, "",
                           at(now, 0, 10, 5), "N221", "ER", "O", "D0012", 0, ""});
    // The P in RecordStatus marks the request that is already posted.
    c.execute(requestSql, {"R2600004", "26001003", "00104523", "PARA500", "PRN", 10.0, 22.50, "",
                           at(now, 2, 13, 0), "N104", "2W", "I", "D0012", 0, "P"});
    // ReferenceNum and RecordStatus stay NULL for this medicine; its amount is 60 x 5.00.
    c.execute(
        QStringLiteral(
            "INSERT INTO Station.tbNurseHomeMeds (RequestNum, IdNum, ItemID, DosageID, Quantity, Amount, "
            "Remarks, RequestDate, RequestedBy, DoctorID, ReferenceNum, RecordStatus) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {"H2600001", "26001003", "METF500", "BID", 60.0, 300.00, "Take-home, 1 month", at(now, 1, 10, 0),
         "N104", "D0012", none, none});

    // A Diabetes Care Card sale earlier this month, to a walk-in buyer: ten
    // percent off twenty tablets.
    c.execute(
        QStringLiteral(
            "INSERT INTO Billing.tbCashAssessment (RefNum, RevenueID, ItemID, Quantity, Amount, CardNum, "
            "CardTypeID, AssessDate, Status, PatientName, UserID, IdNum, HospNum, UnitPrice, Discount, "
            "DiscountRate, CardRate, Shift) VALUES (?, 'PH', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?)"),
        {"PH1001", "METF500", 20.0, 90.00, "DC-000123", 1,
         QDateTime(QDate(now.date().year(), now.date().month(), 1), QTime(11, 0)), none,
         "Villanueva, Carmen S.", "1001", "ASSESS", "CASH", 5.00, 10.00, 0.0, 10.0, 1});

    // A busier pharmacy for benchmarks: slips for the extra admissions.
    const int extra = (o.scale - 1) * 1000;
    // The loop below picks from these by i % 8, so the divisor must change together with the
    // number of codes.
    const char* const items[] = {"AMOX500", "PARA500", "OMEP20", "CEFT1G",
                                 "METF500", "LOSA50",  "AMLO5",  "PNSS1L"};
    // Built from lineSql, so each row added below lists its values in that statement's column
    // order.
    BulkInsert lines = BulkInsert::like(c, lineSql);
    // At scale 1 extra is zero and no line is added; scale 3 adds 2000.
    for (int i = 0; i < extra; ++i) {
        // Wraps round the generated admissions, so patients repeat once i passes their number.
        const int patient = i % scaled::admissions(o);
        // RefNum is a 1 followed by i / 4 padded to six digits, so i = 4 to 7 share 1000001; the
        // leading 1 keeps these apart from the 0012001 series above. Dates run from 1 to 20 days
        // back and hours from 8 to 19, which leaves today to the hand-written lines.
        lines.add({scaled::hospNum(patient),
                   scaled::idNum(patient),
                   QString::fromLatin1(items[i % 8]),
                   at(now, 1 + i % 20, 8 + i % 12),
                   QStringLiteral("1%1").arg(i / 4, 6, 10, QLatin1Char('0')),
                   2.0,
                   0.0,
                   20.0,
                   10.0,
                   QStringLiteral("1001"),
                   QStringLiteral("OD"),
                   QStringLiteral("D0012"),
                   QStringLiteral("20"),
                   QStringLiteral("100"),
                   scaled::ward(patient),
                   1,
                   none,
                   none,
                   none,
                   none,
                   none,
                   none,
                   none,
                   none,
                   none,
                   none,
                   none,
                   none,
                   none,
                   host,
                   none,
                   none});
    }
    // Must come after the last add; it is called even when the loop added no line.
    lines.finish();
}

}  // namespace hospitaldb::demo
