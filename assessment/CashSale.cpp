/*
 * Works out the figures and line checks of a cash sale without touching a screen. The functions
 * share no state and need no order of calls; only the item classification is read from the
 * database.
 */
#include "assessment/CashSale.h"

#include <cmath>

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"

namespace cashsale {

QString NoSaveRows(const posting::EntryLines& lines) {
    QStringList rows;
    for (int r = 1; r <= lines.lineCount(); ++r)
        if (!lines.BlankRow(r) && !lines.CanSaveRow(r)) rows << vb::Str(r);
    return rows.join(QStringLiteral(", "));
}

int BlankRows(const posting::EntryLines& lines) {
    int blank = 0;
    for (int r = 1; r <= lines.lineCount(); ++r)
        if (lines.BlankRow(r)) ++blank;
    return blank;
}

double GetTotalAmount(const QString& totalText) {
    QString text = totalText;
    // The grouping commas go first, since Val stops at the first character that is not part of a
    // number: "1,234.50" would read as 1.
    text.remove(QLatin1Char(','));
    return vb::Val(vb::Trim(text));
}

QString PadString(const QString& text, int length, const QString&) {
    if (text.size() >= length) return text;
    return QString(length - text.size(), QLatin1Char('0')) + text;
}

double Discounted(const QString& clientName, double price, double percent, double base) {
    // At price 100, 20 per cent and base 80, client QIV pays 84, the others 80.
    if (clientName == QLatin1String("QIV") && base != 0) return price - percent / 100 * base;
    return price - percent / 100 * price;
}

double RoundPrice(double price, double step) {
    const double whole = std::floor(price);
    const double fraction = price - whole;
    if (fraction == 0 || step <= 0) return price;
    if (fraction < step) return whole + step;
    // A bounded count of steps: the fraction is below 1.
    const double steps = std::ceil(fraction / step - 1e-9);
    // The small allowance in the count absorbs binary error: 10.30 at a step of 0.10 stays at
    // three steps instead of four.
    return whole + steps * step;
}

QString GetItemClassificationID(db::Connection& c, const QString& itemCode) {
    return db::sourced(QStringLiteral("mdlMain.GetItemClassificationID"), [&] {
        db::Recordset rs =
            c.call(QStringLiteral("Inventory.dbo.Pharma_GetDrugItemClassificationID"), {itemCode});
        return rs.eof() ? QString() : rs.text(QStringLiteral("ItemClassificationID"));
    });
}

}  // namespace cashsale
