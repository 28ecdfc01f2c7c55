#include "unitdose/UnitDosePosting.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Save.h"
#include "posting/ChargeSlipPosting.h"

namespace unitdose {

namespace {

// Stock-card lines of unit doses: the transaction code read back by the
// issued-today check, and the source kind of the posting.
const QString kTransCode = QStringLiteral("UD");
constexpr qint16 kUnitDoseSource = 2;

}  // namespace

UnitDoseSaved SaveUnitDose(db::Connection& c, const UnitDoseLines& lines, const UnitDoseSession& session,
                           const UnitDoseSaveRules& rules) {
    QList<int> rows;
    QStringList codes;
    for (int row = 1; row <= lines.lineCount(); ++row) {
        if (!lines.CanSaveRow(row)) continue;
        rows << row;
        codes << lines.line(row).code;
    }
    return db::save(c, [&](db::Save& save) {
        UnitDoseSaved saved;
        // Its first round trip: the prices the lines are charged at, as they
        // stand now, the day's dose of each order the lines issue, and the
        // slip's counter.
        const auto prices = codes.isEmpty() ? [] { return QHash<QString, double>(); } : rules.pricesIn(codes);
        QList<const UnitDoseLine*> ordered;
        for (int row : rows)
            if (!lines.line(row).isDiscontinued()) ordered << &lines.line(row);
        UnitDoseClaim claim(save, session.admissionNumber, ordered, session.now);
        posting::SlipsOfSave slips(save, rules.counter);
        save.sendReads();
        // The lines as the answers make them.
        const QHash<QString, double> price = prices();
        posting::ChargeSlipPosting slip;
        slip.counter = rules.counter;
        QStringList discontinued;
        QList<const UnitDoseLine*> issued;
        for (int row : rows) {
            const UnitDoseLine& l = lines.line(row);
            const auto found = price.constFind(l.code);
            if (found == price.cend()) {
                saved.skipped << row;
                continue;
            }
            if (l.isDiscontinued()) {
                discontinued << l.code;
                continue;
            }
            StockCardPosting p;
            p.hospNum = session.hospitalNumber;
            p.idNum = session.admissionNumber;
            p.itemId = l.code;
            p.transDate = session.now;
            p.quantity = l.quantityValue();
            p.amount = l.amountValue() > 0 ? l.amountValue() : l.quantityValue() * *found;
            p.userId = session.employeeCode;
            p.dosageId = l.dosage;
            p.locationId = session.locationId;
            p.roomId = session.roomNumber;
            p.shift = session.shift;
            p.transCode = kTransCode;
            p.remarks = l.remarks;
            p.sourceKind = kUnitDoseSource;
            p.hostId = session.hostId;
            slip.lines << p;
            issued << &l;
        }
        // A dose issued or an order discontinued since the screen loaded
        // them refuses the save before it writes anything.
        claim.refuseTaken(issued);
        // Its second: the slip (the day's doses claimed first), the
        // discontinuations, the COMMIT.
        slip.claim = [&] { claim.write(); };
        slip.afterLines = [&](const QString&) {
            for (const QString& code : discontinued)
                c.call(QStringLiteral("Inventory.dbo.Drug_UpdateUnitDose"),
                       {session.admissionNumber, code, QStringLiteral("R"), session.userCode});
        };
        posting::CheckChargeSlips({slip});
        saved.slip = slips.write({slip}).first();
        saved.posted = int(slip.lines.size());
        saved.discontinued = int(discontinued.size());
        save.commit();
        return saved;
    });
}

namespace {

// The drug as the pharmacist knows it: the line's description.
QString drugOf(const UnitDoseLine& line) {
    return line.description.trimmed().isEmpty() ? line.code : line.description.trimmed();
}

// The items whose doses tell of the lines' orders: each order's drug and
// the line's own, once each.
QStringList itemsOf(const QList<const UnitDoseLine*>& lines) {
    QStringList items;
    for (const UnitDoseLine* l : lines) {
        if (l->orderCode.isEmpty()) continue;
        for (const QString& item : {l->orderCode, l->code})
            if (!items.contains(item)) items << item;
    }
    return items;
}

// Codes bound to a statement at once (each a value of its own).
constexpr int kCodesAtOnce = 100;

// The statement of DosesToday::read for `codes` items, made once for each
// count: the list reads it whenever it is shown.
QString dosesStatement(qsizetype codes) {
    thread_local QHash<qsizetype, QString> made;
    auto it = made.find(codes);
    if (it == made.end())
        it = made.insert(
            codes,
            QStringLiteral("SELECT d.ItemID, d.LastID, d.LastDate, s.RefNum FROM (SELECT ItemID, "
                           "MAX(StockCardID) AS LastID, MAX(TransDate) AS LastDate FROM "
                           "Inventory.tbInvStockcard WHERE IdNum = ? AND ItemID IN (%1) AND TransDate >= ? "
                           "AND TransCode = ? GROUP BY ItemID) d JOIN Inventory.tbInvStockcard s ON "
                           "s.StockCardID = d.LastID")
                .arg(QStringList(codes, QStringLiteral("?")).join(QStringLiteral(", "))));
    return *it;
}

}  // namespace

DosesToday DosesToday::read(db::Connection& c, const QString& admission, const QStringList& items,
                            const QDateTime& now) {
    return readLater(c, admission, items, now)();
}

std::function<DosesToday()> DosesToday::readLater(db::Connection& c, const QString& admission,
                                                  const QStringList& items, const QDateTime& now) {
    QList<std::shared_ptr<const db::Recordset>> answers;
    for (qsizetype from = 0; from < items.size(); from += kCodesAtOnce) {
        const QStringList some = items.mid(from, kCodesAtOnce);
        db::Params params;
        params.reserve(some.size() + 3);
        params << vb::Trim(admission);
        for (const QString& item : some) params << item;
        // Today's midnight as stored text: the day's digits, no time zone
        // worked out (a local date and time looks at the zone's file).
        params << vb::dbDateTime(QDateTime(now.date(), QTime(0, 0), Qt::UTC)) << kTransCode;
        // Each item's last dose and latest day, worked out by the server:
        // one row an item, however often it went out.
        answers << db::Pipeline::later(c, dosesStatement(some.size()), params);
    }
    const QDate today = now.date();
    return [answers, today] {
        DosesToday doses;
        doses.today_ = today;
        for (const auto& rs : answers)
            for (int row = 0; row < rs->recordCount(); ++row)
                doses.last_.append({db::cellText(rs->value(row, 0)), rs->value(row, 1).toLongLong(),
                                    vb::Trim(db::cellText(rs->value(row, 3))),
                                    vb::fromDb(rs->value(row, 2)).date()});
        std::sort(doses.last_.begin(), doses.last_.end(),
                  [](const Last& a, const Last& b) { return a.item < b.item; });
        return doses;
    };
}

qint64 DosesToday::lastLine() const {
    qint64 last = -1;
    for (const Last& l : last_) last = std::max(last, l.id);
    return last;
}

const DosesToday::Last* DosesToday::lastOf(const QString& item) const {
    const auto at = std::lower_bound(last_.cbegin(), last_.cend(), item,
                                     [](const Last& l, const QString& code) { return l.item < code; });
    return at != last_.cend() && at->item == item ? &*at : nullptr;
}

bool DosesToday::issuedToday(const QString& item) const {
    const Last* last = lastOf(item);
    return last && last->day == today_;
}

QString DosesToday::lastSlip(const UnitDoseLine& line) const {
    if (line.orderCode.isEmpty()) return QString();
    const Last none;
    const Last* order = lastOf(line.orderCode);
    const Last* drug = lastOf(line.code);
    if (!order) order = &none;
    if (!drug) drug = &none;
    return (drug->id > order->id ? drug : order)->slip;
}

namespace {

// The rows of the orders still standing (an order stands until it is
// discontinued, "R", as the list shows it).
QString standingSql(qsizetype orders) {
    return QStringLiteral(
               "SELECT ItemID FROM Station.tbNurseUnitDose WHERE IdNum = ? AND ItemID IN (%1) AND "
               "COALESCE(TRIM(RecordStatus), '') <> 'R' ORDER BY OrderNum")
        .arg(QStringList(orders, QStringLiteral("?")).join(QStringLiteral(", ")));
}

// What the lines would be refused for, as `standing` orders and `doses`
// tell it: each line concerned, one sentence each, in their order.
QStringList refusals(const QList<const UnitDoseLine*>& lines, const QSet<QString>& standing,
                     const DosesToday& doses) {
    QStringList refused;
    for (const UnitDoseLine* l : lines) {
        if (l->orderCode.isEmpty()) continue;
        if (!standing.contains(l->orderCode)) {
            refused
                << QStringLiteral("The unit-dose order of %1 was discontinued meanwhile.").arg(drugOf(*l));
            continue;
        }
        // A dose the pharmacist knows was issued is given again on purpose;
        // one issued since is not given twice unasked.
        const QString last = doses.lastSlip(*l);
        if (!last.isEmpty() && last != l->knownSlip) refused << IssuedDoseMessage(drugOf(*l), last);
    }
    return refused;
}

}  // namespace

UnitDoseClaim::UnitDoseClaim(db::Save& save, const QString& admission,
                             const QList<const UnitDoseLine*>& lines, const QDateTime& now)
    : c_(save.connection()), admission_(admission), now_(now) {
    for (const UnitDoseLine* l : lines)
        if (!l->orderCode.isEmpty() && !orders_.contains(l->orderCode)) orders_ << l->orderCode;
    for (qsizetype from = 0; from < orders_.size(); from += kCodesAtOnce) {
        const QStringList some = orders_.mid(from, kCodesAtOnce);
        db::Params params{admission_};
        for (const QString& order : some) params << order;
        standing_ << save.read(standingSql(some.size()), params);
    }
    items_ = itemsOf(lines);
    if (!orders_.isEmpty()) doses_ = DosesToday::readLater(c_, admission_, items_, now_);
}

void UnitDoseClaim::refuseTaken(const QList<const UnitDoseLine*>& lines) {
    QSet<QString> standing;
    for (const auto& rs : standing_)
        for (int row = 0; row < rs->recordCount(); ++row) {
            standing.insert(db::cellText(rs->value(row, 0)));
            ++standingRows_;
        }
    const DosesToday doses = doses_ ? doses_() : DosesToday();
    lastLine_ = doses.lastLine();
    const QStringList refused = refusals(lines, standing, doses);
    lines_ = lines;
    if (!refused.isEmpty()) throw AppError(QString(), refused.join(QLatin1Char('\n')), dbErrWorkTaken);
}

void UnitDoseClaim::write() {
    if (orders_.isEmpty()) return;
    // What the save read must still stand once the orders' rows are held
    // (in one order on every workstation: two saves of one patient's
    // orders take turns there): the orders it read as standing, no dose
    // of their items issued since.  Otherwise the save is refused and what
    // happened is told as above, read once it was rolled back.
    const auto taken = [c = &c_, admission = admission_, lines = lines_, orders = orders_, items = items_,
                        now = now_](qint64) {
        QSet<QString> standing;
        for (qsizetype from = 0; from < orders.size(); from += kCodesAtOnce) {
            const QStringList some = orders.mid(from, kCodesAtOnce);
            db::Params params{admission};
            for (const QString& order : some) params << order;
            const db::Recordset rs = c->query(standingSql(some.size()), params);
            for (int row = 0; row < rs.recordCount(); ++row) standing.insert(db::cellText(rs.value(row, 0)));
        }
        const QStringList refused = refusals(lines, standing, DosesToday::read(*c, admission, items, now));
        if (refused.isEmpty()) throw db::SaveRestart{};
        throw AppError(QString(), refused.join(QLatin1Char('\n')), dbErrWorkTaken);
    };
    const QString places = QStringList(orders_.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    db::Params orderParams{admission_};
    for (const QString& order : orders_) orderParams << order;
    db::Pipeline::check(
        c_,
        QStringLiteral("SELECT COUNT(*) FROM (SELECT ItemID FROM Station.tbNurseUnitDose WHERE "
                       "IdNum = ? AND ItemID IN (%1) AND COALESCE(TRIM(RecordStatus), '') <> 'R' "
                       "ORDER BY OrderNum%2) held")
            .arg(places, c_.dialect().forUpdate()),
        orderParams, db::Expect::rows(standingRows_, taken, QStringLiteral("unit-dose orders standing")));
    db::Params doseParams{admission_};
    for (const QString& item : items_) doseParams << item;
    doseParams << vb::dbDateTime(QDateTime(now_.date(), QTime(0, 0), Qt::UTC)) << kTransCode << lastLine_;
    db::Pipeline::check(
        c_,
        QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE IdNum = ? AND ItemID IN "
                       "(%1) AND TransDate >= ? AND TransCode = ? AND StockCardID > ?")
            .arg(QStringList(items_.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
        doseParams, db::Expect::rows(0, taken, QStringLiteral("no unit dose issued since")));
}

QList<IssuedDose> DosesIssuedSince(db::Connection& c, const QString& admission, const UnitDoseLines& lines,
                                   const QDateTime& now) {
    QList<int> rows;
    QList<const UnitDoseLine*> issued;
    for (int row = 1; row <= lines.lineCount(); ++row) {
        if (!lines.CanSaveRow(row)) continue;
        const UnitDoseLine& l = lines.line(row);
        if (l.isDiscontinued() || l.orderCode.isEmpty()) continue;
        rows << row;
        issued << &l;
    }
    QList<IssuedDose> out;
    if (issued.isEmpty()) return out;
    const DosesToday doses = DosesToday::read(c, admission, itemsOf(issued), now);
    for (int i = 0; i < rows.size(); ++i) {
        const QString last = doses.lastSlip(*issued.at(i));
        if (!last.isEmpty() && last != issued.at(i)->knownSlip)
            out.append({rows.at(i), drugOf(*issued.at(i)), last});
    }
    return out;
}

QString IssuedDoseMessage(const QString& drug, const QString& slip) {
    return QStringLiteral("Today's unit dose of %1 was already issued under charge slip %2.").arg(drug, slip);
}

QString IssueAgainQuestion(const QList<IssuedDose>& doses) {
    QStringList told;
    for (const IssuedDose& d : doses) told << IssuedDoseMessage(d.drug, d.slip);
    return told.join(QLatin1Char('\n')) + (doses.size() == 1
                                               ? QStringLiteral("\n\nDo you want to issue it again?")
                                               : QStringLiteral("\n\nDo you want to issue them again?"));
}

bool SlipHasLines(db::Connection& c, const QString& slip, const QString& admission) {
    return !c.query(QStringLiteral(
                        "SELECT 1 FROM Inventory.tbInvStockcard WHERE RefNum = ? AND IdNum = ? LIMIT 1"),
                    {vb::Trim(slip), vb::Trim(admission)})
                .eof();
}

QString SkippedLinesMessage(const QList<int>& skipped) {
    if (skipped.isEmpty()) return QString();
    QStringList rows;
    for (int row : skipped) rows << QString::number(row);
    if (rows.size() == 1)
        return QStringLiteral("The drug of line # %1 was not found.  The line was not saved.")
            .arg(rows.first());
    return QStringLiteral("The drugs of lines # %1 were not found.  These lines were not saved.")
        .arg(rows.join(QStringLiteral(", ")));
}

}  // namespace unitdose
