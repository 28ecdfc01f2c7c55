/*
 * Prices the lines of a cash sale in place and turns the text of the cash and rate boxes into
 * figures and back. Repricing first restores a line's undiscounted price and gross amount, then
 * takes a percentage off the lines that qualify. DiscountItems and OtherDiscountItems both start
 * from that restored price, so whichever runs last replaces the other's result. The type discounts
 * work from the gross amount that repricing leaves, so they come after it. TotalCharges then reads
 * the finished lines.
 */
#include "cashsales/CashSaleDiscounts.h"

#include "assessment/CashSale.h"
#include "platform/base/PlainFigure.h"
#include "platform/base/VbValues.h"

namespace cashsales {

namespace {

using posting::num;

// Unit price and amount are each rounded from unrounded figures, never one from the other. Ten
// units at 1.11 less 20% show a unit price of 0.89 but an amount of 8.88, not 8.90.
double money(double value) {
    return vb::RoundFormat(value, 2);
}

// The two bases of a line's price: the in-patient price (base of the
// senior-citizen discount) and the out-patient price, both the unit cost
// while At Cost is ticked.
struct Bases {
    double in = 0;
    double out = 0;
};
Bases basesOf(const CashSaleLine& l, bool atCost) {
    if (atCost) return {num(l.unitCost), num(l.unitCost)};
    return {num(l.priceIn), num(l.priceOut)};
}

// The line at its undiscounted price.  The amount before discounts follows
// the price basis in force, so that types A and B, applied later, start
// from the price the line is sold at.
Bases undiscounted(CashSaleLine& l, bool atCost) {
    // Resets price, amount and gross amount only; the line's type discount and type base stay as
    // they were.
    const Bases b = basesOf(l, atCost);
    l.unitPrice = money(b.out);
    l.amount = money(l.quantityValue() * b.out);
    l.grossAmount = l.amount;
    return b;
}

void discountAt(CashSaleLine& l, double base, double rate) {
    l.unitPrice = money(Discounted(base, rate));
    l.amount = money(Discounted(l.quantityValue() * base, rate));
}

}  // namespace

double Discounted(double price, double rate) {
    return cashsale::Discounted(QString(), price, rate, 0);
}

void DiscountItems(QList<CashSaleLine>& lines, const DiscountOptions& o) {
    const double rate = o.senior ? o.seniorRate : o.other ? o.employeeRate : 0;
    for (CashSaleLine& l : lines) {
        // Done before the eligibility test, so a line that takes no discount still returns to its
        // full price.
        const Bases b = undiscounted(l, o.atCost);
        // Such a line also keeps whatever star it had.
        if (!l.seniorItem) continue;
        if (o.senior) {
            discountAt(l, b.in, rate);
            l.starred = true;
        } else if (o.other) {
            discountAt(l, b.out, rate);
            l.starred = true;
        } else {
            l.starred = false;
        }
    }
}

void OtherDiscountItems(QList<CashSaleLine>& lines, const DiscountOptions& o) {
    for (CashSaleLine& l : lines) {
        const Bases b = undiscounted(l, o.atCost);
        if (!l.discounted) continue;
        if (o.senior)
            discountAt(l, b.in, o.otherRate);
        else if (o.other)
            discountAt(l, b.out, o.otherRate);
    }
}

void ComputeAllDiscounts(QList<CashSaleLine>& lines, const posting::DiscountChoice& choice) {
    posting::DiscountLines(lines, [&choice](CashSaleLine& l) -> std::optional<posting::LineDiscount> {
        // The discount is worked out on the gross amount, not the current one, so a second run
        // does not compound it.
        const double gross = num(l.grossAmount);
        if (gross <= 0) return std::nullopt;
        l.typeBase = l.amount;
        const double discount = money(posting::ComputeDiscount(choice, gross));
        return posting::LineDiscount{gross - discount, discount};
    });
}

void RemoveDiscounts(QList<CashSaleLine>& lines) {
    posting::RemoveDiscounts(
        lines, [](const CashSaleLine& l) { return num(l.discount) > 0; },
        [](CashSaleLine& l) {
            l.amount = l.grossAmount;
            l.typeBase.reset();
        });
}

void PriceLine(CashSaleLine& l, const Figure& quantity, const DiscountOptions& o, PricedAt when) {
    l.quantity = quantity;
    const double price = o.atCost ? num(l.unitCost) : num(l.priceOut);
    const double base = o.atCost ? num(l.unitCost) : num(l.priceIn);
    l.unitPrice = money(price);
    l.amount = money(l.quantityValue() * price);
    l.grossAmount = l.amount;
    const bool senior = o.senior && l.seniorItem;
    const bool other = o.other && l.discounted;
    // Stays empty when no discount applies. The order of the tests below matters only for a line
    // that qualifies for both: with an in-patient price of 10, an out-patient price of 12, a
    // senior rate of 20 and a typed rate of 10, item entry gives 8.00 and a quantity commit 10.80.
    std::optional<double> unit;
    switch (when) {
        case PricedAt::ItemEntry:
            if (senior)
                unit = Discounted(base, o.seniorRate);
            else if (other)
                unit = Discounted(price, o.otherRate);
            break;
        case PricedAt::QuantityCommit:
            if (other)
                unit = Discounted(price, o.otherRate);
            else if (senior)
                unit = Discounted(base, o.seniorRate);
            break;
        case PricedAt::AfterSeniorSubstitute:
            if (senior) unit = Discounted(base, o.seniorRate);
            break;
    }
    // The undiscounted figures written above then stand.
    if (!unit) return;
    l.unitPrice = money(*unit);
    l.amount = money(l.quantityValue() * *unit);
}

SaleTotals TotalCharges(const QList<CashSaleLine>& lines) {
    SaleTotals t;
    t.total = cashsale::TotalCharges(lines);
    const double discount = posting::SumOf(lines, &CashSaleLine::discount);
    t.showDiscount = discount > 0;
    if (t.showDiscount) t.discount = vb::Format(discount, cashsale::kTotalMask);
    return t;
}

QString ComputeChange(const QString& cashText, const QString& totalText) {
    const double change = cashsale::GetTotalAmount(cashText) - cashsale::GetTotalAmount(totalText);
    // Rounded before the test, so a difference of -0.001 left by floating-point subtraction does
    // not count as a shortfall.
    if (money(change) < 0) return QString();
    return vb::Format(change, QStringLiteral("##,###,###0.00"));
}

bool CashCovers(const QString& cashText, const QString& totalText) {
    return cashsale::GetTotalAmount(cashText) >= cashsale::GetTotalAmount(totalText);
}

QString CashWhileEditing(const QString& text) {
    const double amount = cashsale::GetTotalAmount(text);
    // Text that gives no amount above 0 is handed back untouched, so unfinished typing is not
    // overwritten.
    return amount > 0 ? vb::CStr(amount) : text;
}

QString CashWhenLeft(const QString& text) {
    const double amount = cashsale::GetTotalAmount(text);
    return amount > 0 ? vb::Format(amount, cashsale::kTotalMask) : QString();
}

double RateOf(const QString& text) {
    return vb::PlainFigure(RateWhileEditing(text)).value_or(0);
}

QString RateWhileEditing(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char('%'));
    return vb::Trim(t);
}

// Expects text without the sign, as RateWhileEditing leaves it, since one already there is kept.
// An empty text becomes " %", which RateOf reads as 0.
QString RateWhenLeft(const QString& text) {
    return vb::Trim(text) + QStringLiteral(" %");
}

std::optional<QString> RateUp(const QString& text) {
    const double rate = RateOf(text);
    if (rate >= kMaxOtherRate) return std::nullopt;
    return vb::CStr(rate + 1) + QStringLiteral(" %");
}

QString RateDown(const QString& text) {
    const double rate = RateOf(text) - 1;
    // The lowered rate is tested too, so "1 %" gives an empty box rather than "0 %", while "1.5 %"
    // gives "0.5 %".
    if (RateOf(text) <= 0 || rate <= 0) return QString();
    return vb::CStr(rate) + QStringLiteral(" %");
}

bool RateMarks(const QString& text) {
    // A rate of 0.5 rounds to 0 and marks nothing; 0.6 rounds to 1 and does.
    return vb::Round(RateOf(text)) > 0;
}

}  // namespace cashsales
