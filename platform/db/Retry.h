#pragma once

#include <optional>
#include "platform/base/AppError.h"

#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"

namespace db {

// How often a save is run before its conflict is reported.
inline constexpr int kSaveAttempts = 3;

namespace detail {
// A short pause, longer at each attempt and a little different on every
// workstation, so that two saves that met do not meet again.
void conflictPause(int attempt);
}  // namespace detail

// Runs `save`, which opens and commits its own transaction on `c`; when the
// database gives it up as the loser of a deadlock or a serialization
// conflict (dbErrConflict), runs it again, at most `attempts` times in all.
// The last failure, and every other failure, passes on to the caller, which
// shows its own message.  Inside an outer transaction the save is not run
// again (the outer work is gone with the conflict): the failure passes on.
//
// `save` must be safe to run again: it reads what it needs inside its
// transaction and claims its number first (db::claimNumber).
//
// A write of the save that did not find what it expected (db::Expect) is
// handed to the Expect's `refused` once the save was rolled back, outside
// any transaction of the caller's.
template <class F>
auto retryOnConflict(Connection& c, F&& save, int attempts = kSaveAttempts) -> decltype(save()) {
    for (int attempt = 1;; ++attempt) {
        std::optional<Refusal> refused;
        try {
            return save();
        } catch (const Refusal& r) {
            if (c.transactionDepth() > 0) throw;
            refused = r;
        } catch (const AppError& e) {
            if (e.number() != dbErrConflict || attempt >= attempts || c.transactionDepth() > 0) throw;
        }
        if (refused) refused->refuse();
        detail::conflictPause(attempt);
    }
}

}  // namespace db
