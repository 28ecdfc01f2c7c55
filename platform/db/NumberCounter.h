#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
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

    // How a number already taken by a document of the series is found: a
    // statement that answers a row when `usedParams(number)` (the number
    // alone when not set) are its values ("SELECT IdNum FROM
    // Inventory.tbInvStockcard WHERE RefNum = ? LIMIT 1").  Empty: every
    // number the counter gives is free.
    QString usedSql;
    std::function<QVariantList(const QString& number)> usedParams;

    QString text(qint64 value) const { return format ? format(value) : QString::number(value); }
    QVariantList usedValues(const QString& number) const {
        return usedParams ? usedParams(number) : QVariantList{number};
    }
};

// Whether a document of `counter`'s series already holds `number`
// (usedSql), as a screen asks before it shows the number.
bool numberUsed(Connection& c, const NumberCounter& counter, const QString& number);

// Tries before a claim gives up on a series whose numbers are all used.
inline constexpr int kMaxNumberTries = 100;

// Claims the next free number of `counter` for the save running on `c`.
//
// Every save that numbers a document calls it inside its transaction
// (db::Transaction), after it claimed the waiting work it takes and before
// it posts any line:
//
//     db::retryOnConflict(c, [&] {
//         db::Pipeline together(c);
//         db::Transaction tx(c);
//         ...claim the waiting work...
//         const QString slip = db::claimNumber(c, counter, isUsed);
//         ...post the lines under `slip`...
//         tx.commit();
//     });
//
// It locks the counter row (creating it at firstValue when missing), takes
// its number, skips the numbers `isUsed` reports as taken (a document already
// on the stock card, say), and stores the number after the claimed one
// before the save writes its lines.  The locked read goes to the server with
// what the save has waiting (db::Pipeline::read) and the counter's move with
// its writes, so the row is held from that round trip to the COMMIT.  So:
//   - saves of one series run one after the other from their claim: they
//     never deadlock over the rows they post, and the second one reads the
//     counter the first one left;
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

// Holds the counter row for the save in progress on `c` from its next round
// trip on (PostgreSQL; on SQLite the save's write transaction holds every
// counter), before the save claims the waiting work it takes and then its
// number: saves of one series then take their turns at the counter, as
// when the number is claimed first, so that two of them never wait on each
// other over the rows they claim, and the row is still taken in the same
// round trip as the claims and the number (db::Pipeline).  The row of a
// keyed series not started yet is made for it, within the same round trip.
void holdCounter(Connection& c, const NumberCounter& counter);

// Claims the next `count` free numbers of `counter` at once, in their
// order, as claimNumber claims one: the counter read and locked once, the
// numbers already used passed over (`usedAmong`: of the numbers given,
// those used, one look for several), the counter moved past the last.  For
// a save of several documents of one series (the receipts of a sale): its
// round trips do not grow with them.
QStringList claimNumbers(Connection& c, const NumberCounter& counter, int count,
                         const std::function<QSet<QString>(const QStringList&)>& usedAmong = {},
                         int maxTries = kMaxNumberTries);

// The number the next claim would take (a preview shows it), without
// claiming it: the counter is read, not locked, and nothing is written.
QString peekNumber(Connection& c, const NumberCounter& counter,
                   const std::function<bool(const QString&)>& isUsed = {}, int maxTries = kMaxNumberTries);

}  // namespace db
