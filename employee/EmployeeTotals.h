#pragma once

// The money side of the employee medicines screen, without a widget: the
// discount of an amount, the discount types over every line, client XEF's
// recomputation after each committed cell, the price bases, the slip's
// totals, and the checks a save makes before it writes anything.

#include <QString>

#include "employee/EmployeeLines.h"
#include "posting/DiscountTypes.h"

namespace employee {

// The slip's money in the footer: two decimals after at least one digit.
inline const QString kFooterFormat = QStringLiteral("#########0.00");

// The discount of an amount.  Client XEF: its employee percentage, to two
// decimals, whatever type is ticked.  Type A: its rate per cent (a rate of
// 0 gives none).  Type B: the first rate per cent, then the second (a whole
// number, halves to even) per cent of what is left.
double ComputeDiscount(const EmployeeOptions& o, const posting::DiscountChoice& choice, double amount);

// Apply of a discount type: every line with an undiscounted amount above 0
// is discounted from that amount and marked "*" (client NQBTZ discounts the
// amount without its 12 % tax).
void ComputeAllDiscounts(posting::ChargeLines& lines, const EmployeeOptions& o,
                         const posting::DiscountChoice& choice);

// Client XEF, after every committed quantity.  Without the mark-up group a
// line without a fixed price takes the employee percentage off its cost
// (the amount without its mark-up out) and pays the tax on what is left;
// with it, the line's discount is what the marked-up amount exceeds the
// amount by.
void ComputeAllDiscountsXEF(posting::ChargeLines& lines, const EmployeeOptions& o);

// The totals of the lines that may be saved, by the one rule of a line's
// money (EmployeePricing.h): `amount` is the net of the slip, what its
// lines charge; `discount` what they are charged less than their gross
// (the slip's rate, a discount type, the unit cost's difference, client
// XEF's discount); `gross` both together.  The same on every client and
// price basis, so that the footer, the slip and the stock card agree.
struct SlipTotals {
    double amount = 0;
    double gross = 0;
    double discount = 0;
    QString net() const;            // "######0.00"
    QString discountLabel() const;  // "#########0.00"
};
SlipTotals TotalCharges(const posting::ChargeLines& lines, const EmployeeOptions& o);
// The line discounts of every line, "###0.00".
QString TotalDiscount(const posting::ChargeLines& lines);

// A change of price basis prices every line with an item and a quantity
// again: the unit-cost basis charges the item's cost per unit and keeps in
// column 12 what the selling price is above it (the line's discount); the
// selling-price basis charges the unit price again.
void ApplyPrice(posting::ChargeLines& lines, const EmployeeOptions& o);
// The discount the unit-cost basis gives (the lines' discounts); 0 on the
// selling-price basis.
double ComputeUnitCostDiscount(posting::ChargeLines& lines, const EmployeeOptions& o);

// ---- Before a save.

// The year's charges of the account and this slip's net reach its credit
// limit (reaching it is refused as well).
bool ExceedsCreditLimit(double creditLimit, double chargesThisYear, double slipNet);
inline const QString kCreditLimitRefusal = QStringLiteral(
    "The Total Medicine Charges (incurred for the current year) + Total Amount of Current Transaction "
    "already "
    "exceeds the Total Credit Limit of the Employee Account.");

// A line with an item code but no quantity or no amount.
bool HasZeroLine(const posting::ChargeLines& lines);
inline const QString kZeroLineRefusal =
    QStringLiteral("Please check the quantity or amount of the entered items. Some entries have zero value!");

}  // namespace employee
