#pragma once

// The save of a screen that issues its lines under charge slips of at most
// the hospital's number of lines each (gMaxReceiptEntry): the request
// screens and the take-home screen.  The save walks its lines once per
// slip: a walk revokes the requests of the cancelled lines, posts the next
// lines that wait, as many as a slip holds, and leaves the rest for the
// next walk.  Each walk is posted as one charge slip, and the walks of one
// save as one save (posting::SlipsOfSave in db::save): what the walks are
// planned from (the items' prices, the state of the work the lines take)
// and the slips' counter read together first, then every slip written
// with the COMMIT; the save lands whole or not at all.  A failure, or
// waiting work another workstation took first, ends the save with nothing
// posted; the slips are told and printed once the save committed.
//
// Walks go on while a line waits; a walk that can post nothing (the items
// are no longer held at the location, or a slip may hold no line) ends the
// save with those lines named, instead of walking again forever.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "posting/ChargeSlipPosting.h"

namespace db {
class Connection;
}

namespace posting {

// How a line stands when a walk comes to it.
enum class WalkLine {
    PassedOver,  // left alone (delayed, or not complete)
    Cancelled,   // its request is revoked
    Settled,     // nothing to post: posted already, or no item code
    Waiting,     // to be posted
};

struct SlipWalkRules {
    int lineCount = 0;
    int maxLines = 0;  // lines per slip
    std::function<WalkLine(int row)> state;
    // The request number a cancelled line revokes ("" none).
    std::function<QString(int row)> requestNumber;
    // The amount the line is charged; nothing when its item is not found
    // at the location (the line then counts toward the slip unposted).
    std::function<std::optional<double>(int row)> amount;
};

// One walk: the lines it posts (grid rows from 1) with their amounts, the
// requests it revokes, the lines whose items were not found.
struct SlipWalk {
    QList<int> rows;
    QList<double> amounts;
    QStringList revokes;
    QList<int> notFound;
    // Some line was settled: posted, revoked, left for the next walk, passed
    // by as posted or without code, or not found.
    bool handled = false;
};
SlipWalk PlanSlipWalk(const SlipWalkRules& rules);

struct SlipWalksResult {
    QStringList slips;  // the slips posted, walk by walk
    bool handled = false;
    QList<int> notFound;
    // Lines still waiting when the save ended on a walk that posted nothing.
    QList<int> notPosted;
};

struct SlipWalkSteps {
    // The slips' series.
    db::NumberCounter counter;
    // What the walks are planned from and the slips claim, read with the
    // save's other reads (db::Save::read); the walks are planned once the
    // answers are there.
    std::function<void(db::Save& save)> read;
    // Some line still waits (CheckUnPrinted).
    std::function<bool()> waiting;
    std::function<SlipWalk()> plan;
    // The walk's charge slip, posted with the save's writes; also asked for
    // a walk that posts nothing but revokes requests.  `firstWalk`: no walk
    // that posts lines came before it in the save.
    std::function<ChargeSlipPosting(const SlipWalk& walk, bool firstWalk)> slip;
    // Marks the walk's lines posted (true), so that the next walk passes
    // them over, or, when the save did not land, waiting again (false).
    std::function<void(const SlipWalk& walk, bool posted)> mark;
    // After the save committed, once per slip in the order posted: the
    // screen shows the number and prints the slip.
    std::function<void(const SlipWalk& walk, const QString& slip)> posted;
    // The lines still waiting, named when the save stops.
    std::function<QList<int>()> waitingRows;
};
// Runs the walks as described above as one save on `c` (run again after a
// conflict, or when another workstation took the slips' numbers); failures
// pass on as AppError, with every line left waiting.
SlipWalksResult PostSlipWalks(db::Connection& c, const SlipWalkSteps& steps);

// "These lines were not saved ..." with the lines a save left.
QString NotPostedMessage(const SlipWalksResult& result);

}  // namespace posting
