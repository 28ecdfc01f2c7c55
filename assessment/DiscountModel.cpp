#include "assessment/DiscountModel.h"

#include "core/PostedFigures.h"
#include "platform/base/VbValues.h"
#include "posting/DiscountTypes.h"

namespace assessment {

namespace {

using posting::LineDiscount;

// The senior citizen's price is his price without the VAT of 12 per cent
// the law names, whatever the hospital's VAT rate.
constexpr double kSeniorVATDivisor = 1.12;

double rf(double value, int digits = 2) {
    return vb::RoundFormat(value, digits);
}

// A flag cell read as a number: "1" is 1, "0" and empty 0.
double flagValue(const Flag& f) {
    return f && *f ? 1 : 0;
}

bool seniorClass(const QString& discountClass) {
    return discountClass.left(2) == QLatin1String("CF");
}

double quantityOrOne(const AssessmentLine& l) {
    const double q = num(l.quantity);
    return q != 0 ? q : 1;
}

// A card-priced or marked-up line still being typed takes its quantity from
// the cell editor.
double quantityOrTyped(const AssessmentLine& l, const DiscountContext& d) {
    const double q = num(l.quantity);
    return q != 0 ? q : d.typedQuantity;
}

// A code that reads as a number other than 0 (the fixed-price rules of
// client XEF price only such items).
bool numericCode(const AssessmentLine& l) {
    return vb::Val(l.code) != 0;
}

// `rate` per cent of `price`, to two decimals: the discount of one price.
double discountAt(double rate, double price) {
    return rf(posting::ComputeDiscount(posting::DiscountChoice{false, 0, rate, 0}, price));
}

// The unit price the line is charged at before discounts.
double listPrice(const AssessmentLine& l) {
    return num(l.undiscountedPrice ? l.undiscountedPrice : l.unitPrice);
}

// A rule shows a price of its own in Unit Price; the price it replaces is
// kept for a quantity committed later.
void replaceUnitPrice(AssessmentLine& l, double price) {
    if (!l.undiscountedPrice) l.undiscountedPrice = num(l.unitPrice);
    l.unitPrice = price;
    l.unitPriceAsGiven = false;
}

// Unit Price back at a price before discounts.  A price a rule replaced
// comes back in two decimals, as the other lines show theirs ("8.00", never
// "8" beside "13.25"); one no rule touched keeps the form it was given in
// (client TURZO's catalogue price).
void restoreUnitPrice(AssessmentLine& l, const Figure& price) {
    l.unitPrice = price;
    if (l.undiscountedPrice) l.unitPriceAsGiven = false;
    l.undiscountedPrice.reset();
}

void markDiscounted(AssessmentLine& l, double amount, double discount) {
    l.amount = rf(amount);
    l.discount = rf(discount);
    l.discountAsGiven = false;
    l.discounted = true;
}

// A discount a rule writes as it computes it, without two decimals.
void setDiscountAsGiven(AssessmentLine& l, double discount) {
    l.discount = discount;
    l.discountAsGiven = true;
}

// Client XEF's fixed-price line: a discount of "0.00".
void zeroDiscount(AssessmentLine& l) {
    l.discount = 0.0;
    l.discountAsGiven = false;
}

// ---- Client XEF

// The rule the option buttons give, tested in the order Cash, Employee,
// Senior Citizen, Manufacturer, Cards; None and Others take the None rule.
enum class XefRule { Cash, Employee, Senior, Manufacturer, Cards, None };
XefRule xefRule(const DiscountContext& d) {
    if (d.chosen(DiscountOption::Cash)) return XefRule::Cash;
    if (d.chosen(DiscountOption::Employee)) return XefRule::Employee;
    if (d.chosen(DiscountOption::SeniorCitizen)) return XefRule::Senior;
    if (d.chosen(DiscountOption::Manufacturer)) return XefRule::Manufacturer;
    if (d.chosen(DiscountOption::Cards)) return XefRule::Cards;
    return XefRule::None;
}

// A line sold at the card's price: a card in the box, cards validated, a
// card rate on the item, and an item outside the MDRP.
bool cardPriced(const AssessmentLine& l, const DiscountContext& d, bool manufacturer) {
    if (!d.cardNumberGiven || !d.validateCardNumber || num(l.cardPercent) == 0) return false;
    const double mdrp = flagValue(l.mdrp);
    return manufacturer ? mdrp == 0 : mdrp != 1;
}

// The card's per cent off the cash amount per unit; the cash discount
// counts with it.
void cardRule(AssessmentLine& l, double quantity) {
    const double cashAmount = num(l.cashAmount);
    if (cashAmount <= 0) return;
    const double cardDiscount = cashAmount * num(l.cardPercent) / 100;
    markDiscounted(l, (cashAmount - cardDiscount) * quantity,
                   (cardDiscount + num(l.cashDiscount)) * quantity);
}

// A fixed-price (or uncoded) line under the manufacturer's discount: an
// MDRP item at its gross amount; otherwise the fixed price less the
// manufacturer's per cent, or his amount per unit.
void fixedPriceUnderManufacturer(AssessmentLine& l) {
    if (flagValue(l.mdrp) == 1) {
        l.amount = l.grossAmount;
        return;
    }
    if (!numericCode(l)) return;
    const double q = quantityOrOne(l);
    const double full = num(l.fixedPrice) * q;
    double discount = 0;
    if (num(l.manuPercent) != 0)
        discount = full * num(l.manuPercent) / 100;
    else if (num(l.manuAmount) != 0)
        discount = num(l.manuAmount) * q;
    else {
        l.amount = rf(full);
        return;
    }
    l.amount = rf(full - discount);
    setDiscountAsGiven(l, discount);
}

// No discount: a coded fixed-price line at its fixed price, any other line
// at its gross amount.  The discount, mark and unit price of a type chosen
// before go with it, so the assessment is not saved with them.
void noneRule(AssessmentLine& l) {
    const bool fixedPrice = !l.code.isEmpty() && num(l.fixedPrice) != 0;
    if (fixedPrice) {
        if (numericCode(l)) l.amount = rf(num(l.fixedPrice) * quantityOrOne(l));
    } else if (num(l.grossAmount) > 0) {
        l.amount = l.grossAmount;
    } else {
        return;
    }
    l.discount.reset();
    l.discounted = false;
    restoreUnitPrice(l, l.workingPrice);
}

// The gross amount less `rate` per cent of its base without the mark-up,
// with the VAT added on what is left.
void offTheGross(AssessmentLine& l, const DiscountContext& d, double rate, bool roundBase, bool unitPrice) {
    const double gross = num(l.grossAmount);
    const double base = gross / (1 + num(l.markUpOut) / 100);
    if (gross <= 0) return;
    const double discount = discountAt(rate, roundBase ? rf(base) : base);
    const double vat = rf((gross - discount) * d.vatRate / 100);
    markDiscounted(l, gross - discount + vat, discount);
    if (unitPrice) restoreUnitPrice(l, l.workingPrice);
}

// The senior citizen's price without VAT, less his discount.
void seniorOffTheGross(AssessmentLine& l, const DiscountContext& d) {
    const double gross = num(l.grossAmount);
    const double net = gross / kSeniorVATDivisor;
    if (net <= 0) return;
    const double discount = discountAt(d.discSenior, net);
    // A line without a quantity keeps its unit price (there is none to
    // divide by).
    if (num(l.quantity) != 0) replaceUnitPrice(l, rf(gross / num(l.quantity) / kSeniorVATDivisor));
    markDiscounted(l, rf(net - discount), discount);
}

// Rate A (less its VAT) plus `markUp` per cent, with the VAT of the group
// added back, for `quantity` units.
double markedUpAmount(const AssessmentLine& l, double markUp, double quantity) {
    const double vat = num(l.markUpVAT);
    const double net = num(l.rateA) / (1 + vat / 100);
    const double price = net + net * markUp / 100;
    return rf((price + price * vat / 100) * quantity);
}

// The lines a card or the MDRP prices under the card type: the card's
// price, or an MDRP item at its gross amount.  False for any other line.
bool cardOrMdrpLine(AssessmentLine& l, const DiscountContext& d) {
    if (cardPriced(l, d, false)) {
        cardRule(l, quantityOrTyped(l, d));
        return true;
    }
    if (flagValue(l.mdrp) != 1) return false;
    l.amount = l.grossAmount;
    return true;
}

// The lines priced under the manufacturer's type before his rule: the
// card's price, a fixed-price (or uncoded) line's.  False for a coded line
// without a fixed price.
bool cardOrFixedPriceLine(AssessmentLine& l, const DiscountContext& d) {
    if (cardPriced(l, d, true)) {
        cardRule(l, quantityOrTyped(l, d));
        return true;
    }
    if (!l.code.isEmpty() && num(l.fixedPrice) == 0) return false;
    fixedPriceUnderManufacturer(l);
    return true;
}

// The manufacturer's discount on a line's price `price`.
double manufacturersDiscount(const AssessmentLine& l, double price, double quantity) {
    if (num(l.manuPercent) != 0) return price * num(l.manuPercent) / 100;
    if (num(l.manuAmount) != 0) return num(l.manuAmount) * quantity;
    return 0;
}

// A line at `price` (the marked-up amount): the difference to the gross
// amount is its discount.
void atMarkedUpPrice(AssessmentLine& l, double price) {
    markDiscounted(l, price, num(l.grossAmount) - price);
}

}  // namespace

double PercentOf(const QString& text) {
    return mdlMain::PercentFigure(text).value_or(0);
}

std::optional<QString> ListedPercentInForce(const DiscountContext& d) {
    using O = DiscountOption;
    if (!d.isClient("XEF") && !d.pharmaOptDiscountType)
        return d.typeA ? std::optional<QString>(d.typeAPercent) : std::nullopt;
    if (d.isClient("QIV")) {
        for (const O own : {O::Manufacturer, O::Employee, O::SeniorCitizen, O::Cash, O::None})
            if (d.chosen(own)) return std::nullopt;
        return d.othersPercent;
    }
    if (!d.option) return d.typeAPercent;
    if (d.chosen(O::Others)) return d.othersPercent;
    return std::nullopt;
}

double DiscountRate(const DiscountContext& d) {
    using O = DiscountOption;
    if (!d.isClient("XEF") && !d.pharmaOptDiscountType) return PercentOf(d.typeAPercent);
    if (d.isClient("QIV")) {
        if (d.chosen(O::Manufacturer)) return d.gsisDependentRate;
        if (d.chosen(O::Employee)) return d.gsisMemberRate;
        if (d.chosen(O::SeniorCitizen)) return d.discSenior;
        if (d.chosen(O::Cash)) return d.discCash;
        if (d.chosen(O::None)) return 0;
        return PercentOf(d.othersPercent);
    }
    if (!d.option) return PercentOf(d.typeAPercent);
    switch (*d.option) {
        case O::Cash:
        case O::Manufacturer:
        case O::Cards:
            return d.discCash;
        case O::Employee:
            return d.discEmployee;
        case O::SeniorCitizen:
            return d.discSenior;
        case O::Others:
            return PercentOf(d.othersPercent);
        case O::None:
            return 0;
    }
    return 0;
}

double CardRateApplied(const AssessmentLine& line, const DiscountContext& d) {
    if (d.isClient("QIV") || !d.cardNumberGiven) return 0;
    if (!d.chosen(DiscountOption::Cards) && !d.chosen(DiscountOption::Manufacturer)) return 0;
    return num(line.cardPercent);
}

double ComputeDiscount(const DiscountContext& d, double price) {
    return discountAt(DiscountRate(d), price);
}

void ComputeAllDiscounts(QList<AssessmentLine>& lines, const DiscountContext& d) {
    using O = DiscountOption;
    const double vatDivisor = 1 + d.vatRate / 100;
    const bool qiv = d.isClient("QIV");
    const bool zunt = d.isClient("ZUNT");
    const bool turzo = d.isClient("TURZO");
    const bool senior = d.chosen(O::SeniorCitizen);
    const bool cash = d.chosen(O::Cash);
    const bool manufacturer = d.chosen(O::Manufacturer);
    // A Type A discount of the senior-citizen class is a senior-citizen
    // discount.
    const bool seniorWithoutVAT = d.vatExempt && (senior || (d.typeA && seniorClass(d.typeAClass)));
    auto vatOf = [&d](double net, double discount) { return rf((net - discount) * d.vatRate / 100); };

    posting::DiscountLines(lines, [&](AssessmentLine& l) -> std::optional<LineDiscount> {
        const double quantity = num(l.quantity);
        const double gross = num(l.grossAmount);
        const double manuPercent = num(l.manuPercent);
        const double manuAmount = num(l.manuAmount);
        const double fixedPrice = num(l.fixedPrice);

        // Supplies take no cash discount; their VAT is taken again on the
        // price without it.
        if (d.isSupply && !l.code.isEmpty() && d.isSupply(l.code)) {
            const double net = rf(gross / vatDivisor);
            if (net <= 0) return std::nullopt;
            l.discountAsGiven = false;
            return LineDiscount{net + vatOf(net, 0), 0};
        }
        // The manufacturer's discount: his per cent of the price without
        // VAT, or his amount, once for the line.
        if (manufacturer && d.pharmaOptDiscountType && (manuPercent != 0 || manuAmount != 0)) {
            const double net = rf(gross / vatDivisor);
            if (net <= 0) return std::nullopt;
            const double discount = manuPercent != 0 ? rf(manuPercent / 100 * net) : manuAmount;
            l.discountAsGiven = false;
            return LineDiscount{net - rf(discount) + vatOf(net, discount), discount};
        }
        // Senior citizens buy without VAT; only items marked for it take
        // the discount (client ZUNT's from the in-patient amount).  Client
        // TURZO keeps its unit prices.
        if (seniorWithoutVAT) {
            const bool marked = flagValue(l.seniorDiscounted) == 1;
            const double base = marked && zunt ? num(l.inPatientAmount) : gross;
            const double net = rf(base / kSeniorVATDivisor);
            if (net <= 0) return std::nullopt;
            const double discount = marked ? ComputeDiscount(d, net) : 0;
            if (!turzo && quantity != 0) replaceUnitPrice(l, rf(base / quantity / kSeniorVATDivisor));
            l.discountAsGiven = false;
            return LineDiscount{net - discount, discount};
        }

        // The general rule.  The base: client QIV's from the unit prices
        // (its cash price from the working price, the senior citizen's
        // without VAT), a fixed price without VAT for a senior citizen;
        // every other client's the gross amount, without VAT for a
        // senior-citizen class.
        double net = 0;
        if (qiv) {
            if (fixedPrice == 0) {
                const double unit = cash     ? rf(num(l.workingPrice) / vatDivisor, 3)
                                    : senior ? rf(num(l.inPatientPrice) / kSeniorVATDivisor, 3)
                                             : rf(num(l.inPatientPrice) / vatDivisor, 3);
                net = rf(quantity * unit, 3);
            } else if (senior) {
                net = rf(fixedPrice * quantity / kSeniorVATDivisor, 3);
            } else {
                net = rf(gross / vatDivisor);
            }
        } else {
            net = seniorClass(d.typeAClass) ? rf(gross / vatDivisor) : rf(gross);
        }
        if (net <= 0) return std::nullopt;

        double discount = 0;
        if (zunt && (manufacturer || d.chosen(O::Cards)))
            discount = manuPercent != 0 || manuAmount != 0 ? ComputeDiscount(d, net) : 0;
        else if (const double cardRate = CardRateApplied(l, d); cardRate != 0)
            // The buyer's card gives the item its own rate.
            discount = discountAt(cardRate, net);
        else if (d.excludeNonSenior && senior)
            discount = flagValue(l.seniorDiscounted) == 0 ? 0 : ComputeDiscount(d, net);
        else
            discount = ComputeDiscount(d, net);
        // Client QIV's cash sale: the difference between the unit price and
        // the cash price without VAT, on lines without a fixed price.
        const bool qivCash = qiv && cash;
        if (qivCash) discount = fixedPrice != 0 ? 0 : listPrice(l) * quantity - net;
        const double vat = vatOf(net, discount);

        double amount = 0;
        if (qivCash) {
            const double list = fixedPrice != 0 ? fixedPrice * quantity : listPrice(l) * quantity;
            amount = list - rf(discount) + vat;
        } else {
            // A fixed price takes no discount but the senior citizen's.
            if (fixedPrice != 0 && !senior) discount = 0;
            amount = net - rf(discount);
        }
        if (!d.dialysis) restoreUnitPrice(l, qiv ? l.inPatientPrice : l.workingPrice);
        l.discountAsGiven = false;
        return LineDiscount{amount, discount};
    });
}

void RemoveDiscounts(QList<AssessmentLine>& lines, bool dialysis) {
    posting::RemoveDiscounts(
        lines,
        // A senior citizen's line without VAT carries a discount of 0: its
        // mark brings it back too, or it would stay undercharged.
        [](const AssessmentLine& l) { return l.discounted || num(l.discount) > 0; },
        [dialysis](AssessmentLine& l) {
            l.amount = dialysis ? l.inPatientAmount : l.outPatientAmount;
            restoreUnitPrice(l, l.workingPrice);
        });
}

void ComputeAllDiscountsZUNT(QList<AssessmentLine>& lines) {
    for (AssessmentLine& l : lines) {
        const double rate = rf(num(l.rateA));
        if (rate <= 0) continue;
        l.amount = rf(num(l.quantity) * rate);
        l.discounted = true;
        replaceUnitPrice(l, rate);
        l.unitPriceAsGiven = true;
    }
}

void DiscountGSISItems(QList<AssessmentLine>& lines, bool member) {
    for (AssessmentLine& l : lines) {
        const double quantity = num(l.quantity);
        const double fixedPrice = num(l.fixedPrice);
        if (fixedPrice != 0) {
            l.amount = fixedPrice * quantity;
            setDiscountAsGiven(l, 0.0);
            continue;
        }
        // The member's price is kept in the mark-up Out column, the
        // dependent's in the manufacturer's per cent.
        const Figure& price = member ? l.markUpOut : l.manuPercent;
        if (!price) continue;
        const double net = quantity * *price;
        setDiscountAsGiven(l, quantity * listPrice(l) - net);
        l.amount = rf(net);
    }
}

void ComputeFixedPriceLessManuDisc(AssessmentLine& l, double typed) {
    if (!numericCode(l)) return;
    const double percent = num(l.manuPercent) / 100;
    const double amount = num(l.manuAmount);
    const double q = typed != 0 ? typed : 1;
    const double full = num(l.fixedPrice) * q;
    // The manufacturer's amount counts per unit here.
    if (percent != 0 || amount != 0) {
        const double discount = percent != 0 ? full * percent : amount * q;
        l.amount = rf(full - discount);
        setDiscountAsGiven(l, discount);
        return;
    }
    l.amount = rf(typed * num(l.fixedPrice));
}

void ComputeAllDiscountsXEF(QList<AssessmentLine>& lines, const DiscountContext& d) {
    const XefRule rule = xefRule(d);
    for (AssessmentLine& l : lines) {
        const bool coded = !l.code.isEmpty();
        const double fixedPrice = num(l.fixedPrice);
        switch (rule) {
            case XefRule::Cash:
                if (fixedPrice == 0) {
                    offTheGross(l, d, d.discCash, true, true);
                } else if (numericCode(l)) {
                    l.amount = rf(fixedPrice * quantityOrOne(l));
                    zeroDiscount(l);
                }
                break;
            case XefRule::Employee:
                if (coded && fixedPrice == 0) {
                    offTheGross(l, d, d.discEmployee, false, true);
                } else if (numericCode(l)) {
                    l.amount = rf(fixedPrice * quantityOrOne(l));
                    zeroDiscount(l);
                }
                break;
            case XefRule::Senior:
                seniorOffTheGross(l, d);
                break;
            case XefRule::Manufacturer: {
                const double gross = num(l.grossAmount);
                if (cardOrFixedPriceLine(l, d) || gross <= 0) break;
                const double discount = discountAt(d.discCash, rf(gross / (1 + num(l.markUpOut) / 100)));
                const double cashPrice = gross - discount + rf((gross - discount) * d.vatRate / 100);
                const double manufacturers = manufacturersDiscount(l, cashPrice, quantityOrTyped(l, d));
                restoreUnitPrice(l, l.workingPrice);
                markDiscounted(l, cashPrice - manufacturers, manufacturers + discount);
                break;
            }
            case XefRule::Cards:
                if (!cardOrMdrpLine(l, d)) offTheGross(l, d, d.discCash, true, false);
                break;
            case XefRule::None:
                noneRule(l);
                break;
        }
    }
}

void ComputeMarkUpDiscount(QList<AssessmentLine>& lines, const DiscountContext& d) {
    const XefRule rule = xefRule(d);
    for (AssessmentLine& l : lines) {
        const bool coded = !l.code.isEmpty();
        const double fixedPrice = num(l.fixedPrice);
        const double gross = num(l.grossAmount);
        switch (rule) {
            case XefRule::Cash:
            case XefRule::Employee: {
                const double q = quantityOrOne(l);
                const bool cashRule = rule == XefRule::Cash;
                if (coded && fixedPrice == 0) {
                    const double price =
                        markedUpAmount(l, num(cashRule ? l.markUpCash : l.markUpEmployee), q);
                    if (gross > 0) atMarkedUpPrice(l, price);
                } else if (cashRule ? coded : numericCode(l)) {
                    l.amount = rf(fixedPrice * q);
                    zeroDiscount(l);
                }
                break;
            }
            case XefRule::Senior: {
                const double rateA = num(l.rateA);
                const double markUp = num(d.inPatient ? l.markUpSeniorIn : l.markUpSeniorOut);
                const double price =
                    rf((rateA + rateA * markUp / 100) * quantityOrOne(l)) / kSeniorVATDivisor;
                if (gross / kSeniorVATDivisor > 0)
                    markDiscounted(l, price, gross / kSeniorVATDivisor - price);
                break;
            }
            case XefRule::Manufacturer: {
                if (cardOrFixedPriceLine(l, d) || gross <= 0) break;
                const double q = quantityOrTyped(l, d);
                const double cashPrice = markedUpAmount(l, num(l.markUpCash), q);
                atMarkedUpPrice(l, cashPrice - manufacturersDiscount(l, cashPrice, q));
                break;
            }
            case XefRule::Cards:
                if (!cardOrMdrpLine(l, d) && gross > 0)
                    atMarkedUpPrice(l, markedUpAmount(l, num(l.markUpCash), quantityOrTyped(l, d)));
                break;
            case XefRule::None:
                noneRule(l);
                break;
        }
    }
}

DiscountProcedure RecomputeDiscounts(QList<AssessmentLine>& lines, const DiscountContext& d) {
    if (d.isClient("XEF")) {
        if (d.markUpGroup) {
            ComputeMarkUpDiscount(lines, d);
            return DiscountProcedure::MarkUp;
        }
        ComputeAllDiscountsXEF(lines, d);
        return DiscountProcedure::XEF;
    }
    if (d.pharmaOptDiscountType) {
        if (d.isClient("ZUNT") && d.chosen(DiscountOption::Employee)) {
            ComputeAllDiscountsZUNT(lines);
            return DiscountProcedure::EmployeeZUNT;
        }
        if (d.isClient("QIV") && d.chosen(DiscountOption::Employee)) {
            DiscountGSISItems(lines, true);
            return DiscountProcedure::GsisMember;
        }
        if (d.isClient("QIV") && d.chosen(DiscountOption::Manufacturer)) {
            DiscountGSISItems(lines, false);
            return DiscountProcedure::GsisDependent;
        }
    }
    ComputeAllDiscounts(lines, d);
    return DiscountProcedure::General;
}

}  // namespace assessment
