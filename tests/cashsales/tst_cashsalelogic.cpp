// The figures of the transcription sale without its window, with worked
// amounts: the Senior, Other and At Cost repricing, the types A and B, the
// pricing of a line at entry, the totals, the tendered cash and change, the
// rate box, and how a sale's lines split into official receipts.

#include <QTest>

#include "cashsales/CashReceipts.h"
#include "cashsales/CashSaleDiscounts.h"
#include "cashsales/CashSaleLine.h"

using namespace cashsales;

namespace {

// A line whose item was chosen: prices in, out and unit cost.
CashSaleLine item(double in, double out, double cost, double quantity, bool seniorItem,
                  const char* classification = "A") {
    // Builds a line as it stands before any option is applied. The pricing functions under test
    // read the three prices, the quantity and the flags from it.
    CashSaleLine l;
    l.code = QStringLiteral("ITEM");
    l.priceIn = in;
    l.priceOut = out;
    l.unitCost = cost;
    l.quantity = quantity;
    l.seniorItem = seniorItem;
    l.classification = QString::fromLatin1(classification);
    // The line starts at its out price with amount and gross amount equal: out 60.00 and quantity
    // 2 give 120.00 in both. A quantity of 0 leaves both at zero, which priceLine relies on.
    l.unitPrice = out;
    l.amount = out * quantity;
    l.grossAmount = l.amount;
    return l;
}

// "unit price / amount" as the cells show them, with the line's star.
QString shown(const CashSaleLine& l) {
    // An empty figure, a zero and a negative one all become empty text, so a line whose whole
    // price is discounted away reads "/" and not "0.00/0.00".
    const auto cell = [](const Figure& f) { return f && *f > 0 ? QString::number(*f, 'f', 2) : QString(); };
    return cell(l.unitPrice) + QLatin1Char('/') + cell(l.amount) +
           (l.starred ? QStringLiteral("*") : QString());
}

// The senior and employee rates are fixed at 20 and 10, so the expected figures in the tables
// depend on them. The typed rate stays 0 unless a test passes one.
DiscountOptions options(bool senior, bool other, bool atCost, double otherRate = 0) {
    DiscountOptions o;
    o.senior = senior;
    o.other = other;
    o.atCost = atCost;
    o.seniorRate = 20;
    o.employeeRate = 10;
    o.otherRate = otherRate;
    return o;
}

posting::DiscountChoice typeA(double rate) {
    posting::DiscountChoice c;
    c.typeA = true;
    c.rateA = rate;
    c.style = posting::DiscountStyle::CashSale;
    return c;
}

// The two rates are taken one after the other, not added: 200.00 less 10 % is 180.00, and that
// less 5 % is 171.00, where 15 % at once would give 170.00.
posting::DiscountChoice typeB(double one, double two) {
    posting::DiscountChoice c;
    c.rateB1 = one;
    c.rateB2 = two;
    c.style = posting::DiscountStyle::CashSale;
    return c;
}

}  // namespace

// Qt Test pairs each slot with the "_data" slot of the same name and runs it once per row. A
// renamed slot therefore needs its data slot renamed with it.
class TestCashSaleLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Senior 20 %, employee 10 %: a line that may take the senior discount
    // (in 50.00, out 60.00, cost 30.00) and one that may not, 2 of each.
    void discountItems_data() {
        QTest::addColumn<bool>("senior");
        QTest::addColumn<bool>("other");
        QTest::addColumn<bool>("atCost");
        QTest::addColumn<QString>("seniorItem");
        QTest::addColumn<QString>("plainItem");
        QTest::newRow("none") << false << false << false << "60.00/120.00"
                              << "60.00/120.00";
        // 50.00 less 20 % is 40.00, twice that is 80.00, and the line gets its star. The plain
        // item keeps the out price.
        QTest::newRow("senior: off the in-patient price") << true << false << false << "40.00/80.00*"
                                                          << "60.00/120.00";
        // 60.00 less 10 % is 54.00. This option too reaches only the line that may take the senior
        // discount.
        QTest::newRow("other: the employee rate off the price") << false << true << false << "54.00/108.00*"
                                                                << "60.00/120.00";
        // Cost alone replaces the price on both lines and sets no star.
        QTest::newRow("at cost") << false << false << true << "30.00/60.00"
                                 << "30.00/60.00";
        // The senior rate now comes off the cost: 30.00 less 20 % is 24.00. The plain item still
        // moves to cost, without a discount or a star.
        QTest::newRow("at cost under senior: off the cost") << true << false << true << "24.00/48.00*"
                                                            << "30.00/60.00";
    }
    void discountItems() {
        QFETCH(bool, senior);
        QFETCH(bool, other);
        QFETCH(bool, atCost);
        QFETCH(QString, seniorItem);
        QFETCH(QString, plainItem);
        // The two lines differ only in the senior flag, so a difference between their results can
        // come from nothing else.
        QList<CashSaleLine> lines{item(50, 60, 30, 2, true), item(50, 60, 30, 2, false)};
        DiscountItems(lines, options(senior, other, atCost));
        QCOMPARE(shown(lines[0]), seniorItem);
        QCOMPARE(shown(lines[1]), plainItem);
        // Run again, and after another option: never compounded.
        DiscountItems(lines, options(senior, other, atCost));
        // A second run that started from the discounted price would give 32.00/64.00 here instead
        // of 40.00/80.00.
        QCOMPARE(shown(lines[0]), seniorItem);
        // With every option off the line must return to its out price and lose its star, since the
        // expected text has none.
        DiscountItems(lines, options(false, false, false));
        QCOMPARE(shown(lines[0]), QStringLiteral("60.00/120.00"));
    }

    // The typed rate on the marked lines only; stars are left alone.
    void otherDiscountItems_data() {
        QTest::addColumn<bool>("senior");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("marked");
        QTest::newRow("other 10 %") << false << 10.0 << "10.80/21.60";
        QTest::newRow("other 12.5 %") << false << 12.5 << "10.50/21.00";
        // With senior ticked the base becomes the in price, but only the typed rate is taken:
        // 10.00 less 10 % is 9.00. The senior 20 % is not added to it.
        QTest::newRow("under senior: off the in-patient price") << true << 10.0 << "9.00/18.00";
        QTest::newRow("no rate") << false << 0.0 << "12.00/24.00";
        QTest::newRow("the whole price") << false << 100.0 << "/";
    }
    void otherDiscountItems() {
        QFETCH(bool, senior);
        QFETCH(double, rate);
        QList<CashSaleLine> lines{item(10, 12, 8, 2, true), item(10, 12, 8, 2, true)};
        // This flag is the mark. The second line has the same prices without it and must keep
        // 12.00/24.00.
        lines[0].discounted = true;
        // Exactly one of senior and other is ticked in each row, since the second is passed as the
        // opposite of the first.
        OtherDiscountItems(lines, options(senior, !senior, false, rate));
        // The repeat guards against compounding: 12.00 less 10 % twice would end at 9.72, not
        // 10.80.
        OtherDiscountItems(lines, options(senior, !senior, false, rate));
        QTEST(shown(lines[0]), "marked");
        QCOMPARE(shown(lines[1]), QStringLiteral("12.00/24.00"));
    }

    // Types A and B off the amount before discounts; Apply twice gives the
    // same; taking them off restores it.
    void typesAandB_data() {
        QTest::addColumn<posting::DiscountChoice>("choice");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("discount");
        QTest::newRow("B 10 % and 5 %") << typeB(10, 5) << 171.0 << 29.0;
        QTest::newRow("A 20 %") << typeA(20) << 160.0 << 40.0;
        QTest::newRow("A 12 %, a plain percentage") << typeA(12) << 176.0 << 24.0;
        // Rates of zero still mark the line as discounted, though its amount stays at 200.00.
        QTest::newRow("B 0 % and 0 %") << typeB(0, 0) << 200.0 << 0.0;
    }
    void typesAandB() {
        QFETCH(posting::DiscountChoice, choice);
        QFETCH(double, amount);
        QFETCH(double, discount);
        QList<CashSaleLine> lines{item(100, 100, 80, 2, false), CashSaleLine()};
        // The second round must again start from the gross amount of 200.00. Starting from 171.00
        // would take type B down to about 146.21.
        for (int i = 0; i < 2; ++i) {
            ComputeAllDiscounts(lines, choice);
            QCOMPARE(posting::num(lines[0].amount), amount);
            QCOMPARE(posting::num(lines[0].discount), discount);
            QVERIFY(lines[0].discounted);
            // A line without an amount is not touched.
            QVERIFY(!lines[1].amount && !lines[1].discounted);
        }
        // The line without an amount adds nothing to the totals, so they equal the first line's
        // figures. The discount text stays empty when there is no discount to show.
        const SaleTotals t = TotalCharges(lines);
        QCOMPARE(t.total, QString::number(amount, 'f', 2));
        QCOMPARE(t.showDiscount, discount > 0);
        QCOMPARE(t.discount, discount > 0 ? QString::number(discount, 'f', 2) : QString());

        // The amount comes back as the 200.00 held before discounts, and the totals stop showing a
        // discount.
        RemoveDiscounts(lines);
        QCOMPARE(posting::num(lines[0].amount), 200.0);
        QVERIFY(!lines[0].discount || discount == 0);
        QCOMPARE(TotalCharges(lines).showDiscount, false);
        QCOMPARE(TotalCharges(lines).total, QStringLiteral("200.00"));
    }

    // The price a line takes when its item or its quantity is entered, by
    // the options ticked (senior 20 %, typed other rate 10 %).
    void priceLine_data() {
        QTest::addColumn<int>("when");
        QTest::addColumn<bool>("senior");
        QTest::addColumn<bool>("other");
        QTest::addColumn<bool>("atCost");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("priced");
        // The moment of pricing travels through the table as an int and is cast back to PricedAt
        // in the test.
        const int entry = int(PricedAt::ItemEntry), commit = int(PricedAt::QuantityCommit),
                  substitute = int(PricedAt::AfterSeniorSubstitute);
        // in 10.00, out 12.00, cost 9.00, quantity 3
        QTest::newRow("entry, nothing ticked") << entry << false << false << false << false << "12.00/36.00";
        // The senior price comes off the in price: 10.00 less 20 % is 8.00, and three of them make
        // 24.00.
        QTest::newRow("entry, senior") << entry << true << false << false << false << "8.00/24.00";
        // At cost the same 20 % comes off 9.00, giving 7.20 and 21.60 for three.
        QTest::newRow("entry, senior at cost") << entry << true << false << true << false << "7.20/21.60";
        QTest::newRow("entry, other on a marked line")
            << entry << false << true << false << true << "10.80/32.40";
        // The other rate needs the line's mark; without it the out price stands.
        QTest::newRow("entry, other on an unmarked line")
            << entry << false << true << false << false << "12.00/36.00";
        // With both options ticked on a marked line, the other rate wins at this moment: 10.80,
        // not the senior 8.00.
        QTest::newRow("commit, other before senior")
            << commit << true << true << false << true << "10.80/32.40";
        QTest::newRow("commit, senior") << commit << true << false << false << true << "8.00/24.00";
        // The same ticks and mark as in the commit row above, but here the senior price wins and
        // the other rate is passed over.
        QTest::newRow("after a senior substitute, senior only")
            << substitute << true << true << false << true << "8.00/24.00";
        // After a substitute the other rate is not applied even to a marked line, so the full
        // 12.00 remains.
        QTest::newRow("after a senior substitute, no senior")
            << substitute << false << true << false << true << "12.00/36.00";
    }
    void priceLine() {
        QFETCH(int, when);
        QFETCH(bool, senior);
        QFETCH(bool, other);
        QFETCH(bool, atCost);
        QFETCH(bool, marked);
        // Quantity 0 leaves the amounts at zero, so the figures checked below can come only from
        // PriceLine and the 3.0 passed to it.
        CashSaleLine l = item(10, 12, 9, 0, true);
        l.discounted = marked;
        // The gross amount is quantity times the out price, 36.00, even when the senior price is
        // taken from the in price; at cost it is 27.00.
        PriceLine(l, 3.0, options(senior, other, atCost, 10), PricedAt(when));
        // The expected texts carry no star, so PriceLine must not set one, even at a senior price.
        QTEST(shown(l), "priced");
        // The amount before discounts is kept for the types A and B.
        QCOMPARE(posting::num(l.grossAmount), atCost ? 27.0 : 36.0);
        QCOMPARE(posting::num(l.quantity), 3.0);
    }

    void change_data() {
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("covers");
        QTest::newRow("change given") << "1,500.00"
                                      << "1,234.50"
                                      << "265.50" << true;
        QTest::newRow("exact") << "1234.5"
                               << "1,234.50"
                               << "0.00" << true;
        // Cash below the total gives empty text and not a negative change.
        QTest::newRow("short") << "1,000.00"
                               << "1,234.50"
                               << "" << false;
        QTest::newRow("grouped change") << "20000"
                                        << "1,234.50"
                                        << "18,765.50" << true;
        QTest::newRow("nothing tendered") << ""
                                          << "12.00"
                                          << "" << false;
        // Two empty boxes count as zero against zero, which is covered and gives 0.00.
        QTest::newRow("nothing to pay") << ""
                                        << ""
                                        << "0.00" << true;
    }
    void change() {
        QFETCH(QString, cash);
        QFETCH(QString, total);
        // In these rows the change is empty exactly when the cash does not cover the total, so the
        // two functions must read the boxes alike.
        QTEST(ComputeChange(cash, total), "change");
        QTEST(CashCovers(cash, total), "covers");
    }

    void tenderedCashBox() {
        // Editing drops the thousands separators and trailing zeros; leaving the box puts back the
        // separators and two decimals. Zero and text that is no figure leave it empty.
        QCOMPARE(CashWhileEditing(QStringLiteral("1,500.00")), QStringLiteral("1500"));
        QCOMPARE(CashWhileEditing(QStringLiteral("1,234.50")), QStringLiteral("1234.5"));
        QCOMPARE(CashWhenLeft(QStringLiteral("1500")), QStringLiteral("1,500.00"));
        QCOMPARE(CashWhenLeft(QStringLiteral("0")), QString());
        QCOMPARE(CashWhenLeft(QStringLiteral("abc")), QString());
    }

    void rateBox_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("up");  // "-": refused
        QTest::addColumn<QString>("down");
        QTest::addColumn<bool>("marks");
        // An empty box is left holding a space and the sign. Stepping up from it gives 1 and
        // stepping down gives empty text.
        QTest::newRow("empty") << "" << 0.0 << " %"
                               << "1 %"
                               << "" << false;
        QTest::newRow("0.4 marks nothing") << "0.4 %" << 0.4 << "0.4 %"
                                           << "1.4 %"
                                           << "" << false;
        // A rate of 1 is enough to mark lines, where 0.4 is not. One step down reaches zero, which
        // is written as empty text and not as "0 %".
        QTest::newRow("one") << " 1 % " << 1.0 << "1 %"
                             << "2 %"
                             << "" << true;
        // A step is a whole 1 and keeps the fraction: 10.5 goes to 11.5 or 9.5.
        QTest::newRow("ten and a half") << "10.5" << 10.5 << "10.5 %"
                                        << "11.5 %"
                                        << "9.5 %" << true;
        QTest::newRow("99") << "99 %" << 99.0 << "99 %"
                            << "100 %"
                            << "98 %" << true;
        QTest::newRow("100: no higher") << "100 %" << 100.0 << "100 %"
                                        << "-"
                                        << "99 %" << true;
        // A text no figure is no rate, whatever Val made of it (100, 100).
        QTest::newRow("1e2: none") << "1e2" << 0.0 << "1e2 %"
                                   << "1 %"
                                   << "" << false;
        // The text stays in the box as typed, but the steps count from a rate of 0, so up gives 1
        // %.
        QTest::newRow("&H64: none") << "&H64 %" << 0.0 << "&H64 %"
                                    << "1 %"
                                    << "" << false;
    }
    void rateBox() {
        QFETCH(QString, text);
        QFETCH(QString, up);
        QTEST(RateOf(text), "rate");
        // The text passes through the editing form first, as when the box is entered and left, so
        // "99 %" must return with a single sign.
        QTEST(RateWhenLeft(RateWhileEditing(text)), "left");
        const std::optional<QString> upped = RateUp(text);
        // A refused step returns no value, which "-" stands for here to keep it apart from a step
        // that gives empty text.
        QCOMPARE(upped.value_or(QStringLiteral("-")), up);
        QTEST(RateDown(text), "down");
        QTEST(RateMarks(text), "marks");
    }

    // Six lines to the first receipt of a group, seven to each later one;
    // medicines first, then the others, a line of no class among them.
    void receipts_data() {
        QTest::addColumn<QString>("classes");  // one letter per line, "-" no class
        QTest::addColumn<QStringList>("receipts");
        // Classes A, B and C all count as medicines, and six lines just fill the first receipt.
        QTest::newRow("six medicines") << "AAABBC" << QStringList{"M 1 2 3 4 5 6"};
        QTest::newRow("seven medicines") << "AAAAAAA" << QStringList{"M 1 2 3 4 5 6", "M 7"};
        QTest::newRow("thirteen medicines")
            << "AAAAAAAAAAAAA" << QStringList{"M 1 2 3 4 5 6", "M 7 8 9 10 11 12 13"};
        // Six and seven fill two receipts, so the fourteenth line opens a third.
        QTest::newRow("fourteen medicines")
            << "AAAAAAAAAAAAAA" << QStringList{"M 1 2 3 4 5 6", "M 7 8 9 10 11 12 13", "M 14"};
        QTest::newRow("others only") << "SSX" << QStringList{"O 1 2 3"};
        // Rows keep their 1-based places in the grid, so the medicines are 2 and 4 and the others
        // 1, 3 and 5.
        QTest::newRow("both groups, in grid order") << "SASB-" << QStringList{"M 2 4", "O 1 3 5"};
        QTest::newRow("a line of no class is sold") << "A-" << QStringList{"M 1", "O 2"};
        // 32 lines split as 6, 7, 7, 7 and 5.
        QTest::newRow("more than thirty lines")
            << QString(32, QLatin1Char('S'))
            << QStringList{"O 1 2 3 4 5 6", "O 7 8 9 10 11 12 13", "O 14 15 16 17 18 19 20",
                           "O 21 22 23 24 25 26 27", "O 28 29 30 31 32"};
    }
    void receipts() {
        QFETCH(QString, classes);
        QList<CashSaleLine> lines;
        for (const QChar c : classes) {
            CashSaleLine l;
            l.classification = c == QLatin1Char('-') ? QString() : QString(c);
            lines << l;
        }
        QStringList got;
        // Each receipt is flattened to a letter for its group and its row numbers, so a failure
        // shows the whole split at once.
        for (const cashsales::CashReceipt& r : PlanReceipts(lines)) {
            QStringList rows{r.medicine ? QStringLiteral("M") : QStringLiteral("O")};
            for (int row : r.rows) rows << QString::number(row);
            got << rows.join(QLatin1Char(' '));
        }
        QTEST(got, "receipts");
    }

    void receiptNumbers() {
        QCOMPARE(ReceiptNumberText(1234), QStringLiteral("PH00001234"));
        // The number is padded to eight digits but never cut, so nine digits make a longer text.
        QCOMPARE(ReceiptNumberText(123456789), QStringLiteral("PH123456789"));
        QCOMPARE(ReceiptRemarks(true, 20), QStringLiteral("Senior Citizen Discount ( 20%)"));
        QCOMPARE(ReceiptRemarks(false, 20), QString());
    }
};

// This main creates no GUI application, so tests added here must not use widgets.
QTEST_GUILESS_MAIN(TestCashSaleLogic)
#include "tst_cashsalelogic.moc"
