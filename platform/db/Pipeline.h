#pragma once

// A save's statements sent together, so that what a save costs does not
// grow with its lines times the network's delay.  A save is written as its
// two round trips (db::Save, Save.h): what it reads before it writes, sent
// together; then its writes, its token and its COMMIT, sent together.  This
// is the layer underneath, the one that holds statements back and sends
// them (libpq's pipeline mode on PostgreSQL):
//
// - While a Pipeline guard lives on a connection, the writes of the save
//   (Pipeline::write, Pipeline::check) made inside its transaction do not
//   go one by one: they wait, and go to the server with the COMMIT (or with
//   the next statement that needs an answer, which a save written as its
//   round trips never runs between its writes).  Reads asked with
//   Pipeline::later wait too, inside a transaction or not, and are answered
//   all at once by Pipeline::send.
// - Order: the statements reach the server in the order they were given,
//   whichever way they are sent: any statement run on the connection
//   otherwise (Connection::query, execute, call...) first sends what waits
//   (Connection runs beforeStatement before each statement).
// - A write that must find what the save read before (a request still
//   waiting, a counter still where it was) says so with an Expect: the rows
//   it changed (or, for Pipeline::check, the number a count answers) must
//   lie between two bounds.  The server checks it where the statement runs
//   (the function kExpectFunction, which the hospital databases hold), so
//   that such a write may go with the COMMIT: when it does not hold, the
//   server refuses the statement and the COMMIT with it, nothing of the
//   save is kept, and db::Refusal is thrown once the save's transaction has
//   ended; db::save (and retryOnConflict) then hand it to the Expect's
//   `refused`, which tells the pharmacist what happened (it may read what
//   another workstation did meanwhile) or runs the save again.  On SQLite,
//   and outside a guard, each write runs at once and is checked as it ends,
//   with the same outcome.
// - A failure of any other statement sent together fails the save as the
//   same statement run alone would (Connection's words and numbers: a
//   conflict run again, a lock held past its bound, a lost connection); the
//   ones after it are not done.  A rolled-back save drops what still waits
//   (a BEGIN that never went is not even sent).
// - Outside a guard, or on SQLite (no network: nothing to gain), write()
//   runs the statement at once, and later() reads at once.
// - A guard belongs to the thread that made it; guards may nest (the inner
//   ones add to the outer one's statements).

#include <QString>
#include <exception>
#include <functional>
#include <limits>
#include <memory>

#include "platform/db/Connection.h"

namespace db {

// The function the server checks a save's writes with, and the SQLSTATE of
// its refusal (hospitaldb/SaveChecks.h makes it).
inline const QString kExpectFunction = QStringLiteral("Inventory.pharmacy_expect");
inline const QString kExpectState = QStringLiteral("PH001");

// What a write of a save must find: the rows it changes (or the number a
// check's count answers) between `least` and `most`.  `refused` is run with
// the number found when it does not, once the save was rolled back; it
// throws what the save is told (AppError), or db::SaveRestart to run the
// save again.  `what` names the check in the server's log.
struct Expect {
    qint64 least = 0;
    qint64 most = -1;
    std::function<void(qint64 found)> refused;
    QString what;
    // A write that may find nothing where this statement answers a row
    // (read as the write began: a request that is not on file at all has
    // nothing to be taken from), with its values.
    QString unlessSql;
    Params unlessParams;

    bool any() const { return most >= least; }
    bool holds(qint64 found) const { return found >= least && found <= most; }
    static Expect rows(qint64 exactly, std::function<void(qint64 found)> refused, QString what = QString()) {
        return Expect{exactly, exactly, std::move(refused), std::move(what), {}, {}};
    }
    static Expect atLeast(qint64 least, std::function<void(qint64 found)> refused, QString what = QString()) {
        return Expect{least, std::numeric_limits<qint64>::max(), std::move(refused), std::move(what), {}, {}};
    }
};

// Thrown out of a save whose write did not find what it expected (see
// above): what it expected, and what it found.  Not an AppError: it must
// reach db::save or retryOnConflict whole, past the save's own handlers.
class Refusal : public std::exception {
public:
    Refusal(Expect expect, qint64 found) : expect_(std::move(expect)), found_(found) {}
    const char* what() const noexcept override { return "a save's write did not find what it expected"; }
    // Runs the Expect's `refused`; throws what it throws (an AppError
    // saying that the save was refused when it throws nothing).
    [[noreturn]] void refuse() const;

private:
    Expect expect_;
    qint64 found_;
};

class Pipeline {
public:
    explicit Pipeline(Connection& c);
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // A write of the save (see above); with an Expect, a statement that
    // changes rows (INSERT, UPDATE, DELETE without a RETURNING of its own).
    static void write(Connection& c, const QString& sql, const Params& params = {}, Expect expect = {});
    // A check of the save: `countSql` answers one number (SELECT COUNT(*)
    // ...), which must lie within `expect`'s bounds.
    static void check(Connection& c, const QString& countSql, const Params& params, Expect expect);
    // A read answered with what waits when it is sent (send(), or the next
    // statement that needs an answer); at once where nothing waits to go
    // together.  The rows are there once it was sent.
    static std::shared_ptr<const Recordset> later(Connection& c, const QString& sql,
                                                  const Params& params = {});
    // Sends what waits (one round trip), when anything does.
    static void send(Connection& c);
    // A read that goes with what waits, answered now.
    static Recordset read(Connection& c, const QString& sql, const Params& params = {});

    // Whether statements of `c` wait to be sent together now (a guard lives
    // and a transaction is begun or waits to begin).
    static bool waiting(const Connection& c);
    // Whether a guard lives on `c` where statements go together (not on
    // SQLite).
    static bool together(const Connection& c);
    // Connection runs it before each statement of its own: what waits is
    // sent first (one round trip), and the statement is counted.
    static void beforeStatement(Connection& c);

    // The steps of db::Transaction.  queueBegin: whether the BEGIN (or a
    // SAVEPOINT) waits for the save's first round trip (false: run it).
    // commit: sends what waits and the COMMIT together.  discard: drops
    // what waits when the save is rolled back; true when its BEGIN was
    // never sent, so that there is nothing to roll back.
    static bool queueBegin(Connection& c, const QString& sql);
    static void commit(Connection& c);
    static bool discard(Connection& c);

    // How many round trips the connection made while a RoundTrips guard
    // lived: each statement run alone is one, each send of statements
    // together one.  For benchmarks and tests that show what a save costs.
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
