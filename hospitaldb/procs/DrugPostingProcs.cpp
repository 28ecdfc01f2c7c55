// The drug library's posting of stock-card lines (Drug.AppendStockCard), one
// at a time or a slip's at once.

#include <optional>

#include "hospitaldb/procs/OutPatientVisits.h"
#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Rows.h"
#include "platform/libraries/StockCardPosting.h"

namespace hospitaldb::procs {

namespace {

// The values of a StockCardPosting (platform/libraries/StockCardPosting.h),
// in its order.
constexpr int kValues = 30;

// The patient of a line posted for "NEWOPD", a person charged before he
// has a visit: the visit registered for him with the slip's first line (the
// account and doctor of that line), which every later line of the slip
// takes too.  Its number is the one the save drew for him with its other
// numbers (drawnVisitKey), else one drawn here.  The line's values stand
// from `at` on.
QString newVisitOf(db::ProcCall& call, int at, const QDateTime& when) {
    const QString hospitalNumber = key(call, at + 0);
    const QString slip = key(call, at + 4);
    // Registered once a save.
    const QString kept = QStringLiteral("new visit of %1 on %2").arg(hospitalNumber, slip);
    if (const std::optional<QVariant> visit = call.db.kept(kept)) return visit->toString();
    const std::optional<QVariant> drawn = call.db.kept(drawnVisitKey(hospitalNumber, slip));
    NewVisit v;
    v.hospitalNumber = hospitalNumber;
    v.visitNumber = (drawn ? drawn->toString() : DrawVisitNumber(call.db)) + QLatin1Char('B');
    v.accountNum = key(call, at + 29);
    v.doctorCode = key(call, at + 10);
    v.registeredBy = key(call, at + 8);
    v.when = when;
    RegisterVisit(call.db, v);
    call.db.keep(kept, v.visitNumber);
    return v.visitNumber;
}

// One line of a posting call as the stock card takes it.
struct CardLine {
    QString patient;
    QString item;
    QString location;
    // What the line does to the stock at its location.
    double stockChange = 0;
    // The stock card's values, in the order of kCardColumns, the station's
    // place (kStationAt) left out.
    QVariantList values;
};

// The stock card's columns as the posting writes them.
const QString kCardColumns = QStringLiteral(
    "HospNum, IdNum, ItemID, TransDate, RefNum, Quantity, QtyIssued, Amount, UnitPrice, UserID, DosageID, "
    "DoctorID, LocationID, TargetLocationID, RoomID, StationID, Shift, DeptCode1, DeptCode2, TransCode, "
    "TransType, Remarks, RequestNum, PatientType, SourceKind, DocKind, CreditMemoNum, Discount, OrigItemID, "
    "ReceivedBy, HostID, AccountNum");
constexpr int kStationAt = 15;

// The line whose values stand from `at` on.
CardLine cardLine(db::ProcCall& call, int at) {
    QDateTime when = call.dateTime(at + 3);
    if (!when.isValid()) when = call.now();
    const double quantity = call.number(at + 5);
    const double amount = call.number(at + 7);
    const int docKind = int(call.integer(at + 23));
    const QString host = key(call, at + 28).isEmpty() ? call.hostId() : key(call, at + 28);
    CardLine line;
    line.patient = key(call, at + 1);
    if (line.patient == kNewVisitPatient) line.patient = newVisitOf(call, at, when);
    line.item = key(call, at + 2);
    line.location = key(call, at + 11);
    // An issued line takes its quantity off, a returned or corrected one
    // puts it back.
    line.stockChange = docKind == 2 || docKind == 3 ? quantity : -quantity;
    const auto optionalText = [&](int index) {
        const QString text = call.text(at + index);
        return text.isEmpty() ? QVariant() : QVariant(text);
    };
    const auto optionalKey = [&](int index) {
        const QString text = key(call, at + index);
        return text.isEmpty() ? QVariant() : QVariant(text);
    };
    line.values = {optionalKey(0),
                   line.patient,
                   line.item,
                   when,
                   optionalKey(4),
                   quantity,
                   call.number(at + 6),
                   amount,
                   quantity != 0 ? QVariant(amount / quantity) : QVariant(),
                   optionalKey(8),
                   optionalKey(9),
                   optionalKey(10),
                   optionalKey(11),
                   optionalKey(12),
                   optionalKey(13),
                   int(call.integer(at + 14)),
                   optionalText(15),
                   optionalText(16),
                   optionalText(17),
                   optionalText(18),
                   optionalText(19),
                   optionalKey(20),
                   optionalText(21),
                   call.integer(at + 22) ? QVariant(int(call.integer(at + 22))) : QVariant(),
                   docKind ? QVariant(docKind) : QVariant(),
                   optionalKey(24),
                   call.number(at + 25),
                   optionalKey(26),
                   optionalKey(27),
                   host.isEmpty() ? QVariant() : QVariant(host),
                   optionalKey(29)};
    return line;
}

// The stock card's columns' types, in the order of kCardColumns, the
// station's place left out.
const QList<db::RowType>& cardTypes() {
    using T = db::RowType;
    static const QList<T> types = {
        T::Text,    T::Text, T::Text,   T::Timestamp, T::Text, T::Double, T::Double, T::Double,
        T::Double,  T::Text, T::Text,   T::Text,      T::Text, T::Text,   T::Text,   T::Integer,
        T::Text,    T::Text, T::Text,   T::Text,      T::Text, T::Text,   T::Text,   T::Integer,
        T::Integer, T::Text, T::Double, T::Text,      T::Text, T::Text,   T::Text};
    return types;
}

// How many lines a statement writes on SQLite, whose statements take a
// bounded number of values (PostgreSQL's take a slip whole: its values are
// one array a column).
constexpr int kRowsAtOnce = 500;

// Writes the lines on the stock card.  A line keeps the station the
// patient was at, which its slips and the posted lists print however the
// patient moves later: the statement finds it once for each patient of
// its lines, not once a line.
void insertCardLines(db::Connection& db, const QList<CardLine>& lines) {
    const bool sqlite = db.dialect().isSQLite();
    const qsizetype step = sqlite ? kRowsAtOnce : lines.size();
    for (qsizetype from = 0; from < lines.size(); from += step) {
        db::Rows rows(db.dialect(), cardTypes());
        for (qsizetype i = from; i < qMin(lines.size(), from + step); ++i) rows.append(lines.at(i).values);
        QStringList columns;
        for (int c = 1; c <= cardTypes().size() + 1; ++c) {
            if (c == kStationAt + 1) {
                columns << QStringLiteral("st.Station");
                continue;
            }
            columns << QStringLiteral("r.c%1").arg(c <= kStationAt ? c : c - 1);
        }
        // The patient is the line's second value.
        const QString sql =
            QStringLiteral(
                "WITH r AS (SELECT * FROM %1), st AS (SELECT p.Patient, %2 AS Station FROM (SELECT DISTINCT "
                "c2 AS Patient FROM r) p) INSERT INTO Inventory.tbInvStockcard (%3) SELECT %4 FROM r LEFT "
                "JOIN st ON st.Patient = r.c2 ORDER BY r.n")
                .arg(rows.from(), patientStationSqlOf(QStringLiteral("p.Patient")), kCardColumns,
                     columns.join(QStringLiteral(", ")));
        db::Pipeline::write(db, sql, rows.params());
    }
}

// Moves the stock of the lines at their locations, one statement for each
// location (and each `kRowsAtOnce` items there).  An item on several lines
// takes each line's change in turn, as line after line would.
void moveStock(db::Connection& db, const QList<CardLine>& lines) {
    QStringList locations;
    QHash<QString, QStringList> itemsAt;
    QHash<QPair<QString, QString>, QList<double>> changes;
    for (const CardLine& line : lines) {
        if (line.location.isEmpty()) continue;
        if (!itemsAt.contains(line.location)) locations << line.location;
        QList<double>& change = changes[{line.location, line.item}];
        if (change.isEmpty()) itemsAt[line.location] << line.item;
        change << line.stockChange;
    }
    for (const QString& location : locations) {
        const QStringList& items = itemsAt.value(location);
        const QList<double> only = changes.value({location, items.first()});
        if (items.size() == 1 && only.size() == 1) {
            db::Pipeline::write(
                db,
                QStringLiteral("UPDATE Inventory.tbInvent SET StockOnHand = COALESCE(StockOnHand, 0) + ? "
                               "WHERE ItemID = ? AND LocationID = ?"),
                {only.first(), items.first(), location});
            continue;
        }
        for (qsizetype from = 0; from < items.size(); from += kRowsAtOnce) {
            const QStringList some = items.mid(from, kRowsAtOnce);
            QString cases;
            QVariantList values;
            for (const QString& item : some) {
                cases += QStringLiteral(" WHEN ? THEN COALESCE(StockOnHand, 0)");
                values << item;
                for (double change : changes.value({location, item})) {
                    cases += QStringLiteral(" + CAST(? AS DOUBLE PRECISION)");
                    values << change;
                }
            }
            values << location;
            for (const QString& item : some) values << item;
            db::Pipeline::write(
                db,
                QStringLiteral("UPDATE Inventory.tbInvent SET StockOnHand = CASE ItemID%1 END WHERE "
                               "LocationID = ? AND ItemID IN (%2)")
                    .arg(cases, QStringList(some.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                values);
        }
    }
}

// Writes the lines whose values the call holds one after another
// (kValues each) and moves the stock at their locations.  All or none.
void postLines(db::ProcCall& call, const QString& procedure) {
    if (call.count() == 0 || call.count() % kValues != 0)
        throw AppError(QString(), QStringLiteral("%1 takes %2 values a line; it was given %3.")
                                      .arg(procedure)
                                      .arg(kValues)
                                      .arg(call.count()));
    // Inside a save's transaction the save keeps both together (a failure
    // rolls the whole save back); lines posted on their own get a
    // transaction of their own.
    std::optional<db::Transaction> tx;
    if (call.db.transactionDepth() == 0) tx.emplace(call.db);
    QList<CardLine> lines;
    for (int at = 0; at < call.count(); at += kValues) lines << cardLine(call, at);
    insertCardLines(call.db, lines);
    moveStock(call.db, lines);
    if (tx) tx->commit();
}

}  // namespace

void registerDrugPostingProcs() {
    // One line (Drug.AppendStockCard).
    db::ProcedureRegistry::add(QStringLiteral("Inventory.Drug_AppendStockCard"), [](db::ProcCall& call) {
        if (call.count() != kValues)
            throw AppError(QString(), QStringLiteral("Drug_AppendStockCard takes %1 values; it was given %2.")
                                          .arg(kValues)
                                          .arg(call.count()));
        postLines(call, QStringLiteral("Drug_AppendStockCard"));
    });
    // The lines of a slip at once, their values one line after another:
    // each kind of write one statement however many lines the slip has.
    db::ProcedureRegistry::add(QStringLiteral("Inventory.Drug_AppendStockCards"), [](db::ProcCall& call) {
        postLines(call, QStringLiteral("Drug_AppendStockCards"));
    });
}

}  // namespace hospitaldb::procs
