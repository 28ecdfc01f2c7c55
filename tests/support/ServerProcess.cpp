/*
 * Finds the PostgreSQL process behind a connection, waits for its end, or freezes it by signal,
 * which needs that process on this machine and open to this user's signals.
 */
#include "tests/support/ServerProcess.h"

#include <signal.h>

#include <cerrno>
#include <cstring>

namespace testsupport {

qint64 serverProcess(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
}

bool serverProcessGone(db::Connection& watcher, qint64 pid, int withinMs) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (watcher.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid})
                .toInt() == 0)
            return true;
        // The count is read before the clock, so even a bound of 0 gets one look.
        if (waited.elapsed() > withinMs) return false;
        QTest::qWait(50);
    }
}

StoppedServerProcess::StoppedServerProcess(qint64 pid) : pid_(pid) {
    if (::kill(pid_t(pid_), SIGSTOP) == 0)
        stopped_ = true;
    else
        why_ = QStringLiteral("the server process %1 cannot be stopped from here: %2")
                   .arg(pid_)
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

StoppedServerProcess::~StoppedServerProcess() {
    resume();
}

void StoppedServerProcess::resume() {
    // The flag is cleared first, so the destructor after an explicit resume() sends no second
    // signal.
    if (std::exchange(stopped_, false)) ::kill(pid_t(pid_), SIGCONT);
}

}  // namespace testsupport
