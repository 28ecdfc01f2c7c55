// SQLite: the waits for the other programs on the data folder: a save's
// bound and its turn (FolderTurns), the busy handler that waits for SQLite's
// lock within it, a timer's check that waits out no more than a COMMIT, and
// the words for a program that held the files past the bound.
#include "platform/db/Connection.h"

#include <QDir>
#include <QScopeGuard>
#include <QSqlError>
#include <atomic>
#include <thread>

#include <sqlite3.h>

#include "platform/base/AppError.h"
#include "platform/db/ConnectionFailures.h"
#include "platform/db/DataFolderFiles.h"
#include "platform/db/FolderTurns.h"
#include "platform/db/ServerWait.h"

namespace db {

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
    const bool poll = Poll::active() || (heldAtSave_ && !saveUntil_);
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
    heldAtSave_ = false;
    saveUntil_ = SteadyClock::now() + std::chrono::milliseconds(folderWait);
    if (!turns_ || turns_->ask(employeeCode_)) return;
    bool come = false;
    if (!Poll::active()) {
        const ServerWait::Awaiting awaiting(ServerWait::Awaited::OtherProgram);
        ServerWait::run(-1, 0, [&] { come = turns_->await(*saveUntil_); });
    }
    if (come) return;
    heldAtSave_ = true;
    const QString message = folderHeldMessage(true);
    endSave();
    throw AppError(QString(), message, dbErrHeld);
}

void Connection::endSave() {
    saveUntil_.reset();
    if (turns_) turns_->release();
    if (integrity_) integrity_->saveEnds();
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
             Poll::active()
                 ? QStringLiteral("The check is made again in a moment.")
                 : QStringLiteral("What you were doing was not completed; do it again in a moment."),
             freeing);
}

}  // namespace db
