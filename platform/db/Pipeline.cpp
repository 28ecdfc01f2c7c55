#include "platform/db/Pipeline.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QScopeGuard>
#include <QSqlError>
#include <atomic>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/VbValues.h"
#include "platform/db/LibPq.h"

namespace db {

namespace {

struct Item {
    QString sql;
    Params params;
    // What a write or a check must find (none: nothing).
    Expect expect;
    // A check's count (Pipeline::check), not a write.
    bool counts = false;
    // A read: its rows go here once answered.
    std::shared_ptr<Recordset> rows;
    // Where it was made (SourceScope), for its failure.
    QString source = SourceScope::current();
    bool reads() const { return rows != nullptr; }
};

// The statement the server runs for `item`, and its values: a write or a
// check that must find what it expects is checked there
// (kExpectFunction), its bounds and its name after its own values.
QString sentText(const Item& item, Params& params) {
    params = item.params;
    if (!item.expect.any()) return item.sql;
    params << item.expect.least << item.expect.most
           << (item.expect.what.isEmpty() ? QStringLiteral("a write of a save") : item.expect.what);
    if (item.counts) return QStringLiteral("SELECT %1((%2), ?, ?, ?)").arg(kExpectFunction, item.sql);
    if (item.expect.unlessSql.isEmpty())
        return QStringLiteral(
                   "WITH pharmacy_write AS (%1 RETURNING 1) SELECT %2(COUNT(*), ?, ?, ?) FROM pharmacy_write")
            .arg(item.sql, kExpectFunction);
    // The waiver's values go before the bounds, as its text does.
    params = item.params + item.expect.unlessParams;
    params << item.expect.least << item.expect.least << item.expect.most
           << (item.expect.what.isEmpty() ? QStringLiteral("a write of a save") : item.expect.what);
    return QStringLiteral(
               "WITH pharmacy_write AS (%1 RETURNING 1) SELECT %2(CASE WHEN EXISTS (%3) THEN "
               "CAST(? AS BIGINT) ELSE COUNT(*) END, ?, ?, ?) FROM pharmacy_write")
        .arg(item.sql, kExpectFunction, item.expect.unlessSql);
}

thread_local const SourceScope* innermost = nullptr;

// `e` named by where the statement was made, when it names nothing.
AppError sourcedBy(const AppError& e, const QString& source) {
    return e.source().isEmpty() && !source.isEmpty() ? e.withSource(source) : e;
}

// A connection's statements waiting to go together.
struct State {
    int guards = 0;
    QList<Item> queue;
    // The transaction's BEGIN is among them: nothing of it reached the
    // server yet.
    bool beginQueued = false;
    int counting = 0;
    int roundTrips = 0;
};

// Guards and counters live: while none does, a statement pays one load.
std::atomic_int live{0};

QMutex& statesMutex() {
    static QMutex m;
    return m;
}
// Each connection's, kept where it is while others come and go.
std::unordered_map<const Connection*, std::unique_ptr<State>>& states() {
    static std::unordered_map<const Connection*, std::unique_ptr<State>> s;
    return s;
}

State& stateFor(const Connection& c) {
    std::unique_ptr<State>& s = states()[&c];
    if (!s) s = std::make_unique<State>();
    return *s;
}

State* stateOf(const Connection& c) {
    if (live.load(std::memory_order_relaxed) == 0) return nullptr;
    QMutexLocker lock(&statesMutex());
    const auto it = states().find(&c);
    return it == states().end() ? nullptr : it->second.get();
}

// Qt's driver binds these as Null (QSqlResult): so does a statement sent
// together.
bool nullValue(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return true;
    switch (v.typeId()) {
        case QMetaType::QString:
            return static_cast<const QString*>(v.constData())->isNull();
        case QMetaType::QByteArray:
            return static_cast<const QByteArray*>(v.constData())->isNull();
        case QMetaType::QDateTime:
            return !v.toDateTime().isValid();
        case QMetaType::QDate:
            return !v.toDate().isValid();
        default:
            return false;
    }
}

// A value as its text, in the forms Connection binds (dates in their
// stored text form, a Boolean as 1 or 0); the server reads it as the type
// the statement gives its place.
QByteArray valueText(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QDateTime:
            return vb::dbDateTime(v.toDateTime()).toUtf8();
        case QMetaType::QDate:
            return vb::dbDate(v.toDate()).toUtf8();
        case QMetaType::Bool:
            return v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
        default:
            return v.toString().toUtf8();
    }
}

// The texts as the protocol wants them, made once for each statement a
// save sends again and again.
class MarkedTexts {
public:
    const QByteArray& operator()(const QString& sql) {
        const auto it = texts_.constFind(sql);
        if (it != texts_.cend()) return *it;
        if (texts_.size() >= kKept) texts_.clear();
        return *texts_.insert(sql, numberedMarks(sql));
    }

private:
    static constexpr int kKept = 256;
    QHash<QString, QByteArray> texts_;
};

// Whether `found` refuses what `expect` asks, as the save would be told
// (its waiver asked on `c`).
void checkFound(Connection& c, const Expect& expect, qint64 found) {
    if (!expect.any() || expect.holds(found)) return;
    if (!expect.unlessSql.isEmpty() && !c.query(expect.unlessSql, expect.unlessParams).eof()) return;
    throw Refusal(expect, found);
}

}  // namespace

void Refusal::refuse() const {
    if (expect_.refused) expect_.refused(found_);
    throw AppError(QString(), QStringLiteral("The save was refused: what it read had changed before it was "
                                             "written, and nothing of it was kept.  Please save it again."));
}

SourceScope::SourceScope(const QString& source) : source_(source), outer_(innermost) {
    innermost = this;
}

SourceScope::~SourceScope() {
    innermost = outer_;
}

QString SourceScope::current() {
    return innermost ? innermost->source_ : QString();
}

QByteArray numberedMarks(const QString& sql) {
    QString out;
    out.reserve(sql.size() + sql.size() / 8);
    int n = 0;
    QChar quote;
    for (const QChar ch : sql) {
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
        } else if (ch == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
            continue;
        }
        out += ch;
    }
    return out.toUtf8();
}

Pipeline::Pipeline(Connection& c) : c_(c) {
    QMutexLocker lock(&statesMutex());
    ++stateFor(c_).guards;
    ++live;
}

Pipeline::~Pipeline() {
    QMutexLocker lock(&statesMutex());
    const auto it = states().find(&c_);
    State& s = *it->second;
    if (--s.guards == 0) {
        // What a save left waiting (it neither committed nor rolled back:
        // none of the program's) goes with the guard, as it would with the
        // transaction it belonged to.
        s.queue.clear();
        s.beginQueued = false;
        if (s.counting == 0) states().erase(it);
    }
    --live;
}

bool Pipeline::together(const Connection& c) {
    const State* s = stateOf(c);
    return s && s->guards > 0 && !c.dialect().isSQLite();
}

bool Pipeline::waiting(const Connection& c) {
    const State* s = stateOf(c);
    return s && s->guards > 0 && !c.dialect().isSQLite() && (c.transactionDepth() > 0 || s->beginQueued);
}

void Pipeline::write(Connection& c, const QString& sql, const Params& params, Expect expect) {
    if (!waiting(c)) {
        checkFound(c, expect, c.execute(sql, params));
        return;
    }
    stateOf(c)->queue.append(Item{sql, params, std::move(expect), false, nullptr});
}

void Pipeline::check(Connection& c, const QString& countSql, const Params& params, Expect expect) {
    if (!waiting(c)) {
        checkFound(c, expect, c.scalar(countSql, params).toLongLong());
        return;
    }
    stateOf(c)->queue.append(Item{countSql, params, std::move(expect), true, nullptr});
}

namespace {

// What statements sent together answered: the rows each write changed.
struct Sent {
    std::vector<qint64> changed;
};

}  // namespace

// Connection's own failure handling is reached from here (a friend).
class PipelineSender {
public:
    // As before a statement of the connection's own: a connection lost
    // earlier is opened again (outside a transaction; inside one, the
    // transaction went with it, and that is told).
    static void usable(Connection& c) { c.checkUsable(false); }

    // Sends `items` together on `c`'s session and takes their answers (the
    // rows each write changed, each read's rows into its place).  A failure
    // is thrown as Connection throws a statement's, a write that did not
    // find what it expected as a Refusal.
    static Sent send(Connection& c, const QList<Item>& items) {
        usable(c);
        Sent out;
        out.changed.assign(items.size(), 0);
        std::vector<Params> params(items.size());
        std::vector<QString> sql(items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            const Item& item = items.at(i);
            sql[i] = sentText(item, params[i]);
            if (c.observer_ || c.trace_) {
                try {
                    c.trace(sql[i], params[i]);
                } catch (const AppError& e) {
                    throw sourcedBy(e, item.source);
                }
            }
            for (const QVariant& v : item.params)
                if (v.typeId() == QMetaType::QString &&
                    static_cast<const QString*>(v.constData())->contains(QChar(0)))
                    throw AppError(
                        QString(),
                        QStringLiteral("The text entered holds a character that cannot be stored (a "
                                       "NUL character).  Please remove it and try again."));
        }
        const LibPq& pq = LibPq::get();
        PGconn* const conn = c.pgconn_;
        // The statements' texts and values, kept until they are sent.
        std::vector<QByteArray> texts;
        std::vector<std::vector<QByteArray>> values(items.size());
        std::vector<std::vector<const char*>> pointers(items.size());
        texts.reserve(items.size());
        thread_local MarkedTexts marked;
        for (qsizetype i = 0; i < items.size(); ++i) {
            texts.push_back(marked(sql[i]));
            for (const QVariant& v : params[i])
                values[i].push_back(nullValue(v) ? QByteArray() : valueText(v));
            for (qsizetype k = 0; k < qsizetype(params[i].size()); ++k)
                pointers[i].push_back(nullValue(params[i].at(k)) ? nullptr : values[i][k].constData());
        }
        int failedAt = -1;
        QString state, message, detail;
        bool entered = false, done = false, sentAny = false;
        std::vector<std::optional<Recordset>> rows(items.size());
        c.statementSent_.start();
        c.waitForServer([&] {
            if (!pq.enterPipelineMode(conn)) return;
            entered = sentAny = true;
            // Whatever happens, the session leaves the pipeline mode for the
            // driver's next statement (libpq refuses while answers wait).
            qsizetype sent = 0;
            bool answered = false;
            const auto leave = qScopeGuard([&] {
                if (pq.exitPipelineMode(conn)) entered = false;
                done = answered && sent == items.size() && !entered;
            });
            for (; sent < items.size(); ++sent)
                if (!pq.sendQueryParams(conn, texts[sent].constData(), int(pointers[sent].size()), nullptr,
                                        pointers[sent].data(), nullptr, nullptr, 0))
                    break;
            if (!pq.pipelineSync(conn)) return;
            // Each statement's answer ends with no result; the sync's last.
            for (qsizetype i = 0; i < sent; ++i) {
                PGresult* r = PQgetResult(conn);
                if (!r) return;
                const ExecStatusType status = pq.resultStatus(r);
                if (status == PGRES_FATAL_ERROR && failedAt < 0) {
                    failedAt = int(i);
                    const auto field = [&](int code) {
                        const char* v = pq.resultErrorField(r, code);
                        return v ? QString::fromUtf8(v) : QString();
                    };
                    state = field(PG_DIAG_SQLSTATE);
                    message = field(PG_DIAG_MESSAGE_PRIMARY);
                    if (message.isEmpty()) message = QString::fromUtf8(pq.errorMessage(conn)).trimmed();
                    detail = field(PG_DIAG_MESSAGE_DETAIL);
                } else if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
                    const Item& item = items.at(i);
                    out.changed[i] = QByteArray(pq.cmdTuples(r)).toLongLong();
                    if (item.reads()) rows[i] = rowsOf(pq, r);
                }
                pq.clear(r);
                while (PGresult* rest = PQgetResult(conn)) pq.clear(rest);
            }
            while (PGresult* r = PQgetResult(conn)) {
                const bool synced = pq.resultStatus(r) == PGRES_PIPELINE_SYNC;
                pq.clear(r);
                if (synced) {
                    answered = true;
                    break;
                }
            }
        });
        if (pq.status(conn) != CONNECTION_OK) {
            const QString what = failedAt >= 0 ? items.at(failedAt).sql : items.last().sql;
            c.fail(QSqlError(QString(), QString::fromUtf8(pq.errorMessage(conn)).trimmed(),
                             QSqlError::ConnectionError),
                   what, {});
        }
        if (failedAt >= 0) {
            const Item& item = items.at(failedAt);
            // What the save read had changed: told by the one who asked.
            if (state == kExpectState && item.expect.any()) throw Refusal(item.expect, detail.toLongLong());
            try {
                c.fail(QSqlError(QString(), message, QSqlError::StatementError, state), item.sql,
                       item.params);
            } catch (const AppError& e) {
                throw sourcedBy(e, item.source);
            }
        }
        if (!done) {
            // Begun and not ended (the session still in the pipeline mode,
            // or an answer missing): nothing can be told of it.
            if (entered || sentAny)
                throw AppError(QString(), QStringLiteral("The statements of the save could not be "
                                                         "sent to the server."));
            // The session would not take statements together (an answer of
            // the driver's still being read): they go one by one.
            for (qsizetype i = 0; i < items.size(); ++i) {
                const Item& item = items.at(i);
                if (item.reads())
                    rows[i] = c.query(item.sql, item.params);
                else if (item.counts)
                    checkFound(c, item.expect, c.scalar(item.sql, item.params).toLongLong());
                else
                    checkFound(c, item.expect, out.changed[i] = c.execute(item.sql, item.params));
            }
        }
        for (qsizetype i = 0; i < items.size(); ++i)
            if (rows[i]) *items.at(i).rows = std::move(*rows[i]);
        return out;
    }

private:
    static Recordset rowsOf(const LibPq& pq, PGresult* r) {
        QStringList columns;
        const int n = pq.nfields(r);
        for (int i = 0; i < n; ++i) columns << QString::fromUtf8(pq.fname(r, i));
        RecordsetBuilder rows(columns, nullptr, pq.ntuples(r));
        for (int row = 0; row < pq.ntuples(r); ++row)
            for (int i = 0; i < n; ++i)
                rows << (pq.getisnull(r, row, i) ? QVariant(QMetaType::fromType<QString>())
                                                 : QVariant(QString::fromUtf8(pq.getvalue(r, row, i))));
        return rows.finish();
    }
};

namespace {

// Sends what waits on `c` (and `last`, when given, after it).
void sendQueue(Connection& c, State& s, std::optional<Item> last = std::nullopt) {
    QList<Item> items = std::exchange(s.queue, {});
    s.beginQueued = false;
    if (last) items.append(std::move(*last));
    if (items.isEmpty()) return;
    if (s.counting > 0) ++s.roundTrips;
    PipelineSender::send(c, items);
}

}  // namespace

std::shared_ptr<const Recordset> Pipeline::later(Connection& c, const QString& sql, const Params& params) {
    auto rows = std::make_shared<Recordset>();
    if (!together(c)) {
        *rows = c.query(sql, params);
        return rows;
    }
    stateOf(c)->queue.append(Item{sql, params, {}, false, rows});
    return rows;
}

void Pipeline::send(Connection& c) {
    if (State* s = together(c) ? stateOf(c) : nullptr) sendQueue(c, *s);
}

Recordset Pipeline::read(Connection& c, const QString& sql, const Params& params) {
    State* s = together(c) ? stateOf(c) : nullptr;
    if (!s || s->queue.isEmpty()) return c.query(sql, params);
    auto rows = std::make_shared<Recordset>();
    sendQueue(c, *s, Item{sql, params, {}, false, rows});
    return std::move(*rows);
}

void Pipeline::beforeStatement(Connection& c) {
    State* s = stateOf(c);
    if (!s) return;
    if (s->counting > 0) ++s->roundTrips;
    if (!s->queue.isEmpty()) sendQueue(c, *s);
}

bool Pipeline::queueBegin(Connection& c, const QString& sql) {
    State* s = stateOf(c);
    if (!s || s->guards == 0 || c.dialect().isSQLite()) return false;
    if (c.transactionDepth() == 0) {
        // The save begins on a connection that works, as its BEGIN run
        // alone would.
        PipelineSender::usable(c);
        s->beginQueued = true;
    }
    s->queue.append(Item{sql, {}, {}, false, nullptr});
    return true;
}

void Pipeline::commit(Connection& c) {
    State* s = waiting(c) ? stateOf(c) : nullptr;
    if (!s) {
        c.execute(QStringLiteral("COMMIT"));
        return;
    }
    // Every write goes with the COMMIT: one that does not find what it
    // expects makes the server refuse the COMMIT too.
    sendQueue(c, *s, Item{QStringLiteral("COMMIT"), {}, {}, false, nullptr});
}

bool Pipeline::discard(Connection& c) {
    State* s = stateOf(c);
    if (!s) return false;
    s->queue.clear();
    return std::exchange(s->beginQueued, false);
}

Pipeline::RoundTrips::RoundTrips(const Connection& c) : c_(c) {
    QMutexLocker lock(&statesMutex());
    State& s = stateFor(c_);
    if (s.counting++ == 0) s.roundTrips = 0;
    ++live;
}

Pipeline::RoundTrips::~RoundTrips() {
    QMutexLocker lock(&statesMutex());
    const auto it = states().find(&c_);
    State& s = *it->second;
    if (--s.counting == 0 && s.guards == 0) states().erase(it);
    --live;
}

int Pipeline::RoundTrips::count() const {
    const State* s = stateOf(c_);
    return s ? s->roundTrips : 0;
}

}  // namespace db
