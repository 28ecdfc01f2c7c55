#pragma once

// A save's statements sent together, so that what a save costs does not
// grow with its lines times the network's delay.
//
// While a Pipeline guard lives on a connection, the writes of the save
// (Pipeline::write) are not sent one by one: they wait, and go to the
// server together with the next statement that needs an answer, in one
// round trip (libpq's pipeline mode on PostgreSQL):
//
//     db::Pipeline batch(c);            // before the save's transaction
//     db::Transaction tx(c);            // its BEGIN waits too
//     db::Pipeline::write(c, "UPDATE Station.tbNurseCommunicationFile ...", {...},
//                         [&](int changed) { if (changed != 1) throw AppError(...); });
//     const Recordset counter = db::Pipeline::read(c, "SELECT ... FOR UPDATE", {...});
//                                       // one round trip: BEGIN, the claim, the read
//     for (each line) db::Pipeline::write(c, "INSERT INTO ...", {...});
//     tx.commit();                      // one round trip: the lines, the save's token, COMMIT
//
// So a save sends its work in a few round trips whatever its lines, and a
// row other workstations need (a number counter, an item's stock) is held
// from the round trip that takes it to the one that commits.
//
// - Order: the statements reach the server in the order they were given,
//   whichever way they are sent: any statement run on the connection
//   otherwise (Connection::query, execute, call...) first sends what waits
//   (Connection runs beforeStatement before each statement).
// - A write's `check` is handed the rows it changed once its answer is
//   back, and may throw to refuse the save (work another workstation took
//   first); the checks run before the answer of anything after them is
//   used, and a write that has one is never sent with the COMMIT.
// - A failure of any statement sent together fails the save as the same
//   statement run alone would (Connection's words and numbers: a conflict
//   run again, a lock held past its bound, a lost connection); the ones
//   after it are not done.  A rolled-back save drops what still waits
//   (a BEGIN that never went is not even sent).
// - Outside a guard, outside a transaction, or on SQLite (no network:
//   nothing to gain), write() runs the statement at once and read() is
//   Connection::query.
// - A guard belongs to the thread that made it; guards may nest (the inner
//   ones add to the outer one's statements).

#include <QString>
#include <functional>

#include "platform/db/Connection.h"

namespace db {

class Pipeline {
public:
    explicit Pipeline(Connection& c);
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    using Check = std::function<void(int changed)>;
    static void write(Connection& c, const QString& sql, const Params& params = {}, Check check = {});
    static Recordset read(Connection& c, const QString& sql, const Params& params = {});

    // Whether statements of `c` wait to be sent together now (a guard lives
    // and a transaction is begun or waits to begin).
    static bool waiting(const Connection& c);
    // Connection runs it before each statement of its own: what waits is
    // sent first (one round trip), and the statement is counted.
    static void beforeStatement(Connection& c);

    // The steps of db::Transaction.  queueBegin: whether the BEGIN (or a
    // SAVEPOINT) waits for the save's first round trip (false: run it).
    // commit: sends what waits and the COMMIT together (a write with a
    // check first on its own).  discard: drops what waits when the save is
    // rolled back; true when its BEGIN was never sent, so that there is
    // nothing to roll back.
    static bool queueBegin(Connection& c, const QString& sql);
    static void commit(Connection& c);
    static bool discard(Connection& c);

    // How many round trips the connection made while a RoundTrips guard
    // lived: each statement run alone is one, each send of statements
    // together one.  For benchmarks and tests that show that a save's
    // round trips do not grow with its lines.
    class RoundTrips {
    public:
        explicit RoundTrips(const Connection& c);
        ~RoundTrips();
        RoundTrips(const RoundTrips&) = delete;
        RoundTrips& operator=(const RoundTrips&) = delete;
        int count() const;

    private:
        const Connection& c_;
    };

private:
    Connection& c_;
};

// A statement's "?" marks numbered as PostgreSQL's protocol wants them
// ("$1", "$2"...); a mark inside a quoted literal or name stays.
QByteArray numberedMarks(const QString& sql);

}  // namespace db
