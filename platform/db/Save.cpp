#include "platform/db/Save.h"

#include <QRandomGenerator>
#include <QThread>

#include "platform/base/AppError.h"
#include "platform/db/Retry.h"
#include "platform/db/TextMatch.h"

namespace db {

namespace {

// The numbers looked at after one found used, in the next run's reads.
constexpr int kWindow = 16;

// "the counter's row" of a keyed counter: one placeholder for its key.
QString rowOf(const NumberCounter& n) {
    return n.keyIsCode ? codeEquals(n.keyColumn) : QStringLiteral("%1 = ?").arg(n.keyColumn);
}

bool keyed(const NumberCounter& n) {
    return !n.keyColumn.isEmpty();
}

QString where(const NumberCounter& n) {
    return keyed(n) ? QStringLiteral(" WHERE ") + rowOf(n) : QString();
}

Params keyParams(const NumberCounter& n) {
    return keyed(n) ? Params{n.key} : Params{};
}

// The counter's value, read (and locked, `lock`).
QString readSql(const NumberCounter& n, const Dialect& d, bool lock) {
    return QStringLiteral("SELECT %1 FROM %2").arg(n.valueColumn, n.table) +
           (keyed(n) ? where(n) : QStringLiteral(" LIMIT 1")) + (lock ? d.forUpdate() : QString());
}

// How many rows use `number`: a count of the series' look for it.
QString usedCountSql(const NumberCounter& n) {
    return QStringLiteral("SELECT COUNT(*) FROM (%1) used").arg(n.usedSql);
}

std::optional<QVariant> storedOf(const Recordset& rs) {
    if (rs.eof()) return std::nullopt;
    return rs.field(0);
}

[[noreturn]] void noFreeNumber(const NumberCounter& n, qint64 first) {
    throw AppError(QString(), QStringLiteral("No free document number was found: the %1 numbers from %2 "
                                             "on are all used.  Please refer to your EDP staff.")
                                  .arg(kMaxNumberTries)
                                  .arg(n.text(first)));
}

}  // namespace

QString seriesKey(const NumberCounter& n) {
    return n.table + QLatin1Char('\n') + n.valueColumn + QLatin1Char('\n') + n.key.toString();
}

bool numberUsed(Connection& c, const NumberCounter& n, const QString& number) {
    if (n.usedSql.isEmpty()) return false;
    return !c.query(n.usedSql, n.usedValues(number)).eof();
}

// ---- Save

Save::Save(Connection& c, SaveRun& run)
    : c_(c), run_(run), underWay_(c), together_(c), nested_(c.transactionDepth() > 0) {
    // Inside another save's transaction the save is part of it: it reads
    // inside that transaction, its counters locked, and that one commits.
    if (nested_) run_.locked = true;
    // SQLite: the save's turn on the data folder and its transaction first,
    // and every read inside it.  PostgreSQL, counters locked: the BEGIN
    // goes with the reads.
    if (c_.dialect().isSQLite() || run_.locked) begin();
}

Save::~Save() = default;

bool Save::locked() const {
    return run_.locked || c_.dialect().isSQLite();
}

void Save::begin() {
    if (tx_ || begun_) return;
    begun_ = true;
    if (!nested_) tx_.emplace(c_);
    if (!kind_.isEmpty() || !description_.isEmpty()) c_.describeSave(kind_, description_, !nested_);
}

void Save::describe(const QString& kind, const QString& description) {
    kind_ = kind;
    description_ = description;
    if (begun_) c_.describeSave(kind, description, !nested_);
}

std::shared_ptr<const Recordset> Save::read(const QString& sql, const Params& params) {
    return Pipeline::later(c_, sql, params);
}

Save::Numbers& Save::numbers(const NumberCounter& counter, int count) {
    numbers_.push_back(Numbers(counter, count));
    Numbers& n = numbers_.back();
    if (!run_.counters.contains({counter.table, counter.kind})) run_.counters.append({counter.table, counter.kind});
    // A save not named yet is known by the first series it takes numbers
    // of, from its first round trip on.
    if (kind_.isEmpty() && !counter.kind.isEmpty()) describe(counter.kind, description_);
    readCounter(n);
    return n;
}

void Save::readCounter(Numbers& n) {
    const NumberCounter& counter = n.counter_;
    const Dialect& d = c_.dialect();
    if (!d.isSQLite() && run_.locked) {
        // The row made where it is missing (another workstation's save
        // making it at the same moment is waited for, and this insert then
        // does nothing), and locked to the COMMIT.  A table of one row is
        // kept from other writers while its row may be missing.
        if (keyed(counter)) {
            Pipeline::write(c_,
                            QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, NULL) ON CONFLICT DO NOTHING")
                                .arg(counter.table, counter.keyColumn, counter.valueColumn),
                            {counter.key});
        } else {
            Pipeline::write(c_, d.lockTable(counter.table));
            Pipeline::write(
                c_, QStringLiteral("INSERT INTO %1 (%2) SELECT NULL WHERE NOT EXISTS (SELECT 1 FROM %1)")
                        .arg(counter.table, counter.valueColumn));
        }
    }
    // SQLite: inside the save's transaction, whose write lock holds every
    // counter, read at once.
    n.stored_ = Pipeline::later(c_, readSql(counter, d, run_.locked), keyParams(counter));
    // After a number found used, the next ones are looked at in the same
    // round trip.
    const QSet<qint64> used = run_.used.value(seriesKey(counter));
    if (!used.isEmpty() && !counter.usedSql.isEmpty() && !d.isSQLite()) {
        const qint64 from = *std::max_element(used.cbegin(), used.cend()) + 1;
        for (qint64 v = from; v < from + kWindow; ++v)
            n.window_.append(
                {v, Pipeline::later(c_, usedCountSql(counter), counter.usedValues(counter.text(v)))});
    }
}

// Where the numbers of `n` start: a counter row missing is made (on
// SQLite here; on PostgreSQL by a run with the counter locked).
qint64 Save::startAt(Numbers& n) {
    const NumberCounter& counter = n.counter_;
    std::optional<QVariant> stored = storedOf(*n.stored_);
    if (!stored && c_.dialect().isSQLite()) {
        if (keyed(counter))
            c_.execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, NULL) ON CONFLICT DO NOTHING")
                           .arg(counter.table, counter.keyColumn, counter.valueColumn),
                       {counter.key});
        else
            c_.execute(
                QStringLiteral("INSERT INTO %1 (%2) VALUES (NULL)").arg(counter.table, counter.valueColumn));
        stored = storedOf(c_.query(readSql(counter, c_.dialect(), false), keyParams(counter)));
    }
    if (!stored) {
        if (!locked()) throw SaveRestart{true};
        throw AppError(QString(),
                       QStringLiteral("The number counter in %1 could not be created.").arg(counter.table));
    }
    return startOf(n, stored);
}

qint64 Save::startOf(Numbers& n, const std::optional<QVariant>& stored) {
    const NumberCounter& counter = n.counter_;
    if (stored && !stored->isNull() && stored->toLongLong() >= counter.firstValue)
        return stored->toLongLong();
    // A series not started yet: where its documents leave off, read with
    // the counter locked.
    if (counter.seed && !locked()) throw SaveRestart{true};
    return counter.seed ? qMax(counter.seed(c_), counter.firstValue) : counter.firstValue;
}

void Save::sending(const std::function<void()>& send) {
    try {
        send();
    } catch (const AppError& e) {
        // A wait for a counter row another workstation's save held past
        // the lock wait, told in the series' words while the save is still
        // under way (on SQLite the wait was for the folder's files, whose
        // words already name who holds them).
        if (e.number() != dbErrHeld || c_.dialect().isSQLite()) throw;
        // The first of its counters in that table: the one it waited at.
        for (const auto& [table, kind] : run_.counters)
            if (c_.lastFailedStatement().contains(table)) {
                throw AppError(e.source(),
                               c_.heldMessage(QStringLiteral("the %1 numbers")
                                                  .arg(kind.isEmpty() ? QStringLiteral("document") : kind)),
                               dbErrHeld);
            }
        throw;
    }
}

void Save::sendReads() {
    if (readsSent_) return;
    readsSent_ = true;
    sending([this] { Pipeline::send(c_); });
    begin();
}

const QStringList& Save::take(Numbers& n, int count) {
    n.count_ = count;
    return take(n);
}

const QStringList& Save::take(Numbers& n) {
    sendReads();
    n.texts_.clear();
    if (n.count_ <= 0) return n.texts_;
    const NumberCounter& counter = n.counter_;
    const QString series = seriesKey(counter);
    QSet<qint64>& used = run_.used[series];
    for (const auto& [value, rows] : n.window_)
        if (!rows->eof() && rows->field(0).toLongLong() > 0) used.insert(value);
    const qint64 first = startAt(n);
    qint64 value = first;
    n.texts_.clear();
    QList<qint64> values;
    while (values.size() < n.count_) {
        if (value - first >= kMaxNumberTries) noFreeNumber(counter, first);
        const QString text = counter.text(value);
        // SQLite: each number looked at now, inside the save's lock.
        if (c_.dialect().isSQLite() && !used.contains(value) && numberUsed(c_, counter, text))
            used.insert(value);
        if (!used.contains(value)) {
            values << value;
            n.texts_ << text;
        }
        ++value;
    }
    // The counter first among the writes: past the last number taken, from
    // where it was read unless it is locked.
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ?").arg(counter.table, counter.valueColumn);
    if (locked()) {
        Pipeline::write(c_, update + where(counter), Params{value} + keyParams(counter));
    } else {
        const std::optional<QVariant> stored = storedOf(*n.stored_);
        Pipeline::write(
            c_,
            update + (keyed(counter) ? where(counter) + QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) +
                QStringLiteral("%1 IS NOT DISTINCT FROM ?").arg(counter.valueColumn),
            Params{value} + keyParams(counter) + Params{stored ? *stored : QVariant()},
            Expect::rows(
                1, [](qint64) { throw SaveRestart{true}; },
                QStringLiteral("the %1 counter moved").arg(counter.kind)));
    }
    // Each number still unused when the save writes: one another program
    // gave a document meanwhile is passed over by the next run.
    if (!c_.dialect().isSQLite() && !counter.usedSql.isEmpty())
        for (int i = 0; i < values.size(); ++i) {
            const qint64 v = values.at(i);
            Pipeline::check(c_, usedCountSql(counter), counter.usedValues(n.texts_.at(i)),
                            Expect::rows(
                                0,
                                [run = &run_, series, v, locked = locked()](qint64) {
                                    run->used[series].insert(v);
                                    throw SaveRestart{locked};
                                },
                                QStringLiteral("a %1 number taken").arg(counter.kind)));
        }
    c_.describeSave(counter.kind, QString(), false);
    c_.noteDocument(n.texts_.first(), false);
    return n.texts_;
}

void Save::commit() {
    sendReads();
    // Inside another save's transaction, what waits goes now: this save's
    // statements go with its guard.
    sending([this] {
        if (tx_)
            tx_->commit();
        else
            Pipeline::send(c_);
    });
    committed_ = true;
}

// ---- SaveRun

SaveRun::SaveRun(Connection& c) : c_(c) {}

void SaveRun::again(std::exception_ptr failure) {
    // A save inside another save's transaction is not run again: the
    // other one is gone with the failure, and hears of it.
    if (c_.transactionDepth() > 0) std::rethrow_exception(failure);
    const auto restart = [this](const SaveRestart& r) {
        if (++runs_ > kSaveRuns)
            throw AppError(QString(), QStringLiteral("The save could not take its number: other workstations "
                                                     "kept taking the same numbers.  Nothing of it was kept; "
                                                     "save it again in a moment."));
        locked = locked || r.locked;
    };
    try {
        std::rethrow_exception(failure);
    } catch (const SaveRestart& r) {
        restart(r);
        return;
    } catch (const Refusal& refusal) {
        try {
            refusal.refuse();
        } catch (const SaveRestart& r) {
            restart(r);
            return;
        }
    } catch (const AppError& e) {
        if (e.number() == dbErrConflict && ++conflicts_ < kSaveAttempts) {
            QThread::msleep(quint32(conflicts_) * (20 + QRandomGenerator::global()->bounded(60)));
            return;
        }
        throw;
    }
}

}  // namespace db
