// The price override, the drug-list location, the barcode prompt and the
// assessment-number notice, each opened as its caller opens it and answered
// by keys, clicks and the close box.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/mdlMain.h"
#include "records/frmChargeslip.h"
#include "records/frmListDrugs.h"
#include "records/frmMessageBoxBarCode.h"
#include "records/frmPriceInOut.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace mdlMain;

namespace {

QString text(ui::Form& f, const QString& name) {
    QWidget* w = find(f, name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return QStringLiteral("<none>");
}

// Closes the top-level window rather than calling `Unload`, so the form goes through its close
// event just as with the title bar's button. The signature lets it serve directly as a modal
// handler.
void closeBox(ui::Form& f) {
    f.window()->close();
}

const QString kInvalid = QStringLiteral("Please enter valid amount.");

}  // namespace

// Checks small modal prompts through what they show, how they answer keys and clicks, and what
// they leave in their own properties or in the `mdlMain` globals. A test sets the inputs,
// registers a handler under the form's name, shows the form, and compares the results once it has
// closed. Forms and globals are shared by all the tests, so `cleanup` puts both back after each
// one.
class TestEntryPrompts : public QObject {
    Q_OBJECT

    // Sets the price prompt up as a charge screen does before each showing.
    frmPriceInOut& pricePrompt(double quantity, double reference, double current, double amount) {
        // `ItemPrice` works both ways: it goes in as the reference price, shown in lblOldPrice,
        // and comes out as the price to charge. `NewItemPrice` is the line's present price, which
        // txtNewPrice starts with. Swapping the two would still fill the form, but with the wrong
        // figures.
        frmPriceInOut& p = frmPriceInOut::instance();
        p.ItemDesc = QStringLiteral(" Paracetamol500 mg tablet");
        p.ItemQuantity = quantity;
        p.ItemPrice = reference;
        p.NewItemPrice = current;
        p.TotalAmount = amount;
        return p;
    }

private Q_SLOTS:
    // Qt Test runs this after every test function and after every data row, so no row sees a form,
    // price or location left by the one before, even when that one failed.
    void cleanup() {
        ui::resetAllInstances();
        resetSessionState();
    }

    // ---- Price override.

    void priceShowsTheLine_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("reference");
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QStringList>("shown");  // quantity, actual price, new price, total
        // Money is shown with at least two digits before the point and without grouping, so 5
        // reads "05.00" and 1620000 reads "1620000.00". The quantity drops needless decimals: 3.0
        // reads "3" and 2.5 stays "2.5".
        QTest::newRow("whole") << 3.0 << 5.0 << 12.0 << 36.0 << QStringList{"3", "05.00", "12.00", "36.00"};
        QTest::newRow("fraction") << 2.5 << 48.5 << 52.0 << 130.0
                                  << QStringList{"2.5", "48.50", "52.00", "130.00"};
        QTest::newRow("large") << 1200.0 << 1350.0 << 1350.0 << 1620000.0
                               << QStringList{"1200", "1350.00", "1350.00", "1620000.00"};
    }
    void priceShowsTheLine() {
        QFETCH(double, quantity);
        QFETCH(double, reference);
        QFETCH(double, current);
        QFETCH(double, amount);
        QFETCH(QStringList, shown);
        pricePrompt(quantity, reference, current, amount);
        QStringList seen;
        QString caption;
        Modals modals;
        modals.on(QStringLiteral("frmPriceInOut"), [&](ui::Form& f) {
            // The order of these names must match the order of the strings in the `shown` column.
            for (const char* name : {"lblQuantity", "lblOldPrice", "txtNewPrice", "txtTotalAmount"})
                seen << text(f, QString::fromLatin1(name));
            caption =
                text(f, QStringLiteral("lblCaption")) + QLatin1Char('|') + text(f, QStringLiteral("lblDesc"));
            // The new price has the focus on opening, so the user can type over it at once.
            QCOMPARE(f.window()->focusWidget(), find(f, QStringLiteral("txtNewPrice")));
            closeBox(f);
        });
        ui::ShowModal(frmPriceInOut::instance());
        VERIFY_MODALS(modals);
        // Compared after the form has closed, because a failing QCOMPARE returns just from the
        // function it stands in; inside the handler that would be the lambda, not the test.
        QCOMPARE(seen, shown);
        QCOMPARE(caption, QStringLiteral("Change In-Patient Price| Paracetamol500 mg tablet"));
    }

    void priceAccepted_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("totalShown");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("total");
        // The total is quantity times the typed price: 3 at 12.5 gives 37.5, shown as "37.50". The
        // shown text and the stored number are separate columns because the text is padded, as
        // with 6.5 and "06.50" below.
        QTest::newRow("3 at 12.5") << 3.0 << "12.5"
                                   << "37.50" << 12.5 << 37.5;
        QTest::newRow("1 at 7.5") << 1.0 << "7.5"
                                  << "07.50" << 7.5 << 7.5;
        QTest::newRow("2.5 at 4") << 2.5 << "4"
                                  << "10.00" << 4.0 << 10.0;
        QTest::newRow("0.5 at 13") << 0.5 << "13"
                                   << "06.50" << 13.0 << 6.5;
        // Grouped in threes, as the program shows money: one thousand.
        QTest::newRow("3 at 1,000.00") << 3.0 << "1,000.00"
                                       << "3000.00" << 1000.0 << 3000.0;
        // The top of the accepted range, with ten digits before the point; `priceRefused` has
        // 10000000000, the next whole number, turned down.
        QTest::newRow("1 at ten digits") << 1.0 << "9,999,999,999.99"
                                         << "9999999999.99" << 9999999999.99 << 9999999999.99;
    }
    void priceAccepted() {
        QFETCH(double, quantity);
        QFETCH(QString, typed);
        QFETCH(QString, totalShown);
        QFETCH(double, price);
        QFETCH(double, total);
        // The reference price 5 and the present price 6 differ from every price typed in the rows,
        // so a result left over from the inputs cannot pass for an accepted one.
        pricePrompt(quantity, 5, 6, 6 * quantity);
        QString afterEnter;
        Modals modals;
        modals.on(QStringLiteral("frmPriceInOut"), [&](ui::Form& f) {
            typeInto(f, QStringLiteral("txtNewPrice"), typed);
            // Enter in the price box works out the total and leaves the form open; it takes the
            // second Enter, in the total box, to finish.
            pressKey(f, QStringLiteral("txtNewPrice"), Qt::Key_Return);
            afterEnter = text(f, QStringLiteral("txtTotalAmount"));
            // A figure typed into the total does not count.
            typeInto(f, QStringLiteral("txtTotalAmount"), QStringLiteral("999"));
            // This Enter confirms the prompt. The 999 just typed must be dropped in favour of
            // quantity times price, which the comparison of `TotalAmount` below shows.
            pressKey(f, QStringLiteral("txtTotalAmount"), Qt::Key_Return);
            // Polls with the event loop running, as the form may unload after the key press has
            // returned.
            QTRY_VERIFY(!f.isLoaded());
        });
        ui::ShowModal(frmPriceInOut::instance());
        VERIFY_MODALS(modals);
        QCOMPARE(afterEnter, totalShown);
        QCOMPARE(frmPriceInOut::instance().ItemPrice, price);
        QCOMPARE(frmPriceInOut::instance().TotalAmount, total);
        QVERIFY(!frmPriceInOut::instance().isLoaded());
    }

    void priceRefused_data() {
        QTest::addColumn<QString>("typed");
        // True clicks the proceed picture straight after typing, false presses Enter in the price
        // box. Both ways have to refuse a bad price alike.
        QTest::addColumn<bool>("byProceed");
        QTest::newRow("zero, Enter") << "0" << false;
        QTest::newRow("negative, Enter") << "-5" << false;
        QTest::newRow("letters, Enter") << "abc" << false;
        QTest::newRow("empty, Enter") << "" << false;
        QTest::newRow("zero, proceed") << "0" << true;
        QTest::newRow("letters, proceed") << "12x" << true;
        // What VB's reading would take as some other figure, without a word.
        QTest::newRow("hexadecimal, Enter") << "&H7FFFFFFF" << false;
        QTest::newRow("octal, proceed") << "&O17" << true;
        QTest::newRow("commas not in threes, Enter") << "1,2,3" << false;
        QTest::newRow("an exponent, Enter") << "1e3" << false;
        QTest::newRow("a currency, Enter") << "PHP 12.50" << false;
        QTest::newRow("a dollar sign, proceed") << "$12" << true;
        QTest::newRow("a sign after it, Enter") << "12-" << false;
        // Eleven digits before the point, one more than the largest price accepted.
        QTest::newRow("beyond money, proceed") << "10000000000" << true;
    }
    void priceRefused() {
        QFETCH(QString, typed);
        QFETCH(bool, byProceed);
        pricePrompt(3, 5, 6, 18);
        Messages messages;
        // One message is registered for the one bad entry; the valid 8 that follows should bring
        // none.
        messages.expect(kInvalid, ui::vbInformation, QStringLiteral("Message"));
        QString restored;
        bool stayedOpen = false;
        Modals modals;
        modals.on(QStringLiteral("frmPriceInOut"), [&](ui::Form& f) {
            typeInto(f, QStringLiteral("txtNewPrice"), typed);
            if (byProceed)
                click(f, QStringLiteral("imgProceed(0)"));
            else
                pressKey(f, QStringLiteral("txtNewPrice"), Qt::Key_Return);
            // After the refusal the box falls back to the reference price, 5, and not to the
            // line's present price, 6; the two are set apart so that "05.00" tells which was used.
            restored = text(f, QStringLiteral("txtNewPrice"));
            stayedOpen = f.isVisible();
            // Then a valid price leaves it.
            typeInto(f, QStringLiteral("txtNewPrice"), QStringLiteral("8"));
            // Proceeds without pressing Enter first, so this click has to work out the total
            // itself: 3 at 8 is 24.
            click(f, QStringLiteral("imgProceed(0)"));
        });
        ui::ShowModal(frmPriceInOut::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(stayedOpen);
        QCOMPARE(restored, QStringLiteral("05.00"));
        QCOMPARE(frmPriceInOut::instance().ItemPrice, 8.0);
        QCOMPARE(frmPriceInOut::instance().TotalAmount, 24.0);
    }

    // The close box leaves the line as it was: the caller writes back the
    // line's own price and amount, not the reference price.
    void priceCloseBoxKeepsTheLine() {
        // The line is 3 at 6, or 18, with a reference price of 5. After closing, `ItemPrice` has
        // to read 6: 5 would mean the reference was left in place, and 9 that the unconfirmed
        // entry was taken.
        pricePrompt(3, 5, 6, 18);
        Modals modals;
        modals.on(QStringLiteral("frmPriceInOut"), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtNewPrice"), QStringLiteral("9"));
            closeBox(f);
        });
        ui::ShowModal(frmPriceInOut::instance());
        VERIFY_MODALS(modals);
        QCOMPARE(frmPriceInOut::instance().ItemPrice, 6.0);
        QCOMPARE(frmPriceInOut::instance().TotalAmount, 18.0);
    }

    // ---- Drug-list location.

    void drugListLocation_data() {
        // `way` is a keyword the handler below branches on, and `location` is the value
        // `gLocationID` must end with: "20" from Option1(0), "109" from Option1(1), and "186" when
        // the starting value is kept.
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("location");
        QTest::newRow("Enter at once") << "enter"
                                       << "20";
        QTest::newRow("special by mouse, OK") << "mouse"
                                              << "109";
        QTest::newRow("special chosen, Enter on it") << "chosen"
                                                     << "109";
        QTest::newRow("a letter typed on the options") << "letter"
                                                       << "20";
        // Esc cancels the look-up, from the options or from OK: the
        // location stays as it was.
        QTest::newRow("Esc on the options") << "esc"
                                            << "186";
        QTest::newRow("Esc on OK") << "esc on OK"
                                   << "186";
    }
    void drugListLocation() {
        QFETCH(QString, way);
        QFETCH(QString, location);
        // The prompt appears for this client name; `drugListLocationOtherClients` covers one for
        // which it stays away.
        gClientName = QStringLiteral("QJ");
        gLocationID = QStringLiteral("186");
        Modals modals;
        modals.on(QStringLiteral("frmListDrugs"), [way](ui::Form& f) {
            // The OK button has the focus and the first option is checked on opening, which is why
            // Enter at once gives "20".
            QCOMPARE(f.window()->focusWidget(), find(f, QStringLiteral("Command1")));
            QVERIFY(f.control<QRadioButton>(QStringLiteral("Option1(0)"))->isChecked());
            if (way == QLatin1String("enter")) {
                pressKey(f, QStringLiteral("Command1"), Qt::Key_Return);
            } else if (way == QLatin1String("mouse")) {
                click(f, QStringLiteral("Option1(1)"));
                click(f, QStringLiteral("Command1"));
            } else if (way == QLatin1String("chosen")) {
                click(f, QStringLiteral("Option1(1)"));
                // Clicking an option selects it without closing the form; the Enter that follows,
                // on the option itself, is what confirms it.
                QVERIFY(f.isVisible());
                pressKey(f, QStringLiteral("Option1(1)"), Qt::Key_Return);
            } else if (way == QLatin1String("letter")) {
                // A letter typed on an option confirms like Enter does: the form closes with the
                // checked option, here the first, and the choice counts as made.
                pressKey(f, QStringLiteral("Option1(0)"), Qt::Key_A);
            } else if (way == QLatin1String("esc")) {
                // The other option is selected before Esc, so a selection applied too early would
                // show up as "109" instead of "186".
                click(f, QStringLiteral("Option1(1)"));
                pressKey(f, QStringLiteral("Option1(1)"), Qt::Key_Escape);
            } else {
                pressKey(f, QStringLiteral("Command1"), Qt::Key_Escape);
            }
        });
        const bool chosen = records::ChooseDrugListLocation();
        VERIFY_MODALS(modals);
        // Both cancelling rows have a `way` that begins with "esc", so the prefix alone decides
        // the expected answer. A new row for confirming must not begin that way.
        QCOMPARE(chosen, !way.startsWith(QLatin1String("esc")));
        QCOMPARE(frmListDrugs::instance().Confirmed, chosen);
        QCOMPARE(gLocationID, location);
    }

    // Each showing starts on the regular pharmacy; the choice stays the
    // session's location until the next one.
    void drugListLocationEachShowing() {
        gClientName = QStringLiteral("QJ");
        Modals modals;
        // Two handlers under the same form name serve the two showings in turn, in the order
        // registered.
        modals.on(QStringLiteral("frmListDrugs"), [](ui::Form& f) {
            click(f, QStringLiteral("Option1(1)"));
            click(f, QStringLiteral("Command1"));
        });
        modals.on(QStringLiteral("frmListDrugs"), [](ui::Form& f) {
            // The first showing left the second option checked on the shared instance, so the form
            // has to reset itself when it opens again.
            QVERIFY(f.control<QRadioButton>(QStringLiteral("Option1(0)"))->isChecked());
            // Opening the prompt resets the option buttons but not the global; the location
            // changes once OK is pressed.
            QCOMPARE(gLocationID, QStringLiteral("109"));
            click(f, QStringLiteral("Command1"));
        });
        records::ChooseDrugListLocation();
        QCOMPARE(gLocationID, QStringLiteral("109"));
        records::ChooseDrugListLocation();
        VERIFY_MODALS(modals);
        QCOMPARE(gLocationID, QStringLiteral("20"));
    }

    // With this client name the look-up goes ahead without asking: no form is shown and the
    // location is left alone.
    void drugListLocationOtherClients() {
        gClientName = QStringLiteral("XEF");
        gLocationID = QStringLiteral("186");
        Modals modals;
        records::ChooseDrugListLocation();
        VERIFY_MODALS(modals);
        QVERIFY(modals.shown().isEmpty());
        QCOMPARE(gLocationID, QStringLiteral("186"));
    }

    // Closed before any choice was confirmed: the location stays as it was
    // (never an empty location).
    void drugListLocationClosedUnconfirmed() {
        gClientName = QStringLiteral("QJ");
        gLocationID = QStringLiteral("20");
        Modals modals;
        modals.on(QStringLiteral("frmListDrugs"), closeBox);
        QVERIFY(!records::ChooseDrugListLocation());
        VERIFY_MODALS(modals);
        QCOMPARE(gLocationID, QStringLiteral("20"));
    }

    // ---- Barcode prompt.

    void barcodeAnswers_data() {
        // Two flags carry three answers: retry set, cancel set, or both clear, which means the
        // request is to be changed.
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("Retry Scan") << "cmdRetry" << true << false;
        QTest::newRow("Cancel Request") << "cmdCancel" << false << true;
        QTest::newRow("Change Request") << "cmdChange" << false << false;
        QTest::newRow("Enter at once changes") << "enter" << false << false;
        // Closing the window counts as a retry, so dismissing the prompt neither cancels nor
        // changes the request.
        QTest::newRow("close box retries") << "close" << true << false;
    }
    void barcodeAnswers() {
        QFETCH(QString, way);
        QFETCH(bool, retry);
        QFETCH(bool, cancel);
        // Flags left by an earlier line are cleared when the prompt opens.
        gBarcodeRetryScan = true;
        // Both flags start true, so the rows that expect both false show that the prompt itself
        // cleared them.
        gBarcodeCancelRequest = true;
        Modals modals;
        modals.on(QStringLiteral("frmMessageBoxBarCode"), [way](ui::Form& f) {
            QCOMPARE(text(f, QStringLiteral("Label1")), QStringLiteral("CODE NOT ACCEPTED"));
            // The change button has the focus on opening, so a bare Enter means change.
            QCOMPARE(f.window()->focusWidget(), find(f, QStringLiteral("cmdChange")));
            // `way` is either one of the two keywords tested here or, in the last branch, the name
            // of the button to click.
            if (way == QLatin1String("enter"))
                pressKey(f, QStringLiteral("cmdChange"), Qt::Key_Return);
            else if (way == QLatin1String("close"))
                closeBox(f);
            else
                click(f, way);
        });
        ui::ShowModal(frmMessageBoxBarCode::instance());
        VERIFY_MODALS(modals);
        QCOMPARE(gBarcodeRetryScan, retry);
        QCOMPARE(gBarcodeCancelRequest, cancel);
    }

    // ---- Assessment-number notice.

    void chargeslipNotice() {
        // The number is handed over as a property before the form is shown, and the label is
        // filled from it.
        frmChargeslip::instance().Chargeslip = QStringLiteral("PH1043");
        Modals modals;
        modals.on(QStringLiteral("frmChargeslip"), [](ui::Form& f) {
            QCOMPARE(text(f, QStringLiteral("lblChargeSlip")), QStringLiteral("PH1043"));
            QCOMPARE(f.Caption(), QStringLiteral("CHARGESLIP"));
            QCOMPARE(f.control<QLabel>(QStringLiteral("lblChargeSlip"))->font().pointSize(), 72);
            click(f, QStringLiteral("cmdOK"));
        });
        ui::ShowModal(frmChargeslip::instance());
        VERIFY_MODALS(modals);
        // OK unloads the form, yet the instance lives on and keeps its property, so a caller can
        // still read the number afterwards.
        QVERIFY(!frmChargeslip::instance().isLoaded());
        QCOMPARE(frmChargeslip::instance().Chargeslip, QStringLiteral("PH1043"));
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included at
// the end, after the class definition; without it the meta-object code would be missing at link
// time.
PHARMACY_TEST_MAIN(TestEntryPrompts)
#include "tst_entryprompts.moc"
