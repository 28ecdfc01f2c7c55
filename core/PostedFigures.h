#pragma once

// How far the screens let the figures of a posted document go, which every
// posting function holds its document to (db::ValueCheck), so that a figure
// no screen can type is refused before anything is written, whichever way
// it came.

#include <QString>
#include <optional>

#include "platform/base/AppError.h"
#include "platform/base/PlainFigure.h"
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
// Money: an amount, a price, a discount.  The entry grids and their totals
// show money in at most ten digits before the point ("#########0.00",
// "##,###,###0.00"), and the money columns keep four decimals, so a figure
// is none (0) or from .0001 to 9,999,999,999.99.  A document whose lines
// may be posted negated bounds the size of its money.
//
// A line keeps the amount charged after its discount, with the discount
// beside it (the slips print both, and charge the amount): the discount is
// never more than the amount it was taken off, the two together, as
// neither is ever below zero.  It may be more than the amount charged: a
// rate above half the price (an employee slip at 60 %, a hospital's
// discount type of 75 %) gives that.
inline constexpr db::Bounds kMoney{0.0001, 9999999999.99, db::Sign::NotNegative, true};
inline constexpr db::Bounds kMoneyEitherSign{0.0001, 9999999999.99, db::Sign::Any, true};
inline const db::Bounds& MoneyBounds(db::Sign sign) {
    return sign == db::Sign::Any ? kMoneyEitherSign : kMoney;
}
// A unit price worked out from a line's amount and quantity: no more than
// money may be, however small the quotient.
inline constexpr db::Bounds kUnitPriceOfLine{0, kMoney.most, db::Sign::Any};
// A discount percentage: the percentage boxes take none to 100.
inline constexpr db::Bounds kPercent{0, 100, db::Sign::NotNegative};

// Refuses a per cent that a document records or is priced at (a discount
// rate, a card's per cent) unless it is a finite number from none to 100,
// in words naming `field`.  Checked on the number, before it becomes the
// text a label or a rate column keeps: written as text first, NaN and
// infinity read back as other figures ("-1.#IND" as -1, "1.#INF" as 1).
inline void CheckPercent(const QString& field, double percent) {
    db::checkFigure(field, percent, kPercent);
}

// The figure of a per cent written as text ("12.50", "12.50%", " 7.00 "; an
// empty text is none), or nothing for any other text (vb::PercentFigure).
using vb::PercentFigure;

// The per cent a text stands for (PercentFigure), refused unless it is a
// figure from none to 100, in words naming `field` and quoting the text:
// "The cash discount cannot be saved: "1.#INF" is not a figure.", "The
// discount rate cannot be saved: 150 is more than it may be (at most 100)."
// Throws AppError without a source, as CheckPercent does.
inline double CheckPercentText(const QString& field, const QString& text) {
    const std::optional<double> percent = PercentFigure(text);
    if (!percent)
        throw AppError(QString(), QStringLiteral("The %1 cannot be saved: %2 is not a figure.")
                                      .arg(field, quoteTyped(text.trimmed())));
    CheckPercent(field, *percent);
    return *percent;
}

// Refuses a shift that is not one of the hospital's, before a document
// keeps it (in a column of 16 bits).
inline void CheckShift(int shift) {
    db::checkFigure(QStringLiteral("shift"), shift, kShift);
}

}  // namespace mdlMain
