// The opening of a session on a PostgreSQL server: what the program's
// sessions rely on (the options they connect with, the role's defaults
// undone), why an opening failed, in the program's words (the log-on window
// and pharmacy-db tell these), and the opening tried within a time limit on
// a thread of its own (libpq without blocking, Connection::checkOpening).
#include "platform/db/PostgresOpening.h"

#include <poll.h>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSysInfo>
#include <QThread>
#include <QTimeZone>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <utility>

#include "platform/base/AppError.h"
#include "platform/db/ConnectionFailures.h"
#include "platform/db/DriverHandover.h"
#include "platform/db/LibPq.h"
#include "platform/db/ServerWait.h"

namespace db {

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

// How long opening a session on a PostgreSQL server waits for it to answer
// (Connection::connectTimeout).
std::atomic_int connectTimeoutS = 10;

}  // namespace

// Whether a connection failed with `error` because the server does not know
// the workstation's time zone (a server whose time-zone database is older
// than the workstation's): the next one is then opened in UTC.
bool refusedZone(const QString& error) {
    if (zoneRefused || !error.contains(QLatin1String("\"TimeZone\""))) return false;
    zoneRefused = true;
    return true;
}

SessionBounds SessionBounds::of(int statementTimeoutMs) {
    SessionBounds b;
    b.statementMs = qMax(0, statementTimeoutMs);
    if (b.statementMs > 0) {
        b.lockMs = Connection::kLockWaitSeconds * 1000;
        b.idleInTransactionMs = Connection::kIdleInTransactionSeconds * 1000;
    }
    return b;
}

namespace {

// How a dead network is seen, by the workstation (PqParameters) and by the
// server (sessionOptions) alike: a silent connection is probed after 10
// seconds, every 5 seconds, and given up after 3 probes without an answer;
// data sent and not taken for 30 seconds ends the connection.
constexpr int kKeepaliveIdleS = 10;
constexpr int kKeepaliveIntervalS = 5;
constexpr int kKeepaliveCount = 3;
constexpr int kTcpUserTimeoutMs = 30000;

}  // namespace

// What the program's sessions on a PostgreSQL server rely on, given as they
// connect (libpq's "options"): the server takes these over the defaults of
// the role and of the database, which any session of the program role may
// change for every workstation (ALTER ROLE ... SET), and over its own.  A
// statement, a wait for a lock and a transaction's wait between its
// statements end at the program's bounds (SessionBounds), and an idle
// session never; the server probes a silent workstation itself, as the
// workstation probes the server, so that a workstation that is gone
// (killed, cut off, or behind a relay or NAT box that keeps its connection
// open) holds nothing for long; no error ends the session; a transaction
// writes, reads what is committed and is on disk once told committed;
// names, literals, numbers, dates ("03/09/2026" is March 9) and times read
// as the program writes them, "= NULL" is never true, and a table with row
// policies is read under them rather than refused; the server logs no value of a statement (a
// password check's proof) and no plan that holds one; warnings and errors
// only reach the program; and no statement is compiled (JIT: the program's
// statements are short look-ups and writes whose planned cost grows with
// the hospital's history, not with what they read).  No library is loaded
// into the session as it starts (local_preload_libraries: one that cannot
// be loaded refuses every session of the role, before anything could set
// it back).  Every other setting the role's defaults give goes back to the
// server's built-in value once the session is open (kRoleDefaultsUndone).
QString sessionOptions(int statementTimeoutMs) {
    const SessionBounds b = SessionBounds::of(statementTimeoutMs);
    const QStringList settings = {
        QStringLiteral("statement_timeout=%1").arg(b.statementMs),
        QStringLiteral("lock_timeout=%1").arg(b.lockMs),
        QStringLiteral("idle_in_transaction_session_timeout=%1").arg(b.idleInTransactionMs),
        QStringLiteral("idle_session_timeout=0"),
        QStringLiteral("tcp_keepalives_idle=%1").arg(kKeepaliveIdleS),
        QStringLiteral("tcp_keepalives_interval=%1").arg(kKeepaliveIntervalS),
        QStringLiteral("tcp_keepalives_count=%1").arg(kKeepaliveCount),
        QStringLiteral("tcp_user_timeout=%1").arg(kTcpUserTimeoutMs),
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

QString secondsText(int seconds) {
    return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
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

// The workstation's name: the settings', else the machine's.
QString workstationId(const ConnectionSettings& settings) {
    return settings.workstation.isEmpty() ? QSysInfo::machineHostName().trimmed() : settings.workstation;
}

PqParameters::PqParameters(const ConnectionSettings& settings, const QString& application) {
    add("host", settings.host);
    add("port", QString::number(settings.port));
    add("dbname", settings.databaseName);
    add("user", settings.user);
    add("application_name", application);
    add("connect_timeout", QString::number(connectTimeoutS.load()));
    add("client_encoding", QStringLiteral("UTF8"));
    // A network gone dead (a cable pulled, a firewall that drops the
    // packets) is seen within about half a minute, whether the session
    // waits for an answer or has sent what the server never took.
    add("keepalives", QStringLiteral("1"));
    add("keepalives_idle", QString::number(kKeepaliveIdleS));
    add("keepalives_interval", QString::number(kKeepaliveIntervalS));
    add("keepalives_count", QString::number(kKeepaliveCount));
    add("tcp_user_timeout", QString::number(kTcpUserTimeoutMs));
}

void PqParameters::add(const char* key, const QString& value) {
    keys_.push_back(key);
    values_.push_back(value.toUtf8());
}

const char* const* PqParameters::keys() {
    finish();
    return keyPointers_.data();
}

const char* const* PqParameters::values() {
    finish();
    return valuePointers_.data();
}

void PqParameters::finish() {
    if (keyPointers_.size() == keys_.size() + 1) return;
    keyPointers_ = keys_;
    keyPointers_.push_back(nullptr);
    valuePointers_.clear();
    for (const QByteArray& v : values_) valuePointers_.push_back(v.constData());
    valuePointers_.push_back(nullptr);
}

namespace {

// libpq's own words for why a connection was refused, first line only.
QString openReason(QString text) {
    const int failed = int(text.indexOf(QLatin1String(" failed: ")));
    if (text.startsWith(QLatin1String("connection to server")) && failed > 0) text = text.mid(failed + 9);
    return withoutSeverity(text.section(QLatin1Char('\n'), 0, 0));
}

// ---- Why no session could be opened on a PostgreSQL server, in the
// program's words: the log-on window and pharmacy-db tell these.

const QString kOpenSource = QStringLiteral("Connection.open");

// The server as the messages name it.
QString serverText(const ConnectionSettings& s) {
    // libpq then takes the server of this machine, through its socket.
    if (s.host.isEmpty()) return QStringLiteral("of this machine (port %1)").arg(s.port);
    return QStringLiteral("%1:%2").arg(s.host).arg(s.port);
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

}  // namespace

AppError stalledSession(const ConnectionSettings& settings, int seconds) {
    return stalledOpening(settings, Reached::Session, seconds);
}

namespace {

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
                           "owner's guide, docs/owner-guide.md); the workstations then connect again as they "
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
                                   "owner's guide, docs/owner-guide.md, shows.")
                        .arg(server, s.user, reason));
    if (has("database \"") && has("does not exist"))
        return fail(
            QStringLiteral("The PostgreSQL server %1 has no database %2 (%3).  Create it, owned by the "
                           "owner role, as the owner's guide, docs/owner-guide.md, shows.")
                .arg(server, s.databaseName, reason));
    // The right to connect taken from PUBLIC (a usual hardening): the
    // database's owner gives it to the role.
    if (has("permission denied for database") || has("connect privilege"))
        return fail(
            QStringLiteral("The role %1 may not connect to the database %2 on the PostgreSQL server %3 (%4): "
                           "the right to connect to it is not given to every role there.  To the program "
                           "role the owner role gives it with \"pharmacy-db --settings OWNER-SETTINGS grant "
                           "%1\"; to any role the database's owner or the server's superuser gives it with "
                           "GRANT CONNECT ON DATABASE %2 TO %1;")
                .arg(s.user, s.databaseName, server, reason));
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
    // The connection of a try that passed, blocking again as callers of
    // libpq's waiting calls (Qt's driver) expect, for the caller to keep.
    pg_conn* release() {
        if (conn_) pq_.setnonblocking(conn_, 0);
        return std::exchange(conn_, nullptr);
    }

private:
    Outcome failed() {
        error_ = QString::fromUtf8(pq_.errorMessage(conn_)).trimmed();
        return Outcome::Failed;
    }
    // Until the connection's socket is ready for `events`; false at the
    // deadline, or once the waits were ended (ServerWait::endWaits).
    bool wait(short events) const {
        const int socket = pq_.socket(conn_);
        // No socket: libpq tells why at the next step.
        if (socket < 0) return true;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
            if (left <= 0 || ServerWait::waitsEnded()) return false;
            pollfd watched{socket, events, 0};
            // A look at the waits' end a few times a second.
            const int ready = ::poll(&watched, 1, int(std::min<qint64>(left, 100)));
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

}  // namespace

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
    const LibPq& pq = LibPq::get();
    // The whole opening within the connect timeout, step by step as
    // checkOpening tries it: the connection and the log-on made here with
    // libpq's calls that never block, the open session then handed to Qt's
    // driver, whose first statements and the session's own are cut at what
    // is left of the time.  Off the user-interface thread (ServerWait).
    const int seconds = connectTimeoutS;
    const auto deadline = OpeningTry::Clock::now() + std::chrono::seconds(seconds);
    const auto left = [&deadline] {
        return int(qMax<qint64>(1, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        deadline - OpeningTry::Clock::now())
                                        .count()));
    };
    const QString application = applicationName(hostId_.value_or(QString()));
    // The statements' bound is the command timeout from the first: the
    // server stops a statement at it and says so, which the connection
    // cut 3 seconds later (ServerWait) would not.
    const QString options = sessionOptions(qMax(0, commandTimeout_) * 1000);
    std::optional<AppError> failure;
    std::optional<qint64> pid;
    pg_conn* session = nullptr;
    ServerWait::run(-1, 0, [&] {
        std::atomic<Reached> reached{Reached::Nothing};
        for (;;) {
            PqParameters parameters(settings_, application);
            parameters.add("options", options);
            if (!settings_.password.isEmpty()) parameters.add("password", settings_.password);
            OpeningTry opening(pq, deadline, reached);
            const OpeningTry::Outcome outcome = opening.run(parameters, {});
            if (outcome == OpeningTry::Outcome::Stalled) {
                failure = stalledOpening(settings_, reached, seconds);
                return;
            }
            if (outcome == OpeningTry::Outcome::Failed) {
                if (refusedZone(opening.error())) continue;
                failure = openFailure(settings_, opening.error());
                return;
            }
            pg_conn* conn = opening.release();
            const int socket = pq.socket(conn);
            bool opened = false, cut = false;
            {
                DriverHandover handover(conn);
                cut = ServerWait::runWithin(socket, left(), [&] { opened = db.open(); });
                if (!handover.taken()) {
                    pq.finish(conn);
                    failure = AppError(openSource, QStringLiteral("The PostgreSQL driver of Qt could not be "
                                                                  "handed the session the program opened."));
                    return;
                }
            }
            if (!cut && opened) {
                QSqlQuery q(db);
                cut = ServerWait::runWithin(socket, left(), [&] {
                    if (q.exec(kRoleDefaultsUndone) && q.next()) pid = q.value(0).toLongLong();
                    q.finish();
                });
            }
            if (cut) {
                failure = stalledOpening(settings_, Reached::Session, seconds);
            } else if (!opened) {
                failure = openFailure(settings_, describe(db.lastError()));
            } else {
                session = conn;
            }
            return;
        }
    });
    if (failure) {
        if (db.isOpen()) db.close();
        throw *failure;
    }
    serverPid_ = pid;
    driver_ = db.driver();
    pgconn_ = session;
}

}  // namespace db
