#pragma once

// A save of another workstation cut inside its messages holds no one up for
// longer than a save left waiting between its statements.
//
// A save sends its writes and its COMMIT to the server together.  When only
// part of them reaches the server (the workstation stopped or frozen while
// its network library was handing them over, or its network stalled
// part-way), the server runs what it got and then waits for the rest in the
// middle of a command: its session shows "active" waiting for the client
// (wait event ClientRead), not "idle in transaction", so the server's own
// bound of a transaction left waiting (idle_in_transaction_session_timeout)
// never starts, and the rows the save took (a number counter, the items'
// stock) stay held for as long as the workstation stays away.
//
// So a workstation whose statement waits for the server longer than a
// moment looks, on a session of its own and every second, at what holds
// its session up (pg_blocking_pids, and what holds those): a session of the
// program (its role, named "pharmacy/...") that has been waiting for the
// rest of a command since longer than the bound of a transaction left
// waiting (Connection::kIdleInTransactionSeconds), and was seen waiting so,
// unmoved, for two looks at least a couple of seconds apart, is ended
// (pg_terminate_backend, which the program role may do to its own
// sessions): its transaction is rolled back and the waiting save goes on.
// That is told in the error log, naming the workstation ended.  The
// workstation whose session was ended hears of it at its next look at the
// server, as of any lost connection, and tells what is on file (its save's
// token settles it).
//
// One thread for the process watches for every connection waiting, on one
// session of its own for each server (opened at the first long wait and
// kept); nothing is looked at while no statement has waited a moment.

#include <QString>
#include <functional>

#include "platform/db/ConnectionSettings.h"

namespace db {

class HolderWatch {
public:
    // While one lives, the statement of the server session `pid` (opened
    // with `settings`, its workstation named `workstation`) waits for its
    // answer.  `boundMs`: how long a session may wait for the rest of a
    // command before it is ended.
    HolderWatch(const ConnectionSettings& settings, const QString& workstation, qint64 pid, int boundMs);
    ~HolderWatch();
    HolderWatch(const HolderWatch&) = delete;
    HolderWatch& operator=(const HolderWatch&) = delete;

    // How long a statement waits before the watch looks at what holds it.
    static constexpr int kFirstLookMs = 1000;
    // How long a holder must be seen unmoved, beside the bound.
    static constexpr int kUnmovedMs = 2000;

    // The sessions the watch ended in this process (for tests).
    static int ended();
    // Test seam: told each line the watch writes to the error log, on the
    // watch's thread.  Empty: the error log.
    using Log = std::function<void(const QString& line)>;
    static void setLog(Log log);

private:
    quint64 id_;
};

}  // namespace db
