#pragma once

// A save, written as its two round trips to the server:
//
//     const QString number = db::save(c, [&](db::Save& save) {
//         // Its first round trip: what it reads before it writes.
//         const auto prices = save.read("SELECT ... FROM Inventory.tbInvent WHERE ...", {...});
//         db::Save::Numbers& slip = save.numbers(counter);
//         save.sendReads();
//         // Its second: its writes, its token and its COMMIT.
//         const QString number = save.take(slip).first();
//         db::Pipeline::write(c, "UPDATE Station.tbNurseCommunicationFile ...", {...},
//                             db::Expect::rows(1, [&](qint64) { throw AppError(...); }));
//         db::Pipeline::write(c, "INSERT INTO Inventory.tbInvStockcard ...", {...});
//         save.commit();
//         return number;
//     });
//
// So a save costs two round trips on PostgreSQL whatever its lines, and
// holds what other workstations' saves need (a number counter, the items'
// stock) only for the one round trip of its writes:
//
// - Its reads go to the server together, before its transaction: the
//   number counters where they stand, and whatever else the save reads
//   (items, prices, the waiting work it takes).  Nothing is held meanwhile.
// - Its writes go with its BEGIN, its token and its COMMIT.  Each write
//   whose outcome rests on what was read says what it must find
//   (db::Expect): a request still waiting, a receipt line not yet taken
//   back.  The counter moves on from where it was read only if it is still
//   there, and each number taken must still be unused: when another
//   workstation's save took it meanwhile, the server refuses the whole save
//   and it runs again from its reads, this time with its counters locked in
//   its first round trip (its transaction begun there), so that the saves
//   of one series that met take their turns at the counter.  The counter is
//   the first thing a save writes (take() before the rest), so that saves
//   of one series never wait on each other over the other rows they take.
// - A series not started yet (no counter row, or none of its numbers
//   given) is started the same way, its counter locked (made where it is
//   missing) in the first round trip.
// - On SQLite the save takes its turn on the data folder and begins its
//   transaction first (one bounded wait), and then reads and writes at
//   once: every read of the save is inside its one wait.
// - A save begun inside another save's transaction is part of it: it reads
//   inside it, its counters locked, is committed with it and is not run
//   again on its own.
//
// db::save runs the body again, from the start, after a conflict the server
// gave up (a deadlock, as db::retryOnConflict does), after a counter that
// moved or a number found used, and hands a write's refusal to its
// Expect's `refused` once the save was rolled back.  The body must
// therefore do the same thing each time it runs: it reads through the save
// and writes inside it.  A failure passes to the caller, nothing of the
// save kept; the outcome of a COMMIT whose answer was lost is settled as
// Connection::noteDocument says.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <exception>
#include <list>
#include <memory>
#include <optional>
#include <type_traits>

#include "platform/db/Connection.h"
#include "platform/db/NumberCounter.h"
#include "platform/db/Pipeline.h"

namespace db {

// Thrown (by an Expect's `refused`, or by a save itself) to run the save
// again from its reads; `locked`: with its counters locked in its first
// round trip.
struct SaveRestart {
    bool locked = false;
};

class SaveRun;

class Save {
public:
    // The numbers a save takes of one series.
    class Numbers {
    public:
        const NumberCounter& counter() const { return counter_; }
        // The numbers taken (take()), in their order.
        const QStringList& texts() const { return texts_; }

    private:
        friend class Save;
        Numbers(const NumberCounter& counter, int count) : counter_(counter), count_(count) {}
        NumberCounter counter_;
        int count_;
        // The counter's row as read (PostgreSQL).
        std::shared_ptr<const Recordset> stored_;
        // The numbers of a window after a number found used, with how many
        // rows use each.
        QList<std::pair<qint64, std::shared_ptr<const Recordset>>> window_;
        QStringList texts_;
    };

    Save(Connection& c, SaveRun& run);
    ~Save();
    Save(const Save&) = delete;
    Save& operator=(const Save&) = delete;

    Connection& connection() const { return c_; }

    // What the save posts, in the words of its messages
    // (Connection::describeSave).
    void describe(const QString& kind, const QString& description = QString());

    // ---- Its first round trip: what it reads.
    // A read answered with the others (on SQLite at once).
    std::shared_ptr<const Recordset> read(const QString& sql, const Params& params = {});
    // The next `count` numbers of `counter`'s series, read with the others
    // and taken with the writes (take()).
    Numbers& numbers(const NumberCounter& counter, int count = 1);
    // Sends what the save reads, and begins its transaction: its writes
    // follow.  The first write, take() and commit() send the reads when
    // the save has not.
    void sendReads();

    // ---- Its second: its writes and COMMIT.
    // The numbers the save posts under, free and in their order; the
    // counter moved past the last, first among the writes.  The first
    // number is the save's document (Connection::noteDocument) unless the
    // save named one.
    const QStringList& take(Numbers& numbers);
    // The same, `count` numbers (the count numbers() was given aside).
    const QStringList& take(Numbers& numbers, int count);
    // Sends the writes, the save's token and its COMMIT.
    void commit();
    bool committed() const { return committed_; }

    // Whether this run of the save has its counters locked in its first
    // round trip (after it met another save at them, or to start a series).
    bool locked() const;

private:
    void begin();
    // Runs `send` (statements of the save sent), its failures told as the
    // save's.
    void sending(const std::function<void()>& send);
    void readCounter(Numbers& n);
    qint64 startAt(Numbers& n);
    qint64 startOf(Numbers& n, const std::optional<QVariant>& stored);
    Connection& c_;
    SaveRun& run_;
    Connection::SaveUnderWay underWay_;
    Pipeline together_;
    std::optional<Transaction> tx_;
    std::list<Numbers> numbers_;
    QString kind_, description_;
    bool nested_ = false;
    bool begun_ = false;
    bool readsSent_ = false;
    bool committed_ = false;
};

// The runs of one save: how it runs again (see above).
class SaveRun {
public:
    explicit SaveRun(Connection& c);
    // After a run that failed with `failure`: returns when the save is to
    // run again (after a pause, for a conflict), throws what the caller is
    // told otherwise.
    void again(std::exception_ptr failure);
    bool locked = false;
    // Numbers found used, by series.
    QHash<QString, QSet<qint64>> used;
    // The counters the save takes numbers of, in their order (their table
    // and what their numbers go to).
    QList<std::pair<QString, QString>> counters;

private:
    Connection& c_;
    int runs_ = 0;
    int conflicts_ = 0;
};

// How many times a save runs again after its counter moved or a number was
// found used, before it gives up.
inline constexpr int kSaveRuns = 25;

// Runs `body` as the save described above and answers what it answers.
// The body commits (Save::commit); one that returns without it is rolled
// back.
template <class F>
auto save(Connection& c, F&& body) -> decltype(body(std::declval<Save&>())) {
    using Result = decltype(body(std::declval<Save&>()));
    SaveRun run(c);
    for (;;) {
        std::exception_ptr failure;
        try {
            Save s(c, run);
            // A body that returns without committing keeps nothing (a
            // refusal it tells as its answer).
            if constexpr (std::is_void_v<Result>) {
                body(s);
                return;
            } else {
                return body(s);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        run.again(failure);
    }
}

// The key a series' used numbers are kept by.
QString seriesKey(const NumberCounter& counter);

}  // namespace db
