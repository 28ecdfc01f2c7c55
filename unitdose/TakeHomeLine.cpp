#include "unitdose/TakeHomeLine.h"

#include <cmath>

#include "platform/base/VbValues.h"
#include "posting/LinesLeft.h"
#include "records/PostedSlipReprint.h"
#include "requests/RequestPricing.h"

namespace takehome {

namespace {

using L = TakeHomeLine;
using posting::CellOf;
using posting::FigureText;

const QString kCancelled = QStringLiteral("CANCELLED");
const QString kXXX = QStringLiteral("XXX");
const QString kAmountFormat = QStringLiteral("#####0.00");
const QString kMarkUpAmountFormat = QStringLiteral("######0.00");
const QString kEntryAmountFormat = QStringLiteral("#####0.00");
const QString kPriceFormat = QStringLiteral("#######0.00");

// A quantity or money cell of a line, "XXX" once the line is cancelled.
CellOf<L> figureUnlessCancelled(Figure L::*field, QString L::*format = nullptr) {
    return [field, format](const L& l) {
        if (l.cancelled) return kXXX;
        return FigureText(l.*field, format ? l.*format : QString());
    };
}

CellOf<L> text(QString L::*field) {
    return posting::textCell(field);
}

CellOf<L> none() {
    return posting::noCell<L>();
}

QList<CellOf<L>> cells() {
    return {
        [](const L& l) { return l.number > 0 ? QString::number(l.number) : QString(); },
        text(&L::code),
        text(&L::description),
        [](const L& l) { return l.cancelled ? kCancelled : l.dosage; },
        figureUnlessCancelled(&L::requested),
        figureUnlessCancelled(&L::issued),
        figureUnlessCancelled(&L::stock),
        figureUnlessCancelled(&L::amount, &L::amountFormat),
        [](const L& l) { return l.cancelled ? kCancelled : l.remarks; },
        [](const L& l) { return FigureText(l.unitPrice, l.unitPriceFormat); },
        text(&L::requestNumber),
        none(),  // 11: its picture
        text(&L::nurse),
        text(&L::requestDate),
        posting::markCell(&L::seniorDiscounted, QStringLiteral("*")),
        [](const L& l) { return FigureText(l.oldAmount); },
        text(&L::loadedCode),
        none(),
        none(),
        none(),
        [](const L& l) { return FigureText(l.priceOut); },
        [](const L& l) { return FigureText(l.priceCopy, l.priceCopyFormat); },
        none(),
        text(&L::logChoice),
        [](const L& l) { return FigureText(l.fixedCharge); },
        posting::markCell(&L::posted, QStringLiteral("P")),
        text(&L::barCode),
        [](const L& l) {
            switch (l.scan) {
                case ScanState::Unverified:
                    return QStringLiteral("0");
                case ScanState::Accepted:
                    return QStringLiteral("1");
                case ScanState::None:
                case ScanState::Checking:
                    break;
            }
            return QString();
        },
    };
}

bool hasCode(const L& l) {
    return !vb::Trim(l.code).isEmpty();
}

// A line whose figures the save's checks look at: an item on it, not
// cancelled.  A blank line is not looked at (its empty amount is no figure).
bool checked(const L& l) {
    return hasCode(l) && !l.cancelled;
}

}  // namespace

TakeHomeLines::TakeHomeLines()
    : LineTable<TakeHomeLine>(1, cells(), [](const TakeHomeLine&) { return false; }) {
    setLook([](const TakeHomeLine& l, int col) {
        posting::CellLook look;
        // Fixed-charge items in red, antibiotics in their class's colour
        // over it, and the items Medicare does not cover on a tint.
        if (l.fixedPriceMark && col <= kLastFixedPriceColumn) look.fore = kFixedPriceColour;
        if (!l.antibioticColour.isEmpty() && col <= 2) {
            look.bold = true;
            look.fore = quint32(l.antibioticColour.toULong());
        }
        if (l.nonMedicare && col <= kLastMedicareColumn) look.back = kNonMedicareColour;
        return look;
    });
}

bool TakeHomeLines::CanSaveRow(int row) const {
    return row >= 1 && row <= lineCount() && !BlankRow(row) && CanSaveTakeHomeLine(line(row), checkBarCode);
}

bool CanSaveTakeHomeLine(const TakeHomeLine& l, bool checkBarCode) {
    if (l.cancelled) return true;
    return !vb::Trim(l.dosage).isEmpty() && hasCode(l) && num(l.issued) > 0 && num(l.amount) > 0 &&
           (!checkBarCode || l.scan == ScanState::Accepted);
}

bool TakeHomeLines::CanSave() const {
    // Blank lines do not count; a grid of blank lines only may be saved
    // (the save then finds nothing to post).
    for (int r = 1; r <= lineCount(); ++r)
        if (!BlankRow(r) && !CanSaveRow(r)) return false;
    return true;
}

bool TakeHomeLines::CheckUnPrinted() const {
    for (const L& l : lines())
        if (checked(l) && !l.posted) return true;
    return false;
}

double TakeHomeLines::amountTotal() const {
    double total = 0;
    for (const L& l : lines())
        if (!l.cancelled) total += num(l.amount);
    return total;
}

QString TakeHomeLines::TotalCharges() const {
    return vb::Format(amountTotal(), posting::kTotalFormat);
}

bool TakeHomeLines::isDuplicate(int row, const QString& code) const {
    return otherLineHolds(row, 1, code);
}

posting::EntryLayout TakeHomeLayout(bool checkBarCode) {
    using posting::ColumnWidth;
    using posting::EditorKind;
    using posting::KeyFilter;
    posting::EntryLayout l;
    l.formatString = QStringLiteral(
        "< |<Code |<Product Description |<Dosage Frq. |>Requested|>Issued |>Stock |>Amount |<Remarks "
        "|<SellPriceIn |<RequestNumber |<S.C. Discount |<Requesting Nurse |<Request Date |<Mark |<OldAmount "
        "||||<Generic Request|||||||<BarCode");
    // Widths in twips from the grid's width W: units x W/19 or x W/16.
    const ColumnWidth hidden;
    auto nineteenths = [](int n, int plus = 0) { return ColumnWidth{plus, n, 19}; };
    const ColumnWidth code{300, 1, 16};  // W/16 + 300
    auto plain = [](ColumnWidth w, bool exempt) {
        return posting::EntryColumn{w, exempt, EditorKind::Plain, 0, KeyFilter::Text};
    };
    l.columns = {
        plain({300, 0, 1}, true),
        {code, false, EditorKind::LookupButton, 0, KeyFilter::Text},
        plain(nineteenths(5), true),
        {nineteenths(2), false, EditorKind::LookupButton, 8, KeyFilter::Text},
        {nineteenths(2, -200), true, EditorKind::Plain, 5, KeyFilter::Number},
        // The quantity is a number: the digits and one point.
        {nineteenths(2, -200), false, EditorKind::Spinner, 0, KeyFilter::Number},
        plain(nineteenths(2, -500), true),
        plain(nineteenths(2), true),
        plain(nineteenths(5), true),
        plain(hidden, true),
        plain(hidden, true),
        // The discount is toggled by a double-click, never typed.
        plain({600, 1, 16}, true),
        plain(nineteenths(5), true),
        plain({600, 2, 16}, true),
        plain(hidden, true),
        plain(hidden, true),
        plain(hidden, true),
        plain(hidden, true),
        plain(hidden, true),
        plain({1500, 5, 16}, true),
        plain(hidden, true),
        plain(hidden, false),
        plain(hidden, false),
        plain(hidden, false),
        plain({500, 0, 1}, false),
        plain({500, 0, 1}, true),
        // The expected bar code and its state are the scan's, never typed.
        plain(code, true),
        plain(hidden, true),
    };
    l.lines = 1;
    l.lastEditColumn = kIssuedColumn;
    l.homeStopColumn = 1;
    l.pageRows = 0;
    // Esc closes the screen wherever it is pressed (the form sees it first).
    l.escFocusesClose = false;
    l.escOnLookupFocusesClose = false;
    l.spaceDoubleClicks = true;
    l.linesFillColumn0 = true;
    // Scanning fills line after line: the editor shows the code of the line
    // it is placed over.
    l.editorText = checkBarCode ? posting::EditorText::PlacedCell : posting::EditorText::CurrentCell;
    return l;
}

// ---- Prices.

Shown UnitPriceOf(const PriceRules& rules, const ItemPrices& item) {
    if (rules.outPatient) {
        requests::PricingRules request;
        request.markUpGroup = rules.markUpGroup;
        request.companyPriced = rules.companyPriced;
        const requests::CellFigure unit =
            requests::OutPatientPrices({item.sellingPriceIn, item.sellingPriceOut, 0, item.rateA, item.rateB,
                                        item.markupIn, item.markupOut},
                                       request, rules.outPrice, requests::PricingPlace::Load)
                .unitPrice;
        return {unit.number(), unit.format.isEmpty() ? QString() : kPriceFormat};
    }
    if (rules.roomPriced())
        return {item.sellingPriceIn + item.sellingPriceIn * rules.roomMarkUp / 100, QString()};
    if (rules.markUpGroup)
        return {vb::RoundFormat(item.rateA + item.rateA * item.markupIn / 100, 2), kPriceFormat};
    return {item.sellingPriceIn, QString()};
}

Shown LoadedAmount(const PriceRules& rules, const ItemPrices& item, double quantity, double fixedCharge) {
    if (fixedCharge != 0) return {vb::RoundFormat(quantity * fixedCharge, 2), kAmountFormat};
    if (rules.roomPriced())
        return {vb::RoundFormat(quantity * UnitPriceOf(rules, item).value, 2), kAmountFormat};
    // The mark-up group's amount is the quantity times the price to the cent.
    if (rules.markUpGroup)
        return {vb::RoundFormat(quantity * UnitPriceOf(rules, item).value, 2), kMarkUpAmountFormat};
    return {vb::RoundFormat(quantity * UnitPriceOf(rules, item).value, 2), kAmountFormat};
}

Shown EntryAmount(double quantity, double unitPrice, double fixedCharge, bool hasFixedCharge) {
    if (hasFixedCharge) return {vb::RoundFormat(fixedCharge * quantity, 2), kAmountFormat};
    return {vb::RoundFormat(unitPrice * quantity, 2), kEntryAmountFormat};
}

void setAmount(TakeHomeLine& line, const Shown& amount) {
    if (line.seniorDiscounted) {
        const double gross = amount.value;
        line.oldAmount = gross;
        line.amount = gross - line.seniorPercent / 100 * gross;
        line.amountFormat = kEntryAmountFormat;
        return;
    }
    line.amount = amount.value;
    line.amountFormat = amount.format;
}

void setUnitPrice(TakeHomeLine& line, const Shown& price) {
    line.unitPrice = price.value;
    line.unitPriceFormat = price.format;
    line.priceCopy = price.value;
    line.priceCopyFormat = price.format;
}

void ToggleSeniorDiscount(TakeHomeLine& line, double percent) {
    if (line.cancelled) return;
    const double amount = num(line.amount);
    if (line.seniorDiscounted) {
        // The whole amount was taken off: it comes back from the amount kept
        // beside, where dividing would divide by nothing.
        line.amount = percent == 100 ? num(line.oldAmount) : amount * 100 / (100 - percent);
        line.seniorDiscounted = false;
        line.discountMark = DiscountMark::Off;
    } else {
        line.oldAmount = amount;
        line.amount = amount - percent / 100 * amount;
        line.seniorDiscounted = true;
        line.seniorPercent = percent;
        line.discountMark = DiscountMark::On;
    }
    // Shown in two decimals as every amount is; the figure itself stays as
    // computed, so that putting the discount back restores it to the cent.
    line.amountFormat = kEntryAmountFormat;
}

void CancelLine(TakeHomeLine& line) {
    line.cancelled = true;
    line.discountMark = DiscountMark::Cancelled;
    // Settled as a scan settles a line, however it was cancelled: with
    // bar-code checking it is ticked.
    if (line.scan != ScanState::None) {
        line.scan = ScanState::Accepted;
        line.scanMark = ScanMark::Checked;
    }
}

QList<TakeHomeLine> TakeHomeLinesLeft(const QList<TakeHomeLine>& held, const QList<TakeHomeLine>& listed) {
    QList<TakeHomeLine> left = posting::LinesLeft<TakeHomeLine>(
        held, listed, [](const TakeHomeLine& l) { return vb::Trim(l.requestNumber); },
        [](const TakeHomeLine& l) { return l.cancelled || l.posted; },
        [](const TakeHomeLine& mine, const TakeHomeLine& now) {
            return std::abs(mine.issuedBefore - now.issuedBefore) < 1e-6;
        });
    for (qsizetype i = 0; i < left.size(); ++i) left[i].number = int(i) + 1;
    return left;
}

// ---- The quantity commit.

bool MoreThanRefill(double leftForRefill, double quantity) {
    return leftForRefill < quantity;
}

QString RefillQuestion(double leftForRefill) {
    return QStringLiteral(
               "Quantity of item to be dispensed is more than the number of item left for refill. "
               "Patient  has ") +
           vb::CStr(leftForRefill) + QStringLiteral(" item/s left for refill. DO YOU WANT TO CONTINUE?");
}

// ---- The checks of the save and the print.

QList<posting::CheckedLine> CheckedLines(const TakeHomeLines& lines) {
    QList<posting::CheckedLine> out;
    for (const L& l : lines.lines())
        out << posting::CheckedLine{checked(l), l.description, num(l.issued), num(l.stock), num(l.amount)};
    return out;
}

bool HasLargeAmount(const TakeHomeLines& lines) {
    return posting::HasLargeAmount(CheckedLines(lines));
}

std::optional<QString> StockRefusal(const TakeHomeLines& lines) {
    return posting::StockRefusal(CheckedLines(lines));
}

bool HasZeroValue(const TakeHomeLines& lines) {
    return posting::HasZeroValue(CheckedLines(lines));
}

QString StationName(const QString& requestedStationId, const QString& stationLabel) {
    const QString name = records::SlipStationName(requestedStationId);
    return name.isEmpty() ? stationLabel : name;
}

}  // namespace takehome
