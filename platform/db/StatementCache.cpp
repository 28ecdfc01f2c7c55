// The statements a connection keeps prepared, by their text (and the value
// a statement is kept apart for), with what their rows look like.
#include "platform/db/Connection.h"

#include <QSqlField>
#include <QSqlRecord>

namespace db {

Connection::Statement::Statement(const QSqlDatabase& db) : query(db) {
    // Qt's PostgreSQL driver takes a forward-only statement's answer a row
    // at a time, each row a result of libpq's of its own, and the windows'
    // thread waits for each; otherwise it takes the whole answer as one
    // result, with the statement (see run: forEach takes its rows as they
    // come).  SQLite's driver keeps a copy of every row read of a statement
    // that is not forward-only.
    query.setForwardOnly(db.driverName() == QLatin1String("QSQLITE"));
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
}

Connection::Statement& Connection::prepared(const QString& sql, const QString& planFor) {
    // The same text as the last statement's (a procedure run line by line):
    // the copy kept of it keeps its characters where they are and as they
    // are, so the same place is the same text.
    const bool apart = !planFor.isEmpty() && !dialect_.isSQLite();
    if (!apart && last_ && sql.constData() == lastSql_.constData() && sql.size() == lastSql_.size())
        return *last_;
    const QString key = apart ? sql + QChar(0) + planFor : sql;
    auto it = statements_.find(key);
    if (it == statements_.end()) {
        if (statements_.size() >= 200) forgetStatements();
        auto s = std::make_unique<Statement>(database());
        bool ok = false;
        const auto attempt = [&] { return ok = s->query.prepare(sql); };
        serverCall(attempt);
        if (!ok && lockedOut(s->query.lastError())) waitOutLock(attempt);
        if (!ok) {
            const QSqlError e = s->query.lastError();
            s.reset();
            fail(e, sql, {});
        }
        it = statements_.insert(key, s.release());
    }
    if (apart) {
        last_ = nullptr;
        lastSql_.clear();
        return **it;
    }
    lastSql_ = sql;
    last_ = *it;
    return *last_;
}

void Connection::forgetStatements() {
    last_ = nullptr;
    lastSql_.clear();
    // PostgreSQL: the driver has the server let go of each statement.
    serverCall([this] { qDeleteAll(statements_); });
    statements_.clear();
}

const Connection::Statement& Connection::described(Statement& s) const {
    // PostgreSQL refuses to run a prepared statement whose columns would
    // change.  SQLite prepares a statement again after the schema changed,
    // and its columns with it: after this connection changed the schema,
    // or when another one changed how many columns there are.  SQLite
    // never hands back typed dates.
    if (s.described == schemaChanges_ && !dialect_.isSQLite()) return s;
    if (s.described == schemaChanges_ && s.query.record().count() == s.columns.size()) return s;
    const QSqlRecord rec = s.query.record();
    const int n = rec.count();
    s.columns.clear();
    s.columns.reserve(n);
    for (int i = 0; i < n; ++i) s.columns << rec.fieldName(i);
    if (!dialect_.isSQLite()) s.dateColumns = dateColumns(rec);
    s.described = schemaChanges_;
    return s;
}

QList<int> Connection::dateColumns(const QSqlRecord& rec) {
    // PostgreSQL hands back typed dates; SQLite hands back the stored text.
    // Callers get the stored text form on both.
    QList<int> dates;
    for (int i = 0; i < rec.count(); ++i) {
        const int t = rec.field(i).metaType().id();
        if (t == QMetaType::QDateTime || t == QMetaType::QDate || t == QMetaType::QTime) dates << i;
    }
    return dates;
}

}  // namespace db
