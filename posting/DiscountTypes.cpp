/*
 * Works out discounts as plain arithmetic and reads the rates they use from the database. The
 * style chosen for a screen must be the same in the computation, the list text and the list value,
 * since it decides both how a rate is rounded and how type A applies it.
 */
#include "posting/DiscountTypes.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace posting {

double ComputeDiscount(const DiscountChoice& choice, double price) {
    if (choice.typeA) {
        const double r = choice.rateA;
        if (choice.style == DiscountStyle::CashSale) return price * r / 100;
        if (r == 20) return price * 20 / 100;
        // A rate of 0 is a list entry without a rate: no discount rather
        // than a division by zero.
        if (r == 0) return 0;
        return price - price / r;
    }
    // The second rate works on the remainder: 100 at 10 and 5 gives 10 + 4.50 = 14.50, not 15.
    // Only the second rate is rounded here.
    const double first = price * choice.rateB1 / 100;
    const double second = vb::Round(choice.rateB2);
    return first + (price - first) * second / 100;
}

// Each step starts from the figure already rounded: 99.99 at 15 per cent gives 14.9985, kept as
// 15.00, so the net is 84.99.
PercentTotals ApplyPercent(double gross, double percent) {
    PercentTotals t;
    t.gross = vb::RoundFormat(gross, 2);
    t.discount = vb::RoundFormat(t.gross * percent / 100, 2);
    t.net = vb::RoundFormat(t.gross - t.discount, 2);
    return t;
}

QList<double> DiscountRates(db::Connection& connection, DiscountList list) {
    const QString sql = list == DiscountList::TypeA ? QStringLiteral(
                                                          "SELECT Discount FROM Inventory.tbPharmaDiscounts "
                                                          "WHERE TypeA = ? ORDER BY COALESCE(Discount, 0)")
                                                    : QStringLiteral(
                                                          "SELECT Discount FROM Inventory.tbPharmaDiscounts "
                                                          "WHERE TypeB = ? ORDER BY COALESCE(Discount, 0)");
    // The 1 is bound to the type's flag column. Duplicate rates stay in the list.
    db::Recordset rs = connection.query(sql, {1});
    QList<double> rates;
    for (; !rs.eof(); rs.moveNext()) rates.append(rs.number(QStringLiteral("Discount")));
    return rates;
}

QString DiscountRateText(double rate, DiscountStyle style) {
    // Goes through DiscountRateValue so the text and the rate applied cannot differ.
    if (style == DiscountStyle::CashSale)
        return QString::number(DiscountRateValue(rate, style)) + QLatin1Char('%');
    return vb::Format(rate, QStringLiteral("0.00")) + QLatin1Char('%');
}

double DiscountRateValue(double rate, DiscountStyle style) {
    return style == DiscountStyle::CashSale ? vb::Round(rate) : rate;
}

}  // namespace posting
