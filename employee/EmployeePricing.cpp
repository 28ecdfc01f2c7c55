/*
 * Turns an item's catalogue prices into a unit price on the line, then the line's quantity into
 * its amounts. Pricing an item or a substitute picks one price and marks whether the slip's rate
 * applies to it; it leaves the amounts alone, so ComputeLineAmount has to follow. PriceSlip
 * repeats the rate and amount steps over the whole table, starting from the price kept on each
 * line.
 */
#include "employee/EmployeePricing.h"

#include <algorithm>

#include "platform/base/VbValues.h"

namespace employee {

using posting::ChargeLine;
using posting::num;

namespace {

// The tax the mark-up group's rates carry, whatever the hospital's own
// setting says.
constexpr double kRateTax = 0.12;

double cents(double value) {
    return vb::RoundFormat(value, 2);
}

double less(double price, double percent) {
    return price - percent / 100 * price;
}

void setRates(ChargeLine& line, const EmployeeItem& item) {
    line.rateA = item.rateA;
    line.rateB = item.rateB;
    line.rateAMarked = RaisedRateA(item.rateA, item.markupOut);
}

void setItemColumns(ChargeLine& line, const EmployeeItem& item) {
    line.markUpIn = item.markupIn;
    line.markUpOut = item.markupOut;
    line.averageCost = item.averageCost;
}

}  // namespace

// With rate A 56 and rate B 20 the base is 50, raised to 60, and the tax of 7.20 makes 67.20.
double RateFormulaPrice(double rateA, double rateB) {
    // The base went through text, which keeps fifteen digits.
    const double base = vb::Val(vb::CStr(rateA / (1 + kRateTax)));
    const double marked = rateB / 100 * base + base;
    return vb::RoundFormat(marked + marked * kRateTax, 2);
}

double RaisedRateA(double rateA, double markupOut) {
    return vb::RoundFormat(rateA * markupOut / 100 + rateA, 2);
}

namespace {

// An item that takes the slip's rate, at price P.
void takesRate(ChargeLine& line, double price, double slipPercent) {
    // Flag and price must be set before ApplySlipRate, which returns at once without the flag and
    // reads the price from the line.
    line.takesSlipRate = true;
    line.ratePrice = price;
    ApplySlipRate(line, slipPercent);
}

void takesNoRate(ChargeLine& line, double price) {
    line.takesSlipRate = false;
    line.ratePrice.reset();
    line.unitPrice = price;
}

}  // namespace

// The order of the tests decides the price. For clients other than XEF an item that takes the rate
// starts from sellingPriceIn, and empOutPrice counts only in the last branch. The old discount per
// unit is cleared first because takesNoRate does not touch it.
void PriceItem(ChargeLine& line, const EmployeeItem& item, const EmployeeOptions& o, double slipPercent) {
    line.unitDiscount.reset();
    if (o.is("XEF") && o.markUpGroup) {
        takesNoRate(line, RateFormulaPrice(item.rateA, item.rateB));
        setRates(line, item);
    } else if (o.is("XEF")) {
        if (item.takesSlipRate)
            takesRate(line, item.sellingPriceOut, slipPercent);
        else
            takesNoRate(line, item.sellingPriceOut);
    } else if (item.takesSlipRate) {
        takesRate(line, item.sellingPriceIn, slipPercent);
    } else if (o.is("ZUNT")) {
        takesNoRate(line, item.rateA);
    } else {
        takesNoRate(line, o.empOutPrice ? item.sellingPriceOut : item.sellingPriceIn);
    }
    setItemColumns(line, item);
}

void PriceSubstitute(ChargeLine& line, const EmployeeItem& item, const EmployeeOptions& o,
                     double slipPercent) {
    const double price = o.empOutPrice ? item.sellingPriceOut : item.sellingPriceIn;
    line.unitDiscount.reset();
    // Unlike PriceItem, this tests the mark-up group without looking at the client.
    if (o.markUpGroup) {
        takesNoRate(line, RateFormulaPrice(item.rateA, item.rateB));
        setRates(line, item);
    } else if (item.takesSlipRate) {
        takesRate(line, price, slipPercent);
    } else {
        takesNoRate(line, price);
    }
    setItemColumns(line, item);
}

double PriceBeforeDiscount(const ChargeLine& line) {
    const double fixedPrice = num(line.fixedCharge);
    if (fixedPrice != 0) return fixedPrice;
    return line.takesSlipRate ? num(line.ratePrice) : num(line.unitPrice);
}

// Starts from ratePrice each time, never from the discounted unit price, so repeated calls do not
// compound. A price of 80 at 5 per cent gives a unit price of 76 and 4 off per unit.
void ApplySlipRate(ChargeLine& line, double slipPercent) {
    if (!line.takesSlipRate) return;
    const double price = num(line.ratePrice);
    // A fixed employee price is the price charged: the rate takes nothing
    // off it.
    if (num(line.fixedCharge) != 0) {
        line.unitPrice = price;
        line.unitDiscount.reset();
        return;
    }
    line.unitPrice = less(price, slipPercent);
    line.unitDiscount = price - num(line.unitPrice);
}

// Quantity 3 at 80 less 5 per cent gives gross 240, amount 228 and discount 12. On the unit cost
// basis with a cost of 90 the amount is 270, the discount stays empty and markUpIn becomes -30.
// With a fixed price gross and amount are equal, so there is no discount.
void ComputeLineAmount(ChargeLine& line, const EmployeeOptions& o) {
    // A fixed employee price is the price charged, whatever the rate.
    if (num(line.fixedCharge) != 0) ApplySlipRate(line, 0);
    const double q = num(line.quantity);
    const double fixedPrice = num(line.fixedCharge);
    const double gross = cents(q * PriceBeforeDiscount(line));
    double amount = 0;
    if (fixedPrice != 0)
        amount = cents(q * fixedPrice);
    else if (o.unitCostBasis)
        amount = cents(q * num(line.averageCost));
    else
        amount = cents(q * num(line.unitPrice));
    line.amount = amount;
    line.grossAmount = gross;
    line.discounted = false;
    // A line charged above its price (a cost above the selling price) has
    // no discount.
    const double discount = std::max(0.0, cents(gross - amount));
    line.discount = discount != 0 ? posting::Figure(discount) : posting::Figure();
    if (o.unitCostBasis && !line.code.isEmpty()) line.markUpIn = cents(gross - amount);
    if (fixedPrice == 0)
        line.markedAmount = o.markUpGroup ? posting::Figure(cents(q * num(line.rateAMarked))) : line.amount;
}

void PriceSlip(posting::ChargeLines& lines, const EmployeeOptions& o, double slipPercent) {
    for (ChargeLine& l : lines.lines()) {
        if (l.code.isEmpty()) continue;
        // Must come before the amounts, which are computed from the unit price set here. A line
        // with no quantity entered gets its new unit price but keeps its amounts.
        ApplySlipRate(l, slipPercent);
        if (l.quantity) ComputeLineAmount(l, o);
    }
}

}  // namespace employee
