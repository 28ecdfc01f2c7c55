// A save's own outcome: what the save in progress posts (its document, its
// kind and description, for its messages), and, when the answer of its
// COMMIT was lost, the outcome settled by the token the save wrote: on file,
// nothing kept, or not known, with what to look for.
#include "platform/db/Connection.h"

#include "platform/base/AppError.h"
#include "platform/db/ConnectionFailures.h"
#include "platform/db/SaveNotes.h"
#include "platform/db/ServerWait.h"

namespace db {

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
    // Only what this save holds tells it apart: another workstation may
    // have saved a document of the same patient and amount within the same
    // minute (every walk-in buyer is "CASH").  Its workstation, who saved
    // it, and its time to the second.
    const QString when = savedAt_.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    QStringList by;
    if (hostId_ && !hostId_->isEmpty()) by << *hostId_;
    if (!employeeCode_.isEmpty()) by << QStringLiteral("employee ") + employeeCode_;
    const QString who = by.isEmpty()
                            ? QStringLiteral("by this workstation")
                            : QStringLiteral("by this workstation (%1)").arg(by.join(QStringLiteral(", ")));
    if (!saveDescription_.isEmpty())
        return QStringLiteral("%1, saved %2 at %3").arg(saveDescription_, who, when);
    const QString kind = saveKind_.isEmpty() ? QStringLiteral("document") : saveKind_;
    const bool vowel = QStringLiteral("aeiou").contains(kind.at(0).toLower());
    return QStringLiteral("%1 %2 saved %3 at %4")
        .arg(vowel ? QStringLiteral("an") : QStringLiteral("a"), kind, who, when);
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
    const auto unknown = [&, this](bool restored) {
        // Settled by the program itself once the server answers again
        // (settleOutcome).
        unsettled_ = Unsettled{token, document, saveToLookFor(), lostSession, false, QString()};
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
                QStringLiteral(
                    "The program tells you what became of it as soon as the server answers again.  "
                    "Before saving again meanwhile, look for %1: if there is none, nothing of it was "
                    "kept.  If this message comes again, ask the EDP staff to check the database.")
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

void Connection::takeLastRun() {
    if (unsettled_ || lastRun_.isEmpty()) return;
    unsettled_ = lastRun_.takeFirst();
}

bool Connection::settleOutcome() {
    takeLastRun();
    if (!unsettled_) return true;
    // Not while a statement or a save of this connection is under way.
    if (answering_ || txDepth_ > 0 || staleGuards_ > 0) return false;
    const Unsettled u = *unsettled_;
    QVariant found;
    try {
        if (broken_ && !reopen()) return false;
        if (u.lostSession && u.lastRun) {
            // An ended program's session still completing the save (the
            // server had not noticed it gone) is waited for; its number may
            // since be another session's, which is left alone.
            if (scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND "
                                      "application_name = ? AND backend_xid IS NOT NULL"),
                       {*u.lostSession, applicationName(hostId_.value_or(QString()))})
                    .toInt() > 0)
                return false;
        } else if (u.lostSession) {
            // The stranded session still there (its server process hung)
            // may still commit: asked to end again, and looked at next time.
            if (scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"),
                       {*u.lostSession})
                    .toInt() > 0) {
                scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {*u.lostSession});
                return false;
            }
        }
        found = scalar(QStringLiteral("SELECT Document FROM %1 WHERE Token = ?").arg(kSaveOutcomeTable),
                       {u.token});
    } catch (const AppError&) {
        return false;
    }
    unsettled_.reset();
    save_notes::remove(u.note);
    // An ended program's token is nobody's to remove at a next save.
    if (!found.isNull() && u.lastRun) {
        try {
            execute(QStringLiteral("DELETE FROM %1 WHERE Token = ?").arg(kSaveOutcomeTable), {u.token});
        } catch (const AppError&) {
            // Left on file: a token row more, which harms nothing.
        }
    }
    // The token found goes with the next save, as the last save's does
    // (not an ended program's: its own next save never came).
    if (!found.isNull() && !u.lastRun) lastToken_ = u.token;
    if (saveNotice_) {
        if (u.lastRun)
            saveNotice_(
                found.isNull()
                    ? QStringLiteral("When this program last ended, it was saving %1.  That save was not kept: "
                                     "nothing of it is on file.  Save it again.")
                          .arg(u.lookFor)
                    : QStringLiteral("When this program last ended, it was saving %1.  That save was completed: "
                                     "it is on file under number %2.")
                          .arg(u.lookFor, u.document));
        else {
            const QString what = QStringLiteral("The save that was not known to be on file (%1)").arg(u.lookFor);
            saveNotice_(found.isNull()
                            ? QStringLiteral("%1 was not kept: nothing of it is on file.  Save it again.").arg(what)
                            : QStringLiteral("%1 was completed: it is on file under number %2.").arg(what, u.document));
        }
    }
    takeLastRun();
    return !unsettled_;
}

}  // namespace db
