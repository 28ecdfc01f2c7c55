#pragma once

// The line of the manual charge screens (out-patient frmEntryOP, in-patient
// frmEntry) and the two grid layouts that show it.
//
// Grid columns, out-patient / in-patient:
//   0 #   1 Code   2 Product Description   3 Dosage Frq.   4 Quantity
//   5 Stock   6 Amount   7 Remarks   8 unit price (both)
//   9  discount mark "*"        / second unit price
//   10 line discount            / in-patient mark-up
//   11 undiscounted amount      / out-patient mark-up
//   12 price at the look-up     / answer to the stock prompt
//   13 answer to the stock prompt / fixed charge
//   14 fixed charge             / saved-line mark "P"
//   15 saved-line mark "P"      / (none)
//
// The employee screen shows the same line on a grid of its own (employee/
// EmployeeLines.h), with the mark-up group's rates beside it, and so do the
// company screens (companymeds/CompanyLines.h).

#include <QList>
#include <QString>

#include "posting/EntryLayout.h"
#include "posting/EntryLines.h"

namespace posting {

struct ChargeLine {
    QString code;
    QString description;
    QString dosage;
    Figure quantity;
    Figure stock;
    Figure amount;  // after the line discount
    QString remarks;
    Figure unitPrice;
    // The unit price and the in-patient second price as their rule writes
    // them: with two decimals, or the number as the catalogue gives it.
    bool unitPriceTwoDecimals = false;
    bool secondPriceTwoDecimals = false;
    QString stockChoice;  // the stock prompt's answer, logged by the save
    Figure fixedCharge;   // 0 when the item has none
    bool posted = false;  // saved under a charge slip

    // Out-patient: the discount types A and B.
    bool discounted = false;
    Figure discount;
    Figure grossAmount;     // the amount before the line discount
    Figure referencePrice;  // the price at the look-up, the override's old price

    // In-patient: the room-class pricing.
    Figure secondPrice;  // the override's old price
    Figure markUpIn;     // also the employee screen's unit-cost difference
    Figure markUpOut;

    // Employee screen: whether the item takes the slip's rate and the price
    // the rate is taken off, the rate's discount per unit, the mark-up
    // group's rates, and the item's cost per unit (the unit-cost price
    // basis).
    bool takesSlipRate = false;
    Figure ratePrice;
    Figure unitDiscount;
    Figure rateA;
    Figure rateB;
    Figure rateAMarked;   // rate A raised by the out-patient mark-up
    Figure markedAmount;  // the quantity at the raised rate A
    Figure averageCost;

    // Company screens (companymeds/): the item's list cost, the company
    // mark-up (per cent) the line was priced with, and the GSIS member
    // amount of the item (out-patient; the manual out-patient screen shows it
    // in the discount-mark column after a substitute).
    Figure listCost;
    Figure companyMarkUp;
    Figure gsisAmount;

    // How the line is marked on the grid.
    bool priced = false;  // the item look-up priced it: the code cell shows whether it has a fixed charge
    std::optional<quint32> antibioticColour;  // code and description in the class's colour, bold
    bool fixedChargeMark = false;             // red text over the line (Mark_FixedPrice)
};

// The marks of the charge lines: the code cell light green when the item has
// a fixed charge (the info background when not), the code and description
// bold in the antibiotic class's colour, red text on the working columns of
// a line marked as fixed-charged.
CellLook ChargeLineLook(const ChargeLine& line, int col);
inline constexpr quint32 kFixedChargeBack = 0xC0FFC0;
inline constexpr quint32 kPricedBack = 0x80000018;
inline constexpr quint32 kFixedChargeText = 0xFF;

enum class ChargeScreen { OutPatient, InPatient };

// The grid of each screen: headings, widths (W = grid width / 16), exempt
// columns, editors (look-up button on Code and Dosage, spinner on Quantity)
// and lengths (20, 8, 5); quantity and amount take numbers only.
EntryLayout ChargeLayout(ChargeScreen screen);

// The screen's lines as its grid shows them.
using ChargeLines = LineTable<ChargeLine>;
// What columns 0 to 8 show, the same on every grid of the line: the line
// number (the grid's own), code, description, dosage, quantity, stock,
// amount, remarks, unit price.
QList<CellOf<ChargeLine>> ChargeLineCells();
ChargeLines MakeChargeLines(ChargeScreen screen, int lines = 30);

// The row check of both screens: a code, a dosage, a quantity and an
// amount above 0.
bool CanSaveChargeLine(const ChargeLine& line);

// The price override of a line: the amount, the unit price and the old
// price (out-patient: the price at the look-up; in-patient: the second unit
// price).  Nothing when one of them or the quantity is empty.
std::optional<PriceOverride> ChargePriceOverride(const ChargeLine& line, ChargeScreen screen);
// Writes an accepted override back: the amount and the unit price (to two
// decimals), and on the out-patient screen the undiscounted amount too.
void ApplyChargePriceOverride(ChargeLine& line, ChargeScreen screen, double unitPrice, double amount);

}  // namespace posting
