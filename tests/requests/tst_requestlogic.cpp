// The request line without a screen: the pricing ladders and amounts of
// both request screens, what each column shows of a line in its states, the
// row checks the editing, closing and save ask, the grid's layout, the lines
// a load makes of the request list, and the marks from the item master.

#include <QTest>

#include "requests/RequestLines.h"
#include "requests/RequestMarks.h"
#include "requests/RequestPricing.h"
#include "requests/RequestRows.h"

using namespace requests;

Q_DECLARE_METATYPE(requests::RequestScreen)
Q_DECLARE_METATYPE(requests::LineState)

namespace {

ItemPrices prices(double in, double out) {
    ItemPrices p;
    p.sellingPriceIn = in;
    p.sellingPriceOut = out;
    p.averageCost = 10;
    p.rateA = 10;
    p.rateB = 13.2;
    p.markupIn = 25;
    p.markupOut = 40;
    return p;
}

// A line that may be saved: code, dosage, issued quantity and amount.
RequestLine complete(const QString& code = QStringLiteral("AMOX500")) {
    RequestLine l;
    l.number = QStringLiteral("1");
    l.code = code;
    l.description = QStringLiteral("Amoxicillin 500 mg capsule");
    l.dosage = QStringLiteral("TID");
    l.requested = 21;
    l.issued = 21;
    l.stock = CellFigure::plain(1200);
    l.unitPrice = CellFigure::plain(12.5);
    l.amount = CellFigure::formatted(262.5, QStringLiteral("#####0.00"));
    l.requestNumber = QStringLiteral("R1");
    return l;
}

RequestLines table(RequestScreen screen, const QList<RequestLine>& lines) {
    RequestLines t(screen);
    t.setLineCount(int(lines.size()));
    t.lines() = lines;
    return t;
}

}  // namespace

class TestRequestLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- Pricing.

    void inPatientLadder_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("socialize");
        QTest::addColumn<double>("roomMarkUp");
        QTest::addColumn<bool>("markUpGroup");
        QTest::addColumn<bool>("companyPriced");
        QTest::addColumn<QString>("unit");  // columns 9 and 21
        QTest::newRow("selling price") << "" << false << 0.0 << false << false << "12.5";
        QTest::newRow("room class, not rounded") << "" << true << 10.0 << false << false << "13.75";
        QTest::newRow("room class on the average cost") << "JAV" << true << 10.0 << false << false << "11";
        QTest::newRow("room class 0 goes on to the mark-up group")
            << "" << true << 0.0 << true << false << "12.50";
        QTest::newRow("room class wins over the mark-up group")
            << "" << true << 10.0 << true << true << "13.75";
        QTest::newRow("socialized pricing off: the room's mark-up is not used")
            << "" << false << 10.0 << false << false << "12.5";
        QTest::newRow("KVLH company patient at rate B") << "KVLH" << false << 0.0 << false << true << "13.2";
        QTest::newRow("KVLH: the mark-up group wins over rate B")
            << "KVLH" << false << 0.0 << true << true << "12.50";
    }
    void inPatientLadder() {
        QFETCH(QString, client);
        QFETCH(bool, socialize);
        QFETCH(double, roomMarkUp);
        QFETCH(bool, markUpGroup);
        QFETCH(bool, companyPriced);
        QFETCH(QString, unit);
        const PricingRules rules{client, markUpGroup, socialize, roomMarkUp, companyPriced};
        const LinePrices p = InPatientPrices(prices(12.5, 11.75), rules);
        QCOMPARE(p.unitPrice.text(), unit);
        QCOMPARE(p.priceIn.text(), unit);
        QCOMPARE(p.priceOut.text(), QStringLiteral("11.75"));
    }

    void outPatientLadder_data() {
        QTest::addColumn<bool>("outPrice");
        QTest::addColumn<bool>("markUpGroup");
        QTest::addColumn<bool>("companyPriced");
        QTest::addColumn<QString>("unit");
        QTest::newRow("out-patient price") << true << false << false << "20";
        QTest::newRow("in-patient price") << false << false << false << "18";
        QTest::newRow("mark-up group, out-patient mark-up") << true << true << false << "14.00";
        QTest::newRow("mark-up group, in-patient mark-up") << false << true << false << "12.50";
        QTest::newRow("company rate") << true << false << true << "13.2";
        QTest::newRow("mark-up group wins over the company rate") << false << true << true << "12.50";
    }
    void outPatientLadder() {
        QFETCH(bool, outPrice);
        QFETCH(bool, markUpGroup);
        QFETCH(bool, companyPriced);
        QFETCH(QString, unit);
        PricingRules rules;
        rules.markUpGroup = markUpGroup;
        rules.companyPriced = companyPriced;
        // The room class is no out-patient rule.
        rules.socializePricing = true;
        rules.roomMarkUp = 50;
        const LinePrices p = OutPatientPrices(prices(18, 20), rules, outPrice, PricingPlace::Load);
        QCOMPARE(p.unitPrice.text(), unit);
        QCOMPARE(p.priceIn.text(), QStringLiteral("18"));
        QCOMPARE(p.priceOut.text(), QStringLiteral("20"));
    }

    // The amount multiplies the two-decimal mark-up-group price, not the
    // unrounded one.
    void markUpGroupAmountUsesTheRoundedPrice() {
        ItemPrices item = prices(0, 0);
        item.rateA = 3.333;
        item.markupIn = 10;  // 3.6663
        PricingRules rules;
        rules.markUpGroup = true;
        const LinePrices p = InPatientPrices(item, rules);
        QCOMPARE(p.unitPrice.text(), QStringLiteral("3.67"));
        QCOMPARE(AmountAtLoad(RequestScreen::InPatient, 3, 0, p.unitPrice, true).text(),
                 QStringLiteral("11.01"));
    }

    void amounts_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("fixed");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("amount");
        QTest::newRow("load") << "load" << 3.0 << 0.0 << 20.0 << "60.00";
        QTest::newRow("load, fixed charge whatever the price") << "load" << 4.0 << 7.5 << 99.0 << "30.00";
        QTest::newRow("load below one") << "load" << 2.0 << 0.0 << 0.25 << "0.50";
        QTest::newRow("commit") << "commit" << 3.0 << 0.0 << 20.0 << "60.00";
        QTest::newRow("commit, fixed charge") << "commit" << 4.0 << 7.5 << 99.0 << "30.00";
        QTest::newRow("commit below one") << "commit" << 2.0 << 0.0 << 0.25 << "0.50";
        QTest::newRow("commit of 0") << "commit" << 0.0 << 0.0 << 20.0 << "0.00";
    }
    void amounts() {
        QFETCH(QString, rule);
        QFETCH(double, quantity);
        QFETCH(double, fixed);
        QFETCH(double, price);
        QFETCH(QString, amount);
        const CellFigure a =
            rule == QLatin1String("load")
                ? AmountAtLoad(RequestScreen::OutPatient, quantity, fixed, CellFigure::plain(price), false)
                : AmountAtCommit(quantity, fixed, price);
        QCOMPARE(a.text(), amount);
    }

    void amountAfterReplacement_data() {
        QTest::addColumn<double>("issued");
        QTest::addColumn<double>("fixed");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("amount");  // "-": the amount keeps its text
        QTest::newRow("issued 0 keeps the amount") << 0.0 << 0.0 << false << "-";
        QTest::newRow("unit price") << 2.0 << 0.0 << false << "25.00";
        QTest::newRow("out-patient price while ticked") << 2.0 << 0.0 << true << "23.50";
        QTest::newRow("fixed charge first") << 2.0 << 7.5 << true << "15.00";
    }
    void amountAfterReplacement() {
        QFETCH(double, issued);
        QFETCH(double, fixed);
        QFETCH(bool, ticked);
        QFETCH(QString, amount);
        RequestLine l = complete();
        l.issued = issued;
        l.priceOut = CellFigure::plain(11.75);
        l.fixedCharge = CellFigure::plain(fixed);
        const std::optional<CellFigure> a = AmountAfterReplacement(l, ticked);
        QCOMPARE(a ? a->text() : QStringLiteral("-"), amount);
    }

    // The switch reprices the issued quantity (lowered from 10 to 4) at the
    // out-patient price, the fixed charge first; cancelled, delayed and
    // empty lines stay as they are.
    void outPatientPriceSwitch() {
        RequestLine lowered = complete();
        lowered.requested = 10;
        lowered.issued = 4;
        lowered.unitPrice = CellFigure::plain(2.5);
        lowered.priceOut = CellFigure::plain(2);
        RequestLine fixed = lowered;
        fixed.fixedCharge = CellFigure::plain(7.5);
        RequestLine cancelled = lowered;
        cancelled.state = LineState::Cancelled;
        RequestLines lines = table(RequestScreen::InPatient, {lowered, fixed, cancelled, RequestLine{}});
        RepriceForOutPatientPrice(lines, true);
        QCOMPARE(lines.cellText(1, 7), QStringLiteral("8.00"));
        QCOMPARE(lines.cellText(2, 7), QStringLiteral("30.00"));
        QCOMPARE(lines.cellText(3, 7), kVoid);
        QVERIFY(lines.BlankRow(4));
        RepriceForOutPatientPrice(lines, false);
        QCOMPARE(lines.cellText(1, 7), QStringLiteral("10.00"));
        // The unit price stays.
        QCOMPARE(lines.cellText(1, 9), QStringLiteral("2.5"));
    }

    // ---- What the columns show.

    void statesShowInTheirColumns_data() {
        QTest::addColumn<requests::RequestScreen>("screen");
        QTest::addColumn<requests::LineState>("state");
        QTest::addColumn<QStringList>("cols3to8");
        const QStringList open{"TID", "21", "21", "1200", "262.50", "After meals"};
        const QStringList cancelled{kCancelled, kVoid, kVoid, kVoid, kVoid, kCancelled};
        const QStringList delayed{kDelayed, kVoid, kVoid, kVoid, kVoid, kDelayed};
        QTest::newRow("open") << RequestScreen::InPatient << LineState::Open << open;
        QTest::newRow("cancelled") << RequestScreen::InPatient << LineState::Cancelled << cancelled;
        QTest::newRow("delayed") << RequestScreen::OutPatient << LineState::Delayed << delayed;
    }
    void statesShowInTheirColumns() {
        QFETCH(requests::RequestScreen, screen);
        QFETCH(requests::LineState, state);
        QFETCH(QStringList, cols3to8);
        RequestLine l = complete();
        l.remarks = QStringLiteral("After meals");
        l.state = state;
        QStringList shown;
        for (int col = 3; col <= 8; ++col) shown << RequestCellText(l, screen, col);
        QCOMPARE(shown, cols3to8);
        // The request number stays, and the discount box shows the line is
        // out.
        QCOMPARE(RequestCellText(l, screen, 10), QStringLiteral("R1"));
        QCOMPARE(l.discountPicture(),
                 state == LineState::Open ? DiscountPicture::Off : DiscountPicture::Withdrawn);
        QCOMPARE(l.amountValue(), state == LineState::Open ? 262.5 : 0.0);
    }

    // The in-patient grid has its spare column 22; from there on the
    // out-patient column k is the in-patient column k + 1.
    void workingColumnsOfEachScreen_data() {
        QTest::addColumn<requests::RequestScreen>("screen");
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("fixed");
        QTest::addColumn<int>("posted");
        QTest::addColumn<int>("barcode");
        QTest::addColumn<int>("scan");
        QTest::newRow("out-patient") << RequestScreen::OutPatient << 22 << 23 << 24 << 25 << 26;
        QTest::newRow("in-patient") << RequestScreen::InPatient << 23 << 24 << 25 << 26 << 27;
    }
    void workingColumnsOfEachScreen() {
        QFETCH(requests::RequestScreen, screen);
        QFETCH(int, choice);
        QFETCH(int, fixed);
        QFETCH(int, posted);
        QFETCH(int, barcode);
        QFETCH(int, scan);
        RequestLine l = complete();
        l.stockChoice = QStringLiteral("Proceed With Transaction");
        l.fixedCharge = CellFigure::plain(7.5);
        l.posted = true;
        l.barcode = QStringLiteral("4800016110016");
        l.scanFlag = QStringLiteral("1");
        const QStringList expected{l.stockChoice, "7.5", "P", l.barcode, "1"};
        QStringList shown;
        for (int col : {choice, fixed, posted, barcode, scan}) shown << RequestCellText(l, screen, col);
        QCOMPARE(shown, expected);
        QCOMPARE(ColumnsOf(screen).count, scan + 1);
        if (screen == RequestScreen::InPatient) QCOMPARE(RequestCellText(l, screen, 22), QString());
    }

    // ---- The lines a load makes.

    void linesOfTheRequestList_data() {
        QTest::addColumn<requests::RequestScreen>("screen");
        QTest::addColumn<bool>("barCode");
        QTest::newRow("in-patient") << RequestScreen::InPatient << false;
        QTest::newRow("out-patient, bar codes") << RequestScreen::OutPatient << true;
    }
    void linesOfTheRequestList() {
        QFETCH(requests::RequestScreen, screen);
        QFETCH(bool, barCode);
        const bool in = screen == RequestScreen::InPatient;
        RequestRow row;
        row.drugCode = QStringLiteral("amox500");
        row.dosage = QStringLiteral("TID");
        row.quantity = 3;
        row.remarks = QStringLiteral("After meals");
        row.requestNumber = QStringLiteral("R7");
        row.user = QStringLiteral("N104");
        row.requestDate = QStringLiteral("03/09/2026 09:40:00");
        row.amount = 37.5;
        row.barCode = QStringLiteral("4800016110016");
        const LineSettings s{screen, false, barCode};
        const LinePrices p{CellFigure::plain(12.5), CellFigure::plain(11.75), CellFigure::plain(12.5)};
        const RequestLine item = ItemLine(
            s, row, 2,
            {QStringLiteral("AMOX500"), QStringLiteral("Amoxicillin"), QStringLiteral("500 mg"), 80}, p, 0);
        QStringList cells;
        for (int col = 0; col <= 21; ++col) cells << RequestCellText(item, screen, col);
        QCOMPARE(cells, (QStringList{"2",
                                     "AMOX500",
                                     "Amoxicillin 500 mg",
                                     "TID",
                                     "3",
                                     "3",
                                     "80",
                                     "37.50",
                                     "After meals",
                                     "12.5",
                                     "R7",
                                     "",
                                     "N104",
                                     "03/09/2026 09:40:00",
                                     "",
                                     "37.5",
                                     "AMOX500",
                                     "",
                                     "",
                                     "",
                                     "11.75",
                                     "12.5"}));
        const RequestColumns c = ColumnsOf(screen);
        QCOMPARE(RequestCellText(item, screen, c.barcode), barCode ? row.barCode : QString());
        QCOMPARE(RequestCellText(item, screen, c.scanFlag), barCode ? QStringLiteral("0") : QString());
        QCOMPARE(RequestCellText(item, screen, c.fixedCharge), QStringLiteral("0"));

        row.isGeneric = true;
        row.drugCode = QStringLiteral("1010");
        const RequestLine generic = GenericLine(s, row, 3, QStringLiteral("Paracetamol"), 0);
        QCOMPARE(RequestCellText(generic, screen, 0), in ? QStringLiteral("3+") : QString());
        QCOMPARE(RequestCellText(generic, screen, 1), QStringLiteral("1010"));
        QCOMPARE(RequestCellText(generic, screen, 2), QStringLiteral("G: Paracetamol"));
        QCOMPARE(RequestCellText(generic, screen, 6), kNotApplicable);
        QCOMPARE(RequestCellText(generic, screen, 9), kNotApplicable);
        QCOMPARE(RequestCellText(generic, screen, 17), QStringLiteral("*"));
        QCOMPARE(RequestCellText(generic, screen, 18), QStringLiteral("*"));
        QCOMPARE(RequestCellText(generic, screen, 19), QStringLiteral("Paracetamol"));
        // No price and no amount until an item replaces the generic.
        for (int col : {7, 15, 20, 21}) QCOMPARE(RequestCellText(generic, screen, col), QString());
        QCOMPARE(generic.unitPrice.number(), 0.0);

        // With bar codes every line starts with the picture of the last
        // line's kind.
        QList<RequestLine> lines{item, generic};
        MarkScanPictures(lines);
        QCOMPARE(lines.at(0).scanPicture, ScanPicture::NotScanned);
        lines.removeLast();
        MarkScanPictures(lines);
        QCOMPARE(lines.at(0).scanPicture, ScanPicture::Unchecked);
    }

    // After a save another workstation overtook: the screen's lines against
    // the requests listed now.  A line served elsewhere goes; the lines the
    // screen cancelled or posted itself stay whether listed or not; an edited
    // line still listed stays as edited (not as the list makes it again); a
    // request listed since follows; the blank line goes; numbers follow the
    // places, the in-patient generic keeping its "+", the out-patient one
    // without a number.
    void linesLeftAfterAnOvertakenSave_data() {
        QTest::addColumn<requests::RequestScreen>("screen");
        QTest::newRow("in-patient") << RequestScreen::InPatient;
        QTest::newRow("out-patient") << RequestScreen::OutPatient;
    }
    void linesLeftAfterAnOvertakenSave() {
        QFETCH(requests::RequestScreen, screen);
        const bool in = screen == RequestScreen::InPatient;
        const auto line = [](const char* request, const char* number, double issued) {
            RequestLine l = complete();
            l.requestNumber = QLatin1String(request);
            l.number = QLatin1String(number);
            l.issued = issued;
            return l;
        };
        const QString genericNumber = in ? QStringLiteral("5+") : QString();
        RequestLine served = line("R1", "1", 21), cancelled = line("R2", "2", 21),
                    posted = line("R3", "3", 21), edited = line("R4", "4", 5), generic = line("R5", "", 21),
                    blank;
        generic.number = genericNumber;
        generic.genericRequest = true;
        cancelled.state = LineState::Cancelled;
        posted.posted = true;
        const QList<RequestLine> held{served, cancelled, posted, edited, generic, blank};
        // Listed now: R4 and R5 as the list makes them, R6 sent since; R1
        // was served elsewhere, R2 and R3 settled here.
        RequestLine r4 = line("R4", "1", 21), r5 = line("R5", "", 21), r6 = line("R6", "3", 8);
        r5.number = in ? QStringLiteral("2+") : QString();
        const QList<RequestLine> left = RequestLinesLeft(held, {r4, r5, r6});

        QStringList requests, numbers;
        for (const RequestLine& l : left) {
            requests << l.requestNumber;
            numbers << l.number;
        }
        QCOMPARE(requests, QStringList({"R2", "R3", "R4", "R5", "R6"}));
        QCOMPARE(numbers,
                 in ? QStringList({"1", "2", "3", "4+", "5"}) : QStringList({"1", "2", "3", "", "5"}));
        QCOMPARE(left.at(0).state, LineState::Cancelled);
        QVERIFY(left.at(1).posted);
        QCOMPARE(posting::num(left.at(2).issued), 5.0);
        QCOMPARE(posting::num(left.at(4).issued), 8.0);
        // Nothing left: nothing shown.
        QVERIFY(RequestLinesLeft({served}, {}).isEmpty());
    }

    // What a closing would lose: the pharmacist's changes to what the
    // loaded requests were to post, not the marks the screen draws, nor
    // lines moved or requests listed since.
    void entryChanged_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("changed");
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("the marks drawn") << "marks" << false;
        QTest::newRow("the lines in another order") << "order" << false;
        QTest::newRow("a request listed since") << "new request" << false;
        QTest::newRow("a quantity") << "issued" << true;
        QTest::newRow("another item") << "code" << true;
        QTest::newRow("a dosage") << "dosage" << true;
        QTest::newRow("a price") << "price" << true;
        QTest::newRow("the senior citizen's discount") << "senior" << true;
        QTest::newRow("delayed") << "delayed" << true;
        QTest::newRow("scanned") << "scan" << true;
    }
    void entryChanged() {
        QFETCH(QString, change);
        QFETCH(bool, changed);
        RequestLine second = complete(QStringLiteral("PARA500"));
        second.requestNumber = QStringLiteral("R2");
        const QList<RequestLine> loaded{complete(), second};
        QList<RequestLine> now = loaded;
        RequestLine& l = now[0];
        if (change == QLatin1String("marks")) {
            l.fixedPriceMark = true;
            l.antibioticColour = 0xFF00FF;
            l.scanPicture = ScanPicture::Unchecked;
        }
        if (change == QLatin1String("order")) std::swap(now[0], now[1]);
        if (change == QLatin1String("new request")) {
            RequestLine other = complete(QStringLiteral("ASCO500"));
            other.requestNumber = QStringLiteral("R3");
            now << other;
        }
        if (change == QLatin1String("issued")) l.issued = 5;
        if (change == QLatin1String("code")) l.code = QStringLiteral("AMOX250");
        if (change == QLatin1String("dosage")) l.dosage = QStringLiteral("BID");
        if (change == QLatin1String("price")) l.unitPrice = CellFigure::plain(13);
        if (change == QLatin1String("senior")) l.seniorDiscounted = true;
        if (change == QLatin1String("delayed")) l.state = LineState::Delayed;
        if (change == QLatin1String("scan")) l.scanFlag = QStringLiteral("1");
        QCOMPARE(EntryChanged(loaded, now), changed);
    }

    // ---- Row checks.

    void canSaveRow_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("barCode");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("complete") << "" << false << true;
        QTest::newRow("issued 0") << "issued 0" << false << false;
        QTest::newRow("amount 0") << "amount 0" << false << false;
        QTest::newRow("no dosage") << "no dosage" << false << false;
        QTest::newRow("no code") << "no code" << false << false;
        QTest::newRow("generic not yet replaced") << "generic" << false << false;
        QTest::newRow("bar code not scanned") << "scan 0" << true << false;
        QTest::newRow("bar code scanned") << "scan 1" << true << true;
        QTest::newRow("scan flag without bar-code checking") << "scan 0" << false << true;
        QTest::newRow("cancelled, incomplete") << "cancelled" << true << true;
        QTest::newRow("delayed, incomplete") << "delayed" << false << true;
        QTest::newRow("blank") << "blank" << false << false;
    }
    void canSaveRow() {
        QFETCH(QString, change);
        QFETCH(bool, barCode);
        QFETCH(bool, canSave);
        RequestLine l = complete();
        if (change == QLatin1String("issued 0")) l.issued = 0;
        if (change == QLatin1String("amount 0")) l.amount = CellFigure::plain(0);
        if (change == QLatin1String("no dosage")) l.dosage = QStringLiteral("  ");
        if (change == QLatin1String("no code")) l.code = QStringLiteral(" ");
        if (change == QLatin1String("generic")) l.genericPending = true;
        if (change == QLatin1String("scan 0")) l.scanFlag = QStringLiteral("0");
        if (change == QLatin1String("scan 1")) l.scanFlag = QStringLiteral("1");
        if (change == QLatin1String("cancelled") || change == QLatin1String("delayed")) {
            l.issued = 0;
            l.genericPending = true;
            l.state = change == QLatin1String("cancelled") ? LineState::Cancelled : LineState::Delayed;
        }
        if (change == QLatin1String("blank")) l = RequestLine{};
        RequestLines lines = table(RequestScreen::InPatient, {l});
        lines.checkBarCode = barCode;
        QCOMPARE(lines.CanSaveRow(1), canSave);
    }

    void canSaveAndUnprinted_data() {
        QTest::addColumn<QStringList>(
            "lines");  // per line: complete, incomplete, blank, posted, cancelled, delayed
        QTest::addColumn<bool>("canSave");
        QTest::addColumn<bool>("unprinted");
        QTest::newRow("nothing loaded") << QStringList{"blank"} << true << false;
        QTest::newRow("all complete") << QStringList{"complete", "complete"} << true << true;
        QTest::newRow("one incomplete") << QStringList{"complete", "incomplete"} << false << true;
        QTest::newRow("a blank line among lines") << QStringList{"complete", "blank"} << false << true;
        QTest::newRow("everything posted") << QStringList{"posted", "posted"} << true << false;
        QTest::newRow("cancelled and delayed only") << QStringList{"cancelled", "delayed"} << true << false;
    }
    void canSaveAndUnprinted() {
        QFETCH(QStringList, lines);
        QFETCH(bool, canSave);
        QFETCH(bool, unprinted);
        QList<RequestLine> made;
        for (const QString& kind : lines) {
            RequestLine l = complete();
            if (kind == QLatin1String("incomplete")) l.issued = 0;
            if (kind == QLatin1String("blank")) l = RequestLine{};
            if (kind == QLatin1String("posted")) l.posted = true;
            if (kind == QLatin1String("cancelled")) l.state = LineState::Cancelled;
            if (kind == QLatin1String("delayed")) l.state = LineState::Delayed;
            made << l;
        }
        const RequestLines t = table(RequestScreen::OutPatient, made);
        QCOMPARE(t.CanSave(), canSave);
        QCOMPARE(t.CheckUnPrinted(), unprinted);
    }

    // The first savable line whose item is inactive; cancelled lines and
    // lines not fit for saving are not searched, delayed ones are.
    void inactiveDrugs() {
        RequestLine incomplete = complete(QStringLiteral("OLD1"));
        incomplete.issued = 0;
        RequestLine cancelled = complete(QStringLiteral("OLD2"));
        cancelled.state = LineState::Cancelled;
        RequestLine delayed = complete(QStringLiteral("OLD3"));
        delayed.state = LineState::Delayed;
        const RequestLines t = table(RequestScreen::InPatient, {complete(QStringLiteral("GONE")), incomplete,
                                                                cancelled, complete(), delayed});
        QStringList searched;
        const auto inactive = [&](const QString& code) -> std::optional<bool> {
            searched << code;
            if (code == QLatin1String("GONE")) return std::nullopt;  // not in the catalogue
            return code.startsWith(QLatin1String("OLD"));
        };
        QCOMPARE(InactiveDrugs(t, inactive), 5);
        QCOMPARE(searched, (QStringList{"GONE", "AMOX500", "OLD3"}));
        const RequestLines none = table(RequestScreen::InPatient, {complete()});
        QCOMPARE(InactiveDrugs(none, inactive), 0);
    }

    void totals() {
        RequestLine cheap = complete();
        cheap.amount = CellFigure::formatted(0.1, QStringLiteral("######.00"));
        RequestLine voided = complete();
        voided.state = LineState::Delayed;
        RequestLine generic = complete();
        generic.amount = CellFigure{};
        const RequestLines t = table(RequestScreen::InPatient, {complete(), cheap, voided, generic});
        QCOMPARE(t.TotalCharges(), QStringLiteral("262.60"));
        QCOMPARE(t.totalText(), QStringLiteral(" 262.60"));
        QCOMPARE(table(RequestScreen::InPatient, {RequestLine{}}).TotalCharges(), QStringLiteral("0.00"));
    }

    // ---- The grid's layout.

    void layout_data() {
        QTest::addColumn<requests::RequestScreen>("screen");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("headings");   // columns 4 and 5
        QTest::addColumn<QList<int>>("widths");  // columns 1, 2, 11, 13, 19 of a grid 16000 twips wide
        QTest::newRow("out-patient") << RequestScreen::OutPatient << ""
                                     << ">Requested|>Issued " << QList<int>{1300, 5000, 1600, 2600, 6500};
        QTest::newRow("in-patient") << RequestScreen::InPatient << "XEF"
                                    << ">Requested|>Issued " << QList<int>{1300, 4210, 1600, 2600, 6500};
        QTest::newRow("in-patient, ZOKWEB")
            << RequestScreen::InPatient << "ZOKWEB"
            << ">Qty Requested|>Qty Issued " << QList<int>{1300, 4210, 1600, 2600, 6500};
    }
    void layout() {
        QFETCH(requests::RequestScreen, screen);
        QFETCH(QString, client);
        QFETCH(QString, headings);
        QFETCH(QList<int>, widths);
        const posting::EntryLayout l = RequestLayout(screen, client);
        QCOMPARE(l.formatString.split(QLatin1Char('|')).mid(4, 2).join(QLatin1Char('|')), headings);
        QCOMPARE(l.cols(), ColumnsOf(screen).count);
        QList<int> shown;
        for (int col : {1, 2, 11, 13, 19}) shown << l.columns.at(col).width.of(16000);
        QCOMPARE(shown, widths);
        // The editor opens on Code, Dosage Frq. and Issued only; Dosage Frq.
        // takes 8 characters.
        QList<int> editable;
        for (int col = 0; col < l.cols(); ++col)
            if (!l.isExempt(col)) editable << col;
        const int posted = ColumnsOf(screen).posted;
        // Beside them, on the out-patient screen, the visible working column
        // of the posted mark, which no table excludes.
        QCOMPARE(editable,
                 screen == RequestScreen::OutPatient ? (QList<int>{1, 3, 5, posted}) : (QList<int>{1, 3, 5}));
        // The fixed charge is a hidden working column: its figure never
        // shows, under a heading or without one.
        QCOMPARE(l.columns.at(ColumnsOf(screen).fixedCharge).width.of(16000), 0);
        QCOMPARE(l.maxLengthOf(3), 8);
        QCOMPARE(l.editorOf(1), posting::EditorKind::LookupButton);
        QCOMPARE(l.editorOf(5), posting::EditorKind::Spinner);
        QCOMPARE(posting::NextCell(l, {1, 1}), (posting::Cell{1, 3}));
        QCOMPARE(posting::NextCell(l, {1, 3}), (posting::Cell{1, 5}));
        QVERIFY(!IsReadOnlyColumn(screen, 11));
    }

    // ---- Marks.

    void fixedPriceMarksStay() {
        RequestLine fixed = complete();
        fixed.fixedCharge = CellFigure::plain(95);
        RequestLine zero = complete();
        zero.fixedCharge = CellFigure::formatted(0, QStringLiteral("0.00"));
        QList<RequestLine> lines{fixed, zero};
        MarkFixedPrices(lines);
        QVERIFY(lines.at(0).fixedPriceMark);
        QVERIFY(!lines.at(1).fixedPriceMark);
        lines[0].fixedCharge = CellFigure::plain(0);
        MarkFixedPrices(lines);
        QVERIFY(lines.at(0).fixedPriceMark);
    }

    // Every activation marks the lines of items Medicare does not cover; a
    // line is looked up again only when its code changed, and keeps its
    // colour once given.
    void medicareMarking() {
        RequestLine noCode;
        QList<RequestLine> lines{complete(QStringLiteral("AMOX500")), complete(QStringLiteral("ASCO500")),
                                 noCode};
        QList<QStringList> asked;
        const auto covered = [&](const QStringList& codes) {
            asked << codes;
            QSet<QString> yes;
            for (const QString& code : codes)
                if (code != QLatin1String("ASCO500")) yes.insert(code);
            return yes;
        };
        QVERIFY(MarkNonMedicare(lines, covered));
        QCOMPARE(asked, (QList<QStringList>{{"AMOX500", "ASCO500"}}));
        QCOMPARE((QList<bool>{lines[0].nonMedicareMark, lines[1].nonMedicareMark, lines[2].nonMedicareMark}),
                 (QList<bool>{false, true, true}));
        QVERIFY(!MarkNonMedicare(lines, covered));
        QCOMPARE(asked.size(), 1);
        lines[1].code = QStringLiteral("PARA500");
        MarkNonMedicare(lines, covered);
        QCOMPARE(asked.last(), QStringList{"PARA500"});
        QVERIFY(lines[1].medicareItem);
        QVERIFY(lines[1].nonMedicareMark);
    }

    void medicareTypes_data() {
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("covered");
        QTest::newRow("covered") << true << "1" << true;
        QTest::newRow("a supply") << true << "3" << true;
        QTest::newRow("not covered") << true << "N" << false;
        QTest::newRow("no type") << true << " " << false;
        QTest::newRow("no item") << false << "1" << false;
    }
    void medicareTypes() {
        QFETCH(bool, found);
        QFETCH(QString, type);
        QFETCH(bool, covered);
        QCOMPARE(IsMedicareType(found, type), covered);
    }
};

QTEST_GUILESS_MAIN(TestRequestLogic)
#include "tst_requestlogic.moc"
