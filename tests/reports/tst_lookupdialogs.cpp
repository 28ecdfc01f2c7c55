// The report dialogs that look something up before they ask for a report
// (a drug, a dispenser, an employees' account or a business class), on the
// demo hospital: their look-up chains with the pickers, their refusals,
// and what Generate or OK hands over.  Today is March 9, 2026.

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "core/mdlMainReports.h"
#include "platform/libraries/PickListDialog.h"
#include "platform/reports/Report.h"
#include "platform/ui/FlexGrid.h"
#include "reports/frmEmployeeReport.h"
#include "reports/frmPostedDrugs.h"
#include "tests/reports/ReportDialogFixture.h"
#include "tests/support/Printouts.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace reportdialogfixture;

namespace {

// Tries the control as a line edit, then a label, then any button, so one helper reads boxes,
// labels and option captions alike. A name that fits none of them gives "<no txtFind>", say, which
// shows up in the failed comparison instead of crashing the test.
QString text(ui::Form& f, const QString& name) {
    if (auto* box = f.control<QLineEdit>(name)) return box->text();
    if (auto* label = f.control<QLabel>(name)) return label->text();
    if (auto* button = f.control<QAbstractButton>(name)) return button->text();
    return QStringLiteral("<no %1>").arg(name);
}

// A control that is not found reads as disabled, the same as one that is there but greyed out. Qt
// also reports a widget as disabled when a parent is, so closing a whole frame counts.
bool enabled(ui::Form& f, const QString& name) {
    QWidget* w = f.control<QWidget>(name);
    return w && w->isEnabled();
}

// Hands for a picker list: the rows it offers, in order, by their first
// column; then the row whose first column is `choose` is chosen, or the
// list is cancelled when `choose` is empty.
std::function<void(ui::Form&)> pickFromList(QStringList& offered, QString& searched, const QString& choose) {
    // The two output references must outlive the dialog run, since the hand is only called when
    // the picker opens; `choose` is copied because callers pass temporaries.
    return [&offered, &searched, choose](ui::Form& f) {
        // Read before anything is clicked: this is the text the calling dialog handed to the
        // picker, which the tests compare with what was typed.
        searched = f.control<QLineEdit>(QStringLiteral("txtSearch"))->text();
        auto* list = f.control<QTableWidget>(QStringLiteral("flexList"));
        // Stays -1 when no row matches, so a code that the list does not offer also ends in
        // Cancel. The test then fails on its later comparisons, with the rows actually offered in
        // hand.
        int row = -1;
        for (int r = 0; r < list->rowCount(); ++r) {
            offered << list->item(r, 0)->text();
            if (list->item(r, 0)->text() == choose) row = r;
        }
        if (row >= 0) {
            // OK acts on the current row, so the row has to be made current before the click.
            list->setCurrentCell(row, 0);
            click(f, QStringLiteral("cmdOK"));
        } else {
            click(f, QStringLiteral("cmdCancel"));
        }
    };
}

// Hands for the business-class look-up window: the codes it lists, in
// order; then the row of the code `choose` is selected, or the window is
// cancelled when `choose` is empty.
std::function<void(ui::Form&)> pickFromLookup(QStringList& offered, const QString& choose) {
    return [&offered, choose](ui::Form& f) {
        auto* list = f.control<ui::FlexGrid>(QStringLiteral("grdLookup"));
        int row = -1;
        // Row 0 is left out and the code is read from column 1, unlike the picker lists above,
        // whose rows count from 0 and carry the code in column 0.
        for (int r = 1; r < list->Rows(); ++r) {
            const QString code = list->TextMatrix(r, 1);
            // A row without a code is passed over before the comparison below, so an empty
            // `choose` can never match one and is sure to cancel.
            if (code.isEmpty()) continue;
            offered << code;
            if (code == choose) row = r;
        }
        if (row >= 0) {
            list->setRow(row);
            // In this window index 1 accepts and index 0 cancels; in the employee dialog, index 0
            // of its own options is OK.
            click(f, QStringLiteral("cmdOptions(1)"));
        } else {
            click(f, QStringLiteral("cmdOptions(0)"));
        }
    };
}

// Leaves a box as Tab does, and lets the check it runs finish.
void tabOut(ui::Form& f, const QString& box) {
    pressKey(f, box, Qt::Key_Tab);
    // The wait of zero milliseconds runs the event loop once, so that work posted by the key
    // press, and a list it may open, is done before the caller reads the boxes.
    QTest::qWait(0);
}

}  // namespace

// The tests share one demo database but get a session each. A test first registers expected
// messages and the hands for each window that should open, then runs the dialog through use(),
// whose lambda plays the user and copies readings into locals. The comparisons come after use()
// returns, because a failing QCOMPARE inside the lambda would leave only the lambda and let the
// test run on.
class TestLookupDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Built over *tdb, so it must go first. cleanup() drops it after each test, and being declared
    // after tdb it is also destroyed before it if a run ends early.
    std::unique_ptr<Session> session;
    // Usable only between initTestCase() and cleanupTestCase(), while tdb is set.
    db::Connection& c() { return tdb->connection(); }

    QString stockOf(const char* item) {
        // Counts the stock at location '20' only. Going through a double drops trailing zeros, so
        // a stored 120.00 becomes "120", the form the label and the report request are compared
        // with. QString::number() keeps six significant digits, so a stock of a million or more
        // could turn into exponent form.
        return QString::number(c().scalar(QStringLiteral("SELECT StockOnHand FROM Inventory.tbInvent WHERE "
                                                         "ItemID = ? AND LocationID = '20'"),
                                          {QString::fromLatin1(item)})
                                   .toDouble());
    }

private Q_SLOTS:
    // The demo rows are loaded once for the whole run. A test that changes them has to undo it, as
    // dispenserShiftCaptions() does with a transaction, or later tests see the change.
    void initTestCase() {
        tdb = std::make_unique<TestDatabase>();
        tdb->reset();
        tdb->loadDemo();
    }
    void init() {
        // Qt Test calls init() before every data row as well as every test, so each row starts
        // with a new session.
        session = std::make_unique<Session>(*tdb);
        connectLibraries(c());
        // A global that the employee report passes on as a parameter; employeeReport_data()
        // expects exactly this text, once as it is and once in capitals.
        mdlMain::gHospitalAddress = QStringLiteral("1180 Rizal Avenue, Sta. Cruz, Manila");
    }
    void cleanup() { session.reset(); }
    void cleanupTestCase() { tdb.reset(); }

    // ---- Drug distribution.

    // A drug found by its code in any case, or picked by its name: the
    // labels, the caption with the supplier, and the report of the drug.
    void drugFound_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<bool>("logbook");
        QTest::addColumn<bool>("outlet");
        QTest::addColumn<int>("number");
        // The code is typed as "amox500" and must come back as AMOX500 without a list opening;
        // with neither box ticked the request is for report 7.
        QTest::newRow("code in small letters") << "amox500" << false << false << false << 7;
        // "amoxi" is no code, so the list opens and AMOX500 is picked there. With both boxes
        // ticked the request is for report 22 and its `checked` flag is set.
        QTest::newRow("name, picked, logbook at the outlet") << "amoxi" << true << true << true << 22;
    }

    void drugFound() {
        QFETCH(QString, typed);
        QFETCH(bool, picked);
        QFETCH(bool, logbook);
        QFETCH(bool, outlet);
        QFETCH(int, number);
        Messages messages;
        Modals modals;
        QStringList offered;
        QString searched;
        // Registered only for the row that should open the list, so the code row states that no
        // picker is wanted.
        if (picked) modals.on(QStringLiteral("frmDrugList"), pickFromList(offered, searched, "AMOX500"));
        QStringList labels;
        // Each flag starts at the opposite of what is expected later. If the lambda never runs or
        // stops early, the checks fail instead of passing on defaults. The other tests set up
        // their flags the same way.
        bool generateBefore = true, generateAfter = false;
        const QList<Asked> asked = use(modals, QStringLiteral("frmPostedDrugs"), {}, [&](ui::Form& f) {
            generateBefore = enabled(f, QStringLiteral("cmdGenerate"));
            // Only the start is set. The end is left as the dialog fills it, and the test expects
            // today, 03/09/2026, in the request.
            f.control<QDateEdit>(QStringLiteral("dpStart"))->setDate(QDate(2026, 3, 1));
            typeInto(f, QStringLiteral("txtFind"), typed);
            click(f, QStringLiteral("cmdFind"));
            // The four labels in order are the name, the strength and form, the generic name and
            // the stock on hand.
            for (int i = 0; i < 4; ++i) labels << text(f, QStringLiteral("lblDrugName(%1)").arg(i));
            generateAfter = enabled(f, QStringLiteral("cmdGenerate"));
            if (logbook) click(f, QStringLiteral("chkLog"));
            if (outlet) click(f, QStringLiteral("chkHozPhar"));
            click(f, QStringLiteral("cmdGenerate"));
        });
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        if (picked) {
            // The search text arrives in capitals although "amoxi" was typed, so the box or the
            // dialog has raised it before the list opens.
            QCOMPARE(searched, QStringLiteral("AMOXI"));
            QCOMPARE(offered, QStringList{"AMOX500"});
        }
        QVERIFY(!generateBefore);
        QVERIFY(generateAfter);
        // Read from the table rather than written out here, so the check follows the demo data;
        // the name must come from the generic's own row, not from the drug's.
        const QString generic =
            c().scalar(QStringLiteral("SELECT GenericName FROM Inventory.tbInvGeneric WHERE "
                                      "GenericID = '1001'"))
                .toString();
        QCOMPARE(labels, (QStringList{"Amoxicillin", "500 mg capsule", generic, stockOf("AMOX500")}));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].number, number);
        QCOMPARE(asked[0].drugCode, QStringLiteral("AMOX500"));
        // The caption joins the first two labels and puts the supplier in brackets. It is this
        // text, not the label alone, that goes to the report.
        QCOMPARE(asked[0].drugName,
                 QStringLiteral("Amoxicillin 500 mg capsule (Metro Drug Distribution, Inc.)"));
        QCOMPARE(asked[0].onHand, stockOf("AMOX500"));
        QCOMPARE(asked[0].checked, outlet);
        QCOMPARE(asked[0].start, QStringLiteral("03/01/2026"));
        QCOMPARE(asked[0].end, QStringLiteral("03/09/2026"));
    }

    // "Drug code not found!": a number the catalogue does not know (no
    // list), a name nobody picks, an empty box; Generate stays off.
    void drugNotFound_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("searched");
        QTest::newRow("unknown number") << "12345" << false << "";
        QTest::newRow("name not picked") << "AMOXI" << true << "AMOXI";
        // An empty box is no number, so the list opens too, with an empty search.
        QTest::newRow("empty box") << "" << true << "";
    }

    void drugNotFound() {
        QFETCH(QString, typed);
        QFETCH(bool, listed);
        QFETCH(QString, searched);
        Messages messages;
        // Expectations are set before the dialog opens, because the message comes up while use()
        // is still running.
        messages.expect(QStringLiteral("Drug code not found!"), ui::vbExclamation, QStringLiteral("MESSAGE"));
        Modals modals;
        QStringList offered;
        QString shownSearch;
        if (listed) modals.on(QStringLiteral("frmDrugList"), pickFromList(offered, shownSearch, QString()));
        // Starts true so that a lambda that gives up early, at the wait below, still fails the
        // final check.
        bool generate = true;
        bool focusInBox = false;
        use(
            modals, QStringLiteral("frmPostedDrugs"), {},
            [&](ui::Form& f) {
                typeInto(f, QStringLiteral("txtFind"), typed);
                pressKey(f, QStringLiteral("txtFind"), Qt::Key_Return);
                // Enter may start the look-up after the key press has returned, so the test waits
                // for the message before it reads the button and the focus.
                QTRY_VERIFY(!messages.shown().isEmpty());
                generate = enabled(f, QStringLiteral("cmdGenerate"));
                // Asks the window for its focus widget rather than the box for hasFocus(), which
                // would also need the window to be the active one on the desktop.
                focusInBox = f.window()->focusWidget() == f.control<QWidget>(QStringLiteral("txtFind"));
            },
            0);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        // For the row where no list opens both sides are empty; otherwise this is the text the
        // list was opened with.
        QCOMPARE(shownSearch, searched);
        QVERIFY(!generate);
        QVERIFY(focusInBox);
    }

    // A failed look-up after a found drug leaves the labels of the drug
    // found before but stops Generate: nothing mixes the box's new text with
    // the old drug.  "Print All Drugs" asks for every drug, whatever was
    // looked up.  The caption outlives the dialog.
    void afterAFailedLookUp() {
        Messages messages;
        // One message for two look-ups: CEFT1G must be found silently, and only 99999, a number
        // that opens no list, may complain.
        messages.expect(QStringLiteral("Drug code not found!"));
        Modals modals;
        QString nameLabel;
        bool generateAfterFailure = true, generateAll = false, findAll = true;
        const QList<Asked> asked = use(modals, QStringLiteral("frmPostedDrugs"), {}, [&](ui::Form& f) {
            typeInto(f, QStringLiteral("txtFind"), QStringLiteral("CEFT1G"));
            click(f, QStringLiteral("cmdFind"));
            typeInto(f, QStringLiteral("txtFind"), QStringLiteral("99999"));
            click(f, QStringLiteral("cmdFind"));
            // Read after the failed second look-up, and still expected to show the first drug's
            // name.
            nameLabel = text(f, QStringLiteral("lblDrugName(0)"));
            generateAfterFailure = enabled(f, QStringLiteral("cmdGenerate"));
            click(f, QStringLiteral("chkAll"));
            generateAll = enabled(f, QStringLiteral("cmdGenerate"));
            // Joined with "or", so the check below passes only if both the box and its button are
            // closed.
            findAll = enabled(f, QStringLiteral("txtFind")) || enabled(f, QStringLiteral("cmdFind"));
            click(f, QStringLiteral("cmdGenerate"));
        });
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(nameLabel, QStringLiteral("Ceftriaxone"));
        QVERIFY(!generateAfterFailure);
        QVERIFY(generateAll);
        QVERIFY(!findAll);
        QCOMPARE(asked.size(), 1);
        // The same report number as for a single drug; it is the empty code, name and stock that
        // ask for all of them.
        QCOMPARE(asked[0].number, 7);
        QCOMPARE(asked[0].drugCode, QString());
        QCOMPARE(asked[0].drugName, QString());
        QCOMPARE(asked[0].onHand, QString());

        // Asked of the instance after its dialog has closed.
        QCOMPARE(frmPostedDrugs::instance().drugCaption(),
                 QStringLiteral("Ceftriaxone 1 g vial (Metro Drug Distribution, Inc.)"));
        // A second opening tells the two kinds of state apart: the stock label is back at "0",
        // while the caption still names the drug from the first run.
        Modals again;
        QString stock;
        use(
            again, QStringLiteral("frmPostedDrugs"), {},
            [&](ui::Form& f) { stock = text(f, QStringLiteral("lblDrugName(3)")); }, 0);
        QCOMPARE(stock, QStringLiteral("0"));
        QCOMPARE(frmPostedDrugs::instance().drugCaption(),
                 QStringLiteral("Ceftriaxone 1 g vial (Metro Drug Distribution, Inc.)"));
    }

    // ---- Dispensers.

    // The shift options carry the settings' descriptions (a missing one,
    // or a missing row, keeps the built-in caption).
    void dispenserShiftCaptions_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("the settings' row") << "" << QStringList{"7am to 3pm", "3pm to 11pm", "11pm to 7am"};
        // Only the second caption falls back, which shows that each shift is decided by itself: "3
        // pm - 11 pm" is the built-in wording, "3pm to 11pm" the settings' one.
        QTest::newRow("a missing description") << "UPDATE Inventory.tbShiftDesc SET SecondShift = NULL"
                                               << QStringList{"7am to 3pm", "3 pm - 11 pm", "11pm to 7am"};
        QTest::newRow("no row") << "DELETE FROM Inventory.tbShiftDesc"
                                << QStringList{"7 am - 3 pm", "3 pm - 11 pm", "11 pm - 7 am"};
    }

    void dispenserShiftCaptions() {
        QFETCH(QString, change);
        QFETCH(QStringList, captions);
        // Opened before the change and never committed here, so the altered shift row lasts for
        // this data row only. It must still be open when the dialog reads the captions.
        db::Transaction tx(c());
        if (!change.isEmpty()) c().execute(change);
        Modals modals;
        QStringList shown;
        use(
            modals, QStringLiteral("frmDispReport"), {},
            [&](ui::Form& f) {
                // The order of the options has to match the order of the captions in the data
                // rows.
                for (const char* option : {"optFirst", "optSecond", "optThird"})
                    shown << text(f, QString::fromLatin1(option));
            },
            0);
        VERIFY_MODALS(modals);
        QCOMPARE(shown, captions);
    }

    // One day or a range, every shift or one: report 11 with the day or 20
    // with the two days as "mm/dd/yyyy".
    void dispenserReport_data() {
        QTest::addColumn<bool>("range");
        QTest::addColumn<int>("shiftTicks");  // clicks on "Shift"
        QTest::addColumn<QString>("option");  // the shift option chosen then, "" none
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("shift");
        QTest::newRow("one day, every shift") << false << 0 << "" << 11 << "";
        // One tick without choosing an option already gives shift "1", so ticking the box selects
        // the first shift.
        QTest::newRow("one day, first shift by the tick") << false << 1 << "" << 11 << "1";
        QTest::newRow("one day, third shift") << false << 1 << "optThird" << 11 << "3";
        // Two clicks set and clear the tick; the shift must then be empty again, not the "1" left
        // by the first click.
        QTest::newRow("ticked and cleared") << false << 2 << "" << 11 << "";
        QTest::newRow("a range, second shift") << true << 1 << "optSecond" << 20 << "2";
    }

    void dispenserReport() {
        QFETCH(bool, range);
        QFETCH(int, shiftTicks);
        QFETCH(QString, option);
        QFETCH(int, number);
        QFETCH(QString, shift);
        Modals modals;
        bool endShownBefore = true, endShown = false;
        const QList<Asked> asked = use(modals, QStringLiteral("frmDispReport"), {}, [&](ui::Form& f) {
            // Typed but not looked up: neither Enter nor Tab follows, and the request must still
            // carry 1002 as it stands in the box.
            typeInto(f, QStringLiteral("txtIssued"), QStringLiteral("1002"));
            endShownBefore = f.control<QWidget>(QStringLiteral("dpEndDate"))->isVisible();
            f.control<QDateEdit>(QStringLiteral("dpReportDate"))->setDate(QDate(2026, 3, 2));
            if (range) {
                // The range option comes first because it brings up the end date, which is hidden
                // while the dialog is set to one day.
                click(f, QStringLiteral("optDaily(1)"));
                f.control<QDateEdit>(QStringLiteral("dpEndDate"))->setDate(QDate(2026, 3, 6));
            }
            endShown = f.control<QWidget>(QStringLiteral("dpEndDate"))->isVisible();
            // Ticks come before the option. With one tick and "optThird" the shift goes to "1" and
            // then to "3"; the other way round the tick could put it back to the first.
            for (int i = 0; i < shiftTicks; ++i) click(f, QStringLiteral("chkShift"));
            if (!option.isEmpty()) click(f, option);
            click(f, QStringLiteral("cmdGenerate"));
        });
        VERIFY_MODALS(modals);
        QVERIFY(!endShownBefore);
        QCOMPARE(endShown, range);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].number, number);
        QCOMPARE(asked[0].dispenser, QStringLiteral("1002"));
        QCOMPARE(asked[0].shift, shift);
        // The two kinds of report use different fields. A range fills start and end and is
        // expected to carry January 1, 1999 as its report date; a single day fills the report date
        // and leaves start untouched.
        if (range) {
            QCOMPARE(asked[0].start, QStringLiteral("03/02/2026"));
            QCOMPARE(asked[0].end, QStringLiteral("03/06/2026"));
            QCOMPARE(asked[0].reportDate, QDateTime(QDate(1999, 1, 1), QTime(0, 0)));
        } else {
            QCOMPARE(asked[0].reportDate, QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
            QCOMPARE(asked[0].start, kUntouched);
        }
    }

    // The look-up: a code in any case takes the code as the staff list
    // keeps it; a name opens the list; a list closed without a choice
    // changes nothing.
    void dispenserLookUp_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pick");  // "" no list; "-" list closed
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        // The staff list keeps this code in small letters, so the box must change from "PH05" to
        // "ph05" rather than the code being raised to capitals.
        QTest::newRow("code in capitals") << "PH05"
                                          << ""
                                          << "ph05"
                                          << "Carmela V. Lim";
        QTest::newRow("name picked") << "Villa"
                                     << "1003"
                                     << "1003"
                                     << "Ramon B. Villanueva";
        // After the list is closed the typed "Nobody" stays in the box and the name label stays
        // empty.
        QTest::newRow("list closed") << "Nobody"
                                     << "-"
                                     << "Nobody"
                                     << "";
    }

    void dispenserLookUp() {
        QFETCH(QString, typed);
        QFETCH(QString, pick);
        QFETCH(QString, code);
        QFETCH(QString, name);
        Messages messages;
        Modals modals;
        QStringList offered;
        QString searched;
        if (!pick.isEmpty())
            modals.on(QStringLiteral("frmDispenserList"),
                      pickFromList(offered, searched, pick == QLatin1String("-") ? QString() : pick));
        QString box, label;
        use(
            modals, QStringLiteral("frmDispReport"), {},
            [&](ui::Form& f) {
                typeInto(f, QStringLiteral("txtIssued"), typed);
                pressKey(f, QStringLiteral("txtIssued"), Qt::Key_Return);
                QTest::qWait(0);
                box = text(f, QStringLiteral("txtIssued"));
                label = text(f, QStringLiteral("lblIssued"));
            },
            0);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(box, code);
        QCOMPARE(label, name);
        // The dispenser list gets the text exactly as typed, "Villa" for instance, where the drug
        // dialog hands over capitals.
        if (!pick.isEmpty()) QCOMPARE(searched, typed);
    }

    // The search button follows the box; Esc closes the dialog.
    void dispenserKeys() {
        Modals modals;
        bool emptyBox = true, filledBox = false;
        use(
            modals, QStringLiteral("frmDispReport"), {},
            [&](ui::Form& f) {
                // One character is enough to open the search button, and clearing the box must
                // close it again.
                typeInto(f, QStringLiteral("txtIssued"), QStringLiteral("1"));
                filledBox = enabled(f, QStringLiteral("cmdSearch"));
                f.control<QLineEdit>(QStringLiteral("txtIssued"))->clear();
                emptyBox = enabled(f, QStringLiteral("cmdSearch"));
                pressKey(f, QStringLiteral("txtIssued"), Qt::Key_Escape);
                // Waits because the dialog may unload only after the key event has been dealt
                // with.
                QTRY_VERIFY(!f.isLoaded());
            },
            0);
        VERIFY_MODALS(modals);
        QVERIFY(filledBox);
        QVERIFY(!emptyBox);
    }

    // ---- Employee medicines.

    // The account check when the code box is left: a code in any case; a
    // name picked from the employees' accounts; a list closed without a
    // choice empties the boxes; a pick that is no employees' account is
    // refused.
    void employeeAccountCheck_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pick");  // "" no list; "-" closed; else the code chosen
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("code in small letters") << "emp-rf"
                                               << "" << QStringList() << ""
                                               << "EMP-RF"
                                               << "SIGH Employees - Rank and File";
        QTest::newRow("name picked") << "SIGH"
                                     << "EMP-MED" << QStringList{"EMP-MED", "EMP-RF"} << ""
                                     << "EMP-MED"
                                     << "SIGH Employees - Medical Staff";
        // C-SMC is a company's code, but it does not pass as an employees' account, so the list
        // opens as for an unknown name. Closing it leaves both boxes empty.
        QTest::newRow("a company that is no employees' account") << "C-SMC"
                                                                 << "-" << QStringList() << ""
                                                                 << ""
                                                                 << "";
        // After the refusal the code box holds the typed text in capitals, "NOBODY", and not the
        // C-SMC that was picked.
        QTest::newRow("a pick gone stale") << "Nobody"
                                           << "C-SMC" << QStringList() << "Account code does not exist."
                                           << "NOBODY"
                                           << "";
    }

    void employeeAccountCheck() {
        QFETCH(QString, typed);
        QFETCH(QString, pick);
        QFETCH(QStringList, offered);
        QFETCH(QString, message);
        QFETCH(QString, code);
        QFETCH(QString, name);
        Messages messages;
        if (!message.isEmpty()) messages.expect(message, ui::vbExclamation, ui::programTitle());
        Modals modals;
        QStringList listed;
        QString searched;
        // Tested before the general case, as this pick cannot go through pickFromList(): that hand
        // chooses only among the rows offered. Here the answer is planted in Chosen and the list
        // closed, and `listed` stays empty.
        if (pick == QLatin1String("C-SMC")) {
            // The list answers an account that is not (or no longer) an
            // employees' account.
            modals.on(QStringLiteral("frmCompanyList"), [](ui::Form& f) {
                static_cast<PickListDialog&>(f).Chosen = QStringLiteral("C-SMC");
                f.Unload();
            });
        } else if (!pick.isEmpty()) {
            modals.on(QStringLiteral("frmCompanyList"),
                      pickFromList(listed, searched, pick == QLatin1String("-") ? QString() : pick));
        }
        QString box0, box1;
        bool focusInCode = false;
        use(
            modals, QStringLiteral("frmEmployeeReport"), {},
            [&](ui::Form& f) {
                typeInto(f, QStringLiteral("txtAccount(0)"), typed);
                tabOut(f, QStringLiteral("txtAccount(0)"));
                box0 = text(f, QStringLiteral("txtAccount(0)"));
                box1 = text(f, QStringLiteral("txtAccount(1)"));
                focusInCode =
                    f.window()->focusWidget() == f.control<QWidget>(QStringLiteral("txtAccount(0)"));
            },
            0);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(box0, code);
        QCOMPARE(box1, name);
        // An empty `offered` means the row makes no statement about the list, not that the list
        // must be empty.
        if (!offered.isEmpty()) QCOMPARE(listed, offered);
        // After a closed list or a refusal the user must be back in the code box, even though Tab
        // had moved on.
        if (pick == QLatin1String("-") || !message.isEmpty()) QVERIFY(focusInCode);
    }

    // By business class: the account boxes are emptied and closed, the
    // class's opened; a class is found by its code or the start of its
    // description among those that cover medicines.
    void employeeBusinessClass_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pick");  // "" no list
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("refused");
        QTest::newRow("code") << "01"
                              << ""
                              << "01"
                              << "Hospital Employees" << false;
        // "hosp" fits the start of one description only, so the class is taken at once and no
        // window opens. Case does not matter.
        QTest::newRow("description, single match") << "hosp"
                                                   << ""
                                                   << "01"
                                                   << "Hospital Employees" << false;
        // "C" fits more than one class. The window must offer 04 before 02, so the order is not
        // that of the codes.
        QTest::newRow("several, picked") << "C"
                                         << "04"
                                         << "04"
                                         << "Charitable Institutions" << false;
        // A refused class keeps its typed code in the box and gets no description; no window opens
        // for it.
        QTest::newRow("a class without medicines") << "03"
                                                   << ""
                                                   << "03"
                                                   << "" << true;
        // Nothing begins with "X", yet the look-up window opens; closing it is answered with the
        // same message as a class that is refused.
        QTest::newRow("list closed") << "X"
                                     << "-"
                                     << "X"
                                     << "" << true;
    }

    void employeeBusinessClass() {
        QFETCH(QString, typed);
        QFETCH(QString, pick);
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(bool, refused);
        Messages messages;
        if (refused)
            messages.expect(QStringLiteral("Business Class doesn't exists."), ui::vbInformation,
                            QStringLiteral("MESSAGE"));
        Modals modals;
        QStringList offered;
        if (!pick.isEmpty())
            modals.on(QStringLiteral("frmLookup"),
                      pickFromLookup(offered, pick == QLatin1String("-") ? QString() : pick));
        QString box0, box1, box2, box3;
        bool accountOpen = true, classOpen = false, classClosedAfter = false;
        use(
            modals, QStringLiteral("frmEmployeeReport"), {},
            [&](ui::Form& f) {
                // An account is filled in first, so that the empty boxes read after the tick show
                // that the tick cleared them.
                typeInto(f, QStringLiteral("txtAccount(0)"), QStringLiteral("EMP-RF"));
                tabOut(f, QStringLiteral("txtAccount(0)"));
                click(f, QStringLiteral("chkBC"));
                box0 = text(f, QStringLiteral("txtAccount(0)"));
                box1 = text(f, QStringLiteral("txtAccount(1)"));
                // "Or" here and "and" below are deliberate: the account side counts as closed only
                // if both controls are, the class side as open only if both are.
                accountOpen =
                    enabled(f, QStringLiteral("txtAccount(0)")) || enabled(f, QStringLiteral("cmdFind"));
                classOpen =
                    enabled(f, QStringLiteral("txtAccount(3)")) && enabled(f, QStringLiteral("cmdBC"));
                typeInto(f, QStringLiteral("txtAccount(3)"), typed);
                click(f, QStringLiteral("cmdBC"));
                QTest::qWait(0);
                box2 = text(f, QStringLiteral("txtAccount(2)"));
                box3 = text(f, QStringLiteral("txtAccount(3)"));
                // Clearing the tick again must close the class box and empty both the code and its
                // description, whether or not a class was found.
                click(f, QStringLiteral("chkBC"));
                classClosedAfter = !enabled(f, QStringLiteral("txtAccount(3)")) &&
                                   text(f, QStringLiteral("txtAccount(3)")).isEmpty() &&
                                   text(f, QStringLiteral("txtAccount(2)")).isEmpty();
            },
            0);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(box0, QString());
        QCOMPARE(box1, QString());
        QVERIFY(!accountOpen);
        QVERIFY(classOpen);
        QCOMPARE(box3, code.isEmpty() ? typed.toUpper() : code);
        QCOMPARE(box2, description);
        QVERIFY(classClosedAfter);
        // The offered codes are compared for the picked row only; the other rows open no window or
        // close it without a choice.
        if (pick == QLatin1String("04")) QCOMPARE(offered, (QStringList{"04", "02"}));
    }

    // OK opens the report file itself, gives it the eight values by
    // position and shows it in the modal viewer; the dialog stays open.
    void employeeReport_data() {
        QTest::addColumn<bool>("byClass");
        QTest::addColumn<QString>("patients");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("printed");
        // Qt Test runs a data function before init(), so the global address may not be set yet.
        // The literal must stay the same as the one in init().
        const QString hospital = QStringLiteral("1180 Rizal Avenue, Sta. Cruz, Manila");
        // The values by position: account code, hospital address, account name in capitals,
        // address in capitals, first and last day, patient letter, business class. "A" stands for
        // all patients here and the class is empty.
        QTest::newRow("one account, all patients")
            << false << "optAll"
            << QStringList{"EMP-RF",
                           hospital,
                           "SIGH EMPLOYEES - RANK AND FILE",
                           "1180 RIZAL AVENUE, STA. CRUZ, MANILA",
                           "03/01/2026",
                           "03/09/2026",
                           "A",
                           ""}
            << "EMPLOYEE MEDICINES SUMMARY Page 1 of 1 Company: EMP-RF SIGH EMPLOYEES - RANK AND FILE";
        // By class, the account code, the name and the capital address are empty, while the plain
        // address in second place is still given. The patient letter is "O" and the class comes
        // last.
        QTest::newRow("a business class, out-patients")
            << true << "optOutPatient"
            << QStringList{"", hospital, "", "", "03/01/2026", "03/09/2026", "O", "01"}
            << "EMPLOYEE MEDICINES SUMMARY BY BUSINESS CLASS Page 1 of 1 Business Class: 01";
    }

    void employeeReport() {
        QFETCH(bool, byClass);
        QFETCH(QString, patients);
        QFETCH(QStringList, values);
        QFETCH(QString, printed);
        // Empties the spool first, so that the printout read at the end can only be the one made
        // in this run.
        reportwindowSpool();
        Messages messages;
        Modals modals;
        QString caption, file, pdf;
        QStringList given;
        bool dialogOpenBehind = false;
        // Runs while the viewer is up, which is when the report object, the dialog behind it and
        // the printing can all be looked at.
        modals.on(QStringLiteral("frmReportViewervbModal"), [&](ui::Form& f) {
            caption = f.Caption();
            file = QFileInfo(mdlMain::gReport->filePath()).fileName();
            // Dates as the report received them, as text.
            for (const reports::ParameterField& p : mdlMain::gReport->ParameterFields())
                given << (p.CurrentValue().typeId() == QMetaType::QDateTime
                              ? p.CurrentValue().toDateTime().toString(QStringLiteral("MM/dd/yyyy"))
                              : p.CurrentValue().toString());
            // Must be read here, with the viewer still open: it shows that the dialog did not
            // close when it handed over.
            dialogOpenBehind = frmEmployeeReport::instance().isLoaded();
            mdlMain::gReport->PrintOut();
            // The viewer is modal, so it has to be closed here for the click on OK to return.
            f.Unload();
        });
        use(
            modals, QStringLiteral("frmEmployeeReport"), {},
            [&](ui::Form& f) {
                if (byClass) {
                    click(f, QStringLiteral("chkBC"));
                    typeInto(f, QStringLiteral("txtAccount(3)"), QStringLiteral("01"));
                    // Leaving the box runs its check, so the class or account is settled before OK
                    // is pressed; the account's name in the report comes from that check.
                    tabOut(f, QStringLiteral("txtAccount(3)"));
                } else {
                    typeInto(f, QStringLiteral("txtAccount(0)"), QStringLiteral("EMP-RF"));
                    tabOut(f, QStringLiteral("txtAccount(0)"));
                }
                click(f, patients);
                f.control<QDateEdit>(QStringLiteral("dtpBeginningDate"))->setDate(QDate(2026, 3, 1));
                // This is OK; the end date was not touched and is expected as today's.
                click(f, QStringLiteral("optOptions(0)"));
            },
            0);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(dialogOpenBehind);
        QCOMPARE(caption, QStringLiteral("Employee Medicines"));
        QCOMPARE(file, byClass ? QStringLiteral("EmployeeMedBC_Summary.rpt")
                               : QStringLiteral("EmployeeMed_Summary.rpt"));
        QCOMPARE(given, values);
        // simplified() turns line breaks and runs of blanks into single spaces, so the expected
        // text can be one line whatever the page layout.
        const QString text = onlySpooledText(tdb->spoolFolder()).simplified();
        // Only a part of the page is looked for, and the whole text is printed when it is missing.
        QVERIFY2(text.contains(printed), qPrintable(text));
    }

    // What the boxes take (capitals, no apostrophe; Enter moves on as Tab
    // and checks the box it leaves); Esc closes.
    void employeeKeys() {
        Modals modals;
        QString taken, name;
        use(
            modals, QStringLiteral("frmEmployeeReport"), {},
            [&](ui::Form& f) {
                // Typed with small letters and an apostrophe in the middle: "emp-'rf" must come
                // out as "EMP-RF", which is also a code the check can find.
                typeInto(f, QStringLiteral("txtAccount(0)"), QStringLiteral("emp-'rf"));
                taken = text(f, QStringLiteral("txtAccount(0)"));
                pressKey(f, QStringLiteral("txtAccount(0)"), Qt::Key_Return);
                QTest::qWait(0);
                name = text(f, QStringLiteral("txtAccount(1)"));
                // Sent to the first box although Enter has moved on from it; the test only needs
                // the key to reach the dialog and close it.
                pressKey(f, QStringLiteral("txtAccount(0)"), Qt::Key_Escape);
                QTRY_VERIFY(!f.isLoaded());
            },
            0);
        VERIFY_MODALS(modals);
        QCOMPARE(taken, QStringLiteral("EMP-RF"));
        QCOMPARE(name, QStringLiteral("SIGH Employees - Rank and File"));
    }

private:
    // A plain private method and not a slot, so Qt Test does not run it as a test of its own. It
    // removes the PDFs left in the spool folder by earlier rows, without which onlySpooledText()
    // would find more than one printout.
    void reportwindowSpool() {
        QDir spool(tdb->spoolFolder());
        for (const QString& f : spooledPdfs(tdb->spoolFolder())) spool.remove(f);
    }
};

PHARMACY_TEST_MAIN(TestLookupDialogs)
#include "tst_lookupdialogs.moc"
