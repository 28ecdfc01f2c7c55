#include "platform/db/HolderWatch.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/base/AppError.h"
#include "platform/base/ErrorLog.h"
#include "platform/db/LibPq.h"
#include "platform/db/PostgresOpening.h"

namespace db {

namespace {

using Clock = std::chrono::steady_clock;

// The sessions of the program that hold the waiting session `$1` up, also
// through sessions that wait themselves, with how long each has waited for
// the rest of a command it was sent part of (the server's own clock, from
// the last message it took).  Only the program role's own sessions named by
// the program: another program's session in a transaction (psql, a report
// tool) is left to the lock wait's bound and to the EDP staff.
const char* const kHolders =
    "WITH RECURSIVE held(pid) AS ("
    "  SELECT unnest(pg_blocking_pids($1::int))"
    "  UNION SELECT unnest(pg_blocking_pids(held.pid)) FROM held)"
    " SELECT a.pid, CAST(a.state_change AS text), "
    "  CAST(floor(extract(epoch FROM clock_timestamp() - a.state_change) * 1000) AS bigint), "
    "  a.application_name, COALESCE(CAST(a.client_addr AS text), '') "
    " FROM pg_stat_activity a JOIN held ON held.pid = a.pid"
    " WHERE a.usename = current_user AND a.application_name LIKE 'pharmacy/%'"
    "  AND a.state = 'active' AND a.wait_event_type = 'Client' AND a.wait_event = 'ClientRead'";

// Ends the session `$1` only while it still waits as it was seen to (its
// last message taken at `$2`): one that moved on meanwhile goes on.
const char* const kEnd =
    "SELECT pg_terminate_backend(a.pid) FROM pg_stat_activity a"
    " WHERE a.pid = $1::int AND CAST(a.state_change AS text) = $2"
    "  AND a.state = 'active' AND a.wait_event = 'ClientRead'";

struct Waiter {
    ConnectionSettings settings;
    QString workstation;
    qint64 pid = 0;
    int boundMs = 0;
    Clock::time_point since;
};

// A holder seen waiting for the rest of its command: as it was first seen.
struct Seen {
    QString stateChange;
    Clock::time_point at;
};

std::atomic_int endedCount = 0;

class Watch {
public:
    static Watch& instance() {
        static Watch* w = new Watch;  // lives to the end of the process
        return *w;
    }
    quint64 add(Waiter waiter) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { watch(); });
        const quint64 id = ++next_;
        waiters_.emplace(id, std::move(waiter));
        return id;
    }
    void remove(quint64 id) {
        std::lock_guard<std::mutex> lock(mutex_);
        waiters_.erase(id);
    }
    void setLog(HolderWatch::Log log) {
        std::lock_guard<std::mutex> lock(mutex_);
        log_ = std::move(log);
    }

private:
    Watch() = default;

    // The server a waiter's session is on, as the watch's sessions are
    // kept by.
    static QString serverOf(const ConnectionSettings& s) {
        return QStringLiteral("%1\n%2\n%3\n%4").arg(s.host).arg(s.port).arg(s.databaseName, s.user);
    }

    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait_for(lock, std::chrono::milliseconds(250));
            const Clock::time_point now = Clock::now();
            QList<Waiter> due;
            for (const auto& [id, w] : waiters_)
                if (now - w.since >= std::chrono::milliseconds(HolderWatch::kFirstLookMs)) due << w;
            if (due.isEmpty()) {
                seen_.clear();
                continue;
            }
            if (now - lastLook_ < std::chrono::seconds(1)) continue;
            lastLook_ = now;
            lock.unlock();
            for (const Waiter& w : due) look(w);
            lock.lock();
        }
    }

    // The watch's own session on the waiter's server, opened where it is
    // not; null when it cannot be.
    PGconn* session(const Waiter& w) {
        const LibPq& pq = LibPq::get();
        const QString server = serverOf(w.settings);
        PGconn*& conn = sessions_[server];
        if (conn && pq.status(conn) == CONNECTION_OK) return conn;
        if (conn) pq.finish(conn);
        PqParameters parameters(w.settings, QStringLiteral("pharmacy/%1 (watch)").arg(w.workstation));
        // Its statements are short looks: a server that does not answer
        // them within seconds is looked at again at the next wait.
        parameters.add("options", sessionOptions(5000));
        if (!w.settings.password.isEmpty()) parameters.add("password", w.settings.password);
        conn = pq.connectdbParams(parameters.keys(), parameters.values(), 0);
        if (pq.status(conn) != CONNECTION_OK) {
            pq.finish(conn);
            conn = nullptr;
            return nullptr;
        }
        pq.setNoticeProcessor(
            conn, [](void*, const char*) {}, nullptr);
        return conn;
    }

    void look(const Waiter& w) {
        const LibPq& pq = LibPq::get();
        PGconn* conn = session(w);
        if (!conn) return;
        const QByteArray pid = QByteArray::number(w.pid);
        const char* values[] = {pid.constData()};
        PGresult* r = pq.execParams(conn, kHolders, 1, nullptr, values, nullptr, nullptr, 0);
        if (pq.resultStatus(r) != PGRES_TUPLES_OK) {
            pq.clear(r);
            return;
        }
        const Clock::time_point now = Clock::now();
        for (int row = 0; row < pq.ntuples(r); ++row) {
            const qint64 holder = QByteArray(pq.getvalue(r, row, 0)).toLongLong();
            const QString stateChange = QString::fromUtf8(pq.getvalue(r, row, 1));
            const qint64 waitedMs = QByteArray(pq.getvalue(r, row, 2)).toLongLong();
            const QString application = QString::fromUtf8(pq.getvalue(r, row, 3));
            const QString address = QString::fromUtf8(pq.getvalue(r, row, 4));
            auto it = seen_.find(holder);
            if (it == seen_.end() || it->second.stateChange != stateChange) {
                seen_[holder] = Seen{stateChange, now};
                continue;
            }
            if (waitedMs < w.boundMs ||
                now - it->second.at < std::chrono::milliseconds(HolderWatch::kUnmovedMs))
                continue;
            const QByteArray holderPid = QByteArray::number(holder);
            const QByteArray since = stateChange.toUtf8();
            const char* endValues[] = {holderPid.constData(), since.constData()};
            PGresult* e = pq.execParams(conn, kEnd, 2, nullptr, endValues, nullptr, nullptr, 0);
            const bool ended = pq.resultStatus(e) == PGRES_TUPLES_OK && pq.ntuples(e) == 1 &&
                               QByteArray(pq.getvalue(e, 0, 0)) == "t";
            pq.clear(e);
            seen_.erase(holder);
            if (!ended) continue;
            ++endedCount;
            const QString who =
                application.startsWith(QLatin1String("pharmacy/")) ? application.mid(9) : application;
            tell(QStringLiteral(
                     "The save of workstation %1%2 (server process %3) had held what the save of this "
                     "workstation (server process %4) waited for while it waited %5 seconds for the "
                     "rest of its statements; its session was ended and nothing of that save was "
                     "kept.")
                     .arg(who.isEmpty() ? QStringLiteral("(unnamed)") : who,
                          address.isEmpty() ? QString() : QStringLiteral(" at ") + address)
                     .arg(holder)
                     .arg(w.pid)
                     .arg(waitedMs / 1000));
        }
        pq.clear(r);
    }

    void tell(const QString& line) {
        HolderWatch::Log log;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            log = log_;
        }
        if (log)
            log(line);
        else
            logError(AppError(QStringLiteral("HolderWatch"), line));
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<quint64, Waiter> waiters_;
    quint64 next_ = 0;
    std::thread thread_;
    HolderWatch::Log log_;
    // Only the watch's thread uses these.
    std::map<QString, PGconn*> sessions_;
    std::map<qint64, Seen> seen_;
    Clock::time_point lastLook_;
};

}  // namespace

HolderWatch::HolderWatch(const ConnectionSettings& settings, const QString& workstation, qint64 pid,
                         int boundMs)
    : id_(Watch::instance().add(Waiter{settings, workstation, pid, boundMs, Clock::now()})) {}

HolderWatch::~HolderWatch() {
    Watch::instance().remove(id_);
}

int HolderWatch::ended() {
    return endedCount;
}

void HolderWatch::setLog(Log log) {
    Watch::instance().setLog(std::move(log));
}

}  // namespace db
