#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace db {

class Connection;

// A document-number counter: one row of a table holding the next number of a
// series (charge slips, credit memos, assessments, receipts, ...).  The row
// is found by its key, or is the one row of a table that keeps one row.
struct NumberCounter {
    QString table;        // "Inventory.tbChargeSlipTerminal"
    QString valueColumn;  // "ChargeSlip": the next number of the series
    QString keyColumn;    // "UserID"; empty for a table of one row
    QVariant key;         // which row: the employee, the series' name, ...
    // The key is a code the hospital's server compared letter case and
    // trailing blanks aside (TextMatch.h): the row is found with
    // db::codeEquals, and the table keeps its key as a codeKey.
    bool keyIsCode = false;
    // Where a series starts: a missing row, a Null counter or a value below
    // it stand at this number.
    qint64 firstValue = 1;
    // A series that has not started yet (a missing row, a Null counter or a
    // value below firstValue) may instead start where the documents already
    // saved leave off: `seed` answers that number (below firstValue counts
    // as firstValue).  It runs inside the claim, with the counter row locked.
    std::function<qint64(Connection&)> seed;
    // The number's text ("C000042M"); plain digits when not set.
    std::function<QString(qint64)> format;
    // What the numbers go to, as the messages name it ("advice"): a save
    // whose claim waited past the lock wait on another workstation's save
    // of the series is told "Another workstation is holding the advice
    // numbers.", and the save is known by it (Connection::describeSave)
    // unless it named itself.
    QString kind;

    QString text(qint64 value) const { return format ? format(value) : QString::number(value); }
};

// Tries before a claim gives up on a series whose numbers are all used.
inline constexpr int kMaxNumberTries = 100;

// Claims the next free number of `counter` for the save running on `c`.
//
// Every save that numbers a document calls it as the FIRST statement of its
// transaction (db::Transaction), before it posts any line:
//
//     db::retryOnConflict(c, [&] {
//         db::Transaction tx(c);
//         const QString slip = db::claimNumber(c, counter, isUsed);
//         ...post the lines under `slip`...
//         tx.commit();
//     });
//
// It locks the counter row (creating it at firstValue when missing), takes
// its number, skips the numbers `isUsed` reports as taken (a document already
// on the stock card, say), and stores the number after the claimed one, all
// before the save writes anything else.  So:
//   - saves of one series run one after the other from their first
//     statement: they never deadlock over the rows they post, and the
//     second one reads the counter the first one left;
//   - no number is skipped and none is handed out twice, whatever the
//     number of workstations;
//   - the save does not advance the counter again after its lines; a failed
//     save rolls the claim back with everything else, so its number is
//     taken by the next save.
// A series whose next kMaxNumberTries numbers are all used stops the save
// with an AppError (no source; the caller's procedure names itself).  A
// counter row another workstation's save holds past the lock wait
// (Connection::kLockWaitSeconds: its session hangs) stops it with dbErrHeld,
// naming the series.  Throws when called outside a transaction.
QString claimNumber(Connection& c, const NumberCounter& counter,
                    const std::function<bool(const QString&)>& isUsed = {}, int maxTries = kMaxNumberTries);

// The number the next claim would take (a preview shows it), without
// claiming it: the counter is read, not locked, and nothing is written.
QString peekNumber(Connection& c, const NumberCounter& counter,
                   const std::function<bool(const QString&)>& isUsed = {}, int maxTries = kMaxNumberTries);

}  // namespace db
