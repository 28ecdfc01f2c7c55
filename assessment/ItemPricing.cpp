/*
 * Works out the price columns of an assessment line from the item's catalogue prices and the
 * buyer's circumstances. Each rule function tests its cases from the top and returns at the first
 * that fits, so the order of the tests is the priority between them, and that order differs from
 * rule to rule. The rules change nothing; the Apply functions and PriceAtPatientPrice write into
 * the lines, and some of them read a unit price or quantity that must be there already. The two
 * Get functions fetch rates and cash amounts from the database and answer zeros when there is no
 * row.
 */
#include "assessment/ItemPricing.h"

#include "assessment/CashSale.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace assessment {

namespace {

bool isClient(const PricingContext& buyer, const char* code) {
    return buyer.clientName == QLatin1String(code);
}

// Client JAV socialises its prices from the average cost, every other
// client from the in-patient selling price.
double socialBase(const ItemPrices& item, const PricingContext& buyer) {
    return isClient(buyer, "JAV") ? item.averageCost : item.sellingPriceIn;
}

// A mark-up of 0 counts as not socialised even with the setting on, so the buyer goes on to the
// later rules instead of getting the base price.
bool socialised(const PricingContext& buyer) {
    return buyer.socializePricing && buyer.roomMarkUp != 0;
}

// The percent is a whole figure, not a fraction: 80 at 25 per cent gives 100, and 0 per cent gives
// the base back.
double markedUp(double base, double percent) {
    return base + base * percent / 100;
}

// The in-patient prices of clients WYLO and XEF follow the in-patient box.
bool inPatientClient(const PricingContext& buyer) {
    return buyer.inPatient && (isClient(buyer, "WYLO") || isClient(buyer, "XEF"));
}

bool foundationPriced(const PricingContext& buyer) {
    return buyer.isTeskari && buyer.foundationBuyer;
}

bool hmoPriced(const PricingContext& buyer) {
    return buyer.hasHMOMarkup && buyer.hmoBuyer;
}

// A null column reads as 0, which as a rate means no mark-up.
double number(const db::Recordset& rs, const QString& column) {
    return rs.isNull(column) ? 0.0 : rs.number(column);
}

}  // namespace

double PriceFigure(double value) {
    return vb::RoundFormat(value, 2);
}

// TURZO is tested first, so neither the room mark-up nor a price list reaches that client's unit
// price. For a socialised buyer of another client except JAV, an in-patient price of 200 with a
// room mark-up of 15 gives 230.00.
UnitPrice UnitPriceRule(const ItemPrices& item, const PricingContext& buyer) {
    if (isClient(buyer, "TURZO")) return {item.sellingPriceOut, true};
    if (socialised(buyer)) {
        const double base = socialBase(item, buyer);
        return {PriceFigure(base + base * buyer.roomMarkUp / 100)};
    }
    if (foundationPriced(buyer)) return {PriceFigure(buyer.foundationPrice)};
    if (hmoPriced(buyer)) return {PriceFigure(buyer.hmoPrice)};
    if (buyer.dialysis) return {PriceFigure(item.sellingPriceIn)};
    // Dialysis has returned by now, so the in-patient box only matters here for a buyer without
    // it.
    if (inPatientClient(buyer))
        return {PriceFigure(buyer.markUpGroup ? markedUp(item.rateA, item.markupIn) : item.sellingPriceIn)};
    if (buyer.markUpGroup) return {PriceFigure(markedUp(item.rateA, item.markupOut))};
    if (isClient(buyer, "QIV"))
        return {PriceFigure(buyer.cashTypeChosen ? item.sellingPriceIn : item.sellingPriceOut)};
    return {PriceFigure(item.sellingPriceOut)};
}

// Dialysis and the in-patient clients are tested ahead of the price lists here, while
// UnitPriceRule tests the lists first. Merging the two orders would change which price such a
// buyer's amount is computed from.
WorkingPrices WorkingPriceRule(const ItemPrices& item, const PricingContext& buyer) {
    if (socialised(buyer)) {
        const double base = socialBase(item, buyer);
        const double price = base + base * buyer.roomMarkUp / 100;
        // The marked-up price fills all three columns, unrounded, so taking either the in-patient
        // or the out-patient price later gives the same figure.
        return {price, price, price};
    }
    if (buyer.dialysis) return {item.sellingPriceIn, item.sellingPriceIn, item.sellingPriceOut};
    if (inPatientClient(buyer)) {
        if (buyer.markUpGroup) {
            const double in = PriceFigure(markedUp(item.rateA, item.markupIn));
            return {in, in, PriceFigure(markedUp(item.rateA, item.markupOut))};
        }
        return {item.sellingPriceIn, item.sellingPriceIn, item.sellingPriceOut};
    }
    // The empty braces give empty Figures, which are not the same as prices of 0.
    if (foundationPriced(buyer)) return {PriceFigure(buyer.foundationPrice), {}, {}};
    if (hmoPriced(buyer)) return {PriceFigure(buyer.hmoPrice), {}, {}};
    if (buyer.markUpGroup) {
        const double out = PriceFigure(markedUp(item.rateA, item.markupOut));
        return {out, PriceFigure(markedUp(item.rateA, item.markupIn)), out};
    }
    return {item.sellingPriceOut, item.sellingPriceIn, item.sellingPriceOut};
}

double CashPriceRule(const ItemPrices& item, const PricingContext& buyer, const MarkUpRates& rates,
                     double markUpOut, double discCash, double vatRate) {
    if (isClient(buyer, "XEF")) {
        if (buyer.markUpGroup) return PriceFigure(markedUp(item.rateA, rates.cash));
        // The cash discount is taken on the price without its mark-up, and
        // the VAT on what is left; each step as its two decimals show it.
        const double price = PriceFigure(item.sellingPriceOut);
        // With a price of 130, a mark-up of 30, a cash discount of 10 and VAT of 12 per cent, the
        // base is 100, the discount 10.00, the VAT 14.40 on the remaining 120, and the cash price
        // 134.40.
        const double discount = vb::RoundFormat(price / (1 + markUpOut / 100) * discCash / 100, 2);
        const double vat = vb::RoundFormat((price - discount) * vatRate / 100, 2);
        return vb::RoundFormat(price - discount + vat, 2);
    }
    // XEF has returned above, so WYLO is the only client whose in-patient box still counts. The
    // rates, discount and VAT arguments play no part from here on.
    const bool inPatientPrice = buyer.dialysis || (isClient(buyer, "WYLO") && buyer.inPatient);
    return PriceFigure(inPatientPrice ? item.sellingPriceIn : item.sellingPriceOut);
}

SubstitutePrices SubstitutePriceRule(const ItemPrices& item, const PricingContext& buyer) {
    // While no room mark-up is shown m is 0, and withRoom gives the price back unchanged.
    const double m = buyer.roomMarkUp / 100;
    auto withRoom = [m](double price) { return price + price * m; };
    // Only the unit price is rounded here; a caller that wants the other three at two decimals
    // rounds them itself.
    auto same = [](double unit, double working, double in, double out) {
        return SubstitutePrices{PriceFigure(unit), working, in, out};
    };
    if (socialised(buyer)) {
        if (isClient(buyer, "JAV")) {
            const double price = withRoom(item.averageCost);
            return same(price, price, price, price);
        }
        // With an out-patient price of 100, an in-patient price of 90 and a room mark-up of 10 per
        // cent, unit, working and out-patient price become 110 and the in-patient price 99.
        const double out = withRoom(item.sellingPriceOut);
        return same(out, out, withRoom(item.sellingPriceIn), out);
    }
    if (foundationPriced(buyer) || hmoPriced(buyer)) {
        // A buyer who fits both lists gets the foundation's price.
        const double list = PriceFigure(foundationPriced(buyer) ? buyer.foundationPrice : buyer.hmoPrice);
        return same(list, list, withRoom(item.sellingPriceIn), list);
    }
    if (buyer.dialysis)
        return same(item.sellingPriceIn, item.sellingPriceIn, item.sellingPriceIn, item.sellingPriceOut);
    // Both figures are needed in either mark-up branch below, since each branch fills the
    // in-patient and the out-patient price; buyers without mark-up groups don't use them.
    const double rateIn = PriceFigure(markedUp(item.rateA, item.markupIn));
    const double rateOut = PriceFigure(markedUp(item.rateA, item.markupOut));
    if (inPatientClient(buyer)) {
        if (buyer.markUpGroup) return same(rateIn, rateIn, rateIn, rateOut);
        return same(item.sellingPriceIn, item.sellingPriceIn, item.sellingPriceIn, item.sellingPriceOut);
    }
    if (buyer.markUpGroup) return same(rateOut, rateOut, rateIn, rateOut);
    return same(item.sellingPriceOut, item.sellingPriceOut, PriceFigure(item.sellingPriceIn),
                item.sellingPriceOut);
}

// Rate A of 112 with 12 per cent VAT is 100 net; a CASH mark-up of 10 per cent makes it 110, and
// the VAT on that brings it to 123.20. With both rates 0 the result is rate A rounded.
double SubstituteCashAmount(double rateA, const MarkUpRates& rates) {
    const double net = rateA / (1 + rates.vat / 100);
    const double cash = net + net * rates.cash / 100;
    return PriceFigure(cash + rates.vat / 100 * cash);
}

void ApplyMarkUpColumns(AssessmentLine& line, const ItemPrices& item, const PricingContext& buyer,
                        const MarkUpRates& rates, const CashAmounts& cash) {
    // Without mark-up groups the five rate columns keep what the line held.
    if (buyer.markUpGroup) {
        line.markUpCash = rates.cash;
        line.markUpEmployee = rates.employee;
        line.markUpSeniorIn = rates.seniorIn;
        line.markUpSeniorOut = rates.seniorOut;
        line.markUpVAT = rates.vat;
    }
    if (!isClient(buyer, "XEF")) return;
    if (buyer.markUpGroup) {
        line.cashAmount = PriceFigure(markedUp(item.rateA, rates.cash));
        // A unit price of 130 against a cash amount of 120 leaves a cash discount of 10.00, so a
        // changed unit price needs this run again.
        line.cashDiscount = vb::RoundFormat(num(line.unitPrice) - num(line.cashAmount), 2);
        line.cashAsGiven = false;
    } else {
        line.cashAmount = cash.amount;
        line.cashDiscount = cash.discount;
        line.cashAsGiven = true;
    }
}

// For this client the two columns hold prices, not per cents. The out-patient amount comes from
// the line itself, so unit price and quantity have to be set before the call: 12.50 for 3 units
// gives 37.50.
void ApplyGsisPrices(AssessmentLine& line, double sellingPriceOut, double memberRate, double dependentRate,
                     double markUpAmount) {
    const QString qiv = QStringLiteral("QIV");
    line.markUpOut = vb::RoundFormat(cashsale::Discounted(qiv, sellingPriceOut, memberRate, markUpAmount), 2);
    line.manuPercent =
        vb::RoundFormat(cashsale::Discounted(qiv, sellingPriceOut, dependentRate, markUpAmount), 2);
    line.outPatientAmount = vb::RoundFormat(num(line.unitPrice) * num(line.quantity), 2);
}

void ApplyPrice(QList<AssessmentLine>& lines, bool inPatient, bool employeePrice) {
    for (AssessmentLine& l : lines) {
        if (l.code.isEmpty()) continue;
        // In-Patient wins when both flags are set. The mark-up In column serves as a price per
        // unit here.
        const Figure source = inPatient ? l.inPatientPrice : employeePrice ? l.markUpIn : l.outPatientPrice;
        // A price the line doesn't have leaves the unit price empty rather than showing 0.00.
        l.unitPrice = source ? Figure(PriceFigure(*source)) : Figure();
        l.unitPriceAsGiven = false;
        l.undiscountedPrice.reset();
        // Outside the in-patient case the working price stays unrounded, so the amount can differ
        // from quantity times the price shown: 10 units at 2.126 show 2.13 but come to 21.26.
        l.workingPrice = inPatient ? l.unitPrice : source;
        l.amount = vb::RoundFormat(num(l.quantity) * num(l.workingPrice), 2);
        // With the employee price the mark-up Out column keeps what the
        // employee saves against the out-patient price.
        l.markUpOut =
            employeePrice
                ? vb::RoundFormat(
                      num(l.outPatientPrice) * num(l.quantity) - num(l.markUpIn) * num(l.quantity), 2)
                : 0.0;
    }
}

// Unlike ApplyPrice, this uses the rounded price for the amount too: 10 units at 2.126 come to
// 21.30.
void PriceAtPatientPrice(QList<AssessmentLine>& lines, bool inPatientPrice) {
    for (AssessmentLine& l : lines) {
        if (l.code.isEmpty()) continue;
        l.unitPrice = PriceFigure(num(inPatientPrice ? l.inPatientPrice : l.outPatientPrice));
        l.unitPriceAsGiven = false;
        l.undiscountedPrice.reset();
        l.workingPrice = l.unitPrice;
        l.amount = vb::RoundFormat(num(l.quantity) * num(l.unitPrice), 2);
        // The discount rules start from the gross amount, so it has to follow the new price before
        // they run again.
        l.grossAmount = l.amount;
    }
}

MarkUpRates GetMarkUp(db::Connection& connection, const QString& itemCode) {
    const db::Recordset rs = connection.call(QStringLiteral("Inventory.Pharma_GetMarkUp"), {itemCode});
    MarkUpRates rates;
    // Without a row the rates stay 0, and a price marked up with them is plain rate A.
    if (rs.eof()) return rates;
    rates.cash = number(rs, QStringLiteral("CASH"));
    rates.employee = number(rs, QStringLiteral("Employee"));
    rates.seniorIn = number(rs, QStringLiteral("SeniorCitizenIn"));
    rates.seniorOut = number(rs, QStringLiteral("SeniorCitizenOut"));
    rates.vat = number(rs, QStringLiteral("VAT"));
    return rates;
}

CashAmounts GetCashAmount(db::Connection& connection, const QString& itemCode) {
    const db::Recordset rs = connection.call(QStringLiteral("Inventory.Pharma_GetCashAmount"), {itemCode});
    CashAmounts cash;
    if (rs.eof()) return cash;
    cash.amount = number(rs, QStringLiteral("CashAmount"));
    cash.discount = number(rs, QStringLiteral("CashDiscount"));
    return cash;
}

}  // namespace assessment
