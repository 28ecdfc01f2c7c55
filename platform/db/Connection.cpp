#include "platform/db/Connection.h"

#include <dirent.h>
#include <poll.h>
#include <sys/stat.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>
#include <QThread>
#include <QTimeZone>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/CheckedFiles.h"
#include "platform/db/LibPq.h"
#include "platform/db/PathWatch.h"
#include "platform/db/Procedures.h"
#include "platform/db/ValueCheck.h"
#include "platform/db/WriteWatch.h"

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
            q.bindValue(index, v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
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

// A line of the server's without the severity it starts with.
QString withoutSeverity(const QString& line) {
    QString text = line.trimmed();
    for (const char* prefix : {"ERROR:", "FATAL:", "PANIC:"})
        if (text.startsWith(QLatin1String(prefix))) text = text.mid(int(qstrlen(prefix))).trimmed();
    return text;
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

// libpq's own words for why a connection was refused, first line only.
QString openReason(QString text) {
    const int failed = int(text.indexOf(QLatin1String(" failed: ")));
    if (text.startsWith(QLatin1String("connection to server")) && failed > 0) text = text.mid(failed + 9);
    return withoutSeverity(text.section(QLatin1Char('\n'), 0, 0));
}

// The storage faults told in the user's words (dbErrStorage).
enum class Storage { None, Full, ReadOnly, DiskFault, Damaged };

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

const QString kNul = QStringLiteral(
    "The text entered holds a character that cannot be stored (a NUL character).  Please remove it and try "
    "again.");

}  // namespace

// ---------------------------------------------------------------------------
// The files of a SQLite data folder: what each is, whether it is whole
// (Connection::startIntegrityCheck), and whether it is still the file the
// connection has open.

// What is wrong with a file of the data folder, beyond what a statement
// meets: a file that is not there, holds nothing, is not the hospital
// database it is named after, or whose pages SQLite's quick check finds
// damaged.
enum class FileFault { None, Missing, Empty, Foreign, Damaged };

struct FaultyFile {
    QString file;  // "Inventory.db"
    FileFault fault = FileFault::None;
};

namespace {

// The time zone the server converts times in: the workstation's, whose
// clock gives the times the program writes (Connection::serverNow), by its
// name in the time-zone database; UTC when the workstation names none, or
// once a server did not know the name (zoneRefused).
std::atomic_bool zoneRefused = false;
QString sessionTimeZone() {
    static const QString zone = [] {
        static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_+-]*(/[A-Za-z0-9_+-]+)*$"));
        const QString id = QString::fromLatin1(QTimeZone::systemTimeZoneId());
        return name.match(id).hasMatch() ? id : QStringLiteral("UTC");
    }();
    return zoneRefused ? QStringLiteral("UTC") : zone;
}

// Whether a connection failed with `error` because the server does not know
// the workstation's time zone (a server whose time-zone database is older
// than the workstation's): the next one is then opened in UTC.
bool refusedZone(const QString& error) {
    if (zoneRefused || !error.contains(QLatin1String("\"TimeZone\""))) return false;
    zoneRefused = true;
    return true;
}

// What the program's sessions on a PostgreSQL server rely on, given as they
// connect (libpq's "options"): the server takes these over the defaults of
// the role and of the database, which any session of the program role may
// change for every workstation (ALTER ROLE ... SET).  No timeout cuts a
// statement, a wait for a lock or a session unless the program asked for
// it, and no error ends the session; a transaction writes, reads what is
// committed and is on disk once told committed; names, literals, numbers,
// dates ("03/09/2026" is March 9) and times read as the program writes
// them, "= NULL" is never true, and a table with row policies is read
// under them rather than refused; the server logs no value of a statement (a
// password check's proof) and no plan that holds one; warnings and errors
// only reach the program; and no statement is compiled (JIT: the program's
// statements are short look-ups and writes whose planned cost grows with
// the hospital's history, not with what they read).  No library is loaded
// into the session as it starts (local_preload_libraries: one that cannot
// be loaded refuses every session of the role, before anything could set
// it back).  Every other setting the role's defaults give goes back to the
// server's built-in value once the session is open (kRoleDefaultsUndone).
QString sessionOptions(int statementTimeoutMs) {
    const QStringList settings = {QStringLiteral("statement_timeout=%1").arg(statementTimeoutMs),
                                  QStringLiteral("lock_timeout=0"),
                                  QStringLiteral("idle_in_transaction_session_timeout=0"),
                                  QStringLiteral("idle_session_timeout=0"),
                                  QStringLiteral("exit_on_error=off"),
                                  QStringLiteral("default_transaction_isolation=read\\ committed"),
                                  QStringLiteral("default_transaction_read_only=off"),
                                  QStringLiteral("synchronous_commit=on"),
                                  QStringLiteral("search_path=\"$user\",public"),
                                  QStringLiteral("standard_conforming_strings=on"),
                                  QStringLiteral("extra_float_digits=1"),
                                  QStringLiteral("DateStyle=ISO,MDY"),
                                  QStringLiteral("IntervalStyle=postgres"),
                                  QStringLiteral("TimeZone=") + sessionTimeZone(),
                                  QStringLiteral("transform_null_equals=off"),
                                  QStringLiteral("row_security=on"),
                                  QStringLiteral("log_parameter_max_length_on_error=0"),
                                  QStringLiteral("debug_print_parse=off"),
                                  QStringLiteral("debug_print_rewritten=off"),
                                  QStringLiteral("debug_print_plan=off"),
                                  QStringLiteral("client_min_messages=warning"),
                                  QStringLiteral("jit=off"),
                                  QStringLiteral("local_preload_libraries=")};
    return QStringLiteral("-c ") + settings.join(QStringLiteral(" -c "));
}

// Run first on a session just opened: every setting that the program role's
// defaults gave (ALTER ROLE ... [IN DATABASE ...] SET, which any session of
// the program role may give) and the options above do not, back to the
// server's built-in value: the planner's methods and costs (enable_*,
// random_page_cost...), its memory (work_mem), plan caching, the network's
// timeouts, the locale of formatted numbers and the like.  The database's
// and the server's own settings, which only their owners give, stay.  One
// statement, read with the session's process id.
// (pg_settings' own function: the view costs a fresh session more to plan.)
const QString kRoleDefaultsUndone = QStringLiteral(
    "SELECT pg_backend_pid(), (SELECT count(set_config(s.name, s.boot_val, false)) "
    "FROM pg_catalog.pg_show_all_settings() s "
    "WHERE s.source IN ('user', 'database user') AND s.context = 'user' AND s.boot_val IS NOT NULL)");

// How long the session of the password checks lets a check run.
constexpr int kPasswordCheckTimeoutMs = 30000;

// How long opening a session on a PostgreSQL server waits for it to answer
// (Connection::connectTimeout).
std::atomic_int connectTimeoutS = 10;

// The workstation's name: the settings', else the machine's.
QString workstationId(const ConnectionSettings& settings) {
    return settings.workstation.isEmpty() ? QSysInfo::machineHostName().trimmed() : settings.workstation;
}

// libpq's parameters of a connection to the server `settings` name, as
// PQconnectdbParams and PQconnectStartParams take them.
class PqParameters {
public:
    PqParameters(const ConnectionSettings& settings, const QString& application) {
        add("host", settings.host);
        add("port", QString::number(settings.port));
        add("dbname", settings.databaseName);
        add("user", settings.user);
        add("application_name", application);
        add("connect_timeout", QString::number(connectTimeoutS.load()));
        add("client_encoding", QStringLiteral("UTF8"));
    }
    void add(const char* key, const QString& value) {
        keys_.push_back(key);
        values_.push_back(value.toUtf8());
    }
    // Null-terminated; valid while this object is unchanged.
    const char* const* keys() {
        finish();
        return keyPointers_.data();
    }
    const char* const* values() {
        finish();
        return valuePointers_.data();
    }

private:
    void finish() {
        if (keyPointers_.size() == keys_.size() + 1) return;
        keyPointers_ = keys_;
        keyPointers_.push_back(nullptr);
        valuePointers_.clear();
        for (const QByteArray& v : values_) valuePointers_.push_back(v.constData());
        valuePointers_.push_back(nullptr);
    }
    std::vector<const char*> keys_;
    std::vector<QByteArray> values_;
    std::vector<const char*> keyPointers_, valuePointers_;
};

// ---- Why no session could be opened on a PostgreSQL server, in the
// program's words: the log-on window and pharmacy-db tell these.

const QString kOpenSource = QStringLiteral("Connection.open");

// The server as the messages name it.
QString serverText(const ConnectionSettings& s) {
    // libpq then takes the server of this machine, through its socket.
    if (s.host.isEmpty()) return QStringLiteral("of this machine (port %1)").arg(s.port);
    return QStringLiteral("%1:%2").arg(s.host).arg(s.port);
}

QString secondsText(int seconds) {
    return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
}

// How far an opening got before the server stopped answering.
enum class Reached { Nothing, Connection, LogOn, Session };

AppError stalledOpening(const ConnectionSettings& s, Reached reached, int seconds) {
    QString text;
    switch (reached) {
        case Reached::Nothing:
            text = QStringLiteral("The PostgreSQL server %1 (database %2) did not answer within %3");
            break;
        case Reached::Connection:
            text = QStringLiteral(
                "The PostgreSQL server %1 (database %2) took the connection but did not answer the log-on "
                "within %3");
            break;
        case Reached::LogOn:
            text = QStringLiteral(
                "The PostgreSQL server %1 (database %2) accepted the log-on of the role %4 but did not open "
                "its session within %3");
            break;
        case Reached::Session:
            text = QStringLiteral(
                "The PostgreSQL server %1 (database %2) opened the session of the role %4 but did not "
                "answer its first statements within %3");
            break;
    }
    text = text.arg(serverText(s), s.databaseName, secondsText(seconds));
    if (reached == Reached::LogOn || reached == Reached::Session) text = text.arg(s.user);
    return AppError(kOpenSource,
                    text + QStringLiteral(": it is stopped or overloaded, or a firewall or the network keeps "
                                          "its answers away.  Ask the EDP staff to check the server and the "
                                          "network."));
}

// From libpq's words (`text`, its whole message) for a session it could
// not open.
AppError openFailure(const ConnectionSettings& s, const QString& text) {
    const QString reason = openReason(text);
    const QString lower = text.toLower();
    const auto has = [&lower](const char* words) { return lower.contains(QLatin1String(words)); };
    const QString server = serverText(s);
    const auto fail = [](const QString& message) { return AppError(kOpenSource, message); };
    if (has("no password supplied"))
        return fail(
            QStringLiteral("The PostgreSQL server %1 refused the log-on of the role %2 to the database "
                           "%3: the password is missing or wrong.  This workstation's settings give no "
                           "password for the role (nor does ~/.pgpass): give it with \"pharmacy-db "
                           "configure --force --password -\".")
                .arg(server, s.user, s.databaseName));
    // Any session of the role may change the role's password.
    if (has("password authentication failed"))
        return fail(
            QStringLiteral("The PostgreSQL server %1 refused the log-on of the role %2 to the database "
                           "%3: the password is missing or wrong.  When the role's password was changed "
                           "(any workstation may change it), the server's superuser puts back the one "
                           "the workstations' settings hold, with ALTER ROLE %2 PASSWORD '...' (see the "
                           "README's PostgreSQL section); the workstations then connect again as they "
                           "are.  A password given to the role on purpose goes to every workstation "
                           "with \"pharmacy-db configure --force --password -\".")
                .arg(server, s.user, s.databaseName));
    if (has("authentication failed"))
        return fail(
            QStringLiteral("The PostgreSQL server %1 refused the log-on of the role %2 to the database "
                           "%3 (%4).")
                .arg(server, s.user, s.databaseName, reason));
    // A library that the settings of the role (or of the database) load
    // into every session as it starts: the session is refused after the
    // log-on, whoever connects as the role.
    if (has("could not access file") || has("could not load library")) {
        static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
        const QString library = quoted.match(reason).captured(1);
        return fail(QStringLiteral("The PostgreSQL server %1 took the log-on of the role %2 but refused its "
                                   "session: a setting given to the role (or to the database %3) loads a "
                                   "library into every session as it starts, and the library %4 cannot be "
                                   "loaded.  The server's superuser sees these settings with SELECT * FROM "
                                   "pg_db_role_setting, and removes the role's with ALTER ROLE %2 RESET ALL "
                                   "and ALTER ROLE %2 IN DATABASE %3 RESET ALL.")
                        .arg(server, s.user, s.databaseName,
                             library.isEmpty() ? QStringLiteral("it names")
                                               : QLatin1Char('"') + library + QLatin1Char('"')));
    }
    if (has("role \"") && has("does not exist"))
        return fail(QStringLiteral("The PostgreSQL server %1 has no role %2 (%3).  Create the roles as the "
                                   "README's PostgreSQL section shows.")
                        .arg(server, s.user, reason));
    if (has("database \"") && has("does not exist"))
        return fail(
            QStringLiteral("The PostgreSQL server %1 has no database %2 (%3).  Create it, owned by the "
                           "owner role, as the README's PostgreSQL section shows.")
                .arg(server, s.databaseName, reason));
    if (has("permission denied") || has("not permitted"))
        return fail(
            QStringLiteral("The role %1 may not connect to the database %2 on the PostgreSQL server %3: "
                           "%4")
                .arg(s.user, s.databaseName, server, reason));
    // The server could not be reached, or ended the opening.
    const QString at = QStringLiteral("The PostgreSQL server %1 (database %2)").arg(server, s.databaseName);
    if (has("timeout expired")) return stalledOpening(s, Reached::Nothing, connectTimeoutS);
    if (has("connection refused") || has("no such file or directory"))
        return fail(at +
                    QStringLiteral(" cannot be reached: nothing takes connections there (no server runs at "
                                   "that address and port, or it takes none from the network).  Ask the "
                                   "EDP staff to check the server and the settings."));
    if (has("could not translate host name") || has("name or service not known") ||
        has("temporary failure in name resolution"))
        return fail(at +
                    QStringLiteral(" cannot be reached: the name %1 is not known on the network, so the "
                                   "server's address is unknown.  Ask the EDP staff to check the settings "
                                   "and the network.")
                        .arg(s.host));
    if (has("no route to host") || has("network is unreachable") || has("host is down"))
        return fail(at +
                    QStringLiteral(" cannot be reached: the network has no way to it.  Ask the EDP staff "
                                   "to check the network."));
    if (has("starting up") || has("shutting down") || has("in recovery mode") ||
        has("not yet accepting connections"))
        return fail(at + QStringLiteral(" is starting up or shutting down, and opens no session now.  Try "
                                        "again in a moment."));
    if (has("too many clients") || has("too many connections") || has("connection slots are reserved"))
        return fail(at +
                    QStringLiteral(" opens no more sessions: as many as it allows are open.  Ask the EDP "
                                   "staff to check the server."));
    if (has("server closed the connection") || has("connection reset") || has("broken pipe") ||
        has("could not receive data") || has("could not send data") || has("terminating connection"))
        return fail(at +
                    QStringLiteral(" ended the connection before the session was open: it was stopped or "
                                   "restarted just then, or it ends sessions it cannot serve.  Try again in "
                                   "a moment; if it goes on, ask the EDP staff to check the server."));
    return fail(at + QStringLiteral(" cannot be reached.  (The connection library said: %1)").arg(reason));
}

// ---- Trying an opening within a time limit (Connection::checkOpening).

// What Qt's PostgreSQL driver sends as it opens a connection, before the
// connection is the program's (QPSQLDriver::open): it asks the server's
// version and how it takes a backslash, and sets the encoding, the date
// style and the form of binary values it reads.
const char* const kDriverOpening[] = {"SELECT version()", "SELECT '\\\\' x",
                                      "SET CLIENT_ENCODING TO 'UNICODE'", "SET DATESTYLE TO 'ISO'",
                                      "SET bytea_output TO escape"};

Reached reachedAt(ConnStatusType status) {
    switch (status) {
        case CONNECTION_STARTED:
        case CONNECTION_NEEDED:
            return Reached::Nothing;
        case CONNECTION_AUTH_OK:
        case CONNECTION_SETENV:
        case CONNECTION_CHECK_WRITABLE:
        case CONNECTION_CONSUME:
        case CONNECTION_CHECK_TARGET:
        case CONNECTION_CHECK_STANDBY:
            return Reached::LogOn;
        case CONNECTION_OK:
            return Reached::Session;
        default:
            // Connected: the log-on (or the question whether to encrypt)
            // waits for the server's answer.
            return Reached::Connection;
    }
}

// One try at the opening of a session, on a libpq connection that never
// blocks: every wait for the server ends at the deadline.
class OpeningTry {
public:
    using Clock = std::chrono::steady_clock;
    enum class Outcome { Passed, Failed, Stalled };

    // `reached` follows how far the try got, for another thread to read.
    OpeningTry(const LibPq& pq, Clock::time_point deadline, std::atomic<Reached>& reached)
        : pq_(pq), deadline_(deadline), reached_(reached) {}
    ~OpeningTry() {
        if (conn_) pq_.finish(conn_);
    }
    OpeningTry(const OpeningTry&) = delete;
    OpeningTry& operator=(const OpeningTry&) = delete;

    Outcome run(PqParameters& parameters, const QList<QByteArray>& statements) {
        conn_ = pq_.connectStartParams(parameters.keys(), parameters.values(), 0);
        if (!conn_) {
            error_ = QStringLiteral("out of memory");
            return Outcome::Failed;
        }
        // The role's defaults may give warnings; nobody reads them here.
        pq_.setNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
        if (pq_.status(conn_) == CONNECTION_BAD) return failed();
        for (PostgresPollingStatusType polled = PGRES_POLLING_WRITING; polled != PGRES_POLLING_OK;) {
            if (polled == PGRES_POLLING_FAILED) return failed();
            reached_ = reachedAt(pq_.status(conn_));
            if (!wait(polled == PGRES_POLLING_READING ? POLLIN : POLLOUT)) return Outcome::Stalled;
            polled = pq_.connectPoll(conn_);
        }
        reached_ = Reached::Session;
        if (pq_.setnonblocking(conn_, 1) != 0) return failed();
        for (const QByteArray& sql : statements) {
            if (!pq_.sendQuery(conn_, sql.constData())) return failed();
            for (int unsent; (unsent = pq_.flush(conn_)) != 0;) {
                if (unsent < 0) return failed();
                if (!wait(POLLIN | POLLOUT)) return Outcome::Stalled;
                if (!pq_.consumeInput(conn_)) return failed();
            }
            // A statement's error is the driver's to pass over, as it does;
            // a session the server ended is not.
            for (;;) {
                while (pq_.isBusy(conn_)) {
                    if (!wait(POLLIN)) return Outcome::Stalled;
                    if (!pq_.consumeInput(conn_)) return failed();
                }
                PGresult* result = pq_.getResult(conn_);
                if (!result) break;
                pq_.clear(result);
            }
            if (pq_.status(conn_) != CONNECTION_OK) return failed();
        }
        return Outcome::Passed;
    }
    // libpq's words for a try that failed.
    QString error() const { return error_; }

private:
    Outcome failed() {
        error_ = QString::fromUtf8(pq_.errorMessage(conn_)).trimmed();
        return Outcome::Failed;
    }
    // Until the connection's socket is ready for `events`; false at the
    // deadline.
    bool wait(short events) const {
        const int socket = pq_.socket(conn_);
        // No socket: libpq tells why at the next step.
        if (socket < 0) return true;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
            if (left <= 0) return false;
            pollfd watched{socket, events, 0};
            const int ready = ::poll(&watched, 1, int(std::min<qint64>(left, INT_MAX)));
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) return true;
        }
    }

    const LibPq& pq_;
    const Clock::time_point deadline_;
    pg_conn* conn_ = nullptr;
    QString error_;
    std::atomic<Reached>& reached_;
};

// The opening that open() makes, tried as Connection::checkOpening says;
// nothing when it went through.  `reached` follows how far it got.
std::optional<AppError> tryOpening(const ConnectionSettings& settings, const QString& application,
                                   int seconds, std::atomic<Reached>& reached) {
    const LibPq* pq = nullptr;
    try {
        pq = &LibPq::get();
    } catch (const AppError&) {
        // Without libpq Qt's driver cannot open either: open() tells so.
        return std::nullopt;
    }
    QList<QByteArray> statements;
    for (const char* sql : kDriverOpening) statements << QByteArray(sql);
    statements << kRoleDefaultsUndone.toUtf8();
    const auto deadline = OpeningTry::Clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        PqParameters parameters(settings, application);
        parameters.add("options", sessionOptions(0));
        if (!settings.password.isEmpty()) parameters.add("password", settings.password);
        OpeningTry opening(*pq, deadline, reached);
        switch (opening.run(parameters, statements)) {
            case OpeningTry::Outcome::Passed:
                return std::nullopt;
            case OpeningTry::Outcome::Stalled:
                return stalledOpening(settings, reached, seconds);
            case OpeningTry::Outcome::Failed:
                // A server that does not know the workstation's time zone
                // takes the next opening in UTC.
                if (refusedZone(opening.error())) continue;
                return openFailure(settings, opening.error());
        }
    }
}

// The files, the main one first, in the order they are attached.
const QStringList& dataFiles() {
    static const QStringList files = [] {
        QStringList f{QStringLiteral("pharmacy.db")};
        for (const QString& name : hospitalDatabases()) f << name + QStringLiteral(".db");
        return f;
    }();
    return files;
}

// The paths of the files of `folder`, in the same order.
QStringList filePaths(const QString& folder) {
    QStringList paths;
    const QDir dir(folder);
    for (const QString& f : dataFiles()) paths << dir.absoluteFilePath(f);
    return paths;
}

// The file `f` as this process has it open (SQLite keeps each file of a
// connection open): how many names it has (0: it was removed, and goes when
// it is closed) and where it is now (empty when that cannot be told, as
// when it was given another name and then lost the one it was opened by).
// Links -1: none of the files open is that file.
struct HeldFile {
    int links = -1;
    QString place;
};

HeldFile heldFile(const FileStamp& f) {
    HeldFile held;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return held;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        const QByteArray path = QByteArray("/proc/self/fd/") + entry->d_name;
        if (entry->d_name[0] != '.' && ::stat(path.constData(), &st) == 0 && qint64(st.st_dev) == f.device &&
            qint64(st.st_ino) == f.inode) {
            held.links = int(st.st_nlink);
            char target[PATH_MAX];
            const ssize_t n = ::readlink(path.constData(), target, sizeof target - 1);
            if (n > 0) {
                const QString place = QFile::decodeName(QByteArray(target, int(n)));
                // The system adds " (deleted)" to a name the file no longer has.
                if (place.startsWith(QLatin1Char('/')) && !place.endsWith(QLatin1String(" (deleted)")))
                    held.place = place;
            }
            break;
        }
    }
    ::closedir(dir);
    return held;
}

int linkCount(const FileStamp& f) {
    return heldFile(f).links;
}

QString nativePath(const QString& folder, const QString& file = QString()) {
    const QDir dir(folder);
    return QDir::toNativeSeparators(file.isEmpty() ? dir.absolutePath() : dir.absoluteFilePath(file));
}

// A file of the data folder that is no longer at its path but still exists
// under another name: moved away, not removed.  It holds what was saved
// into it up to then, the newest documents among them.
struct MovedFile {
    QString path;   // where it belongs
    QString place;  // where it is now; empty when that cannot be told
};

// The files of `folder`, opened as `opened`, that were moved away, as this
// process still has them open; none when the folder itself went.
QList<MovedFile> movedAway(const QString& folder, const FileStamps& opened) {
    QList<MovedFile> moved;
    const QDir dir(folder);
    if (!dir.exists()) return moved;
    for (int i = 0; i < dataFiles().size() && i < opened.size(); ++i) {
        if (!opened.at(i).exists() || FileStamp::of(dir.absoluteFilePath(dataFiles().at(i))).exists())
            continue;
        const HeldFile held = heldFile(opened.at(i));
        if (held.links > 0)
            moved << MovedFile{nativePath(folder, dataFiles().at(i)), QDir::toNativeSeparators(held.place)};
    }
    return moved;
}

// "The database file ... was moved away`when`: it is now ...."
QString movedSentence(const QList<MovedFile>& moved, const QString& when) {
    QStringList paths, places;
    for (const MovedFile& m : moved) {
        paths << m.path;
        places << (m.place.isEmpty() ? QStringLiteral("under another name") : m.place);
    }
    const bool one = moved.size() == 1;
    return QStringLiteral("%1 %2 %3 moved away%4: %5 now %6.")
        .arg(one ? QStringLiteral("The database file") : QStringLiteral("The database files"),
             paths.join(QStringLiteral(", ")), one ? QStringLiteral("was") : QStringLiteral("were"), when,
             one ? QStringLiteral("it is") : QStringLiteral("they are"), places.join(QStringLiteral(", ")));
}

// What to do about files moved away: put them back, never a backup.
QString movedAdvice(const QList<MovedFile>& moved) {
    return moved.size() == 1
               ? QStringLiteral(
                     "It holds the newest documents: ask the EDP staff to put it back where it was, not to "
                     "restore it from a backup, which would lose them; the program goes on once it is there "
                     "again.")
               : QStringLiteral(
                     "They hold the newest documents: ask the EDP staff to put them back where they were, "
                     "not to "
                     "restore them from a backup, which would lose them; the program goes on once they are "
                     "there again.");
}

// The fault of the file at `path`, which must hold `tables` (in small
// letters), read through a connection of its own (the session's keeps pages
// it read before in its cache).  `thorough`: every page read (SQLite's quick
// check), not only its list of tables.  A file that is only busy, or that
// this account may not read, is not called faulty: its statements say so.
FileFault fileFault(const QString& path, const QStringList& tables, bool thorough) {
    const FileStamp stamp = FileStamp::of(path);
    if (!stamp.exists()) return FileFault::Missing;
    // SQLite takes an empty file for an empty database: what the main file
    // is, and no hospital database.
    if (stamp.size == 0) return tables.isEmpty() ? FileFault::None : FileFault::Empty;
    const QString name = QStringLiteral("integrity-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    FileFault fault = FileFault::None;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=30000"));
        const auto damagedIf = [](const QSqlError& e) {
            return storageFault(Backend::SQLite, e) == Storage::Damaged ? FileFault::Damaged
                                                                        : FileFault::None;
        };
        if (!db.open()) {
            fault = damagedIf(db.lastError());
        } else {
            QSqlQuery q(db);
            if (!tables.isEmpty()) {
                if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
                    fault = damagedIf(q.lastError());
                } else {
                    QStringList there;
                    while (q.next()) there << q.value(0).toString().toLower();
                    for (const QString& t : tables)
                        if (!there.contains(t)) fault = FileFault::Foreign;
                }
            }
            if (fault == FileFault::None && thorough) {
                if (q.exec(QStringLiteral("PRAGMA quick_check(1)")))
                    fault = q.next() && q.value(0).toString() == QLatin1String("ok") ? FileFault::None
                                                                                     : FileFault::Damaged;
                else
                    fault = damagedIf(q.lastError());
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return fault;
}

// The faulty files in the user's words, naming each: what is wrong with
// them, and what to do.
QString faultMessage(const QString& folder, const QList<FaultyFile>& files, bool interrupted) {
    QStringList sentences;
    for (const FileFault kind :
         {FileFault::Missing, FileFault::Empty, FileFault::Foreign, FileFault::Damaged}) {
        QStringList paths;
        for (const FaultyFile& f : files)
            if (f.fault == kind) paths << nativePath(folder, f.file);
        if (paths.isEmpty()) continue;
        const char* what = kind == FileFault::Missing ? "is missing"
                           : kind == FileFault::Empty ? "is empty (it holds nothing at all)"
                           : kind == FileFault::Foreign
                               ? "does not hold the hospital database it is named after"
                               : "is damaged";
        sentences << QStringLiteral("The database file %1 %2.")
                         .arg(paths.join(QStringLiteral(", ")), QLatin1String(what));
    }
    QString text = sentences.join(QStringLiteral("  ")) +
                   QStringLiteral(
                       "  Stop working with the program and ask the EDP staff to restore it from the last "
                       "backup (\"pharmacy-db check\" tells every damaged file).");
    if (interrupted) text += QStringLiteral("  What you were doing was not completed.");
    return text;
}

// The tables each file must hold, as the schema declares them.
QList<QStringList> expectedTables() {
    QList<QStringList> tables{QStringList()};
    for (const QString& name : hospitalDatabases()) tables << declaredTables(name);
    return tables;
}

// Whether SQLite has a journal beside the file at `path`: a transaction
// that writes it is under way (or was cut off, and is undone by the next
// one).  SQLite keeps a file's journal beside the file a link leads to.
bool hasJournal(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    char real[PATH_MAX];
    const QByteArray file = ::realpath(name.constData(), real) ? QByteArray(real) : name;
    struct stat st {};
    return ::stat((file + "-journal").constData(), &st) == 0;
}

// The files of `folder` that are missing, empty or lack a table of their
// database (without reading every page).
QList<FaultyFile> misfits(const QString& folder) {
    QList<FaultyFile> faults;
    const QList<QStringList> tables = expectedTables();
    for (int i = 0; i < dataFiles().size(); ++i) {
        const FileFault fault = fileFault(QDir(folder).filePath(dataFiles().at(i)), tables.at(i), false);
        if (fault != FileFault::None) faults << FaultyFile{dataFiles().at(i), fault};
    }
    return faults;
}

}  // namespace

FileStamp FileStamp::of(const QString& path) {
    struct stat st {};
    FileStamp f;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return f;
    f.device = qint64(st.st_dev);
    f.inode = qint64(st.st_ino);
    f.size = qint64(st.st_size);
    f.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    f.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return f;
}

// A file counts as whole while it is as it was when a check last found it
// whole: any change by someone else since (a size, an inode or a time of
// its own) has it checked again before the next save.  The program's own
// writes keep whole only a file they wrote that was whole, unchanged by
// anyone else, just before them, is still that file, and that no other
// process wrote while they ran (Connection::ownWrite): a change made by
// someone else at the same moment leaves the same marks on a file as the
// program's own, and only the system can tell whose write it was.
class IntegrityWatch {
    // How long a change another program made is waited for its note.
    static constexpr int kNoteWaitMs = 50;

public:
    IntegrityWatch(const QString& folder, const FileStamps& now, Connection::DamageNotice notice)
        : folder_(QDir(folder).absolutePath()),
          tables_(expectedTables()),
          known_(now),
          checked_(folder_, int(dataFiles().size())),
          mustCheck_(dataFiles().size(), false),
          mapped_(dataFiles().size(), false),
          closingsTaken_(dataFiles().size(), 0),
          shared_(std::make_shared<Shared>()) {
        const CheckedFiles::Snapshot noted = checked_.read();
        for (int i = 0; i < closingsTaken_.size(); ++i) closingsTaken_[i] = noted.closings(i);
        shared_->notice = std::move(notice);
        std::shared_ptr<Shared> shared = shared_;
        thread_ = std::thread([shared, folder = folder_, tables = tables_] {
            QList<FaultyFile> found;
            for (int i = 0; i < dataFiles().size(); ++i) {
                {
                    std::lock_guard lock(shared->m);
                    if (shared->stop) break;
                }
                const FileFault fault =
                    fileFault(QDir(folder).filePath(dataFiles().at(i)), tables.at(i), true);
                if (fault != FileFault::None) found << FaultyFile{dataFiles().at(i), fault};
            }
            {
                std::lock_guard lock(shared->m);
                shared->faults += found;
                shared->done = true;
            }
            shared->cv.notify_all();
            // The notice is heard on the program's own thread.
            if (!found.isEmpty() && QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [shared, folder] { tell(*shared, folder); },
                    Qt::QueuedConnection);
        });
    }
    ~IntegrityWatch() {
        {
            std::lock_guard lock(shared_->m);
            shared_->stop = true;
            shared_->notice = nullptr;
        }
        if (thread_.joinable()) thread_.join();
    }

    void setNotice(Connection::DamageNotice notice) {
        std::lock_guard lock(shared_->m);
        shared_->notice = std::move(notice);
    }

    bool checked() const {
        std::lock_guard lock(shared_->m);
        return shared_->done && (shared_->faults.isEmpty() || shared_->told);
    }

    // The faulty files, once the check begun at the start has ended, with
    // the files that changed since they were last known whole (`now`)
    // checked again: unless another program on the folder noted a file
    // whole as it is now (CheckedFiles), and no other process holds it
    // mapped for writing or let go of it after having it open for writing
    // (it may have written through a map, which changes no size or time).
    // `others`: false when they were looked at a moment ago, before the
    // save began; only the marks are looked at then.
    QList<FaultyFile> faults(const FileStamps& now, bool others) {
        std::unique_lock lock(shared_->m);
        shared_->cv.wait(lock, [this] { return shared_->done; });
        lock.unlock();
        if (others) lookAtOthers();
        QList<FaultyFile> again;
        QList<std::pair<int, FileStamp>> whole;
        for (int i = 0; i < dataFiles().size(); ++i) {
            const bool suspect = others && (mustCheck_.at(i) || mapped_.at(i));
            if (!suspect && now.at(i) == known_.at(i)) continue;
            const QString path = QDir(folder_).filePath(dataFiles().at(i));
            FileStamp stamp = now.at(i);
            if (!suspect) {
                const Note note = awaitNote(i, path, stamp);
                if (note == Note::Noted) {
                    known_[i] = stamp;
                    continue;
                }
                // Being written: looked at again once the save holds the
                // files, when no other program can be writing them.
                if (note == Note::Writing && others) continue;
            }
            known_[i] = stamp;
            mustCheck_[i] = false;
            ++checkedAgain_;
            const FileFault fault = fileFault(path, tables_.at(i), true);
            if (fault != FileFault::None)
                again << FaultyFile{dataFiles().at(i), fault};
            else if (!mapped_.at(i) && FileStamp::of(path) == stamp)
                whole << std::pair{i, stamp};
        }
        checked_.note(whole);
        add(again);
        lock.lock();
        return shared_->faults;
    }

    // The faults a statement met (a table missing from its file).
    void add(const QList<FaultyFile>& faults) {
        std::lock_guard lock(shared_->m);
        for (const FaultyFile& f : faults) {
            bool known = false;
            for (const FaultyFile& g : std::as_const(shared_->faults)) known = known || g.file == f.file;
            if (!known) shared_->faults << f;
        }
    }

    // Watches the writes to the files at `paths` (the files the connection
    // has open), from now on; what the watch before told and was not yet
    // looked at is kept.
    void watchWrites(const QStringList& paths) {
        if (writes_) {
            const QList<int> letGo = writes_->takeLetGo();
            for (int i = 0; i < letGo.size() && i < mustCheck_.size(); ++i)
                mustCheck_[i] = mustCheck_.at(i) || letGo.at(i) > 0;
        }
        writes_ = std::make_unique<WriteWatch>(paths);
    }
    // Just before the program closes the files: the other programs on the
    // folder are told that it lets go of them.
    void noteClosing() const { checked_.noteClosing(); }
    // Before a write of the program's own: what others wrote so far is for
    // the files' marks to tell.
    void forgetWrites() {
        if (writes_) writes_->forget();
    }

    // The program wrote the files `written` (every file when empty): such a
    // file stays known whole where it was so just before (`before`) and is
    // still the same file, and is then as it is `after`, unless another
    // process wrote to it meanwhile, let go of it after having it open for
    // writing, holds it mapped for writing, or that cannot be told.  A file
    // someone else changed stays to be checked, and so does every file the
    // program did not write.  What stays known whole is noted for the other
    // programs on the folder.
    void ownWrite(const FileStamps& before, const FileStamps& after, const QList<bool>& written) {
        if (!writes_ || !writes_->usable()) return;
        const QList<bool> others = writes_->othersWrote();
        // Something opened meanwhile may hold a file mapped for writing now.
        if (writes_->takeOpened()) mapped_ = writes_->mappedByOthers();
        QList<std::pair<int, FileStamp>> whole;
        for (int i = 0; i < dataFiles().size(); ++i)
            if ((written.isEmpty() || written.at(i)) && !others.at(i) && !mapped_.at(i) &&
                !mustCheck_.at(i) && before.at(i) == known_.at(i) && after.at(i).sameFile(before.at(i))) {
                if (after.at(i) != known_.at(i)) whole << std::pair{i, after.at(i)};
                known_[i] = after.at(i);
            }
        checked_.note(whole);
    }

    // How many times a file was checked again since the start.
    int checkedAgain() const { return checkedAgain_; }

    QString message(bool interrupted) const {
        std::lock_guard lock(shared_->m);
        return faultMessage(folder_, shared_->faults, interrupted);
    }

    // Tells the notice of the fault, once.
    void tellNow() { tell(*shared_, folder_); }

private:
    struct Shared {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        bool stop = false;
        bool told = false;
        QList<FaultyFile> faults;
        Connection::DamageNotice notice;
    };
    static void tell(Shared& shared, const QString& folder) {
        Connection::DamageNotice notice;
        QList<FaultyFile> faults;
        {
            std::lock_guard lock(shared.m);
            if (shared.told || shared.faults.isEmpty() || !shared.notice) return;
            shared.told = true;
            notice = shared.notice;
            faults = shared.faults;
        }
        notice(faultMessage(folder, faults, false));
    }

    // Whether a program on the folder noted file `index` (at `path`) whole
    // as it is now (`stamp`, followed as it changes).  A program notes what
    // it wrote right after its COMMIT: a change not noted yet is waited for
    // a moment; one still being made (its journal there) is told as such.
    enum class Note { Noted, Writing, NotNoted };
    Note awaitNote(int index, const QString& path, FileStamp& stamp) const {
        for (int waited = 0;; ++waited) {
            const CheckedFiles::Snapshot noted = checked_.read();
            if (noted.whole(index, stamp)) return Note::Noted;
            if (hasJournal(path)) return Note::Writing;
            // No program ever noted anything: none is about to.
            if (waited == kNoteWaitMs || !noted.found()) return Note::NotNoted;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stamp = FileStamp::of(path);
        }
    }

    // What other processes did to the files: the files they let go of
    // after having them open for writing are checked before the next save,
    // and so are those they hold mapped for writing, for as long as they do
    // (looked for again whenever something opened a file, and before each
    // save while one is mapped).
    void lookAtOthers() {
        if (!writes_) return;
        const QList<int> letGo = writes_->takeLetGo();
        if (std::any_of(letGo.cbegin(), letGo.cend(), [](int n) { return n > 0; })) {
            // A program on the folder that closed a file counted it first:
            // so many of the lettings go are theirs.
            const CheckedFiles::Snapshot noted = checked_.read();
            for (int i = 0; i < letGo.size(); ++i) {
                if (letGo.at(i) == 0) continue;
                const qint64 theirs = std::min<qint64>(
                    letGo.at(i), std::max<qint64>(0, noted.closings(i) - closingsTaken_.at(i)));
                closingsTaken_[i] += theirs;
                if (letGo.at(i) > theirs) mustCheck_[i] = true;
            }
        }
        if (writes_->takeOpened() || mapped_.contains(true)) mapped_ = writes_->mappedByOthers();
    }

    QString folder_;
    QList<QStringList> tables_;
    // Each file as it was when it was last known whole.
    FileStamps known_;
    // Who writes to the files the connection has open.
    std::unique_ptr<WriteWatch> writes_;
    // What the programs on the folder noted whole.
    CheckedFiles checked_;
    // The files to check before the next save whatever their marks say,
    // and those another process holds mapped for writing.
    QList<bool> mustCheck_, mapped_;
    // The closings of each file the other programs counted that were taken
    // for their letting go of it (those counted before this watch began
    // are for the programs that were watching then).
    QList<qint64> closingsTaken_;
    int checkedAgain_ = 0;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

void Connection::startIntegrityCheck() {
    if (!dialect_.isSQLite() || integrity_) return;
    integrity_ = std::make_unique<IntegrityWatch>(settings_.dataFolder, lookAtFiles(), damageNotice_);
    integrity_->watchWrites(filePaths(settings_.dataFolder));
}

void Connection::setDamageNotice(DamageNotice notice) {
    damageNotice_ = notice;
    if (integrity_) integrity_->setNotice(std::move(notice));
}

bool Connection::integrityChecked() const {
    return !integrity_ || integrity_->checked();
}

int Connection::filesCheckedAgain() const {
    return integrity_ ? integrity_->checkedAgain() : 0;
}

FileStamps Connection::lookAtFiles() const {
    FileStamps stamps;
    stamps.reserve(dataFiles().size());
    const QDir dir(settings_.dataFolder);
    for (const QString& f : dataFiles()) stamps << FileStamp::of(dir.absoluteFilePath(f));
    return stamps;
}

void Connection::noteClosing() {
    // Only for the files the other programs on the folder watch: those at
    // its path.
    if (integrity_ && isOpen() && !filesReplaced(lookAtFiles())) integrity_->noteClosing();
}

void Connection::ensureSound(const FileStamps& now, bool others) {
    if (!integrity_) return;
    if (integrity_->faults(now, others).isEmpty()) return;
    integrity_->tellNow();
    throw AppError(QString(), integrity_->message(true), dbErrStorage);
}

void Connection::ownWrite(const FileStamps& before, const QList<bool>& written) {
    if (integrity_) integrity_->ownWrite(before, lookAtFiles(), written);
}

bool Connection::filesReplaced(const FileStamps& now) const {
    for (int i = 0; i < now.size() && i < opened_.size(); ++i)
        if (!now.at(i).sameFile(opened_.at(i))) return true;
    return false;
}

void Connection::followFiles(const FileStamps& now) {
    if (!dialect_.isSQLite() || !filesReplaced(now)) return;
    // The files at the folder's path are not those this connection has
    // open (the folder or a file moved away, replaced by a copy): the work
    // goes on in what is there now.  A file that is not there at all is
    // for the check of the files to name, where it runs.
    if (integrity_ && QDir(settings_.dataFolder).exists())
        for (const FileStamp& s : now)
            if (!s.exists()) {
                // Unless it was moved away: it holds the newest documents.
                if (!movedAway(settings_.dataFolder, opened_).isEmpty()) lost(false);
                return;
            }
    if (!reopen()) lost(false);
}

namespace {

QString nothingKeptRestored() {
    return QStringLiteral(
        "The connection to the hospital database was interrupted as the save was being completed, and has "
        "been restored.  Nothing of the save was kept: please save again.");
}

QString changedWhileSaving(const QString& folder) {
    return QStringLiteral(
               "The data folder %1 was changed while saving: its database files were moved away or "
               "replaced, so nothing of the save was kept.  The program now works with the files the "
               "folder holds; check what you were saving and save it again (if nobody meant to change "
               "the folder, ask the EDP staff to look at it first).")
        .arg(folder);
}

}  // namespace

void Connection::checkFilesBeforeCommit(const FileStamps& now) {
    if (!filesReplaced(now)) return;
    // What the save wrote went into files that are no longer at their path:
    // committed, it would be kept where no one looks.  Nothing of it stays,
    // and the connection goes on with the files the folder holds now.
    {
        QSqlQuery q(database());
        q.exec(QStringLiteral("ROLLBACK"));
    }
    if (!reopen()) lost(false);
    throw AppError(QString(), changedWhileSaving(nativePath(settings_.dataFolder)), dbErrConnectionLost);
}

QList<bool> Connection::filesWritten() const {
    QList<bool> written;
    for (const QString& path : filePaths(settings_.dataFolder)) written << hasJournal(path);
    return written;
}

void Connection::commitFiles(const FileStamps& before, const QString& document) {
    // What the save changed is in a file only where SQLite made a journal
    // for it.
    const QList<bool> written = filesWritten();
    if (commitHook_) commitHook_();
    if (observer_ || trace_) trace(QStringLiteral("COMMIT"), {});
    QSqlError error;
    bool committed = false;
    {
        QSqlQuery q(database());
        committed = q.exec(QStringLiteral("COMMIT"));
        // A connection closed under the session sets no error.
        if (!committed)
            error = q.lastError().isValid()
                        ? q.lastError()
                        : QSqlError(QString(), QStringLiteral("The connection is closed."),
                                    QSqlError::ConnectionError);
    }
    // The files the save wrote are still the files at their path, or were
    // moved away or replaced while it committed (the folder swapped for a
    // copy or a copy mounted over it, a link pointed elsewhere), or removed.
    const FileStamps after = lookAtFiles();
    bool moved = false;
    bool removed = false;
    for (int i = 0; i < written.size(); ++i) {
        if (!written.at(i) || after.at(i).sameFile(opened_.at(i))) continue;
        if (linkCount(opened_.at(i)) == 0)
            removed = true;
        else
            moved = true;
    }
    if (!moved && !removed) {
        if (committed) {
            if (integrity_) integrity_->ownWrite(before, after, written);
            return;
        }
        const int generation = generation_;
        try {
            fail(error, QStringLiteral("COMMIT"), {});
        } catch (const AppError& e) {
            // The connection was lost and is back: a COMMIT that SQLite
            // refused kept nothing.
            if (e.number() != dbErrConnectionLost || generation_ == generation || broken_) throw;
            throw AppError(QString(), nothingKeptRestored(), dbErrConnectionLost);
        }
    }
    // A file the save wrote moved away with nothing put in its place: it
    // holds the save, if it was completed, and every document before it.
    // It is named with where it is now, to be put back, and the connection
    // keeps it open until it is (reopen()).
    const QList<MovedFile> away = movedAway(settings_.dataFolder, opened_);
    bool onlyMovedAway = !away.isEmpty();
    for (int i = 0; i < written.size(); ++i)
        if (written.at(i) && !after.at(i).sameFile(opened_.at(i)) &&
            (after.at(i).exists() || linkCount(opened_.at(i)) <= 0))
            onlyMovedAway = false;
    if (onlyMovedAway) {
        const QString it = away.size() == 1 ? QStringLiteral("it") : QStringLiteral("them");
        QString kept;
        if (!committed)
            kept = QStringLiteral("Nothing of the save was kept: save again once %1 back.")
                       .arg(away.size() == 1 ? QStringLiteral("it is") : QStringLiteral("they are"));
        else if (document.isEmpty())
            kept = QStringLiteral("The save was completed, and is in %1.").arg(it);
        else
            kept = QStringLiteral("The save was completed under number %1, and is in %2.").arg(document, it);
        const QString message = movedSentence(away, QStringLiteral(" as the save was being completed")) +
                                QStringLiteral("  ") + kept + QStringLiteral("  ") + movedAdvice(away);
        reopen();
        throw AppError(QString(), message, dbErrConnectionLost);
    }
    // The folder's path no longer leads to what the save wrote.  What is
    // at the path now is for the check of the files before the next save:
    // none of it was checked, and none of it is taken for the program's own.
    const QString folder = nativePath(settings_.dataFolder);
    const QDir dir(settings_.dataFolder);
    QStringList missing;
    if (dir.exists())
        for (const QString& f : dataFiles())
            if (!dir.exists(f)) missing << nativePath(settings_.dataFolder, f);
    const bool gone = !dir.exists() || !missing.isEmpty();
    QString message;
    if (committed && moved) {
        // Kept in the files as they were, wherever they are now.
        message =
            QStringLiteral(
                "The data folder %1 was changed as the save was being completed: its database files were "
                "moved away or replaced, so it is not known whether the save is on file.  %2  %3")
                .arg(folder,
                     document.isEmpty()
                         ? QStringLiteral("Before saving again, look for what you were saving.")
                         : QStringLiteral("Before saving again, look for it (number %1).").arg(document),
                     gone ? QStringLiteral("Ask the EDP staff to put the folder back where it was; the "
                                           "program goes on once it is there again, and checks its files "
                                           "before anything more is saved.")
                          : QStringLiteral("The program now works with the files the folder holds, and "
                                           "checks them before anything more is saved; if nobody meant to "
                                           "change the folder, ask the EDP staff to look at it."));
    } else if (gone) {
        // Committed into files that no longer exist, or not committed at
        // all: nothing of the save is anywhere.
        message =
            QStringLiteral(
                "%1 was %2 as the save was being completed, so nothing of the save was kept.  Ask the "
                "EDP staff to put it back where it was; the program goes on once it is there again.  "
                "Then save again.")
                .arg(dir.exists()
                         ? QStringLiteral("The database file %1").arg(missing.join(QStringLiteral(", ")))
                         : QStringLiteral("The data folder %1").arg(folder),
                     moved ? QStringLiteral("removed or moved away") : QStringLiteral("removed"));
    } else {
        message = changedWhileSaving(folder);
    }
    if (!committed) {
        QSqlQuery q(database());
        q.exec(QStringLiteral("ROLLBACK"));
    }
    reopen();
    throw AppError(QString(), message, dbErrConnectionLost);
}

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
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
}

void Connection::openSQLite(bool mustExist) {
    const QString folder = settings_.dataFolder;
    QDir dir(folder);
    const QString openSource = QStringLiteral("Connection.open");
    if (mustExist) {
        if (!dir.exists())
            throw AppError(openSource,
                           QStringLiteral("The data folder %1 does not exist.  Create the database with "
                                          "\"pharmacy-db init\" or \"pharmacy-db demo\".")
                               .arg(QDir::toNativeSeparators(folder)));
        for (const QString& name : hospitalDatabases() + QStringList{QStringLiteral("pharmacy")})
            if (!dir.exists(name + QStringLiteral(".db")))
                throw AppError(
                    openSource,
                    QStringLiteral("The data folder %1 holds no hospital database (%2.db is missing).  "
                                   "Create it with \"pharmacy-db init\" or \"pharmacy-db demo\".")
                        .arg(QDir::toNativeSeparators(folder), name));
        // SQLite would take a hospital file emptied to nothing for a new
        // database, whose tables are then missing at every statement.
        QList<FaultyFile> empty;
        for (const QString& name : hospitalDatabases()) {
            const QString f = name + QStringLiteral(".db");
            if (QFileInfo(dir.absoluteFilePath(f)).size() == 0) empty << FaultyFile{f, FileFault::Empty};
        }
        if (!empty.isEmpty()) throw AppError(openSource, faultMessage(folder, empty, false), dbErrStorage);
    } else if (!dir.exists() && !QDir().mkpath(folder)) {
        throw AppError(
            openSource,
            QStringLiteral("The data folder %1 cannot be created.").arg(QDir::toNativeSeparators(folder)));
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(dir.absoluteFilePath(QStringLiteral("pharmacy.db")));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!db.open())
        throw AppError(openSource, QStringLiteral("The database in %1 cannot be opened: %2")
                                       .arg(QDir::toNativeSeparators(folder), describe(db.lastError())));

    const QString folderName =
        QStringLiteral("the data folder %1").arg(QDir::toNativeSeparators(dir.absolutePath()));
    const auto fileName = [&](const QString& name) {
        return QStringLiteral("the database file %1")
            .arg(QDir::toNativeSeparators(dir.absoluteFilePath(name + QStringLiteral(".db"))));
    };
    // A file that cannot be used: a storage fault in the user's words, any
    // other failure in the database's.
    const auto refuse = [&](const QSqlError& e, const QString& file, const QString& otherwise) {
        const Storage kind = storageFault(Backend::SQLite, e);
        if (kind == Storage::None) throw AppError(openSource, otherwise.arg(describe(e)));
        throw AppError(openSource,
                       storageMessage(kind, kind == Storage::Damaged ? file : folderName, describe(e), false),
                       dbErrStorage);
    };
    // Rollback journal on every file: a save that touches several databases
    // then commits all of them or none (SQLite's multi-file commit needs it).
    auto pragma = [&](const QString& sql, const QString& file) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            refuse(q.lastError(), file,
                   QStringLiteral("The database in %1 cannot be used: %2")
                       .arg(QDir::toNativeSeparators(folder)));
    };
    pragma(QStringLiteral("PRAGMA journal_mode=DELETE"), fileName(QStringLiteral("pharmacy")));
    pragma(QStringLiteral("PRAGMA foreign_keys=ON"), fileName(QStringLiteral("pharmacy")));
    for (const QString& name : hospitalDatabases()) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(name));
        q.addBindValue(dir.absoluteFilePath(name + QStringLiteral(".db")));
        if (!q.exec())
            refuse(q.lastError(), fileName(name),
                   QStringLiteral("The database %1 in %2 cannot be opened: %3")
                       .arg(name, QDir::toNativeSeparators(folder)));
        pragma(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(name), fileName(name));
    }
    // A folder or file that cannot be written shows itself at the first
    // write, half-way through whatever the user does; say so at once.
    const auto readOnly = [&](const QString& place) {
        throw AppError(openSource, storageMessage(Storage::ReadOnly, place, QString(), false), dbErrStorage);
    };
    if (!QFileInfo(dir.absolutePath()).isWritable()) readOnly(folderName);
    if (mustExist)
        for (const QString& name : QStringList{QStringLiteral("pharmacy")} + hospitalDatabases())
            if (!QFileInfo(dir.absoluteFilePath(name + QStringLiteral(".db"))).isWritable())
                readOnly(fileName(name));
    driver_ = db.driver();
    opened_ = lookAtFiles();
    if (integrity_) integrity_->watchWrites(filePaths(folder));
    if (!place_) place_ = std::make_unique<PathWatch>(dir.absoluteFilePath(QStringLiteral("pharmacy.db")));
}

void Connection::checkOpening(const ConnectionSettings& settings, QObject* context, OpeningChecked done) {
    if (settings.backend != Backend::PostgreSQL) {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    const QString application = applicationName(workstationId(settings));
    const int seconds = connectTimeoutS;
    struct Check {
        std::atomic<Reached> reached{Reached::Nothing};
        std::optional<AppError> failure;  // written by the thread, read once it has finished
        bool told = false;                // on the thread of `context`
        OpeningChecked done;
        void tell(const std::optional<AppError>& failure) {
            if (std::exchange(told, true)) return;
            done(failure);
        }
    };
    auto check = std::make_shared<Check>();
    check->done = std::move(done);
    QThread* thread = QThread::create([settings, application, seconds, check] {
        check->failure = tryOpening(settings, application, seconds, check->reached);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, context, [check] { check->tell(check->failure); });
    // The thread ends its waits at the time limit, but not a look-up of the
    // server's name that the system holds up: the caller is told then all
    // the same.
    QTimer::singleShot(seconds * 1000, context, [check, settings, seconds] {
        check->tell(stalledOpening(settings, check->reached, seconds));
    });
    thread->start();
}

int Connection::connectTimeout() {
    return connectTimeoutS;
}

void Connection::setConnectTimeout(int seconds) {
    connectTimeoutS = qMax(1, seconds);
}

QString Connection::applicationName(const QString& workstation) {
    // libpq takes the name as one word of its connection options.
    QString id;
    for (QChar ch : workstation.left(40))
        id +=
            (ch.isLetterOrNumber() && ch.unicode() < 128) || ch == QLatin1Char('-') || ch == QLatin1Char('.')
                ? ch
                : QLatin1Char('_');
    return QStringLiteral("pharmacy/") + id;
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
    const auto connect = [&] {
        QString options = sessionOptions(timeoutSet_ ? qMax(0, commandTimeout_) * 1000 : 0);
        options.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('\''), QStringLiteral("\\'"));
        db.setConnectOptions(
            QStringLiteral("connect_timeout=%1;application_name=").arg(connectTimeoutS.load()) +
            applicationName(hostId_.value_or(QString())) + QStringLiteral(";options='") + options +
            QLatin1Char('\''));
        return db.open();
    };
    if (!connect() && !(refusedZone(describe(db.lastError())) && connect()))
        throw openFailure(settings_, describe(db.lastError()));
    QSqlQuery q(db);
    serverPid_.reset();
    if (q.exec(kRoleDefaultsUndone) && q.next()) serverPid_ = q.value(0).toLongLong();
    driver_ = db.driver();
}

bool Connection::reopen() {
    // Whatever the old connection had begun is gone with it.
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
    {
        QSqlDatabase db = database();
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    try {
        if (settings_.backend == Backend::SQLite)
            openSQLite(/*mustExist=*/true);
        else
            openPostgreSQL();
        if (timeoutSet_) setCommandTimeout(commandTimeout_);
        broken_ = false;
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
            pq.clear(pq.execParams(session, "SELECT 1", 0, nullptr, nullptr, nullptr, nullptr, 0));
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
        return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
               state == QLatin1String("57P02") || state == QLatin1String("57P03") ||
               e.type() == QSqlError::ConnectionError || sessionClosed(driver_, e);
    }
    return placeGone();
}

QString Connection::goneText() const {
    if (!dialect_.isSQLite()) return QString();
    const QDir dir(settings_.dataFolder);
    const QString notCompleted = QStringLiteral("What you were doing was not completed.");
    const QString putBack = QStringLiteral(
        "Ask the EDP staff to put it back where it was; the program goes on once it is there again.");
    if (!dir.exists())
        return QStringLiteral("The data folder %1 cannot be found: it was removed or moved away.  %2  %3")
            .arg(nativePath(settings_.dataFolder), notCompleted, putBack);
    const QList<MovedFile> moved = movedAway(settings_.dataFolder, opened_);
    QStringList files;
    for (const QString& f : dataFiles()) {
        const QString path = nativePath(settings_.dataFolder, f);
        if (!dir.exists(f) &&
            std::none_of(moved.cbegin(), moved.cend(), [&](const MovedFile& m) { return m.path == path; }))
            files << path;
    }
    if (moved.isEmpty() && files.isEmpty()) return QString();
    QStringList text;
    if (!moved.isEmpty()) text << movedSentence(moved, QString());
    if (!files.isEmpty())
        text << QStringLiteral("The database file %1 cannot be found: it was removed or moved away.")
                    .arg(files.join(QStringLiteral(", ")));
    text << notCompleted;
    if (!moved.isEmpty()) text << movedAdvice(moved);
    if (!files.isEmpty()) text << putBack;
    return text.join(QStringLiteral("  "));
}

void Connection::lost(bool restored) const {
    if (!restored) {
        const QString gone = goneText();
        if (!gone.isEmpty()) throw AppError(QString(), gone, dbErrConnectionLost);
    }
    throw AppError(
        QString(),
        restored ? QStringLiteral("The connection to the hospital database was interrupted and has been "
                                  "restored.  What you were doing was not completed: please do it again.")
                 : QStringLiteral("The connection to the hospital database was lost and could not be "
                                  "restored.  Please try again in a moment; if this message comes "
                                  "again, ask the EDP staff to check the database."),
        dbErrConnectionLost);
}

void Connection::noteDocument(const QString& document, bool replace) {
    if (txDepth_ == 0 || document.isEmpty()) return;
    if (replace || document_.isEmpty()) document_ = document;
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
        QThread::msleep(100);
    }
    return false;
}

void Connection::settleSave(const QString& token, const QString& document,
                            std::optional<qint64> lostSession) {
    const QString unknown =
        QStringLiteral(
            "The connection to the hospital database was lost as the save was being completed and could "
            "not be restored, so it is not known whether the save is on file.  Before saving again, look "
            "for it (number %1); if this message comes again, ask the EDP staff to check the database.")
            .arg(document);
    // A server that restarts takes a moment to take connections again.
    for (int attempt = 1; broken_ && attempt <= 3; ++attempt) {
        QThread::msleep(quint32(attempt) * 1000);
        reopen();
    }
    if (broken_) throw AppError(QString(), unknown, dbErrConnectionLost);
    QVariant found;
    try {
        if (lostSession && !awaitSessionEnd(*lostSession))
            throw AppError(QString(), unknown, dbErrConnectionLost);
        found =
            scalar(QStringLiteral("SELECT Document FROM %1 WHERE Token = ?").arg(kSaveOutcomeTable), {token});
    } catch (const AppError& e) {
        if (e.number() == dbErrConnectionLost) throw AppError(QString(), unknown, dbErrConnectionLost);
        throw;
    }
    if (found.isNull()) throw AppError(QString(), nothingKeptRestored(), dbErrConnectionLost);
    lastToken_ = token;
    if (saveNotice_)
        saveNotice_(QStringLiteral("The connection to the hospital database was interrupted as the save was "
                                   "being completed, and has been restored.  The save was completed: it is "
                                   "on file under number %1.")
                        .arg(document));
}

bool Connection::placeGone() const {
    return dialect_.isSQLite() &&
           !QFileInfo::exists(QDir(settings_.dataFolder).absoluteFilePath(QStringLiteral("pharmacy.db")));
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

void Connection::setCommandTimeout(int seconds) {
    commandTimeout_ = seconds;
    timeoutSet_ = true;
    if (backend() == Backend::PostgreSQL) {
        QSqlQuery q(database());
        q.exec(QStringLiteral("SET statement_timeout = %1").arg(qMax(0, seconds) * 1000));
    }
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
    } else {
        // SQLITE_BUSY and SQLITE_LOCKED (with their extended codes): another
        // workstation held the database longer than the busy timeout.
        const int primary = code.toInt() & 0xff;
        if (primary == 5 || primary == 6)
            number = dbErrConflict;
        else if (primary == 3 || primary == 23)
            number = dbErrPermission;
    }
    if (number == -1) {
        bool ok = false;
        const int n = code.toInt(&ok);
        if (ok) number = n;
    }
    throw AppError(QString(), userMessage(e, params), number);
}

void Connection::sqliteFileFault(const QSqlError& e) {
    // SQLite refuses to write a file that was moved away or replaced under
    // the connection ("read-only"): the work goes on with the files at the
    // folder's path, and what was asked is not done.
    constexpr int kReadOnlyMoved = 1032;  // SQLITE_READONLY_DBMOVED
    if (e.nativeErrorCode().toInt() == kReadOnlyMoved) {
        const bool inSave = txDepth_ > 0;
        if (!reopen()) lost(false);
        throw AppError(
            QString(),
            QStringLiteral(
                "The data folder %1 was changed%2: its database files were moved away or replaced.  "
                "What you were doing was not completed: the program now works with the files the "
                "folder holds, so please do it again.")
                .arg(nativePath(settings_.dataFolder), inSave ? QStringLiteral(" while saving") : QString()),
            dbErrConnectionLost);
    }
    // A table missing from a session's database: a file that is not what it
    // should be, named as the check of the files names it.
    if (!integrity_ || !describe(e).startsWith(QLatin1String("no such table"))) return;
    const QList<FaultyFile> faults = misfits(settings_.dataFolder);
    if (faults.isEmpty()) return;
    integrity_->add(faults);
    integrity_->tellNow();
    throw AppError(QString(), faultMessage(settings_.dataFolder, faults, true), dbErrStorage);
}

QString Connection::misfitFiles() const {
    if (!dialect_.isSQLite()) return QString();
    const QList<FaultyFile> faults = misfits(settings_.dataFolder);
    return faults.isEmpty() ? QString() : faultMessage(settings_.dataFolder, faults, false);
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

QStringList Connection::damagedFiles() {
    QStringList damaged;
    if (!dialect_.isSQLite() || !isOpen()) return damaged;
    QStringList schemas{QStringLiteral("main")};
    schemas += hospitalDatabases();
    for (const QString& schema : schemas) {
        QSqlQuery q(database());
        // The quick check reads every page but does not compare the indexes
        // with their tables: quick enough to run on every file.
        const bool ok = q.exec(QStringLiteral("PRAGMA %1.quick_check(1)").arg(schema)) && q.next() &&
                        q.value(0).toString() == QLatin1String("ok");
        if (!ok)
            damaged << (schema == QLatin1String("main") ? QStringLiteral("pharmacy") : schema) +
                           QStringLiteral(".db");
    }
    return damaged;
}

Connection::Statement& Connection::prepared(const QString& sql) {
    // The same text as the last statement's (a procedure run line by line):
    // the copy kept of it keeps its characters where they are and as they
    // are, so the same place is the same text.
    if (last_ && sql.constData() == lastSql_.constData() && sql.size() == lastSql_.size()) return *last_;
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        if (statements_.size() >= 200) forgetStatements();
        auto s = std::make_unique<Statement>(database());
        if (!s->query.prepare(sql)) {
            const QSqlError e = s->query.lastError();
            s.reset();
            fail(e, sql, {});
        }
        it = statements_.insert(sql, s.release());
    }
    lastSql_ = sql;
    last_ = *it;
    return *last_;
}

void Connection::forgetStatements() {
    last_ = nullptr;
    lastSql_.clear();
    qDeleteAll(statements_);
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
                                       std::optional<Statement>& local) {
    if (observer_ || trace_) trace(sql, params);
    for (const QVariant& v : params)
        if (holdsNul(v)) throw AppError(QString(), kNul);
    // Inside a transaction the data folder is looked at when it began and
    // before it commits (and when a statement fails, see fail()): a folder
    // gone half-way stops the save at its COMMIT, rolled back whole, as it
    // would have at its next statement.  The look is a system call, which
    // on every statement of a long save was worth avoiding.
    checkUsable(txDepth_ == 0 || sql == QLatin1String("COMMIT"));
    // A write outside a save keeps checked only the files that were whole
    // just before it (see startIntegrityCheck): each file as it was then.
    std::optional<FileStamps> before;
    if (integrity_ && txDepth_ == 0 && !sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
        !sql.startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive)) {
        integrity_->forgetWrites();
        before = lookAtFiles();
    }
    if (params.isEmpty()) {
        // Nothing to bind: run it as it stands (PostgreSQL cannot prepare
        // BEGIN, DDL and the like).
        if (changesSchema(sql)) ++schemaChanges_;
        local.emplace(database());
        QSqlQuery& q = local->query;
        if (!q.exec(sql)) {
            const QSqlError e = q.lastError();
            local.reset();
            fail(e, sql, params);
        }
        if (before) ownWrite(*before);
        return *local;
    }
    Statement& s = prepared(sql);
    QSqlQuery& q = s.query;
    for (int i = 0; i < params.size(); ++i) bind(q, i, params.at(i));
    if (!q.exec()) {
        // The prepared statement stays usable for the next call.
        const QSqlError e = q.lastError();
        q.finish();
        fail(e, sql, params);
    }
    if (before) ownWrite(*before);
    return s;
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
    std::optional<Statement> local;
    Statement& s = run(sql, params, local);
    QSqlQuery& q = s.query;
    const Row row(q, described(s).dateColumns);
    try {
        while (q.next()) f(row);
    } catch (...) {
        q.finish();
        throw;
    }
    endRead(q, local, sql, params);
}

Recordset Connection::query(const QString& sql, const Params& params) {
    std::optional<Statement> local;
    Statement& s = run(sql, params, local);
    QSqlQuery& q = s.query;
    const Statement& d = described(s);
    const int n = int(d.columns.size());
    const QList<int>& dates = d.dateColumns;
    RecordsetBuilder out(d.columns);
    while (q.next())
        for (int i = 0; i < n; ++i) {
            QVariant v = q.value(i);
            if (!dates.isEmpty() && dates.contains(i)) v = storedDateText(v);
            out << std::move(v);
        }
    endRead(q, local, sql, params);
    return out.finish();
}

void Connection::endRead(QSqlQuery& q, std::optional<Statement>& local, const QString& sql,
                         const Params& params) {
    // A failure while the rows came (a lost connection, a cancelled
    // statement) is the statement's failure.
    const QSqlError e = q.lastError();
    if (e.isValid()) {
        q.finish();
        local.reset();
        fail(e, sql, params);
    }
    // SQLite put the statement back (and let go of its read lock) when its
    // rows ran out; PostgreSQL's driver takes the end of the answer here.
    if (!dialect_.isSQLite()) q.finish();
}

int Connection::execute(const QString& sql, const Params& params) {
    std::optional<Statement> local;
    QSqlQuery& q = run(sql, params, local).query;
    const int affected = q.numRowsAffected();
    q.finish();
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
            apart_ = pq.connectdbParams(parameters.keys(), parameters.values(), 0);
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
            pq.clear(pq.execParams(apart_, kRoleDefaultsUndone.toUtf8().constData(), 0, nullptr, nullptr,
                                   nullptr, nullptr, 0));
        }
        PGresult* r = pq.execParams(apart_, text.constData(), int(pointers.size()), nullptr, pointers.data(),
                                    nullptr, nullptr, 0);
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

// ---------------------------------------------------------------------------

Transaction::Transaction(Connection& connection)
    : c_(connection), level_(connection.txDepth_), generation_(connection.generation_) {
    if (level_ == 0) {
        c_.document_.clear();
        if (c_.dialect().isSQLite()) {
            // The save goes into the files at the folder's path, and into
            // none that is faulty.
            const FileStamps now = c_.lookAtFiles();
            c_.followFiles(now);
            c_.ensureSound(now);
        }
        c_.kept_.clear();
        c_.execute(c_.dialect().beginWrite());
        if (c_.dialect().isSQLite() && c_.integrity_) {
            // Other programs on the folder may have saved while this one
            // waited for the files; from here on none can until the COMMIT.
            // What they wrote is taken as they noted it, or checked.
            try {
                c_.ensureSound(c_.lookAtFiles(), false);
            } catch (const AppError&) {
                QSqlQuery q(c_.database());
                q.exec(QStringLiteral("ROLLBACK"));
                throw;
            }
        }
    } else
        c_.execute(QStringLiteral("SAVEPOINT sp%1").arg(level_));
    // The statement may have found the connection lost and reopened it.
    generation_ = c_.generation_;
    level_ = c_.txDepth_;
    ++c_.txDepth_;
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        rollback();
    } catch (const AppError&) {
        // The connection is gone or the server rolled back already; there is
        // nothing left to undo.
        if (sameConnection()) c_.txDepth_ = level_;
    }
}

bool Transaction::sameConnection() {
    if (generation_ == c_.generation_) return true;
    // The transaction went with a lost connection: nothing of it is left
    // to commit or roll back.
    if (!done_) {
        done_ = true;
        --c_.staleGuards_;
    }
    return false;
}

void Transaction::commit() {
    if (done_) return;
    if (!sameConnection()) c_.lost(!c_.broken_);
    // SQLite: the files just before the COMMIT, which must still be those
    // the save wrote into; the COMMIT then settles what it did to them.
    const bool sqlite = c_.dialect().isSQLite();
    FileStamps before;
    const auto lookBeforeCommit = [&] {
        if (!sqlite) return;
        if (c_.integrity_) c_.integrity_->forgetWrites();
        before = c_.lookAtFiles();
        c_.checkFilesBeforeCommit(before);
    };
    const auto runCommit = [&](const QString& document) {
        if (sqlite)
            c_.commitFiles(before, document);
        else
            c_.execute(QStringLiteral("COMMIT"));
    };
    if (level_ > 0) {
        c_.execute(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(level_));
    } else if (c_.document_.isEmpty()) {
        lookBeforeCommit();
        runCommit(QString());
    } else {
        // A save of a document: its token goes in with it (see
        // Connection::noteDocument), and the connection's previous one
        // goes, its save long answered.
        const QString document = c_.document_;
        const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (!c_.lastToken_.isEmpty())
            c_.execute(QStringLiteral("DELETE FROM %1 WHERE Token = ?").arg(kSaveOutcomeTable),
                       {c_.lastToken_});
        c_.execute(QStringLiteral("INSERT INTO %1 (Token, Document, HostID, SavedAt) VALUES (?, ?, ?, ?)")
                       .arg(kSaveOutcomeTable),
                   {token, document, c_.hostId_.value_or(QString()), c_.serverNow()});
        const std::optional<qint64> session = c_.serverPid_;
        lookBeforeCommit();
        try {
            runCommit(document);
        } catch (const AppError& e) {
            // Lost at the COMMIT itself: the answer may be all that was lost
            // (SQLite's COMMIT answers in this process, and has told).
            if (sqlite || e.number() != dbErrConnectionLost || sameConnection()) throw;
            c_.settleSave(token, document, session);
            return;
        }
        c_.lastToken_ = token;
    }
    done_ = true;
    c_.txDepth_ = level_;
    if (level_ == 0) {
        c_.document_.clear();
        c_.kept_.clear();
    }
}

void Transaction::rollback() {
    if (done_) return;
    if (!sameConnection()) return;
    done_ = true;
    c_.txDepth_ = level_;
    if (level_ == 0) c_.document_.clear();
    // What was looked up may have been read from what is undone.
    c_.kept_.clear();
    if (level_ == 0) {
        std::optional<FileStamps> before;
        if (c_.integrity_) {
            c_.integrity_->forgetWrites();
            before = c_.lookAtFiles();
        }
        c_.execute(QStringLiteral("ROLLBACK"));
        if (before) c_.ownWrite(*before);
    } else
        c_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(level_));
}

}  // namespace db
