#pragma once

// How far the screens let the figures of a posted document go, which every
// posting function holds its document to (db::ValueCheck), so that a figure
// no screen can type is refused before anything is written, whichever way
// it came.

#include "platform/db/ValueCheck.h"

namespace mdlMain {

// The quantity of a line: the entry grids' quantity editor takes five
// characters of digits and a point, so from .0001 to 99999, and a line
// without a quantity is never posted.
inline constexpr db::Bounds kLineQuantity{0.0001, 99999, db::Sign::NotNegative};
// The same for a document whose lines may be posted negated (a sale taken
// back): the size of the quantity is bounded.
inline constexpr db::Bounds kLineQuantityEitherSign{0.0001, 99999, db::Sign::Any};
// The work shift: one of the hospital's three (the shift screen's).
inline constexpr db::Bounds kShift{1, 3, db::Sign::NotNegative};

// Refuses a shift that is not one of the hospital's, before a document
// keeps it (in a column of 16 bits).
inline void CheckShift(int shift) {
    db::checkFigure(QStringLiteral("shift"), shift, kShift);
}

}  // namespace mdlMain
