#pragma once

// Discount types A and B as numbers, without a widget: what one price is
// discounted by, the discounting of every line and its removal, the
// percentage box's totals, and the rate lists.  EntryDiscount (the check
// boxes, rate lists and Apply buttons of a screen) calls these; the
// assessment, employee, company and sale screens reuse them.

#include <QList>
#include <QString>

#include "posting/EntryLines.h"

namespace db {
class Connection;
}

namespace posting {

// The chosen type and the rates of its lists, as percentages (20 for
// 20.00%).  Type A uses rateA; otherwise type B uses rateB1 and rateB2.
struct DiscountChoice {
    bool typeA = false;
    double rateA = 0;
    double rateB1 = 0;
    double rateB2 = 0;
};

// The discount of one price, unrounded.
// Type A: a rate of exactly 20 takes 20 per cent off; any other rate is a
// divisor that takes the price's tax-like share off (price - price / rate,
// so 1.12 takes 12.00 off 112.00); a rate of 0 gives no discount.
// Type B: rateB1 per cent, then rateB2 (rounded half to even to a whole
// number) per cent of what is left.
double ComputeDiscount(const DiscountChoice& choice, double price);

// Lines that take the type discounts: `grossAmount` is the amount before
// the discount, `amount` the amount after it, `discount` the line discount,
// `discounted` the mark.
template <class Line>
concept DiscountLine = requires(Line l) {
    l.grossAmount = Figure();
    l.amount = Figure();
    l.discount = Figure();
    l.discounted = true;
};

// Discounts every line whose undiscounted amount is above 0, always from
// that amount, so applying twice never discounts twice: `discountOf` gives
// the discount of an undiscounted amount.  Discount and amount are kept to
// two decimals.
template <DiscountLine Line, class DiscountOf>
void ComputeAllDiscountsBy(QList<Line>& lines, DiscountOf&& discountOf) {
    for (Line& l : lines) {
        const double gross = num(l.grossAmount);
        if (gross <= 0) continue;
        const double discount = vb::RoundFormat(discountOf(gross), 2);
        l.amount = vb::RoundFormat(gross - discount, 2);
        l.discount = discount;
        l.discounted = true;
    }
}
// The same by the chosen type's ComputeDiscount.
template <DiscountLine Line>
void ComputeAllDiscounts(QList<Line>& lines, const DiscountChoice& choice) {
    ComputeAllDiscountsBy(lines, [&choice](double gross) { return ComputeDiscount(choice, gross); });
}

// Takes the discount off every line that has one above 0: the amount goes
// back to the undiscounted amount, the discount and the mark are emptied.
template <DiscountLine Line>
void RemoveDiscounts(QList<Line>& lines) {
    for (Line& l : lines) {
        if (num(l.discount) <= 0) continue;
        l.amount = l.grossAmount;
        l.discount.reset();
        l.discounted = false;
    }
}

// The percentage box under the grid: a discount of `percent` per cent of
// the gross, and the net.  The discount is the two-decimal figure its label
// shows, so gross - discount is the net the label shows.
struct PercentTotals {
    double gross = 0;
    double discount = 0;
    double net = 0;
};
PercentTotals ApplyPercent(double gross, double percent);
// The largest percentage the box lets the user leave.
constexpr double kMaxPercent = 100;

// The rate lists of the discount types, from Inventory.tbPharmaDiscounts in
// ascending order (an empty rate reads 0).
enum class DiscountList { TypeA, TypeB };
QList<double> DiscountRates(db::Connection& connection, DiscountList list);
// A rate as its list shows it: "20.00%".
QString DiscountRateText(double rate);

}  // namespace posting
