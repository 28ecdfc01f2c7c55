#pragma once

// The words of a cash save (db::save) whose number counter another
// workstation's save held past the lock wait: "Another workstation is
// holding the advice numbers.  Nothing of this advice was kept; save it
// again in a moment. ..."  They are made while the save's transaction still
// lives, which they speak of, and carried past db::save, which would word
// the wait again once the save was rolled back, as if no save had been in
// progress.

#include <QString>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Save.h"

namespace cashsales {

// Thrown through db::save (it is no AppError); thrown on as its error by
// the save's caller.
struct HeldNumbers {
    AppError error;
};

// A save's body for db::save, which leaves a wait for the counters in
// `table` held past the lock wait as HeldNumbers naming `numbers` ("the
// advice numbers").  For the call to db::save it is given to.
template <class F>
auto tellingHeldNumbers(db::Connection& c, const QString& table, const QString& numbers, F&& body) {
    return [&c, &table, &numbers, &body](db::Save& save) -> decltype(body(save)) {
        try {
            return body(save);
        } catch (const AppError& e) {
            // On SQLite the wait was for the folder's files, whose words
            // already name who holds them.
            if (e.number() != dbErrHeld || c.dialect().isSQLite() || !c.lastFailedStatement().contains(table))
                throw;
            throw HeldNumbers{AppError(e.source(), c.heldMessage(numbers), dbErrHeld)};
        }
    };
}

}  // namespace cashsales
