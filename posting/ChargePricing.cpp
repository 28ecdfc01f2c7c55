#include "posting/ChargePricing.h"

#include "platform/base/VbValues.h"

namespace posting {

namespace {

double less(double price, double percent) {
    return price - price * percent / 100;
}

bool holds(const Ask& ask) {
    return ask && ask();
}

double markUpGroupPrice(const ItemPrices& item) {
    return vb::RoundFormat(item.rateA + item.rateA * item.markupIn / 100, 2);
}

}  // namespace

OutPatientPrice PriceOutPatient(const OutPatientPricing& r, const ItemPrices& item, double d) {
    const double spo = less(item.sellingPriceOut, d);
    const double spi = less(item.sellingPriceIn, d);
    if (r.opdPrice) return {1, spo, spo};
    if (holds(r.accountForOutPrice)) return {2, spo, spo};
    if (r.markUpGroup) return {3, markUpGroupPrice(item), spi};
    if (r.companyRateClient && !holds(r.patientHasNoCompany)) return {4, less(item.rateB, d), spi};
    if (r.foundation && holds(r.foundationPatient))
        return {5, less(r.foundationPrice ? r.foundationPrice() : 0.0, d), spi};
    return {6, spi, spi};
}

InPatientPrice PriceInPatient(const InPatientPricing& r, const ItemPrices& item) {
    const double m = r.roomMarkUp;
    const double spi = item.sellingPriceIn;
    if (r.socializePricing && m != 0) {
        const double base = r.averageCostClient ? item.averageCost : spi;
        const double price = vb::RoundFormat(base + base * m / 100, 2);
        return {r.averageCostClient ? 1 : 2, price, price};
    }
    if (r.markUpGroup) return {3, markUpGroupPrice(item), spi};
    if (r.companyRateClient && !holds(r.patientHasNoCompany)) return {4, item.rateB, spi};
    if (r.foundation && holds(r.foundationPatient))
        return {5, r.foundationPrice ? r.foundationPrice() : 0.0, spi};
    return {6, spi, spi};
}

Figure LineAmount(const Figure& quantity, const Figure& unitPrice, const Figure& fixedCharge) {
    if (num(quantity) <= 0) return std::nullopt;
    const double price = num(fixedCharge) != 0 ? num(fixedCharge) : num(unitPrice);
    return vb::RoundFormat(num(quantity) * price, 2);
}

}  // namespace posting
