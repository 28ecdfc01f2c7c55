#pragma once

// The lines of the transcription cash sale (frmEntryCash) as typed values,
// the grid that shows them, and what needs no widget of their loading and
// their row checks.
//
// One line is one transcribed order of the patient: it names a generic
// medicine and a quantity until the pharmacist picks the item to dispense
// for it.  Grid columns (those without a heading are hidden working columns):
//   0 #  (a blank and the line number, "*" after it while the line is marked
//        for a discount)
//   1 Code (the generic code, then the item's code)
//   2 Product Description (the generic name, then the item's name and
//     description)
//   3 Unit Price   4 Quantity   5 Stock   6 Amount
//   7 Remarks (never filled)
//   8 OldUnitPrice: the in-patient price, base of the senior-citizen discount
//   9 OldAmount: the out-patient price, the line's price
//   10 IP Price: the unit cost, the line's price while "At Cost" is ticked
//   11 "*": the item may take the senior-citizen discount
//   12 "*": the line is marked for the other discount, or carries a type A
//      or B discount
//   16 the item's classification ("A", "B", "C": a medicine)
//   18 Dosage, 19 Remarks: of the transcribed order
//   20 Mark "*": a transcribed line whose item is not chosen yet
//   21 the order's request number
//   23 the amount before any discount   24 the amount before the type A or B
//      discount   25 the type A or B discount
// Prices and amounts that come to 0 or less show empty.

#include <QList>
#include <QString>

#include "posting/EntryLayout.h"
#include "posting/EntryLines.h"

namespace db {
class Connection;
}

namespace cashsales {

using posting::Figure;

// The pharmacy the transcription sale dispenses from and prices at.
inline const QString kMainPharmacy = QStringLiteral("20");

// The formats of the line's figures.
inline const QString kPriceFormat = QStringLiteral("#########0.00");
inline const QString kDiscountFormat = QStringLiteral("########0.00");

struct CashSaleLine {
    bool starred = false;      // 0: "*" after the line number
    QString code;              // 1
    QString description;       // 2
    Figure unitPrice;          // 3
    Figure quantity;           // 4
    Figure stock;              // 5
    Figure amount;             // 6
    QString remarks;           // 7
    Figure priceIn;            // 8
    Figure priceOut;           // 9
    Figure unitCost;           // 10
    bool seniorItem = false;   // 11
    bool discounted = false;   // 12
    QString classification;    // 16
    QString dosage;            // 18
    QString orderRemarks;      // 19
    bool transcribed = false;  // 20
    QString requestNum;        // 21
    Figure grossAmount;        // 23
    Figure typeBase;           // 24
    Figure discount;           // 25
    // The transcribed order's generic (its identifier and name), which the
    // line keeps when an item is chosen for it; empty on a line of no
    // order.
    QString genericCode;
    QString genericName;

    double quantityValue() const { return posting::num(quantity); }
    // A medicine (class "A", "B" or "C"); any other class, an empty one
    // included, is not.
    bool isMedicine() const;
};

// The row checks: a line may be saved when it is not blank, holds a code,
// a quantity above 0, and its item was chosen.  The sale may be saved when
// every line may (CanSave).
class CashSaleLines : public posting::LineTable<CashSaleLine> {
public:
    explicit CashSaleLines(int lines);
    // Column 0 shows the line's number with its blank, and its star.
    QString cellText(int row, int col) const override;
    bool CanSave() const override;
};

// The designed grid: 30 lines, the columns above (widths from W = the
// grid's width / 16), the editor on Code (look-up button, 20 characters: a
// scanned bar code whole) and Quantity (spinner, 5 characters, digits
// only) alone; a commit moves
// from Code to Quantity and from Quantity to the next line's Code; PgUp and
// PgDn move nine lines; Esc is the window's.
posting::EntryLayout CashSaleLayout();
// The columns the cash grids lay out alike: # (fixed), Code (look-up
// button, 10 characters), Product Description, Unit Price, Quantity
// (spinner, 5 characters, digits only) and Stock; every other column
// exempt.  PgUp and PgDn move nine lines; Esc is the window's.
posting::EntryLayout CashEntryLayout(const QString& format, int lines, int columns);
// The grid's heading, as the screen sets it (21 columns; the rest have no
// heading).
inline const QString kCashSaleFormat = QStringLiteral(
    "<# |<Code |<Product Description |>Unit Price |>Quantity |>Stock |>Amount |<Remarks |<OldUnitPrice "
    "|<OldAmount |<IP Price  | | | | | | | |<Dosage |<Remarks |<Mark");
constexpr int kCashSaleColumns = 26;
constexpr int kDesignedLines = 30;

// ---- Loading.

// The patient's open transcribed orders addressed to the pharmacy ("PH"),
// as lines whose item is still to be chosen (Inventory..Drug_ListTranscription).
// A Null field reads as empty text (0 for the quantity).
QList<CashSaleLine> TranscribedLines(db::Connection& c, const QString& idNum, const QString& roomId);
// The lines left to sell once another workstation sold some of the orders:
// the lines of transcribed orders still open, and every line of no order,
// in their order.
QList<CashSaleLine> LinesStillWaiting(db::Connection& c, const QList<CashSaleLine>& lines);
// The doctor's orders of the patient ("" when none is kept, or Null).
QString PrescriptionOrders(db::Connection& c, const QString& idNum);

// ---- Line entry.

// The item chosen for a line, as the drug record describes it.
struct ChosenItem {
    QString code;  // as stored
    QString drugName;
    QString description;
    double stockOnHand = 0;
    double priceIn = 0;
    double priceOut = 0;
    double unitCost = 0;
    QString classification;
    bool seniorDiscounted = false;
};
// Puts the item on the line: code, name and description, stock, the three
// prices, the senior-discount mark and the class.
void PutItem(CashSaleLine& line, const ChosenItem& item);

// Whether an item of the generic `itemGeneric` may be sold on the line: a
// transcribed order is sold as an item of its own generic (letter case and
// blanks aside).  A line of no order takes none.
bool TakesItemOf(const CashSaleLine& line, const QString& itemGeneric);
// What the pharmacist is told of an item of another generic than the
// order's on line `row`.
QString NotOfTheGenericMessage(const QString& itemCode, const CashSaleLine& line, int row);

}  // namespace cashsales
