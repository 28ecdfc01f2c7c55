#pragma once

// One line of a counter assessment, every value of it typed, and the
// 35-column grid that shows the lines.  The grid's columns are the names by
// which the look-up, pricing, commit, discount and saving code refer to a
// value; each column is one field here:
//
//    0 #                        line number (the grid's own)
//    1 Code                     code           2 Product Description   description
//    3 Unit Price               unitPrice      4 Quantity              quantity
//    5 Stock                    stock          6 Amount                amount
//    7 (spare, never written)
//    8 working price            workingPrice   9 discount mark "*"     discounted
//   10 line discount            discount      11 gross amount          grossAmount
//   12 in-patient price         inPatientPrice
//   13 out-patient price        outPatientPrice
//   14 in-patient amount        inPatientAmount
//   15 out-patient amount       outPatientAmount (a transcription line shows
//                                its requestNum here instead)
//   16 mark-up In               markUpIn      17 mark-up Out           markUpOut
//   18 manufacturer discount %  manuPercent   19 manufacturer amount   manuAmount
//   20 manufacturer expiry      manuExpiry    21 Cash Price            cashPrice
//   22 Fixed Price              fixedPrice    23 allowance left        allowanceLeft
//   24 rate A                   rateA         25 %                     cardPercent
//   26 MDRP flag                mdrp          27 cash amount           cashAmount
//   28 cash discount            cashDiscount
//   29-33 mark-up group rates   markUpCash, markUpEmployee, markUpSeniorIn,
//                               markUpSeniorOut, markUpVAT
//   34 senior-discount flag     seniorDiscounted
//
// Figures are numbers, empty until written (an empty figure counts 0).  A
// price written with two decimals is stored rounded to them, so every later
// computation reads the same number the cell shows.

#include <QString>
#include <optional>

#include "posting/EntryLayout.h"
#include "posting/EntryLines.h"

namespace assessment {

using posting::Figure;
using posting::num;

// A flag cell: "1", "0" or empty.
using Flag = std::optional<bool>;

struct AssessmentLine {
    QString code;
    QString description;
    Figure unitPrice;
    // Client TURZO's unit price is the out-patient price as the drug
    // catalogue gives it, shown without forcing two decimals.
    bool unitPriceAsGiven = false;
    // The unit price a discount rule replaced with a price of its own (the
    // senior-citizen price without VAT, client ZUNT's employee price);
    // empty while Unit Price is the price before discounts.  A quantity
    // committed later is charged at this price, not at the discounted one.
    Figure undiscountedPrice;
    Figure quantity;
    Figure stock;
    Figure amount;

    Figure workingPrice;
    bool discounted = false;
    Figure discount;
    // The line discount as a rule gave it (the GSIS prices, a fixed price
    // less the manufacturer's discount, a fixed-price line's "0"), not with
    // the two decimals of the discount recomputation.
    bool discountAsGiven = false;
    Figure grossAmount;
    Figure inPatientPrice;
    Figure outPatientPrice;
    Figure inPatientAmount;
    Figure outPatientAmount;
    // The transcribed order a line was entered from (transcription mode).
    QString requestNum;

    Figure markUpIn;
    Figure markUpOut;
    Figure manuPercent;
    Figure manuAmount;
    QString manuExpiry;
    Figure cashPrice;
    Figure fixedPrice;
    Figure allowanceLeft;
    Figure rateA;
    Figure cardPercent;
    Flag mdrp;
    Figure cashAmount;
    Figure cashDiscount;
    // The cash columns as the price procedure gave them (plain numbers),
    // not worked out from the mark-up group (two decimals).
    bool cashAsGiven = false;
    Figure markUpCash;
    Figure markUpEmployee;
    Figure markUpSeniorIn;
    Figure markUpSeniorOut;
    Figure markUpVAT;
    Flag seniorDiscounted;
    // The Quantity cell's background once a substitute took the line's
    // place on a stock shortfall: the fixed-price or the regular colour.
    std::optional<quint32> quantityBack;
};

// The grid's columns by number.
namespace col {
enum : int {
    Number = 0,
    Code = 1,
    Description = 2,
    UnitPrice = 3,
    Quantity = 4,
    Stock = 5,
    Amount = 6,
    WorkingPrice = 8,
    DiscountMark = 9,
    LineDiscount = 10,
    GrossAmount = 11,
    InPatientPrice = 12,
    OutPatientPrice = 13,
    InPatientAmount = 14,
    OutPatientAmount = 15,
    MarkUpIn = 16,
    MarkUpOut = 17,
    ManuPercent = 18,
    ManuAmount = 19,
    ManuExpiry = 20,
    CashPrice = 21,
    FixedPrice = 22,
    AllowanceLeft = 23,
    RateA = 24,
    CardPercent = 25,
    Mdrp = 26,
    CashAmount = 27,
    CashDiscount = 28,
    MarkUpCash = 29,
    MarkUpVAT = 33,
    SeniorFlag = 34,
    Count = 35,
};
}  // namespace col

// The grid's selection colours (colour values as the program writes them):
// the current line of an item at a fixed price shows in light green, an
// MDRP item in pink, any other on the tool-tip colour; the legend under the
// grid explains them.
constexpr quint32 kRegularPriceColour = 0x80000018;
constexpr quint32 kFixedPriceColour = 0xC0FFC0;
constexpr quint32 kMdrpColour = 0xFF80FF;
// The text of the focused cell on either colour: the window's text.
constexpr quint32 kPriceTextColour = 0x80000008;

// The masks of the cells that show two decimals.
inline const QString kPriceMask = QStringLiteral("######0.00");
inline const QString kAmountMask = QStringLiteral("#########0.00");

// The grid as the counter assessment shows it: the heading format, the
// widths (client XEF shows the cash price and the card percentage), the
// columns that take the editor (Code with the look-up button, Quantity with
// the spinner, Amount, and % while the manufacturer's discount is chosen),
// nine lines per page, and the editor's moves up to Amount.  Quantity and %
// take digits and one full stop; Amount takes no typed key.
posting::EntryLayout AssessmentLayout(const QString& clientName);

using AssessmentLines = posting::LineTable<AssessmentLine>;
AssessmentLines MakeAssessmentLines(int lines = 30);

// The row check: a code and a quantity above 0 (the amount is not checked).
bool CanSaveAssessmentLine(const AssessmentLine& line);

}  // namespace assessment
