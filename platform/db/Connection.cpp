// The connection itself: opening and closing it, running its statements
// (each value bound, every wait for the server bounded), a lost connection
// found at the statement that meets it and reopened, its clock and its
// trace.  Beside it, each in a file of its own: the reading of a
// statement's answer (AnswerReading.cpp), the prepared statements it keeps
// (StatementCache.cpp), a failure told in the user's words, the lost
// connection, the held lock and the stopped statement among them
// (ConnectionFailures.cpp), a save's own outcome and the settling of one
// whose answer was lost (SaveOutcome.cpp), the SQLite data folder's lock
// waits (FolderWaits.cpp), its files and their checks (DataFolderFiles.cpp),
// the PostgreSQL opening (PostgresOpening.cpp) and the transaction guard
// (Transaction.cpp).
#include "platform/db/Connection.h"

#include <QMutex>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <cstdio>
#include <vector>

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/DataFolderFiles.h"
#include "platform/db/FolderTurns.h"
#include "platform/db/HolderWatch.h"
#include "platform/db/SaveNotes.h"
#include "platform/db/LibPq.h"
#include "platform/db/PathWatch.h"
#include "platform/db/Pipeline.h"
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

// Qt's PostgreSQL driver warns on standard error, as it stands and undated
// among the program's error log, of each prepared statement it could not
// free on the server: those of a lost session, which went with it.  The
// warning is dropped, from the first connection opened on.
void quietFrees() {
    static QtMessageHandler previous = nullptr;
    static const bool installed = [] {
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                if (message.startsWith(QLatin1String("Unable to free statement"))) return;
                if (previous)
                    previous(type, context, message);
                else
                    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
            });
        return true;
    }();
    (void)installed;
}

const QString kNul = QStringLiteral(
    "The text entered holds a character that cannot be stored (a NUL character).  Please remove it and try "
    "again.");

// How long the session of the password checks lets a check run.
constexpr int kPasswordCheckTimeoutMs = 30000;

}  // namespace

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
    if (settings.backend == Backend::PostgreSQL) quietFrees();
    if (settings.backend == Backend::SQLite)
        c->openSQLite(mustExist);
    else
        c->openPostgreSQL();
    // The saves that programs of this account on the hospital left not
    // knowing their outcome, settled as soon as it can be (settleOutcome).
    for (const auto& [note, save] : save_notes::leftBehind(settings))
        c->lastRun_.append(Unsettled{save.token, save.document, save.lookFor,
                                     save.session > 0 ? std::optional<qint64>(save.session) : std::nullopt, true,
                                     note});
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
            stranded_ = lostSession;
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

Connection::Statement& Connection::run(const QString& sql, const Params& params,
                                       std::optional<Statement>& local, const Reader& read,
                                       const QString& planFor) {
    Pipeline::beforeStatement(*this);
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
        if (txDepth_ == 0 && !saveUntil_) heldAtSave_ = false;
        strandedHolds_ = false;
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
    if (txDepth_ == 0 && !saveUntil_) heldAtSave_ = false;
    strandedHolds_ = false;
    return s;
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
    // A session of another workstation cut inside its save, which holds
    // what this statement waits for, is ended within the bound of a save
    // left waiting (HolderWatch.h).
    std::optional<HolderWatch> watch;
    if (serverPid_)
        watch.emplace(settings_, hostId_.value_or(QString()), *serverPid_, kIdleInTransactionSeconds * 1000);
    ServerWait::runHere(socket, commandTimeout_, call);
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
    // The session of its own, opened (again) where it is not open; whether
    // it is.
    const auto openApart = [&]() -> bool {
        for (;;) {
            if (apart_) pq.finish(apart_);
            PqParameters parameters(settings_, applicationName(hostId_.value_or(QString())));
            parameters.add("options", sessionOptions(kPasswordCheckTimeoutMs));
            if (!settings_.password.isEmpty()) parameters.add("password", settings_.password);
            // libpq ends the opening's waits at the connect timeout.
            ServerWait::run(-1, 0,
                            [&] { apart_ = pq.connectdbParams(parameters.keys(), parameters.values(), 0); });
            if (pq.status(apart_) != CONNECTION_OK && refusedZone(QString::fromUtf8(pq.errorMessage(apart_))))
                continue;
            if (pq.status(apart_) != CONNECTION_OK) {
                pq.finish(apart_);
                apart_ = nullptr;
                return false;
            }
            pq.setNoticeProcessor(
                apart_, [](void*, const char*) {}, nullptr);
            ServerWait::run(pq.socket(apart_), connectTimeout(), [&] {
                pq.clear(pq.execParams(apart_, kRoleDefaultsUndone.toUtf8().constData(), 0, nullptr, nullptr,
                                       nullptr, nullptr, 0));
            });
            return true;
        }
    };
    // A session closed under it is opened again once.
    for (int attempt = 0;; ++attempt) {
        if ((!apart_ || pq.status(apart_) != CONNECTION_OK) && !openApart()) {
            lastFailedStatement_ = sql;
            lost(false);
        }
        PGresult* r = nullptr;
        ServerWait::run(pq.socket(apart_), kPasswordCheckTimeoutMs / 1000, [&] {
            r = pq.execParams(apart_, text.constData(), int(pointers.size()), nullptr, pointers.data(),
                              nullptr, nullptr, 0);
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
            // Lost again: told as it went, with the session opened anew for
            // what comes next (or said not to be).
            lastFailedStatement_ = sql;
            lost(openApart());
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
