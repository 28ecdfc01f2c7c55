#include "unitdose/UnitDosePosting.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Retry.h"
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
    return db::retryOnConflict(c, [&] {
        db::Pipeline together(c);
        db::Transaction tx(c);
        UnitDoseSaved saved;
        // The prices the lines are charged at, as they stand now.
        const QHash<QString, double> prices =
            codes.isEmpty() ? QHash<QString, double>() : rules.pricesIn(codes);
        posting::ChargeSlipPosting slip;
        slip.counter = rules.counter;
        slip.isUsed = rules.isUsed;
        QStringList discontinued;
        QList<const UnitDoseLine*> issued;
        for (int row : rows) {
            const UnitDoseLine& l = lines.line(row);
            const auto price = prices.constFind(l.code);
            if (price == prices.cend()) {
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
            p.amount = l.amountValue() > 0 ? l.amountValue() : l.quantityValue() * *price;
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
        slip.claim = [&]() { ClaimUnitDoses(c, session.admissionNumber, issued, session.now); };
        slip.afterLines = [&](const QString&) {
            for (const QString& code : discontinued)
                c.call(QStringLiteral("Inventory.dbo.Drug_UpdateUnitDose"),
                       {session.admissionNumber, code, QStringLiteral("R"), session.userCode});
        };
        saved.slip = posting::PostChargeSlip(c, slip);
        saved.posted = int(slip.lines.size());
        saved.discontinued = int(discontinued.size());
        tx.commit();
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

QString placesFor(const QStringList& codes) {
    return QStringList(codes.size(), QStringLiteral("?")).join(QStringLiteral(", "));
}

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
    DosesToday doses;
    doses.today_ = now.date();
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
        c.forEach(dosesStatement(some.size()), params, [&](const db::Row& r) {
            doses.last_.append(
                {r.text(0), r.value(1).toLongLong(), vb::Trim(r.text(3)), vb::fromDb(r.value(2)).date()});
        });
    }
    std::sort(doses.last_.begin(), doses.last_.end(),
              [](const Last& a, const Last& b) { return a.item < b.item; });
    return doses;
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

void ClaimUnitDoses(db::Connection& c, const QString& admission, const QList<const UnitDoseLine*>& lines,
                    const QDateTime& now) {
    QStringList orders;
    for (const UnitDoseLine* l : lines)
        if (!l->orderCode.isEmpty() && !orders.contains(l->orderCode)) orders << l->orderCode;
    if (orders.isEmpty()) return;
    // The orders' rows held first, in one order on every workstation: two
    // saves of one patient's orders take turns here, and the second reads
    // what the first issued.  An order stands until it is discontinued
    // ("R"), as the list shows it.
    QSet<QString> standing;
    for (qsizetype from = 0; from < orders.size(); from += kCodesAtOnce) {
        const QStringList some = orders.mid(from, kCodesAtOnce);
        db::Params params{admission};
        for (const QString& order : some) params << order;
        c.forEach(
            QStringLiteral("SELECT ItemID FROM Station.tbNurseUnitDose WHERE IdNum = ? AND ItemID IN (%1) "
                           "AND COALESCE(TRIM(RecordStatus), '') <> 'R' ORDER BY OrderNum")
                    .arg(placesFor(some)) +
                c.dialect().forUpdate(),
            params, [&](const db::Row& r) { standing.insert(r.text(0)); });
    }
    // A dose the pharmacist knows was issued is given again on purpose; one
    // issued since is not given twice unasked.
    const DosesToday doses = DosesToday::read(c, admission, itemsOf(lines), now);
    QStringList refused;
    for (const UnitDoseLine* l : lines) {
        if (l->orderCode.isEmpty()) continue;
        if (!standing.contains(l->orderCode)) {
            refused
                << QStringLiteral("The unit-dose order of %1 was discontinued meanwhile.").arg(drugOf(*l));
            continue;
        }
        const QString last = doses.lastSlip(*l);
        if (!last.isEmpty() && last != l->knownSlip) refused << IssuedDoseMessage(drugOf(*l), last);
    }
    if (!refused.isEmpty()) throw AppError(QString(), refused.join(QLatin1Char('\n')), dbErrWorkTaken);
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
