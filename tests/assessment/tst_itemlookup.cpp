// The item look-up of the assessment screen: what a typed code, barcode,
// generic identifier or name becomes, the line it fills and the prices it
// gives by buyer class and client, the card and manufacturer's discounts
// with the monthly allowance, and the refusals, each leaving the line as it
// was.

#include "core/mdlMainSettings.h"
#include "platform/libraries/DrugPicker.h"
#include "records/frmListDrugs.h"
#include "tests/assessment/CashEntryFixture.h"

using namespace testsupport;
using namespace cashentry;
using namespace mdlMain;
namespace col = assessment::col;

namespace {

// Read as red, green and blue or in reverse order the value is the same colour, so the check
// against BackColorSel() does not depend on the byte order.
constexpr quint32 kFixedPriceColour = 0xC0FFC0;
constexpr quint32 kRegularColour = 0x80000018;

// Picks the first item the drug list shows for what the editor held.
Modals::Hands pickFirst(QString* searched = nullptr) {
    return [searched](ui::Form& f) {
        if (searched) *searched = f.control<QLineEdit>(QStringLiteral("txtSearch"))->text();
        click(f, QStringLiteral("cmdOK"));
    };
}

// A line already filled in, for tests that change its code or have the change refused. Its figures
// agree with each other: 5 pieces at 5.5 make the 27.5 of both amount and grossAmount. No fixed
// price is set here; a test that needs one adds it.
AssessmentLine heldLine() {
    AssessmentLine l;
    l.code = QStringLiteral("900102");
    l.description = QStringLiteral("Cetirizine 10 mg tablet");
    l.unitPrice = 5.5;
    l.quantity = 5;
    l.amount = 27.5;
    l.grossAmount = 27.5;
    l.workingPrice = 5.5;
    l.inPatientPrice = 6;
    l.outPatientPrice = 5.5;
    return l;
}

// Gives the shown text of a row's cells from column 1 up to the one before col::Count, so entry 0
// of the list is column 1. Tests compare it as a whole, before and after a refusal, to catch a
// change in whichever of those columns it happens.
QStringList allCells(int row) {
    QStringList out;
    for (int c = 1; c < col::Count; ++c) out << cell(row, c);
    return out;
}

}  // namespace

// Tests the item look-up by driving the real screen against a small database. A test sets the
// client and option globals, calls open(), prepares cards, boxes or lines, types with enter(),
// then compares cells, focus and messages. Qt Test feeds each test slot from the slot of the same
// name ending in _data, once per row, and QFETCH names must match the columns added there. The
// rows added in loaded() serve all the tests, so a test needing other values changes them in a
// transaction and rolls it back.
class TestItemLookup : public DemoCase {
    Q_OBJECT

    void useCard(const QString& number, const QString& type) {
        // Both controls are set directly, with no typing of the card number. The type must be a
        // CardTypeID that has rows in tbPharmaCardItem: "1" finds the two that loaded() adds.
        ctl<QLineEdit>("txtKofnaCard")->setText(number);
        ctl<QLabel>("lblCardTypeID")->setText(type);
    }

    void loaded() override {
        db::Connection& db = tdb->connection();
        // What the look-up prices the dextrose by besides its catalogue row.
        db.execute(
            QStringLiteral("UPDATE Inventory.tbInvent SET TeskariPrice = 30.5, HMOPrice = 41.25 WHERE "
                           "ItemID = '900103' AND LocationID = '20'"));
        // The figures fit the item's price of 38: 37 and 1 add up to it, and 3.04 is 8 percent of
        // it. Several tests expect these values in the cells, so a change here must be carried
        // through to them.
        db.execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaCounterPrice (ItemID, MarkUpGroupID, CashAmount, "
                           "CashDiscount, MacDiscPercent, MacDiscAmount, MacExpiry) VALUES ('900103', "
                           "'GEN', 37, 1, 8, 3.04, ?)"),
            {QDateTime(QDate(2026, 12, 31), QTime(0, 0))});
        // Each item shows one kind of benefit: 900103 has no card discount but a monthly limit
        // that governs its manufacturer's discount, while 900102 has a card discount of 12 and no
        // counter price row here.
        db.execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaCardItem (CardTypeID, ItemID, Discount, "
                           "MonthlyLimit) VALUES (1, '900103', 0, 5), (1, '900102', 12, 10)"));
    }
    void started() override { LoadDiscountTypes(); }

private Q_SLOTS:

    // A numeric code needs no picker: the line takes the item, priced for a
    // walk-in buyer, and the editor moves on to the quantity.
    void aCodeFillsTheLine() {
        open();
        enter(1, col::Code, QStringLiteral("900103"));
        // The list is compared by position and length, starting at column 1, so a column added or
        // moved in the col enumeration means a change here too. The 8, 3.04 and expiry come from
        // the counter price row of loaded(), and the 36 near the middle is the fixed price.
        // Columns 29 to 33 stay empty without a mark-up group; pricesByBuyer checks them filled.
        QCOMPARE(allCells(1), (QStringList{"900103", "Dextrose 50% 50 mL vial",
                                           "38.00",  "",
                                           "80",     "",
                                           "",       "38",
                                           "",       "",
                                           "",       "40",
                                           "38",     "",
                                           "",       "20",
                                           "10",     "8",
                                           "3.04",   "12/31/2026",
                                           "38.00",  "36",
                                           "",       "30",
                                           "",       "0",
                                           "",       "",
                                           "",       "",
                                           "",       "",
                                           "",       "0"}));
        QCOMPARE(screen().grid().Row(), 1);
        QCOMPARE(screen().grid().Col(), int(col::Quantity));
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        // A fixed-price item shows in light green, the next without one as
        // usual.
        QCOMPARE(screen().grid().flexMSEntry()->BackColorSel(), kFixedPriceColour);
        // The line keeps the item's own code, not the bar code typed. The item's stock of 0 is no
        // obstacle here; it becomes one when gAllowZeroOnHand is set, as the "no stock" row of
        // refusals shows.
        enter(2, col::Code, QStringLiteral("4800000900102"));
        QCOMPARE(cells(2, {col::Code, col::Stock, col::FixedPrice}), (QStringList{"900102", "0", "0"}));
        QCOMPARE(screen().grid().flexMSEntry()->BackColorSel(), kRegularColour);
        // On either colour the focused cell's text is the window's, as
        // every other cell's: readable, not the selection's white.
        const QPalette shown = screen().grid().flexMSEntry()->palette();
        QCOMPARE(shown.color(QPalette::Active, QPalette::HighlightedText), shown.color(QPalette::Text));
    }

    // A name opens the drug picker with the editor's text; nothing picked
    // leaves the editor empty, without a message, while another line is
    // empty.
    void aNameOpensThePicker_data() {
        QTest::addColumn<bool>("byGeneric");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("code");
        QTest::newRow("picked") << false << true << "AMOX500";
        QTest::newRow("nothing picked") << false << false << "";
        QTest::newRow("picked by generic") << true << true << "AMOX500";
    }
    void aNameOpensThePicker() {
        QFETCH(bool, byGeneric);
        QFETCH(bool, pick);
        QFETCH(QString, code);
        // The flag and the library mode must agree, and both are set before the screen opens.
        gByGeneric = byGeneric;
        useLibraries(c(), byGeneric ? DrugPicker::Mode::ByGeneric : DrugPicker::Mode::ByBrand);
        open();
        Modals modals;
        QString searched;
        // These hands run inside enter() and use the test's variables by reference, so they read
        // the row's byGeneric and pick and write to searched. The search text is saved before
        // anything is typed over it.
        modals.on(QStringLiteral("frmDrugList"), [&](ui::Form& f) {
            searched = f.control<QLineEdit>(QStringLiteral("txtSearch"))->text();
            if (byGeneric) typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("Amox"));
            click(f, pick ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel"));
        });
        Messages messages;
        enter(1, col::Code, QStringLiteral("amox"));
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        reactivate();
        // By brand the picker opens with the typed text in capitals, "amox" becoming "AMOX". By
        // generic it opens with an empty search box, which is why the hands type "Amox" themselves
        // in that mode.
        QCOMPARE(searched, byGeneric ? QString() : QStringLiteral("AMOX"));
        QCOMPARE(line(1).code, code);
        if (pick) {
            QCOMPARE(cells(1, {col::Description, col::UnitPrice, col::WorkingPrice, col::InPatientPrice}),
                     (QStringList{"Amoxicillin 500 mg capsule", "11.75", "11.75", "12.5"}));
            QCOMPARE(screen().grid().Col(), int(col::Quantity));
        } else {
            // Cancelling leaves no trace of the typed name: the line is still blank, and the
            // editor is empty but keeps the focus for another try.
            QVERIFY(screen().BlankRow(1));
            QCOMPARE(screen().grid().txtEntry()->text(), QString());
            QCOMPARE(screenFocus(), QStringLiteral("txtEntry"));
        }
    }

    // An item's code, in any letter case, is the item at once, as a number
    // or a bar code is: no picker of one row to confirm it.  Client QJ
    // still chooses the pharmacy first; Esc there cancels the look-up and
    // leaves the cell as typed, a scanned bar code too.
    void anItemsCodeIsTakenAtOnce_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("byGeneric");
        QTest::addColumn<QString>("pharmacy");  // the choice: "Command1" or Esc; "" not asked
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");  // line 1's afterwards, "": the look-up cancelled
        QTest::newRow("a code") << "" << false << ""
                                << "AMLO5"
                                << "AMLO5";
        QTest::newRow("in small letters") << "" << false << ""
                                          << "asco500"
                                          << "ASCO500";
        QTest::newRow("by generic") << "" << true << ""
                                    << "salb25"
                                    << "SALB25";
        // The pharmacy is asked for even though the code is exact, and the item is then taken with
        // no second dialog. The small letters show that this path ignores case as well.
        QTest::newRow("QJ, the pharmacy chosen") << "QJ" << false << "Command1"
                                                 << "amlo5"
                                                 << "AMLO5";
        QTest::newRow("QJ, a bar code") << "QJ" << false << "Command1"
                                        << "4806503220505"
                                        << "METF500";
        // The same bar code as in the row before, so the only difference is the Esc. The empty
        // last column tells the test to expect a cancelled look-up.
        QTest::newRow("QJ, Esc on the pharmacy") << "QJ" << false << "Esc"
                                                 << "4806503220505"
                                                 << "";
    }
    void anItemsCodeIsTakenAtOnce() {
        QFETCH(QString, client);
        QFETCH(bool, byGeneric);
        QFETCH(QString, pharmacy);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        gClientName = client;
        gByGeneric = byGeneric;
        useLibraries(c(), byGeneric ? DrugPicker::Mode::ByGeneric : DrugPicker::Mode::ByBrand);
        open();
        Modals modals;
        // Hands are set up only for rows in which the pharmacy is asked for, and none for
        // frmDrugList in any row, because an exact code must not open the picker.
        if (!pharmacy.isEmpty())
            modals.on(QStringLiteral("frmListDrugs"), [pharmacy](ui::Form& f) {
                // "Esc" is pressed as a key on the form's button; another value is taken as the
                // name of the button to click.
                if (pharmacy == QLatin1String("Esc"))
                    pressKey(f, QStringLiteral("Command1"), Qt::Key_Escape);
                else
                    click(f, pharmacy);
            });
        Messages messages;
        enter(1, col::Code, typed);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        reactivate();
        QCOMPARE(line(1).code, code);
        // After a cancel the line and the editor differ on purpose: the line's code is still
        // empty, while the editor holds the text as typed and stays in the Code column.
        if (code.isEmpty()) {
            QCOMPARE(screen().grid().Col(), int(col::Code));
            QCOMPARE(screen().grid().txtEntry()->text(), typed);
            QCOMPARE(screenFocus(), QStringLiteral("txtEntry"));
        } else {
            QCOMPARE(screen().grid().Col(), int(col::Quantity));
        }
    }

    // What the look-up refuses: the message, the line left as it was, the
    // editor open with (or without) the text.
    void refusals_data() {
        // The flags are words that refusals() turns into settings: "generic" searches by generic,
        // "zero" turns on the stock check, "manufacturer" turns on card checking with the
        // manufacturer's discount chosen. An empty list leaves them all off.
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("editorAfter");
        const QString dflt = ui::programTitle();
        const QString same = QStringLiteral("The same item was already requested");
        QTest::newRow("on another line")
            << QStringList{} << "900103" << same << int(ui::vbExclamation) << dflt << "900103";
        QTest::newRow("a generic of another line's item")
            << QStringList{"generic"} << "7003" << same << int(ui::vbExclamation) << dflt << "7003";
        QTest::newRow("not found") << QStringList{} << "123456"
                                   << "Item code not found." << int(ui::vbInformation) << dflt << "123456";
        QTest::newRow("a generic of no item")
            << QStringList{"generic"} << "7777"
            << "Item code not found." << int(ui::vbInformation) << dflt << "7777";
        // Unlike the other refusals, this one empties the editor, and it has a title of its own.
        QTest::newRow("inactive") << QStringList{} << "900101"
                                  << "Ranitidine 150 mg tablet was set to inactive." << int(ui::vbInformation)
                                  << "MESSAGE"
                                  << "";
        QTest::newRow("no stock")
            << QStringList{"zero"} << "900102"
            << "Cetirizine has no stocks left. The system can't process the specified item."
            << int(ui::vbInformation) << dflt << "900102";
        QTest::newRow("manufacturer without a card")
            << QStringList{"manufacturer"} << "900102"
            << "Please enter the Customer's Card Number provide by the Manufacturer."
            << int(ui::vbInformation) << "IMPORTANT"
            << "900102";
    }
    void refusals() {
        QFETCH(QStringList, flags);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, style);
        QFETCH(QString, title);
        QFETCH(QString, editorAfter);
        // Each setting is assigned for every row, true or false, so a row does not depend on what
        // the one before it left.
        gByGeneric = flags.contains(QLatin1String("generic"));
        gAllowZeroOnHand = flags.contains(QLatin1String("zero"));
        gValidateCardNumber = gPharmaOptDiscountType = flags.contains(QLatin1String("manufacturer"));
        open();
        if (flags.contains(QLatin1String("manufacturer"))) {
            // The button can be set only after open(), when the screen and its controls exist.
            ctl<QRadioButton>("optManu")->setChecked(true);
            // The card box as the manufacturer's discount opens it.
            ctl("txtKofnaCard")->setEnabled(true);
        }
        line(1) = heldLine();
        line(1).code = QStringLiteral("900104");
        line(2).code = QStringLiteral("900103");
        // The lines were written directly, not through the editor, so the grid has to be redrawn
        // before its cells are read as the state to compare with.
        screen().grid().refresh();
        const QStringList before = allCells(1);
        Messages messages;
        messages.expect(message, style, title);
        enter(1, col::Code, typed);
        VERIFY_MESSAGES(messages);
        QCOMPARE(allCells(1), before);
        QCOMPARE(screen().grid().txtEntry()->text(), editorAfter);
        // When the card number is lacking the focus goes to the card box, where it is to be
        // entered. The refused code stays in the editor meanwhile, as the check above shows.
        QCOMPARE(screenFocus(), flags.contains(QLatin1String("manufacturer")) ? QStringLiteral("txtKofnaCard")
                                                                              : QStringLiteral("txtEntry"));
    }

    // The same code on its own line is looked up again; with stock checked,
    // one unit in stock is enough.
    void whatIsNotRefused() {
        // Whatever the name suggests, true makes the look-up refuse an item with no stock, and
        // false lets it through with a stock of 0.
        gAllowZeroOnHand = true;
        open();
        enter(1, col::Code, QStringLiteral("900103"));
        QCOMPARE(line(1).code, QStringLiteral("900103"));
        // No message is expected of this object, and it stays in use to the end of the test, so a
        // refusal at any of the later entries is caught.
        Messages messages;
        enter(1, col::Code, QStringLiteral("900103"));
        VERIFY_MESSAGES(messages);
        QCOMPARE(screen().grid().Col(), int(col::Quantity));

        // The look-up has to run while the changed stock is in place. The rollback comes before
        // the checks because a failed check leaves the function at once, and it brings the stock
        // back to the 0 that the last part needs.
        db::Transaction tx(c());
        c().execute(QStringLiteral("UPDATE Inventory.tbInvent SET StockOnHand = 1 WHERE ItemID = '900102'"));
        enter(2, col::Code, QStringLiteral("900102"));
        tx.rollback();
        VERIFY_MESSAGES(messages);
        QCOMPARE(cells(2, {col::Code, col::Stock}), (QStringList{"900102", "1"}));

        // Without the stock check an empty shelf is shown as it is.
        gAllowZeroOnHand = false;
        screen().lines().clearLine(2);
        screen().grid().refresh();
        enter(3, col::Code, QStringLiteral("900102"));
        VERIFY_MESSAGES(messages);
        QCOMPARE(cells(3, {col::Code, col::Stock}), (QStringList{"900102", "0"}));
    }

    // The prices by buyer class, client and setting.
    void pricesByBuyer_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QStringList>("shown");
        // The order of the expected texts in the rows that use this list: unit, working,
        // in-patient, out-patient and cash price.
        const QList<int> prices{col::UnitPrice, col::WorkingPrice, col::InPatientPrice, col::OutPatientPrice,
                                col::CashPrice};
        QTest::newRow("walk-in") << "" << QStringList{} << prices
                                 << QStringList{"38.00", "38", "40", "38", "38.00"};
        // The patient's room class sets the unit, working, in-patient and out-patient prices to
        // 46, but the cash price stays at 38.00.
        QTest::newRow("room class mark-up") << "" << QStringList{"socialize", "in:26001001"} << prices
                                            << QStringList{"46.00", "46", "46", "46", "38.00"};
        // The 30.5 is the TeskariPrice set in loaded(). It needs both the setting and the ticked
        // box: the next row has the setting alone and gets the walk-in prices. The in-patient and
        // out-patient prices are left empty.
        QTest::newRow("foundation box") << "" << QStringList{"teskari", "teskari box"} << prices
                                        << QStringList{"30.50", "30.5", "", "", "38.00"};
        QTest::newRow("foundation list, other buyer")
            << "" << QStringList{"teskari"} << prices << QStringList{"38.00", "38", "40", "38", "38.00"};
        // The 41.25 is the HMOPrice set in loaded(), and as with the foundation price the
        // in-patient and out-patient columns stay empty.
        QTest::newRow("HMO patient") << "" << QStringList{"hmo", "in:26001001"} << prices
                                     << QStringList{"41.25", "41.25", "", "", "38.00"};
        // For this client the in-patient price of 40 becomes the unit, working and cash price,
        // while the out-patient column keeps 38.
        QTest::newRow("WYLO in-patient") << "WYLO" << QStringList{"in:26001001"} << prices
                                         << QStringList{"40.00", "40", "40", "38", "40.00"};
        // The amounts are those of the walk-in; what differs is the unit price's text, "38"
        // without the decimals.
        QTest::newRow("TURZO") << "TURZO" << QStringList{} << prices
                               << QStringList{"38", "38", "40", "38", "38.00"};
        // The figures fit a base of 30 with the group's percentages: plus 10 percent is the unit
        // price of 33, plus 20 percent the in-patient price of 36. Columns 29 to 33 are given by
        // number and show the five percentages.
        QTest::newRow("mark-up group")
            << "" << QStringList{"group"}
            << QList<int>{col::UnitPrice, col::WorkingPrice, col::InPatientPrice, 29, 30, 31, 32, 33}
            << QStringList{"33.00", "33", "36", "25", "10", "20", "15", "12"};
        // Cash discount 5% of 38 without its 10% mark-up, 1.73; VAT 12% of
        // 36.27, 4.35.
        QTest::newRow("XEF cash columns")
            << "XEF" << QStringList{} << QList<int>{col::CashPrice, col::CashAmount, col::CashDiscount}
            << QStringList{"40.62", "37", "1"};
        // The group's 25 percent on 30 gives the cash price of 37.50. The unit price of 33.00 less
        // 37.50 is -4.50, so the discount column can go below zero.
        QTest::newRow("XEF mark-up group")
            << "XEF" << QStringList{"group"} << QList<int>{col::CashPrice, col::CashAmount, col::CashDiscount}
            << QStringList{"37.50", "37.50", "-4.50"};
        // GSIS: 10% and 5% of the item's mark-up amount (rate A 30 x 20%).
        QTest::newRow("QIV, cash") << "QIV" << QStringList{"options"}
                                   << QList<int>{col::UnitPrice, col::WorkingPrice, col::MarkUpOut,
                                                 col::ManuPercent}
                                   << QStringList{"40.00", "38", "37.4", "37.7"};
    }
    void pricesByBuyer() {
        QFETCH(QString, client);
        QFETCH(QStringList, setup);
        QFETCH(QList<int>, columns);
        QFETCH(QStringList, shown);
        gClientName = client;
        // A word missing from the row's setup switches its setting off, so each row states all
        // that differs from a plain walk-in sale.
        gSocializePricing = setup.contains(QLatin1String("socialize"));
        gIsTeskari = setup.contains(QLatin1String("teskari"));
        gHasHMOMarkup = setup.contains(QLatin1String("hmo"));
        gMarkUpGroup = setup.contains(QLatin1String("group"));
        gPharmaOptDiscountType = setup.contains(QLatin1String("options"));
        gDefaultDiscount = 1;
        open();
        if (setup.contains(QLatin1String("teskari box"))) click(screen(), QStringLiteral("chkTeskari"));
        for (const QString& s : setup)
            if (s.startsWith(QLatin1String("in:"))) {
                // The buyer has to be known before the item is entered, since the prices are
                // worked out at look-up. The box is ticked first, then the number typed and
                // confirmed with Return; mid(3) cuts off "in:", so "in:26001001" types 26001001.
                // settle() comes before the look-up.
                click(screen(), QStringLiteral("chkInPatient"));
                typeInto(screen(), QStringLiteral("txtIdNumber"), s.mid(3));
                pressKey(screen(), QStringLiteral("txtIdNumber"), Qt::Key_Return);
                settle();
            }
        enter(1, col::Code, QStringLiteral("900103"));
        QCOMPARE(line(1).code, QStringLiteral("900103"));
        QCOMPARE(cells(1, columns), shown);
    }

    // A card's discount on the item, the manufacturer's discount while the
    // month's allowance lasts.
    void cardsAndAllowances_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QStringList>("shown");  // manufacturer %, amount, expiry, allowance, card %
        QTest::newRow("allowance left")
            << "900103" << 5.0 << QStringList{} << QStringList{"8", "3.04", "12/31/2026", "5", "0"};
        // A used-up allowance is a warning and not a refusal: the item is still taken, with the
        // manufacturer's percentage and amount at 0, while the expiry stays as it was.
        QTest::newRow("allowance used up")
            << "900103" << 0.0
            << QStringList{"Sorry but you have reached the allowed purchases for this item within this month. No "
                           "manufacturer's discount will be applied."}
            << QStringList{"0", "0", "12/31/2026", "0", "0"};
        QTest::newRow("the card's own discount")
            << "900102" << 5.0 << QStringList{} << QStringList{"0", "0", "", "", "12"};
    }
    void cardsAndAllowances() {
        QFETCH(QString, item);
        QFETCH(double, limit);
        QFETCH(QStringList, warnings);
        QFETCH(QStringList, shown);
        gValidateCardNumber = true;
        db::Transaction tx(c());
        // The limit is changed for 900103 whichever item the row types, so the value 5 in the row
        // for 900102 has no bearing on its result.
        c().execute(QStringLiteral("UPDATE Inventory.tbPharmaCardItem SET MonthlyLimit = ? WHERE ItemID = "
                                   "'900103'"),
                    {limit});
        open();
        useCard(QStringLiteral("DC-000777"), QStringLiteral("1"));
        Messages messages;
        for (const QString& w : warnings) messages.expect(w, ui::vbInformation, QStringLiteral("WARNING"));
        enter(1, col::Code, item);
        tx.rollback();
        VERIFY_MESSAGES(messages);
        QCOMPARE(line(1).code, item);
        QCOMPARE(cells(1, {col::ManuPercent, col::ManuAmount, col::ManuExpiry, col::AllowanceLeft,
                           col::CardPercent}),
                 shown);
    }

    // The code of a line with a quantity changed to an item whose allowance
    // is below it: client XEF drops the manufacturer's discount and goes on,
    // the others keep the line as it was.
    void aQuantityOverTheAllowance_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("taken");
        // The space at the end of the message is part of the text compared.
        QTest::newRow("XEF")
            << "XEF"
            << "Sorry but the remaining quantity that you are allowed to purchase for this month "
               "is 3. Cash Price will be applied. "
            << int(ui::vbInformation) << true;
        QTest::newRow("other clients")
            << ""
            << "Sorry but the remaining quantity that you are allowed to purchase for "
               "this month is 3."
            << int(ui::vbCritical) << false;
    }
    void aQuantityOverTheAllowance() {
        QFETCH(QString, client);
        QFETCH(QString, message);
        QFETCH(int, style);
        QFETCH(bool, taken);
        gClientName = client;
        gValidateCardNumber = true;
        gPharmaOptDiscountType = true;
        db::Transaction tx(c());
        // A limit of 3 is below the 5 pieces that heldLine() puts on the line, which is what
        // brings up the message.
        c().execute(
            QStringLiteral("UPDATE Inventory.tbPharmaCardItem SET MonthlyLimit = 3 WHERE ItemID = '900103'"));
        open();
        ctl<QRadioButton>("optManu")->setChecked(true);
        useCard(QStringLiteral("DC-000777"), QStringLiteral("1"));
        line(1) = heldLine();
        screen().grid().refresh();
        const QStringList before = allCells(1);
        Messages messages;
        messages.expect(message, style, QStringLiteral("WARNING"));
        enter(1, col::Code, QStringLiteral("900103"));
        tx.rollback();
        VERIFY_MESSAGES(messages);
        if (!taken) {
            QCOMPARE(allCells(1), before);
            QCOMPARE(screen().grid().txtEntry()->text(), QStringLiteral("900103"));
            return;
        }
        // The new item's prices are multiplied by the kept quantity: 5 x 40 is 200.00 for an
        // in-patient and 5 x 38 is 190.00 for an out-patient. The gross amount stays at the held
        // 27.50, since this line had no fixed price, and the total follows it.
        QCOMPARE(cells(1, {col::Code, col::Quantity, col::ManuPercent, col::ManuAmount, col::InPatientAmount,
                           col::OutPatientAmount, col::GrossAmount}),
                 (QStringList{"900103", "5", "0", "0", "200.00", "190.00", "27.50"}));
        QCOMPARE(text("lblTotal"), QStringLiteral("27.50"));
    }

    // A changed code on a line with a quantity: the amounts of the new
    // prices, the amount of the fixed price the line held.
    void aChangedCodeKeepsTheQuantity() {
        open();
        line(1) = heldLine();
        // This fixed price is what sets the test apart from the one above: 5 x 36 gives 180.00 as
        // amount, gross amount and total, where the other line kept its 27.50. The in-patient and
        // out-patient amounts are the same in both.
        line(1).fixedPrice = 36;
        screen().grid().refresh();
        enter(1, col::Code, QStringLiteral("900103"));
        QCOMPARE(cells(1, {col::Code, col::Quantity, col::Amount, col::GrossAmount, col::InPatientAmount,
                           col::OutPatientAmount, col::FixedPrice}),
                 (QStringList{"900103", "5", "180.00", "180.00", "200.00", "190.00", "36"}));
        QCOMPARE(text("lblTotal"), QStringLiteral("180.00"));
    }

    // Client QJ chooses the pharmacy; the choice stays the session's.
    void qjChoosesThePharmacy() {
        gClientName = QStringLiteral("QJ");
        open();
        Modals modals;
        // The pharmacy is asked for before the drug list opens. The second option has to be chosen
        // before Command1 is clicked, because that click confirms the choice.
        modals.on(QStringLiteral("frmListDrugs"), [](ui::Form& f) {
            click(f, QStringLiteral("Option1(1)"));
            click(f, QStringLiteral("Command1"));
        });
        QString searched;
        modals.on(QStringLiteral("frmDrugList"), pickFirst(&searched));
        enter(1, col::Code, QStringLiteral("dextrose"));
        VERIFY_MODALS(modals);
        QCOMPARE(searched, QStringLiteral("DEXTROSE"));
        QCOMPARE(gLocationID, QStringLiteral("109"));
        // The stock of 15 and the price of 39.00 belong to pharmacy 109; a walk-in at the usual
        // location sees 80 and 38.00. They show that the chosen pharmacy was already used for this
        // look-up.
        QCOMPARE(cells(1, {col::Code, col::Stock, col::UnitPrice, col::FixedPrice}),
                 (QStringList{"900103", "15", "39.00", "36"}));
    }

    // Client XEF's in-patient: the discount type returns to None unless it
    // is the senior citizen's.
    void xefInPatientDiscountType_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("cash") << "optCash"
                              << "optNone";
        QTest::newRow("senior citizen") << "optSeniorCitizen"
                                        << "optSeniorCitizen";
    }
    void xefInPatientDiscountType() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        gClientName = QStringLiteral("XEF");
        open();
        // The box is ticked before the discount type is set, so a return to None seen afterwards
        // comes from the look-up and not from the ticking.
        click(screen(), QStringLiteral("chkInPatient"));
        ctl<QRadioButton>(qPrintable(before))->setChecked(true);
        enter(1, col::Code, QStringLiteral("900103"));
        QVERIFY(checked(qPrintable(after)));
    }

    // The look-up button beside the Code cell does the same; on any other
    // column it only hands the focus back to the editor.
    void theLookupButton() {
        open();
        editAt(1, col::Code);
        // The text is only placed in the editor, with no key to confirm it, so it is the button's
        // click that starts the look-up.
        screen().grid().txtEntry()->setText(QStringLiteral("900103"));
        click(screen(), QStringLiteral("cmdEntry"));
        settle();
        QCOMPARE(line(1).code, QStringLiteral("900103"));
        QCOMPARE(screen().grid().Col(), int(col::Quantity));
    }
};

// The class has Q_OBJECT and is declared in a source file, so its meta-object code has to be
// included here, after the class; without it the program does not link.
PHARMACY_TEST_MAIN(TestItemLookup)
#include "tst_itemlookup.moc"
