#pragma once

// The prices, discounts, totals and change of the transcription cash sale,
// without a widget.  The screen describes its discount options in
// DiscountOptions and runs these on its lines after every change.
//
// Two families of discount, which exclude each other on the screen:
//   - Senior, Other and At Cost reprice every line from the prices kept on
//     it (in-patient, out-patient, unit cost): DiscountItems for the
//     senior-citizen or employee rate on the items that may take it,
//     OtherDiscountItems for the typed rate on the lines marked for it;
//   - types A and B take a discount off each line's amount before
//     discounts (ComputeAllDiscounts), and RemoveDiscounts puts it back.
// Every procedure starts from what the line keeps undiscounted, never from
// its discounted amount, so running one twice never discounts twice.
// Figures are kept to two decimals, as the cells show them.

#include <QList>
#include <QString>
#include <optional>

#include "cashsales/CashSaleLine.h"
#include "posting/DiscountTypes.h"

namespace cashsales {

// The options of the screen's discount frame and their rates, in per cent.
struct DiscountOptions {
    bool senior = false;      // chkSenior
    bool other = false;       // chkEmployee, "&Other Discount"
    bool atCost = false;      // chkAtCost
    double seniorRate = 0;    // the cash sale's senior-citizen rate
    double employeeRate = 0;  // the cash sale's employee rate
    double otherRate = 0;     // the rate typed in the rate box
    // One of Senior, Other and At Cost is ticked.
    bool any() const { return senior || other || atCost; }
};

// The price less `rate` per cent, unrounded.
double Discounted(double price, double rate);

// Every line at its undiscounted price (the unit cost with At Cost, else
// the out-patient price), then, on the items that may take the
// senior-citizen discount: with Senior the senior rate off the in-patient
// price (the unit cost with At Cost), else with Other the employee rate off
// the price; those lines are starred, and unstarred with neither ticked.
void DiscountItems(QList<CashSaleLine>& lines, const DiscountOptions& o);
// Every line at its undiscounted price, then the typed rate off the lines
// marked for the other discount (off the in-patient price with Senior, off
// the price with Other).  Stars are left as they are.
void OtherDiscountItems(QList<CashSaleLine>& lines, const DiscountOptions& o);

// Type A or B off the amount before discounts of every line that has one
// above 0 (the amount it had is kept as the line's type base); the line is
// marked.  Applying twice gives the same amounts.
void ComputeAllDiscounts(QList<CashSaleLine>& lines, const posting::DiscountChoice& choice);
// Every line with a type discount back to its amount before discounts;
// discount, type base and mark emptied.
void RemoveDiscounts(QList<CashSaleLine>& lines);

// When a line is priced by line entry: when its item is entered, when its
// quantity is committed, or when its quantity is committed right after a
// substitute that may take the senior-citizen discount was picked.
enum class PricedAt { ItemEntry, QuantityCommit, AfterSeniorSubstitute };
// Prices the line for `quantity`: the price (the unit cost with At Cost,
// else the out-patient price) times the quantity as the amount before
// discounts, then the discount line entry gives:
//   item entry: the senior-citizen one (Senior ticked, an item that may
//     take it, off the in-patient price or the unit cost), else the other
//     one (Other ticked, the line marked, off the price at the typed rate);
//   a quantity commit: the other one first, then the senior-citizen one;
//   after a senior substitute: only the senior-citizen one.
// The line's quantity becomes `quantity`.
void PriceLine(CashSaleLine& line, const Figure& quantity, const DiscountOptions& o, PricedAt when);

// The total of the sale and the type A and B discounts, "##,###,##0.00";
// the discount label shows only while that discount is above 0.
struct SaleTotals {
    QString total;
    QString discount;  // empty while it is not shown
    bool showDiscount = false;
};
SaleTotals TotalCharges(const QList<CashSaleLine>& lines);
// The change for the tendered cash against the total (both as their boxes
// show them, with grouping), "##,###,###0.00"; empty when the cash does not
// cover the total.
QString ComputeChange(const QString& cashText, const QString& totalText);
// Whether the tendered cash covers the total.
bool CashCovers(const QString& cashText, const QString& totalText);
// The tendered-cash box: what it shows while it is edited (the plain
// number, when above 0) and once it is left ("##,###,##0.00"; empty for 0
// or less).
QString CashWhileEditing(const QString& text);
QString CashWhenLeft(const QString& text);

// ---- The other-discount rate box ("10 %").

// The largest rate the box takes, and the refusal of a larger one.
constexpr double kMaxOtherRate = 100;
inline const QString kRateTooHigh = QStringLiteral("Sorry, discount must not exceed 100%.");
// The rate a text stands for: every "%" removed, trimmed, read as a figure
// written plainly (0 when it is none, or no such figure).
double RateOf(const QString& text);
// The text while the box is edited: without "%", trimmed.
QString RateWhileEditing(const QString& text);
// The text once the box is left: trimmed, followed by " %".
QString RateWhenLeft(const QString& text);
// The spinner: up by one (nothing at kMaxOtherRate or more: the screen
// refuses it), down by one (empty at 0 or less).
std::optional<QString> RateUp(const QString& text);
QString RateDown(const QString& text);
// Whether the rate lets a line be marked: above 0 once rounded half to even
// (0.4 does not).
bool RateMarks(const QString& text);

}  // namespace cashsales
