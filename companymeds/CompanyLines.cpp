/*
 * Describes the grid and lines of each company screen and works out their prices. CompanyLayout
 * gives the columns and MakeCompanyLines the cells shown in them, so the two must keep the same
 * order and count for each screen. PriceCompanyLine stores the list cost and mark-up on the line,
 * which lets RepriceForGsis rebuild the price later without a new look-up. Only ListCost reads the
 * database.
 */
#include "companymeds/CompanyLines.h"

#include <QLocale>
#include <cmath>

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace companymeds {

using posting::ChargeLine;
using posting::ColumnWidth;
using posting::EditorKind;
using posting::EntryColumn;
using posting::Figure;
using posting::KeyFilter;
using posting::num;

namespace {

const QString kMoney = QStringLiteral("###0.00");

constexpr auto fixed = ColumnWidth::fixed;
constexpr auto units = [](int n, int plus = 0) { return ColumnWidth::sixteenths(n, plus); };
// A column that never takes the editor.
EntryColumn shown(ColumnWidth width) {
    return {width, true, EditorKind::Plain, 0, KeyFilter::Text};
}

}  // namespace

posting::EntryLayout CompanyLayout(CompanyScreen screen) {
    const bool in = screen == CompanyScreen::InPatient;
    posting::EntryLayout l;
    l.formatString = in ? QStringLiteral(
                              "<# |<Code |<Product Description |<Dosage Frq. |>Quantity |>Stock |>Amount "
                              "|<Remarks |< MarkUpIn |< MarkUpOut")
                        : QStringLiteral(
                              "<# |<Code |<Product Description |<Dosage Frq. |>Quantity |>Stock |>Amount "
                              "|<Remarks");
    // Only the in-patient editor is limited in length.
    const auto length = [in](int n) { return in ? n : 0; };
    // Columns 0 to 7 are common to both screens; only the editor lengths differ, being 0 (no
    // limit) for out-patients.
    l.columns = {
        shown(fixed(400)),
        {units(1, 400), false, EditorKind::LookupButton, length(20), KeyFilter::Text},
        shown(units(5)),
        {units(2), false, EditorKind::LookupButton, length(8), KeyFilter::Text},
        {units(2), false, EditorKind::Spinner, length(5), KeyFilter::Number},
        shown(units(2)),
        {units(2), true, EditorKind::Plain, 0, KeyFilter::Number},
        {units(5), false, EditorKind::Plain, 0, KeyFilter::Text},
    };
    if (in) {
        // The prices are hidden working columns; the mark-ups and the list
        // cost show when the grid is scrolled.
        l.columns += {shown(ColumnWidth()), shown(ColumnWidth()), shown(fixed(500)),
                      shown(fixed(500)),    shown(ColumnWidth()), shown(fixed(1000))};
    } else {
        // Every working column shows; the price in force takes the editor
        // (a commit there changes nothing).
        l.columns += {{fixed(1000), false, EditorKind::Plain, 0, KeyFilter::Text}};
        // Columns 9 to 15 follow the price in force in column 8, making sixteen in all;
        // MakeCompanyLines adds seven cells for them.
        for (int col = 9; col <= 15; ++col) l.columns += shown(fixed(1000));
    }
    // Must agree with the default line count of MakeCompanyLines.
    l.lines = 30;
    l.lastEditColumn = 4;
    l.homeStopColumn = 1;
    l.pageRows = 0;
    // The in-patient screen opens the editor on Esc like on any other key.
    l.escFocusesClose = !in;
    l.escOnLookupFocusesClose = true;
    return l;
}

posting::ChargeLines MakeCompanyLines(CompanyScreen screen, int lines) {
    using L = ChargeLine;
    using posting::figureCell;
    using posting::markCell;
    using posting::textCell;
    QList<posting::CellOf<L>> cells = posting::ChargeLineCells();
    if (screen == CompanyScreen::InPatient) {
        // The mark-up is listed twice on purpose, for columns 10 and 11; dropping one would shift
        // the stock answer and the list cost a column to the left.
        cells += {figureCell(&L::secondPrice), figureCell(&L::companyMarkUp), figureCell(&L::companyMarkUp),
                  textCell(&L::stockChoice), figureCell(&L::listCost)};
    } else {
        // The discount mark takes the member amount's place while the line
        // is discounted.
        const posting::CellOf<L> member = [](const L& l) {
            return l.discounted ? QStringLiteral("*") : posting::FigureText(l.gsisAmount);
        };
        cells += {member,
                  figureCell(&L::discount, kMoney),
                  figureCell(&L::grossAmount, kMoney),
                  figureCell(&L::referencePrice),
                  textCell(&L::stockChoice),
                  figureCell(&L::listCost),
                  figureCell(&L::companyMarkUp)};
    }
    return posting::ChargeLines(lines, cells, posting::CanSaveChargeLine);
}

// ---- Prices.

std::optional<double> ReadMarkUp(const QString& typed) {
    // Blanks are trimmed again once the sign is cut off: " 15 % " becomes "15 %", then "15 ", then
    // "15". No range is checked, so 0 and negative numbers are returned as values.
    QString text = typed.trimmed();
    if (text.endsWith(QLatin1Char('%'))) text = text.chopped(1).trimmed();
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // The conversion also accepts "inf" and "nan", which would spoil every price built on them.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

double MarkUpPrice(double markUp, double listCost) {
    // A mark-up of 15 on a list cost of 200 gives 0.15 x 200 + 200 = 230.
    return markUp / 100 * listCost + listCost;
}

// Sets prices only; the line's quantity and amount are left as they are.
void PriceCompanyLine(ChargeLine& line, CompanyScreen screen, const CompanyPricing& p,
                      const CompanyItem& item) {
    line.listCost = item.listCost;
    line.companyMarkUp = p.markUp;
    const double markedUp = MarkUpPrice(p.markUp, item.listCost);
    if (screen == CompanyScreen::InPatient) {
        line.unitPrice = markedUp;
        line.secondPrice = markedUp;
        return;
    }
    // Kept whichever price applies below, because RepriceForGsis charges this figure when the
    // member box is ticked later.
    line.gsisAmount = item.gsisAmount;
    if (p.accountForOutPrice) {
        // A selling price of 100 with a discount of 20 per cent gives 100 - 20 = 80. This case is
        // tested first, so it also wins over the member amount.
        const double out = item.sellingPriceOut - item.sellingPriceOut * p.discountPercent / 100;
        line.unitPrice = out;
        line.referencePrice = out;
    } else if (p.gsisMember) {
        line.unitPrice = item.gsisAmount;
    } else {
        line.unitPrice = markedUp;
        line.referencePrice = markedUp;
    }
}

void RepriceForGsis(QList<ChargeLine>& lines, bool member) {
    for (ChargeLine& l : lines) {
        // A line not yet priced has no list cost or mark-up of its own to work from.
        if (!l.priced) continue;
        if (member) {
            l.unitPrice = num(l.gsisAmount);
        } else {
            const double markedUp = MarkUpPrice(num(l.companyMarkUp), num(l.listCost));
            l.unitPrice = markedUp;
            l.referencePrice = markedUp;
        }
        // Without a quantity only the unit price changes; the amount stays as it was.
        if (num(l.quantity) <= 0) continue;
        // The product is rounded, not the unit price: 15 per cent on 9.35 is 10.7525, and three of
        // them come to 32.2575, stored as 32.26, where a price rounded first would give 32.25.
        l.amount = vb::RoundFormat(num(l.quantity) * num(l.unitPrice), 2);
        // The two may be equal only because the line discounts were taken off beforehand; the
        // discount fields are not touched here.
        l.grossAmount = l.amount;
    }
}

double ListCost(db::Connection& c, const QString& itemCode) {
    db::Recordset rs =
        c.query(QStringLiteral(
                    "SELECT COALESCE(ListCost, 0) AS ListCost FROM Inventory.tbInvMaster WHERE ItemID = ?"),
                {itemCode});
    // A cost of 0 makes the mark-up price 0 whatever the percentage, and an amount worked out from
    // it is then caught by HasZeroValueLine.
    return rs.eof() ? 0.0 : rs.number(QStringLiteral("ListCost"));
}

// ---- Checks.

bool HasZeroValueLine(const posting::ChargeLines& lines) {
    for (const ChargeLine& l : lines.lines())
        if (!l.code.isEmpty() && (num(l.quantity) == 0 || num(l.amount) == 0)) return true;
    return false;
}

}  // namespace companymeds
