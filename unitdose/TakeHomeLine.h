#pragma once

// The lines of the take-home screen (frmCommEntryPres): one typed line per
// open take-home request of the patient, what the grid shows of it, and the
// rules of pricing, entry and saving that need no widget.
//
// Grid columns (28, 0 to 27; the line number and the scan mark in column 0):
//   1 Code   2 Product Description   3 Dosage Frq.   4 Requested (what is
//   left for refill)   5 Issued   6 Stock   7 Amount   8 Remarks
//   9 the unit price (hidden)   10 the request number (hidden)
//   11 S.C. Discount (a picture; shown for senior citizens only)
//   12 Requesting Nurse   13 Request Date   14 "*" while the senior-citizen
//   discount is on (hidden)   15 the amount before it (hidden)   16 the
//   item code as loaded (hidden)   19 Generic Request   20 the out-patient
//   price (hidden)   21 a copy of the unit price (hidden)   23 the answer of
//   the stock prompt (hidden)   24 the fixed charge   25 "P" once posted
//   26 BarCode   27 the scan state (hidden)
// A cancelled line shows "CANCELLED" in Dosage and Remarks and "XXX" in
// Requested, Issued, Stock and Amount.

#include <QString>
#include <optional>

#include "posting/EntryLayout.h"
#include "posting/EntryLines.h"
#include "posting/SaveChecks.h"

namespace takehome {

using posting::Figure;
using posting::num;

// The picture of column 0 while bar codes are checked.
enum class ScanMark { None, Unchecked, Checked, Wrong };
// The picture of the senior-citizen discount column.
enum class DiscountMark { Off, On, Cancelled };
// Column 27: "" without bar-code checking or while a scan is checked, "0"
// not verified, "1" accepted.
enum class ScanState { None, Unverified, Checking, Accepted };

struct TakeHomeLine {
    int number = 0;  // the line number column 0 shows; 0 on a blank line
    ScanMark scanMark = ScanMark::None;
    QString code;
    QString description;
    QString dosage;
    bool cancelled = false;
    Figure requested;  // the number of items left for refill
    Figure issued;
    Figure stock;
    Figure amount;
    QString amountFormat;  // how the amount cell shows it (empty: unformatted)
    QString remarks;
    Figure unitPrice;
    QString unitPriceFormat;
    QString requestNumber;
    // What had been issued under the request when the screen loaded it: a
    // save whose request has had more issued since was overtaken.
    double issuedBefore = 0;
    DiscountMark discountMark = DiscountMark::Off;
    QString nurse;
    QString requestDate;
    bool seniorDiscounted = false;
    double seniorPercent = 0;  // the percentage the discount was taken at
    Figure oldAmount;
    QString loadedCode;
    Figure priceOut;
    Figure priceCopy;
    QString priceCopyFormat;
    QString logChoice;  // the stock prompt's answer at the line's last quantity commit
    Figure fixedCharge;
    bool posted = false;
    QString barCode;
    ScanState scan = ScanState::None;

    // The looks the load gives the line; nothing clears them while the
    // screen is open.
    bool fixedPriceMark = false;  // red text: the item has a fixed charge
    QString antibioticColour;     // bold code and name in this colour (decimal text)
    bool nonMedicare = false;     // the light-orange background
};

// The screen's lines: the lines loaded, and the row checks.  A grid without
// a request keeps one blank line.
class TakeHomeLines : public posting::LineTable<TakeHomeLine> {
public:
    TakeHomeLines();
    // Bar-code checking was on when the screen loaded: a line saves only
    // once its bar code was accepted.
    bool checkBarCode = false;

    // The line may be saved (CanSaveTakeHomeLine); a blank line never.
    bool CanSaveRow(int row) const override;
    // True when every line may be saved, or when no line holds anything.
    bool CanSave() const override;
    // A line with an item code, not cancelled and not posted yet.
    bool CheckUnPrinted() const;
    // The sum of the amounts of the lines, cancelled ones left out.
    double amountTotal() const;
    // "###0.00" of amountTotal().
    QString TotalCharges() const;
    // Another line than `row` holds this item code (trimmed, letter case
    // aside).
    bool isDuplicate(int row, const QString& code) const;
};

// The row check: a cancelled line may always be saved; any other needs an
// item code, a dosage, an issued quantity and an amount above 0, and, while
// bar codes are checked, its bar code accepted.
bool CanSaveTakeHomeLine(const TakeHomeLine& line, bool checkBarCode);

posting::EntryLayout TakeHomeLayout(bool checkBarCode);

// The marks' colours and how far along a line they reach.
inline constexpr quint32 kFixedPriceColour = 0xFF;
inline constexpr quint32 kNonMedicareColour = 0xC0E0FF;
inline constexpr int kLastFixedPriceColumn = 23;
inline constexpr int kLastMedicareColumn = 19;

inline constexpr int kIssuedColumn = 5;
inline constexpr int kAmountColumn = 7;
inline constexpr int kDiscountColumn = 11;
inline constexpr int kColumns = 28;

// ---- Prices.

// How the hospital prices this patient's lines.
struct PriceRules {
    bool socializePricing = false;  // room-class mark-ups
    bool markUpGroup = false;       // the mark-up group's rate plus its mark-up
    double roomMarkUp = 0;          // per cent; 0 when the room class has none
    // An out-patient's lines (a visit has no room, so no room class), and
    // whether the visit's account is charged out-patient prices.
    bool outPatient = false;
    bool outPrice = false;
    // Client KVLH prices a company's out-patient at rate B.
    bool companyPriced = false;
    bool roomPriced() const { return !outPatient && socializePricing && roomMarkUp != 0; }
};
// The catalogue's prices of an item at the pharmacy location.
struct ItemPrices {
    double sellingPriceIn = 0;
    double rateA = 0;
    double markupIn = 0;  // per cent
    double sellingPriceOut = 0;
    double markupOut = 0;  // per cent
    double rateB = 0;      // company rate
};
// A figure with the format its cell shows it in.
struct Shown {
    double value = 0;
    QString format;  // empty: the plain number
};

// The unit price of an item: the in-patient price with the room mark-up,
// else the mark-up group's rate with its mark-up to the cent, else the
// in-patient price.  An out-patient's by the out-patient request screen's
// own prices (requests::OutPatientPrices).
Shown UnitPriceOf(const PriceRules& rules, const ItemPrices& item);
// The amount of a loaded line of `quantity` (the load's own rules: a fixed
// charge first, then the rules of the unit price).
Shown LoadedAmount(const PriceRules& rules, const ItemPrices& item, double quantity, double fixedCharge);
// The amount of a line as entry computes it: the fixed charge when the item
// has one (`hasFixedCharge`), else the unit price, times the quantity; an
// amount below 1 shows no digit before the point (".50").
Shown EntryAmount(double quantity, double unitPrice, double fixedCharge, bool hasFixedCharge);

// Puts an amount on a line (its quantity commit, an item replacement, a
// price change).  While the line's senior-citizen discount is on it stays
// on: the amount is kept beside and the line charges it less the percentage
// the discount was taken at, so the mark and the charge agree.
void setAmount(TakeHomeLine& line, const Shown& amount);
void setUnitPrice(TakeHomeLine& line, const Shown& price);

// The senior-citizen discount of `percent` on the line: on (the amount kept
// beside, then lowered) or off again (the amount put back: from the amount
// kept beside when the discount was the whole amount).  Both leave the
// amount unformatted.  Nothing on a cancelled line.
void ToggleSeniorDiscount(TakeHomeLine& line, double percent);

// Marks the line cancelled (the request was cancelled at once).  A
// cancelled line is settled: under bar-code checking it is ticked.
void CancelLine(TakeHomeLine& line);

// The lines of the screen after a save that another workstation overtook
// (posting::LinesLeft): a line whose request is still open, with nothing
// more issued under it, keeps what the pharmacist made of it; one under
// which more was issued elsewhere gives way to what the list now leaves of
// it; the lines this screen cancelled or posted stay; the lines issued in
// full or cancelled elsewhere go; requests listed since follow.  Numbered
// 1, 2, ... by their places.
QList<TakeHomeLine> TakeHomeLinesLeft(const QList<TakeHomeLine>& held, const QList<TakeHomeLine>& listed);

// ---- The quantity commit.

// More is issued than is left for refill.
bool MoreThanRefill(double leftForRefill, double quantity);
// "Quantity of item to be dispensed is more than the number of item left
// for refill. Patient  has 3 item/s left for refill. DO YOU WANT TO
// CONTINUE?"
QString RefillQuestion(double leftForRefill);
inline const QString kRefillTitle = QStringLiteral("DO YOU WANT TO CONTINUE?");

// ---- The checks of the save and the print.

// The lines as the save's checks see them: a line takes part while it has
// an item code and is not cancelled.
QList<posting::CheckedLine> CheckedLines(const TakeHomeLines& lines);
// Some line with an item code, not cancelled, has an amount above 5000.00.
bool HasLargeAmount(const TakeHomeLines& lines);
// The first line with an item code, not cancelled, whose stock cannot fill
// it: its refusal, or nothing.
std::optional<QString> StockRefusal(const TakeHomeLines& lines);
// Some line with an item code, not cancelled, issues nothing or has no
// amount.
bool HasZeroValue(const TakeHomeLines& lines);

// The station the charge slip names: the requesting station's name for the
// special areas, else the station label as shown.
QString StationName(const QString& requestedStationId, const QString& stationLabel);

// The messages of entry and saving, as the pharmacists know them.
inline const QString kZeroNotAllowed = QStringLiteral("Zero Value is not allowed!");
inline const QString kDuplicate = QStringLiteral("The same medicine was already requested");
inline const QString kInactive =
    QStringLiteral("The drug was set to inactive.  Please refer to pharmacy warehouse staff.");
inline const QString kCancelQuestion = QStringLiteral("Are you sure to cancel the request?");
using posting::kAddDoctor;
using posting::kIncomplete;
using posting::kInvalidPassword;
using posting::kLargeAmounts;
using posting::kZeroValues;
inline const QString kPatientsMed = QStringLiteral("This patient is tagged under patients med.");
using posting::InactiveLineMessage;

}  // namespace takehome
