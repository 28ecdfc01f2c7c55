/*
 * Turns catalogue prices and a line's quantity into the figures of a request line, by arithmetic
 * alone on the values handed in. The price functions fill the charged price together with the two
 * bases kept beside it, so a later switch of price multiplies figures the line already holds.
 * After the load, AmountAtCommit works out the amount and SetLineAmount stores it, keeping a
 * discounted line's two amounts in step.
 */
#include "requests/RequestPricing.h"

#include "requests/RequestLines.h"

namespace requests {

namespace {

const QString kLoadAmount = QStringLiteral("#####0.00");
const QString kCommitAmount = QStringLiteral("#####0.00");

// The percentage comes on top of the rate: 80 with a mark-up of 25 gives 80 + 80 * 25 / 100 = 100.
double marked(double rate, double markUp) {
    return rate + rate * markUp / 100;
}

}  // namespace

LinePrices InPatientPrices(const ItemPrices& item, const PricingRules& rules) {
    CellFigure unit;
    // A room mark-up of 0 falls through to the rules below even with socialized pricing on.
    if (rules.socializePricing && rules.roomMarkUp != 0) {
        const double base = rules.clientName == QLatin1String("JAV") ? item.averageCost : item.sellingPriceIn;
        unit = CellFigure::plain(marked(base, rules.roomMarkUp));
    } else if (rules.markUpGroup) {
        unit = CellFigure::formatted(marked(item.rateA, item.markupIn), QStringLiteral("#######0.00"));
    } else if (rules.companyPriced) {
        unit = CellFigure::plain(item.rateB);
    } else {
        unit = CellFigure::plain(item.sellingPriceIn);
    }
    return {unit, CellFigure::plain(item.sellingPriceOut), unit};
}

LinePrices OutPatientPrices(const ItemPrices& item, const PricingRules& rules, bool outPrice,
                            PricingPlace place) {
    CellFigure unit;
    if (rules.markUpGroup) {
        unit = CellFigure::formatted(
            marked(item.rateA, outPrice ? item.markupOut : item.markupIn),
            place == PricingPlace::Load ? QStringLiteral("######0.00") : QStringLiteral("#######0.00"));
    } else if (rules.companyPriced) {
        unit = CellFigure::plain(item.rateB);
    } else {
        unit = CellFigure::plain(outPrice ? item.sellingPriceOut : item.sellingPriceIn);
    }
    return {unit, CellFigure::plain(item.sellingPriceOut), CellFigure::plain(item.sellingPriceIn)};
}

CellFigure AmountAtLoad(RequestScreen screen, double quantity, double fixedCharge,
                        const CellFigure& unitPrice, bool markUpGroup) {
    // A fixed charge replaces the unit price, it is not added to it: 3 pieces at a fixed charge of
    // 20 amount to 60.00 whatever the price.
    if (fixedCharge != 0) return CellFigure::formatted(quantity * fixedCharge, kLoadAmount);
    const bool inMarkUp = screen == RequestScreen::InPatient && markUpGroup;
    return CellFigure::formatted(quantity * unitPrice.number(),
                                 inMarkUp ? QStringLiteral("######0.00") : kLoadAmount);
}

CellFigure AmountAtCommit(double quantity, double fixedCharge, double price) {
    if (fixedCharge != 0) return CellFigure::formatted(quantity * fixedCharge, kLoadAmount);
    return CellFigure::formatted(quantity * price, kCommitAmount);
}

void SetLineAmount(RequestLine& line, const CellFigure& amount) {
    if (!line.seniorDiscounted) {
        line.amount = amount;
        return;
    }
    // A gross of 200 at 20 percent keeps 200 in oldAmount and charges 160. Starting from the
    // undiscounted amount keeps the discount from being taken twice.
    const double gross = amount.number();
    line.oldAmount = amount;
    line.amount = CellFigure::money(gross - gross * line.seniorPercent / 100);
}

double CommitPrice(const RequestLine& line, bool outPatientPriceTicked) {
    return outPatientPriceTicked ? line.priceOut.number() : line.unitPrice.number();
}

std::optional<CellFigure> AmountAfterReplacement(const RequestLine& line, bool outPatientPriceTicked) {
    const double issued = posting::num(line.issued);
    if (!line.isOpen() || issued <= 0) return std::nullopt;
    return AmountAtCommit(issued, line.fixedChargeValue(), CommitPrice(line, outPatientPriceTicked));
}

// The line's prices stay as they are, so the switch can be undone: 2 pieces at 60 out-patient and
// 50 as unit price amount to 120 ticked and to 100 again unticked.
void RepriceForOutPatientPrice(RequestLines& lines, bool ticked) {
    for (RequestLine& l : lines.lines()) {
        if (!l.isOpen() || l.code.trimmed().isEmpty()) continue;
        SetLineAmount(l,
                      AmountAtCommit(posting::num(l.issued), l.fixedChargeValue(), CommitPrice(l, ticked)));
    }
}

}  // namespace requests
