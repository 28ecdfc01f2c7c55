// The reading of a statement's answer: every row into a Recordset, or each
// row handed on as it comes (Row), SQLite's rows read from the library where
// they stand, PostgreSQL's taken whole or as the server sends them, the
// waits for more of an answer.
#include "platform/db/Connection.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <cstdio>

#include <sqlite3.h>

#include "platform/base/VbValues.h"
#include "platform/db/LibPq.h"

namespace db {

namespace {

// The stored text form of a date that PostgreSQL handed back typed.
QVariant storedDateText(const QVariant& v) {
    if (v.isNull()) return v;
    char buf[24];
    if (v.typeId() == QMetaType::QDateTime) {
        // Every row of a list of dated lines passes here: the stored form
        // written digit by digit, as a save writes it.
        return vb::dbDateTime(v.toDateTime());
    } else if (v.typeId() == QMetaType::QDate) {
        const QDate d = v.toDate();
        if (d.year() >= 1 && d.year() <= 9999) return vb::dbDate(d);
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    } else if (v.typeId() == QMetaType::QTime) {
        const QTime t = v.toTime();
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
    } else {
        return v;
    }
    return QString::fromLatin1(buf);
}

// SQLite: the rows of a statement are read from the library where they
// stand.  Qt's driver copies each row first, every text turned into UTF-16
// by SQLite (memory taken and let go again for each cell) and then made a
// QString; here a text becomes its QString in one step, which on a list of
// a few hundred rows is most of what reading it costs beyond SQLite's own
// work.  The values are the driver's: a whole number a qlonglong, a real a
// double, a text a QString (empty, not null, when empty), a blob a
// QByteArray, Null a null QString.  The driver runs the statement
// (prepared, bound, its first row stepped onto and read) and takes it back
// once read.
sqlite3_stmt* sqliteStatement(const QSqlQuery& q) {
    const QSqlResult* result = q.result();
    if (!result) return nullptr;
    const QVariant handle = result->handle();
    if (qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0) return nullptr;
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
}

QVariant sqliteValue(sqlite3_stmt* s, int column) {
    switch (sqlite3_column_type(s, column)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(s, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(s, column));
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, column));
            return QVariant(QByteArray(bytes, sqlite3_column_bytes(s, column)));
        }
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
            const int size = sqlite3_column_bytes(s, column);
            return QVariant(size > 0 ? QString::fromUtf8(text, size) : QStringLiteral(""));
        }
    }
}

// Reads every row of `q`, handing each to `row`: the first as the driver
// read it as it ran the statement (`row(false)`), the others from the
// library (`row(true)`, `s` standing on it).  The statement is put back (its
// read lock let go) whatever happens.  The failure of a step, if any, in
// the driver's terms.
template <class F>
std::optional<QSqlError> readSqliteRows(QSqlQuery& q, sqlite3_stmt* s, F&& row) {
    const auto putBack = qScopeGuard([s] { sqlite3_reset(s); });
    if (!q.next()) {
        const QSqlError e = q.lastError();
        return e.isValid() ? std::optional(e) : std::nullopt;
    }
    row(false);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) row(true);
    if (rc == SQLITE_DONE) return std::nullopt;
    return QSqlError(QStringLiteral("Unable to fetch row"),
                     QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(s))), QSqlError::ConnectionError,
                     QString::number(rc));
}

}  // namespace

bool Connection::answerWhole(const QString& sql) const {
    if (!rowsAsTheyCome_) return true;
    if (rowsAsSent_ > 0) return false;
    // Qt's driver makes each row that comes a result of libpq's of its
    // own, made, copied and let go between the rows the procedure keeps,
    // which costs more than the composing while the server sends gains on
    // a short answer: a statement without values whose last answer was
    // short (a hospital's list of some thousands) is taken whole.  A long
    // answer (and one not known yet) comes a row at a time, never held
    // whole beside the list made of it.  A statement with values is kept
    // prepared, and the driver would keep its whole answer until it runs
    // again: its rows always come one at a time.
    constexpr qsizetype kWholeAnswerRows = 50000;
    const qsizetype last = unpreparedRows_.value(sql, -1);
    return last >= 0 && last <= kWholeAnswerRows;
}

bool Connection::fetch(QSqlQuery& q) {
    if (!awaitsServer()) return q.next();
    bool more = false;
    serverCall([&] { more = q.next(); });
    return more;
}

bool Connection::awaitsServer() const {
    if (!pgconn_) return false;
    const LibPq& pq = LibPq::get();
    if (!pq.isBusy(pgconn_)) return false;
    // What the server has sent already may complete it.
    pq.consumeInput(pgconn_);
    return pq.isBusy(pgconn_);
}

void Connection::finish(QSqlQuery& q) {
    // Taking the end of an answer may wait for the server's last message;
    // once the whole answer is read, it is taken where it is.
    if (!awaitsServer()) {
        q.finish();
        return;
    }
    serverCall([&] { q.finish(); });
}

QVariant Row::value(int column) const {
    if (sqlite_) return sqliteValue(sqlite_, column);
    QVariant v = pg_.read(column);
    if (v.isValid()) return v;
    v = q_.value(column);
    if (!dateColumns_.isEmpty() && dateColumns_.contains(column)) v = storedDateText(v);
    return v;
}

bool Row::isNull(int column) const {
    return sqlite_ ? sqlite3_column_type(sqlite_, column) == SQLITE_NULL : q_.isNull(column);
}

QVariant Row::textValue(int column) const {
    QVariant v = value(column);
    if (v.typeId() == QMetaType::QString && !v.isNull()) return v;
    return cellText(v);
}

double Row::number(int column) const {
    const QVariant v = value(column);
    return v.isNull() ? 0.0 : v.toDouble();
}

void Connection::forEach(const QString& sql, const Params& params, const std::function<void(const Row&)>& f) {
    forEach(sql, params, QString(), f);
}

void Connection::forEach(const QString& sql, const Params& params, const QString& planFor,
                         const std::function<void(const Row&)>& f) {
    std::optional<Statement> local;
    // A procedure's rows are gone through as the server sends them: a long
    // list is composed while the server still reads its tables (PostgreSQL;
    // SQLite reads where it is).
    rowsAsTheyCome_ = true;
    const auto taken = qScopeGuard([this] { rowsAsTheyCome_ = false; });
    Statement& s = run(sql, params, local, {}, planFor);
    rowsAsTheyCome_ = false;
    QSqlQuery& q = s.query;
    Row row(q, described(s).dateColumns);
    if (sqlite3_stmt* sqlite = dialect_.isSQLite() ? sqliteStatement(q) : nullptr) {
        const std::optional<QSqlError> e = readSqliteRows(q, sqlite, [&](bool fromLibrary) {
            row.sqlite_ = fromLibrary ? sqlite : nullptr;
            f(row);
        });
        if (e) {
            local.reset();
            fail(*e, sql, params);
        }
        return;
    }
    const bool pg = !dialect_.isSQLite();
    qsizetype rows = 0;
    try {
        for (; fetch(q); ++rows) {
            if (pg) row.pg_.take(q);
            f(row);
        }
    } catch (...) {
        finish(q);
        throw;
    }
    endRead(q, local, sql, params);
    if (local) {
        if (unpreparedRows_.size() >= 200 && !unpreparedRows_.contains(sql)) unpreparedRows_.clear();
        unpreparedRows_.insert(sql, rows);
    }
}

Recordset Connection::query(const QString& sql, const Params& params, CellSink* sink) {
    std::optional<Statement> local;
    std::optional<RecordsetBuilder> out;
    std::optional<QSqlError> error;
    // Every row is read, and the end of the answer taken, in the same wait
    // for the server as the statement.
    Statement& s = run(sql, params, local, [&](Statement& read) {
        QSqlQuery& q = read.query;
        const Statement& d = described(read);
        const int n = int(d.columns.size());
        const QList<int>& dates = d.dateColumns;
        // The whole answer is here (PostgreSQL): its rows are known.
        // SQLite tells them only as they come: the statement's last answer
        // is the likeliest guess.
        out.emplace(d.columns, sink, q.isForwardOnly() ? read.lastRows : qsizetype(q.size()));
        qsizetype rows = 0;
        if (sqlite3_stmt* sqlite = dialect_.isSQLite() ? sqliteStatement(q) : nullptr) {
            error = readSqliteRows(q, sqlite, [&](bool fromLibrary) {
                ++rows;
                for (int i = 0; i < n; ++i) *out << (fromLibrary ? sqliteValue(sqlite, i) : q.value(i));
            });
            read.lastRows = rows;
            return;
        }
        const bool pg = !dialect_.isSQLite();
        PgRow row;
        for (; q.next(); ++rows) {
            if (pg) row.take(q);
            for (int i = 0; i < n; ++i) {
                // Each value goes straight where it is kept, with no copy
                // of its own between.
                if (QVariant v = row.read(i); v.isValid())
                    *out << std::move(v);
                else if (!dates.isEmpty() && dates.contains(i))
                    *out << storedDateText(q.value(i));
                else
                    *out << q.value(i);
            }
        }
        read.lastRows = rows;
        if (const QSqlError e = q.lastError(); e.isValid()) error = e;
        // SQLite put the statement back (and let go of its read lock) when
        // its rows ran out; PostgreSQL's driver takes the end of the answer
        // here.
        if (!error && !dialect_.isSQLite()) q.finish();
    });
    // A failure while the rows came (a lost connection, a cancelled
    // statement) is the statement's failure.
    if (error) {
        finish(s.query);
        local.reset();
        fail(*error, sql, params);
    }
    return out->finish();
}

void Connection::endRead(QSqlQuery& q, std::optional<Statement>& local, const QString& sql,
                         const Params& params) {
    // A failure while the rows came (a lost connection, a cancelled
    // statement) is the statement's failure.
    const QSqlError e = q.lastError();
    if (e.isValid()) {
        finish(q);
        local.reset();
        fail(e, sql, params);
    }
    // SQLite put the statement back (and let go of its read lock) when its
    // rows ran out; PostgreSQL's driver takes the end of the answer here.
    if (!dialect_.isSQLite()) finish(q);
}

}  // namespace db
