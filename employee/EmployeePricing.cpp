#include "employee/EmployeePricing.h"

#include "platform/base/VbValues.h"

namespace employee {

using posting::ChargeLine;
using posting::num;

namespace {

// The tax the mark-up group's rates carry, whatever the hospital's own
// setting says.
constexpr double kRateTax = 0.12;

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

double RateFormulaPrice(double rateA, double rateB) {
    // The base went through text, which keeps fifteen digits.
    const double base = vb::Val(vb::CStr(rateA / (1 + kRateTax)));
    const double marked = rateB / 100 * base + base;
    return vb::RoundFormat(marked + marked * kRateTax, 2);
}

double RaisedRateA(double rateA, double markupOut) {
    return vb::RoundFormat(rateA * markupOut / 100 + rateA, 2);
}

void PriceItem(ChargeLine& line, const EmployeeItem& item, const EmployeeOptions& o, double slipPercent) {
    line.unitDiscount.reset();
    if (o.is("XEF") && o.markUpGroup) {
        line.unitPrice = RateFormulaPrice(item.rateA, item.rateB);
        setRates(line, item);
    } else if (o.is("XEF")) {
        const double spo = item.sellingPriceOut;
        line.unitPrice = item.takesSlipRate ? less(spo, slipPercent) : spo;
        if (item.takesSlipRate) line.unitDiscount = spo - num(line.unitPrice);
    } else if (item.takesSlipRate) {
        const double spi = item.sellingPriceIn;
        line.unitPrice = less(spi, slipPercent);
        line.unitDiscount = spi - num(line.unitPrice);
    } else if (o.is("ZUNT")) {
        line.unitPrice = item.rateA;
    } else {
        line.unitPrice = o.empOutPrice ? item.sellingPriceOut : item.sellingPriceIn;
    }
    setItemColumns(line, item);
}

void PriceSubstitute(ChargeLine& line, const EmployeeItem& item, const EmployeeOptions& o,
                     double slipPercent) {
    const double price = o.empOutPrice ? item.sellingPriceOut : item.sellingPriceIn;
    line.unitDiscount.reset();
    if (o.markUpGroup) {
        line.unitPrice = RateFormulaPrice(item.rateA, item.rateB);
        setRates(line, item);
    } else if (item.takesSlipRate) {
        line.unitPrice = less(price, slipPercent);
        line.unitDiscount = price - num(line.unitPrice);
    } else {
        line.unitPrice = price;
    }
    setItemColumns(line, item);
}

void ComputeLineAmount(ChargeLine& line, const EmployeeOptions& o) {
    const double fixedPrice = num(line.fixedCharge);
    line.amount =
        vb::RoundFormat(num(line.quantity) * (fixedPrice != 0 ? fixedPrice : num(line.unitPrice)), 2);
    FollowAmount(line, o);
}

void FollowAmount(ChargeLine& line, const EmployeeOptions& o) {
    if (num(line.fixedCharge) == 0)
        line.markedAmount =
            o.markUpGroup ? posting::Figure(vb::RoundFormat(num(line.quantity) * num(line.rateAMarked), 2))
                          : line.amount;
    line.grossAmount = line.amount;
}

}  // namespace employee
