#include "requests/RequestActions.h"

#include <QtGlobal>

#include "platform/base/VbValues.h"
#include "posting/EntryLines.h"
#include "requests/RequestRows.h"

namespace requests {

namespace {

const QString kPriceFormat = QStringLiteral("#######0.00");

// A figure the price prompt can take: a number that is there.
bool usable(const CellFigure& f) {
    return !f.notApplicable && f.value.has_value();
}

}  // namespace

bool MarkLine(RequestLine& line, LineState state) {
    if (state == LineState::Delayed && line.state == LineState::Cancelled) return false;
    line.state = state;
    if (state == LineState::Cancelled) {
        // Settled as a scan settles a line, however it was cancelled: with
        // bar-code checking (a scan flag kept) it is ticked.
        if (!line.scanFlag.isEmpty()) {
            line.scanFlag = QStringLiteral("1");
            line.scanPicture = ScanPicture::Checked;
        }
        // A request of an item not on file asks for nothing more.
        if (line.unavailable) line.description = kUnavailableCancelled;
    }
    return true;
}

void LiftDelay(RequestLine& line) {
    if (line.state == LineState::Delayed) line.state = LineState::Open;
}

bool ToggleSeniorDiscount(RequestLine& line, double percent) {
    if (!line.isOpen() || percent > kMostDiscount) return false;
    const double amount = line.amount.number();
    if (line.seniorDiscounted) {
        line.amount =
            CellFigure::money(percent == 100 ? line.oldAmount.number() : amount * 100 / (100 - percent));
        line.seniorDiscounted = false;
    } else {
        line.seniorDiscounted = true;
        line.seniorPercent = percent;
        SetLineAmount(line, line.amount);
    }
    return true;
}

std::optional<posting::PriceOverride> RequestPriceOverride(const RequestLine& line) {
    if (!line.isOpen() || !line.issued || !usable(line.unitPrice) || !usable(line.priceIn) ||
        !usable(line.amount))
        return std::nullopt;
    return posting::PriceOverride{
        line.code,           line.description, *line.issued, line.unitPrice.number(), line.priceIn.number(),
        line.amount.number()};
}

void ApplyRequestPriceOverride(RequestLine& line, double unitPrice, double amount) {
    SetLineAmount(line, CellFigure::formatted(amount, kPriceFormat));
    line.priceIn = CellFigure::formatted(unitPrice, kPriceFormat);
    line.unitPrice = line.priceIn;
}

CodeSource CodeSourceOf(const QString& typed, bool genericPending, bool byGeneric, bool itemCode) {
    if (vb::IsNumeric(typed)) {
        if (!genericPending) return CodeSource::Typed;
        return byGeneric ? CodeSource::GenericPicker : CodeSource::ItemsOfGeneric;
    }
    // An item's code is taken at once, on a generic request's line too: no
    // list of one row to confirm.
    if (itemCode) return CodeSource::Typed;
    return byGeneric ? CodeSource::GenericPicker : CodeSource::ItemPicker;
}

void ReplaceItem(RequestLine& line, const ReplacementItem& item, bool outPatientPriceTicked) {
    // An item given to a delayed line is one to issue now.
    LiftDelay(line);
    line.code = item.code;
    line.description = posting::ItemDescription(item.name, item.description);
    line.stock = CellFigure::plain(item.stockOnHand);
    line.unitPrice = item.prices.unitPrice;
    line.priceOut = item.prices.priceOut;
    line.priceIn = item.prices.priceIn;
    line.fixedCharge = CellFigure::plain(item.fixedCharge);
    // The red of a fixed price is the item's: it follows the item put on
    // the line.
    line.fixedPriceMark = item.fixedCharge != 0;
    if (const std::optional<CellFigure> amount = AmountAfterReplacement(line, outPatientPriceTicked))
        SetLineAmount(line, *amount);
    if (line.genericPending) {
        line.number.remove(QLatin1Char('+'));
        line.genericPending = false;
    }
    line.unavailable = false;
    line.barcode = item.barcode;
}

}  // namespace requests
