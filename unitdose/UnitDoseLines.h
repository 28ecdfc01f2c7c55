#pragma once

// The lines of the unit-dose screen (frmUDEntry) as typed values, the grid
// that shows them, and the rules on them that need no widget: building the
// list from a patient's standing orders, the line states, the row checks,
// the total.
//
// Grid columns:
//   0 #   1 Code   2 Product Description   3 Dosage Frq. (or the line's state)
//   4 Qty. Requested (hidden)   5 Qty. Issued   6 Stock   7 Amount   8 Remarks
//   9 unit price, the in-patient selling price (hidden)   10 spare (hidden, never filled)
//
// A line's state is what its cells show, as the pharmacists know it:
//
//   state                   dosage (3)       cells 4-7            remarks (8)
//   open                    dosage code      values               the order's remark
//   issued today, "O" view  dosage code      values               "--Issued--"     (posted again when saved)
//   issued today, All view  "XXX"            "XXX" in 5-7 and 9   "--Issued--"     (never edited nor posted)
//   by-passed               "BYPASSED"       "XXX"                "BYPASSED"       (never edited nor posted)
//   discontinued            "DISCONTINUED"   "!!!"                "--Discontinued--" (recorded on save)
//
// A number cell showing a marker ("XXX", "!!!") reads as 0 until a figure is
// written into it again.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "posting/EntryLayout.h"
#include "posting/EntryLines.h"

namespace unitdose {

using posting::Figure;

inline const QString kMarkX = QStringLiteral("XXX");
inline const QString kMarkBang = QStringLiteral("!!!");
inline const QString kByPassed = QStringLiteral("BYPASSED");
inline const QString kDiscontinued = QStringLiteral("DISCONTINUED");
inline const QString kIssuedRemark = QStringLiteral("--Issued--");
inline const QString kDiscontinuedRemark = QStringLiteral("--Discontinued--");
// The amount as loaded from the order, and as computed on the screen.
inline const QString kLoadedAmount = QStringLiteral("######0.00");
inline const QString kComputedAmount = QStringLiteral("#####0.00");
// The list's "For Unit Dose Only" filter: oral drugs.
inline const QString kOralFilter = QStringLiteral("O");

struct UnitDoseLine {
    QString number;       // 0: the line's number, without blanks
    QString code;         // 1: as the catalogue stores it
    QString description;  // 2: name, a blank, description
    QString dosage;       // 3: the dosage code, or the line's state marker
    QString requested;    // 4: the dosage's doses a day, once a dosage is picked
    Figure quantity;      // 5
    Figure stock;         // 6
    Figure amount;        // 7
    QString remarks;      // 8
    Figure unitPrice;     // 9
    QString amountFormat = kLoadedAmount;
    // Markers shown in place of the figures of columns 5, 6, 7 and 9.
    QString quantityMark, stockMark, amountMark, priceMark;
    // The standing order the line was listed from: its drug as the order
    // names it (empty on a line typed on the screen), and the charge slip
    // today's dose of it went under as the pharmacist knows it: when the
    // screen first listed the order, or when he answered Yes to issuing it
    // again ("" when none was issued).  The save claims the day's dose with
    // them: a dose issued under another slip since is not issued again
    // unasked.
    QString orderCode;
    QString knownSlip;

    // The figures as the cells read: 0 under a marker.
    double quantityValue() const;
    double stockValue() const;
    double amountValue() const;
    double priceValue() const;
    // Issued today (All view) or by-passed: never edited, never posted.
    bool isLocked() const;
    bool isDiscontinued() const { return dosage == kDiscontinued; }
    bool operator==(const UnitDoseLine&) const = default;
};

using UnitDoseLines = posting::LineTable<UnitDoseLine>;

// The grid: headings, widths (W = grid width / 16), the exempt columns 2, 4,
// 6 and 7, look-up buttons on Code (10 characters) and Dosage (8), the
// spinner on the quantity, which takes digits only; a commit moves on up to
// the remarks, and from there to the next line's code.
posting::EntryLayout UnitDoseLayout();
// The lines, one empty line to start with.
UnitDoseLines MakeUnitDoseLines();

// ---- Loading.

// One standing order as the drug library lists it.
struct UnitDoseOrder {
    QString drugCode;
    QString recordStatus;  // "R": discontinued
    QString dosage;
    Figure quantity;
    Figure amount;
    QString remark;
};

// What the catalogue says of a drug (the current item of its search).
struct CatalogueDrug {
    QString code;  // as stored
    QString name;
    QString description;
    QString oralOrInjectible;
    double stock = 0;
    double priceIn = 0;  // the in-patient selling price
};

struct LoadedList {
    QList<UnitDoseLine> lines;
    // Orders of the chosen kind were found (discontinued ones count): the
    // grid takes the focus even when every one of them was left out.
    bool loaded = false;
};

// The lines of the orders, in their order: an empty filter lists every
// order, kOralFilter only those of oral drugs.  Orders whose drug the
// catalogue does not find, of the other kind, or discontinued ("R") are
// left out.  `findDrug` gives the drug of an order by its place in
// `orders`.  `issuedToday` tells a drug issued to the patient today: its
// line shows "--Issued--" and keeps its figures under the oral filter, and
// under the All view is locked with "XXX".
LoadedList LoadUnitDoseLines(const QList<UnitDoseOrder>& orders, const QString& filter,
                             const std::function<std::optional<CatalogueDrug>(qsizetype order)>& findDrug,
                             const std::function<bool(const QString&)>& issuedToday);

// ---- Editing.

// A drug put on the line (a code looked up, a substitute): code,
// description, stock and unit price; the amount follows when the line has a
// quantity.
void PutDrug(UnitDoseLine& line, const CatalogueDrug& drug);
// A quantity committed: the amount becomes the quantity times the unit
// price, to the cent.
void PutQuantity(UnitDoseLine& line, double quantity);
// A dosage picked: the code, and its doses a day as the requested quantity
// unless one was there.
void PutDosage(UnitDoseLine& line, const QString& dosageId, const QString& frequency);
void ByPass(UnitDoseLine& line);
void Discontinue(UnitDoseLine& line);

// ---- Row checks.

// A discontinued line, or a line with a code, a dosage and a quantity that
// is neither locked nor blank.  (The table's CanSaveRow adds the blank-line
// test.)
bool CanSaveUnitDoseLine(const UnitDoseLine& line);
// The first line (from 1) that is no state marker's and lacks its dosage,
// quantity or amount; 0 when none does.
int EntryCheck(const QList<UnitDoseLine>& lines);
// Every line is locked (issued today in the All view, or by-passed).
bool AllByPassed(const QList<UnitDoseLine>& lines);
// The sum of the amounts, lines showing "XXX" left out, "###0.00".
QString TotalCharges(const QList<UnitDoseLine>& lines);

}  // namespace unitdose
