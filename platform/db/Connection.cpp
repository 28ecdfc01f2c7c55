// The connection itself: opening and closing it, its statements and what
// they read (Recordset, Row), a lost connection found at the statement that
// meets it and reopened, a failure told in the user's words, and the outcome
// of a save whose answer was lost.  The data folder's files and their checks
// are in DataFolderFiles.cpp, the PostgreSQL opening in PostgresOpening.cpp,
// the transaction guard in Transaction.cpp.
#include "platform/db/Connection.h"

#include <QDir>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/ConnectionFailures.h"
#include "platform/db/DataFolderFiles.h"
#include "platform/db/FolderTurns.h"
#include "platform/db/LibPq.h"
#include "platform/db/PathWatch.h"
#include "platform/db/PostgresOpening.h"
#include "platform/db/Procedures.h"
#include "platform/db/ServerWait.h"

namespace db {

namespace {

// Connections are opened in several threads at once (workstations in the
// tests and benchmarks); the list of them is guarded.
QMutex& connectionsMutex() {
    static QMutex mutex;
    return mutex;
}
QList<Connection*>& openConnections() {
    static QList<Connection*> connections;
    return connections;
}

// Dates reach SQL in one text form on both backends: SQLite stores it as it
// stands and compares it as text (which sorts like the date), PostgreSQL
// reads it into its timestamp columns.
void bind(QSqlQuery& q, int index, const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QDateTime:
            q.bindValue(index, vb::dbDateTime(v.toDateTime()));
            break;
        case QMetaType::QDate:
            q.bindValue(index, vb::dbDate(v.toDate()));
            break;
        case QMetaType::Bool:
            q.bindValue(index, v.toBool() ? 1 : 0);
            break;
        default:
            q.bindValue(index, v);
    }
}

bool holdsNul(const QVariant& v) {
    return v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->contains(QChar(0));
}

// A statement that may change what the columns of other statements are.
bool changesSchema(const QString& sql) {
    for (const QLatin1String word : {QLatin1String("ALTER"), QLatin1String("CREATE"), QLatin1String("DROP")})
        if (sql.startsWith(word, Qt::CaseInsensitive)) return true;
    return false;
}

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

// What the user may see of a failed statement: the database's first line,
// without "ERROR:" and the code the driver adds, and without the statement
// (PostgreSQL shows it on its further lines) or any bound value (its
// messages quote the value that did not fit).
QString userMessage(const QSqlError& e, const Params& params) {
    QString text;
    for (const QString& line : describe(e).split(QLatin1Char('\n'))) {
        text = line.trimmed();
        if (!text.isEmpty()) break;
    }
    text = withoutSeverity(text);
    static const QRegularExpression code(QStringLiteral("\\s*\\([0-9A-Z]{5}\\)$"));
    text.remove(code);
    QStringList values;
    for (const QVariant& v : params)
        if (!v.isNull() && v.typeId() != QMetaType::QByteArray) {
            const QString t = v.toString().trimmed();
            if (!t.isEmpty()) values << t;
        }
    if (!values.isEmpty()) {
        static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
        QString out;
        qsizetype from = 0;
        for (auto it = quoted.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString inner = m.captured(1).trimmed();
            bool isValue = false;
            for (const QString& v : values)
                if (inner == v ||
                    (qMin(inner.size(), v.size()) >= 3 && (inner.contains(v) || v.contains(inner))))
                    isValue = true;
            out += text.mid(from, m.capturedStart() - from);
            out += isValue ? QStringLiteral("\"...\"") : m.captured(0);
            from = m.capturedEnd();
        }
        text = out + text.mid(from);
    }
    if (text.isEmpty()) text = QStringLiteral("The database did not say why the statement failed.");
    return text;
}

const QString kNul = QStringLiteral(
    "The text entered holds a character that cannot be stored (a NUL character).  Please remove it and try "
    "again.");

// How long the session of the password checks lets a check run.
constexpr int kPasswordCheckTimeoutMs = 30000;

}  // namespace

QString describe(const QSqlError& e) {
    QString text = e.databaseText().trimmed();
    if (text.isEmpty()) text = e.driverText().trimmed();
    if (text.isEmpty()) text = e.text().trimmed();
    return text;
}

// A line of the server's without the severity it starts with.
QString withoutSeverity(const QString& line) {
    QString text = line.trimmed();
    for (const char* prefix : {"ERROR:", "FATAL:", "PANIC:"})
        if (text.startsWith(QLatin1String(prefix))) text = text.mid(int(qstrlen(prefix))).trimmed();
    return text;
}

Storage storageFault(Backend backend, const QSqlError& e) {
    const QString code = e.nativeErrorCode();
    if (backend == Backend::SQLite) {
        // The primary result code, whatever extended code the driver gave.
        switch (code.toInt() & 0xff) {
            case 13:  // SQLITE_FULL
                return Storage::Full;
            case 8:  // SQLITE_READONLY
                return Storage::ReadOnly;
            case 10:  // SQLITE_IOERR: also a folder in which no journal can be made
                return Storage::DiskFault;
            case 11:  // SQLITE_CORRUPT
            case 26:  // SQLITE_NOTADB
                return Storage::Damaged;
            default:
                return Storage::None;
        }
    }
    if (code == QLatin1String("53100")) return Storage::Full;
    if (code == QLatin1String("25006")) return Storage::ReadOnly;
    if (code == QLatin1String("58030")) return Storage::DiskFault;
    if (code == QLatin1String("XX001") || code == QLatin1String("XX002")) return Storage::Damaged;
    return Storage::None;
}

// What the user reads of a storage fault: which folder, file or server,
// and what to do; the database's own words only as a detail at the end.
// `interrupted`: the fault stopped a statement, whose work is undone.
QString storageMessage(Storage kind, const QString& place, const QString& detail, bool interrupted) {
    QString text;
    switch (kind) {
        case Storage::Full:
            text = QStringLiteral(
                "The disk of %1 is full, so nothing more can be saved there.  Free some "
                "space on it (or ask the EDP staff to), then try again.");
            break;
        case Storage::ReadOnly:
            text = QStringLiteral(
                "%1 cannot be written, so nothing can be saved there.  Ask the EDP staff "
                "to let this workstation write to it, then try again.");
            break;
        case Storage::DiskFault:
            text = QStringLiteral(
                "%1 could not be read or written (it cannot be written, or its disk is "
                "failing).  Ask the EDP staff to check it and its disk, then try again.");
            break;
        case Storage::Damaged:
            text = QStringLiteral(
                "%1 is damaged.  Stop working with the program and ask the EDP staff to "
                "restore it from the last backup (\"pharmacy-db check\" tells every "
                "damaged file).");
            break;
        case Storage::None:
            return detail;
    }
    text = text.arg(place);
    text[0] = text.at(0).toUpper();
    if (interrupted) text += QStringLiteral("  What you were doing was not completed.");
    if (!detail.isEmpty()) text += QStringLiteral("\n\n(The database said: %1)").arg(detail);
    return text;
}

QString nothingKeptRestored(const QString& kind) {
    return QStringLiteral(
               "The connection to the hospital database was interrupted as the save was being completed, and "
               "has been restored.  %1")
        .arg(kind.isEmpty() ? QStringLiteral("Nothing of the save was kept: please save again.")
                            : QStringLiteral("Nothing of this %1 was kept: please save it again.").arg(kind));
}

QString heldByAnother(const QString& what, const QString& document) {
    return QStringLiteral(
               "Another workstation is holding %1.  Nothing of this %2 was kept; save it again in a moment.")
        .arg(what, document);
}

const QStringList& hospitalDatabases() {
    static const QStringList names = {QStringLiteral("Inventory"), QStringLiteral("Patient_Data"),
                                      QStringLiteral("Billing"),   QStringLiteral("Build_File"),
                                      QStringLiteral("Station"),   QStringLiteral("password")};
    return names;
}

Connection::Connection(const ConnectionSettings& settings)
    : settings_(settings),
      connectionString_(settings.connectionString()),
      dialect_(settings.backend),
      name_(QStringLiteral("pharmacy-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    trace_ = !qEnvironmentVariableIsEmpty("PHARMACY_SQL_TRACE");
    hostId_ = workstationId(settings);
}

std::unique_ptr<Connection> Connection::open(const ConnectionSettings& settings, bool mustExist) {
    std::unique_ptr<Connection> c(new Connection(settings));
    if (settings.backend == Backend::SQLite)
        c->openSQLite(mustExist);
    else
        c->openPostgreSQL();
    QMutexLocker lock(&connectionsMutex());
    openConnections().append(c.get());
    return c;
}

Connection::~Connection() {
    noteClosing();
    if (apart_) LibPq::get().finish(apart_);
    {
        QMutexLocker lock(&connectionsMutex());
        openConnections().removeAll(this);
    }
    forgetStatements();
    driver_ = nullptr;
    pgconn_ = nullptr;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

Connection* Connection::find(const QString& connectionString) {
    QMutexLocker lock(&connectionsMutex());
    // The oldest open connection to that place is the session's.
    for (Connection* c : openConnections())
        if (c->connectionString() == connectionString) return c;
    return nullptr;
}

QSqlDatabase Connection::database() const {
    return QSqlDatabase::database(name_, false);
}

bool Connection::isOpen() const {
    return driver_ && driver_->isOpen();
}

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

bool Connection::reopen() {
    // Whatever the old connection had begun is gone with it.
    endSave();
    ++generation_;
    staleGuards_ += txDepth_;
    txDepth_ = 0;
    document_.clear();
    kept_.clear();
    forgetStatements();
    // SQLite: a file of the data folder moved away holds the newest
    // documents; the connection keeps it open, with nothing begun, so that
    // where it went is told (goneText), until it is back at its path.
    if (dialect_.isSQLite() && isOpen() && !movedAway(settings_.dataFolder, opened_).isEmpty()) {
        QSqlQuery q(database());
        q.exec(QStringLiteral("ROLLBACK"));
        broken_ = true;
        return false;
    }
    noteClosing();
    driver_ = nullptr;
    pgconn_ = nullptr;
    {
        QSqlDatabase db = database();
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    const std::optional<qint64> lostSession = serverPid_;
    try {
        if (settings_.backend == Backend::SQLite)
            openSQLite(/*mustExist=*/true);
        else
            openPostgreSQL();
        broken_ = false;
        // A session the server still serves (its network gone silent, or
        // its statement left unanswered past the command timeout) is ended:
        // its transaction, never to be completed, lets go of its locks, and
        // a save lost at its COMMIT is decided.
        if (lostSession && lostSession != serverPid_) {
            QSqlQuery q(database());
            serverCall([&] {
                if (q.prepare(QStringLiteral("SELECT pg_terminate_backend(?)"))) {
                    q.addBindValue(*lostSession);
                    q.exec();
                }
                q.finish();
            });
        }
    } catch (const AppError&) {
        broken_ = true;
    }
    return !broken_;
}

namespace {

// Whether the server closed the session under the driver without a state
// of its own to tell it by (`e` has none: "server closed the connection
// unexpectedly"): a server stopped at once, or one that crashed, only warns
// its sessions before it drops them.  A session waiting for an answer then
// knows it is closed; an idle one has only written into the closed socket,
// and learns it at the next statement, which is asked at once.
bool sessionClosed(QSqlDriver* driver, const QSqlError& e) {
    if (!driver || !e.nativeErrorCode().isEmpty()) return false;
    // Qt names the driver's handle by the struct behind libpq's typedef.
    const QVariant handle = driver->handle();
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0)
        return false;
    PGconn* session = *static_cast<PGconn* const*>(handle.constData());
    if (!session) return false;
    try {
        const LibPq& pq = LibPq::get();
        if (pq.status(session) == CONNECTION_OK)
            ServerWait::run(pq.socket(session), Connection::connectTimeout(), [&] {
                pq.clear(pq.execParams(session, "SELECT 1", 0, nullptr, nullptr, nullptr, nullptr, 0));
            });
        return pq.status(session) == CONNECTION_BAD;
    } catch (const AppError&) {
        return false;
    }
}

}  // namespace

bool Connection::isLost(const QSqlError& e) const {
    if (!isOpen()) return true;
    if (settings_.backend == Backend::PostgreSQL) {
        // Connection exceptions, and the server shutting down or restarting.
        const QString state = e.nativeErrorCode();
        // The server also ends a session of its own accord: one whose
        // transaction waited too long between statements (its workstation
        // taken as gone, kIdleInTransactionSeconds).
        return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
               state == QLatin1String("57P02") || state == QLatin1String("57P03") ||
               state == QLatin1String("25P03") || e.type() == QSqlError::ConnectionError ||
               sessionClosed(driver_, e);
    }
    return placeGone();
}

void Connection::lost(bool restored, bool inSave) const {
    if (!restored) {
        const QString gone = goneText();
        if (!gone.isEmpty()) throw AppError(QString(), gone, dbErrConnectionLost);
    }
    // A save lost before its COMMIT: the server rolls back a transaction
    // that never committed, whatever became of its session.
    const QString again =
        saveKind_.isEmpty() ? QStringLiteral("save again") : QStringLiteral("save it again");
    const QString text =
        restored
            ? QStringLiteral(
                  "The connection to the hospital database was interrupted and has been restored.  %1")
                  .arg(inSave ? QStringLiteral("%1: please %2.").arg(nothingKept(), again)
                              : QStringLiteral("What you were doing was not completed: please do it again."))
            : QStringLiteral(
                  "The connection to the hospital database was lost and could not be restored.  %1 in "
                  "a moment; if this message comes again, ask the EDP staff to check the database.")
                  .arg(inSave ? QStringLiteral("%1.  Please %2").arg(nothingKept(), again)
                              : QStringLiteral("Please try again"));
    throw AppError(QString(), text, dbErrConnectionLost);
}

QString Connection::nothingKept() const {
    return saveKind_.isEmpty() ? QStringLiteral("Nothing of the save was kept")
                               : QStringLiteral("Nothing of this %1 was kept").arg(saveKind_);
}

QString Connection::heldMessage(const QString& held) const {
    if (txDepth_ == 0 && staleGuards_ == 0)
        return QStringLiteral(
            "Another workstation is holding what this needs (its own save is not finished), so what you were "
            "doing was not completed.  Please do it again in a moment; if this message comes again, ask the "
            "EDP staff to find the session that holds it on the server.");
    const QString what = !held.isEmpty()       ? held
                         : saveKind_.isEmpty() ? QStringLiteral("what this save changes")
                                               : QStringLiteral("what this %1 changes").arg(saveKind_);
    return heldByAnother(what, saveKind_.isEmpty() ? QStringLiteral("save") : saveKind_) +
           QStringLiteral("  If this message comes again, ask the EDP staff to find the session that holds %1 on "
                          "the server.")
               .arg(held.isEmpty() ? QStringLiteral("it") : QStringLiteral("them"));
}

QString Connection::stoppedMessage(qint64 ranMs) const {
    const bool inSave = txDepth_ > 0 || staleGuards_ > 0;
    const QString what = !inSave               ? QStringLiteral("what you were doing")
                         : saveKind_.isEmpty() ? QStringLiteral("the save")
                                               : QStringLiteral("this %1").arg(saveKind_);
    // The server's statement timeout is the command timeout: a statement
    // stopped before it was cancelled by another session.
    const int timeout = qMax(0, commandTimeout_);
    const QString why =
        timeout > 0 && ranMs >= timeout * 1000LL - 250
            ? QStringLiteral(
                  "The hospital database did not finish %1 within %2, the longest a statement may "
                  "take, so the server stopped it.")
                  .arg(what, secondsText(timeout))
            : QStringLiteral(
                  "The hospital database stopped %1 before it was done: another session of the server "
                  "cancelled it.")
                  .arg(what);
    return why + QStringLiteral("  ") +
           (inSave ? nothingKept() + QStringLiteral("; save it again in a moment.")
                   : QStringLiteral("It was not completed: please do it again in a moment.")) +
           QStringLiteral("  If this message comes again, ask the EDP staff to check the server.");
}

void Connection::noteDocument(const QString& document, bool replace) {
    if (txDepth_ == 0 || document.isEmpty()) return;
    if (replace || document_.isEmpty()) document_ = document;
}

void Connection::describeSave(const QString& kind, const QString& description, bool replace) {
    if (txDepth_ == 0) return;
    if (!kind.isEmpty() && (replace || saveKind_.isEmpty())) saveKind_ = kind;
    if (!description.isEmpty() && (replace || saveDescription_.isEmpty())) saveDescription_ = description;
}

QString Connection::saveToLookFor() const {
    const QString when = vb::slipDateTimeText(savedAt_);
    if (!saveDescription_.isEmpty()) return QStringLiteral("%1, saved at %2").arg(saveDescription_, when);
    const QString kind = saveKind_.isEmpty() ? QStringLiteral("document") : saveKind_;
    const bool vowel = QStringLiteral("aeiou").contains(kind.at(0).toLower());
    return QStringLiteral("%1 %2 saved at %3 by this workstation (%4)")
        .arg(vowel ? QStringLiteral("an") : QStringLiteral("a"), kind, when, hostId_.value_or(QString()));
}

bool Connection::awaitSessionEnd(qint64 pid) {
    // A session whose client went away ends when the server notices; one
    // that lingers (its network gone silent) is ended here, which decides
    // its transaction: a COMMIT it never received rolls back.
    for (int wait = 0; wait < 100; ++wait) {
        if (scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() == 0)
            return true;
        if (wait == 30) {
            try {
                scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
            } catch (const AppError& e) {
                if (e.number() == dbErrConnectionLost) throw;
            }
        }
        ServerWait::pause(100);
    }
    return false;
}

void Connection::settleSave(const QString& token, const QString& document,
                            std::optional<qint64> lostSession) {
    // What is not known is never told by the number: a save that was not
    // kept leaves its number to the next document of its series, which the
    // pharmacist would then take for this one.
    const auto unknown = [this](bool restored) {
        return AppError(
            QString(),
            (restored
                 ? QStringLiteral("The connection to the hospital database was interrupted as the save was "
                                  "being completed.  It has been restored, but the server has not ended the "
                                  "session that was completing the save (its server process does not "
                                  "answer), so it is not known whether the save is on file.  ")
                 : QStringLiteral("The connection to the hospital database was lost as the save was being "
                                  "completed and could not be restored, so it is not known whether the "
                                  "save is on file.  ")) +
                QStringLiteral("Before saving again, look for %1: if there is none, nothing of it was kept.  "
                               "If this message comes again, ask the EDP staff to check the database.")
                    .arg(saveToLookFor()),
            dbErrConnectionLost);
    };
    // A server that restarts takes a moment to take connections again.
    for (int attempt = 1; broken_ && attempt <= 3; ++attempt) {
        ServerWait::pause(attempt * 1000);
        reopen();
    }
    if (broken_) throw unknown(false);
    QVariant found;
    bool ended = true;
    // A connection lost again while it looks is opened again once more.
    for (int attempt = 1;; ++attempt) {
        try {
            // The lost session is ended (reopen asked the server to), and
            // waited for: gone, its transaction is decided either way.  One
            // whose server process hangs stays; what it committed is on
            // file all the same.
            if (lostSession) ended = awaitSessionEnd(*lostSession);
            found = scalar(QStringLiteral("SELECT Document FROM %1 WHERE Token = ?").arg(kSaveOutcomeTable),
                           {token});
            break;
        } catch (const AppError& e) {
            if (e.number() != dbErrConnectionLost) throw;
            if (broken_ || attempt == 2) throw unknown(false);
        }
    }
    if (found.isNull() && !ended) throw unknown(true);
    if (found.isNull()) throw AppError(QString(), nothingKeptRestored(saveKind_), dbErrConnectionLost);
    lastToken_ = token;
    if (saveNotice_)
        saveNotice_(QStringLiteral("The connection to the hospital database was interrupted as the save was "
                                   "being completed, and has been restored.  The save was completed: it is "
                                   "on file under number %1.")
                        .arg(document));
}

void Connection::checkUsable(bool lookAtPlace) {
    // A statement of a save that the lost connection took with it.
    if (staleGuards_ > 0) lost(!broken_);
    // An open SQLite file keeps reading after its folder went away (only
    // writes fail then), so a statement cannot tell; a database whose
    // folder is gone is gone.  The folder is looked at when something
    // happened on its way, which the watch tells without looking.
    if (!broken_ && isOpen()) {
        if (!(lookAtPlace && place_ && place_->changed())) return;
        // Something happened on the way.  Files still there are used as
        // they stand; outside a save, files put in the place of those this
        // connection opened (the folder swapped for a copy) are used
        // instead, and a save's COMMIT looks at them itself.
        if (!placeGone() && (txDepth_ > 0 || !filesReplaced(lookAtFiles()))) return;
    }
    // Closed under the session, gone, or the last reopening failed: try once.
    const bool inTransaction = txDepth_ > 0;
    if (!reopen()) lost(false);
    if (inTransaction) lost(true);
}

namespace {

std::atomic_int folderWait{30000};
thread_local int polls = 0;

using SteadyClock = std::chrono::steady_clock;

}  // namespace

int Connection::folderWaitMs() {
    return folderWait;
}

void Connection::setFolderWaitMs(int ms) {
    folderWait = ms;
}

Connection::Poll::Poll() {
    ++polls;
}

Connection::Poll::~Poll() {
    --polls;
}

bool Connection::Poll::active() {
    return polls > 0;
}

bool Connection::lockedOut(const QSqlError& error) const {
    if (!dialect_.isSQLite() || !error.isValid()) return false;
    const int primary = error.nativeErrorCode().toInt() & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

int Connection::busyHandler(void* connection, int) {
    const auto* c = static_cast<const Connection*>(connection);
    if (!c->busyMayWait_ || SteadyClock::now() >= c->busyUntil_) return 0;
    // SQLite's own handler sleeps longer and longer, up to a tenth of a
    // second, so that a writer that has just let go often takes the files
    // again first; a millisecond keeps each wait close to its lock's end.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

bool Connection::waitOutLock(const std::function<bool()>& attempt) {
    // The first attempt met the lock without waiting, so that the window's
    // thread waits only in ServerWait's guarded wait.  A timer's check
    // waits out no more than another program's COMMIT, in place, far less
    // than the eye sees.
    constexpr auto kPollWait = std::chrono::milliseconds(25);
    const bool poll = Poll::active();
    busyUntil_ = SteadyClock::now() + (poll ? kPollWait : std::chrono::milliseconds(folderWait));
    if (saveUntil_ && !poll) busyUntil_ = *saveUntil_;
    busyMayWait_ = true;
    const auto waited = qScopeGuard([this] { busyMayWait_ = false; });
    if (poll) return attempt();
    bool ok = false;
    const ServerWait::Awaiting awaiting(ServerWait::Awaited::OtherProgram);
    ServerWait::run(-1, 0, [&] { ok = attempt(); });
    return ok;
}

void Connection::beginSave() {
    saveUntil_ = SteadyClock::now() + std::chrono::milliseconds(folderWait);
    if (!turns_ || turns_->ask(employeeCode_)) return;
    bool come = false;
    if (!Poll::active()) {
        const ServerWait::Awaiting awaiting(ServerWait::Awaited::OtherProgram);
        ServerWait::run(-1, 0, [&] { come = turns_->await(*saveUntil_); });
    }
    if (come) return;
    const QString message = folderHeldMessage(true);
    endSave();
    throw AppError(QString(), message, dbErrHeld);
}

void Connection::endSave() {
    saveUntil_.reset();
    if (turns_) turns_->release();
}

QString Connection::folderHeldMessage(bool save) const {
    const QString what = QStringLiteral("the hospital's files in the data folder %1: %2")
                             .arg(QDir::toNativeSeparators(QDir(settings_.dataFolder).absolutePath()),
                                  FolderTurns::holder(settings_.dataFolder, turns_.get()));
    const QString freeing =
        QStringLiteral("If it keeps holding them, ending or restarting that program frees the others.");
    if (save) return heldByAnother(what, QStringLiteral("save")) + QStringLiteral("  ") + freeing;
    // A timer's check is nothing the user did.
    return QStringLiteral("Another workstation is holding %1.  %2  %3")
        .arg(what,
             Poll::active() ? QStringLiteral("The check is made again in a moment.")
                            : QStringLiteral("What you were doing was not completed; do it again in a moment."),
             freeing);
}

void Connection::setCommandTimeout(int seconds) {
    commandTimeout_ = seconds;
    if (backend() == Backend::PostgreSQL && isOpen()) {
        // The bounds of a lock wait and of a transaction's wait go with the
        // statements' (see sessionOptions).
        const SessionBounds b = SessionBounds::of(qMax(0, seconds) * 1000);
        QSqlQuery q(database());
        serverCall([&] {
            if (q.prepare(QStringLiteral("SELECT set_config('statement_timeout', ?, false), "
                                         "set_config('lock_timeout', ?, false), "
                                         "set_config('idle_in_transaction_session_timeout', ?, false)"))) {
                q.addBindValue(QString::number(b.statementMs));
                q.addBindValue(QString::number(b.lockMs));
                q.addBindValue(QString::number(b.idleInTransactionMs));
                q.exec();
            }
            q.finish();
        });
    }
}

int Connection::lockWaitMs() const {
    return SessionBounds::of(qMax(0, commandTimeout_) * 1000).lockMs;
}

QDateTime Connection::serverNow() const {
    // Stored timestamps have whole seconds.
    const auto wholeSeconds = [](QDateTime now) {
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        return now;
    };
    if (clock_) return wholeSeconds(clock_());
    // Every call within one second gives that second; only the first works
    // out the local time (which looks at the time zone's file).
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    if (second != nowSecond_) {
        now_ = wholeSeconds(QDateTime::currentDateTime());
        nowSecond_ = second;
    }
    return now_;
}

QString Connection::serverNowText() const {
    const QDateTime now = serverNow();
    if (now != nowOfText_) {
        nowText_ = vb::dbDateTime(now);
        nowOfText_ = now;
    }
    return nowText_;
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

void Connection::fail(const QSqlError& e, const QString& sql, const Params& params) {
    lastFailedStatement_ = sql;
    if (trace_) std::fprintf(stderr, "[sql] FAILED: %s\n", qPrintable(describe(e)));
    // A write of a transaction that failed because its folder went away
    // is told as the folder gone, as a statement outside one would be.
    if (txDepth_ > 0 && place_) checkUsable();
    // A step of the log-on's opening that the server left unanswered.
    if (openingStatements_ > 0 && openingStalled_) throw stalledSession(settings_, connectTimeout());
    if (isLost(e)) lost(reopen());
    if (dialect_.isSQLite()) sqliteFileFault(e);
    const Storage storage = storageFault(settings_.backend, e);
    if (storage != Storage::None)
        throw AppError(QString(),
                       storageMessage(storage, storagePlace(int(storage)), userMessage(e, params), true),
                       dbErrStorage);
    const QString code = e.nativeErrorCode();
    int number = -1;
    if (settings_.backend == Backend::PostgreSQL) {
        if (code == QLatin1String("40001") || code == QLatin1String("40P01"))
            number = dbErrConflict;
        else if (code == QLatin1String("42501"))
            number = dbErrPermission;
        // A lock waited for past kLockWaitSeconds, and a statement the
        // server stopped (at the command timeout, or cancelled by another
        // session; its SQLSTATE stays its number, by which the password
        // checks tell a cancel apart), in the program's words: the
        // connection is whole, and a save says what became of it.
        else if (code == QLatin1String("55P03"))
            throw AppError(QString(), heldMessage(), dbErrHeld);
        else if (code == QLatin1String("57014"))
            throw AppError(QString(), stoppedMessage(statementSent_.isValid() ? statementSent_.elapsed() : 0),
                           57014);
    } else {
        // SQLITE_BUSY and SQLITE_LOCKED (with their extended codes): another
        // program held the data folder's files past the bound of the wait.
        // Not a conflict to run the save again for: the bound is the whole
        // save's.
        if (lockedOut(e))
            throw AppError(QString(), folderHeldMessage(txDepth_ > 0 || saveUntil_.has_value()),
                           dbErrHeld);
        const int primary = code.toInt() & 0xff;
        if (primary == 3 || primary == 23) number = dbErrPermission;
    }
    if (number == -1) {
        bool ok = false;
        const int n = code.toInt(&ok);
        if (ok) number = n;
    }
    throw AppError(QString(), userMessage(e, params), number);
}

QString Connection::storagePlace(int kind) {
    if (!dialect_.isSQLite())
        return QStringLiteral("the PostgreSQL server %1:%2").arg(settings_.host).arg(settings_.port);
    const QString folder = QDir::toNativeSeparators(QDir(settings_.dataFolder).absolutePath());
    if (Storage(kind) == Storage::Damaged) {
        // The fault does not say which file; the check does, and is paid for
        // only when a file is damaged.
        const QStringList files = damagedFiles();
        if (!files.isEmpty())
            return QStringLiteral("the database file %1")
                .arg(QDir::toNativeSeparators(
                    QDir(settings_.dataFolder).absoluteFilePath(files.join(QStringLiteral(", ")))));
        return QStringLiteral("a database file in the data folder %1").arg(folder);
    }
    return QStringLiteral("the data folder %1").arg(folder);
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

Connection::Statement& Connection::run(const QString& sql, const Params& params,
                                       std::optional<Statement>& local, const Reader& read,
                                       const QString& planFor) {
    if (observer_ || trace_) trace(sql, params);
    for (const QVariant& v : params)
        if (holdsNul(v)) throw AppError(QString(), kNul);
    // Inside a transaction the data folder is looked at when it began and
    // before it commits (and when a statement fails, see fail()): a folder
    // gone half-way stops the save at its COMMIT, rolled back whole, as it
    // would have at its next statement.  The look is a system call, which
    // on every statement of a long save was worth avoiding.  Statements
    // read as one (ReadAsOne) look at it at the first of them.
    checkUsable(txDepth_ == 0 ? readAsOne_ == 0 || !placeLooked_ : sql == QLatin1String("COMMIT"));
    if (readAsOne_ > 0) placeLooked_ = true;
    // A write outside a save keeps checked only the files that were whole
    // just before it (see startIntegrityCheck): each file as it was then.
    std::optional<FileStamps> before;
    if (integrity_ && txDepth_ == 0 && !sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
        !sql.startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive)) {
        integrity_->forgetWrites();
        before = lookAtFiles();
    }
    statementSent_.start();
    if (params.isEmpty()) {
        // Nothing to bind: run it as it stands (PostgreSQL cannot prepare
        // BEGIN, DDL and the like).
        if (changesSchema(sql)) ++schemaChanges_;
        local.emplace(database());
        QSqlQuery& q = local->query;
        if (!dialect_.isSQLite()) q.setForwardOnly(!answerWhole(sql));
        bool ok = false;
        const auto attempt = [&] {
            ok = q.exec(sql);
            if (ok && read) read(*local);
            return ok;
        };
        serverCall(attempt);
        if (!ok && lockedOut(q.lastError())) waitOutLock(attempt);
        if (!ok) {
            const QSqlError e = q.lastError();
            local.reset();
            fail(e, sql, params);
        }
        if (before) ownWrite(*before);
        return *local;
    }
    Statement& s = prepared(sql, planFor);
    QSqlQuery& q = s.query;
    // Between two runs the statement is inactive: how its answer is taken
    // may change from one to the next.
    if (!dialect_.isSQLite()) q.setForwardOnly(rowsAsTheyCome_);
    for (int i = 0; i < params.size(); ++i) bind(q, i, params.at(i));
    bool ok = false;
    const auto attempt = [&] {
        ok = q.exec();
        if (ok && read) read(s);
        return ok;
    };
    serverCall(attempt);
    if (!ok && lockedOut(q.lastError())) waitOutLock(attempt);
    if (!ok) {
        // The prepared statement stays usable for the next call.
        const QSqlError e = q.lastError();
        finish(q);
        fail(e, sql, params);
    }
    if (before) ownWrite(*before);
    return s;
}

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

void Connection::waitForServer(const std::function<void()>& call) {
    // The windows are served while a statement waits for its answer; one
    // of their handlers cannot use the connection meanwhile, as its driver
    // is half-way through that statement.
    if (answering_)
        throw AppError(
            QString(),
            QStringLiteral("The program was waiting for the hospital database server to answer, so "
                           "what was asked meanwhile was not done.  Please do it again."));
    answering_ = true;
    const auto answered = qScopeGuard([this] { answering_ = false; });
    const int socket = LibPq::get().socket(pgconn_);
    if (openingStatements_ > 0) {
        if (openingStalled_) throw stalledSession(settings_, connectTimeout());
        openingStalled_ = ServerWait::runHere(socket, connectTimeout(), call);
        return;
    }
    ServerWait::runHere(socket, commandTimeout_, call);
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

int Connection::execute(const QString& sql, const Params& params) {
    std::optional<Statement> local;
    int affected = 0;
    run(sql, params, local, [&](Statement& s) {
        affected = s.query.numRowsAffected();
        s.query.finish();
    });
    return affected;
}

QVariant Connection::scalar(const QString& sql, const Params& params) {
    Recordset rs = query(sql, params);
    if (rs.eof() || rs.fieldCount() == 0) return QVariant();
    return rs.field(0);
}

QStringList Connection::tableNames(const QString& database) {
    if (!hospitalDatabases().contains(database, Qt::CaseInsensitive))
        throw AppError(QString(), QStringLiteral("There is no hospital database %1.").arg(database));
    const Recordset rs =
        dialect_.isSQLite()
            ? query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'").arg(database))
            : query(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = ?"),
                    {database.toLower()});
    QStringList names;
    for (int row = 0; row < rs.recordCount(); ++row) names << rs.value(row, 0).toString().toLower();
    return names;
}

Recordset Connection::call(const QString& procedure, const Params& params) {
    return ProcedureRegistry::run(*this, procedure, params);
}

namespace {

// The statement with its "?" marks numbered as PostgreSQL's protocol wants
// them ("$1", "$2"...); a mark inside a quoted literal stays.
QByteArray numberedMarks(const QString& sql) {
    QString out;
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

}  // namespace

Recordset Connection::queryApart(const QString& sql, const Params& params) {
    if (dialect_.isSQLite()) return query(sql, params);
    if (observer_ || trace_) trace(sql, params);
    for (const QVariant& v : params)
        if (holdsNul(v)) throw AppError(QString(), kNul);
    const QByteArray text = numberedMarks(sql);
    std::vector<QByteArray> values;
    std::vector<const char*> pointers;
    values.reserve(params.size());
    for (const QVariant& v : params) {
        values.push_back(v.isNull() ? QByteArray() : v.toString().toUtf8());
        pointers.push_back(v.isNull() ? nullptr : values.back().constData());
    }
    const LibPq& pq = LibPq::get();
    // A session closed under it is opened again once.
    for (int attempt = 0;; ++attempt) {
        if (!apart_ || pq.status(apart_) != CONNECTION_OK) {
            if (apart_) pq.finish(apart_);
            PqParameters parameters(settings_, applicationName(hostId_.value_or(QString())));
            parameters.add("options", sessionOptions(kPasswordCheckTimeoutMs));
            if (!settings_.password.isEmpty()) parameters.add("password", settings_.password);
            // libpq ends the opening's waits at the connect timeout.
            ServerWait::run(-1, 0, [&] { apart_ = pq.connectdbParams(parameters.keys(), parameters.values(), 0); });
            if (pq.status(apart_) != CONNECTION_OK &&
                refusedZone(QString::fromUtf8(pq.errorMessage(apart_)))) {
                pq.finish(apart_);
                apart_ = nullptr;
                continue;
            }
            if (pq.status(apart_) != CONNECTION_OK) {
                pq.finish(apart_);
                apart_ = nullptr;
                lastFailedStatement_ = sql;
                lost(false);
            }
            pq.setNoticeProcessor(
                apart_, [](void*, const char*) {}, nullptr);
            ServerWait::run(pq.socket(apart_), connectTimeout(), [&] {
                pq.clear(pq.execParams(apart_, kRoleDefaultsUndone.toUtf8().constData(), 0, nullptr, nullptr,
                                       nullptr, nullptr, 0));
            });
        }
        PGresult* r = nullptr;
        ServerWait::run(pq.socket(apart_), kPasswordCheckTimeoutMs / 1000, [&] {
            r = pq.execParams(apart_, text.constData(), int(pointers.size()), nullptr, pointers.data(), nullptr,
                              nullptr, 0);
        });
        const ExecStatusType status = pq.resultStatus(r);
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
            QStringList columns;
            const int n = pq.nfields(r);
            for (int i = 0; i < n; ++i) columns << QString::fromUtf8(pq.fname(r, i));
            RecordsetBuilder out(columns);
            for (int row = 0; row < pq.ntuples(r); ++row)
                for (int i = 0; i < n; ++i)
                    out << (pq.getisnull(r, row, i) ? QVariant(QMetaType::fromType<QString>())
                                                    : QVariant(QString::fromUtf8(pq.getvalue(r, row, i))));
            pq.clear(r);
            return out.finish();
        }
        const auto field = [r, &pq](int code) {
            const char* v = r ? pq.resultErrorField(r, code) : nullptr;
            return v ? QString::fromUtf8(v) : QString();
        };
        const QString state = field(PG_DIAG_SQLSTATE);
        QString message = field(PG_DIAG_MESSAGE_PRIMARY);
        if (message.isEmpty()) message = QString::fromUtf8(pq.errorMessage(apart_)).trimmed();
        pq.clear(r);
        if (pq.status(apart_) != CONNECTION_OK) {
            if (attempt == 0) continue;
            lastFailedStatement_ = sql;
            lost(false);
        }
        fail(QSqlError(QString(), message, QSqlError::StatementError, state), sql, params);
    }
}

void Connection::keep(const QString& key, const QVariant& value) {
    if (txDepth_ > 0) kept_.insert(key, value);
}

std::optional<QVariant> Connection::kept(const QString& key) const {
    const auto it = kept_.constFind(key);
    if (it == kept_.constEnd()) return std::nullopt;
    return *it;
}

}  // namespace db
