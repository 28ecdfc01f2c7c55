#pragma once

// The cash-sale procedures: what the counter assessment and the cash screens
// of the transcription sales and replacements do alike, without a widget.
// They work on any screen's lines (posting::EntryLines); the screens put the
// texts they return into their labels.  The window side of the family is
// CashSaleForm (CashSaleForm.h).

#include <QString>

#include "posting/EntryLines.h"

namespace db {
class Connection;
}

namespace cashsale {

// The totals under the grid: "##,###,##0.00".
inline const QString kTotalMask = QStringLiteral("##,###,##0.00");

// The sum of the line amounts, as the total label shows it.
template <class Line>
QString TotalCharges(const QList<Line>& lines) {
    return posting::TotalCharges(lines, kTotalMask);
}
// The sum of the line discounts; "0.00" while the screen shows that no
// discount type is chosen (`noDiscountChosen`).
template <class Line>
QString TotalDiscount(const QList<Line>& lines, bool noDiscountChosen) {
    if (noDiscountChosen) return QStringLiteral("0.00");
    return posting::TotalDiscount(lines, kTotalMask);
}

// The lines that are not blank and fail the screen's row check, in
// ascending order: each line number with the blank of its sign, joined by
// ", " (lines 3 and 5 give " 3,  5"); empty when there is none.
QString NoSaveRows(const posting::EntryLines& lines);
// The number of blank lines; the whole count means nothing was entered.
int BlankRows(const posting::EntryLines& lines);
// The number a total label shows ("1,234,567.50" reads 1234567.5).
double GetTotalAmount(const QString& totalText);
// `text` with "0" characters in front up to `length` characters; longer
// texts unchanged.  The fill argument is not read: the numbers are always
// padded with zeros.
QString PadString(const QString& text, int length, const QString& fill);

// The price less a percentage: of `base` for client QIV when the base is
// not 0 (the GSIS prices take the rate of the item's mark-up amount), of
// the price itself otherwise.
double Discounted(const QString& clientName, double price, double percent, double base);
// The price with its fraction raised to the next multiple of `step`
// (10.10 gives 10.25 at a step of 0.25); a whole price stays.  A step of 0
// or less leaves the price as it is.
double RoundPrice(double price, double step);

// The item classification of an item (Inventory.Pharma_GetDrugItemClassificationID);
// empty when the procedure gives no row.  A database failure is raised with
// the source "mdlMain.GetItemClassificationID".
QString GetItemClassificationID(db::Connection& c, const QString& itemCode);

}  // namespace cashsale
