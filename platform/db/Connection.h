#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/base/AppError.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/db/PgRow.h"
#include "platform/db/Recordset.h"

class QObject;
class QSqlDriver;
struct pg_conn;
struct sqlite3_stmt;

namespace db {

using Params = QVariantList;

// The hospital databases the program works in.  Each is a schema qualifier in
// SQL: "Inventory.tbInvStockcard".  On SQLite each is a file of its own in the
// data folder, attached under its name; on PostgreSQL each is a schema.
const QStringList& hospitalDatabases();

// The one place that knows how the two backends differ.
class Dialect {
public:
    explicit Dialect(Backend backend) : backend_(backend) {}
    Backend backend() const { return backend_; }
    bool isSQLite() const { return backend_ == Backend::SQLite; }
    // Appended to a SELECT that reads a row it will update in the same
    // transaction.  SQLite's writer lock (BEGIN IMMEDIATE) already serialises.
    QString forUpdate() const { return isSQLite() ? QString() : QStringLiteral(" FOR UPDATE"); }
    QString beginWrite() const {
        return isSQLite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    }
    // `column` LIKE a bound pattern (escape character "\"), letter case
    // aside, in the form an index on prefixKey(column) serves when the
    // pattern has a fixed start.  SQLite's LIKE already ignores the case of
    // A to Z and searches a NOCASE index; PostgreSQL searches the upper-cased
    // text through an index in the order of the characters' codes (collation
    // "C"), which serves a LIKE's fixed start whatever the server's language.
    // The index's key is also the order a search lists its rows in, so that
    // a search for the first page of many names reads that page only.  See
    // TextMatch.h.
    QString likeIgnoringCase(const QString& column) const {
        return isSQLite() ? QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(column)
                          : QStringLiteral("upper(%1) LIKE upper(?) ESCAPE '\\'").arg(column);
    }
    QString prefixKey(const QString& column) const {
        return isSQLite() ? QStringLiteral("%1 COLLATE NOCASE").arg(column)
                          : QStringLiteral("upper(%1) COLLATE \"C\"").arg(column);
    }
    // A statement that keeps other writers of `table` out until the
    // transaction ends (empty where the write transaction already does).
    QString lockTable(const QString& table) const {
        return isSQLite() ? QString()
                          : QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table);
    }
    // A placeholder for a date and time (its stored text) that the planner
    // does not look at.  PostgreSQL plans a prepared statement anew at each
    // run while a plan for the values at hand looks cheaper than one for any
    // value, as it does for days its statistics hold few rows of (today's,
    // gathered before today); a value it cannot see, a subquery's, leaves it
    // one plan to keep.  For the statements a list runs each time it is
    // shown whose plan is the same index scan whatever the day.  SQLite keeps
    // the plan of a prepared statement already.
    QString unplannedTimestamp() const {
        return isSQLite() ? QStringLiteral("?") : QStringLiteral("(SELECT CAST(? AS TIMESTAMP))");
    }

private:
    Backend backend_;
};

// A statement's text as each backend writes it, put together once: for the
// statements a list or a search runs each time it is shown, whose text
// depends on the backend alone (every value is bound).  Kept in a static,
// it is built on first use, once for the process whatever its threads;
// each showing then runs the same text, found again without being written
// out anew.  `build` is handed each backend's Dialect.
class StatementText {
public:
    template <class Build>
    explicit StatementText(Build build)
        : sqlite_(build(Dialect(Backend::SQLite))), postgres_(build(Dialect(Backend::PostgreSQL))) {}
    const QString& operator()(const Dialect& dialect) const {
        return dialect.isSQLite() ? sqlite_ : postgres_;
    }

private:
    QString sqlite_;
    QString postgres_;
};

// A row of a statement while it is read (Connection::forEach): values by
// position, dates in their stored text form as Recordset gives them.
class Row {
public:
    QVariant value(int column) const;
    // Asked of the driver, without the value made (a date read as one).
    bool isNull(int column) const;
    // As Recordset::text and Recordset::number.
    QString text(int column) const { return cellText(value(column)); }
    // text() as a value to keep (a list's cell): a text the driver gave is
    // kept as it came, not made again.
    QVariant textValue(int column) const;
    double number(int column) const;

private:
    friend class Connection;
    Row(const QSqlQuery& query, const QList<int>& dateColumns) : q_(query), dateColumns_(dateColumns) {}
    const QSqlQuery& q_;
    const QList<int>& dateColumns_;
    // SQLite: the statement, when the row is read from the library where
    // it stands rather than from the driver (see Connection::forEach).
    sqlite3_stmt* sqlite_ = nullptr;
    // PostgreSQL: the row in libpq's result, taken at each row.
    PgRow pg_;
};

// The session's one database connection.  Every value reaches SQL as a bound
// parameter ('?' placeholders, in order); statements are portable SQL that
// runs unchanged on SQLite and PostgreSQL.  A text holding a NUL character is
// refused before anything runs (no character may cut a statement).
//
// Failures throw AppError whose source is empty, for the caller to set (see
// db::sourced).  The description is the database's own first line, without
// the statement and without any bound value; the number tells the failures
// callers act on apart (AppError.h): dbErrConflict (a deadlock or a
// serialization conflict: the save may be run again, db::retryOnConflict),
// dbErrPermission, dbErrConnectionLost, dbErrStorage (a disk full, a
// folder or file that cannot be written, a damaged file: told in plain
// words naming the folder or file and what to do), and on PostgreSQL
// dbErrHeld (another session's lock waited for past kLockWaitSeconds) and
// 57014 (stopped at the command timeout, or cancelled by another session),
// both told in plain words with what became of the save.
//
// A lost connection (the server restarted, the data folder went away, the
// connection closed under the session) is detected at the statement that
// meets it and reopened once at that moment (a statement that runs pays
// nothing for it: the server's loss shows as the statement's failure, and
// the data folder is looked at only after something happened on its way); the statement fails with
// dbErrConnectionLost and a message for the user that says whether the
// connection is back and what to do.  A transaction in progress is gone
// with the old connection: every later statement of it fails the same way
// and its guard neither commits nor rolls back, so a save lands whole or not
// at all.  When the reopening failed, the next statement tries once again.
class PathWatch;
class IntegrityWatch;
class FolderTurns;

// SQLite: what tells a file of the data folder apart (its device and inode)
// and what tells that it changed (its size and times).
struct FileStamp {
    qint64 device = -1, inode = -1, size = -1, modified = -1, changed = -1;
    static FileStamp of(const QString& path);
    bool exists() const { return inode >= 0; }
    bool sameFile(const FileStamp& other) const { return device == other.device && inode == other.inode; }
    bool operator==(const FileStamp&) const = default;
};
// The files of a data folder in the order they are attached, the main file
// "pharmacy.db" first.
using FileStamps = QList<FileStamp>;

class Connection {
public:
    // Opens the hospital databases that `settings` names.  Throws AppError
    // with a clear message when they are missing or unreachable.  With
    // `mustExist` false the SQLite files are created (used by the tool that
    // creates databases).
    static std::unique_ptr<Connection> open(const ConnectionSettings& settings, bool mustExist = true);
    // PostgreSQL: tries the whole opening of a session on the server that
    // `settings` name, as open() makes it (the connection, the log-on, the
    // statements Qt's driver sends first and the session's own first one),
    // on a session and a thread of its own, within connectTimeout() in all,
    // so that the caller's thread goes on meanwhile whatever the server does.
    // Then runs `done` on the thread of `context` (never once `context` is
    // gone) with nothing when the opening went through, else with why not,
    // in the words open() uses, or saying where the server stopped
    // answering.  open() makes the same opening within the same time, off
    // the user-interface thread (ServerWait), and hands the open session
    // to Qt's driver, so a server that stops answering holds nothing up
    // past the connect timeout.  SQLite: passes at once, as an event of
    // `context`'s thread.
    using OpeningChecked = std::function<void(const std::optional<AppError>& failure)>;
    static void checkOpening(const ConnectionSettings& settings, QObject* context, OpeningChecked done);
    // Seconds opening a session waits for a PostgreSQL server (10), from
    // the connection to the session's first statements.  A test seam sets
    // another.
    static int connectTimeout();
    static void setConnectTimeout(int seconds);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The open connection whose connectionString() is `connectionString`, or
    // nullptr.  Family libraries connect through this, so they work on the
    // session's own connection (and inside its transactions).
    static Connection* find(const QString& connectionString);

    const ConnectionSettings& settings() const { return settings_; }
    Backend backend() const { return settings_.backend; }
    const Dialect& dialect() const { return dialect_; }
    const QString& connectionString() const { return connectionString_; }
    QSqlDatabase database() const;
    bool isOpen() const;

    // Runs a statement and fetches every row.  A `sink` is given the cells
    // as they are read, some at a time, on the thread that reads them, and
    // the last of them before the answer is returned; when the statement
    // fails, it is told that the cells it was given are let go.
    Recordset query(const QString& sql, const Params& params = {}, CellSink* sink = nullptr);
    // Runs a statement and hands each row to `f` as it is fetched, keeping
    // none: for procedures that compose their answer from the rows.
    void forEach(const QString& sql, const Params& params, const std::function<void(const Row&)>& f);
    // The same, for a statement whose best plan depends on one of its values
    // (a ward's list: a ward of two patients and one of thousands).
    // PostgreSQL plans a prepared statement anew at each run while a plan
    // for the values at hand looks cheaper than one for any value; the
    // values of one prepared statement teach it that together.  Here each
    // `planFor` (the value, a ward's code) has a prepared statement of its
    // own, so the server learns each value's plan apart, and keeps it once
    // it does.  The text and the values sent are the same.  SQLite keeps
    // one.
    void forEach(const QString& sql, const Params& params, const QString& planFor,
                 const std::function<void(const Row&)>& f);
    // Runs a statement that returns no rows; the number of rows it changed.
    int execute(const QString& sql, const Params& params = {});
    // First column of the first row, or a null QVariant when there is none.
    QVariant scalar(const QString& sql, const Params& params = {});
    // The tables of one hospital database ("Inventory"), in lower case.
    QStringList tableNames(const QString& database);
    // Runs a stored procedure of the registry with positional values (the
    // form "Inventory..Pharma_X 'a', 'b'" of the old code).
    Recordset call(const QString& procedure, const Params& params = {});
    // Runs a statement on a server session of this connection's own, as a
    // transaction of its own whatever this connection has begun, its values
    // sent apart from its text (PostgreSQL's extended protocol), so that no
    // other session sees them: the server's list of sessions
    // (pg_stat_activity) shows "$1", "$2"...  Every value reaches the
    // statement as text and comes back as text.  On SQLite, query().
    Recordset queryApart(const QString& sql, const Params& params = {});

    // "Now" as the server sees it; statements never ask the database for the
    // time.  Tests fix it with setClock.
    QDateTime serverNow() const;
    // The same in the stored text form ("yyyy-MM-dd HH:mm:ss"), written
    // once a second.
    QString serverNowText() const;
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // The workstation's identity as the server reports it; nullopt when the
    // server cannot tell (the start-up refuses to go on then).
    std::optional<QString> hostId() const { return hostId_; }
    void setHostId(std::optional<QString> id) { hostId_ = std::move(id); }

    // The employee working on this connection, which procedures that stamp
    // who did something read.  Set by the current-user component.
    QString employeeCode() const { return employeeCode_; }
    void setEmployeeCode(const QString& code) { employeeCode_ = code; }

    // Seconds (30 until set; 0: no limit) a statement may run before it is cancelled (PostgreSQL; one
    // left unanswered fails as a lost connection, ServerWait.h).  SQLite's lock waits have a bound of
    // their own (folderWaitMs).
    int commandTimeout() const { return commandTimeout_; }
    void setCommandTimeout(int seconds);

    // PostgreSQL: the bounds every session of the program gives the server
    // as it connects, so that one workstation that dies, hangs or goes
    // silent holds no other up for long (see sessionOptions):
    //   - a transaction waits between two of its statements at most
    //     kIdleInTransactionSeconds (no transaction of the program waits for
    //     a person: no question, picker or print comes inside one), after
    //     which the server takes its workstation as gone, ends the session
    //     and rolls its transaction back, letting go of its locks;
    //   - a statement waits for another session's lock at most
    //     kLockWaitSeconds, longer than the above, so that what a gone
    //     workstation held is let go of before, and then fails (dbErrHeld,
    //     heldMessage): only a session that is still there holds it that
    //     long (its server process hung, or stopped by a debugger);
    //   - the server probes a silent connection after 10 seconds, every 5
    //     seconds, and gives it up after 3 probes without an answer, and ends
    //     a connection whose data was not taken for 30 seconds.
    // The first two do not hold while the command timeout is 0 (the long
    // work of pharmacy-db's init, demo and upgrade, which waits for others
    // on purpose).
    static constexpr int kIdleInTransactionSeconds = 10;
    static constexpr int kLockWaitSeconds = 15;
    // The lock wait the session's statements have now, in milliseconds (0:
    // none), for one that waits otherwise and then puts it back.
    int lockWaitMs() const;

    // The statements a log-on runs right after opening the connection (the
    // check of the schema version) are steps of the opening: while one of
    // these lives, each waits for the server at most the connect timeout
    // (and the grace for the server's own answer), and one left unanswered
    // is told as an opening that stalled there, the session not opened
    // again (the statements after it fail the same way at once).
    // PostgreSQL; SQLite statements wait as they do.
    class OpeningStatements {
    public:
        explicit OpeningStatements(Connection& c) : c_(c) { ++c_.openingStatements_; }
        ~OpeningStatements() {
            if (--c_.openingStatements_ == 0) c_.openingStalled_ = false;
        }
        OpeningStatements(const OpeningStatements&) = delete;
        OpeningStatements& operator=(const OpeningStatements&) = delete;

    private:
        Connection& c_;
    };

    int transactionDepth() const { return txDepth_; }

    // SQLite: the most a save waits in all for the other programs on the
    // data folder (first for the saves that asked before it, in their
    // order, then for SQLite's lock on the files, its COMMIT included), and
    // a statement outside a save for SQLite's lock: 30 seconds, whatever
    // the command timeout.  A statement outside a save that follows a save
    // that gave up so, before any statement went through, gives up as a
    // timer's check does (Poll): the pharmacist was told once.  Then it gives up (dbErrHeld), nothing of it
    // kept, in words that name the program holding the files.  On the
    // user-interface thread the wait is ServerWait's (the windows paint,
    // keys wait, the status bar says that the program waits for another
    // workstation).  A test seam sets another.
    static int folderWaitMs();
    static void setFolderWaitMs(int ms);
    // While one lives on a thread, a statement that meets another program's
    // lock on the SQLite data folder gives up (dbErrHeld) once it has
    // waited out what another program's COMMIT takes (25 milliseconds, in
    // place), rather than the stated time: for the windows' timers, whose
    // next tick tries again.
    class Poll {
    public:
        Poll();
        ~Poll();
        Poll(const Poll&) = delete;
        Poll& operator=(const Poll&) = delete;
        static bool active();
    };

    // What stays the same for the rest of the transaction in progress (the
    // patient's station while the lines of the patient's slip are posted),
    // so that a save looks it up once: keep() holds an answer under `key`
    // (nothing outside a transaction), kept() gives it back until the
    // outermost transaction ends or a part of it is rolled back.
    void keep(const QString& key, const QVariant& value);
    std::optional<QVariant> kept(const QString& key) const;

    // SQLite: the files of the data folder whose quick integrity check
    // fails ("Inventory.db"), in the order they are attached, the main
    // file "pharmacy.db" first.  Empty on PostgreSQL.  A file that another
    // program holds past the bound of a statement's wait throws
    // dbErrHeld rather than being called damaged.
    QStringList damagedFiles();
    // SQLite: checks every file of the data folder on a thread of its own,
    // so that a large database does not hold the start-up up: a file is
    // faulty when it is missing, empty, lacks a table of the hospital
    // database it is named after (the tables declared with
    // db::declareColumn), or SQLite's quick check (each file read to its
    // last page) finds it damaged.  From then on a file counts as checked
    // only while nobody else changed it since a check found it whole: a
    // save (the outermost transaction) first waits for that check, and
    // checks again any file changed since.  The program's own writes (a
    // save's COMMIT, a statement outside a save) keep checked only a file
    // they wrote themselves, that is still the file opened, that nobody
    // else had changed just before them and that no other process wrote
    // while they ran (the system tells each write's process; where it
    // cannot, every file written is checked again before the next save).
    // What other programs on the data folder noted whole (CheckedFiles) is
    // taken as checked while the file is as they noted it; a file another
    // process holds mapped for writing, or let go of after having it open
    // for writing, is checked before the next save whatever it looks like.
    // A statement that
    // finds a table missing has the files looked at too.  A faulty file
    // stops the save before it begins (dbErrStorage, the message naming
    // the file and what is wrong with it), and every later save.  The
    // damage notice hears of a faulty file once, as soon as it is found
    // (from the program's event loop when the thread finds it).  Nothing on
    // PostgreSQL, whose server checks its own pages.
    void startIntegrityCheck();
    using DamageNotice = std::function<void(const QString& message)>;
    void setDamageNotice(DamageNotice notice);
    // SQLite: the files of the data folder that are missing, empty or lack
    // a table of the hospital database they are named after, in the words
    // the check of the files tells them; empty when there is none (and on
    // PostgreSQL).  Each file's list of tables is read, not its pages.
    QString misfitFiles() const;
    // Whether the check startIntegrityCheck began has ended, and a damaged
    // file it found was told.
    bool integrityChecked() const;
    // How many times a file was checked again before a save, since the
    // check startIntegrityCheck began (for benchmarks and tests).
    int filesCheckedAgain() const;
    // ---- A save's own outcome.
    //
    // A save that posts a document names it inside its transaction (the
    // number it goes under; claimNumber names the first number a save
    // claims, unless the save named its document already, and a save that
    // claims one number but posts under another names that one).  The outermost guard's
    // commit then writes a token of the save's own, in the same transaction,
    // into kSaveOutcomeTable.  When the connection is lost during or right
    // after COMMIT, so that its answer never came, the connection is
    // reopened, the lost session ended on the server and waited for (a
    // few seconds at most), so that the commit is decided either way, and
    // the token looked up:
    //   - found: the save is on file; commit() returns as it would have,
    //     and the save notice tells the user under which number;
    //   - not found, the lost session gone: nothing of it was kept;
    //     commit() throws dbErrConnectionLost saying so;
    //   - not found while the lost session is still there (its server
    //     process hung), or no connection to look with: commit() throws
    //     dbErrConnectionLost saying the outcome is not known, whether the
    //     connection is back, and what to look for: the save's description
    //     and time (describeSave), never its number, which another
    //     document takes when this one was not kept.
    // A screen therefore never posts a document again because an answer was
    // lost.  Outside a transaction nothing is noted.
    //
    // SQLite: after a save's COMMIT the files the save wrote are looked at.
    // When one is no longer the file opened at its path (the data folder
    // swapped for a copy or a copy mounted over it, a linked file pointed
    // elsewhere), the save went into files that the folder no longer holds:
    // commit() throws dbErrConnectionLost saying that it is not known
    // whether the save is on file, naming the folder and the number, and
    // the connection goes on with the files the folder holds, checked before
    // the next save.  When every such file was removed, nothing of the save
    // can have been kept: commit() says so.  When such a file was moved away
    // with nothing put in its place (renamed, or moved to another folder),
    // the save is in it, with every document before it: commit() names it
    // and where it is now and asks for it to be put back, and every
    // statement says the same until it is back.
    void noteDocument(const QString& document, bool replace = true);
    // What the save in progress posts, in the words its messages use.
    // `kind` names the document ("advice"): a save that waited too long on
    // another workstation's lock, was stopped by the server, or lost its
    // connection before its COMMIT says "Nothing of this advice was kept".
    // `description` tells the document apart from every other of its kind
    // without its number ("an advice of receipt PH00004504 for 10.00"): a
    // save whose outcome cannot be known sends the pharmacist to look for it
    // by that and the time it was saved, never by its number, which the next
    // document of the series takes when this one was not kept.  claimNumber
    // names the kind of its series; `replace` false keeps what the save
    // named already (a save of several slips is known by its first).
    // Outside a transaction nothing is noted.
    void describeSave(const QString& kind, const QString& description = QString(), bool replace = true);
    // The words of a save that another workstation's lock held up past
    // kLockWaitSeconds: "Another workstation is holding the advice numbers.
    // Nothing of this advice was kept; save it again in a moment."  `held`
    // names what was held ("the advice numbers"); empty: what the save
    // changes.  Outside a save, that what was being done was not done.
    QString heldMessage(const QString& held = QString()) const;
    // A save told as not known to be on file is settled by the program as
    // soon as the server answers again, and so is the save a program that
    // ended left not knowing its outcome (SaveNotes.h), told as that
    // program's: settleOutcome tries once (a moment:
    // the connection opened again, the stranded session gone, the save's
    // token looked for) and tells the save notice what became of it, on
    // file under its number or not kept; true once settled (and when
    // nothing waits to be).  The current-user component tries every few
    // seconds while outcomeUnsettled().  Not while a statement or a save of
    // the connection is under way.
    bool outcomeUnsettled() const { return unsettled_.has_value() || !lastRun_.isEmpty(); }
    bool settleOutcome();
    // Whether the connection was lost and could not be opened again (its
    // next statement tries again).
    bool reopenFailed() const { return broken_; }
    // Shows the message that a save whose answer was lost is on file (the
    // current-user component shows it in a message box).  Empty: none.
    using SaveNotice = std::function<void(const QString& message)>;
    void setSaveNotice(SaveNotice notice) { saveNotice_ = std::move(notice); }

    // The text of the last statement that failed (never its values), for
    // the administration tool's messages.
    QString lastFailedStatement() const { return lastFailedStatement_; }

    // How this program names its connections on a PostgreSQL server:
    // "pharmacy/" and the workstation, so that an administrator tells the
    // workstations apart.
    static QString applicationName(const QString& workstation);

    // Called with every statement before it runs (its values masked while a
    // QuietTrace lives); for tests that count statements and for benchmarks
    // that time a screen's statements on their own.  Empty: none.
    using StatementObserver = std::function<void(const QString& sql, const Params& params)>;
    void setStatementObserver(StatementObserver observer) { observer_ = std::move(observer); }

    // A test seam: called during every outermost COMMIT on SQLite, after the
    // program's last look at the files before it, so that a test changes
    // the data folder or a file at the moment the COMMIT writes.  Empty:
    // none.
    using CommitHook = std::function<void()>;
    void setCommitHook(CommitHook hook) { commitHook_ = std::move(hook); }

    // While a guard lives, the statements run outside a save read as one
    // answer (a list and what is shown beside its lines): the data folder
    // is looked at by the first of them, as by a save when it begins, and
    // the others read the files that one found.  What happened to the
    // folder meanwhile is told by the first statement after the guard.
    class ReadAsOne {
    public:
        explicit ReadAsOne(Connection& c) : c_(c) {
            if (c_.readAsOne_++ == 0) c_.placeLooked_ = false;
        }
        ~ReadAsOne() { --c_.readAsOne_; }
        ReadAsOne(const ReadAsOne&) = delete;
        ReadAsOne& operator=(const ReadAsOne&) = delete;

    private:
        Connection& c_;
    };

    // While a guard lives, forEach hands every answer's rows as the server
    // sends them (PostgreSQL), however short the statement's last answer
    // was: for a statement whose server still works on each row as it
    // sends it (a lookup for each row, made after the rows are sorted), so
    // that the rows are composed meanwhile, where an answer taken whole
    // would have the composing wait for all of the server's work (see
    // answerWhole).
    class RowsAsSent {
    public:
        explicit RowsAsSent(Connection& c) : c_(c) { ++c_.rowsAsSent_; }
        ~RowsAsSent() { --c_.rowsAsSent_; }
        RowsAsSent(const RowsAsSent&) = delete;
        RowsAsSent& operator=(const RowsAsSent&) = delete;

    private:
        Connection& c_;
    };

    // While a guard lives, a save is under way on the connection, also
    // before its transaction begins (its reads, db::Save): a failure says
    // that nothing of it was kept.
    class SaveUnderWay {
    public:
        explicit SaveUnderWay(Connection& c) : c_(c) { ++c_.saving_; }
        ~SaveUnderWay() { --c_.saving_; }
        SaveUnderWay(const SaveUnderWay&) = delete;
        SaveUnderWay& operator=(const SaveUnderWay&) = delete;

    private:
        Connection& c_;
    };

    // While a guard lives, statements are traced without their values (for
    // statements that carry passwords).
    class QuietTrace {
    public:
        explicit QuietTrace(Connection& c) : c_(c) { ++c_.quiet_; }
        ~QuietTrace() { --c_.quiet_; }

    private:
        Connection& c_;
    };

private:
    friend class Transaction;
    friend class PipelineSender;
    // A statement prepared once and kept, with what its rows look like.
    struct Statement {
        explicit Statement(const QSqlDatabase& db);
        QSqlQuery query;
        // The schema change after which its columns were read (-1: never).
        int described = -1;
        QStringList columns;
        // The columns PostgreSQL hands back as typed dates.
        QList<int> dateColumns;
        // The rows of its last answer kept whole (-1: none yet), the room
        // its next one is given at first.
        qsizetype lastRows = -1;
    };
    explicit Connection(const ConnectionSettings& settings);
    void openSQLite(bool mustExist);
    void openPostgreSQL();
    bool reopen();
    bool isLost(const QSqlError& error) const;
    bool placeGone() const;
    // `lookAtPlace`: also whether a SQLite data folder is still where it
    // was (see run()).
    void checkUsable(bool lookAtPlace = true);
    // `planFor`: the value the statement is kept apart for (forEach).
    Statement& prepared(const QString& sql, const QString& planFor = {});
    // Every call into the driver that may wait for the server goes here
    // (ServerWait::runHere): ended after the command timeout as a lost
    // connection, the windows repainting meanwhile.  SQLite: runs it as it
    // is.
    template <class F>
    void serverCall(F&& call) {
        if (pgconn_)
            waitForServer(call);
        else
            call();
    }
    void waitForServer(const std::function<void()>& call);
    // SQLite: whether `error` is another program's lock met.
    bool lockedOut(const QSqlError& error) const;
    // SQLite, after a statement met another program's lock: runs `attempt`
    // (which answers whether it went through) again, waiting for the lock
    // until the save's bound (a statement's own outside a save) as
    // folderWaitMs() says; whether it went through.
    bool waitOutLock(const std::function<bool()>& attempt);
    // SQLite's busy handler: waits a moment, while the connection may.
    static int busyHandler(void* connection, int count);
    // SQLite: a save begins (its bound starts, its turn is taken; throws
    // dbErrHeld when it does not come) and ends (its turn let go).
    void beginSave();
    void endSave();
    // The words for another program holding the data folder's files
    // (`save`: a save's, else a statement's or a timer's check's).
    QString folderHeldMessage(bool save) const;
    // The next row of `q`, and the end of its answer: through serverCall
    // when the server has not sent it yet.
    bool fetch(QSqlQuery& q);
    void finish(QSqlQuery& q);
    // PostgreSQL: whether the session waits for more of an answer.
    bool awaitsServer() const;
    void forgetStatements();
    // `read`: what is done with the statement's answer once it has run, in
    // the same wait for the server (its rows read, its end taken).
    using Reader = std::function<void(Statement&)>;
    Statement& run(const QString& sql, const Params& params, std::optional<Statement>& local,
                   const Reader& read = {}, const QString& planFor = {});
    // The statement's columns, read from the driver once per prepared
    // statement where its columns cannot change.
    const Statement& described(Statement& s) const;
    void trace(const QString& sql, const Params& params) const;
    static QList<int> dateColumns(const QSqlRecord& record);
    // After the last row of a read statement: its failure, if any, thrown.
    void endRead(QSqlQuery& q, std::optional<Statement>& local, const QString& sql, const Params& params);
    [[noreturn]] void fail(const QSqlError& error, const QString& sql, const Params& params);
    // SQLite: a statement's failure that tells of the data folder's files:
    // a file moved away or replaced under the connection, a table missing
    // from a faulty file.  Throws it in the user's words; returns otherwise.
    void sqliteFileFault(const QSqlError& error);
    // Where a storage fault of the kind happened, as its message names it.
    QString storagePlace(int kind);
    // Throws the loss of the connection, in a save saying that nothing of
    // it was kept.
    [[noreturn]] void lost(bool restored) const { lost(restored, inSave()); }
    // Whether a save is under way: its transaction, one the lost
    // connection took, or its reads before its transaction.
    bool inSave() const { return txDepth_ > 0 || staleGuards_ > 0 || saving_ > 0; }
    [[noreturn]] void lost(bool restored, bool inSave) const;
    // "Nothing of this advice was kept" (without the full stop).
    QString nothingKept() const;
    // PostgreSQL: a statement the server stopped (SQLSTATE 57014) after
    // `ranMs`, at the command timeout or cancelled by another session, in
    // the user's words.
    QString stoppedMessage(qint64 ranMs) const;

    // After the COMMIT of a save whose answer was lost: the outcome, as
    // noteDocument says.
    void settleSave(const QString& token, const QString& document, std::optional<qint64> lostSession);
    // How the pharmacist finds the save in progress without its number:
    // its description (describeSave) and when it was saved.
    QString saveToLookFor() const;
    // PostgreSQL: waits (bounded) until the server session `pid` has ended,
    // ending it when it lingers; false when it cannot be told.
    bool awaitSessionEnd(qint64 pid);

    ConnectionSettings settings_;
    // Made once: every family library finds the connection by it.
    QString connectionString_;
    Dialect dialect_;
    QString name_;
    std::function<QDateTime()> clock_;
    // The local time of the whole second serverNow() last read: the time
    // zone is worked out once a second, not once a line of a save.
    mutable qint64 nowSecond_ = -1;
    mutable QDateTime now_;
    mutable QDateTime nowOfText_;
    mutable QString nowText_;
    std::optional<QString> hostId_;
    QString employeeCode_;
    int commandTimeout_ = 30;
    // Live OpeningStatements, and whether a call to the server under them
    // was ended at their bound.
    int openingStatements_ = 0;
    bool openingStalled_ = false;
    int txDepth_ = 0;
    // Live SaveUnderWay guards.
    int saving_ = 0;
    // Live ReadAsOne guards, and whether a statement under them looked at
    // the data folder.
    int readAsOne_ = 0;
    // The statement being run hands its rows as they come (forEach), not
    // its whole answer at once (query); but see answerWhole.
    bool rowsAsTheyCome_ = false;
    // Live RowsAsSent guards.
    int rowsAsSent_ = 0;
    // PostgreSQL: whether the answer of `sql`, a statement without values
    // run now, is taken whole with it rather than a row at a time.
    bool answerWhole(const QString& sql) const;
    // The rows of the last answer of each statement without values that
    // forEach ran (such a statement is not kept prepared).
    QHash<QString, qsizetype> unpreparedRows_;
    bool placeLooked_ = false;
    int quiet_ = 0;
    bool trace_ = false;
    StatementObserver observer_;
    // Prepared statements by their text, and after a NUL the value they are
    // kept apart for (never in a text: a statement's text holds no NUL).
    QHash<QString, Statement*> statements_;
    // The statement prepared() gave last, and its text (one not kept apart).
    Statement* last_ = nullptr;
    QString lastSql_;
    // The open connection's driver (statements ask it whether it is open
    // without looking the connection up by name).
    QSqlDriver* driver_ = nullptr;
    // SQLite: what happens on the way to the data folder's database.
    std::unique_ptr<PathWatch> place_;
    // Statements run here that may have changed the schema.
    int schemaChanges_ = 0;
    // Bumped at every reopening: a transaction guard of an older generation
    // belongs to a connection that is gone.
    int generation_ = 0;
    // Live guards of transactions the lost connection took with it.
    int staleGuards_ = 0;
    // The last reopening failed.
    bool broken_ = false;
    QString lastFailedStatement_;
    // The document the transaction in progress saves (noteDocument), and
    // what it is (describeSave; kept past a lost connection, for the
    // messages of the save it took with it, until the next save begins).
    QString document_;
    QString saveKind_;
    QString saveDescription_;
    // When the last save's COMMIT was sent, as its token records it.
    QDateTime savedAt_;
    // When the statement in progress (or the last one) was sent.
    QElapsedTimer statementSent_;
    // The token of this connection's last save, removed at its next one.
    QString lastToken_;
    // A save told as not known to be on file, until settleOutcome settles
    // it: its token, its number, what it was told to be looked for by, and
    // the session that was completing it.
    struct Unsettled {
        QString token;
        QString document;
        QString lookFor;
        std::optional<qint64> lostSession;
        // A save of a program that ended before it knew (SaveNotes.h), and
        // the note that tells of it.
        bool lastRun = false;
        QString note;
    };
    std::optional<Unsettled> unsettled_;
    // The saves programs that ended left unsettled, to be settled after it.
    QList<Unsettled> lastRun_;
    // The note of the save whose COMMIT is under way (SaveNotes.h).
    QString inFlight_;
    // Takes the next save an ended program left, once none is unsettled.
    void takeLastRun();
    // What keep() holds, for the transaction in progress.
    QHash<QString, QVariant> kept_;
    // PostgreSQL: the server's process serving this connection.
    std::optional<qint64> serverPid_;
    // PostgreSQL: the session a lost connection left on the server, asked
    // to end when the connection was opened again, until it is seen gone;
    // and whether it is what the last wait for a lock met (heldMessage).
    std::optional<qint64> stranded_;
    bool strandedHolds_ = false;
    bool strandedStillThere();
    // SQLite: the check of the files for damage (startIntegrityCheck).
    std::unique_ptr<IntegrityWatch> integrity_;
    DamageNotice damageNotice_;
    // SQLite: each file of the data folder as it is now.
    FileStamps lookAtFiles() const;
    // SQLite, just before the connection closes its files: the other
    // programs on the folder are told that it lets go of them.
    void noteClosing();
    // Throws the faulty files of the data folder (see startIntegrityCheck).
    // `others`: also what other processes did that the files' marks do not
    // tell (false right after a look that did).
    void ensureSound(const FileStamps& now, bool others = true);
    // After a write of the program's own, outside a save or at a save's
    // end: keeps checked the files it may have written (`written`; all of
    // them when empty), as IntegrityWatch::ownWrite says.
    void ownWrite(const FileStamps& before, const QList<bool>& written = {});
    // SQLite, at a save's COMMIT: the files the save wrote (a rollback
    // journal beside each), in the order of FileStamps.
    QList<bool> filesWritten() const;
    // SQLite: runs the save's COMMIT and settles what it did to the files
    // (see noteDocument); `before`: the files just before it.
    void commitFiles(const FileStamps& before, const QString& document);
    // Whether a file at the data folder's path is not the one this
    // connection opened (moved away, removed, replaced by a copy).
    bool filesReplaced(const FileStamps& now) const;
    // Before a save begins: a connection whose files were replaced goes on
    // with the files at the folder's path.
    void followFiles(const FileStamps& now);
    // Before a save commits: a save that went into files no longer at
    // their path is rolled back and refused (dbErrConnectionLost), and the
    // connection goes on with the files at the path.
    void checkFilesBeforeCommit(const FileStamps& now);
    // What a lost SQLite data folder is told as: the folder or the file
    // that went away; empty when both are there.
    QString goneText() const;
    // SQLite: the files as this connection opened them.
    FileStamps opened_;
    // SQLite: the writers' turns on the data folder, the bound of the save
    // in progress, and how long the busy handler may wait now.
    std::unique_ptr<FolderTurns> turns_;
    std::optional<std::chrono::steady_clock::time_point> saveUntil_;
    // SQLite: the last save gave up on another program holding the files,
    // and no statement went through since: a statement outside a save
    // (the screen's read of its next number, right after the save's box)
    // waits no more than a timer's check does, so that one key asks one
    // wait.
    bool heldAtSave_ = false;
    bool busyMayWait_ = false;
    std::chrono::steady_clock::time_point busyUntil_;
    CommitHook commitHook_;
    // PostgreSQL: the session of queryApart, opened at its first statement.
    pg_conn* apart_ = nullptr;
    // PostgreSQL: the session Qt's driver was handed.
    pg_conn* pgconn_ = nullptr;
    // A statement of this connection's waits for its answer (waitForServer).
    bool answering_ = false;
    SaveNotice saveNotice_;
};

// Where saves leave their tokens (see Connection::noteDocument).
inline const QString kSaveOutcomeTable = QStringLiteral("Inventory.tbSaveOutcome");

// Runs `f`; an AppError that leaves it without a source gets `source`
// ("mdlMain.LoadHospitalInfo"), which is how the old code named where a
// failure happened.
template <class F>
auto sourced(const QString& source, F&& f) -> decltype(f());

// RAII transaction.  The outermost guard begins a write transaction (on
// SQLite its turn on the data folder, then BEGIN IMMEDIATE, so that it waits
// for the other programs within Connection::folderWaitMs() rather than
// failing at the first write); inner guards use savepoints.  Anything not committed
// is rolled back when the guard goes out of scope.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

private:
    // False (and the guard done) when the connection was lost since begin.
    bool sameConnection();

    Connection& c_;
    int level_;
    int generation_;
    bool done_ = false;
};

}  // namespace db

#include "platform/db/Connection.inl"
