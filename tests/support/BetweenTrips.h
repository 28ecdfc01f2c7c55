#pragma once

#include <QString>
#include <functional>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"

namespace testsupport {

// Another workstation's doing, run once between a save's reads and its
// writes on `c` (db::save): on PostgreSQL when the first statement after the
// save's reads of its number counters (`counterTable`) goes to the server,
// where the save holds nothing; on SQLite, where a save reads inside its hold
// on the data folder and nothing comes between, at once, before the save.
// What it throws is kept (failure()), not thrown through the save.  The
// connection is left alone again when it goes.
class BetweenTrips {
public:
    BetweenTrips(db::Connection& c, const QString& counterTable, std::function<void()> meanwhile)
        : c_(c), meanwhile_(std::move(meanwhile)) {
        if (c_.dialect().isSQLite()) {
            run();
            return;
        }
        c_.setStatementObserver([this, counterTable](const QString& sql, const db::Params&) {
            if (ran_) return;
            if (sql.startsWith(QLatin1String("SELECT")) && sql.contains(counterTable))
                counterRead_ = true;
            else if (counterRead_)
                run();
        });
    }
    ~BetweenTrips() { c_.setStatementObserver({}); }
    BetweenTrips(const BetweenTrips&) = delete;
    BetweenTrips& operator=(const BetweenTrips&) = delete;

    bool ran() const { return ran_; }
    // What the other workstation's doing failed with, or "".
    const QString& failure() const { return failure_; }

private:
    void run() {
        ran_ = true;
        try {
            meanwhile_();
        } catch (const AppError& e) {
            failure_ = e.description();
        }
    }

    db::Connection& c_;
    std::function<void()> meanwhile_;
    bool counterRead_ = false;
    bool ran_ = false;
    QString failure_;
};

}  // namespace testsupport
