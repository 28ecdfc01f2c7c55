/*
 * Works out the unit price of a charge line, the reference or second price kept beside it, and the
 * line's amount. Each price function runs down its rules and returns at the first that applies, so
 * the order of the ifs is the priority, and moving one changes both prices and the queries made.
 * Nothing is stored between calls.
 */
#include "posting/ChargePricing.h"

#include "platform/base/VbValues.h"

namespace posting {

namespace {

// Takes a percentage off without rounding: 200 less 10 per cent is 180.
double less(double price, double percent) {
    return price - price * percent / 100;
}

// A condition that was not supplied counts as false; calling an empty std::function would throw.
bool holds(const Ask& ask) {
    return ask && ask();
}

// A rate of 80 with a mark-up of 25 per cent gives 100.
double markUpGroupPrice(const ItemPrices& item) {
    return vb::RoundFormat(item.rateA + item.rateA * item.markupIn / 100, 2);
}

}  // namespace

OutPatientPrice PriceOutPatient(const OutPatientPricing& r, const ItemPrices& item, double d) {
    const double spo = less(item.sellingPriceOut, d);
    const double spi = less(item.sellingPriceIn, d);
    if (r.opdPrice) return {1, spo, spo};
    if (holds(r.accountForOutPrice)) return {2, spo, spo};
    // The percentage lowers only the reference price here, not the unit price.
    if (r.markUpGroup) return {3, markUpGroupPrice(item), spi, true};
    // The question is a negative one, so when it is not supplied the patient counts as having a
    // company and rate B applies.
    if (r.companyRateClient && !holds(r.patientHasNoCompany)) return {4, less(item.rateB, d), spi};
    if (r.foundation && holds(r.foundationPatient))
        return {5, less(r.foundationPrice ? r.foundationPrice() : 0.0, d), spi};
    return {6, spi, spi};
}

SubstitutePrice PriceOutPatientSubstitute(const OutPatientPricing& r, const ItemPrices& item, double d) {
    const double spo = less(item.sellingPriceOut, d);
    const double spi = less(item.sellingPriceIn, d);
    SubstitutePrice p;
    // Returns a copy of p, so the flags must be set before this is called.
    auto priced = [&p](int rule, double unit, double reference) {
        p.rule = rule;
        p.unitPrice = unit;
        p.referencePrice = reference;
        return p;
    };
    if (r.opdPrice) return priced(1, spo, spo);
    if (holds(r.accountForOutPrice)) return priced(2, spo, spo);
    if (r.foundation) {
        if (!holds(r.foundationPatient)) return priced(3, spi, spi);
        // The 0 passed below is only a filler; the caller has to look at this flag before using
        // the reference price.
        p.referenceKept = true;
        return priced(3, less(r.foundationPrice ? r.foundationPrice() : 0.0, d), 0);
    }
    if (r.markUpGroup) {
        p.unitPriceTwoDecimals = true;
        return priced(4, markUpGroupPrice(item), spi);
    }
    if (r.companyRateClient && !holds(r.patientHasNoCompany)) return priced(5, less(item.rateB, d), spi);
    return priced(6, spi, spi);
}

InPatientPrice PriceInPatient(const InPatientPricing& r, const ItemPrices& item) {
    const double m = r.roomMarkUp;
    const double spi = item.sellingPriceIn;
    // A room mark-up of 0 falls through to the ordinary rules. With a base of 200 and a mark-up of
    // 15 per cent both prices become 230.
    if (r.socializePricing && m != 0) {
        const double base = r.averageCostClient ? item.averageCost : spi;
        const double price = vb::RoundFormat(base + base * m / 100, 2);
        return {r.averageCostClient ? 1 : 2, price, price, true, true};
    }
    if (r.markUpGroup) return {3, markUpGroupPrice(item), spi, true};
    if (r.companyRateClient && !holds(r.patientHasNoCompany)) return {4, item.rateB, spi};
    if (r.foundation && holds(r.foundationPatient))
        return {5, r.foundationPrice ? r.foundationPrice() : 0.0, spi};
    return {6, spi, spi};
}

Figure LineAmount(const Figure& quantity, const Figure& unitPrice, const Figure& fixedCharge) {
    if (num(quantity) <= 0) return std::nullopt;
    return CommittedAmount(num(quantity), unitPrice, fixedCharge);
}

double CommittedAmount(double quantity, const Figure& unitPrice, const Figure& fixedCharge) {
    // A fixed charge replaces the unit price but is still multiplied: 3 at a fixed charge of 12.50
    // is 37.50, whatever the unit price.
    const double price = num(fixedCharge) != 0 ? num(fixedCharge) : num(unitPrice);
    return vb::RoundFormat(quantity * price, 2);
}

}  // namespace posting
