// The owner's changes committed, whatever becomes of the answer to their
// COMMIT.

#include "hospitaldb/SettledCommit.h"

#include "platform/base/AppError.h"
#include "platform/db/ServerWait.h"

namespace hospitaldb {

namespace {

LostAnswerNotice& lostAnswerNotice() {
    static LostAnswerNotice notice;
    return notice;
}

enum class Settled { OnFile, NotKept, NotKnown };

// After the connection went as a COMMIT was answered: whether the
// transaction `xid` of the server session `pid` committed, asked on a
// connection of its own once that session has ended (the server ends it
// when it notices its client gone; a lingering one is ended here, which
// decides a COMMIT it never received).
Settled settleLostCommit(const db::ConnectionSettings& settings, qint64 pid, const QString& xid) {
    std::unique_ptr<db::Connection> look;
    // A server that restarts takes a moment to take connections again.
    for (int attempt = 0; !look && attempt <= 3; ++attempt) {
        if (attempt > 0) db::ServerWait::pause(attempt * 1000);
        try {
            look = db::Connection::open(settings);
        } catch (const AppError&) {
        }
    }
    if (!look) return Settled::NotKnown;
    try {
        bool ended = false;
        for (int wait = 0; !ended && wait < 100; ++wait) {
            ended = look->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid})
                        .toInt() == 0;
            if (ended) break;
            if (wait == 20) look->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
            db::ServerWait::pause(100);
        }
        if (!ended) return Settled::NotKnown;
        const QString state =
            look->scalar(QStringLiteral("SELECT pg_xact_status(CAST(? AS xid8))"), {xid}).toString();
        if (state == QLatin1String("committed")) return Settled::OnFile;
        if (state == QLatin1String("aborted")) return Settled::NotKept;
    } catch (const AppError&) {
    }
    return Settled::NotKnown;
}

}  // namespace

void setLostAnswerNotice(LostAnswerNotice notice) {
    lostAnswerNotice() = std::move(notice);
}

void commitSettled(db::Connection& c, const std::function<void()>& change) {
    if (c.dialect().isSQLite() || c.transactionDepth() > 0) {
        db::Transaction tx(c);
        change();
        tx.commit();
        return;
    }
    // The session and the transaction the change is made in: what only
    // this change can be known by afterwards.
    const qint64 pid = c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    db::Transaction tx(c);
    const QString xid = c.scalar(QStringLiteral("SELECT CAST(pg_current_xact_id() AS text)")).toString();
    // A connection lost before the COMMIT took the change with it: the
    // connection's own words say so.
    change();
    try {
        tx.commit();
        return;
    } catch (const AppError& e) {
        if (e.number() != dbErrConnectionLost) throw;
    }
    switch (settleLostCommit(c.settings(), pid, xid)) {
        case Settled::OnFile:
            if (lostAnswerNotice())
                lostAnswerNotice()(QStringLiteral(
                    "The connection to the hospital database was lost as the change was being committed, "
                    "and only its answer was lost: the change is on file."));
            return;
        case Settled::NotKept:
            throw AppError(
                QString(),
                QStringLiteral("The connection to the hospital database was lost as the change was "
                               "being committed, before the database had it: nothing of it was "
                               "kept.  It is safe to run the command again."),
                dbErrConnectionLost);
        case Settled::NotKnown:
            break;
    }
    throw AppError(QString(),
                   QStringLiteral("The connection to the hospital database was lost as the change was being "
                                  "committed, and the database could not be asked afterwards, so it is not "
                                  "known whether the change is on file.  Run the command again once the "
                                  "database can be reached: it is safe to repeat, and leaves what is on file "
                                  "as it is."),
                   dbErrConnectionLost);
}
}  // namespace hospitaldb
