#pragma once

#include <QString>
#include <QStringList>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"

namespace testsupport {

// Fails one statement of a connection: from its making on, the statements
// run on `c` are counted, and the `failAt`th (from 1) throws an AppError
// "Injected failure." instead of running; the statements after it run as
// usual.  With failAt 0 nothing fails and the statements are only counted.
// The connection is left alone again when it goes.
class StatementFault {
public:
    StatementFault(db::Connection& c, int failAt) : c_(c), failAt_(failAt) {
        c_.setStatementObserver([this](const QString& sql, const db::Params&) {
            seen_ << sql;
            if (int(seen_.size()) == failAt_) throw AppError(QString(), QStringLiteral("Injected failure."));
        });
    }
    ~StatementFault() { c_.setStatementObserver({}); }
    StatementFault(const StatementFault&) = delete;
    StatementFault& operator=(const StatementFault&) = delete;

    // The statements run (or refused) so far, in order.
    const QStringList& statements() const { return seen_; }
    bool fired() const { return failAt_ > 0 && int(seen_.size()) >= failAt_; }

private:
    db::Connection& c_;
    int failAt_;
    QStringList seen_;
};

}  // namespace testsupport
