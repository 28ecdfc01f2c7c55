// Procedures around the stock card: the cash-sale posting, the used-number
// checks and the taking of document numbers, the cancelling of request
// lines, and what is read back from posted lines.

#include <optional>

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"

namespace hospitaldb::procs {

namespace {

// What became of a transcribed order that is not open any more: "Transcription
// note T1 was already sold under official receipt PH00004513." (or
// cancelled, revoked); empty when no such order is on file.  The receipt
// of the sale being refused (whose lines may be written already) is not
// the one that sold it.
QString transcriptionTakenMessage(db::Connection& c, const QString& request, const QString& refused) {
    const db::Recordset note =
        c.query(QStringLiteral(
                    "SELECT RecordStatus, StatusDate FROM Inventory.tbInvPrescription WHERE RequestNum = ? "
                    "AND Kind = 'T'"),
                {request});
    if (note.eof()) return QString();
    const QString status = vb::Trim(note.text(QStringLiteral("RecordStatus")));
    if (status == QLatin1String("C") || status == QLatin1String("R"))
        return QStringLiteral("Transcription note %1 was already %2.")
            .arg(request,
                 status == QLatin1String("C") ? QStringLiteral("cancelled") : QStringLiteral("revoked"));
    // The receipt among the cash lines of the day the order was sold.
    const QDate day = vb::fromDb(note.field(QStringLiteral("StatusDate"))).date();
    const db::Recordset sold =
        day.isValid()
            ? c.query(QStringLiteral("SELECT CISlip FROM Inventory.tbPharmaCashStockCard WHERE "
                                     "TransDate >= ? AND TransDate < ? AND RequestNum = ? AND CISlip "
                                     "<> ? ORDER BY CashLineID DESC LIMIT 1"),
                      {dayStart(day), dayStart(day.addDays(1)), request, refused})
            : db::Recordset();
    if (sold.eof()) return QStringLiteral("Transcription note %1 was already sold.").arg(request);
    return QStringLiteral("Transcription note %1 was already sold under official receipt %2.")
        .arg(request, vb::Trim(sold.text(QStringLiteral("CISlip"))));
}

// "mm/dd/yyyy" text as the cash-sale screen writes its dates.  A day that
// cannot be read is refused: it would be kept as no day at all.
QVariant dateValue(const QString& text) {
    const QDateTime dt = vb::parseDateText(text);
    if (!dt.isValid()) throw AppError(QString(), notADateMessage(QStringLiteral("cash report date"), text));
    return dt;
}

// One cash-sale line of a transcribed order, the 33 values in the order the
// sale screen sends them.  The line lands on the stock card (moving the
// stock at its location), among the cash-sale lines under its receipt, and
// among the cash-receipt rows of the calling workstation, which the receipt
// prints; the transcribed order it sells (value 20) is served ("P") and
// leaves the transcription lists.  All of it or none.  An order on file
// that is not open any more (another workstation sold it) refuses the line,
// and the sale, with dbErrWorkTaken saying what became of it.
void addCashSaleLine(db::ProcCall& call) {
    const QDateTime now = call.now();
    const QString itemId = key(call, 3);
    // The screen sends the day as text; the line keeps the time it was
    // posted.
    QDate day = vb::parseDateText(call.text(4)).date();
    if (!day.isValid()) day = now.date();
    const QDateTime transDate(day, now.time());
    const QString receipt = key(call, 6);
    const double quantity = call.number(7);
    const double amount = call.number(9);
    const QString location = key(call, 15);
    const double discount = vb::Val(call.text(30));

    // Every statement a write, so that a sale's lines go to the server
    // together (db::Pipeline): what the later ones need of the earlier
    // ones (the stock-card line's number, the item's name, the patient's
    // station) they find themselves.  A line posted alone is a transaction
    // of its own; inside a save's, the line is all or none with the save,
    // which nothing goes on past a failed line of: a savepoint of each
    // line would only add two statements a line to the server's work.
    std::optional<db::Transaction> tx;
    if (call.db.transactionDepth() == 0) tx.emplace(call.db);
    // The order first, while it is open.
    if (const QString request = key(call, 19); !request.isEmpty())
        db::Pipeline::write(
            call.db,
            QStringLiteral("UPDATE Inventory.tbInvPrescription SET RecordStatus = 'P', StatusBy = ?, "
                           "StatusDate = ? WHERE RequestNum = ? AND Kind = 'T' AND "
                           "COALESCE(TRIM(RecordStatus), '') = ''"),
            {key(call, 10), now, request}, [&] {
                // An order not on file at all is sold all the same.
                db::Expect sold = db::Expect::atLeast(
                    1,
                    [&db = call.db, request, receipt](qint64) {
                        const QString taken = transcriptionTakenMessage(db, request, receipt);
                        if (!taken.isEmpty()) throw AppError(QString(), taken, dbErrWorkTaken);
                    },
                    QStringLiteral("a transcription note sold"));
                sold.unlessSql = QStringLiteral(
                    "SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM Inventory.tbInvPrescription WHERE RequestNum = "
                    "? "
                    "AND Kind = 'T')");
                sold.unlessParams = {request};
                return sold;
            }());
    db::Pipeline::write(
        call.db,
        QStringLiteral(
            "INSERT INTO Inventory.tbInvStockcard (DeptCode1, HospNum, IdNum, CashIDnum, ItemID, "
            "TransDate, DeptCode2, RefNum, Quantity, QtyIssued, Amount, UnitPrice, UserID, Remarks, "
            "TransType, LocationID, TargetLocationID, RoomID, StationID, RequestNum, PatientType, "
            "SourceKind, Shift, Discount, HostID) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, %1, ?, ?, ?, ?, ?, ?)")
            .arg(patientStationSql()),
        {call.text(0),
         key(call, 1),
         key(call, 2),
         key(call, 2),
         itemId,
         transDate,
         call.text(5),
         receipt,
         quantity,
         call.number(8),
         amount,
         quantity != 0 ? QVariant(amount / quantity) : QVariant(),
         key(call, 10),
         call.text(11),
         call.text(13),
         location,
         key(call, 16),
         call.text(17),
         key(call, 2),
         key(call, 2),
         key(call, 19),
         call.text(20),
         int(call.integer(22)),
         int(call.integer(28)),
         discount,
         call.hostId()});
    db::Pipeline::write(
        call.db,
        QStringLiteral(
            "INSERT INTO Inventory.tbPharmaCashStockCard (StockCardID, CISlip, InvoiceRef, ItemID, "
            "Quantity, Amount, Discount, DiscountLabel, IsDiscounted, CashMark, PatientName, DoctorName, "
            "CashReportDate, Shift, IsSenior, RequestNum, UserID, EncoderID, LocationID, HostID, TransDate) "
            "VALUES ((SELECT MAX(StockCardID) FROM Inventory.tbInvStockcard WHERE RefNum = ? AND ItemID = ? "
            "AND HostID = ?), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {receipt,
         itemId,
         call.hostId(),
         receipt,
         key(call, 26),
         itemId,
         quantity,
         amount,
         discount,
         call.text(23),
         int(call.integer(24)),
         call.text(12),
         call.text(25),
         call.text(32),
         dateValue(call.text(27)),
         int(call.integer(28)),
         int(call.integer(29)),
         key(call, 19),
         key(call, 10),
         key(call, 14),
         location,
         call.hostId(),
         transDate});
    db::Pipeline::write(
        call.db,
        QStringLiteral(
            "INSERT INTO Inventory.tbPharmaCashPrint (HostID, ORNumber, InvoiceRef, ItemID, "
            "Description, Quantity, Amount, Discount, DiscountLabel, PatientName, DoctorName, "
            "UserID, TransDate, CashReportDate, IsSenior) "
            "VALUES (?, ?, ?, ?, COALESCE((SELECT COALESCE(ItemName, '') FROM Inventory.tbInvMaster "
            "WHERE ItemID = ?), ''), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {call.hostId(), receipt, key(call, 26), itemId, itemId, quantity, amount, discount, call.text(23),
         call.text(25), call.text(32), key(call, 10), transDate, dateValue(call.text(27)),
         int(call.integer(29))});
    db::Pipeline::write(
        call.db,
        QStringLiteral("UPDATE Inventory.tbInvent SET StockOnHand = COALESCE(StockOnHand, 0) - ? "
                       "WHERE ItemID = ? AND LocationID = ?"),
        {quantity, itemId, location});
    if (tx) tx->commit();
}

// A request line still open: its status is empty, a blank or Null.
const QString kOpen = QStringLiteral("COALESCE(TRIM(RecordStatus), '') = ''");

// The patient's open nurse requests of the item, or the one request of
// this number whatever its item.
int cancelNurseRequest(db::ProcCall& call, const QString& patient, const QString& department,
                       const QString& item, const QString& user, const QString& number = QString()) {
    const bool byNumber = !number.isEmpty();
    return call.db.execute(
        QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'C', "
                       "StatusBy = ?, StatusDate = ? WHERE IDNum = ? AND DepartmentID = ? AND %1 = ? AND ")
                .arg(byNumber ? QStringLiteral("RequestNum") : QStringLiteral("ItemID")) +
            kOpen,
        {user, call.now(), patient, department, byNumber ? number : item});
}

// The patient's open refill of the number (or, without one, of the item).
int cancelRefill(db::ProcCall& call, const QString& patient, const QString& item, const QString& user,
                 const QString& number) {
    const bool byNumber = !number.isEmpty();
    return call.db.execute(
        QStringLiteral("UPDATE Inventory.tbInvPrescription SET RecordStatus = 'C', StatusBy = ?, "
                       "StatusDate = ? WHERE IdNum = ? AND Kind = 'R' AND %1 = ? AND ")
                .arg(byNumber ? QStringLiteral("RequestNum") : QStringLiteral("ItemID")) +
            kOpen,
        {user, call.now(), patient, byNumber ? number : item});
}

int cancelTakeHome(db::ProcCall& call, const QString& patient, const QString& item, const QString& user) {
    return call.db.execute(
        QStringLiteral("UPDATE Station.tbNurseHomeMeds SET RecordStatus = 'C', StatusBy = ?, "
                       "StatusDate = ? WHERE IdNum = ? AND ItemID = ? AND ") +
            kOpen,
        {user, call.now(), patient, item});
}

}  // namespace

void registerStockCardProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Drug_AddStockCard"), addCashSaleLine);

    // Any row: the charge slip already carries stock-card lines.
    ProcedureRegistry::add(QStringLiteral("Inventory.sp_Pharma_Validate_Chargeslip"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT IdNum FROM Inventory.tbInvStockcard WHERE RefNum = ? LIMIT 1"),
            {key(call, 0)});
    });

    // Cancels the open request line of the patient and item at once.  The
    // fifth value says which kind of line: 0 a nurse request, 1 a take-home
    // medicine, 2 a refill.  Without it the nurse request is meant, or the
    // take-home line when the patient has no such request open.  One row:
    // how many lines were cancelled ("Cancelled").  A sixth value, the
    // request number of a nurse request or a refill, cancels that one line
    // only, whatever its item.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_CancelNursingRequest"), [](ProcCall& call) {
        const QString patient = key(call, 0), department = key(call, 1), item = key(call, 2),
                      user = key(call, 3);
        int cancelled = 0;
        if (call.count() >= 5 && call.integer(4) == 2) {
            cancelled = cancelRefill(call, patient, item, user, call.count() >= 6 ? key(call, 5) : QString());
        } else if (call.count() >= 6 && call.integer(4) == 0) {
            cancelled = cancelNurseRequest(call, patient, department, item, user, key(call, 5));
        } else if (call.count() >= 5) {
            cancelled = call.integer(4) == 1 ? cancelTakeHome(call, patient, item, user)
                                             : cancelNurseRequest(call, patient, department, item, user);
        } else {
            cancelled = cancelNurseRequest(call, patient, department, item, user);
            if (cancelled == 0) cancelled = cancelTakeHome(call, patient, item, user);
        }
        call.result = oneRow({QStringLiteral("Cancelled")}, {cancelled});
    });

    // The day the unit-dose drug was last issued to the patient, and the
    // server's today, both as days (equal means issued today).  No row when
    // it was never issued.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_IssuedDate"), [](ProcCall& call) {
        const QVariant last = call.db.scalar(
            QStringLiteral("SELECT MAX(TransDate) FROM Inventory.tbInvStockcard WHERE IdNum = ? AND "
                           "ItemID = ? AND TransCode = 'UD'"),
            {key(call, 0), key(call, 1)});
        if (last.isNull()) return;
        call.result =
            oneRow({QStringLiteral("DateIssued"), QStringLiteral("DateToday")},
                   {vb::fromDb(last).date().toString(Qt::ISODate), call.now().date().toString(Qt::ISODate)});
    });

    // What one unit of the item was charged on the slip (returns and
    // adjustments filed under the slip left out).  No row when the slip did
    // not issue the item.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetActualAmount"), [](ProcCall& call) {
        db::Recordset rs = call.db.query(
            QStringLiteral(
                "SELECT SUM(Amount) AS Amount, SUM(Quantity) AS Quantity FROM Inventory.tbInvStockcard "
                "WHERE RefNum = ? AND ItemID = ? AND COALESCE(DocKind, 0) NOT IN (2, 3)"),
            {key(call, 0), key(call, 1)});
        const double quantity = rs.number(QStringLiteral("Quantity"));
        if (rs.isNull(QStringLiteral("Amount")) || quantity == 0) return;
        call.result = oneRow({QStringLiteral("Amount")}, {rs.number(QStringLiteral("Amount")) / quantity});
    });

    // Medicines charged to a company account in the current calendar year.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetChargesAccount"), [](ProcCall& call) {
        const int year = call.now().date().year();
        call.result = call.db.query(
            QStringLiteral("SELECT COALESCE(SUM(Amount), 0) AS Amount FROM Inventory.tbInvStockcard "
                           "WHERE AccountNum = ? AND TransDate >= ? AND TransDate < ?"),
            {key(call, 0), dayStart(QDate(year, 1, 1)), dayStart(QDate(year + 1, 1, 1))});
    });

    // The station of a patient's slip: the one the slip's lines were posted
    // at, else (no reference, or lines without a station) the patient's own
    // station as the admission or visit records it.  No row when neither is
    // known.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetStation"), [](ProcCall& call) {
        const QString patient = key(call, 0), reference = key(call, 1);
        if (!reference.isEmpty()) {
            db::Recordset rs = call.db.query(
                QStringLiteral(
                    "SELECT StationID FROM Inventory.tbInvStockcard WHERE IdNum = ? AND RefNum = ? AND "
                    "COALESCE(StationID, '') <> '' ORDER BY StockCardID LIMIT 1"),
                {patient, reference});
            if (rs.recordCount() > 0) {
                call.result = rs;
                return;
            }
        }
        const QString station = patientStation(call.db, patient);
        if (!station.isEmpty()) call.result = oneRow({QStringLiteral("StationID")}, {station});
    });
}

}  // namespace hospitaldb::procs
