// A failure told in the user's words: the database's own words for a
// failed statement (without the statement or its values), a storage fault
// (a disk full, a folder or file that cannot be written, a damaged file), a
// lost connection, a lock another workstation held past its bound, and a
// statement the server stopped.
#include "platform/db/ConnectionFailures.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/DataFolderFiles.h"
#include "platform/db/LibPq.h"
#include "platform/db/PostgresOpening.h"
#include "platform/db/ServerWait.h"

namespace db {

namespace {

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

bool Connection::strandedStillThere() {
    if (!stranded_) return false;
    // Asked on the session apart: this one's transaction failed with the
    // wait.  Cannot tell: another workstation's, as before.
    try {
        if (queryApart(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {*stranded_})
                .field(0)
                .toInt() > 0)
            return true;
    } catch (const AppError&) {
        return false;
    }
    stranded_.reset();
    return false;
}

QString Connection::heldMessage(const QString& held) const {
    // What the wait met is this workstation's own session that its lost
    // connection left on the server, whose server process does not end.
    if (strandedHolds_ && stranded_) {
        const QString what = !held.isEmpty() ? held : QStringLiteral("what this needs");
        const QString done =
            inSave()
                ? nothingKept() + QStringLiteral("; save it again once that session has ended.")
                : QStringLiteral(
                      "What you were doing was not completed: do it again once that "
                      "session has ended.");
        return QStringLiteral(
                   "This workstation's own earlier session, which its lost connection left on the server, is "
                   "still holding %1: its server process (%2) does not answer, so the server has not ended "
                   "it.  "
                   "%3  If this message comes again, ask the EDP staff to end server process %2 on the "
                   "server "
                   "(a server process that is stopped ends once it is continued).")
            .arg(what)
            .arg(*stranded_)
            .arg(done);
    }
    if (!inSave())
        return QStringLiteral(
            "Another workstation is holding what this needs (its own save is not finished), so what you were "
            "doing was not completed.  Please do it again in a moment; if this message comes again, ask the "
            "EDP staff to find the session that holds it on the server.");
    const QString what = !held.isEmpty()       ? held
                         : saveKind_.isEmpty() ? QStringLiteral("what this save changes")
                                               : QStringLiteral("what this %1 changes").arg(saveKind_);
    return heldByAnother(what, saveKind_.isEmpty() ? QStringLiteral("save") : saveKind_) +
           QStringLiteral(
               "  If this message comes again, ask the EDP staff to find the session that holds %1 on "
               "the server.")
               .arg(held.isEmpty() ? QStringLiteral("it") : QStringLiteral("them"));
}

QString Connection::stoppedMessage(qint64 ranMs) const {
    const bool inSave = this->inSave();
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
        else if (code == QLatin1String("55P03")) {
            strandedHolds_ = strandedStillThere();
            throw AppError(QString(), heldMessage(), dbErrHeld);
        } else if (code == QLatin1String("57014"))
            throw AppError(QString(), stoppedMessage(statementSent_.isValid() ? statementSent_.elapsed() : 0),
                           57014);
    } else {
        // SQLITE_BUSY and SQLITE_LOCKED (with their extended codes): another
        // program held the data folder's files past the bound of the wait.
        // Not a conflict to run the save again for: the bound is the whole
        // save's.
        if (lockedOut(e)) {
            const bool save = txDepth_ > 0 || saveUntil_.has_value();
            if (save) heldAtSave_ = true;
            throw AppError(QString(), folderHeldMessage(save), dbErrHeld);
        }
        const int primary = code.toInt() & 0xff;
        if (primary == 3 || primary == 23) number = dbErrPermission;
    }
    if (number == -1) {
        bool ok = false;
        const int n = code.toInt(&ok);
        if (ok) number = n;
    }
    // The server's own words; in a save, and that nothing of it was kept.
    QString message = userMessage(e, params);
    if (inSave()) message += QStringLiteral("  ") + nothingKept() + QLatin1Char('.');
    throw AppError(QString(), message, number);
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

}  // namespace db
