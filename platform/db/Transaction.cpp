// The transaction guard: a save begun, committed whole (with its token, see
// Connection::noteDocument) or rolled back, savepoints inside it, and a
// guard whose connection was lost meanwhile.
#include "platform/db/Connection.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QUuid>

#include "platform/db/DataFolderFiles.h"
#include "platform/db/FolderTurns.h"
#include "platform/db/Pipeline.h"
#include "platform/db/SaveNotes.h"

namespace db {

Transaction::Transaction(Connection& connection)
    : c_(connection), level_(connection.txDepth_), generation_(connection.generation_) {
    if (level_ == 0) {
        c_.document_.clear();
        c_.saveKind_.clear();
        c_.saveDescription_.clear();
        const bool sqlite = c_.dialect().isSQLite();
        if (sqlite) {
            // The save goes into the files at the folder's path, and into
            // none that is faulty.
            const FileStamps now = c_.lookAtFiles();
            c_.followFiles(now);
            // What the other programs on the folder noted of the files is
            // read, and what the save wrote is noted, through one opening
            // of their record, until the save ends (endSave).
            if (c_.integrity_) c_.integrity_->saveBegins();
            try {
                c_.ensureSound(now);
            } catch (const AppError&) {
                c_.endSave();
                throw;
            }
            // Then it takes its turn, after the saves of the other programs
            // on the folder that asked before it.
            c_.beginSave();
        }
        c_.kept_.clear();
        try {
            // In a save whose statements go together, with its first ones.
            if (!Pipeline::queueBegin(c_, c_.dialect().beginWrite())) c_.execute(c_.dialect().beginWrite());
        } catch (const AppError&) {
            c_.endSave();
            throw;
        }
        if (sqlite) {
            // The save holds every file: what a program killed as it began
            // a COMMIT left behind goes.
            removeStraySuperJournals(c_.settings().dataFolder);
        }
        if (sqlite && c_.integrity_) {
            // Other programs on the folder may have saved while this one
            // waited for the files; from here on none can until the COMMIT.
            // What they wrote is taken as they noted it, or checked.
            try {
                c_.ensureSound(c_.lookAtFiles(), false);
            } catch (const AppError&) {
                QSqlQuery q(c_.database());
                q.exec(QStringLiteral("ROLLBACK"));
                c_.endSave();
                throw;
            }
        }
    } else if (const QString savepoint = QStringLiteral("SAVEPOINT sp%1").arg(level_);
               !Pipeline::queueBegin(c_, savepoint)) {
        c_.execute(savepoint);
    }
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
        if (level_ == 0) c_.endSave();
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
    if (!sameConnection()) c_.lost(!c_.broken_, true);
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
            Pipeline::commit(c_);
    };
    if (level_ > 0) {
        Pipeline::write(c_, QStringLiteral("RELEASE SAVEPOINT sp%1").arg(level_));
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
            Pipeline::write(c_, QStringLiteral("DELETE FROM %1 WHERE Token = ?").arg(kSaveOutcomeTable),
                            {c_.lastToken_});
        c_.savedAt_ = c_.serverNow();
        Pipeline::write(
            c_,
            QStringLiteral("INSERT INTO %1 (Token, Document, HostID, SavedAt) VALUES (?, ?, ?, ?)")
                .arg(kSaveOutcomeTable),
            {token, document, c_.hostId_.value_or(QString()), c_.savedAt_});
        const std::optional<qint64> session = c_.serverPid_;
        lookBeforeCommit();
        // A program that ends before the answer comes tells of the save at
        // its next start.
        c_.inFlight_ =
            save_notes::write(c_.settings(), SaveNote{token, document, c_.saveToLookFor(), session.value_or(0)});
        // Told once known: a save still not known to be on file keeps its
        // note until it is settled.
        const auto known = qScopeGuard([this, token] {
            if (!c_.unsettled_ || c_.unsettled_->token != token) save_notes::remove(c_.inFlight_);
            else c_.unsettled_->note = c_.inFlight_;
            c_.inFlight_.clear();
        });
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
        c_.endSave();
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
        // The turn goes once what the rollback wrote back is noted.
        const auto turnEnds = qScopeGuard([this] { c_.endSave(); });
        // What still waits to be sent goes unsent, and a save whose BEGIN
        // never went has nothing to roll back.
        if (!Pipeline::discard(c_)) c_.execute(QStringLiteral("ROLLBACK"));
        if (before) c_.ownWrite(*before);
    } else
        c_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(level_));
}

}  // namespace db
