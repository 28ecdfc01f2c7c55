#pragma once

// The lines of the employee medicines screen: the manual charge line
// (posting::ChargeLine) on a grid of twenty columns, its row check, and the
// session options the employee rules read.
//
// Grid columns:
//   0 #   1 Code   2 Product Description   3 Dosage Frq.   4 Quantity
//   5 Stock   6 Amount (after the line's discount)   7 Remarks
//   8 unit price        9 discount per unit, or "*" once a discount type or
//                         client XEF's discount was applied
//   10 line discount    11 amount before the line's discount
//   12 mark-up in, or the unit-cost difference   13 mark-up out
//   14 answer to the stock prompt   15 fixed employee price
//   16 rate A   17 rate B   18 rate A raised by the mark-up out
//   19 marked-up amount (the quantity at column 18)

#include <QString>

#include "posting/ChargeLine.h"

namespace employee {

// What the employee rules read of the session and the screen.
struct EmployeeOptions {
    QString client;              // the hospital's client code
    bool markUpGroup = false;    // rate A and B pricing (client XEF)
    bool empOutPrice = false;    // employees pay the out-patient selling price
    double discEmployee = 0;     // client XEF's employee discount, per cent
    double vatRate = 0;          // per cent
    bool unitCostBasis = false;  // the "Unit Cost" price basis is chosen

    bool is(const char* code) const { return client == QLatin1String(code); }
};

inline constexpr int kEmployeeLines = 30;

posting::EntryLayout EmployeeLayout();
posting::ChargeLines MakeEmployeeLines(int lines = kEmployeeLines);

// The row check: an item code, a dosage frequency and a quantity above 0.
// A line without a dosage frequency is neither counted nor saved.
bool CanSaveEmployeeLine(const posting::ChargeLine& line);

}  // namespace employee
