#pragma once

// What the pharmacist's actions on a request line change, without widgets:
// Cancel Request and Delay Request, the senior-citizen discount toggle, the
// price change, the discount box's keys, and the replacement of a line's
// item (where the typed code comes from, the bar-code check, the line
// filled from the item found).

#include <QChar>
#include <QString>
#include <optional>

#include "posting/EntryLines.h"
#include "posting/ScanCheck.h"
#include "requests/RequestLine.h"
#include "requests/RequestPricing.h"

namespace requests {

// ---- Cancel and delay.

// Marks a line cancelled (its request was cancelled in the database) or
// delayed (the request stays open for a later dispensing).  A cancelled
// line is never delayed: the request is closed already, and showing it
// delayed would hide that.  A cancelled line is settled: ticked under
// bar-code checking, and a line of an item not on file no longer asks to
// be changed or cancelled.  Answers whether the line was marked.
bool MarkLine(RequestLine& line, LineState state);
// A delayed line is open again, to be issued now (a line given an item, or
// whose box was scanned); any other line stays as it is.
void LiftDelay(RequestLine& line);

inline const QString kCancelQuestion = QStringLiteral("Are you sure to cancel the request?");
inline const QString kDelayQuestion = QStringLiteral("Are you sure to delay this item?");
// Delay Request on a cancelled line: its request is closed already and
// cannot wait for a later dispensing.
inline const QString kCancelledNotDelayed =
    QStringLiteral("This request was cancelled.  A cancelled request cannot be delayed.");

// ---- The senior-citizen discount and the price change.

// The highest percentage the discount box takes.
inline constexpr double kMostDiscount = 100;

// The senior-citizen discount of `percent` on a line: taken off the amount
// (the amount kept in column 15) or put back (from column 15 when the whole
// amount was taken off, where dividing would divide by nothing).  Both
// keep the number as computed and show it in two decimals.  A cancelled or
// delayed line has no amount to discount, and a percentage above 100 would
// charge less than nothing: then nothing changes and the answer is false.
bool ToggleSeniorDiscount(RequestLine& line, double percent);

// What the price prompt offers for a line: its issued quantity (unrounded),
// the unit price as the old price, the in-patient basis as the new price,
// and the amount.  Nothing for a cancelled or delayed line, or one whose
// quantity, price or amount is empty or not a number.
std::optional<posting::PriceOverride> RequestPriceOverride(const RequestLine& line);
// A price accepted in the prompt: the amount and the new price, both
// "#######0.00"; the new price is the line's unit price from now on as well
// as its in-patient basis, so that the next quantity commit keeps it.
void ApplyRequestPriceOverride(RequestLine& line, double unitPrice, double amount);

// ---- Replacing the item.

// Where the code of a look-up comes from (`typed` the editor's text, the
// line a generic request not yet given an item, the hospital working by
// generic, `typed` the code of an item the catalogue holds).
enum class CodeSource {
    Typed,           // a number on an item line, or an item's code: the code as typed
    GenericPicker,   // the generic names; the answer is a generic identifier
    ItemsOfGeneric,  // the items of the line's generic (the typed generic code)
    ItemPicker,      // the items whose code or name starts with the text
};
CodeSource CodeSourceOf(const QString& typed, bool genericPending, bool byGeneric, bool itemCode);

// The item found for a line.
struct ReplacementItem {
    QString code;  // as the catalogue keeps it
    QString name;
    QString description;
    double stockOnHand = 0;
    LinePrices prices;
    double fixedCharge = 0;  // 0: none
    QString barcode;
};
// The line takes the item: its code, description, stock, prices, fixed
// charge and bar code; a generic request is one no longer, and a delayed
// line is open again (LiftDelay).  The amount is
// the commit's for the issued quantity (the out-patient price while the
// in-patient screen's box is ticked), and stays as it was while nothing is
// issued.  The request's number, quantities, remarks, nurse and date stay.
void ReplaceItem(RequestLine& line, const ReplacementItem& item, bool outPatientPriceTicked);

inline const QString kDuplicateItem = QStringLiteral("The same medicine was already requested");
inline const QString kInactiveItem =
    QStringLiteral("The drug was set to inactive.  Please refer to pharmacy warehouse staff.");
inline const QString kNoItemOfGeneric = posting::kScanNoItemOfGeneric;

}  // namespace requests
