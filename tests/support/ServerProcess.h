#pragma once

// A PostgreSQL session's server process as the tests meet it: which one
// serves a connection, whether it is gone, and a server process that hangs
// (stopped, as a process held in a debugger or on a frozen machine is).

#include <QElapsedTimer>
#include <QString>
#include <QTest>
#include <utility>

#include "platform/db/Connection.h"

namespace testsupport {

// The server process serving `c`.
qint64 serverProcess(db::Connection& c);

// Whether the server process `pid` is gone, as `watcher` sees the server's
// sessions, within `withinMs`.
bool serverProcessGone(db::Connection& watcher, qint64 pid, int withinMs);

// The server process `pid` stopped (SIGSTOP) while the guard lives, and
// continued at its end or at resume().  stopped() is false, with why() the
// reason, where the tests may not signal the server's processes (a server of
// another user's).
class StoppedServerProcess {
public:
    explicit StoppedServerProcess(qint64 pid);
    ~StoppedServerProcess();
    StoppedServerProcess(const StoppedServerProcess&) = delete;
    StoppedServerProcess& operator=(const StoppedServerProcess&) = delete;
    bool stopped() const { return stopped_; }
    QString why() const { return why_; }
    void resume();

private:
    qint64 pid_;
    bool stopped_ = false;
    QString why_;
};

}  // namespace testsupport
