#pragma once

// Discount types A and B as numbers, without a widget: what one price is
// discounted by, the discounting of every line and its removal, the
// percentage box's totals, and the rate lists.  EntryDiscount (the check
// boxes, rate lists and Apply buttons of a screen) calls these; the
// assessment, employee, company and sale screens reuse them.

#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

#include "posting/EntryLines.h"

namespace db {
class Connection;
}

namespace posting {

// How a screen's discount types read their rates.
//   Charge: the charge screens' lists show the rates with two decimals
//     ("20.00%"), and type A takes 20 per cent or a divisor (below).
//   CashSale: the cash-sale screens' lists show whole per cents ("20%", a
//     rate rounded half to even), and type A takes its rate as a plain
//     percentage.
enum class DiscountStyle { Charge, CashSale };

// The chosen type and the rates of its lists, as percentages (20 for
// 20.00%).  Type A uses rateA; otherwise type B uses rateB1 and rateB2.
struct DiscountChoice {
    bool typeA = false;
    double rateA = 0;
    double rateB1 = 0;
    double rateB2 = 0;
    DiscountStyle style = DiscountStyle::Charge;
};

// The discount of one price, unrounded.
// Type A, Charge style: a rate of exactly 20 takes 20 per cent off; any
// other rate is a divisor that takes the price's tax-like share off (price -
// price / rate, so 1.12 takes 12.00 off 112.00); a rate of 0 gives no
// discount.  Type A, CashSale style: rateA per cent of the price.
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

// What a discount rule gives one line: the amount after the discount, and
// the discount.
struct LineDiscount {
    double amount = 0;
    double discount = 0;
};

// Runs `rule` on every line, first to last.  A line the rule prices (it
// answers a LineDiscount) takes that amount and discount, each to two
// decimals, and the discount mark; a line it passes over (no answer) keeps
// every figure.  The rule may set a line's other figures itself (a unit
// price without VAT, say).  Rules work from a line's undiscounted figures,
// never from its discounted amount, so running them twice never discounts
// twice.  The screens' own discount models (the counter assessment's rule
// families, say) are rules run this way.
template <DiscountLine Line, class Rule>
void DiscountLines(QList<Line>& lines, Rule&& rule) {
    for (Line& l : lines) {
        const std::optional<LineDiscount> d = rule(l);
        if (!d) continue;
        l.amount = vb::RoundFormat(d->amount, 2);
        l.discount = vb::RoundFormat(d->discount, 2);
        l.discounted = true;
    }
}

// Discounts every line whose undiscounted amount is above 0, always from
// that amount, so applying twice never discounts twice.  Discount and
// amount are kept to two decimals.
template <DiscountLine Line>
void ComputeAllDiscounts(QList<Line>& lines, const DiscountChoice& choice) {
    DiscountLines(lines, [&choice](const Line& l) -> std::optional<LineDiscount> {
        const double gross = num(l.grossAmount);
        if (gross <= 0) return std::nullopt;
        const double discount = vb::RoundFormat(ComputeDiscount(choice, gross), 2);
        return LineDiscount{gross - discount, discount};
    });
}

// Takes the discount off every line `isDiscounted` names: `restore` puts the
// line's undiscounted figures back, then its discount and its mark are
// emptied.
template <DiscountLine Line, class Which, class Restore>
void RemoveDiscounts(QList<Line>& lines, Which&& isDiscounted, Restore&& restore) {
    for (Line& l : lines) {
        if (!isDiscounted(l)) continue;
        restore(l);
        l.discount.reset();
        l.discounted = false;
    }
}

// Takes the discount off every line that has one above 0: the amount goes
// back to the undiscounted amount, the discount and the mark are emptied.
template <DiscountLine Line>
void RemoveDiscounts(QList<Line>& lines) {
    RemoveDiscounts(
        lines, [](const Line& l) { return num(l.discount) > 0; }, [](Line& l) { l.amount = l.grossAmount; });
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
// A rate as its list shows it: "20.00%" (Charge), "20%" (CashSale).
QString DiscountRateText(double rate, DiscountStyle style = DiscountStyle::Charge);
// The rate a list item stands for: as stored (Charge), or rounded half to
// even to a whole per cent, as the list shows it (CashSale).
double DiscountRateValue(double rate, DiscountStyle style);

}  // namespace posting

// So that a choice can travel in a QVariant (a test's table of cases among them).
Q_DECLARE_METATYPE(posting::DiscountChoice)
