#include "posting/SlipWalks.h"

#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/db/Save.h"

namespace posting {

SlipWalk PlanSlipWalk(const SlipWalkRules& rules) {
    SlipWalk walk;
    int count = 1;
    for (int r = 1; r <= rules.lineCount; ++r) {
        const WalkLine state = rules.state(r);
        if (state == WalkLine::PassedOver) continue;
        walk.handled = true;
        if (state == WalkLine::Cancelled) {
            const QString request = rules.requestNumber(r).trimmed();
            if (!request.isEmpty()) walk.revokes << request;
            continue;
        }
        if (count > rules.maxLines) continue;  // the next slip's
        if (state == WalkLine::Settled) continue;
        ++count;
        const std::optional<double> amount = rules.amount(r);
        if (!amount) {
            walk.notFound << r;
            continue;
        }
        walk.rows << r;
        walk.amounts << *amount;
    }
    return walk;
}

SlipWalksResult PostSlipWalks(db::Connection& c, const SlipWalkSteps& steps) {
    SlipWalksResult result;
    // The walks that post lines, whose lines are marked posted while the
    // save runs.
    QList<SlipWalk> posting;
    const auto unmark = [&] {
        for (auto w = posting.crbegin(); w != posting.crend(); ++w) steps.mark(*w, false);
        posting.clear();
    };
    QStringList numbers;
    try {
        numbers = db::save(c, [&](db::Save& save) {
            // A run of the save begins with every line waiting.
            unmark();
            result = SlipWalksResult{};
            // Its first round trip: what the walks are planned from, and the
            // slips' counter.
            if (steps.read) steps.read(save);
            SlipsOfSave slips(save, steps.counter);
            save.sendReads();
            // The walks, each a slip of the lines it takes.
            QList<SlipWalk> walks;
            while (steps.waiting()) {
                const SlipWalk walk = steps.plan();
                result.handled = result.handled || walk.handled;
                for (int r : walk.notFound)
                    if (!result.notFound.contains(r)) result.notFound << r;
                if (walk.rows.isEmpty()) {
                    // The cancelled lines' requests are revoked all the same.
                    if (!walk.revokes.isEmpty()) walks << walk;
                    result.notPosted = steps.waitingRows();
                    break;
                }
                walks << walk;
                posting << walk;
                steps.mark(walk, true);
            }
            if (walks.isEmpty()) return QStringList();
            QList<ChargeSlipPosting> postings;
            bool first = true;
            for (const SlipWalk& walk : walks) {
                postings << steps.slip(walk, first);
                first = first && walk.rows.isEmpty();
            }
            CheckChargeSlips(postings);
            // Its second: every slip, the COMMIT.
            const QStringList written = slips.write(postings);
            save.commit();
            QStringList numbered;
            for (int i = 0; i < walks.size(); ++i)
                if (!walks.at(i).rows.isEmpty()) numbered << written.at(i);
            return numbered;
        });
    } catch (...) {
        // Nothing of the save stayed: its lines wait again.
        unmark();
        throw;
    }
    result.slips = numbers;
    for (int i = 0; i < posting.size(); ++i) steps.posted(posting.at(i), numbers.at(i));
    return result;
}

QString NotPostedMessage(const SlipWalksResult& result) {
    QStringList rows;
    for (int r : result.notPosted) rows << QString::number(r);
    const bool allNotFound = std::all_of(result.notPosted.begin(), result.notPosted.end(),
                                         [&](int r) { return result.notFound.contains(r); });
    return (allNotFound ? QStringLiteral("The items of these lines are not found at this location and were "
                                         "not saved: line ")
                        : QStringLiteral("These lines were not saved (no charge slip may hold them, or their "
                                         "items are not found at this location): line ")) +
           rows.join(QStringLiteral(", ")) + QLatin1Char('.');
}

}  // namespace posting
