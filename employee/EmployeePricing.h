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
// (12, 13) and the cost per unit.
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

// The amount of a line whose quantity was committed: the quantity at the
// fixed employee price when the item has one, else at the unit price, to
// two decimals (0.00 for no quantity), then FollowAmount.
void ComputeLineAmount(posting::ChargeLine& line, const EmployeeOptions& o);
// What follows a new amount: the marked-up amount (the quantity at the
// raised rate A under the mark-up group, else the amount; a line with a
// fixed price keeps its own) and the undiscounted amount.
void FollowAmount(posting::ChargeLine& line, const EmployeeOptions& o);

}  // namespace employee
