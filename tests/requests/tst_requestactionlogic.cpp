// The pharmacist's actions on a request line without a screen: the marks of
// Cancel Request and Delay Request, the senior-citizen toggle and its 100 %
// and above, the price change's figures, the discount box's keys, where a
// look-up's code comes from, the bar-code comparison, the line filled from
// a replacing item, and the walk of the scans down the lines.

#include <QTest>

#include "posting/ScanWalk.h"
#include "requests/RequestActions.h"
#include "requests/RequestLines.h"
#include "requests/RequestMarks.h"
#include "requests/RequestRows.h"

using namespace requests;

// Runs the request-line rules as plain function calls on RequestLine values held in memory, with
// no window, database or event loop. A test builds a line, applies an action such as MarkLine,
// ToggleSeniorDiscount or ReplaceItem, and then reads the result back, largely as the cell text
// RequestCellText gives for a numbered column, so those column numbers are part of what is fixed
// here. The scan tests at the end need no line at all: they pass row numbers and small predicates
// to the posting helpers. The enums are declared as metatypes at global scope, ahead of the class,
// because the data tables carry them as typed columns.
Q_DECLARE_METATYPE(requests::LineState)
Q_DECLARE_METATYPE(requests::CodeSource)
Q_DECLARE_METATYPE(requests::ScanPicture)

namespace {

// Builds the common starting line. Its figures agree with each other: 3 issued at 12.5 give the
// 37.5 that many tests pass as the amount. The out-patient price differs (11.75), so a result
// shows which price was used. Changing any of these numbers changes expected values further down.
RequestLine line(double amount, LineState state = LineState::Open) {
    RequestLine l;
    l.number = QStringLiteral("1");
    l.code = QStringLiteral("AMOX500");
    l.description = QStringLiteral("Amoxicillin tablet");
    l.dosage = QStringLiteral("TID");
    l.requested = 10;
    l.issued = 3;
    l.amount = CellFigure::formatted(amount, QStringLiteral("#####0.00"));
    l.unitPrice = CellFigure::plain(12.5);
    l.priceOut = CellFigure::plain(11.75);
    l.priceIn = CellFigure::plain(12.5);
    l.requestNumber = QStringLiteral("R1");
    l.state = state;
    return l;
}

}  // namespace

// Qt Test calls each private slot as a test and runs the slot of the same name ending in _data
// first to fill its table. QFETCH finds a column by the variable's name and type, so a column and
// the variable fetched from it must be renamed or retyped together.
class TestRequestActionLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Cancel marks any line; Delay never a cancelled one.
    void marks_data() {
        QTest::addColumn<LineState>("before");
        QTest::addColumn<LineState>("action");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<LineState>("after");
        QTest::newRow("cancel an open line")
            << LineState::Open << LineState::Cancelled << true << LineState::Cancelled;
        QTest::newRow("cancel a delayed line")
            << LineState::Delayed << LineState::Cancelled << true << LineState::Cancelled;
        QTest::newRow("delay an open line")
            << LineState::Open << LineState::Delayed << true << LineState::Delayed;
        // The one refused action in the table: MarkLine returns false and the state it found must
        // survive.
        QTest::newRow("delay a cancelled line: it stays cancelled")
            << LineState::Cancelled << LineState::Delayed << false << LineState::Cancelled;
    }
    // Checks the return value, the stored state and the cells together. The cell checks hold for
    // the refused row too, because the expected text follows the state after the call and not the
    // action asked for.
    void marks() {
        QFETCH(LineState, before);
        QFETCH(LineState, action);
        QFETCH(bool, marked);
        QFETCH(LineState, after);
        RequestLine l = line(37.5, before);
        QCOMPARE(MarkLine(l, action), marked);
        QCOMPARE(l.state, after);
        QCOMPARE(l.requestNumber, QStringLiteral("R1"));
        // Taken from the state after the call, so delaying a cancelled line still expects the
        // cancelled text in columns 3 and 8.
        const QString mark = after == LineState::Cancelled ? kCancelled : kDelayed;
        QCOMPARE(RequestCellText(l, RequestScreen::InPatient, 3), mark);
        QCOMPARE(RequestCellText(l, RequestScreen::InPatient, 8), mark);
        for (int col = 4; col <= 7; ++col) QCOMPARE(RequestCellText(l, RequestScreen::InPatient, col), kVoid);
        // A marked line shows its discount as withdrawn, which is a different picture from a
        // discount that is merely off.
        QCOMPARE(l.discountPicture(), DiscountPicture::Withdrawn);
    }

    // A cancelled line is settled: ticked under bar-code checking (a scan
    // flag kept), without it left as it is; a line of an item not on file
    // no longer asks to be changed or cancelled.  A delay settles nothing.
    void cancellingSettles_data() {
        QTest::addColumn<LineState>("action");
        QTest::addColumn<QString>("scanFlag");
        QTest::addColumn<bool>("notOnFile");
        QTest::addColumn<QString>("flagAfter");
        QTest::addColumn<ScanPicture>("picture");
        QTest::addColumn<QString>("description");
        const QString amox = QStringLiteral("Amoxicillin 500 mg");
        // Flag "0" means a scan is still awaited and "1" that the line is settled; an empty flag
        // means bar-code checking is not in use, and cancelling must not turn it into "1".
        QTest::newRow("cancelled, scanning")
            << LineState::Cancelled << "0" << false << "1" << ScanPicture::Checked << amox;
        QTest::newRow("cancelled, no scanning")
            << LineState::Cancelled << "" << false << "" << ScanPicture::None << amox;
        QTest::newRow("cancelled, not on file")
            << LineState::Cancelled << "0" << true << "1" << ScanPicture::Checked << kUnavailableCancelled;
        // The counterpart of the row above: with the same starting line, a delay leaves the flag
        // at "0", the picture unchecked and the description still asking for a change.
        QTest::newRow("delayed, not on file")
            << LineState::Delayed << "0" << true << "0" << ScanPicture::Unchecked << kUnavailableDescription;
    }
    void cancellingSettles() {
        QFETCH(LineState, action);
        QFETCH(QString, scanFlag);
        QFETCH(bool, notOnFile);
        RequestLine l = line(37.5);
        l.description = QStringLiteral("Amoxicillin 500 mg");
        l.scanFlag = scanFlag;
        // The picture has to start in step with the flag, otherwise the comparison after MarkLine
        // would begin from a state that contradicts itself.
        l.scanPicture = scanFlag.isEmpty() ? ScanPicture::None : ScanPicture::Unchecked;
        if (notOnFile) {
            l.unavailable = true;
            l.description = kUnavailableDescription;
        }
        QVERIFY(MarkLine(l, action));
        // QTEST compares with the table column named in its second argument, which is why these
        // expected values are not fetched above.
        QTEST(l.scanFlag, "flagAfter");
        QTEST(l.scanPicture, "picture");
        QTEST(RequestCellText(l, RequestScreen::InPatient, 2), "description");
    }

    // The fixed price's red follows the item put on the line: a delayed
    // line of an item at a fixed charge changed to another item drops it,
    // and takes it again with an item that has one.
    void theFixedPriceMarkFollowsTheItem() {
        RequestLine l = line(95, LineState::Delayed);
        l.fixedCharge = CellFigure::plain(95);
        // The list holds a copy of the line, so from here on the checks must go through
        // lines.first(); the local line no longer changes.
        QList<RequestLine> lines{l};
        MarkFixedPrices(lines);
        QVERIFY(lines.first().fixedPriceMark);
        ReplacementItem item;
        item.code = QStringLiteral("30012");
        item.prices = {CellFigure::plain(20), CellFigure::plain(18), CellFigure::plain(20)};
        // The item is given no fixed charge, and that must count as having none: the mark set for
        // the 95 charge goes, and the delayed line is open again.
        ReplaceItem(lines.first(), item, false);
        QVERIFY(!lines.first().fixedPriceMark);
        QVERIFY(lines.first().isOpen());
        QVERIFY(!RequestLineLook(lines.first(), 2).fore);
        // Marking the whole list again must not bring the red back, which it would if the old
        // charge of 95 were still stored on the line.
        MarkFixedPrices(lines);
        QVERIFY(!lines.first().fixedPriceMark);
        item.fixedCharge = 105;
        // No MarkFixedPrices call follows this one, so ReplaceItem itself has to set the mark when
        // the item brings a fixed charge.
        ReplaceItem(lines.first(), item, false);
        QVERIFY(lines.first().fixedPriceMark);
        QCOMPARE(RequestLineLook(lines.first(), 2).fore, std::optional<quint32>(kFixedPriceColour));
    }

    // The toggle, once and twice: the amount (column 7), the amount kept
    // (15) and the mark (14).
    void seniorToggle_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<LineState>("state");
        QTest::addColumn<double>("percent");
        QTest::addColumn<bool>("toggled");
        QTest::addColumn<QString>("once");   // column 7 after the first toggle
        QTest::addColumn<QString>("kept");   // column 15 after it
        QTest::addColumn<QString>("twice");  // column 7 after the second
        // The charge is the amount less the percentage: 100.00 x (1 - 0.20) = 80.00, with 100.00
        // kept for the way back.
        QTest::newRow("100.00 at 20") << 100.0 << LineState::Open << 20.0 << true << "80.00"
                                      << "100.00"
                                      << "100.00";
        QTest::newRow("123.45 at 20") << 123.45 << LineState::Open << 20.0 << true << "98.76"
                                      << "123.45"
                                      << "123.45";
        // Shown to the cent, kept as computed: the put-back gives the amount
        // back to the cent.
        QTest::newRow("10.03 at 20") << 10.03 << LineState::Open << 20.0 << true << "8.02"
                                     << "10.03"
                                     << "10.03";
        // Here the charge becomes 250 x (1 - 1) = 0, and no division can recover 250 from that, so
        // the put-back depends on the amount kept in column 15.
        QTest::newRow("100 %: put back from the amount kept")
            << 250.0 << LineState::Open << 100.0 << true << "0.00"
            << "250.00"
            << "250.00";
        // The amount does not move, yet the toggle counts as made: it returns true, sets the mark
        // and keeps 50.00.
        QTest::newRow("0 %") << 50.0 << LineState::Open << 0.0 << true << "50.00"
                             << "50.00"
                             << "50.00";
        // A percentage of 150 would give 50 x (1 - 1.5) = -25, a negative charge. The call returns
        // false and leaves amount, kept amount and mark untouched.
        QTest::newRow("above 100 %: refused") << 50.0 << LineState::Open << 150.0 << false << "50.00"
                                              << ""
                                              << "50.00";
        QTest::newRow("cancelled line: nothing") << 50.0 << LineState::Cancelled << 20.0 << false << "XXX"
                                                 << ""
                                                 << "XXX";
        QTest::newRow("delayed line: nothing") << 50.0 << LineState::Delayed << 20.0 << false << "XXX"
                                               << ""
                                               << "XXX";
    }
    // Applies the toggle twice to one line and checks the three columns after each call. For a
    // refused row both calls must return false and change nothing.
    void seniorToggle() {
        QFETCH(double, amount);
        QFETCH(LineState, state);
        QFETCH(double, percent);
        QFETCH(bool, toggled);
        QFETCH(QString, once);
        QFETCH(QString, kept);
        QFETCH(QString, twice);
        const auto cell = [](const RequestLine& l, int col) {
            return RequestCellText(l, RequestScreen::OutPatient, col);
        };
        RequestLine l = line(amount, state);
        QCOMPARE(ToggleSeniorDiscount(l, percent), toggled);
        QCOMPARE(cell(l, 7), once);
        QCOMPARE(cell(l, 15), kept);
        QCOMPARE(cell(l, 14), toggled ? QStringLiteral("*") : QString());
        // Three outcomes are told apart: a line that is not open shows Withdrawn, a toggle that
        // was made shows On, and an open line refused for its percentage shows Off.
        QCOMPARE(l.discountPicture(), !toggled && state != LineState::Open ? DiscountPicture::Withdrawn
                                      : toggled                            ? DiscountPicture::On
                                                                           : DiscountPicture::Off);
        QCOMPARE(ToggleSeniorDiscount(l, percent), toggled);
        QCOMPARE(cell(l, 7), twice);
        QCOMPARE(cell(l, 14), QString());
        // The put-back clears the mark but leaves the kept amount in place, so a filled column 15
        // does not mean that a discount is on; column 14 tells that.
        QCOMPARE(cell(l, 15), kept);
    }

    // A line repriced after its senior-citizen discount was taken off keeps
    // it: the new amount goes to column 15 and the line charges it less the
    // percentage, so the mark and the charge agree and a put-back gives the
    // new amount (not the new amount grossed up once more).
    void repricedWhileDiscounted_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("discounted");
        QTest::addColumn<QString>("charged");  // column 7
        QTest::addColumn<QString>("before");   // column 15
        QTest::addColumn<QString>("putBack");  // column 7 after the put-back
        // The quantity of 10 at 12.5 makes 125.00, and less 20 % that is 100.00. Were only the
        // charge replaced and the old way back used, 125 / 0.8 would give 156.25.
        QTest::newRow("quantity commit") << "commit" << true << "100.00"
                                         << "125.00"
                                         << "125.00";
        // The control case: without a discount the new amount is charged in full and column 15
        // stays empty. Its put-back value is not read, since the test returns before that step.
        QTest::newRow("quantity commit, no discount") << "commit" << false << "125.00"
                                                      << ""
                                                      << "";
        // A fixed charge takes the place of the price: 10 x 7.5 = 75.00, less 20 % is 60.00.
        QTest::newRow("fixed charge at the commit") << "fixed" << true << "60.00"
                                                    << "75.00"
                                                    << "75.00";
        // The line's own 3 issued are repriced at the out-patient 11.75: 35.25, less 20 % is
        // 28.20.
        QTest::newRow("out-patient price switch") << "switch" << true << "28.20"
                                                  << "35.25"
                                                  << "35.25";
        // The 3 issued at the new item's 20 make 60.00, less 20 % is 48.00.
        QTest::newRow("item replacement") << "replace" << true << "48.00"
                                          << "60.00"
                                          << "60.00";
        QTest::newRow("price change") << "price" << true << "36.00"
                                      << "45.00"
                                      << "45.00";
    }
    // Brings the same discounted line to a new amount along five routes and applies one set of
    // checks to them all, so that no route can store an amount without regard to the mark.
    void repricedWhileDiscounted() {
        QFETCH(QString, how);
        QFETCH(bool, discounted);
        RequestLines lines(RequestScreen::InPatient);
        lines.lines().append(line(37.5));
        // A reference into the list, taken after the append. Appending another line later in the
        // test could move the storage and leave it dangling.
        RequestLine& l = lines.lines().last();
        if (discounted) {
            QVERIFY(ToggleSeniorDiscount(l, 20));
            QCOMPARE(RequestCellText(l, RequestScreen::InPatient, 7), QStringLiteral("30.00"));
        }
        if (how == QLatin1String("commit")) {
            // The quantity is passed in as 10 and the line's issued count stays 3, so the amount
            // written here comes from the arguments. The zero stands for no fixed charge.
            SetLineAmount(l, AmountAtCommit(10, 0, CommitPrice(l, false)));
        } else if (how == QLatin1String("fixed")) {
            SetLineAmount(l, AmountAtCommit(10, 7.5, CommitPrice(l, false)));
        } else if (how == QLatin1String("switch")) {
            RepriceForOutPatientPrice(lines, true);
        } else if (how == QLatin1String("replace")) {
            ReplacementItem item;
            item.code = QStringLiteral("30012");
            item.prices = {CellFigure::plain(20), CellFigure::plain(18), CellFigure::plain(20)};
            ReplaceItem(l, item, false);
        } else {
            // The arguments are the new unit price and the new full amount, 3 x 15 = 45. The
            // discount is taken from that amount afterwards, which leaves 36.00.
            ApplyRequestPriceOverride(l, 15, 45);
        }
        const auto cell = [&](int col) { return RequestCellText(l, RequestScreen::InPatient, col); };
        QTEST(cell(7), "charged");
        QTEST(cell(15), "before");
        QCOMPARE(cell(14), discounted ? QStringLiteral("*") : QString());
        if (!discounted) return;
        QVERIFY(ToggleSeniorDiscount(l, 20));
        QTEST(cell(7), "putBack");
        QCOMPARE(cell(14), QString());
    }

    // What the price prompt is offered, and what a Proceed writes.
    void priceChange_data() {
        QTest::addColumn<LineState>("state");
        QTest::addColumn<bool>("genericPending");  // "n/a" prices
        QTest::addColumn<bool>("issuedEmpty");
        QTest::addColumn<bool>("offered");
        QTest::newRow("an open line") << LineState::Open << false << false << true;
        QTest::newRow("cancelled") << LineState::Cancelled << false << false << false;
        QTest::newRow("delayed") << LineState::Delayed << false << false << false;
        QTest::newRow("a generic request not given an item") << LineState::Open << true << false << false;
        // An issued quantity that is empty, not zero, is enough to withhold the price change, even
        // on an open line with valid prices.
        QTest::newRow("nothing issued") << LineState::Open << false << true << false;
    }
    void priceChange() {
        QFETCH(LineState, state);
        QFETCH(bool, genericPending);
        QFETCH(bool, issuedEmpty);
        QFETCH(bool, offered);
        RequestLine l = line(37.5, state);
        // Set apart from the helper's values so that each offered figure can be traced: quantity
        // 2.5, stored unit price 12.5 and in-patient price 13 all differ.
        l.issued = 2.5;
        l.priceIn = CellFigure::plain(13);
        if (genericPending) {
            l.genericPending = true;
            l.unitPrice = l.priceIn = l.amount = CellFigure::na();
        }
        if (issuedEmpty) l.issued.reset();
        const std::optional<posting::PriceOverride> o = RequestPriceOverride(l);
        QCOMPARE(o.has_value(), offered);
        // The optional is empty for the refused rows, so it must not be dereferenced past this
        // point.
        if (!offered) return;
        QCOMPARE(o->quantity, 2.5);  // not rounded to a whole number
        QCOMPARE(o->oldPrice, 12.5);
        QCOMPARE(o->unitPrice, 13.0);
        // The amount offered is the one standing on the line; recomputing it from the other
        // figures would give 2.5 x 13 = 32.5.
        QCOMPARE(o->amount, 37.5);
        ApplyRequestPriceOverride(l, 12.5, 37.5);
        QCOMPARE(RequestCellText(l, RequestScreen::InPatient, 7), QStringLiteral("37.50"));
        // The in-patient price was 13, so this shows that the change reaches that column as well
        // as the amount.
        QCOMPARE(RequestCellText(l, RequestScreen::InPatient, 21), QStringLiteral("12.50"));
        // The new price is the line's: the next quantity commit keeps it.
        QCOMPARE(RequestCellText(l, RequestScreen::InPatient, 9), QStringLiteral("12.50"));
        QCOMPARE(CommitPrice(l, false), 12.5);
    }

    // The table fixes the order of the questions. A code with letters that an item has is used as
    // typed. Digits alone depend on whether the line is still a generic request: if not, they are
    // used as typed, otherwise they name a generic. Anything else is a name and opens the picker
    // of the chosen kind.
    void codeSource_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("genericPending");
        QTest::addColumn<bool>("byGeneric");
        QTest::addColumn<bool>("itemCode");
        QTest::addColumn<CodeSource>("source");
        // Digits on an item line are taken as typed even though no item is known to have that
        // code, unlike the letters of AMOX50 below.
        QTest::newRow("a number, item line") << "30012" << false << true << false << CodeSource::Typed;
        QTest::newRow("a number, item line, by brand")
            << "30012" << false << false << false << CodeSource::Typed;
        QTest::newRow("a number, generic request, by generic")
            << "1010" << true << true << false << CodeSource::GenericPicker;
        QTest::newRow("a number, generic request, by brand")
            << "1010" << true << false << false << CodeSource::ItemsOfGeneric;
        // On a generic request the number is read as the generic's, so being an item's code as
        // well must not turn this into Typed.
        QTest::newRow("a number that is also an item's code, generic request")
            << "1010" << true << false << true << CodeSource::ItemsOfGeneric;
        QTest::newRow("a name, by generic") << "Para" << false << true << false << CodeSource::GenericPicker;
        QTest::newRow("a name, by brand") << "Amox" << true << false << false << CodeSource::ItemPicker;
        QTest::newRow("a code with letters no item has is a name")
            << "AMOX50" << false << false << false << CodeSource::ItemPicker;
        QTest::newRow("an item's code, by brand") << "AMOX500" << false << false << true << CodeSource::Typed;
        // Whether the code belongs to an item is passed in as a flag, so the lower-case spelling
        // does not matter to the function under test.
        QTest::newRow("an item's code, by generic")
            << "amox500" << false << true << true << CodeSource::Typed;
        QTest::newRow("an item's code, generic request")
            << "AMOX500" << true << false << true << CodeSource::Typed;
    }
    void codeSource() {
        QFETCH(QString, typed);
        QFETCH(bool, genericPending);
        QFETCH(bool, byGeneric);
        QFETCH(bool, itemCode);
        QFETCH(CodeSource, source);
        QCOMPARE(CodeSourceOf(typed, genericPending, byGeneric, itemCode), source);
    }

    // Whether a scanned box is taken as the line's; `itemOfScan` is the
    // item whose bar code was scanned ("-": it must not be asked).
    void scanIsLines_data() {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<QString>("itemOfScan");
        QTest::addColumn<bool>("taken");
        // With a bar code on the line the comparison settles the matter by itself, and the item of
        // the scan is not looked up.
        QTest::newRow("the line's own") << "4800016110016"
                                        << "AMOX500"
                                        << "4800016110016"
                                        << "-" << true;
        QTest::newRow("another item's") << "4800016110016"
                                        << "AMOX500"
                                        << "4806503220512"
                                        << "-" << false;
        QTest::newRow("blanks around a scan") << "4800016110016"
                                              << "AMOX500"
                                              << " 4800016110016 "
                                              << "-" << true;
        QTest::newRow("letter case counts") << "ABC123"
                                            << "AMOX500"
                                            << "abc123"
                                            << "-" << false;
        // The look-up is asked and answers with an empty code. As the box belongs to no other
        // item, it is accepted for a line that has no bar code to compare.
        QTest::newRow("no bar code on file: a box of no item") << ""
                                                               << "PNSS1L"
                                                               << "4800000000000"
                                                               << "" << true;
        QTest::newRow("no bar code on file: another item's box") << ""
                                                                 << "PNSS1L"
                                                                 << "4806503220512"
                                                                 << "AMLO5" << false;
        QTest::newRow("no bar code on file: another item's code typed") << ""
                                                                        << "ASCO500"
                                                                        << "PARA500"
                                                                        << "PARA500" << false;
        // A bar code of one blank counts as none, and the item codes match in spite of letter case
        // and the trailing blank. Bar codes, by contrast, are compared with case.
        QTest::newRow("no bar code on file: the item's own code") << " "
                                                                  << "pnss1l"
                                                                  << "4806503220599"
                                                                  << "PNSS1L " << true;
    }
    void scanIsLines() {
        QFETCH(QString, barcode);
        QFETCH(QString, code);
        QFETCH(QString, scanned);
        QFETCH(QString, itemOfScan);
        QFETCH(bool, taken);
        bool asked = false;
        // Stands in for the item look-up and records that it was called, so the test can check
        // when it is asked as well as the answer.
        const auto item = [&] {
            asked = true;
            return itemOfScan;
        };
        QCOMPARE(posting::ScanIsLines(barcode, code, scanned, item), taken);
        // The "-" is a marker used by the table alone. An empty string could not serve, because it
        // is a real answer: the scanned code belongs to no item.
        QCOMPARE(asked, itemOfScan != QLatin1String("-"));
    }

    // The line takes the item; the request stays.
    void replaceItem_data() {
        QTest::addColumn<bool>("generic");
        QTest::addColumn<double>("issued");
        QTest::addColumn<double>("fixedCharge");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("amount");
        // With 0 issued there is nothing to multiply, so the 37.50 stays although price and item
        // change.
        QTest::newRow("nothing issued: the amount stays") << false << 0.0 << 0.0 << false << "37.50";
        // 4 x 6.5 = 26.00. The next rows vary one input each: the fixed charge gives 4 x 7.5 =
        // 30.00, and the out-patient tick gives 4 x 6 = 24.00.
        QTest::newRow("issued: at the new price") << false << 4.0 << 0.0 << false << "26.00";
        QTest::newRow("issued, fixed charge") << false << 4.0 << 7.5 << false << "30.00";
        QTest::newRow("issued, out-patient price ticked") << false << 4.0 << 0.0 << true << "24.00";
        // The line starts with a blank amount and nothing issued, so the blank must remain and not
        // become 0.00.
        QTest::newRow("a generic request") << true << 0.0 << 0.0 << false << "";
    }
    void replaceItem() {
        QFETCH(bool, generic);
        QFETCH(double, issued);
        QFETCH(double, fixedCharge);
        QFETCH(bool, ticked);
        QFETCH(QString, amount);
        RequestLine l = line(37.5);
        l.issued = issued;
        // Turns the common line into a request by generic: a plus after its number, the generic's
        // number as its code, and no usable prices.
        if (generic) {
            l.number = QStringLiteral("3+");
            l.code = QStringLiteral("1010");
            l.genericPending = l.genericRequest = true;
            l.amount = l.unitPrice = l.stock = CellFigure::na();
            l.amount = CellFigure();
        }
        ReplacementItem item;
        item.code = QStringLiteral("30012");
        item.name = QStringLiteral("Biogesic");
        item.description = QStringLiteral("500 mg tablet");
        item.stockOnHand = 80;
        item.prices = {CellFigure::plain(6.5), CellFigure::plain(6), CellFigure::plain(6.5)};
        item.fixedCharge = fixedCharge;
        item.barcode = QStringLiteral("4806503220512");
        ReplaceItem(l, item, ticked);
        const auto cell = [&](int col) { return RequestCellText(l, RequestScreen::InPatient, col); };
        // The plus leaves the line number once an item is given, 3+ becoming 3.
        QCOMPARE(cell(0), generic ? QStringLiteral("3") : QStringLiteral("1"));
        QCOMPARE(cell(1), QStringLiteral("30012"));
        QCOMPARE(cell(2), QStringLiteral("Biogesic 500 mg tablet"));
        QCOMPARE(cell(6), QStringLiteral("80"));
        QCOMPARE(cell(7), amount);
        // The three price columns are the same in every row, so ticking the out-patient price
        // affects the amount and not the prices stored on the line.
        QCOMPARE(cell(9), QStringLiteral("6.5"));
        QCOMPARE(cell(20), QStringLiteral("6"));
        QCOMPARE(cell(21), QStringLiteral("6.5"));
        // Column 17 is empty after the replacement in every row, while column 18 keeps its
        // asterisk on a line that began as a generic request.
        QCOMPARE(cell(17), QString());
        QCOMPARE(cell(18), generic ? QStringLiteral("*") : QString());
        // A charge of zero is written as 0, not as a blank cell.
        QCOMPARE(cell(24), QString::number(fixedCharge));
        QCOMPARE(cell(26), QStringLiteral("4806503220512"));
        // From here the values belong to the request and not to the item, so they must still be
        // those of the starting line.
        QCOMPARE(cell(10), QStringLiteral("R1"));
        QCOMPARE(cell(4), QStringLiteral("10"));
        QCOMPARE(cell(3), QStringLiteral("TID"));
    }

    // Lines count from 1, and a scan row of 0 means that no line has been entered yet.
    void scanWalk_data() {
        QTest::addColumn<int>("scanRow");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("marked");
        QTest::newRow("a line in the middle") << 2 << 4 << 3 << true;
        // The walk stops at the last line: the step from 4 of 4 stays on 4 but still marks it.
        QTest::newRow("the last line stays") << 4 << 4 << 4 << true;
        QTest::newRow("before any line was entered") << 0 << 4 << 2 << false;
        QTest::newRow("before any, one line only") << 0 << 1 << 1 << false;
        QTest::newRow("one line") << 1 << 1 << 1 << true;
    }
    void scanWalk() {
        QFETCH(int, scanRow);
        QFETCH(int, lastRow);
        QFETCH(int, next);
        QFETCH(bool, marked);
        const posting::ScanStep step = posting::NextScanStep(scanRow, lastRow);
        QCOMPARE(step.row, next);
        QCOMPARE(step.markLine, marked);
        // With no line to pass over, the same walk.
        const posting::ScanStep past = posting::NextScanStep(scanRow, lastRow, [](int) { return false; });
        QCOMPARE(past.row, next);
        QCOMPARE(past.markLine, marked);
    }

    // The walk passes over the cancelled lines (which wait for no scan) to
    // the next line that waits; the last line stays, whatever it is.
    void scanWalkPastCancelledLines_data() {
        QTest::addColumn<int>("scanRow");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<QList<int>>("cancelled");
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("marked");
        QTest::newRow("one cancelled line after") << 1 << 4 << QList<int>{2} << 3 << true;
        QTest::newRow("two cancelled lines after") << 1 << 5 << QList<int>{2, 3} << 4 << true;
        // Only the lines after the current one are tested for being cancelled; the current line is
        // still marked when it is cancelled itself.
        QTest::newRow("the line settled itself cancelled") << 2 << 4 << QList<int>{2} << 3 << true;
        QTest::newRow("the last line cancelled stays") << 2 << 3 << QList<int>{3} << 3 << true;
        QTest::newRow("before any line, the second cancelled") << 0 << 4 << QList<int>{2} << 3 << false;
        QTest::newRow("a cancelled line before is no matter") << 3 << 5 << QList<int>{1, 2} << 4 << true;
    }
    void scanWalkPastCancelledLines() {
        QFETCH(int, scanRow);
        QFETCH(int, lastRow);
        QFETCH(QList<int>, cancelled);
        QFETCH(int, next);
        QFETCH(bool, marked);
        const posting::ScanStep step =
            posting::NextScanStep(scanRow, lastRow, [&](int r) { return cancelled.contains(r); });
        QCOMPARE(step.row, next);
        QCOMPARE(step.markLine, marked);
    }

    // A scan typed on a cancelled line goes on to the next line still to
    // be scanned, after it, else before it; that line's check is told so
    // once, and no other line's.  With no line waiting, the line that takes
    // no entry is told at the Enter of each scan typed there, and not of a
    // scan left when another cell was entered.
    void scanOnALockedLine_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("waiting");
        QTest::addColumn<int>("to");
        QTest::newRow("the next line waits") << 2 << QList<int>{1, 3, 4} << 3;
        QTest::newRow("a later line waits") << 1 << QList<int>{4} << 4;
        QTest::newRow("only a line before waits") << 3 << QList<int>{1} << 1;
        // Zero is the answer for no line to go to, which is possible because lines count from 1.
        QTest::newRow("none waits") << 2 << QList<int>{} << 0;
    }
    // Follows the two ways a scan on a locked line can end: a move to a waiting line with one
    // notice there, or, with none waiting, a message on the locked line itself.
    void scanOnALockedLine() {
        QFETCH(int, row);
        QFETCH(QList<int>, waiting);
        QFETCH(int, to);
        posting::LockedLineScan scan;
        QCOMPARE(scan.goOn(row, 4, [&](int r) { return waiting.contains(r); }), to);
        if (to) {
            // Another line's check is not told, and forgets the move.
            const int other = to == 4 ? 1 : 4;
            QCOMPARE(scan.movedNotice(other), QString());
            QCOMPARE(scan.movedNotice(to), QString());
            // The move has to be made again, because asking for another line's notice has just
            // dropped it.
            scan.goOn(row, 4, [&](int r) { return waiting.contains(r); });
            QCOMPARE(scan.movedNotice(to), posting::ScanMovedMessage(row, to));
            QCOMPARE(scan.movedNotice(to), QString());
            QVERIFY(posting::ScanMovedMessage(row, to).contains(QStringLiteral("line %1").arg(row)));
            return;
        }
        // With nowhere to go no move is recorded, and before anything is typed the end of the
        // entry has nothing to report either.
        QCOMPARE(scan.movedNotice(row), QString());
        QCOMPARE(scan.ended(row), QString());
        // Typing twice before the Enter still gives one message, and the second round shows that a
        // new scan brings it back after it was given.
        for (int time = 1; time <= 2; ++time) {
            scan.typed(row);
            scan.typed(row);
            QCOMPARE(scan.ended(row), posting::LockedLineMessage(row));
            QCOMPARE(scan.ended(row), QString());
        }
        // Entering another cell drops the typed scan, so a later end of entry on this line stays
        // silent.
        scan.typed(row);
        scan.cellEntered();
        QCOMPARE(scan.ended(row), QString());
    }
};

// Creates no application object, so a test added here must not rely on widgets or an event loop.
// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_APPLESS_MAIN(TestRequestActionLogic)
#include "tst_requestactionlogic.moc"
