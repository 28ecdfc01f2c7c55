/*
 * Applies discounts to lines already priced, and adds the lines up for the footer and the checks
 * on the slip. The discount routines read the gross, amount or marked amount left by
 * ComputeLineAmount, so that must have run first; running it again drops the discount mark. The
 * totals read only what the lines then hold.
 */
#include "employee/EmployeeTotals.h"

#include <optional>

#include "employee/EmployeePricing.h"
#include "platform/base/VbValues.h"

namespace employee {

using posting::ChargeLine;
using posting::ChargeLines;
using posting::num;

namespace {

// Client NQBTZ discounts amounts without their tax.
constexpr double kTaxFactor = 1.12;

double round2(double value) {
    return vb::RoundFormat(value, 2);
}

}  // namespace

// For XEF the choice is ignored and the result is rounded here; a type A result is returned
// unrounded, for the caller to round.
double ComputeDiscount(const EmployeeOptions& o, const posting::DiscountChoice& choice, double amount) {
    if (o.is("XEF")) return round2(o.discEmployee / 100 * amount);
    if (choice.typeA) return choice.rateA / 100 * amount;
    posting::DiscountChoice typeB = choice;
    typeB.typeA = false;
    return posting::ComputeDiscount(typeB, amount);
}

void ComputeAllDiscounts(ChargeLines& lines, const EmployeeOptions& o,
                         const posting::DiscountChoice& choice) {
    posting::DiscountLines(lines.lines(), [&](const ChargeLine& l) -> std::optional<posting::LineDiscount> {
        const double gross = num(l.grossAmount);
        if (gross <= 0) return std::nullopt;
        // The discount is worked on the gross, not on an amount already reduced. For NQBTZ a gross
        // of 112 at 10 per cent is discounted on 100: 10 off, 102 charged.
        const double discount =
            vb::RoundFormat(ComputeDiscount(o, choice, o.is("NQBTZ") ? gross / kTaxFactor : gross), 2);
        return posting::LineDiscount{gross - discount, discount};
    });
    // The mark takes the place of a discount per unit.
    for (ChargeLine& l : lines.lines())
        if (l.discounted) l.unitDiscount.reset();
}

void ComputeAllDiscountsXEF(ChargeLines& lines, const EmployeeOptions& o) {
    for (ChargeLine& l : lines.lines()) {
        if (num(l.fixedCharge) != 0) continue;
        if (!o.markUpGroup) {
            const double a = num(l.grossAmount);
            if (a <= 0) continue;
            // The mark-up is taken out before the discount. Gross 110, mark-up 10, discount 5 and
            // tax 12 per cent give cost 100, discount 5, tax 12.60 on 105, and an amount of
            // 117.60. The gross on the line stays 110, so a second run gives the same figures.
            const double cost = a / (1 + num(l.markUpOut) / 100);
            const double d = ComputeDiscount(o, {}, cost);
            const double tax = round2((a - d) * o.vatRate / 100);
            l.amount = round2(a - round2(d) + tax);
            l.discount = round2(d);
        } else {
            // Here the amount charged stays as it is, and the discount is how far the marked
            // amount lies above it: 115 against 100 shows 15.
            const double a = num(l.amount);
            if (a <= 0) continue;
            l.discount = round2(num(l.markedAmount) - a);
        }
        l.discounted = true;
        l.unitDiscount.reset();
    }
}

QString SlipTotals::net() const {
    return vb::Format(amount, QStringLiteral("######0.00"));
}

QString SlipTotals::discountLabel() const {
    return vb::Format(discount, kFooterFormat);
}

// Gross is rebuilt from amount and discount instead of summing grossAmount, which lacks the tax
// added for XEF. Rows that fail the row check are left out.
SlipTotals TotalCharges(const ChargeLines& lines, const EmployeeOptions&) {
    SlipTotals t;
    for (int row = 1; row <= lines.lineCount(); ++row) {
        if (!lines.CanSaveRow(row)) continue;
        const ChargeLine& l = lines.line(row);
        t.amount += num(l.amount);
        t.discount += num(l.discount);
    }
    // Rounded as the lines are, so that the footer re-adds to the cent.
    t.amount = round2(t.amount);
    t.discount = round2(t.discount);
    t.gross = round2(t.amount + t.discount);
    return t;
}

QString TotalDiscount(const ChargeLines& lines) {
    return posting::TotalDiscount(lines.lines());
}

void ApplyPrice(ChargeLines& lines, const EmployeeOptions& o) {
    for (ChargeLine& l : lines.lines()) {
        if (l.code.isEmpty() || num(l.quantity) == 0) continue;
        ComputeLineAmount(l, o);
        // The selling price is above itself by nothing.
        if (!o.unitCostBasis) l.markUpIn = 0.0;
    }
}

// Relies on discounts computed on the unit cost basis beforehand; a line whose cost is above its
// price adds nothing.
double ComputeUnitCostDiscount(ChargeLines& lines, const EmployeeOptions& o) {
    if (!o.unitCostBasis) return 0;
    double total = 0;
    for (const ChargeLine& l : lines.lines())
        if (!l.code.isEmpty()) total += num(l.discount);
    return round2(total);
}

// Reaching the limit already counts: with a limit of 5000 and 4800 charged, a slip of 200 gives
// true and one of 199.99 false.
bool ExceedsCreditLimit(double creditLimit, double chargesThisYear, double slipNet) {
    // Compared in cents, as the labels show the figures.
    return round2(creditLimit) <= round2(round2(chargesThisYear) + round2(slipNet));
}

// Looks at each line with a code, even one the row check would leave out.
bool HasZeroLine(const ChargeLines& lines) {
    for (const ChargeLine& l : lines.lines())
        if (!l.code.isEmpty() && (num(l.quantity) == 0 || num(l.amount) == 0)) return true;
    return false;
}

}  // namespace employee
