#include "platform/db/Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <cstdio>

#include "platform/base/AppError.h"
#include "platform/db/Procedures.h"

namespace db {

namespace {

QList<Connection*>& openConnections() {
    static QList<Connection*> connections;
    return connections;
}

// Dates reach SQL in one text form on both backends: SQLite stores it as it
// stands and compares it as text (which sorts like the date), PostgreSQL
// reads it into its timestamp columns.
QVariant bindable(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QDateTime:
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::Bool:
            return v.toBool() ? 1 : 0;
        default:
            return v;
    }
}

// The stored text form of a date that PostgreSQL handed back typed.
QVariant storedDateText(const QVariant& v) {
    if (v.isNull()) return v;
    char buf[24];
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        const QDate d = dt.date();
        const QTime t = dt.time();
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(),
                      t.minute(), t.second());
    } else if (v.typeId() == QMetaType::QDate) {
        const QDate d = v.toDate();
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    } else if (v.typeId() == QMetaType::QTime) {
        const QTime t = v.toTime();
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
    } else {
        return v;
    }
    return QString::fromLatin1(buf);
}

QString describe(const QSqlError& e) {
    QString text = e.databaseText().trimmed();
    if (text.isEmpty()) text = e.driverText().trimmed();
    if (text.isEmpty()) text = e.text().trimmed();
    return text;
}

}  // namespace

const QStringList& hospitalDatabases() {
    static const QStringList names = {QStringLiteral("Inventory"), QStringLiteral("Patient_Data"),
                                      QStringLiteral("Billing"),   QStringLiteral("Build_File"),
                                      QStringLiteral("Station"),   QStringLiteral("password")};
    return names;
}

Connection::Connection(const ConnectionSettings& settings)
    : settings_(settings),
      dialect_(settings.backend),
      name_(QStringLiteral("pharmacy-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    trace_ = !qEnvironmentVariableIsEmpty("PHARMACY_SQL_TRACE");
    const QString machine = QSysInfo::machineHostName().trimmed();
    hostId_ = settings.workstation.isEmpty() ? machine : settings.workstation;
}

std::unique_ptr<Connection> Connection::open(const ConnectionSettings& settings, bool mustExist) {
    std::unique_ptr<Connection> c(new Connection(settings));
    if (settings.backend == Backend::SQLite)
        c->openSQLite(mustExist);
    else
        c->openPostgreSQL();
    openConnections().append(c.get());
    return c;
}

Connection::~Connection() {
    openConnections().removeAll(this);
    qDeleteAll(statements_);
    statements_.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

Connection* Connection::find(const QString& connectionString) {
    // The oldest open connection to that place is the session's.
    for (Connection* c : openConnections())
        if (c->connectionString() == connectionString) return c;
    return nullptr;
}

QSqlDatabase Connection::database() const { return QSqlDatabase::database(name_, false); }

bool Connection::isOpen() const { return database().isOpen(); }

void Connection::openSQLite(bool mustExist) {
    const QString folder = settings_.dataFolder;
    QDir dir(folder);
    const QString openSource = QStringLiteral("Connection.open");
    if (mustExist) {
        if (!dir.exists())
            throw AppError(openSource, QStringLiteral("The data folder %1 does not exist.  Create the database with "
                                                      "\"pharmacy-db init\" or \"pharmacy-db demo\".")
                                           .arg(QDir::toNativeSeparators(folder)));
        for (const QString& name : hospitalDatabases() + QStringList{QStringLiteral("pharmacy")})
            if (!dir.exists(name + QStringLiteral(".db")))
                throw AppError(openSource,
                               QStringLiteral("The data folder %1 holds no hospital database (%2.db is missing).  "
                                              "Create it with \"pharmacy-db init\" or \"pharmacy-db demo\".")
                                   .arg(QDir::toNativeSeparators(folder), name));
    } else if (!dir.exists() && !QDir().mkpath(folder)) {
        throw AppError(openSource, QStringLiteral("The data folder %1 cannot be created.")
                                       .arg(QDir::toNativeSeparators(folder)));
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(dir.absoluteFilePath(QStringLiteral("pharmacy.db")));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!db.open())
        throw AppError(openSource, QStringLiteral("The database in %1 cannot be opened: %2")
                                       .arg(QDir::toNativeSeparators(folder), describe(db.lastError())));

    // Rollback journal on every file: a save that touches several databases
    // then commits all of them or none (SQLite's multi-file commit needs it).
    auto pragma = [&](const QString& sql) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw AppError(openSource, QStringLiteral("The database in %1 cannot be used: %2")
                                           .arg(QDir::toNativeSeparators(folder), describe(q.lastError())));
    };
    pragma(QStringLiteral("PRAGMA journal_mode=DELETE"));
    pragma(QStringLiteral("PRAGMA foreign_keys=ON"));
    for (const QString& name : hospitalDatabases()) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(name));
        q.addBindValue(dir.absoluteFilePath(name + QStringLiteral(".db")));
        if (!q.exec())
            throw AppError(openSource, QStringLiteral("The database %1 in %2 cannot be opened: %3")
                                           .arg(name, QDir::toNativeSeparators(folder), describe(q.lastError())));
        pragma(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(name));
    }
    // A read-only folder shows itself at the first write; say so at once.
    if (!QFileInfo(dir.absolutePath()).isWritable())
        throw AppError(openSource, QStringLiteral("The data folder %1 cannot be written.")
                                       .arg(QDir::toNativeSeparators(folder)));
}

void Connection::openPostgreSQL() {
    const QString openSource = QStringLiteral("Connection.open");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    if (!db.isValid())
        throw AppError(openSource, QStringLiteral("The PostgreSQL driver of Qt is not installed "
                                                  "(Debian package libqt6sql6-psql)."));
    db.setHostName(settings_.host);
    db.setPort(settings_.port);
    db.setDatabaseName(settings_.databaseName);
    db.setUserName(settings_.user);
    db.setPassword(settings_.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=pharmacy"));
    if (!db.open())
        throw AppError(openSource, QStringLiteral("The PostgreSQL server %1:%2 (database %3) cannot be reached: %4")
                                       .arg(settings_.host)
                                       .arg(settings_.port)
                                       .arg(settings_.databaseName, describe(db.lastError())));
    QSqlQuery q(db);
    q.exec(QStringLiteral("SET client_min_messages = WARNING"));
}

void Connection::setCommandTimeout(int seconds) {
    commandTimeout_ = seconds;
    if (backend() == Backend::PostgreSQL) {
        QSqlQuery q(database());
        q.exec(QStringLiteral("SET statement_timeout = %1").arg(qMax(0, seconds) * 1000));
    }
}

QDateTime Connection::serverNow() const {
    QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
    // Stored timestamps have whole seconds.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

void Connection::trace(const QString& sql, const Params& params) const {
    if (observer_) {
        if (quiet_) {
            Params masked;
            for (qsizetype i = 0; i < params.size(); ++i) masked << QStringLiteral("*");
            observer_(sql, masked);
        } else {
            observer_(sql, params);
        }
    }
    if (!trace_) return;
    QStringList values;
    for (const QVariant& v : params)
        values << (quiet_ ? QStringLiteral("*") : v.isNull() ? QStringLiteral("NULL") : v.toString());
    std::fprintf(stderr, "[sql] %s%s%s\n", qPrintable(sql), values.isEmpty() ? "" : "  <- ",
                 qPrintable(values.join(QStringLiteral(" | "))));
}

void Connection::fail(const QSqlError& e) const {
    bool ok = false;
    const int number = e.nativeErrorCode().toInt(&ok);
    if (trace_) std::fprintf(stderr, "[sql] FAILED: %s\n", qPrintable(describe(e)));
    throw AppError(QString(), describe(e), ok ? number : -1);
}

QSqlQuery& Connection::prepared(const QString& sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return **it;
    if (statements_.size() >= 200) {
        qDeleteAll(statements_);
        statements_.clear();
    }
    auto* q = new QSqlQuery(database());
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q->prepare(sql)) {
        std::unique_ptr<QSqlQuery> failed(q);
        fail(failed->lastError());
    }
    statements_.insert(sql, q);
    return *q;
}

QSqlQuery& Connection::run(const QString& sql, const Params& params, std::optional<QSqlQuery>& local) {
    trace(sql, params);
    if (params.isEmpty()) {
        // Nothing to bind: run it as it stands (PostgreSQL cannot prepare
        // BEGIN, DDL and the like).
        local.emplace(database());
        QSqlQuery& q = *local;
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!q.exec(sql)) fail(q.lastError());
        return q;
    }
    QSqlQuery& q = prepared(sql);
    for (int i = 0; i < params.size(); ++i) q.bindValue(i, bindable(params.at(i)));
    if (!q.exec()) {
        // The prepared statement stays usable for the next call.
        const QSqlError e = q.lastError();
        q.finish();
        fail(e);
    }
    return q;
}

QVariant Row::value(int column) const {
    QVariant v = q_.value(column);
    if (!dateColumns_.isEmpty() && dateColumns_.contains(column)) v = storedDateText(v);
    return v;
}

double Row::number(int column) const {
    const QVariant v = value(column);
    return v.isNull() ? 0.0 : v.toDouble();
}

QList<int> Connection::dateColumns(const QSqlQuery& q) {
    // PostgreSQL hands back typed dates; SQLite hands back the stored text.
    // Callers get the stored text form on both.
    QList<int> dates;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        const int t = rec.field(i).metaType().id();
        if (t == QMetaType::QDateTime || t == QMetaType::QDate || t == QMetaType::QTime) dates << i;
    }
    return dates;
}

void Connection::forEach(const QString& sql, const Params& params, const std::function<void(const Row&)>& f) {
    std::optional<QSqlQuery> local;
    QSqlQuery& q = run(sql, params, local);
    const QList<int> dates = dateColumns(q);
    const Row row(q, dates);
    try {
        while (q.next()) f(row);
    } catch (...) {
        q.finish();
        throw;
    }
    if (q.lastError().isValid()) {
        const QSqlError e = q.lastError();
        q.finish();
        fail(e);
    }
    q.finish();
}

Recordset Connection::query(const QString& sql, const Params& params) {
    std::optional<QSqlQuery> local;
    QSqlQuery& q = run(sql, params, local);
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    QStringList columns;
    columns.reserve(n);
    for (int i = 0; i < n; ++i) columns << rec.fieldName(i);
    const QList<int> dates = dateColumns(q);
    RecordsetBuilder out(std::move(columns));
    while (q.next())
        for (int i = 0; i < n; ++i) {
            QVariant v = q.value(i);
            if (!dates.isEmpty() && dates.contains(i)) v = storedDateText(v);
            out << std::move(v);
        }
    if (q.lastError().isValid()) {
        const QSqlError e = q.lastError();
        q.finish();
        fail(e);
    }
    q.finish();
    return out.finish();
}

int Connection::execute(const QString& sql, const Params& params) {
    std::optional<QSqlQuery> local;
    QSqlQuery& q = run(sql, params, local);
    const int affected = q.numRowsAffected();
    q.finish();
    return affected;
}

QVariant Connection::scalar(const QString& sql, const Params& params) {
    Recordset rs = query(sql, params);
    if (rs.eof() || rs.fieldCount() == 0) return QVariant();
    return rs.field(0);
}

Recordset Connection::call(const QString& procedure, const Params& params) {
    return ProcedureRegistry::run(*this, procedure, params);
}

// ---------------------------------------------------------------------------

Transaction::Transaction(Connection& connection) : c_(connection), level_(connection.txDepth_) {
    if (level_ == 0)
        c_.execute(c_.dialect().beginWrite());
    else
        c_.execute(QStringLiteral("SAVEPOINT sp%1").arg(level_));
    ++c_.txDepth_;
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        rollback();
    } catch (const AppError&) {
        // The connection is gone or the server rolled back already; there is
        // nothing left to undo.
        c_.txDepth_ = level_;
    }
}

void Transaction::commit() {
    if (done_) return;
    if (level_ == 0)
        c_.execute(QStringLiteral("COMMIT"));
    else
        c_.execute(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(level_));
    done_ = true;
    c_.txDepth_ = level_;
}

void Transaction::rollback() {
    if (done_) return;
    done_ = true;
    c_.txDepth_ = level_;
    if (level_ == 0)
        c_.execute(QStringLiteral("ROLLBACK"));
    else
        c_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(level_));
}

}  // namespace db
