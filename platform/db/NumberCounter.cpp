#include "platform/db/NumberCounter.h"

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/db/TextMatch.h"

namespace db {

namespace {

// "the counter's row" of a keyed counter: one placeholder for its key.
QString rowOf(const NumberCounter& n) {
    return n.keyIsCode ? codeEquals(n.keyColumn) : QStringLiteral("%1 = ?").arg(n.keyColumn);
}

// A keyed counter's row made where it is missing, sent with the save's
// writes.  A save of another workstation creating the same row first makes
// this insert wait for it and then do nothing.  No conflict target: a
// code-keyed counter has two unique indexes (the key and its normalised
// form), and both must be arbiters, or the second of two concurrent first
// claims fails on the one left out.
void makeRow(Connection& c, const NumberCounter& n) {
    Pipeline::write(c,
                    QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, NULL) ON CONFLICT DO NOTHING")
                        .arg(n.table, n.keyColumn, n.valueColumn),
                    {n.key});
}

// The counter's stored value, the row locked for this transaction (when
// `lock`); nullopt when the row is missing.
std::optional<QVariant> storedValue(Connection& c, const NumberCounter& n, bool lock = true) {
    const bool keyed = !n.keyColumn.isEmpty();
    const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(n.valueColumn, n.table) +
                        (keyed ? QStringLiteral(" WHERE ") + rowOf(n) : QStringLiteral(" LIMIT 1")) +
                        (lock ? c.dialect().forUpdate() : QString());
    // The locked read goes with what the save has waiting (Pipeline.h).
    const Params params = keyed ? Params{n.key} : Params{};
    const Recordset rs = lock ? Pipeline::read(c, sql, params) : c.query(sql, params);
    if (rs.eof()) return std::nullopt;
    return rs.field(0);
}

// The number the stored value stands at (a series not started yet at its
// seed or its first value).
qint64 startValue(Connection& c, const NumberCounter& n, const std::optional<QVariant>& stored) {
    if (stored && !stored->isNull() && stored->toLongLong() >= n.firstValue) return stored->toLongLong();
    return n.seed ? qMax(n.seed(c), n.firstValue) : n.firstValue;
}

// The first number from `value` on that `isUsed` does not report, as text;
// `value` is left at it.
QString firstFree(const NumberCounter& n, qint64& value, const std::function<bool(const QString&)>& isUsed,
                  int maxTries) {
    const qint64 first = value;
    QString text = n.text(value);
    for (int tried = 1; isUsed && isUsed(text); ++tried) {
        if (tried >= maxTries)
            throw AppError(QString(),
                           QStringLiteral("No free document number was found: the %1 numbers from %2 "
                                          "on are all used.  Please refer to your EDP staff.")
                               .arg(maxTries)
                               .arg(n.text(first)));
        text = n.text(++value);
    }
    return text;
}

// The claim itself (claimNumber).
QString claim(Connection& c, const NumberCounter& n, const std::function<bool(const QString&)>& isUsed,
              int maxTries);
// The counter row locked (made when missing), and the number it stands at.
qint64 lockedStart(Connection& c, const NumberCounter& n);
// The counter moved on to `next`, with the save's writes.
void moveOn(Connection& c, const NumberCounter& n, qint64 next);

}  // namespace

namespace {

// Runs a claim of `n`'s numbers inside the save's transaction, a wait for
// its counter row past the lock wait told in the series' words.
template <class F>
auto claiming(Connection& c, const NumberCounter& n, F&& f) -> decltype(f()) {
    if (c.transactionDepth() == 0)
        throw AppError(QString(), QStringLiteral("A document number can be claimed only inside the save's "
                                                 "transaction."));
    c.describeSave(n.kind, QString(), false);
    try {
        return f();
    } catch (const AppError& e) {
        // On SQLite the wait was for the folder's files, whose words
        // already name who holds them.
        if (e.number() != dbErrHeld || c.dialect().isSQLite()) throw;
        // What the save sent with the claim (the waiting work it claims)
        // may be what was held.
        if (!c.lastFailedStatement().contains(n.table)) throw;
        throw AppError(
            e.source(),
            c.heldMessage(
                QStringLiteral("the %1 numbers").arg(n.kind.isEmpty() ? QStringLiteral("document") : n.kind)),
            dbErrHeld);
    }
}

}  // namespace

void holdCounter(Connection& c, const NumberCounter& n) {
    if (c.dialect().isSQLite() || c.transactionDepth() == 0) return;
    const bool keyed = !n.keyColumn.isEmpty();
    // A series whose row is not there yet (its first number) has nothing
    // to hold: the row is made first, so that a save of another
    // workstation making it at the same moment is waited for here, before
    // the claims, and not after them, where each would wait for the other's
    // claims (a deadlock).  Where the row is there, the insert does nothing
    // and waits for nothing.
    if (keyed) makeRow(c, n);
    Pipeline::write(c,
                    QStringLiteral("SELECT %1 FROM %2").arg(n.valueColumn, n.table) +
                        (keyed ? QStringLiteral(" WHERE ") + rowOf(n) : QStringLiteral(" LIMIT 1")) +
                        c.dialect().forUpdate(),
                    keyed ? Params{n.key} : Params{});
}

QString claimNumber(Connection& c, const NumberCounter& n, const std::function<bool(const QString&)>& isUsed,
                    int maxTries) {
    return claiming(c, n, [&] { return claim(c, n, isUsed, maxTries); });
}

QStringList claimNumbers(Connection& c, const NumberCounter& n, int count,
                         const std::function<QSet<QString>(const QStringList&)>& usedAmong, int maxTries) {
    if (count <= 0) return {};
    return claiming(c, n, [&] {
        const qint64 first = lockedStart(c, n);
        QStringList numbers;
        qint64 value = first;
        // The numbers from the counter on, looked at a window at a time
        // (one look for each), the used ones passed over.
        while (numbers.size() < count) {
            const qint64 window = qMin<qint64>(count - numbers.size() + 4, first + maxTries - value);
            if (window <= 0)
                throw AppError(QString(),
                               QStringLiteral("No free document number was found: the %1 numbers from %2 "
                                              "on are all used.  Please refer to your EDP staff.")
                                   .arg(maxTries)
                                   .arg(n.text(first)));
            QStringList texts;
            for (qint64 v = value; v < value + window; ++v) texts << n.text(v);
            const QSet<QString> used = usedAmong ? usedAmong(texts) : QSet<QString>();
            for (qint64 i = 0; i < window && numbers.size() < count; ++i, ++value)
                if (!used.contains(texts.at(int(i)))) numbers << texts.at(int(i));
        }
        moveOn(c, n, value);
        c.noteDocument(numbers.first(), false);
        return numbers;
    });
}

namespace {

qint64 lockedStart(Connection& c, const NumberCounter& n) {
    const bool keyed = !n.keyColumn.isEmpty();
    std::optional<QVariant> stored = storedValue(c, n);
    if (!stored) {
        if (keyed) {
            makeRow(c, n);
        } else {
            const QString lock = c.dialect().lockTable(n.table);
            if (!lock.isEmpty()) Pipeline::write(c, lock);
            if (!storedValue(c, n))
                Pipeline::write(
                    c, QStringLiteral("INSERT INTO %1 (%2) VALUES (NULL)").arg(n.table, n.valueColumn));
        }
        stored = storedValue(c, n);
        if (!stored)
            throw AppError(QString(),
                           QStringLiteral("The number counter in %1 could not be created.").arg(n.table));
    }
    return startValue(c, n, stored);
}

void moveOn(Connection& c, const NumberCounter& n, qint64 next) {
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ?").arg(n.table, n.valueColumn);
    // Sent with the save's writes.
    if (!n.keyColumn.isEmpty())
        Pipeline::write(c, update + QStringLiteral(" WHERE ") + rowOf(n), {next, n.key});
    else
        Pipeline::write(c, update, {next});
}

QString claim(Connection& c, const NumberCounter& n, const std::function<bool(const QString&)>& isUsed,
              int maxTries) {
    qint64 value = lockedStart(c, n);
    const QString text = firstFree(n, value, isUsed, maxTries);
    moveOn(c, n, value + 1);
    // The save's document, unless it named another (Connection::noteDocument).
    c.noteDocument(text, false);
    return text;
}

}  // namespace

QString peekNumber(Connection& c, const NumberCounter& n, const std::function<bool(const QString&)>& isUsed,
                   int maxTries) {
    qint64 value = startValue(c, n, storedValue(c, n, false));
    return firstFree(n, value, isUsed, maxTries);
}

}  // namespace db
