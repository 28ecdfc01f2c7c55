#include "posting/SlipWalks.h"

#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Retry.h"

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
    QList<SlipWalk> walks;
    db::retryOnConflict(c, [&] {
        result = SlipWalksResult{};
        walks.clear();
        try {
            db::Pipeline together(c);
            db::Transaction tx(c);
            bool first = true;
            while (steps.waiting()) {
                const SlipWalk walk = steps.plan();
                result.handled = result.handled || walk.handled;
                for (int r : walk.notFound)
                    if (!result.notFound.contains(r)) result.notFound << r;
                if (walk.rows.isEmpty()) {
                    // The cancelled lines' requests are revoked all the same.
                    if (!walk.revokes.isEmpty()) steps.post(walk, first);
                    result.notPosted = steps.waitingRows();
                    break;
                }
                const QString slip = steps.post(walk, first);
                first = false;
                result.slips << slip;
                walks << walk;
                steps.mark(walk, true);
            }
            tx.commit();
        } catch (...) {
            // Nothing of the save stayed: its lines wait again.
            for (auto w = walks.crbegin(); w != walks.crend(); ++w) steps.mark(*w, false);
            throw;
        }
    });
    for (int i = 0; i < walks.size(); ++i) steps.posted(walks.at(i), result.slips.at(i));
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
