#pragma once

// The lines of the company-medicine screens (in-patient frmEntryMarkup,
// out-patient frmEntryOPMarkUp) and their prices, without a widget.  A line
// is the manual charge screens' ChargeLine, shown on grids of the company
// screens' own:
//
//   col  in-patient                      out-patient
//   0    #                               #
//   1    Code                            Code
//   2    Product Description             Product Description
//   3    Dosage Frq.                     Dosage Frq.
//   4    Quantity                        Quantity
//   5    Stock                           Stock
//   6    Amount                          Amount (after a line discount)
//   7    Remarks                         Remarks
//   8    unit price in force (hidden)    unit price in force
//   9    mark-up price (hidden)          GSIS member amount; "*" once discounted
//   10   mark-up (per cent)              line discount
//   11   mark-up (per cent)              amount before the line discount
//   12   stock prompt's answer (hidden)  mark-up price
//   13   list cost                       stock prompt's answer
//   14                                   list cost
//   15                                   mark-up (per cent)
//
// The mark-up price is the item's list cost plus the company mark-up typed
// for the slip; it stays on the line when the price in force is overridden.

#include <QList>
#include <QString>
#include <optional>

#include "posting/ChargeLine.h"
#include "posting/EntryLayout.h"

namespace db {
class Connection;
}

namespace companymeds {

enum class CompanyScreen { InPatient, OutPatient };

// The grid of each screen: the headings, the widths (W = grid width / 16;
// the working columns make the grid wider than the window), the editors
// (look-up button on Code and Dosage, spinner on Quantity, the remarks and
// the out-patient price in force alone) and, on the in-patient screen, the
// lengths (20, 8, 5).  Every other column is read-only.
posting::EntryLayout CompanyLayout(CompanyScreen screen);

// The screen's 30 lines as its grid shows them; a line may be saved with a
// code, a dosage, a quantity and an amount above 0.
posting::ChargeLines MakeCompanyLines(CompanyScreen screen, int lines = 30);

// ---- Prices.

// The company mark-up as the pharmacist typed it (15 for 15 per cent), or
// nothing when the box does not hold one: blanks around it and a trailing
// "%" are allowed, any other text that is not wholly a number is refused.
std::optional<double> ReadMarkUp(const QString& typed);

// The list cost raised by the mark-up, unrounded: m / 100 x L + L.
double MarkUpPrice(double markUp, double listCost);

// What the prices of an item are built from.
struct CompanyItem {
    double listCost = 0;         // 0 when the item master has none
    double sellingPriceOut = 0;  // the out-patient selling price at the location
    double gsisAmount = 0;       // the GSIS member amount (out-patient screen)
};

// What the out-patient screen prices by, besides the mark-up.
struct CompanyPricing {
    double markUp = 0;
    bool accountForOutPrice = false;  // the company is charged the out-patient price
    bool gsisMember = false;          // the "GSIS Member" box is ticked
    double discountPercent = 0;       // the slip's discount box
};

// Prices a line for its item.  In-patient: the mark-up price, in force and
// kept.  Out-patient, the first that applies: a company charged the
// out-patient price pays the selling price out less the slip's discount
// percentage (the mark-up does not enter); a GSIS member pays the member
// amount (the kept mark-up price stays as it was); anyone else the mark-up
// price.  The line always keeps the list cost and the mark-up it was priced
// with, and on the out-patient screen the member amount.
void PriceCompanyLine(posting::ChargeLine& line, CompanyScreen screen, const CompanyPricing& pricing,
                      const CompanyItem& item);

// The "GSIS Member" box ticked (member) or cleared, once the line discounts
// are off: every priced line is charged the member amount, or again the
// mark-up price of its own list cost and mark-up; a line with a quantity
// gets its amount (and the amount before a discount) anew.
void RepriceForGsis(QList<posting::ChargeLine>& lines, bool member);

// The item's list cost from the item master (0 when it has no row or no
// cost).  The code as the catalogue keeps it.
double ListCost(db::Connection& c, const QString& itemCode);

// ---- Checks before a save or a print.

// A line with an item code whose quantity is 0, or whose amount is 0 or
// empty.
bool HasZeroValueLine(const posting::ChargeLines& lines);
inline const QString kZeroValueWarning =
    QStringLiteral("Please check the quantity or amount of the entered items. Some entries have zero value!");

}  // namespace companymeds
