#pragma once

// The prices of the employee medicines screen, without a widget: the unit
// price an item is charged at (by client, by whether the item takes the
// slip's discount rate, and by the mark-up group), the price of a
// substitute drug, and the line's amounts.

#include "employee/EmployeeLines.h"

namespace employee {

// An item as the drug catalogue found it: its prices at the location and
// whether it takes the slip's discount rate (SeniorCitizenDiscounted).
struct EmployeeItem {
    double sellingPriceIn = 0;
    double sellingPriceOut = 0;
    double averageCost = 0;
    double rateA = 0;
    double rateB = 0;
    double markupIn = 0;   // per cent
    double markupOut = 0;  // per cent
    bool takesSlipRate = false;
};

// What pricing an item writes on its line: the unit price (column 8), the
// discount per unit (9), the mark-up group's rates (16 to 18), the mark-ups
// (12, 13) and the cost per unit.  An item that takes the slip's rate keeps
// the price the rate is taken off, so that a rate changed later prices it
// again (ApplySlipRate).
void PriceItem(posting::ChargeLine& line, const EmployeeItem& item, const EmployeeOptions& o,
               double slipPercent);
// The same for a substitute drug picked at the stock prompt: the rules
// are the same for every client.
void PriceSubstitute(posting::ChargeLine& line, const EmployeeItem& item, const EmployeeOptions& o,
                     double slipPercent);

// The mark-up group's price: rate A without its 12 % tax, raised by rate B
// per cent, the tax put back, to two decimals (rate A 112, rate B 10: 123.2).
double RateFormulaPrice(double rateA, double rateB);
// Rate A raised by the out-patient mark-up, to two decimals.
double RaisedRateA(double rateA, double markupOut);

// ---- The one rule of a line's money, which the lines, the footer's
// Gross, Discount and Net, the slip and the stock card all follow:
//   gross    (column 11) the quantity at the price before any discount: the
//            fixed employee price, else the price the slip's rate is taken
//            off, else the unit price;
//   discount (column 10) what the line is charged less than its gross: the
//            slip's rate on an item that takes it, the unit cost's
//            difference on that price basis, or a discount type applied
//            (which then stands in the rate's place);
//   amount   (column 6) what the line charges: gross less discount.
// Client XEF's own recomputation adds the tax on what is left after its
// discount (ComputeAllDiscountsXEF): its gross is then amount + discount.
// So every line re-adds: gross - discount = amount, and the slip prints
// the price before discount as (amount + discount) / quantity.

// The price the line's quantity is charged at before any discount.
double PriceBeforeDiscount(const posting::ChargeLine& line);
// The slip's rate on a line whose item takes it and has no fixed employee
// price: the unit price is the price less the rate, the discount per unit
// the rate's part.  Any other line is left as it is.
void ApplySlipRate(posting::ChargeLine& line, double slipPercent);
// The amounts of a line from its quantity and prices, by the rule above
// (0.00 for no quantity).  A discount type applied to the line's earlier
// figures is gone: it is applied again by its Apply button.
void ComputeLineAmount(posting::ChargeLine& line, const EmployeeOptions& o);
// The slip priced again by the rule (a rate changed, a discount type or a
// price basis left): every line with an item takes the rate when its item
// does, and its amounts are computed again.
void PriceSlip(posting::ChargeLines& lines, const EmployeeOptions& o, double slipPercent);

}  // namespace employee
