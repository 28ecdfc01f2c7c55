// The take-home lines' rules that need no database: prices and amounts,
// what the cells show, the row and form checks, the senior-citizen toggle
// and the checks of the save.

#include <QTest>

#include "unitdose/TakeHomeLine.h"

using namespace takehome;

namespace {

// A line as the load leaves it: an item, a dosage, a quantity issued and an
// amount.
TakeHomeLine line(const QString& code, double issued, double amount, double stock = 100) {
    TakeHomeLine l;
    l.number = 1;
    l.code = code;
    l.description = code + QStringLiteral(" 500 mg tablet");
    l.dosage = QStringLiteral("OD");
    l.requested = issued;
    l.issued = issued;
    l.stock = stock;
    l.amount = amount;
    l.amountFormat = QStringLiteral("#####0.00");
    return l;
}

TakeHomeLines linesOf(const QList<TakeHomeLine>& list) {
    TakeHomeLines lines;
    lines.setLineCount(std::max<int>(1, int(list.size())));
    for (int i = 0; i < list.size(); ++i) lines.line(i + 1) = list.at(i);
    return lines;
}

}  // namespace

class TestTakeHomeLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- Prices: the load's amount and the unit price by the hospital's
    // rules, and the amount entry computes.
    void loadedPrices_data() {
        QTest::addColumn<bool>("socialize");
        QTest::addColumn<bool>("markUpGroup");
        QTest::addColumn<double>("roomMarkUp");
        QTest::addColumn<double>("fixedCharge");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("unitPrice");  // as column 9 shows it
        QTest::addColumn<QString>("amount");     // as column 7 shows it
        // In-patient price 100, rate A 10 with a mark-up of 25 per cent.
        QTest::newRow("in-patient price") << false << false << 0.0 << 0.0 << 3.0 << "100"
                                          << "300.00";
        QTest::newRow("fixed charge") << false << false << 0.0 << 12.5 << 4.0 << "100"
                                      << "50.00";
        QTest::newRow("fixed charge before the mark-up group")
            << false << true << 0.0 << 12.5 << 4.0 << "12.50"
            << "50.00";
        QTest::newRow("mark-up group") << false << true << 0.0 << 0.0 << 3.0 << "12.50"
                                       << "37.50";
        QTest::newRow("room mark-up") << true << false << 20.0 << 0.0 << 2.0 << "120"
                                      << "240.00";
        QTest::newRow("room mark-up before the mark-up group") << true << true << 20.0 << 0.0 << 2.0 << "120"
                                                               << "240.00";
        QTest::newRow("room without a mark-up") << true << false << 0.0 << 0.0 << 2.0 << "100"
                                                << "200.00";
        QTest::newRow("mark-ups off, room mark-up known") << false << false << 20.0 << 0.0 << 2.0 << "100"
                                                          << "200.00";
    }
    void loadedPrices() {
        QFETCH(bool, socialize);
        QFETCH(bool, markUpGroup);
        QFETCH(double, roomMarkUp);
        QFETCH(double, fixedCharge);
        QFETCH(double, quantity);
        QFETCH(QString, unitPrice);
        QFETCH(QString, amount);
        const PriceRules rules{socialize, markUpGroup, roomMarkUp};
        const ItemPrices item{100, 10, 25};
        TakeHomeLine l = line(QStringLiteral("A"), quantity, 0);
        setUnitPrice(l, UnitPriceOf(rules, item));
        setAmount(l, LoadedAmount(rules, item, quantity, fixedCharge));
        const TakeHomeLines lines = linesOf({l});
        QCOMPARE(lines.cellText(1, 9), unitPrice);
        QCOMPARE(lines.cellText(1, 21), unitPrice);
        QCOMPARE(lines.cellText(1, 7), amount);
    }

    // An out-patient's lines (a visit's), by the out-patient rules: the
    // account's out-patient price flag picks the price and the mark-up; a
    // visit has no room, so no room mark-up.
    void outPatientPrices_data() {
        QTest::addColumn<bool>("outPrice");
        QTest::addColumn<bool>("markUpGroup");
        QTest::addColumn<double>("fixedCharge");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("companyPriced");
        // In-patient price 100, out-patient 90; rate A 10, marked up 25 per
        // cent for in-patients and 40 for out-patients; company rate 80.
        QTest::newRow("in-patient price") << false << false << 0.0 << 3.0 << "100"
                                          << "300.00" << false;
        QTest::newRow("account at the out-patient price") << true << false << 0.0 << 3.0 << "90"
                                                          << "270.00" << false;
        QTest::newRow("mark-up group") << false << true << 0.0 << 3.0 << "12.50"
                                       << "37.50" << false;
        QTest::newRow("mark-up group, out-patient price") << true << true << 0.0 << 3.0 << "14.00"
                                                          << "42.00" << false;
        QTest::newRow("fixed charge") << true << false << 12.5 << 4.0 << "90"
                                      << "50.00" << false;
        // As the out-patient request screen prices a KVLH company's patient.
        QTest::newRow("company rate") << true << false << 0.0 << 3.0 << "80"
                                      << "240.00" << true;
        QTest::newRow("mark-up group before the company rate") << true << true << 0.0 << 3.0 << "14.00"
                                                               << "42.00" << true;
    }
    void outPatientPrices() {
        QFETCH(bool, outPrice);
        QFETCH(bool, markUpGroup);
        QFETCH(double, fixedCharge);
        QFETCH(double, quantity);
        QFETCH(QString, unitPrice);
        QFETCH(QString, amount);
        QFETCH(bool, companyPriced);
        PriceRules rules{true, markUpGroup, 20};
        rules.outPatient = true;
        rules.outPrice = outPrice;
        rules.companyPriced = companyPriced;
        QVERIFY(!rules.roomPriced());
        ItemPrices item{100, 10, 25};
        item.sellingPriceOut = 90;
        item.markupOut = 40;
        item.rateB = 80;
        TakeHomeLine l = line(QStringLiteral("A"), quantity, 0);
        setUnitPrice(l, UnitPriceOf(rules, item));
        setAmount(l, LoadedAmount(rules, item, quantity, fixedCharge));
        const TakeHomeLines lines = linesOf({l});
        QCOMPARE(lines.cellText(1, 9), unitPrice);
        QCOMPARE(lines.cellText(1, 7), amount);
    }

    // Entry's amount: the fixed charge when the item has one, else the unit
    // price; an amount below 1 shows no digit before the point.
    void entryAmounts_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<double>("fixedCharge");
        QTest::addColumn<bool>("hasFixedCharge");
        QTest::addColumn<QString>("shown");
        QTest::newRow("price") << 3.0 << 12.5 << 0.0 << false << "37.50";
        QTest::newRow("below one") << 1.0 << 0.5 << 0.0 << false << "0.50";
        QTest::newRow("fixed charge below one") << 1.0 << 10.0 << 0.5 << true << "0.50";
        QTest::newRow("fixed charge") << 4.0 << 10.0 << 12.5 << true << "50.00";
        // The charge the catalogue no longer has is not used.
        QTest::newRow("charge left on the line") << 4.0 << 10.0 << 12.5 << false << "40.00";
    }
    void entryAmounts() {
        QFETCH(double, quantity);
        QFETCH(double, unitPrice);
        QFETCH(double, fixedCharge);
        QFETCH(bool, hasFixedCharge);
        QFETCH(QString, shown);
        TakeHomeLine l = line(QStringLiteral("A"), quantity, 0);
        setAmount(l, EntryAmount(quantity, unitPrice, fixedCharge, hasFixedCharge));
        QCOMPARE(linesOf({l}).cellText(1, 7), shown);
    }

    // ---- What a line shows.
    void cancelledLineCells() {
        TakeHomeLine l = line(QStringLiteral("LOSA50"), 30, 420);
        l.remarks = QStringLiteral("Take-home, 1 month");
        CancelLine(l);
        const TakeHomeLines lines = linesOf({l});
        QStringList cells;
        for (int c = 0; c <= 8; ++c) cells << lines.cellText(1, c);
        QCOMPARE(cells, QStringList({"1", "LOSA50", "LOSA50 500 mg tablet", "CANCELLED", "XXX", "XXX", "XXX",
                                     "XXX", "CANCELLED"}));
        QCOMPARE(lines.line(1).discountMark, DiscountMark::Cancelled);
        // Cancelled lines count for nothing in the total.
        QCOMPARE(lines.amountTotal(), 0.0);
    }

    // A cancelled line is settled as a scan settles it, however it was
    // cancelled (Cancel Request, or the scan's question): under bar-code
    // checking it is ticked, whatever its scan had come to; without it,
    // nothing is.
    void cancelledLineIsTicked_data() {
        QTest::addColumn<int>("scan");  // ScanState before
        QTest::addColumn<int>("mark");  // ScanMark before
        QTest::addColumn<QString>("column27");
        QTest::addColumn<int>("markAfter");
        QTest::newRow("no bar-code checking")
            << int(ScanState::None) << int(ScanMark::None) << "" << int(ScanMark::None);
        QTest::newRow("not scanned yet")
            << int(ScanState::Unverified) << int(ScanMark::Unchecked) << "1" << int(ScanMark::Checked);
        QTest::newRow("scanned wrong")
            << int(ScanState::Unverified) << int(ScanMark::Wrong) << "1" << int(ScanMark::Checked);
        QTest::newRow("in its scan's check")
            << int(ScanState::Checking) << int(ScanMark::Unchecked) << "1" << int(ScanMark::Checked);
    }
    void cancelledLineIsTicked() {
        QFETCH(int, scan);
        QFETCH(int, mark);
        QFETCH(QString, column27);
        QFETCH(int, markAfter);
        TakeHomeLine l = line(QStringLiteral("METF500"), 60, 300);
        l.scan = ScanState(scan);
        l.scanMark = ScanMark(mark);
        CancelLine(l);
        QCOMPARE(linesOf({l}).cellText(1, 27), column27);
        QCOMPARE(int(l.scanMark), markAfter);
        QVERIFY(CanSaveTakeHomeLine(l, scan != int(ScanState::None)));
    }

    // After a save another workstation overtook: a line issued in full or
    // cancelled elsewhere goes, one under which a part was issued elsewhere
    // shows what the list leaves of it, the lines cancelled or posted here
    // stay, an untouched request's edited line stays as edited, a request
    // listed since follows, and the lines are numbered again.
    void linesLeftAfterAnOvertakenSave() {
        const auto request = [](const char* number, double issued, double before) {
            TakeHomeLine l = line(QStringLiteral("AMLO5"), issued, issued * 8.5);
            l.requestNumber = QLatin1String(number);
            l.issuedBefore = before;
            return l;
        };
        TakeHomeLine gone = request("H1", 30, 0), cancelled = request("H2", 10, 0),
                     posted = request("H3", 5, 0), part = request("H4", 12, 0), edited = request("H5", 7, 0);
        CancelLine(cancelled);
        posted.posted = true;
        TakeHomeLine partLeft = request("H4", 20, 10), editedListed = request("H5", 30, 0),
                     sent = request("H6", 4, 0);
        partLeft.number = 1;
        const QList<TakeHomeLine> left =
            TakeHomeLinesLeft({gone, cancelled, posted, part, edited}, {partLeft, editedListed, sent});
        QStringList shown;
        for (const TakeHomeLine& l : left)
            shown << QStringLiteral("%1 %2 %3").arg(l.number).arg(l.requestNumber).arg(num(l.issued));
        QCOMPARE(shown, QStringList({"1 H2 10", "2 H3 5", "3 H4 20", "4 H5 7", "5 H6 4"}));
        QVERIFY(left.at(0).cancelled);
        QVERIFY(left.at(1).posted);
        QCOMPARE(left.at(2).issuedBefore, 10.0);
    }

    // The marks a line's looks carry along the line.
    void marks() {
        TakeHomeLine l = line(QStringLiteral("COTRI"), 1, 10);
        l.fixedPriceMark = true;
        l.antibioticColour = QStringLiteral("49152");
        l.nonMedicare = true;
        const TakeHomeLines lines = linesOf({l});
        QCOMPARE(lines.cellLook(1, 1), (posting::CellLook{true, 0xC000, 0xC0E0FF}));
        QCOMPARE(lines.cellLook(1, 3), (posting::CellLook{false, 0xFF, 0xC0E0FF}));
        QCOMPARE(lines.cellLook(1, 20), (posting::CellLook{false, 0xFF, std::nullopt}));
        QCOMPARE(lines.cellLook(1, 24), posting::CellLook{});
        QCOMPARE(linesOf({line(QStringLiteral("A"), 1, 1)}).cellLook(1, 1), posting::CellLook{});
    }

    // ---- The row and form checks.
    void rowChecks_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("scanning");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("complete") << "" << false << true;
        QTest::newRow("no dosage") << "dosage" << false << false;
        QTest::newRow("nothing issued") << "issued" << false << false;
        QTest::newRow("no amount") << "amount" << false << false;
        QTest::newRow("cancelled") << "cancel" << false << true;
        QTest::newRow("scanning, not verified") << "" << true << false;
        QTest::newRow("scanning, accepted") << "scanned" << true << true;
        QTest::newRow("scanning, cancelled") << "cancel" << true << true;
    }
    void rowChecks() {
        QFETCH(QString, change);
        QFETCH(bool, scanning);
        QFETCH(bool, canSave);
        TakeHomeLine l = line(QStringLiteral("A"), 2, 20);
        if (scanning) l.scan = ScanState::Unverified;
        if (change == QLatin1String("dosage")) l.dosage = QStringLiteral("  ");
        if (change == QLatin1String("issued")) l.issued = 0.0;
        if (change == QLatin1String("amount")) l.amount.reset();
        if (change == QLatin1String("cancel")) CancelLine(l);
        if (change == QLatin1String("scanned")) l.scan = ScanState::Accepted;
        TakeHomeLines lines = linesOf({l, line(QStringLiteral("B"), 1, 5)});
        lines.line(2).scan = scanning ? ScanState::Accepted : ScanState::None;
        lines.checkBarCode = scanning;
        QCOMPARE(lines.CanSaveRow(1), canSave);
        // The screen may be saved only when every line may.
        QCOMPARE(lines.CanSave(), canSave);
    }

    // A grid of one blank line counts as one to save (and a blank line never
    // passes the row check).
    void blankGridCanBeSaved() {
        const TakeHomeLines lines;
        QCOMPARE(lines.lineCount(), 1);
        QVERIFY(lines.BlankRow(1));
        QVERIFY(!lines.CanSaveRow(1));
        QVERIFY(lines.CanSave());
        QVERIFY(!lines.CheckUnPrinted());
        QVERIFY(!HasZeroValue(lines));
        QVERIFY(!HasLargeAmount(lines));
        QVERIFY(!StockRefusal(lines));
    }

    void waitingLines() {
        TakeHomeLines lines = linesOf({line(QStringLiteral("A"), 1, 1), line(QStringLiteral("B"), 1, 1)});
        QVERIFY(lines.CheckUnPrinted());
        lines.line(1).posted = true;
        QVERIFY(lines.CheckUnPrinted());
        CancelLine(lines.line(2));
        QVERIFY(!lines.CheckUnPrinted());
    }

    void duplicates() {
        const TakeHomeLines lines =
            linesOf({line(QStringLiteral("Zinc20s"), 1, 1), line(QStringLiteral("B"), 1, 1)});
        QVERIFY(lines.isDuplicate(2, QStringLiteral(" ZINC20S ")));
        // The line itself is no duplicate of its own code.
        QVERIFY(!lines.isDuplicate(1, QStringLiteral("ZINC20S")));
    }

    // ---- The senior-citizen discount.
    void seniorDiscount_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("discounted");
        QTest::newRow("20 per cent") << 20.0 << 80.0;
        QTest::newRow("whole amount") << 100.0 << 0.0;
    }
    void seniorDiscount() {
        QFETCH(double, percent);
        QFETCH(double, discounted);
        TakeHomeLine l = line(QStringLiteral("A"), 1, 100);
        ToggleSeniorDiscount(l, percent);
        QCOMPARE(num(l.amount), discounted);
        QCOMPARE(num(l.oldAmount), 100.0);
        QVERIFY(l.seniorDiscounted);
        QCOMPARE(l.discountMark, DiscountMark::On);
        QCOMPARE(linesOf({l}).cellText(1, 14), QStringLiteral("*"));
        ToggleSeniorDiscount(l, percent);
        QCOMPARE(num(l.amount), 100.0);
        QVERIFY(!l.seniorDiscounted);
        QCOMPARE(linesOf({l}).cellText(1, 7), QStringLiteral("100.00"));

        TakeHomeLine cancelled = line(QStringLiteral("A"), 1, 100);
        CancelLine(cancelled);
        ToggleSeniorDiscount(cancelled, percent);
        QVERIFY(!cancelled.seniorDiscounted);
    }

    // A line given a new amount (a quantity committed, an item replaced, a
    // price changed) after its discount was taken off keeps the discount;
    // putting it back gives the new amount, not the new amount grossed up.
    void newAmountWhileDiscounted_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("charged");
        QTest::addColumn<double>("putBack");
        QTest::newRow("20 per cent") << 20.0 << 120.0 << 150.0;
        QTest::newRow("whole amount") << 100.0 << 0.0 << 150.0;
    }
    void newAmountWhileDiscounted() {
        QFETCH(double, percent);
        TakeHomeLine l = line(QStringLiteral("A"), 1, 100);
        ToggleSeniorDiscount(l, percent);
        setAmount(l, EntryAmount(3, 50, 0, false));
        QTEST(num(l.amount), "charged");
        QCOMPARE(num(l.oldAmount), 150.0);
        QCOMPARE(linesOf({l}).cellText(1, 14), QStringLiteral("*"));
        ToggleSeniorDiscount(l, percent);
        QTEST(num(l.amount), "putBack");
        QVERIFY(!l.seniorDiscounted);
    }

    // ---- The checks of the save.
    void largeAmounts_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("large");
        QTest::newRow("5000.00") << 5000.00 << false;
        QTest::newRow("5000.01") << 5000.01 << true;
    }
    void largeAmounts() {
        QFETCH(double, amount);
        QFETCH(bool, large);
        TakeHomeLines lines =
            linesOf({line(QStringLiteral("A"), 1, amount), line(QStringLiteral("B"), 1, 9999)});
        CancelLine(lines.line(2));
        QCOMPARE(HasLargeAmount(lines), large);
    }

    void stockRefusals_data() {
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("issued");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("enough") << 10.0 << 10.0 << "";
        QTest::newRow("short")
            << 9.0 << 10.0
            << "A 500 mg tablet ==> Stock is not available to fill Prescription. Please enter "
               "quantity not greater than the stock onhand.";
        QTest::newRow("none left")
            << 0.0 << 10.0
            << "A 500 mg tablet has no stocks left. The system can't process the specified "
               "item. Please Cancel / Delay Item.";
    }
    void stockRefusals() {
        QFETCH(double, stock);
        QFETCH(double, issued);
        QFETCH(QString, refusal);
        // A cancelled line before it is not looked at.
        TakeHomeLines lines =
            linesOf({line(QStringLiteral("X"), 5, 5, 0), line(QStringLiteral("A"), issued, 10, stock)});
        CancelLine(lines.line(1));
        QCOMPARE(StockRefusal(lines).value_or(QString()), refusal);
    }

    void zeroValues() {
        TakeHomeLines lines = linesOf({line(QStringLiteral("A"), 1, 10), line(QStringLiteral("B"), 0, 10)});
        QVERIFY(HasZeroValue(lines));
        CancelLine(lines.line(2));
        QVERIFY(!HasZeroValue(lines));
        lines.line(1).amount = 0.0;
        QVERIFY(HasZeroValue(lines));
    }

    // ---- Texts.
    void refillQuestion() {
        QVERIFY(!MoreThanRefill(3, 3));
        QVERIFY(MoreThanRefill(3, 3.5));
        QVERIFY(MoreThanRefill(0, 1));
        QCOMPARE(RefillQuestion(3),
                 QStringLiteral(
                     "Quantity of item to be dispensed is more than the number of item left for refill. "
                     "Patient  has 3 item/s left for refill. DO YOU WANT TO CONTINUE?"));
        QCOMPARE(InactiveLineMessage(2),
                 QStringLiteral(
                     "Drug in line  2 was set to inactive.\nPlease refer to pharmacy warehouse staff or "
                     "choose another drug."));
    }

    void stationNames_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("name");
        // The special areas by name (the names are the slips', tested with
        // them), any other station as the label shows it.
        QTest::newRow("ICU") << "ICU"
                             << "Intensive Care Unit";
        QTest::newRow("ward") << "2W"
                              << " 2W - 2nd Floor West";
        QTest::newRow("lower case is a ward") << "icu"
                                              << " 2W - 2nd Floor West";
    }
    void stationNames() {
        QFETCH(QString, station);
        QFETCH(QString, name);
        QCOMPARE(StationName(station, QStringLiteral(" 2W - 2nd Floor West")), name);
    }

    // ---- The grid: editable columns and moves.
    void layout() {
        const posting::EntryLayout l = TakeHomeLayout(false);
        QCOMPARE(l.cols(), kColumns);
        QList<int> editable;
        for (int c = 0; c < l.cols(); ++c)
            if (!l.isExempt(c)) editable << c;
        QCOMPARE(editable, QList<int>({1, 3, 5, 24}));
        // A line is entered code, dosage, quantity, then the next line's code.
        QCOMPARE(l.lines, 1);
        posting::EntryLayout three = l;
        three.lines = 3;
        QCOMPARE(posting::NextCell(three, {1, 1}), (posting::Cell{1, 3}));
        QCOMPARE(posting::NextCell(three, {1, 3}), (posting::Cell{1, 5}));
        QCOMPARE(posting::NextCell(three, {1, 5}), (posting::Cell{2, 1}));
        QCOMPARE(posting::PreviousCell(three, {2, 5}), (posting::Cell{2, 3}));
        QCOMPARE(l.editorText, posting::EditorText::CurrentCell);
        QCOMPARE(TakeHomeLayout(true).editorText, posting::EditorText::PlacedCell);
    }
};

QTEST_GUILESS_MAIN(TestTakeHomeLogic)
#include "tst_takehomelogic.moc"
