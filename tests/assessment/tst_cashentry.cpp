// The assessment screen as a pharmacist finds it: what each client and
// option flag shows and starts with, the lists it fills, clearing for the
// next buyer, closing with the unsaved-entry question, F1, removing a line,
// the price override, the editor on the grid and the buyer-name box; and the
// main window's command that opens it.

#include <QGroupBox>
#include <QMenuBar>

#include "assessment/AssessmentScreens.h"
#include "core/mdlMainSettings.h"
#include "hospitaldb/procs/Procs.h"
#include "mainwindow/PharmaCommands.h"
#include "mainwindow/PharmaMenus.h"
#include "mainwindow/frmPharma.h"
#include "platform/base/AppError.h"
#include "platform/db/Procedures.h"
#include "platform/ui/Screens.h"
#include "records/frmPriceInOut.h"
#include "records/frmTranscription.h"
#include "tests/assessment/CashEntryFixture.h"

using namespace testsupport;
using namespace cashentry;
using namespace mdlMain;
namespace col = assessment::col;

namespace {

// A line a pharmacist could save: 2.5 of an item at 12.50.
AssessmentLine saleLine(const QString& code) {
    // The amounts are set by hand, 2.5 × 12.50 = 31.25, and are not worked out from the other
    // fields, so a test that changes the quantity or price must not count on them following. The
    // working price of 11 differs from the unit price, which lets priceOverride tell the two
    // apart.
    AssessmentLine l;
    l.code = code;
    l.description = QStringLiteral("ITEM ") + code;
    l.quantity = 2.5;
    l.unitPrice = 12.5;
    l.workingPrice = 11;
    l.amount = 31.25;
    l.grossAmount = 31.25;
    return l;
}

// Returns the names in the order they were passed, so an expected list must keep that order. A
// control that does not exist comes back as its name with a question mark and fails the
// comparison, where a plain skip would pass for a hidden one. A control inside a hidden frame
// counts as hidden.
QStringList visibleOf(const QStringList& names) {
    QStringList out;
    for (const QString& n : names) {
        QWidget* w = screen().control<QWidget>(n);
        if (!w)
            out << n + QStringLiteral("?");
        else if (w->isVisibleTo(screen().window()))
            out << n;
    }
    return out;
}

// Reads the checked state and not the visibility, so it gives an answer even where the option
// buttons are not on show. The first checked button in this order wins; an empty text means none
// of the seven is checked.
QString chosenOption() {
    for (const char* name :
         {"optNone", "optSeniorCitizen", "optEmployee", "optCash", "optManu", "optOthers", "optManual"})
        if (checked(name)) return QString::fromLatin1(name);
    return QString();
}

// Gives the texts in list order, the empty first item included, so a comparison covers the order
// as well as the content.
QStringList items(const char* list) {
    QStringList out;
    auto* box = ctl<QComboBox>(list);
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

}  // namespace

// Client name and option flags are globals of mdlMain. A test sets them first and then loads the
// screen, because the layout and the lists are checked as they stand after loading. Lines are
// written straight into the screen's own data through line(), which is why refresh() and
// RefreshTotals() follow where a test looks at cells or totals.
class TestCashEntry : public DemoCase {
    Q_OBJECT

    void started() override { LoadDiscountTypes(); }
    // The editor that f1EditsTheTypedNumber installs writes to a list local to that test, so it
    // must not be called once the test has returned; an empty one takes its place here.
    void finishing() override { frmCashEntry::setNumberEditor({}); }

private Q_SLOTS:

    // ---- What each client and flag shows.

    void layoutByClientAndFlags_data() {
        // The flags are words that layoutByClientAndFlags turns into globals; a word it does not
        // look for changes nothing and would test the plain layout. The names in "shown" must
        // stand in the order of the candidates list there, since the two lists are compared item
        // by item.
        QTest::addColumn<QString>("client");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<int>("defaultDiscount");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("chosen");
        // optCash is expected although TypeB is not shown: the option is checked behind the scenes
        // even on the check-box form.
        QTest::newRow("plain hospital")
            << "" << QStringList{} << 0 << QStringList{"chkTypeA", "TypeA", "Frame2"} << "optCash";
        // Validating cards adds the frame and the card type label and leaves the rest of the plain
        // layout as it was.
        QTest::newRow("cards validated")
            << "" << QStringList{"cards"} << 0
            << QStringList{"Frame5", "lblCardType", "chkTypeA", "TypeA", "Frame2"} << "optCash";
        // Typed numbers add the number box with its label and the menu bar, the same menu bar
        // f1EditsTheTypedNumber looks for.
        QTest::newRow("numbers typed by hand")
            << "" << QStringList{"prenumbered"} << 0
            << QStringList{"Label2(4)", "txtRefNum", "mnuBar", "chkTypeA", "TypeA", "Frame2"} << "optCash";
        // The Others percent and its Apply button show only while Others is
        // chosen.
        QTest::newRow("discount types, employee")
            << "" << QStringList{"options"} << 2
            << QStringList{"TypeB",     "cboOthers", "Label1(4)", "optManual", "optOthers",
                           "lblLegend", "Label3",    "Label4",    "Frame2"}
            << "optEmployee";
        // XEF gets the discount types without the "options" flag, but without optManual, which the
        // flag brings for the other clients.
        QTest::newRow("XEF") << "XEF" << QStringList{} << 0
                             << QStringList{"TypeB",     "cboOthers", "Label1(4)", "optOthers",
                                            "lblLegend", "Label3",    "Label4",    "Frame2"}
                             << "optCash";
        // WYLO keeps the check-box form and adds chkDialysis; its caption is checked in
        // dialysisCaptions.
        QTest::newRow("WYLO") << "WYLO" << QStringList{} << 0
                              << QStringList{"chkTypeA", "TypeA", "chkDialysis", "Frame2"} << "optCash";
        // ZOKWEB is the one row where Frame2 stays hidden.
        QTest::newRow("ZOKWEB") << "ZOKWEB" << QStringList{} << 0 << QStringList{"chkTypeA", "TypeA"}
                                << "optCash";
        // QIV has no optOthers, though cboOthers is shown. The default discount of 1 stands for
        // the cash option here.
        QTest::newRow("QIV, discount types")
            << "QIV" << QStringList{"options"} << 1
            << QStringList{"TypeB",     "cboOthers", "Label1(4)", "optManual",
                           "lblLegend", "Label3",    "Label4",    "Frame2"}
            << "optCash";
        // A default of 3 leaves ZUNT on optNone, while the unnamed client in
        // clearingChoosesTheClientsType opens on optSeniorCitizen with the same 3.
        QTest::newRow("ZUNT, discount types")
            << "ZUNT" << QStringList{"options"} << 3
            << QStringList{"TypeB",     "cboOthers", "Label1(4)", "optManual", "optOthers",
                           "lblLegend", "Label3",    "Label4",    "Frame2"}
            << "optNone";
        // The "teskari" flag sets gIsTeskari and shows its check box beside the plain layout.
        QTest::newRow("foundation") << "" << QStringList{"teskari"} << 0
                                    << QStringList{"chkTypeA", "TypeA", "chkTeskari", "Frame2"} << "optCash";
    }
    void layoutByClientAndFlags() {
        QFETCH(QString, client);
        QFETCH(QStringList, flags);
        QFETCH(int, defaultDiscount);
        QFETCH(QStringList, shown);
        QFETCH(QString, chosen);
        // Each flag is assigned in every row, to false when its word is absent, so that no row
        // inherits the setting of the one before it. All of this has to come before open().
        gClientName = client;
        gValidateCardNumber = flags.contains(QLatin1String("cards"));
        gPreNumberAssessment = flags.contains(QLatin1String("prenumbered"));
        gPharmaOptDiscountType = flags.contains(QLatin1String("options"));
        gIsTeskari = flags.contains(QLatin1String("teskari"));
        // The column is an int because QFETCH needs the exact type it was declared with; the
        // global receives the value as a qint16.
        gDefaultDiscount = qint16(defaultDiscount);
        // Opening has to replace this with 20, which is checked below. Starting from 20 would let
        // the check pass without the screen doing anything.
        gLocationID = QStringLiteral("186");
        gCheckerID = QStringLiteral("1001");
        gCheckerName = QStringLiteral("Maria L. Santos");
        open();
        QVERIFY(screen().isVisible());
        // Some of these appear in no row, such as cboPercent, cmdComputeDisc, fraClass and
        // txtSCNumber. They are listed so that the comparison fails if one of them shows up. A new
        // control belongs here as well as in the rows that show it.
        const QStringList candidates{
            "Frame5",      "lblCardType", "Label2(4)",      "txtRefNum",   "mnuBar",
            "TypeB",       "chkTypeA",    "TypeA",          "cboOthers",   "Label1(4)",
            "optManual",   "cboPercent",  "cmdComputeDisc", "optOthers",   "lblLegend",
            "Label3",      "Label4",      "Label5",         "chkDialysis", "chkTeskari",
            "chkEmployee", "Frame2",      "fraClass",       "Label2(0)",   "txtSCNumber"};
        QCOMPARE(visibleOf(candidates), shown);
        QCOMPARE(chosenOption(), chosen);
        // The location was set to 186 above, so 20 can only come from opening the screen.
        QCOMPARE(gLocationID, QStringLiteral("20"));
        QCOMPARE(screen().window()->windowTitle(), QStringLiteral("Assessment Entry"));

        // The walk-in buyer, the checker of the shift, the focus on the name.
        QCOMPARE(text("lblCaption"), QStringLiteral("WALK-IN"));
        // The walk-in buyer has fixed texts in place of a patient's numbers;
        // clearAllBringsBackTheWalkIn expects the same ones again after clearing.
        QCOMPARE(text("txtIdNumber"), QStringLiteral("ASSESS"));
        QCOMPARE(text("txtHospNum"), QStringLiteral("CASH"));
        QCOMPARE(text("txtPatName"), QStringLiteral("CASH"));
        QCOMPARE(text("txtCheckerID"), QStringLiteral("1001"));
        QCOMPARE(text("txtCheckerName"), QStringLiteral("Maria L. Santos"));
        QCOMPARE(focusName(), QStringLiteral("txtPatName"));
        QVERIFY(!ctl("fraMasterInfo")->isEnabled());
        // The card box is closed for the walk-in even in the row where cards are validated.
        QVERIFY(!ctl("txtKofnaCard")->isEnabled());

        // The grid's area grows where no card is validated.
        // The legend's row stands whole inside the frame, under the grid
        // (which gives up a row's height for it).
        ui::FlexGrid* grid = screen().grid().flexMSEntry();
        const int gridHeight = grid->height();
        // The grid is 3135 - 240 = 2895 twips high with card validation and 3705 - 240 = 3465
        // without, a gain of 570. The 240 is the height given up to the legend.
        QCOMPARE(gridHeight, ui::twips((gValidateCardNumber ? 3135 : 3705) - 240));
        for (const char* legend : {"lblLegend", "Label3", "Label4"}) {
            // The geometry is in the coordinates of the label's parent, so both checks rest on the
            // legend labels being direct children of Frame1. They run in every row, also where the
            // legend is hidden.
            const QRect r = ctl(legend)->geometry();
            QVERIFY2(ctl("Frame1")->rect().contains(r), legend);
            // The grid's lower edge is converted into Frame1's coordinates first; comparing the
            // raw height would ignore where the grid sits inside the frame.
            QVERIFY2(r.top() >= grid->mapTo(ctl("Frame1"), QPoint(0, grid->height())).y(), legend);
        }
        if (client == QLatin1String("XEF")) {
            QCOMPARE(ctl<QRadioButton>("optOthers")->text(), QStringLiteral("Others"));
            QCOMPARE(ctl("TypeB")->width(), ui::twips(6885));
        }
        // QIV uses the employee and manufacturer buttons for its own two buyer kinds, so code that
        // reads optEmployee or optManu has to allow for this client. The two percents must be in
        // the globals once the screen is open.
        if (client == QLatin1String("QIV")) {
            QCOMPARE(ctl<QRadioButton>("optEmployee")->text(), QStringLiteral("GSIS Member"));
            QCOMPARE(ctl<QRadioButton>("optManu")->text(), QStringLiteral("GSIS Dependent"));
            QCOMPARE(gGSISMember, 10.0);
            QCOMPARE(gGSISDependent, 5.0);
        }
        // After opening, the box and AssessmentNo hold the same number. They part once F1 changes
        // the box, as f1EditsTheTypedNumber shows.
        if (gPreNumberAssessment) {
            QCOMPARE(text("txtRefNum"), QStringLiteral("PH00001501"));
            QCOMPARE(screen().AssessmentNo, QStringLiteral("PH00001501"));
            QCOMPARE(ctl("txtPatName")->width(), ui::twips(4995));
        }
    }

    void dialysisCaptions() {
        // The same check box carries a different meaning for each of these two clients, so the
        // caption is the only thing that tells the pharmacist which applies.
        for (const char* client : {"WYLO", "BEKU"}) {
            gClientName = QString::fromLatin1(client);
            open();
            QCOMPARE(ctl<QCheckBox>("chkDialysis")->text(),
                     gClientName == QLatin1String("BEKU")
                         ? QStringLiteral("In-Patient Price")
                         : QStringLiteral("Dialysis Patient / Senior Citizen"));
            // Unloading lets the next open() load the screen afresh under the second client's
            // name.
            screen().Unload();
        }
    }

    // The lists: the type A rates in both percent lists with the first
    // chosen, the cashier's classes with an empty first item and none
    // chosen, and (discount types only) the pharmacy's classes.
    void listsFilledOnLoading_data() {
        // The "others" column is the expected content of cboOthers only; cmbA, cboPercent and
        // cboClass must come out the same in all rows.
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("options");
        QTest::addColumn<QStringList>("others");
        // Each item is a code, a hyphen and the description. The order follows the descriptions
        // and not the codes, so GG comes before DG. The backquotes are part of the expected texts.
        const QStringList pharmacy{"",
                                   "CZ-CASH DISCOUNT",
                                   "EF-EMPLOYEES` DISCOUNT- RANK & FILE",
                                   "GG-GSIS DEPENDENT",
                                   "DG-GSIS MEMBER",
                                   "MA-MANUFACTURER`S DISCOUNT",
                                   "PW-PERSONS WITH DISABILITY DISCOUNT",
                                   "CF-SENIOR CITIZENS DISCOUNT"};
        // Without the discount types cboOthers has no items at all, not even the empty first one.
        QTest::newRow("check-box form") << "" << false << QStringList{};
        QTest::newRow("discount types") << "" << true << pharmacy;
        // QIV must end up with the same items as the other clients, even though its list is its
        // own.
        QTest::newRow("QIV's own list") << "QIV" << true << pharmacy;
    }
    void listsFilledOnLoading() {
        QFETCH(QString, client);
        QFETCH(bool, options);
        QFETCH(QStringList, others);
        gClientName = client;
        gPharmaOptDiscountType = options;
        open();
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the commas of the list would otherwise split the macro's arguments.
        QCOMPARE(items("cmbA"), (QStringList{"1.12", "10.00", "20.00"}));
        QCOMPARE(items("cboPercent"), items("cmbA"));
        QCOMPARE(ctl<QComboBox>("cmbA")->currentText(), QStringLiteral("1.12"));
        // This list differs from the pharmacy's: it has the doctors' courtesy class and lacks the
        // two GSIS classes.
        QCOMPARE(items("cboClass"),
                 (QStringList{"", "CZ-CASH DISCOUNT", "DR-DOCTORS COURTESY DISCOUNT",
                              "EF-EMPLOYEES` DISCOUNT- RANK & FILE", "MA-MANUFACTURER`S DISCOUNT",
                              "PW-PERSONS WITH DISABILITY DISCOUNT", "CF-SENIOR CITIZENS DISCOUNT"}));
        // Index -1 means that nothing is chosen; index 0 would be the empty first item, which
        // looks the same on the screen but is a choice.
        QCOMPARE(ctl<QComboBox>("cboClass")->currentIndex(), -1);
        QCOMPARE(items("cboOthers"), others);
        QCOMPARE(ctl<QComboBox>("cboOthers")->currentIndex(), -1);
    }

    // A rate of 100 reaches the lists as its first five characters; no rate
    // at all leaves them empty with nothing chosen.
    void rateListsAsTheirTexts() {
        // A rate of 100 written with two decimals is "100.00", six characters, and is cut to
        // "100.0"; 10 gives "10.00" and fits. The new rate also comes after 20.00, so the order is
        // by number, since as text it would stand before it.
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaDiscounts (Discount, TypeA, TypeB) VALUES "
                           "(100, 1, 0)"));
        open();
        QCOMPARE(items("cmbA"), (QStringList{"1.12", "10.00", "20.00", "100.0"}));
        screen().Unload();
        // The insert was made outside a transaction, so the row has to be deleted by hand or later
        // tests would find a fourth rate.
        c().execute(QStringLiteral("DELETE FROM Inventory.tbPharmaDiscounts WHERE Discount = 100"));

        // Emptying the table would spoil the lists for the tests that follow, so it happens inside
        // a transaction that is rolled back at the end.
        db::Transaction tx(c());
        c().execute(QStringLiteral("DELETE FROM Inventory.tbPharmaDiscounts"));
        open();
        QCOMPARE(items("cmbA"), QStringList{});
        QCOMPARE(ctl<QComboBox>("cmbA")->currentText(), QString());
        // The second percent list is checked too, as both are filled from the same rates.
        QCOMPARE(ctl<QComboBox>("cboPercent")->currentIndex(), -1);
        screen().Unload();
        tx.rollback();
    }

    // Client TURZO's first assessment after opening starts with the cash
    // class at 10.00; clearing does not bring it back, opening again does.
    void turzoFirstAssessmentOnly() {
        // TURZO starts on the check-box form with chkTypeA ticked, its class in cboClass and its
        // rate in cmbA; the three are checked together because they make up one discount.
        gClientName = QStringLiteral("TURZO");
        open();
        QVERIFY(checked("chkTypeA"));
        QCOMPARE(ctl<QComboBox>("cboClass")->currentText(), QStringLiteral("CZ-CASH DISCOUNT"));
        QCOMPARE(ctl<QComboBox>("cmbA")->currentText(), QStringLiteral("10.00"));
        click(screen(), QStringLiteral("cmdClearAll"));
        QVERIFY(!checked("chkTypeA"));
        // Only loading the screen again brings the start values back, so it is unloaded here and
        // not just cleared.
        screen().Unload();
        open();
        QVERIFY(checked("chkTypeA"));
        screen().Unload();

        // Without the class in the list the box is ticked, nothing chosen.
        db::Transaction tx(c());
        // CZ is the code of the cash class that TURZO looks for. Its row is removed inside the
        // transaction, so the rollback returns it for later tests.
        c().execute(QStringLiteral("DELETE FROM Build_File.tbcorevenuecode WHERE RevenueID = 'CZ'"));
        open();
        QVERIFY(checked("chkTypeA"));
        QCOMPARE(ctl<QComboBox>("cboClass")->currentIndex(), -1);
        screen().Unload();
        tx.rollback();
    }

    // The option chosen at opening applies to the first assessment only.
    void clearingChoosesTheClientsType_data() {
        // All rows run with discount types on and a default of 3; what differs is how the client
        // treats that default at opening and what clearing falls back to.
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("afterClear");
        QTest::newRow("any") << ""
                             << "optSeniorCitizen"
                             << "optCash";
        QTest::newRow("QIV") << "QIV"
                             << "optSeniorCitizen"
                             << "optNone";
        // For ZUNT both columns are the same, so this row relies on the employee option being
        // chosen in between to show that clearing acts.
        QTest::newRow("ZUNT") << "ZUNT"
                              << "optNone"
                              << "optNone";
    }
    void clearingChoosesTheClientsType() {
        QFETCH(QString, client);
        QFETCH(QString, opening);
        QFETCH(QString, afterClear);
        gClientName = client;
        gPharmaOptDiscountType = true;
        gDefaultDiscount = 3;
        open();
        QCOMPARE(chosenOption(), opening);
        // No row expects optEmployee, so choosing it first proves that the option found afterwards
        // was set by the clearing and is not left over.
        ctl<QRadioButton>("optEmployee")->setChecked(true);
        screen().ClearAll(true);
        QCOMPARE(chosenOption(), afterClear);
    }

    // Clear All after a registered patient: the walk-in again, every line,
    // the total, the card and the room class emptied.
    void clearAllBringsBackTheWalkIn() {
        // Card validation is on so that the card fields belong to the layout being cleared.
        gValidateCardNumber = true;
        open();
        click(screen(), QStringLiteral("chkInPatient"));
        // The in-patient box is ticked first and Enter then looks the number up; the name checked
        // below shows that a registered patient has really replaced the walk-in.
        typeInto(screen(), QStringLiteral("txtIdNumber"), QStringLiteral("26001001"));
        pressKey(screen(), QStringLiteral("txtIdNumber"), Qt::Key_Return);
        settle();
        QCOMPARE(text("txtPatName"), QStringLiteral("Dela Cruz, Juan Santos"));
        // These controls are filled directly, without any lookup, to give the clearing something
        // to empty in each of them.
        ctl<QLineEdit>("txtDoctorID")->setText(QStringLiteral("D0012"));
        ctl<QLineEdit>("txtDoctor")->setText(QStringLiteral(" DR. Alfredo M. Lim"));
        ctl<QLineEdit>("txtKofnaCard")->setText(QStringLiteral("DC-000123"));
        ctl<QLabel>("lblCardTypeID")->setText(QStringLiteral("1"));
        ctl<QLabel>("lblMarkUp")->setText(QStringLiteral("20"));
        ctl<QLabel>("lblMarkUp")->show();
        // line() counts from 1, like the grid's rows below the heading. Two lines of 31.25 make
        // the 62.50 checked below.
        line(1) = saleLine(QStringLiteral("900103"));
        line(2) = saleLine(QStringLiteral("900102"));
        screen().grid().refresh();
        // The lines were changed behind the grid's back, so the total has to be worked out on
        // request.
        screen().RefreshTotals();
        QCOMPARE(text("lblTotal"), QStringLiteral("62.50"));

        click(screen(), QStringLiteral("cmdClearAll"));
        settle();
        QVERIFY(!checked("chkInPatient"));
        QCOMPARE(text("lblCaption"), QStringLiteral("WALK-IN"));
        QCOMPARE(text("txtIdNumber"), QStringLiteral("ASSESS"));
        QCOMPARE(text("txtHospNum"), QStringLiteral("CASH"));
        QCOMPARE(text("txtPatName"), QStringLiteral("CASH"));
        QCOMPARE(text("txtDoctorID"), QString());
        QCOMPARE(text("txtDoctor"), QString());
        QCOMPARE(text("txtKofnaCard"), QString());
        QCOMPARE(text("lblCardTypeID"), QString());
        // The totals show what an empty assessment comes to, not an empty box.
        QCOMPARE(text("lblTotal"), QStringLiteral("0.00"));
        QCOMPARE(text("lblDiscount"), QStringLiteral("0.00"));
        // The mark-up label was made visible above, so this shows that clearing hides it again.
        QVERIFY(!ctl("lblMarkUp")->isVisible());
        QVERIFY(ctl("txtPatName")->isEnabled());
        QVERIFY(!ctl("fraMasterInfo")->isEnabled());
        // All 30 lines are blank, and the cursor returns to the first line's Code, which is row 1
        // and column 1.
        QCOMPARE(screen().BlankRows(), 30);
        QCOMPARE(screen().grid().Row(), 1);
        QCOMPARE(screen().grid().Col(), 1);
        // The line numbers stay, each after a blank.
        QCOMPARE(cell(1, 0), QStringLiteral(" 1"));
        QCOMPARE(cell(30, 0), QStringLiteral(" 30"));
    }

    // With the foundation's list in use, clearing puts the focus in the
    // name box with the Teskari box shown and unticked.
    void clearingTheFoundationBuyer() {
        // This flag must be set before opening, because it decides whether chkTeskari is shown.
        gIsTeskari = true;
        open();
        click(screen(), QStringLiteral("chkTeskari"));
        // Ticking the box names the plan and locks the type A discount; the checks after clearing
        // are the reverse of these two.
        QCOMPARE(text("lblHospitalPlan"), QStringLiteral("TESKARI PATIENT"));
        QVERIFY(!ctl("chkTypeA")->isEnabled());
        // The focus is moved away from the name box first, so finding it there afterwards is the
        // work of the clearing.
        ctl("txtDoctorID")->setFocus();
        click(screen(), QStringLiteral("cmdClearAll"));
        settle();
        QVERIFY(!checked("chkTeskari"));
        QVERIFY(ctl("chkTeskari")->isVisible());
        QVERIFY(!ctl("lblHospitalPlan")->isVisible());
        QVERIFY(ctl("chkTypeA")->isEnabled());
        QCOMPARE(focusName(), QStringLiteral("txtPatName"));
    }

    // ---- Closing.

    void closingAsksAboutUnsavedLines_data() {
        // "how" is Esc, box or anything else, which is taken as a button press on Close. The
        // answer is 0 in the rows where no question is expected, and is then not used.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("empty, Close") << "cmdClose" << false << false << 0 << false << true;
        QTest::newRow("empty, Esc") << "Esc" << false << false << 0 << false << true;
        QTest::newRow("a line, No") << "cmdClose" << true << false << int(ui::vbNo) << true << false;
        // Yes is the only answer that closes with a line entered; the No rows must leave the
        // screen loaded with its line and total.
        QTest::newRow("a line, Esc, Yes") << "Esc" << true << false << int(ui::vbYes) << true << true;
        QTest::newRow("a line, close box, No") << "box" << true << false << int(ui::vbNo) << true << false;
        // With gSkipExitPrompt set, the screen closes over an unsaved line without a word.
        // aTranscriptionNote uses the same flag to unload.
        QTest::newRow("told not to ask") << "cmdClose" << true << true << 0 << false << true;
    }
    void closingAsksAboutUnsavedLines() {
        QFETCH(QString, how);
        QFETCH(bool, lines);
        QFETCH(bool, skip);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        gSkipExitPrompt = skip;
        open();
        if (lines) {
            // The line goes into the third place with the first two blank, so the question cannot
            // depend on the first line alone.
            line(3) = saleLine(QStringLiteral("900103"));
            screen().grid().refresh();
            screen().RefreshTotals();
        }
        // The expected question has to be registered before the closing starts. Where none is
        // registered, the check after closing is that no message came.
        Messages messages;
        if (asked)
            messages.expect(QStringLiteral("You have unsaved entry.  Do you wish to exit?"),
                            ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2, ui::programTitle(), answer);
        if (how == QLatin1String("Esc")) {
            // Esc is pressed while an ordinary text box has the focus, so the key has to reach the
            // screen from there.
            ctl("txtDoctorID")->setFocus();
            press(Qt::Key_Escape);
        } else if (how == QLatin1String("box")) {
            screen().window()->close();
        } else {
            click(screen(), QStringLiteral("cmdClose"));
        }
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(screen().isLoaded(), !closed);
        // After No the entry must be untouched, in the line itself as well as in the total shown.
        if (!closed) {
            QCOMPARE(line(3).code, QStringLiteral("900103"));
            QCOMPARE(text("lblTotal"), QStringLiteral("31.25"));
        }
    }

    // Lines the pharmacist could not save are not asked about.
    void incompleteLinesCloseWithoutAsking() {
        open();
        // The two lines fail for different reasons: the first has a quantity of 0, the second has
        // no code. Both still carry an amount, so the amount is not what makes a line worth asking
        // about.
        line(1) = saleLine(QStringLiteral("900103"));
        line(1).quantity = 0;
        line(2) = saleLine(QString());
        screen().grid().refresh();
        // Each row number carries its own leading blank, as in the grid's first column, which
        // together with the comma and blank between them gives two blanks before the 2.
        QCOMPARE(screen().NoSaveRows(), QStringLiteral(" 1,  2"));
        Messages messages;
        click(screen(), QStringLiteral("cmdClose"));
        VERIFY_MESSAGES(messages);
        QVERIFY(!screen().isLoaded());
    }

    // ---- F1.

    void f1EditsTheTypedNumber_data() {
        QTest::addColumn<bool>("prenumbered");
        QTest::newRow("numbers typed by hand") << true;
        QTest::newRow("automatic numbers") << false;
    }
    void f1EditsTheTypedNumber() {
        QFETCH(bool, prenumbered);
        gPreNumberAssessment = prenumbered;
        // The list records each call of the editor, so an empty list afterwards means that F1 did
        // not open it.
        QStringList given;
        // The function stands in for the number dialog: it is handed the number shown and its
        // return value goes into the box.
        frmCashEntry::setNumberEditor([&given](const QString& shown) {
            given << shown;
            return QStringLiteral("PH00001600");
        });
        open();
        QCOMPARE(ctl<QMenuBar>("mnuBar")->isVisible(), prenumbered);
        ctl("txtDoctorID")->setFocus();
        press(Qt::Key_F1);
        // With automatic numbers the menu bar is hidden and F1 must do nothing, so the editor is
        // not called and the box stays empty.
        QCOMPARE(given, prenumbered ? QStringList{QStringLiteral("PH00001501")} : QStringList{});
        QCOMPARE(text("txtRefNum"), prenumbered ? QStringLiteral("PH00001600") : QString());
        // The number held for the save is the one read at opening.
        QCOMPARE(screen().AssessmentNo, prenumbered ? QStringLiteral("PH00001501") : QString());
    }

    // A series not started yet begins at 1.
    void anEmptySeriesStartsAtOne() {
        // Two ways of having no last number are tried: a row whose number is NULL, and then no row
        // at all. Both must give 1, written as PH and eight digits.
        gPreNumberAssessment = true;
        db::Transaction tx(c());
        c().execute(QStringLiteral("UPDATE Billing.tbAssessmentNum SET PreNumberAssessment = NULL"));
        open();
        QCOMPARE(text("txtRefNum"), QStringLiteral("PH00000001"));
        screen().Unload();
        c().execute(QStringLiteral("DELETE FROM Billing.tbAssessmentNum"));
        open();
        QCOMPARE(text("txtRefNum"), QStringLiteral("PH00000001"));
        screen().Unload();
        // The rollback returns the series to where it stood, which other tests rely on when they
        // expect PH00001501.
        tx.rollback();
    }

    // A failing query while loading is reported and the screen stays shut.
    void aFailedLoadKeepsTheScreenClosed() {
        // Registering under the same name puts this failing version in place of the real
        // procedure. QIV with discount types is chosen below because loading it calls this
        // procedure.
        db::ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_LoadDiscount"), [](db::ProcCall&) {
            throw AppError(QString(), QStringLiteral("Pharma_LoadDiscount is not available"));
        });
        gClientName = QStringLiteral("QIV");
        gPharmaOptDiscountType = true;
        Messages messages;
        messages.expect(QStringLiteral("Pharma_LoadDiscount is not available"));
        screen().Show();
        settle();
        // The real procedures are put back before the checks, because a failing QVERIFY or
        // QCOMPARE returns at once and would leave the failing version for the tests after it.
        hospitaldb::procs::registerCounterAssessmentProcs();
        VERIFY_MESSAGES(messages);
        QCOMPARE(messages.shown().first().title, ui::programTitle());
        QVERIFY(!screen().isLoaded());
    }

    // ---- The grid.

    void gridHeadings() {
        open();
        ui::FlexGrid* g = screen().grid().flexMSEntry();
        // The 31 rows are the heading and 30 lines, which is why the last line is row 30 and not
        // 29.
        QCOMPARE(g->Rows(), 31);
        QCOMPARE(g->Cols(), 35);
        QStringList headings;
        // Only a selection of the 35 columns is compared, by number; the texts are trimmed because
        // headings may be padded with blanks. Moving a column means changing these numbers too.
        for (int c : {0, 1, 2, 3, 4, 5, 6, 21, 22, 25, 26}) headings << vb::Trim(g->TextMatrix(0, c));
        QCOMPARE(headings, (QStringList{"#", "Code", "Product Description", "Unit Price", "Quantity", "Stock",
                                        "Amount", "Cash Price", "Fixed Price", "%", ""}));
    }

    // Removing a line moves the ones below up; the total follows, the
    // discounts are not taken again.
    void removingALine() {
        open();
        // The codes run from 900001 to 900030, so a code tells which line it came from. The total
        // is 30 × 31.25 = 937.50.
        for (int r = 1; r <= 30; ++r)
            line(r) = saleLine(QStringLiteral("9%1").arg(r, 5, 10, QLatin1Char('0')));
        screen().grid().refresh();
        screen().RefreshTotals();
        QCOMPARE(text("lblTotal"), QStringLiteral("937.50"));

        editAt(5, col::Quantity);
        Messages messages;
        messages.expect(QStringLiteral("Are you sure to delete the request?"),
                        ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, ui::programTitle(), ui::vbNo);
        click(screen(), QStringLiteral("cmdClearRow"));
        // After No, the fifth line is still the one that started there.
        QCOMPARE(line(5).code, QStringLiteral("900005"));

        // The cell is entered again for the second try, this time answered with Yes.
        messages.expect(QStringLiteral("Are you sure to delete the request?"), ui::vbYes);
        editAt(5, col::Quantity);
        click(screen(), QStringLiteral("cmdClearRow"));
        settle();
        VERIFY_MESSAGES(messages);
        // The line data and the grid's text are both checked, because the move has to reach the
        // two of them.
        QCOMPARE(line(5).code, QStringLiteral("900006"));
        QCOMPARE(cell(5, col::Code), QStringLiteral("900006"));
        QCOMPARE(line(29).code, QStringLiteral("900030"));
        QVERIFY(screen().BlankRow(30));
        QCOMPARE(screen().BlankRows(), 1);
        QCOMPARE(text("lblTotal"), QStringLiteral("906.25"));
        // The cursor stays on row 5, so the editor must show the quantity of the line that moved
        // up into it. The row number in column 0 does not move with the lines.
        QCOMPARE(screen().grid().txtEntry()->text(), QStringLiteral("2.5"));
        QCOMPARE(cell(5, 0), QStringLiteral(" 5"));

        // A blank line: nothing asked.
        editAt(30, col::Code);
        click(screen(), QStringLiteral("cmdClearRow"));
        VERIFY_MESSAGES(messages);
    }

    // In transcription mode the line's transcribed order is revoked first;
    // a failure of the revocation leaves the line.
    void removingATranscribedLine() {
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbInvPrescription (RequestNum, Kind, IdNum, "
                           "DepartmentID) VALUES ('TR-77', 'T', '26001001', 'PH')"));
        open();
        // The mode is switched on after opening, so the screen does not take over a patient and
        // orders from the notes window as it does in aTranscriptionNote.
        screen().isTransNote = true;
        line(1) = saleLine(QStringLiteral("900103"));
        line(1).requestNum = QStringLiteral("TR-77");
        line(2) = saleLine(QStringLiteral("900102"));
        line(2).requestNum = QStringLiteral("TR-78");
        screen().grid().refresh();
        Messages messages;
        messages.expect(QStringLiteral("Are you sure to delete the request?"), ui::vbYes);
        editAt(1, col::Code);
        click(screen(), QStringLiteral("cmdClearRow"));
        VERIFY_MESSAGES(messages);
        // The second line, the one with TR-78, has moved up, so the next removal concerns that
        // one.
        QCOMPARE(line(1).code, QStringLiteral("900102"));
        const db::Recordset rs = c().query(
            QStringLiteral(
                "SELECT RecordStatus, StatusBy FROM Inventory.tbInvPrescription WHERE RequestNum = ?"),
            {QStringLiteral("TR-77")});
        // The order is not deleted: its row stays with the status R and the number of the checker
        // who removed the line.
        QCOMPARE(rs.text(QStringLiteral("RecordStatus")), QStringLiteral("R"));
        QCOMPARE(rs.text(QStringLiteral("StatusBy")), QStringLiteral("1001"));

        // From here on the revocation fails whatever order it is given, so it does not matter that
        // no row was inserted for TR-78.
        db::ProcedureRegistry::add(QStringLiteral("Inventory.Drug_RevokTranscription"), [](db::ProcCall&) {
            throw AppError(QString(), QStringLiteral("The order is locked by the ward."));
        });
        // Two messages are expected in this order: the question, answered with Yes, and then the
        // error text of the revocation.
        messages.expect(QStringLiteral("Are you sure to delete the request?"), ui::vbYes);
        messages.expect(QStringLiteral("The order is locked by the ward."));
        editAt(1, col::Code);
        click(screen(), QStringLiteral("cmdClearRow"));
        // The real procedures return before the checks that could end the test early.
        hospitaldb::procs::registerCounterAssessmentProcs();
        VERIFY_MESSAGES(messages);
        QCOMPARE(messages.shown().last().title, ui::programTitle());
        // The revocation comes before the removal, so its failure must leave the line in place and
        // the order and the entry still agree.
        QCOMPARE(line(1).code, QStringLiteral("900102"));
        c().execute(QStringLiteral("DELETE FROM Inventory.tbInvPrescription WHERE RequestNum = 'TR-77'"));
    }

    // A double-click on Unit Price opens the price dialog where the hospital
    // allows price changes; the line takes the new price only on Proceed.
    void priceOverride_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("proceed");
        QTest::addColumn<QStringList>("after");  // Unit Price, Amount, gross, out-patient amount
        // These are the texts of saleLine's own values, with the out-patient amount still empty;
        // any row that must not change the line compares against them.
        const QStringList untouched{"12.50", "31.25", "31.25", ""};
        // The new price of 14 times 2.5 gives 35.00 for the amount, the gross and the out-patient
        // amount, with no tax or discount in between.
        QTest::newRow("new price") << "" << true << 3 << true
                                   << QStringList{"14.00", "35.00", "35.00", "35.00"};
        // Client TURZO opens with its cash discount ticked: the new amount is
        // discounted at once, and the unit price shown is the buyer class's
        // again, in two decimals as every line shows its price.
        QTest::newRow("TURZO adds the VAT")
            << "TURZO" << true << 3 << true << QStringList{"11.00", "35.28", "39.20", "35.00"};
        // The dialog opens and 14 is typed into it, so this row shows that closing the window
        // throws the typed price away.
        QTest::newRow("closed without Proceed") << "" << true << 3 << false << untouched;
        QTest::newRow("not allowed") << "" << false << 3 << false << untouched;
        // Column 6 is the Amount; price changes are allowed here, so only the column keeps the
        // dialog shut.
        QTest::newRow("another column") << "" << true << 6 << false << untouched;
    }
    void priceOverride() {
        QFETCH(QString, client);
        QFETCH(bool, allowed);
        QFETCH(int, column);
        QFETCH(bool, proceed);
        QFETCH(QStringList, after);
        gClientName = client;
        gAllowPriceChange = allowed;
        // For TURZO the 14 × 2.5 = 35.00 grows by 12 per cent to a gross of 39.20, and its 10 per
        // cent cash discount brings the amount to 35.28. The out-patient amount stays at 35.00,
        // before both.
        gVATRate = 12;
        open();
        line(1) = saleLine(QStringLiteral("900103"));
        screen().grid().refresh();
        // The handler takes no position, so the current cell has to be set before it is called.
        screen().grid().flexMSEntry()->setRow(1);
        screen().grid().flexMSEntry()->setCol(column);
        settle();
        Modals modals;
        QStringList given;
        // The dialog is announced only in the rows where it should open.
        if (allowed && column == 3)
            modals.on(QStringLiteral("frmPriceInOut"), [&given, proceed](ui::Form& d) {
                frmPriceInOut& dialog = static_cast<frmPriceInOut&>(d);
                // The dialog receives the working price 11 as the item's price and the line's 12.5
                // as the new price to start from. The values are read before anything is typed, as
                // typing may change them.
                given << dialog.ItemDesc << vb::CStr(dialog.ItemQuantity) << vb::CStr(dialog.ItemPrice)
                      << vb::CStr(dialog.NewItemPrice) << vb::CStr(dialog.TotalAmount);
                typeInto(d, QStringLiteral("txtNewPrice"), QStringLiteral("14"));
                if (proceed)
                    click(d, QStringLiteral("imgProceed(0)"));
                else
                    d.window()->close();
            });
        screen().flexMSEntry_DblClick();
        settle();
        VERIFY_MODALS(modals);
        if (!given.isEmpty()) QCOMPARE(given, (QStringList{"ITEM 900103", "2.5", "11", "12.5", "31.25"}));
        QCOMPARE(cells(1, {col::UnitPrice, col::Amount, col::GrossAmount, col::OutPatientAmount}), after);
        // The screen opens with its totals worked out: "0.00".
        QCOMPARE(text("lblTotal"), proceed ? after.at(1) : QStringLiteral("0.00"));
        // The working price stays, so removing the discounts brings back the
        // buyer class's price.
        QCOMPARE(*line(1).workingPrice, 11.0);
    }

    // The editor: Code, Quantity, then the next line's Code, past the
    // Amount the program works out (once Enter stopped there, and the next
    // code typed was refused); a key typed on the Amount clicked says why
    // nothing comes, once; % only under the manufacturer's discount.
    void editingMovesAndLocks() {
        gClientName = QStringLiteral("XEF");
        open();
        line(1) = saleLine(QStringLiteral("900103"));
        line(1).fixedPrice = 0;
        line(1).stock = 80;
        screen().grid().refresh();
        // Enter on the Quantity has to work out the line and move on to row 2, column 1 in one
        // step.
        enter(1, col::Quantity, QStringLiteral("3"));
        QCOMPARE(screen().grid().Row(), 2);
        QCOMPARE(screen().grid().Col(), 1);
        QCOMPARE(cell(1, col::Quantity), QStringLiteral("3"));
        // Client XEF's cash discount: 5 per cent of 37.50, the VAT of 12 per
        // cent added on what is left.
        QCOMPARE(cell(1, col::Amount), QStringLiteral("39.89"));
        // Without rounding on the way the result would be 35.625 × 1.12 = 39.90. The expected
        // 39.89 comes from 35.62 × 1.12 = 39.8944, so the discounted amount is taken to two
        // decimals before the VAT.
        QCOMPARE(text("lblTotal"), QStringLiteral("39.89"));
        QLineEdit* editor = screen().grid().txtEntry();
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        editAt(1, col::Amount);
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        Messages told;
        // One message is expected for the two keys typed below, so the second 9 must pass
        // silently.
        told.expect(posting::kTakesNoTyping, ui::vbInformation);
        QTest::keyClicks(editor, QStringLiteral("99"));
        VERIFY_MESSAGES(told);
        // Neither key may have changed the amount, and Enter must still lead on to the next line's
        // Code.
        QCOMPARE(editor->text(), QStringLiteral("39.89"));
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        QCOMPARE(screen().grid().Row(), 2);
        QCOMPARE(screen().grid().Col(), 1);

        editAt(1, col::CardPercent);
        QVERIFY(editor->isReadOnly());
        // The cell is entered again after the choice, so the editor's lock is read for the new
        // option.
        ctl<QRadioButton>("optManu")->setChecked(true);
        editAt(1, col::CardPercent);
        QVERIFY(!editor->isReadOnly());
        // Selecting everything makes the typed 12.5 replace the cell's text instead of being added
        // to it.
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("12.5"));
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        QCOMPARE(cell(1, col::CardPercent), QStringLiteral("12.5"));
        // The manufacturer's discount unlocks only the percent; the Amount stays closed to typing.
        editAt(1, col::Amount);
        QVERIFY(editor->isReadOnly());
    }

    // The buyer's name: capitals, Enter to the first cell, "CASH" when left
    // empty (client ZOKWEB keeps it empty).
    void buyerNameBox_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("leftEmpty");
        QTest::newRow("any") << ""
                             << "CASH";
        QTest::newRow("ZOKWEB") << "ZOKWEB"
                                << "";
    }
    void buyerNameBox() {
        QFETCH(QString, client);
        QFETCH(QString, leftEmpty);
        gClientName = client;
        open();
        QLineEdit* name = ctl<QLineEdit>("txtPatName");
        // The whole name is selected on opening, so the first key typed replaces CASH.
        QCOMPARE(name->selectedText(), QStringLiteral("CASH"));
        type(QStringLiteral("botica ni juan"));
        QCOMPARE(name->text(), QStringLiteral("BOTICA NI JUAN"));
        press(Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        QCOMPARE(screen().grid().Row(), 1);
        QCOMPARE(screen().grid().Col(), 1);
        name->setFocus();
        settle();
        name->clear();
        // The default name is filled in when the box loses the focus, so the focus has to go to
        // another control before the text is checked.
        ctl("txtDoctorID")->setFocus();
        settle();
        QCOMPARE(name->text(), leftEmpty);
    }

    // ---- Transcription-note mode.

    // Opened for a transcription note, the screen takes the patient picked
    // in the notes window as its in-patient buyer and enters the ward's
    // orders as if typed (the generic codes of a hospital that picks by
    // generic), each line keeping its order's request number; the prompts
    // its lines raise do not enter the note a second time.
    void aTranscriptionNote() {
        // The flag must be on before the orders are entered, since it decides that they come in by
        // generic code.
        gByGeneric = true;
        frmTranscription& notes = frmTranscription::instance();
        // The notes window is a shared instance, and the screen reads the patient and room from
        // it; both have to be set before the screen is shown.
        notes.IDNum = QStringLiteral("26001001");
        notes.RoomID = QStringLiteral("201-A");
        frmCashEntry& f = screen();
        // The reference is emptied so that the number found below must come from the first order.
        // The mode is set before Show(), because the patient and orders are taken in while
        // opening.
        f.ReferenceNumber.clear();
        f.isTransNote = true;
        f.Show();
        settle();
        QVERIFY(checked("chkInPatient"));
        QCOMPARE(text("txtIdNumber"), QStringLiteral("26001001"));
        QCOMPARE(text("txtPatName"), QStringLiteral("Dela Cruz, Juan Santos"));
        QCOMPARE(f.ReferenceNumber, QStringLiteral("T2600021"));
        // In this mode the out-patient amount column carries the order's request number and not an
        // amount, here the same T2600021 that became the reference.
        QCOMPARE(cells(1, {col::Code, col::Quantity, col::OutPatientAmount}),
                 (QStringList{"AMOX500", "21", "T2600021"}));
        QVERIFY(cell(1, col::Amount).toDouble() > 0);
        QVERIFY(cell(2, col::Code).startsWith(QLatin1String("PARA")));
        QCOMPARE(cells(2, {col::Quantity, col::OutPatientAmount}), (QStringList{"10", "T2600022"}));
        // The patient has two orders, so the third line must stay blank.
        QCOMPARE(cell(3, col::Code), QString());
        // Activating the window a second time must not enter the orders again.
        reactivate();
        QCOMPARE(cell(3, col::Code), QString());
        // The lines are unsaved, and unloading would ask about them; the flag suppresses the
        // question and is then put back with gByGeneric for the tests that follow.
        gSkipExitPrompt = true;
        f.Unload();
        gSkipExitPrompt = false;
        gByGeneric = false;
    }

    // A note of a patient without an admission number, or without orders,
    // enters nothing.
    void aTranscriptionNoteWithoutOrders_data() {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<bool>("inPatient");
        QTest::newRow("an out-patient's visit") << "26002001B" << false;
        // This patient has an admission number, so the in-patient box is ticked even though no
        // line is entered.
        QTest::newRow("no orders") << "26001002" << true;
    }
    void aTranscriptionNoteWithoutOrders() {
        QFETCH(QString, patient);
        QFETCH(bool, inPatient);
        frmTranscription::instance().IDNum = patient;
        frmTranscription::instance().RoomID = QString();
        frmCashEntry& f = screen();
        // The text is a marker: if it is still there after opening, no order has set the
        // reference.
        f.ReferenceNumber = QStringLiteral("earlier");
        f.isTransNote = true;
        Messages none;
        f.Show();
        settle();
        VERIFY_MESSAGES(none);
        QCOMPARE(checked("chkInPatient"), inPatient);
        QCOMPARE(f.ReferenceNumber, QStringLiteral("earlier"));
        QVERIFY(f.BlankRow(1));
        f.Unload();
    }

    // ---- The main window's command.

    void theMainWindowOpensTheScreen() {
        assessment::registerScreens();
        // The flag is left on from an earlier use on purpose, as the command must turn it off
        // again before the screen opens.
        screen().isTransNote = true;
        // Starting from true means that the check at the end passes only if the handler below ran
        // and found the flag off.
        bool transNote = true;
        Modals modals;
        // The checks on the open screen have to be made in here, and the handler must close it at
        // the end so that control can come back from openScreen().
        modals.on(QStringLiteral("frmCashEntry"), [&transNote](ui::Form& f) {
            transNote = static_cast<frmCashEntry&>(f).isTransNote;
            QCOMPARE(static_cast<frmCashEntry&>(f).controls().lblCaption->text(), QStringLiteral("WALK-IN"));
            click(f, QStringLiteral("cmdClose"));
        });
        // The main window's command, as its table opens the screen.
        const mainwindow::Command* command = mainwindow::findCommand(QStringLiteral("mnuAssessment"));
        // The null test comes first, so isRunnable() is not reached without a command, and a
        // failure leaves the test before the command is used below.
        QVERIFY(command && mainwindow::isRunnable(*command));
        // The screen name, its properties and the modeless setting all come from the command
        // table, so the flag is cleared the same way as from the menu.
        ui::openScreen(command->screen, command->properties, command->modeless);
        VERIFY_MODALS(modals);
        QVERIFY(!transNote);
        QVERIFY(!screen().isLoaded());
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the code that
// moc generates for it has to be included here, after the class is complete.
PHARMACY_TEST_MAIN(TestCashEntry)
#include "tst_cashentry.moc"
