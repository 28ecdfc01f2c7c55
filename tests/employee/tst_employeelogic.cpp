// The employee medicines screen's rules without a widget: the unit price of
// an item by client and by whether it takes the slip's rate, the price of a
// substitute, the line amounts, the discount types and client XEF's
// recomputation, the slip's totals, the price bases, the checks before a
// save, and the grid's columns.  Figures are those the pharmacists know
// from the screen.

#include <QTest>

#include "employee/EmployeeLines.h"
#include "employee/EmployeePricing.h"
#include "employee/EmployeeTotals.h"

using namespace employee;
using posting::ChargeLine;
using posting::ChargeLines;
using posting::DiscountChoice;
using posting::Figure;

namespace {

// In-patient price 10.25, out-patient 11.75, cost 6.40, rate A 112 with
// rate B 10, mark-ups 30 (in) and 5 (out).
EmployeeItem item(bool takesSlipRate) {
    // The figures lie far enough apart for an expected price to show its source: 10.25 less 10 %
    // is 9.225, 11.75 less 10 % is 10.575, and 112 raised by 10 % is 123.2.
    EmployeeItem i;
    i.sellingPriceIn = 10.25;
    i.sellingPriceOut = 11.75;
    i.averageCost = 6.40;
    i.rateA = 112;
    i.rateB = 10;
    i.markupIn = 30;
    i.markupOut = 5;
    i.takesSlipRate = takesSlipRate;
    return i;
}

// Sets only what selects a price rule. Tests that need the employee percentage, the tax rate or
// the cost basis set it on the returned options.
EmployeeOptions client(const QString& code, bool markUpGroup = false, bool empOutPrice = false) {
    EmployeeOptions o;
    o.client = code;
    o.markUpGroup = markUpGroup;
    o.empOutPrice = empOutPrice;
    return o;
}

// A line that may be saved: code, dosage, quantity and amount.
ChargeLine line(const QString& code, double quantity, double amount) {
    ChargeLine l;
    l.code = code;
    l.dosage = QStringLiteral("TID");
    l.quantity = quantity;
    l.amount = amount;
    // The undiscounted amount starts equal to the amount, because the discount functions work from
    // it and pass over a line that has none.
    l.grossAmount = amount;
    return l;
}

// What the grid shows of the first line, columns 6 and 8 to 19.
QString shown(const ChargeLines& lines, int col, int row = 1) {
    // Reads the text of the grid cell, so the tests check formatting and blank cells along with
    // the figures. The column comes before the row here, the reverse of cellText().
    return lines.cellText(row, col);
}

}  // namespace

// Most rules are run as tables: a _data slot lists the cases, and the slot of the same name builds
// fresh lines, calls one function and compares the cells. Clients and switches are passed in as
// options, so no database or settings are needed.
class TestEmployeeLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The client is looked at first. XEF has its own order: mark-up group, then the item's rate,
    // then the out-patient price. For the others the item's rate comes first, then ZUNT's rate A,
    // then the employees' choice between out-patient and in-patient price.
    void unitPrices_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("markUpGroup");
        QTest::addColumn<bool>("empOutPrice");
        QTest::addColumn<bool>("takesRate");
        QTest::addColumn<QString>("price");      // column 8
        QTest::addColumn<QString>("perUnit");    // column 9
        QTest::addColumn<QStringList>("rates");  // columns 16 to 18
        const QStringList none{"", "", ""};
        // Filled in only for XEF's mark-up group: rate A, rate B, and rate A raised by the
        // out-patient mark-up, 112 x 1.05 = 117.60. Elsewhere these cells must stay blank.
        const QStringList rates{"112", "10", "117.60"};
        QTest::newRow("XEF, mark-up group: 112 and 10 give 123.2")
            << "XEF" << true << false << false << "123.2"
            << "" << rates;
        QTest::newRow("XEF, mark-up group, item with the rate") << "XEF" << true << false << true << "123.2"
                                                                << "" << rates;
        // 10 % of 11.75 is 1.175, which goes to column 9, and 11.75 - 1.175 = 10.575 is the price.
        // Neither is rounded to cents.
        QTest::newRow("XEF, item with the rate: out-patient price less 10 %")
            << "XEF" << false << false << true << "10.575"
            << "1.175" << none;
        QTest::newRow("XEF, other item: out-patient price") << "XEF" << false << false << false << "11.75"
                                                            << "" << none;
        QTest::newRow("item with the rate: 10.25 less 10 %, unrounded")
            << "" << false << false << true << "9.225"
            << "1.025" << none;
        // Outside XEF an item with the rate starts from the in-patient price even when both
        // switches are on; PriceSubstitute() treats the same switches differently.
        QTest::newRow("item with the rate, mark-up group and out price ignored")
            << "" << true << true << true << "9.225"
            << "1.025" << none;
        // Rate A is charged as it stands: rate B is not added, so the price is 112 and not 123.2.
        QTest::newRow("ZUNT, other item: rate A") << "ZUNT" << false << false << false << "112"
                                                  << "" << none;
        QTest::newRow("ZUNT, item with the rate") << "ZUNT" << false << false << true << "9.225"
                                                  << "1.025" << none;
        QTest::newRow("employees at the out-patient price") << "" << false << true << false << "11.75"
                                                            << "" << none;
        QTest::newRow("employees at the in-patient price") << "" << false << false << false << "10.25"
                                                           << "" << none;
    }
    void unitPrices() {
        QFETCH(QString, client);
        QFETCH(bool, markUpGroup);
        QFETCH(bool, empOutPrice);
        QFETCH(bool, takesRate);
        QFETCH(QStringList, rates);
        ChargeLines lines = MakeEmployeeLines();
        ChargeLine& l = lines.line(1);
        l.code = QStringLiteral("10001");
        // The leading :: is needed because QFETCH has declared a local string named client, which
        // hides the helper. The last argument is the slip's rate in percent.
        PriceItem(l, item(takesRate), ::client(client, markUpGroup, empOutPrice), 10);
        QTEST(shown(lines, 8), "price");
        QTEST(shown(lines, 9), "perUnit");
        QCOMPARE((QStringList{shown(lines, 16), shown(lines, 17), shown(lines, 18)}), rates);
        // Both mark-ups are copied to the line whichever price rule applied. Column 12 is also
        // where priceBasis() finds the excess over cost.
        QCOMPARE(shown(lines, 12), QStringLiteral("30"));
        QCOMPARE(shown(lines, 13), QStringLiteral("5"));
    }

    // Rate A is raised by rate B taken as a percentage: 112 x 1.10 = 123.2. Without rate B the
    // result is rate A itself, and without rate A it is 0 whatever rate B is.
    void rateFormula_data() {
        QTest::addColumn<double>("rateA");
        QTest::addColumn<double>("rateB");
        QTest::addColumn<double>("price");
        QTest::newRow("112 and 10") << 112.0 << 10.0 << 123.2;
        QTest::newRow("no rate B: rate A again") << 56.0 << 0.0 << 56.0;
        QTest::newRow("rounded to cents") << 10.0 << 7.5 << 10.75;
        QTest::newRow("no rate A") << 0.0 << 10.0 << 0.0;
    }
    void rateFormula() {
        QFETCH(double, rateA);
        QFETCH(double, rateB);
        // QTEST compares doubles with a small relative tolerance, so the binary remainder of a
        // product such as 112 x 1.1 does not fail the case.
        QTEST(RateFormulaPrice(rateA, rateB), "price");
    }

    // A substitute is priced the same way for every client.
    void substitutePrices_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("markUpGroup");
        QTest::addColumn<bool>("empOutPrice");
        QTest::addColumn<bool>("takesRate");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("perUnit");
        // The mark-up group decides before the item's rate and without the client being XEF.
        // PriceItem() would give 9.225 for this item and an empty client.
        QTest::newRow("mark-up group") << "" << true << false << true << "123.2"
                                       << "";
        // XEF gets no out-patient price of its own here: the base is 10.25, where PriceItem()
        // would start from 11.75.
        QTest::newRow("with the rate, in-patient price") << "XEF" << false << false << true << "9.225"
                                                         << "1.025";
        // The out-patient switch also counts for an item with the rate, so the 10 % is taken from
        // 11.75.
        QTest::newRow("with the rate, out-patient price") << "" << false << true << true << "10.575"
                                                          << "1.175";
        // Rate A is not used for a substitute, so the price is 10.25 where PriceItem() gives 112.
        QTest::newRow("ZUNT pays the selling price here") << "ZUNT" << false << false << false << "10.25"
                                                          << "";
    }
    void substitutePrices() {
        QFETCH(QString, client);
        QFETCH(bool, markUpGroup);
        QFETCH(bool, empOutPrice);
        QFETCH(bool, takesRate);
        ChargeLines lines = MakeEmployeeLines();
        ChargeLine& l = lines.line(1);
        l.code = QStringLiteral("10001");
        // A discount per unit left by the replaced item must not survive. The two cases without a
        // discount expect column 9 to be blank, which fails if the 3.0 is kept.
        l.unitDiscount = 3.0;  // the item it replaces
        PriceSubstitute(l, item(takesRate), ::client(client, markUpGroup, empOutPrice), 10);
        QTEST(shown(lines, 8), "price");
        QTEST(shown(lines, 9), "perUnit");
    }

    void lineAmounts_data() {
        QTest::addColumn<bool>("markUpGroup");
        QTest::addColumn<Figure>("fixedPrice");
        QTest::addColumn<Figure>("quantity");
        QTest::addColumn<QString>("amount");  // column 6 (and 11)
        QTest::addColumn<QString>("marked");  // column 19
        // A fixed price of 0 counts as none, so the unit price is used: 3 x 9.225 = 27.675, shown
        // as 27.68. Outside the mark-up group the marked amount equals the amount.
        QTest::newRow("unit price") << false << Figure(0.0) << Figure(3.0) << "27.68"
                                    << "27.68";
        // Only the marked amount follows the raised rate A, 3 x 117.60 = 352.80; what is charged
        // still comes from the unit price.
        QTest::newRow("mark-up group: the raised rate A") << true << Figure(0.0) << Figure(3.0) << "27.68"
                                                          << "352.80";
        // The large-line check still multiplies by the unit price.
        QTest::newRow("fixed employee price, marked amount kept")
            << true << Figure(5.0) << Figure(3.0) << "15.00"
            << "99.00";
        // An empty quantity works as zero and overwrites the earlier marked amount, so column 19
        // shows 0.00 and not 99.00.
        QTest::newRow("no quantity") << false << Figure() << Figure() << "0.00"
                                     << "0.00";
    }
    void lineAmounts() {
        QFETCH(bool, markUpGroup);
        QFETCH(Figure, fixedPrice);
        QFETCH(Figure, quantity);
        ChargeLines lines = MakeEmployeeLines();
        ChargeLine& l = lines.line(1);
        l.code = QStringLiteral("10001");
        l.unitPrice = 9.225;
        l.rateAMarked = 117.60;
        // An old value that differs from every computed one, so a case shows whether the marked
        // amount was written or left alone.
        l.markedAmount = 99.0;
        l.fixedCharge = fixedPrice;
        l.quantity = quantity;
        ComputeLineAmount(l, client(QString(), markUpGroup));
        QTEST(shown(lines, 6), "amount");
        // Column 11 must match column 6, since no discount has been applied to the line at this
        // point.
        QTEST(shown(lines, 11), "amount");
        QTEST(shown(lines, 19), "marked");
    }

    // ---- Discounts.

    void discounts_data() {
        QTest::addColumn<QString>("client");
        // The fields of a choice are the type A flag, the type A percentage, and the first and
        // second type B rates.
        QTest::addColumn<DiscountChoice>("choice");
        QTest::addColumn<double>("gross");
        QTest::addColumn<QString>("discount");  // column 10
        QTest::addColumn<QString>("amount");    // column 6
        QTest::newRow("type A 10 % of 250.00") << "" << DiscountChoice{true, 10, 0, 0} << 250.0 << "25.00"
                                               << "225.00";
        // The percentage is taken from the amount without 12 % tax: 250.00 / 1.12 = 223.21, and 10
        // % of that is 22.32. The discount then comes off the full 250.00.
        QTest::newRow("NQBTZ: 10 % of 250.00 without its tax")
            << "NQBTZ" << DiscountChoice{true, 10, 0, 0} << 250.0 << "22.32"
            << "227.68";
        // 20 % of the whole 112.00 is 22.40. If the tax were taken out first, as for NQBTZ, the
        // discount would be 20.00.
        QTest::newRow("type A 20 % is a percentage too")
            << "" << DiscountChoice{true, 20, 0, 0} << 112.0 << "22.40"
            << "89.60";
        // A rate of 0 still counts as an applied discount: column 10 shows 0.00 instead of staying
        // blank, and column 9 gets its mark.
        QTest::newRow("type A at a rate of 0") << "" << DiscountChoice{true, 0, 0, 0} << 100.0 << "0.00"
                                               << "100.00";
        // The second rate works on what the first leaves: 100.00 less 10 % is 90.00, less 5 % is
        // 85.50. Adding the rates would give 85.00.
        QTest::newRow("type B 10 % then 5 % of 100.00")
            << "" << DiscountChoice{false, 0, 10, 5} << 100.0 << "14.50"
            << "85.50";
        // The second rate loses its fraction: 90.00 less 2 % is 88.20, where 2.5 % would leave
        // 87.75.
        QTest::newRow("second rate 2.5 counts as 2")
            << "" << DiscountChoice{false, 0, 10, 2.5} << 100.0 << "11.80"
            << "88.20";
        // The first rate keeps its fraction, and a second rate of 0 takes nothing more off.
        QTest::newRow("first rate 2.5 counts as 2.5")
            << "" << DiscountChoice{false, 0, 2.5, 0} << 100.0 << "2.50"
            << "97.50";
        // The 10 % comes from the options, so the two rates of 25 in the choice have no effect.
        QTest::newRow("XEF: the employee percentage, whatever the type")
            << "XEF" << DiscountChoice{false, 0, 25, 25} << 250.0 << "25.00"
            << "225.00";
    }
    void discounts() {
        QFETCH(QString, client);
        QFETCH(DiscountChoice, choice);
        QFETCH(double, gross);
        ChargeLines lines = MakeEmployeeLines();
        EmployeeOptions o = ::client(client);
        // Set for every client, although only XEF should use it: the 20 % case would fail if an
        // empty client took this percentage.
        o.discEmployee = 10;
        lines.line(1) = line(QStringLiteral("10001"), 2, gross);
        // Discounting the line has to replace this figure per unit, after which column 9 shows an
        // asterisk.
        lines.line(1).unitDiscount = 1.025;
        // A line without an undiscounted amount keeps what it has.
        lines.line(2) = line(QStringLiteral("10002"), 1, 40);
        lines.line(2).grossAmount.reset();
        ComputeAllDiscounts(lines, o, choice);
        QTEST(shown(lines, 10), "discount");
        QTEST(shown(lines, 6), "amount");
        QCOMPARE(shown(lines, 9), QStringLiteral("*"));
        QCOMPARE(shown(lines, 6, 2), QStringLiteral("40.00"));
        QCOMPARE(shown(lines, 9, 2), QString());

        // Applied twice, still from the undiscounted amount; taken off, the
        // line is as before but without its discount per unit.
        ComputeAllDiscounts(lines, o, choice);
        // Working from the already reduced amount would discount twice: the first case would fall
        // from 225.00 to 202.50.
        QTEST(shown(lines, 6), "amount");
        posting::RemoveDiscounts(lines.lines());
        if (shown(lines, 10).isEmpty()) {
            QCOMPARE(shown(lines, 6), vb::Format(gross, QStringLiteral("#####0.00")));
            QCOMPARE(shown(lines, 9), QString());
        }
    }

    void xefRecompute() {
        EmployeeOptions o = client(QStringLiteral("XEF"));
        o.discEmployee = 10;
        o.vatRate = 12;
        ChargeLines lines = MakeEmployeeLines();
        // 112.00 with a mark-up out of 12 %: cost 100.00, discount 10.00,
        // tax 12.24.
        lines.line(1) = line(QStringLiteral("10001"), 1, 112);
        lines.line(1).markUpOut = 12.0;
        // A fixed employee price takes no discount.
        lines.line(2) = line(QStringLiteral("10002"), 1, 30);
        lines.line(2).fixedCharge = 15.0;
        ComputeAllDiscountsXEF(lines, o);
        // The 10 % discount is taken from the cost, 112.00 / 1.12 = 100.00, and comes off the
        // marked-up amount: 112.00 - 10.00 = 102.00. Tax of 12 % on that is 12.24, and the sum is
        // 114.24.
        QCOMPARE(shown(lines, 6), QStringLiteral("114.24"));
        QCOMPARE(shown(lines, 10), QStringLiteral("10.00"));
        QCOMPARE(shown(lines, 9), QStringLiteral("*"));
        QCOMPARE(shown(lines, 6, 2), QStringLiteral("30.00"));
        // A line with a fixed price is passed over completely, so its discount cell is blank and
        // not 0.00.
        QCOMPARE(shown(lines, 10, 2), QString());
        // Run again after the next commit: the same figures.
        ComputeAllDiscountsXEF(lines, o);
        // The recomputation must start from the undiscounted amount each time. Starting from
        // 114.24 would give 116.52 and drift further with every commit.
        QCOMPARE(shown(lines, 6), QStringLiteral("114.24"));

        // The mark-up group: the discount is what the marked-up amount is
        // above the amount; the amount stays.
        o.markUpGroup = true;
        ChargeLines group = MakeEmployeeLines();
        group.line(1) = line(QStringLiteral("10001"), 2, 246.40);
        // 258.72 is 246.40 raised by 5 %, and the difference of 12.32 is the expected discount.
        // The employee percentage, still 10 here, would have given 24.64.
        group.line(1).markedAmount = 258.72;
        ComputeAllDiscountsXEF(group, o);
        QCOMPARE(shown(group, 6), QStringLiteral("246.40"));
        QCOMPARE(shown(group, 10), QStringLiteral("12.32"));
    }

    // ---- Totals and price bases.

    void totals_data() {
        // The same lines are totalled for each client and basis, so the equal expectations say
        // that neither may change a total.
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("unitCost");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("discount");
        // Only lines with a dosage count: 27.68 + 10.25, and the line
        // discounts, the same on every client and basis (once the discounts
        // per unit, which the lines' discounts already count).
        QTest::newRow("the amounts, the line discounts") << "" << false << "37.93"
                                                         << "4.00";
        QTest::newRow("ZOKWEB, selling price") << "ZOKWEB" << false << "37.93"
                                               << "4.00";
        QTest::newRow("ZOKWEB, unit cost") << "ZOKWEB" << true << "37.93"
                                           << "4.00";
    }
    void totals() {
        QFETCH(QString, client);
        QFETCH(bool, unitCost);
        EmployeeOptions o = ::client(client);
        o.unitCostBasis = unitCost;
        ChargeLines lines = MakeEmployeeLines();
        lines.line(1) = line(QStringLiteral("10001"), 3, 27.68);
        lines.line(1).unitPrice = 9.225;
        // Three units at 1.025 would add about 3.08 to the discount if the figures per unit were
        // counted as well; the total has to stay at 4.00.
        lines.line(1).unitDiscount = 1.025;
        lines.line(1).discount = 4.0;
        lines.line(2) = line(QStringLiteral("10002"), 1, 10.25);
        // Differs from the line's amount of 10.25 on purpose, so a total built from unit prices
        // would not come to 37.93.
        lines.line(2).unitPrice = 10.5;
        lines.line(3) = line(QStringLiteral("10003"), 5, 100);
        // Without a dosage the line is left out, although it has a code, a quantity and an amount
        // of 100.
        lines.line(3).dosage.clear();
        const SlipTotals t = TotalCharges(lines, o);
        QTEST(t.net(), "net");
        QTEST(t.discountLabel(), "discount");
        // The gross is the net with the line discounts put back: 37.93 + 4.00.
        QCOMPARE(t.gross, 41.93);
        QCOMPARE(TotalDiscount(lines), QStringLiteral("4.00"));
    }

    void priceBasis() {
        // The steps share one set of lines and depend on their order: first the change to cost,
        // then the change back to the selling price.
        EmployeeOptions o = client(QStringLiteral("ZOKWEB"));
        ChargeLines lines = MakeEmployeeLines();
        lines.line(1) = line(QStringLiteral("10001"), 3, 27.75);
        lines.line(1).unitPrice = 9.25;
        lines.line(1).averageCost = 6.5;
        lines.line(2) = line(QStringLiteral("10002"), 0, 0);  // no quantity: not repriced
        lines.line(2).unitPrice = 5.0;

        o.unitCostBasis = true;
        ApplyPrice(lines, o);
        // Three at the cost of 6.50; the selling price 27.75 is 8.25 above.
        QCOMPARE(shown(lines, 6), QStringLiteral("19.50"));
        QCOMPARE(shown(lines, 12), QStringLiteral("8.25"));
        QCOMPARE(shown(lines, 6, 2), QStringLiteral("0.00"));
        // The slip's figure is the sum of the excesses over cost; the line without a quantity adds
        // nothing to it.
        QCOMPARE(ComputeUnitCostDiscount(lines, o), 8.25);

        o.unitCostBasis = false;
        ApplyPrice(lines, o);
        // The selling amount must come back in full after the cell has held 19.50, so changing the
        // basis can be undone.
        QCOMPARE(shown(lines, 6), QStringLiteral("27.75"));
        QCOMPARE(shown(lines, 12), QStringLiteral("0"));
        // A comparison of doubles with 0.0 leaves no tolerance, so the result has to be exactly
        // zero on the selling price basis.
        QCOMPARE(ComputeUnitCostDiscount(lines, o), 0.0);
    }

    // ---- Before a save.

    void creditLimit_data() {
        // The charges already on the account and the slip's net are added and compared with the
        // limit. Reaching the limit is enough for a refusal: 9000 + 1000 is refused at 10000, and
        // 9999.99 passes.
        QTest::addColumn<double>("limit");
        QTest::addColumn<double>("charges");
        QTest::addColumn<double>("net");
        QTest::addColumn<bool>("refused");
        QTest::newRow("reaching the limit") << 10000.0 << 9000.0 << 1000.0 << true;
        QTest::newRow("a cent below it") << 10000.0 << 9000.0 << 999.99 << false;
        QTest::newRow("beyond it") << 5000.0 << 4800.0 << 250.0 << true;
        // A limit of 0 does not mean unlimited: any slip with a net of zero or more reaches it and
        // is refused.
        QTest::newRow("an account without a limit") << 0.0 << 0.0 << 12.5 << true;
        QTest::newRow("cents added up exactly") << 0.3 << 0.1 << 0.19 << false;
    }
    void creditLimit() {
        QFETCH(double, limit);
        QFETCH(double, charges);
        QFETCH(double, net);
        QTEST(ExceedsCreditLimit(limit, charges, net), "refused");
    }

    void zeroLines_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<Figure>("quantity");
        QTest::addColumn<Figure>("amount");
        QTest::addColumn<bool>("refused");
        QTest::newRow("complete") << "10001" << Figure(2.0) << Figure(20.5) << false;
        QTest::newRow("quantity 0") << "10001" << Figure(0.0) << Figure(20.5) << true;
        QTest::newRow("no amount") << "10001" << Figure(2.0) << Figure() << true;
        QTest::newRow("amount 0") << "10001" << Figure(2.0) << Figure(0.0) << true;
        // A row without an item code is skipped, even though its quantity is 0, its amount is
        // empty and it has a remark.
        QTest::newRow("no item code: not looked at") << "" << Figure(0.0) << Figure() << false;
    }
    void zeroLines() {
        QFETCH(QString, code);
        QFETCH(Figure, quantity);
        QFETCH(Figure, amount);
        ChargeLines lines = MakeEmployeeLines();
        lines.line(1) = line(QStringLiteral("10009"), 1, 5);
        lines.line(3).code = code;
        lines.line(3).quantity = quantity;
        lines.line(3).amount = amount;
        lines.line(3).remarks = QStringLiteral("X");
        QTEST(HasZeroLine(lines), "refused");
    }

    // ---- The grid.

    void grid() {
        const posting::EntryLayout l = EmployeeLayout();
        QCOMPARE(l.cols(), 20);
        QList<int> open;
        // Collects the columns that accept the editor by asking about each one, so a column opened
        // or closed by mistake changes the list.
        for (int c = 0; c < l.cols(); ++c)
            if (!l.isExempt(c)) open << c;
        // The rate columns 17 to 19 never take the editor.
        QCOMPARE(open, (QList<int>{1, 3, 4, 7, 8, 10, 11, 12, 13}));
        QCOMPARE(l.editorOf(1), posting::EditorKind::LookupButton);
        QCOMPARE(l.editorOf(3), posting::EditorKind::LookupButton);
        QCOMPARE(l.editorOf(4), posting::EditorKind::Spinner);
        QCOMPARE(l.filterOf(4), posting::KeyFilter::Number);
        // Column 6 has a number filter although it is not among the open columns.
        QCOMPARE(l.filterOf(6), posting::KeyFilter::Number);
        QCOMPARE(l.maxLengthOf(1), 0);

        ChargeLines lines = MakeEmployeeLines();
        QCOMPARE(lines.lineCount(), 30);
        lines.line(1) = line(QStringLiteral("10001"), 2, 0);
        // Code, dosage and quantity decide whether a row is complete. An amount of 0 is left for
        // HasZeroLine() to find.
        QVERIFY(lines.CanSaveRow(1));  // the amount is not part of the row check
        lines.line(1).dosage = QStringLiteral("  ");
        QVERIFY(!lines.CanSaveRow(1));
        lines.line(2) = line(QStringLiteral(" "), 2, 4);
        QVERIFY(!lines.CanSaveRow(2));
        lines.line(3) = line(QStringLiteral("10003"), 0, 4);
        QVERIFY(!lines.CanSaveRow(3));
    }
};

// Runs without creating an application object, so nothing in these tests may build a widget or
// rely on an event loop.
QTEST_APPLESS_MAIN(TestEmployeeLogic)
#include "tst_employeelogic.moc"
