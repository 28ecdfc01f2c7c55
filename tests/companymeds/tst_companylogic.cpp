// The company screens' lines and prices without a widget: the mark-up the
// pharmacist types, the price rules of each screen, the GSIS re-pricing,
// the zero-value check, and what the two grids show and let the editor
// open on.

#include <QTest>
#include <optional>

#include "companymeds/CompanyLines.h"
#include "posting/ChargePricing.h"
#include "posting/DiscountTypes.h"

using namespace companymeds;
using posting::ChargeLine;
using posting::Figure;

Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// The item of every price case: list cost 10.10, selling price out 20, GSIS
// member amount 8.75.
CompanyItem item() {
    CompanyItem i;
    i.listCost = 10.10;
    i.sellingPriceOut = 20;
    i.gsisAmount = 8.75;
    return i;
}

QString text(const Figure& f) {
    return posting::FigureText(f);
}

}  // namespace

class TestCompanyLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Blanks and a trailing per-cent sign are allowed; anything else that is
    // not wholly a number is no mark-up (it would have priced at its
    // leading number, or at 0).
    void markUpTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<double>>("markUp");
        const std::optional<double> none;
        QTest::newRow("whole number") << "15" << std::optional<double>(15);
        QTest::newRow("blanks around it") << "  15 " << std::optional<double>(15);
        QTest::newRow("per-cent sign") << "15%" << std::optional<double>(15);
        QTest::newRow("per-cent sign after a blank") << "12.5 %" << std::optional<double>(12.5);
        QTest::newRow("nought") << "0" << std::optional<double>(0);
        QTest::newRow("empty") << "" << none;
        QTest::newRow("blanks only") << "   " << none;
        QTest::newRow("per-cent sign alone") << "%" << none;
        QTest::newRow("letters") << "abc" << none;
        QTest::newRow("number and letters") << "15abc" << none;
        QTest::newRow("two per-cent signs") << "15%%" << none;
        QTest::newRow("comma as a point") << "2,5" << none;
    }
    void markUpTyped() {
        QFETCH(QString, typed);
        QTEST(ReadMarkUp(typed), "markUp");
    }

    // Each rule's unit price in force, the mark-up price the line keeps
    // ("" when the rule leaves it as it was), and what every line keeps.
    void prices_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<double>("markUp");
        QTest::addColumn<bool>("outPrice");
        QTest::addColumn<bool>("member");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("kept");
        // List cost 10.10 and 3 per cent: 10.403, stored unrounded.
        QTest::newRow("in-patient") << true << 3.0 << false << false << 0.0 << "10.403"
                                    << "10.403";
        QTest::newRow("in-patient, no mark-up: the list cost")
            << true << 0.0 << false << false << 0.0 << "10.1"
            << "10.1";
        // The in-patient screen knows neither out-price nor GSIS.
        QTest::newRow("in-patient ignores the out-patient rules")
            << true << 3.0 << true << true << 10.0 << "10.403"
            << "10.403";
        QTest::newRow("out-patient") << false << 3.0 << false << false << 10.0 << "10.403"
                                     << "10.403";
        QTest::newRow("out-price company: 90% of the price out, whatever the mark-up")
            << false << 3.0 << true << false << 10.0 << "18"
            << "18";
        QTest::newRow("out-price company without a discount") << false << 3.0 << true << true << 0.0 << "20"
                                                              << "20";
        QTest::newRow("GSIS member: the member amount, the kept price left alone")
            << false << 3.0 << false << true << 10.0 << "8.75"
            << "";
    }
    void prices() {
        QFETCH(bool, inPatient);
        QFETCH(double, markUp);
        QFETCH(bool, outPrice);
        QFETCH(bool, member);
        QFETCH(double, percent);
        const CompanyScreen screen = inPatient ? CompanyScreen::InPatient : CompanyScreen::OutPatient;
        ChargeLine line;
        PriceCompanyLine(line, screen, {markUp, outPrice, member, percent}, item());
        QTEST(text(line.unitPrice), "unit");
        QTEST(text(inPatient ? line.secondPrice : line.referencePrice), "kept");
        QCOMPARE(text(line.listCost), QStringLiteral("10.1"));
        QCOMPARE(line.companyMarkUp, Figure(markUp));
        QCOMPARE(text(line.gsisAmount), inPatient ? QString() : QStringLiteral("8.75"));
    }

    // The amount of a priced line: its quantity at the unrounded price, to
    // two decimals.
    void amounts_data() {
        QTest::addColumn<double>("listCost");
        QTest::addColumn<double>("markUp");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        QTest::newRow("10.00 at 15%, 3 of them") << 10.0 << 15.0 << 3.0 << 34.50;
        QTest::newRow("10.10 at 3%, 2 of them") << 10.10 << 3.0 << 2.0 << 20.81;
        QTest::newRow("no list cost") << 0.0 << 15.0 << 4.0 << 0.0;
    }
    void amounts() {
        QFETCH(double, listCost);
        QFETCH(double, markUp);
        QFETCH(double, quantity);
        ChargeLine line;
        CompanyItem i;
        i.listCost = listCost;
        PriceCompanyLine(line, CompanyScreen::InPatient, {markUp, false, false, 0}, i);
        QTEST(*posting::LineAmount(quantity, line.unitPrice, Figure()), "amount");
    }

    // Ticking the GSIS box prices every priced line at its member amount;
    // clearing it prices them again at their own list cost and mark-up,
    // whatever the mark-up box holds by then.  Lines without a quantity
    // keep their amount; unpriced lines are left alone.
    void gsisRepricing() {
        QList<ChargeLine> lines(3);
        PriceCompanyLine(lines[0], CompanyScreen::OutPatient, {15, false, false, 0}, {10.0, 20.0, 8.75});
        lines[0].priced = true;
        lines[0].quantity = 2;
        lines[0].amount = lines[0].grossAmount = 23.0;
        PriceCompanyLine(lines[1], CompanyScreen::OutPatient, {10, false, false, 0}, {4.0, 6.0, 3.0});
        lines[1].priced = true;
        lines[2].code = QStringLiteral("TYPED");

        RepriceForGsis(lines, true);
        QCOMPARE(lines[0].unitPrice, Figure(8.75));
        QCOMPARE(lines[0].amount, Figure(17.5));
        QCOMPARE(lines[0].grossAmount, Figure(17.5));
        QCOMPARE(lines[0].referencePrice, Figure(11.5));
        QCOMPARE(lines[1].unitPrice, Figure(3.0));
        QVERIFY(!lines[1].amount);
        QVERIFY(!lines[2].unitPrice);

        RepriceForGsis(lines, false);
        QCOMPARE(lines[0].unitPrice, Figure(11.5));
        QCOMPARE(lines[0].amount, Figure(23.0));
        QCOMPARE(text(lines[1].unitPrice), QStringLiteral("4.4"));
        QVERIFY(!lines[2].unitPrice);
    }

    // A line with a code and a quantity or amount of 0 (an empty amount
    // counts) stops a save; a line without a code is not looked at.
    void zeroValueLines_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<Figure>("quantity");
        QTest::addColumn<Figure>("amount");
        QTest::addColumn<bool>("zero");
        QTest::newRow("complete") << "10001" << Figure(2) << Figure(23) << false;
        QTest::newRow("quantity 0") << "10001" << Figure(0) << Figure(23) << true;
        QTest::newRow("no quantity") << "10001" << Figure() << Figure(23) << true;
        QTest::newRow("amount 0.00") << "10001" << Figure(2) << Figure(0) << true;
        QTest::newRow("no amount") << "10001" << Figure(2) << Figure() << true;
        QTest::newRow("no code") << "" << Figure() << Figure() << false;
    }
    void zeroValueLines() {
        QFETCH(QString, code);
        QFETCH(Figure, quantity);
        QFETCH(Figure, amount);
        posting::ChargeLines lines = MakeCompanyLines(CompanyScreen::OutPatient);
        lines.line(1).code = QStringLiteral("10005");
        lines.line(1).quantity = 1;
        lines.line(1).amount = 4;
        ChargeLine& l = lines.line(7);
        l.code = code;
        l.quantity = quantity;
        l.amount = amount;
        QTEST(HasZeroValueLine(lines), "zero");
    }

    // The grids: the columns each shows of a line, and the columns the
    // editor opens on (never on the working columns, whatever their width).
    void grids_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QList<int>>("editable");
        QTest::newRow("in-patient") << true << QStringList{"",
                                                           "10001",
                                                           "Amoxicillin 500 mg",
                                                           "TID",
                                                           "3",
                                                           "100",
                                                           "34.50",
                                                           "RX",
                                                           "11.5",
                                                           "11.5",
                                                           "15",
                                                           "15",
                                                           "Proceed With Transaction",
                                                           "10"}
                                    << QList<int>{1, 3, 4, 7};
        QTest::newRow("out-patient") << false << QStringList{"",
                                                             "10001",
                                                             "Amoxicillin 500 mg",
                                                             "TID",
                                                             "3",
                                                             "100",
                                                             "34.50",
                                                             "RX",
                                                             "11.5",
                                                             "8.75",
                                                             "",
                                                             "34.50",
                                                             "11.5",
                                                             "Proceed With Transaction",
                                                             "10",
                                                             "15"}
                                     << QList<int>{1, 3, 4, 7, 8};
    }
    void grids() {
        QFETCH(bool, inPatient);
        QFETCH(QStringList, cells);
        QFETCH(QList<int>, editable);
        const CompanyScreen screen = inPatient ? CompanyScreen::InPatient : CompanyScreen::OutPatient;
        posting::ChargeLines lines = MakeCompanyLines(screen);
        ChargeLine& l = lines.line(1);
        l.code = QStringLiteral("10001");
        l.description = QStringLiteral("Amoxicillin 500 mg");
        l.dosage = QStringLiteral("TID");
        l.quantity = 3;
        l.stock = 100;
        l.remarks = QStringLiteral("RX");
        l.stockChoice = QStringLiteral("Proceed With Transaction");
        PriceCompanyLine(l, screen, {15, false, false, 0}, {10.0, 20.0, 8.75});
        l.amount = l.grossAmount = 34.5;
        QStringList shown;
        for (int col = 0; col < lines.columnCount(); ++col) shown << lines.cellText(1, col);
        QCOMPARE(shown, cells);
        QVERIFY(lines.CanSaveRow(1));

        const posting::EntryLayout layout = CompanyLayout(screen);
        QCOMPARE(layout.cols(), lines.columnCount());
        QList<int> opens;
        for (int col = 0; col < layout.cols(); ++col)
            if (!layout.isExempt(col)) opens << col;
        QCOMPARE(opens, editable);
        QCOMPARE(layout.editorOf(1), posting::EditorKind::LookupButton);
        QCOMPARE(layout.editorOf(3), posting::EditorKind::LookupButton);
        QCOMPARE(layout.editorOf(4), posting::EditorKind::Spinner);
        QCOMPARE(layout.maxLengthOf(1), inPatient ? 20 : 0);

        // A discounted out-patient line shows the mark in the member column,
        // and the member amount again once the discount is off.
        if (inPatient) return;
        posting::ComputeAllDiscounts(lines.lines(), {true, 20, 0, 0});
        QCOMPARE(lines.cellText(1, 9), QStringLiteral("*"));
        QCOMPARE(lines.cellText(1, 10), QStringLiteral("6.90"));
        QCOMPARE(lines.cellText(1, 6), QStringLiteral("27.60"));
        posting::RemoveDiscounts(lines.lines());
        QCOMPARE(lines.cellText(1, 9), QStringLiteral("8.75"));
        QCOMPARE(lines.cellText(1, 6), QStringLiteral("34.50"));
    }
};

QTEST_APPLESS_MAIN(TestCompanyLogic)
#include "tst_companylogic.moc"
