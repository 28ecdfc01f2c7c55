// The date dialogs of the Reports menu (one day, a period, the six period
// reports), the census by station and the document verification on the
// demo hospital: what each choice hands the report window, what they
// refuse, and the states their openers prepare.  Today is March 9, 2026.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/Procedures.h"
#include "reports/frmVerification.h"
#include "reports/frmView.h"
#include "tests/reports/ReportDialogFixture.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace reportdialogfixture;

namespace {

// The default day the pickers are checked against. It is also the latest day the one-day and range
// dialogs allow, so tests of those two pick days in March 2026 that are not after it.
const QDate kToday(2026, 3, 9);

// Finds a date box by its control name. The plain char pointer lets callers pass a literal
// directly, and the names must therefore stay within Latin-1.
QDateEdit* picker(ui::Form& f, const char* name) {
    return f.control<QDateEdit>(QString::fromLatin1(name));
}

// Chooses a shift in the list, as a user can only while the list is
// enabled.
bool chooseShift(ui::Form& f, const QString& shift) {
    // The return value tells whether the list could be used, not whether the text was found:
    // findText gives -1 for an unknown shift, and setCurrentIndex(-1) then clears the choice.
    auto* list = f.control<QComboBox>(QStringLiteral("cboShift"));
    // isEnabled is also false when a parent widget is disabled, so a list inside a disabled frame
    // counts as out of the user's reach.
    if (!list->isEnabled()) return false;
    list->setCurrentIndex(list->findText(shift));
    return true;
}

// Builds the smallest opening state, the report type alone. Tests add further "control.property"
// entries to it to imitate what the openers set beforehand.
QVariantMap type(int t) {
    return {{QStringLiteral("ReportType"), t}};
}
// Opening state for reports that may be limited to one shift. The one-day dialog leaves its "PER
// SHIFT" box disabled unless the opener enables it, so type(6) and perShift(6) open the same
// report type with different choices.
QVariantMap perShift(int t) {
    QVariantMap p = type(t);
    p.insert(QStringLiteral("chkShift.Enabled"), true);
    return p;
}

}  // namespace

// Works the dialogs as a user would and checks what reaches the report window. A test passes use()
// an opening state and a lambda that handles the controls, and gets back a list of Asked records,
// one per report window shown. What the checks need from a form is copied into locals within the
// lambda and compared once use() has returned. A failed QCOMPARE or QVERIFY inside a lambda leaves
// just that lambda; the test function goes on.
class TestReportDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Built on the database above, so it has to go first. cleanup() resets it explicitly, and the
    // declaration order gives the same sequence if the object is destroyed early.
    std::unique_ptr<Session> session;
    // Valid from initTestCase to cleanupTestCase; outside that span tdb is null.
    db::Connection& c() { return tdb->connection(); }

private Q_SLOTS:
    // The demo data is loaded once for the whole run. A test that changes rows must undo the
    // change itself, as censusWithoutStation does with its transaction.
    void initTestCase() {
        tdb = std::make_unique<TestDatabase>();
        tdb->reset();
        tdb->loadDemo();
    }
    // QTest calls this before each data row as well as before each plain test, so no session state
    // passes from one row to the next.
    void init() { session = std::make_unique<Session>(*tdb); }
    // The procedures are registered again after each test because verificationCheckFails puts a
    // throwing one in place of the reference search. Without this, later lookups of a document
    // would fail too.
    void cleanup() {
        session.reset();
        hospitaldb::procs::registerAll();
    }
    // cleanup() has already dropped the last session by now, so none is left that still refers to
    // the database.
    void cleanupTestCase() { tdb.reset(); }

    // ---- The single-date dialog.

    void singleDate_data() {
        // A row gives the state the opener prepares, the user's choices, and then the caption, the
        // report number and the Shift expected from them.
        QTest::addColumn<QVariantMap>("opening");
        QTest::addColumn<bool>("tick");      // "PER SHIFT" ticked by the user (when it can be)
        QTest::addColumn<QString>("shift");  // chosen in the list (when it can be), "" none
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("number");      // 0: no report
        QTest::addColumn<QString>("passed");  // the report window's Shift afterwards
        // Two outcomes look alike but differ: untouched means the dialog did not set the report's
        // Shift, while "" means it set an empty one. It is held as a QString because a row must
        // stream the type its column was declared with.
        const QString untouched = kUntouched;
        QTest::newRow("in-patients detailed") << perShift(1) << false << ""
                                              << "Daily Income Report" << 4 << untouched;
        // The tick changes the report number as well as the Shift: type 1 gives report 4 without
        // it and report 34 with it.
        QTest::newRow("in-patients detailed, one shift") << perShift(1) << true << "2"
                                                         << "Daily Income Report" << 34 << "2";
        // The opener did not enable the box, so the click on it has no effect, the list stays
        // disabled and the "2" is never chosen. The report is the plain one.
        QTest::newRow("discharges") << type(2) << true << "2"
                                    << "Daily Discharge Report" << 2 << untouched;
        // A tick without a choice in the list still selects the per-shift report, 36, and passes
        // an empty Shift.
        QTest::newRow("out-patients detailed, no shift chosen") << perShift(4) << true << ""
                                                                << "OPD Daily Income Report" << 36 << "";
        // Same type as the next row, but opened without the enabled box: the user's tick is lost
        // and report 27 comes out instead of 35.
        QTest::newRow("standard-format summary: never per shift")
            << type(6) << true << "1"
            << "Daily Income Report Summarized" << 27 << untouched;
        QTest::newRow("in-patients summarized, one shift") << perShift(6) << true << "3"
                                                           << "Daily Income Report Summarized" << 35 << "3";
        QTest::newRow("out-patients summarized") << perShift(7) << false << ""
                                                 << "OPD Daily Income Report Summarized" << 28 << untouched;
        QTest::newRow("out-patients summarized, one shift")
            << perShift(7) << true << "1"
            << "OPD Daily Income Report Summarized" << 37 << "1";
        QTest::newRow("sister's medicines") << type(8) << false << ""
                                            << "Reports" << 13 << untouched;
        QTest::newRow("in-patients by company") << type(9) << false << ""
                                                << "Reports" << 23 << untouched;
        QTest::newRow("out-patients by company") << type(10) << false << ""
                                                 << "Reports" << 24 << untouched;
        QTest::newRow("statement of account listing") << type(11) << false << ""
                                                      << "Reports" << 60 << untouched;
        // Type 12 has one report, 64, for both cases. Its Shift is set even without a tick, so ""
        // is expected here and not the untouched mark.
        QTest::newRow("standard-format out-patients, never ticked") << perShift(12) << false << ""
                                                                    << "Reports" << 64 << "";
        QTest::newRow("standard-format out-patients, one shift") << perShift(12) << true << "2"
                                                                 << "Reports" << 64 << "2";
        // Generate on an unknown type must show no report and raise no message.
        QTest::newRow("a type no report has") << type(5) << false << ""
                                              << "Reports" << 0 << untouched;
    }

    // Sets the day, tries the tick and the shift, and presses Generate once. The title and the
    // latest day are read before the dialog is touched, so they show the state at opening.
    void singleDate() {
        QFETCH(QVariantMap, opening);
        QFETCH(bool, tick);
        QFETCH(QString, shift);
        QFETCH(QString, title);
        QFETCH(int, number);
        QFETCH(QString, passed);
        Messages messages;
        Modals modals;
        QString shownTitle;
        QDate latest;
        // The last argument is the number of report windows to expect: one for a known type, none
        // for number 0.
        const QList<Asked> asked = use(
            modals, QStringLiteral("frmReports"), opening,
            [&](ui::Form& f) {
                shownTitle = f.Caption();
                latest = picker(f, "dpReportDate")->maximumDate();
                // A day other than today, so that the date the report receives proves the picker
                // was read and not the default.
                picker(f, "dpReportDate")->setDate(QDate(2026, 3, 2));
                // The tick has to come before the choice, since the list can be used only once the
                // box is ticked.
                if (tick) click(f, QStringLiteral("chkShift"));
                // The result is ignored on purpose: in rows where the list is disabled the shift
                // stays unchosen, and the expected values account for that.
                if (!shift.isEmpty()) chooseShift(f, shift);
                click(f, QStringLiteral("cmdGenerate"));
            },
            number ? 1 : 0);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(shownTitle, title);
        QCOMPARE(latest, kToday);
        // With no report the list is empty, and asked[0] below would be out of range.
        if (!number) {
            QVERIFY(asked.isEmpty());
            return;
        }
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].number, number);
        // The chosen day arrives as a date and time at midnight.
        QCOMPARE(asked[0].reportDate, QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
        QCOMPARE(asked[0].shift, passed);
    }

    // Patients with a discharge notice: one day, no shift to choose.
    void singleDateWithoutShift() {
        // The opener disables the label and the list, and the tick box is disabled because nothing
        // enables it. Generate must still work, for the day the dialog opened on.
        Modals modals;
        // They start as true so that the checks below can pass only if the lambda ran and read
        // false from the controls.
        bool boxEnabled = true, labelEnabled = true, listEnabled = true;
        QVariantMap opening = type(3);
        opening.insert(QStringLiteral("Label1.Enabled"), false);
        opening.insert(QStringLiteral("cboShift.Enabled"), false);
        const QList<Asked> asked = use(modals, QStringLiteral("frmReports"), opening, [&](ui::Form& f) {
            boxEnabled = f.control<QCheckBox>(QStringLiteral("chkShift"))->isEnabled();
            // isEnabledTo looks at the widget and its parents below the window and leaves the
            // window's own state out, so a window that is disabled for another reason cannot make
            // this pass.
            labelEnabled = f.control<QLabel>(QStringLiteral("Label1"))->isEnabledTo(f.window());
            listEnabled = f.control<QComboBox>(QStringLiteral("cboShift"))->isEnabledTo(f.window());
            click(f, QStringLiteral("cmdGenerate"));
        });
        VERIFY_MODALS(modals);
        QVERIFY(!boxEnabled);
        QVERIFY(!labelEnabled);
        QVERIFY(!listEnabled);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].number, 14);
        QCOMPARE(asked[0].shift, kUntouched);
        // The picker was not touched, so this also checks that the dialog opens on today.
        QCOMPARE(asked[0].reportDate, QDateTime(kToday, QTime(0, 0)));
    }

    // The shift chosen stays while "PER SHIFT" is cleared and comes back
    // with the tick; each Generate of one opening shows the report with the
    // choices of the moment; the next opening starts afresh.
    void singleDateKeepsItsChoicesUntilClosed() {
        Modals modals;
        bool frameAfterClear = true;
        // Expects two reports from one opening: Generate leaves the dialog open, and the second
        // press sees the controls as they are by then.
        QList<Asked> asked = use(
            modals, QStringLiteral("frmReports"), perShift(1),
            [&](ui::Form& f) {
                click(f, QStringLiteral("chkShift"));
                // Checked here because a list that stayed disabled would make the rest of the test
                // meaningless; a failure leaves the lambda before Generate is pressed.
                QVERIFY(chooseShift(f, QStringLiteral("3")));
                // The second click clears the tick again, which must disable the frame but not
                // forget the "3".
                click(f, QStringLiteral("chkShift"));
                frameAfterClear = f.control<QWidget>(QStringLiteral("Frame1"))->isEnabled();
                click(f, QStringLiteral("cmdGenerate"));
                // Ticked a third time without touching the list: the "3" seen in the second report
                // can come only from the earlier choice.
                click(f, QStringLiteral("chkShift"));
                click(f, QStringLiteral("cmdGenerate"));
            },
            2);
        VERIFY_MODALS(modals);
        QVERIFY(!frameAfterClear);
        QCOMPARE(asked.size(), 2);
        // First press with the tick cleared: report 4. Second press with it set: report 34 for
        // shift 3.
        QCOMPARE(asked[0].number, 4);
        QCOMPARE(asked[1].number, 34);
        QCOMPARE(asked[1].shift, QStringLiteral("3"));

        Modals again;
        // The starting values are the opposite of what is expected, so a lambda that never ran
        // would be noticed.
        bool ticked = true, enabled = true;
        // Any text that is not empty would do here; the check below wants an empty list choice.
        QString chosen = QStringLiteral("x");
        // Opens the same dialog for a type without shifts and presses nothing. The tick and the
        // shift of the first opening must both be gone.
        use(
            again, QStringLiteral("frmReports"), type(2),
            [&](ui::Form& f) {
                ticked = f.control<QCheckBox>(QStringLiteral("chkShift"))->isChecked();
                enabled = f.control<QCheckBox>(QStringLiteral("chkShift"))->isEnabled();
                chosen = f.control<QComboBox>(QStringLiteral("cboShift"))->currentText();
            },
            0);
        VERIFY_MODALS(again);
        QVERIFY(!ticked);
        QVERIFY(!enabled);
        QCOMPARE(chosen, QString());
    }

    // ---- The date-range dialog (the income summary has a test of its own).

    void dateRange_data() {
        // A row states which boxes are ticked and then the report number, the end of the period
        // and the Shift expected. The start is the same for all rows and is checked in dateRange()
        // itself.
        QTest::addColumn<int>("reportType");
        QTest::addColumn<bool>("summaryShown");
        QTest::addColumn<bool>("tickShift");
        QTest::addColumn<bool>("tickSummary");
        QTest::addColumn<int>("number");  // 0: no report
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("passed");  // Shift afterwards
        // Types 9 to 13 receive the end with the last moment of the day attached; the other types
        // in these rows receive the bare date. The day itself is today, since the test leaves the
        // end picker alone.
        const QString day = QStringLiteral("03/09/2026"), wholeDay = QStringLiteral("03/09/2026 23:59:59.99");
        const QString untouched = kUntouched;
        QTest::newRow("doctors' consumption") << 2 << false << false << false << 25 << day << untouched;
        // Type 2 has no per-shift report: a ticked box and a chosen shift change neither the
        // number, 25, nor the Shift.
        QTest::newRow("a tick nobody reads") << 2 << false << true << false << 25 << day << untouched;
        QTest::newRow("doctors' confinements") << 3 << false << false << false << 26 << day << untouched;
        QTest::newRow("monthly cash") << 4 << false << false << false << 31 << day << untouched;
        QTest::newRow("cash discounts") << 5 << false << false << false << 33 << day << untouched;
        QTest::newRow("cash sales") << 8 << true << false << false << 29 << day << untouched;
        QTest::newRow("cash sales summary") << 8 << true << false << true << 48 << day << untouched;
        QTest::newRow("cash sales, one shift") << 8 << true << true << false << 38 << day << "2";
        // With both boxes ticked the result equals the row above: report 38 for shift 2, not the
        // summary 48.
        QTest::newRow("the shift wins over the summary") << 8 << true << true << true << 38 << day << "2";
        QTest::newRow("out-patients detailed") << 9 << false << false << false << 39 << wholeDay << untouched;
        QTest::newRow("out-patients detailed, one shift")
            << 9 << false << true << false << 40 << wholeDay << "2";
        QTest::newRow("out-patients summary") << 10 << false << false << false << 41 << wholeDay << untouched;
        QTest::newRow("out-patients summary, one shift")
            << 10 << false << true << false << 42 << wholeDay << "2";
        QTest::newRow("in-patients detailed") << 11 << false << false << false << 43 << wholeDay << untouched;
        QTest::newRow("in-patients detailed, one shift")
            << 11 << false << true << false << 44 << wholeDay << "2";
        QTest::newRow("in-patients summary") << 12 << false << false << false << 45 << wholeDay << untouched;
        QTest::newRow("in-patients summary, one shift")
            << 12 << false << true << false << 46 << wholeDay << "2";
        // The shift is ticked and chosen but must be ignored: the number is 47 and Shift stays
        // untouched.
        QTest::newRow("prescription census") << 13 << false << true << false << 47 << wholeDay << untouched;
        QTest::newRow("IPD/OPD and sales") << 14 << false << false << false << 65 << day << untouched;
        QTest::newRow("issuances") << 15 << false << false << false << 66 << day << untouched;
        QTest::newRow("daily output") << 16 << false << false << false << 67 << day << untouched;
        QTest::newRow("credit advices") << 18 << false << false << false << 69 << day << untouched;
        QTest::newRow("first doses") << 19 << false << false << false << 70 << day << untouched;
        QTest::newRow("package requests") << 20 << false << false << false << 71 << day << untouched;
        // Shift 2 is chosen, yet the report receives an empty Shift. That differs from the
        // untouched rows: type 21 sets the value itself, whatever the list says.
        QTest::newRow("credit sales: every shift") << 21 << false << true << false << 73 << day << "";
        QTest::newRow("consumption") << 22 << false << false << false << 78 << day << untouched;
        // Type 17 lies in the middle of the known types, so it checks a gap in the numbering and
        // not just a value past the end.
        QTest::newRow("a type no report has") << 17 << false << false << false << 0 << day << untouched;
    }

    // Opens the range dialog for a row's type, moves the start to March 1, ticks the boxes the row
    // asks for and presses Generate once.
    void dateRange() {
        QFETCH(int, reportType);
        QFETCH(bool, summaryShown);
        QFETCH(bool, tickShift);
        QFETCH(bool, tickSummary);
        QFETCH(int, number);
        QFETCH(QString, end);
        QFETCH(QString, passed);
        QVariantMap opening = type(reportType);
        // The summary box is hidden unless the opener shows it, which the rows do for type 8. The
        // lambda checks both cases.
        if (summaryShown) opening.insert(QStringLiteral("chkSummary.Visible"), true);
        Messages messages;
        Modals modals;
        QString title;
        // Starts as true so that the check that the format box is hidden depends on a real
        // reading.
        bool formatShown = true;
        QDate latestStart, latestEnd;
        const QList<Asked> asked = use(
            modals, QStringLiteral("frmReportsRange"), opening,
            [&](ui::Form& f) {
                title = f.Caption();
                formatShown = f.control<QCheckBox>(QStringLiteral("chkType"))->isVisible();
                latestStart = picker(f, "dpStartDate")->maximumDate();
                latestEnd = picker(f, "dpEndDate")->maximumDate();
                // Only the start is moved. The period therefore runs from 03/01/2026 to
                // 03/09/2026, the day the end picker opened on.
                picker(f, "dpStartDate")->setDate(QDate(2026, 3, 1));
                QCOMPARE(f.control<QCheckBox>(QStringLiteral("chkSummary"))->isVisible(), summaryShown);
                if (tickShift) {
                    // Unlike the one-day dialog, this one needs no opener to enable the tick box:
                    // the opening state here says nothing about chkShift.
                    click(f, QStringLiteral("chkShift"));
                    QVERIFY(chooseShift(f, QStringLiteral("2")));
                }
                // Clicked after the shift, so the row with both ticks also shows that the later
                // click does not win.
                if (tickSummary) click(f, QStringLiteral("chkSummary"));
                click(f, QStringLiteral("cmdGenerate"));
            },
            number ? 1 : 0);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(title, QStringLiteral("Reports"));
        QVERIFY(!formatShown);
        QCOMPARE(latestStart, kToday);
        QCOMPARE(latestEnd, kToday);
        // Nothing was shown, so there is no record to read below.
        if (!number) {
            QVERIFY(asked.isEmpty());
            return;
        }
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].number, number);
        QCOMPARE(asked[0].start, QStringLiteral("03/01/2026"));
        QCOMPARE(asked[0].end, end);
        QCOMPARE(asked[0].shift, passed);
        // Only the income summary sets the format.
        QCOMPARE(asked[0].reportType, kUntouchedType);
    }

    // ---- The six-report date-range dialog.

    void periodReports_data() {
        // The type and the summary tick alone decide the number. Types 1 to 3 have a summary
        // report beside the full one; types 4 to 6 have one report each.
        QTest::addColumn<int>("reportType");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<int>("number");
        QTest::newRow("in-patients") << 1 << false << 54;
        QTest::newRow("in-patients summary") << 1 << true << 55;
        QTest::newRow("out-patients") << 2 << false << 53;
        QTest::newRow("out-patients summary") << 2 << true << 52;
        QTest::newRow("cash sales") << 3 << false << 50;
        QTest::newRow("cash sales summary") << 3 << true << 51;
        QTest::newRow("senior citizens") << 4 << false << 62;
        QTest::newRow("antibiotics") << 5 << false << 63;
        QTest::newRow("admissions") << 6 << false << 77;
        // Type 7 is just past the last known one. Its summary box stays visible, because the test
        // hides the box for types 4 to 6 alone.
        QTest::newRow("a type no report has") << 7 << false << 0;
    }

    // Checks the number for a row's type and that the two dates are passed as chosen, without
    // limits and without being put in order.
    void periodReports() {
        QFETCH(int, reportType);
        QFETCH(bool, summary);
        QFETCH(int, number);
        QVariantMap opening = type(reportType);
        // The openers of the reports without a summary hide the box.
        const bool hidden = reportType >= 4 && reportType <= 6;
        // Visibility is the opener's task in this dialog: the box shows unless the opening state
        // hides it.
        if (hidden) opening.insert(QStringLiteral("chkSummary.Visible"), false);
        Modals modals;
        QString title;
        const QList<Asked> asked = use(
            modals, QStringLiteral("frmReportDateRange"), opening,
            [&](ui::Form& f) {
                title = f.Caption();
                QCOMPARE(f.control<QCheckBox>(QStringLiteral("chkSummary"))->isVisible(), !hidden);
                // Any day may be chosen, and an end before the start is
                // passed on.
                picker(f, "dpStartDate")->setDate(QDate(2026, 12, 31));
                // The start lies months after today and the end before both, so a maximum date or
                // a swap of the two would show up in the strings compared below.
                picker(f, "dpEndDate")->setDate(QDate(2026, 1, 15));
                if (summary) click(f, QStringLiteral("chkSummary"));
                click(f, QStringLiteral("cmdGenerate"));
            },
            number ? 1 : 0);
        VERIFY_MODALS(modals);
        QCOMPARE(title, QStringLiteral("Date Range"));
        if (!number) {
            QVERIFY(asked.isEmpty());
            return;
        }
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].number, number);
        // The dates come through as month/day/year text with leading zeros, still in the order
        // they were picked.
        QCOMPARE(asked[0].start, QStringLiteral("12/31/2026"));
        QCOMPARE(asked[0].end, QStringLiteral("01/15/2026"));
        QCOMPARE(asked[0].shift, kUntouched);
    }

    // Hidden for the logbook, the summary box is back at the next opening.
    void periodSummaryComesBack() {
        // Two openings one after the other: the first hides the box, the second does not mention
        // it. The box must be visible again without the second opener asking for it.
        Modals modals;
        bool shown = false;
        use(
            modals, QStringLiteral("frmReportDateRange"),
            {{QStringLiteral("ReportType"), 4}, {QStringLiteral("chkSummary.Visible"), false}},
            [](ui::Form&) {}, 0);
        use(
            modals, QStringLiteral("frmReportDateRange"), type(1),
            [&](ui::Form& f) {
                shown = f.control<QCheckBox>(QStringLiteral("chkSummary"))->isVisible();
                // The start date also begins at today in the new opening.
                QCOMPARE(picker(f, "dpStartDate")->date(), kToday);
            },
            0);
        VERIFY_MODALS(modals);
        QVERIFY(shown);
    }

    // ---- The census by station.

    void censusByStation() {
        // Generates twice from one opening, first with the station and day the dialog offers, then
        // with both changed, to show that the second report takes the new choices.
        Modals modals;
        QStringList listed;
        QString first;
        const QList<Asked> asked = use(
            modals, QStringLiteral("frmStationDate"), {},
            [&](ui::Form& f) {
                auto* list = f.control<QComboBox>(QStringLiteral("cboStation"));
                // The list is read before anything is chosen, in display order, since the order is
                // part of what is checked.
                for (int i = 0; i < list->count(); ++i) listed << list->itemText(i);
                first = list->currentText();
                // Nothing has been chosen yet: this covers the preselected first station.
                click(f, QStringLiteral("cmdGenerate"));
                list->setCurrentIndex(list->findText(QStringLiteral("Intensive Care Unit")));
                // A later day may be chosen too.
                picker(f, "dpStartDate")->setDate(QDate(2026, 4, 1));
                click(f, QStringLiteral("cmdGenerate"));
            },
            2);
        VERIFY_MODALS(modals);
        // Active stations by name; the closed old wing is not offered.
        QCOMPARE(listed, (QStringList{"2nd Floor West Wing", "3rd Floor East Wing", "4th Floor Pay Ward",
                                      "Delivery Room", "Emergency Room", "Intensive Care Unit",
                                      "Neonatal Intensive Care", "Operating Room", "Recovery Room"}));
        // A station is selected from the start, so a user can press Generate at once.
        QCOMPARE(first, QStringLiteral("2nd Floor West Wing"));
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].number, 32);
        QCOMPARE(asked[0].start, QStringLiteral("03/09/2026"));
        // The list shows names, but the report receives the station's ID: "2nd Floor West Wing"
        // becomes 2W and "Intensive Care Unit" becomes ICU.
        QCOMPARE(asked[0].station, QStringLiteral("2W"));
        QCOMPARE(asked[1].start, QStringLiteral("04/01/2026"));
        QCOMPARE(asked[1].station, QStringLiteral("ICU"));
    }

    // No active station, or a station without a name: the report gets no
    // station.
    void censusWithoutStation_data() {
        // A row holds the statement that alters the stations and the entries then expected at the
        // head of the list.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("no active station")
            << "UPDATE Build_File.tbCoStation SET Status = 'I'" << QStringList();
        // The nameless station is expected as the first entry, shown as empty text, and is
        // therefore also the one preselected when Generate is pressed.
        QTest::newRow("a station without a name")
            << "UPDATE Build_File.tbCoStation SET Station = NULL WHERE StationID = 'DR'" << QStringList{""};
    }

    // Alters the stations, opens the dialog and presses Generate without choosing. A report must
    // still appear, with no station.
    void censusWithoutStation() {
        QFETCH(QString, change);
        QFETCH(QStringList, listed);
        // Only this case sees the change.
        db::Transaction tx(c());
        // Runs on the connection the transaction was opened on. Nothing here commits it, which
        // keeps the demo stations intact for the other tests.
        c().execute(change);
        Modals modals;
        QStringList shown;
        const QList<Asked> asked = use(modals, QStringLiteral("frmStationDate"), {}, [&](ui::Form& f) {
            auto* list = f.control<QComboBox>(QStringLiteral("cboStation"));
            // Reads no more entries than the row lists. For the nameless station that is the first
            // one, so the other stations need not be repeated here.
            for (int i = 0; i < list->count() && i < int(listed.size()); ++i) shown << list->itemText(i);
            click(f, QStringLiteral("cmdGenerate"));
        });
        VERIFY_MODALS(modals);
        QCOMPARE(shown, listed);
        QCOMPARE(asked.size(), 1);
        // QString() compares equal to an empty string too, so a null and an empty station both
        // satisfy this.
        QCOMPARE(asked[0].station, QString());
    }

    // ---- Document verification.

    // A known document, typed in small letters with blanks around it, by
    // its own number or by its receipt's: no message, and OK (or Enter in
    // the box) shows the report the opener chose for it; back from the
    // report the focus is in the box again, its text selected for the next.
    void verificationOfAKnownDocument_data() {
        // The reference is what the report must receive, which can differ from what was typed in
        // case and in surrounding blanks.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("byEnter");
        // The box keeps the blanks and shows " PH1040 ", while the report gets "PH1040": capitals
        // are made in the box, and the blanks are dropped from the value passed on.
        QTest::newRow("assessment") << " ph1040 "
                                    << "PH1040" << false;
        QTest::newRow("receipt") << "ph00004512"
                                 << "PH00004512" << false;
        QTest::newRow("Enter in the box") << "ph1040"
                                          << "PH1040" << true;
    }

    // Types the number and leaves the box by Tab followed by OK, or by Enter alone. Then it looks
    // at the box once the report window has closed.
    void verificationOfAKnownDocument() {
        QFETCH(QString, typed);
        QFETCH(QString, reference);
        QFETCH(bool, byEnter);
        Messages messages;
        Modals modals;
        QString boxAfterTab;
        QString focusAfter;
        bool selectedAfter = false;
        const QList<Asked> asked = use(modals, QStringLiteral("frmVerification"), type(18), [&](ui::Form& f) {
            typeInto(f, QStringLiteral("txtRefNum"), typed);
            if (byEnter) {
                // Enter must do the whole job: no click on OK follows in this branch.
                pressKey(f, QStringLiteral("txtRefNum"), Qt::Key_Return);
            } else {
                pressKey(f, QStringLiteral("txtRefNum"), Qt::Key_Tab);
                // Lets pending events run, so that whatever leaving the box sets off is finished
                // before its text is read.
                QTest::qWait(0);
                boxAfterTab = f.control<QLineEdit>(QStringLiteral("txtRefNum"))->text();
                click(f, QStringLiteral("optOptions(0)"));
            }
            // The window's own focusWidget is asked, not the application's, because it still names
            // the control when the window is not the active one.
            QWidget* focus = f.window()->focusWidget();
            focusAfter = focus ? focus->objectName() : QString();
            // The whole text has to be selected, blanks included, so that typing the next number
            // replaces it.
            selectedAfter =
                f.control<QLineEdit>(QStringLiteral("txtRefNum"))->selectedText() == typed.toUpper();
        });
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        if (!byEnter) QCOMPARE(boxAfterTab, typed.toUpper());
        QCOMPARE(asked.size(), 1);
        // The number is the ReportType given at opening, 18, handed on as it is.
        QCOMPARE(asked[0].number, 18);
        QCOMPARE(asked[0].refnum, reference);
        QCOMPARE(focusAfter, QStringLiteral("txtRefNum"));
        QVERIFY(selectedAfter);
    }

    // An unknown document is refused when the box is left by Tab, at Enter
    // in the box and at OK; the focus stays in the box; no report.
    void verificationRefusesAnUnknownDocument_data() {
        QTest::addColumn<int>("leaveBy");  // 0 Tab, 1 Enter, 2 OK at once
        QTest::newRow("Tab") << 0;
        QTest::newRow("Enter") << 1;
        QTest::newRow("OK") << 2;
    }

    // Tries one way of leaving the box with an unknown number, checks where the focus ends, and
    // then makes sure that OK does not get past the refusal.
    void verificationRefusesAnUnknownDocument() {
        QFETCH(int, leaveBy);
        Messages messages;
        // Expected before the dialog opens, since the message appears while use() is still
        // running.
        messages.expect(QStringLiteral("Document doesn't exist!"), ui::vbInformation,
                        QStringLiteral("Notification"));
        Modals modals;
        bool focusInBox = false;
        const QList<Asked> asked = use(
            modals, QStringLiteral("frmVerification"), type(18),
            [&](ui::Form& f) {
                typeInto(f, QStringLiteral("txtRefNum"), QStringLiteral("PH9999"));
                if (leaveBy == 0) pressKey(f, QStringLiteral("txtRefNum"), Qt::Key_Tab);
                if (leaveBy == 1) pressKey(f, QStringLiteral("txtRefNum"), Qt::Key_Return);
                if (leaveBy == 2) click(f, QStringLiteral("optOptions(0)"));
                // Gives a focus change that was queued during the refusal the chance to happen
                // before the focus is read.
                QTest::qWait(0);
                focusInBox = f.window()->focusWidget() == f.control<QWidget>(QStringLiteral("txtRefNum"));
                // OK after the refusal refuses again.
                if (leaveBy != 2) {
                    // A second message is expected here, announced just before the click that
                    // causes it. The OK row needs none, as its first refusal already came from
                    // that button.
                    messages.expect(QStringLiteral("Document doesn't exist!"));
                    click(f, QStringLiteral("optOptions(0)"));
                }
            },
            0);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(focusInBox);
        QVERIFY(asked.isEmpty());
    }

    // A failing check is reported and keeps the focus in the box, as an
    // unknown document does; no report.
    void verificationCheckFails() {
        // Takes the place of the procedure that looks up the reference, so the check fails
        // whatever is typed. cleanup() registers the real ones again.
        db::ProcedureRegistry::add(QStringLiteral("Billing.dbo.sp_KEMB_SearchRefNum"), [](db::ProcCall&) {
            throw AppError(QString(), QStringLiteral("Timeout expired"));
        });
        Messages messages;
        // A failure shows the error's own text as a critical message, where an unknown document
        // gets an information message.
        messages.expect(QStringLiteral("Timeout expired"), ui::vbCritical, QStringLiteral("Error"));
        Modals modals;
        bool focusInBox = false;
        const QList<Asked> asked = use(
            modals, QStringLiteral("frmVerification"), type(18),
            [&](ui::Form& f) {
                // A number that the demo data knows, so the refusal can come only from the failing
                // procedure.
                typeInto(f, QStringLiteral("txtRefNum"), QStringLiteral("PH1040"));
                pressKey(f, QStringLiteral("txtRefNum"), Qt::Key_Tab);
                QTest::qWait(0);
                focusInBox = f.window()->focusWidget() == f.control<QWidget>(QStringLiteral("txtRefNum"));
            },
            0);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(focusInBox);
        QVERIFY(asked.isEmpty());
    }

    // ---- Dates as people type them.

    // The start date typed key by key into the box that its access key
    // reaches (Alt+S) in the income summary and in the drugs consumption
    // report; then Tab and a click on Generate, or Generate's own key at
    // once.  Today is December 14, 2026 here: the box opens on it and takes
    // no later day.  A year of two figures is taken as 20xx.
    void typedDates_data() {
        // An invalid taken date means the box refuses the text, and word is then the message it
        // must show.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("typed");  // "\b" is Backspace
        QTest::addColumn<bool>("byGenerateKey");
        QTest::addColumn<QDate>("taken");  // invalid: refused
        QTest::addColumn<QString>("word");
        // %1 is the typed text, which the message quotes exactly as it was entered.
        const QString notADate = QStringLiteral(
            "\"%1\" is not a date.  Type the month, the day and the year, for example 12/13/2026 or "
            "12132026.");
        const QDate dec13(2026, 12, 13), jan5(2026, 1, 5);
        // The same rows run for both dialogs, whose date boxes must read typed dates alike.
        for (const char* dialog : {"frmReportsRange", "frmPostedDrugs"}) {
            const auto row = [dialog](const char* name, const QString& typed, bool byKey, const QDate& taken,
                                      const QString& word = QString()) {
                // The dialog's name is put in front, for example "frmPostedDrugs, slashes", so
                // that rows of the two dialogs can be told apart.
                QTest::addRow("%s, %s", dialog, name)
                    << QString::fromLatin1(dialog) << typed << byKey << taken << word;
            };
            row("slashes", "12/13/2026", false, dec13);
            row("digits only", "12132026", false, dec13);
            row("one-figure month and day", "1/5/2026", false, jan5);
            row("two-figure month and day", "01/05/2026", false, jan5);
            row("two-figure year", "1/5/26", false, jan5);
            // Read as two figures each for month, day and year: 01, 05, 26 gives January 5, 2026.
            row("six digits", "010526", false, jan5);
            row("dashes", "1-5-2026", false, jan5);
            // Seven Backspaces take "31/2026" off the ten characters and leave "12/"; typing
            // "13/2026" completes 12/13/2026.
            row("rubbed out and typed again", "12/31/2026\b\b\b\b\b\b\b13/2026", false, dec13);
            row("month 13", "13/13/2026", false, QDate(), notADate.arg("13/13/2026"));
            row("February 30", "2/30/2026", false, QDate(), notADate.arg("2/30/2026"));
            row("three-figure year", "1/5/202", false, QDate(), notADate.arg("1/5/202"));
            // Seven digits can be split in two ways, as 1/13/2026 or 11/3/2026, so the text is
            // refused and not guessed at.
            row("seven digits", "1132026", false, QDate(), notADate.arg("1132026"));
            // A real date, but past the box's maximum of 12/14/2026, so it gets a message of its
            // own and not the "is not a date" one.
            row("after today", "12/20/2026", false, QDate(),
                "12/20/2026 is after 12/14/2026, the latest date this box takes.");
            row("garbage", "garbage", false, QDate(), notADate.arg("garbage"));
            row("slashes, Generate's key", "12/13/2026", true, dec13);
            // The letter sits in the middle of the text: it must reach the message unchanged, and
            // Generate must not run.
            row("garbage, Generate's key", "12/x3/2026", true, QDate(), notADate.arg("12/x3/2026"));
            // Rubbed out and left empty: the box keeps its day and says so
            // (it once went back to it without a word, and the report
            // covered it).
            const QString kept = QStringLiteral("No date was typed: the box keeps 12/14/2026.");
            // One Backspace empties the box because its whole date is selected when the access key
            // reaches it.
            row("rubbed out", "\b", false, QDate(), kept);
            row("rubbed out, Generate's key", "\b", true, QDate(), kept);
        }
    }

    // Reaches the start box by Alt+S, types, and leaves by Tab or by Alt+G. It then compares the
    // box, the focus, the message and the start date of the report, if one is shown.
    void typedDates() {
        QFETCH(QString, dialog);
        QFETCH(QString, typed);
        QFETCH(bool, byGenerateKey);
        QFETCH(QDate, taken);
        QFETCH(QString, word);
        const QDate today(2026, 12, 14);
        // Moves the program's clock for this test, so that the December dates in the rows fall
        // before or after today as intended.
        mdlMain::Db().setClock([today] { return QDateTime(today, QTime(10, 15)); });
        // A guard, because a failing check returns from the function early; the next test would
        // otherwise still run in December.
        const auto clockBack = qScopeGuard([] { mdlMain::Db().setClock(fixedNow); });
        const bool income = dialog == QLatin1String("frmReportsRange");
        // After a refusal by Tab, the later click on Generate still produces a report, for the day
        // the box kept. After a refusal at Generate's own key no report follows.
        const bool reported = taken.isValid() || !byGenerateKey;
        Messages messages;
        if (!word.isEmpty()) messages.expect(word, ui::vbExclamation, ui::programTitle());
        Modals modals;
        QString boxName, focusAfter, shownAfter, start;
        QDate inBox;
        bool viewed = false, viewedAtKey = false;
        modals.on(dialog, [&](ui::Form& f) {
            // Key events and focus behave as they do for a user only when the window is active, so
            // the test waits for that before it types.
            f.window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.window()));
            // Every drug: Generate needs no drug found first.
            if (!income) click(f, QStringLiteral("chkAll"));
            QTest::keyClick(f.window(), Qt::Key_S, Qt::AltModifier);
            // A QPointer turns null if the box is destroyed. The key press below may run Generate
            // and a whole report window, and the box is used again after that.
            const QPointer<QDateEdit> box = qobject_cast<QDateEdit*>(f.window()->focusWidget());
            QVERIFY(box);
            boxName = box->objectName();
            QTest::keyClicks(box, typed);
            QTest::keyClick(box, byGenerateKey ? Qt::Key_G : Qt::Key_Tab,
                            byGenerateKey ? Qt::AltModifier : Qt::NoModifier);
            // Generate's key presses it at once, or not at all.
            viewedAtKey = viewed;
            // Checked a second time because the key has been handled in between.
            QVERIFY(box);
            inBox = box->date();
            shownAfter = box->text();
            focusAfter = f.window()->focusWidget() ? f.window()->focusWidget()->objectName() : QString();
            if (!byGenerateKey) click(f, QStringLiteral("cmdGenerate"));
            // Closes the dialog so that open() can return; skipped if it has already closed
            // itself.
            if (f.isLoaded()) f.Unload();
        });
        // The handler is set only for rows that expect a report.
        if (reported)
            modals.on(QStringLiteral("frmView"), [&](ui::Form& v) {
                viewed = true;
                // Copied while the report window exists; the form is unloaded on the next line.
                start = static_cast<frmView&>(v).StartDate;
                v.Unload(ui::vbFormCode);
            });
        reportdialogs::open(dialog, income ? type(1) : QVariantMap{});
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        // The two dialogs name their start box differently, but Alt+S has to reach it in both.
        QCOMPARE(boxName, income ? QStringLiteral("dpStartDate") : QStringLiteral("dpStart"));
        // Taken: the box holds and shows the typed day and the report covers
        // it.  Refused: the box keeps and shows its day, and the focus.
        const QDate held = taken.isValid() ? taken : today;
        QCOMPARE(inBox, held);
        QCOMPARE(shownAfter, held.toString(QStringLiteral("MM/dd/yyyy")));
        // Focus on the box after Tab means refused, focus elsewhere means taken. With Generate's
        // key the focus is not compared.
        if (!byGenerateKey) QCOMPARE(focusAfter == boxName, !taken.isValid());
        // The report must have appeared during the key press itself when the date was good, and
        // not at all when it was refused.
        if (byGenerateKey) QCOMPARE(viewedAtKey, taken.isValid());
        QCOMPARE(viewed, reported);
        if (reported) QCOMPARE(start, held.toString(QStringLiteral("MM/dd/yyyy")));
    }

    // The box shows its whole date selected when its window opens on it
    // and when its access key reaches it, as Tab leaves it: once only the
    // month was.
    void theWholeDateIsSelected() {
        // Records what is selected at two moments, on opening and after leaving the box and coming
        // back by Alt+S. Both must show the full date.
        Modals modals;
        QStringList selected;
        const auto selection = [&selected](QWidget* w) {
            auto* box = qobject_cast<QDateEdit*>(w);
            // A QDateEdit does not expose its selection, so the line edit inside it is searched
            // for. The null checks turn a wrong focus into the text "no date box" instead of a
            // crash.
            QLineEdit* edit = box ? box->findChild<QLineEdit*>() : nullptr;
            selected << (edit ? QStringLiteral("%1 %2 of %3")
                                    .arg(box->objectName(), edit->selectedText(), edit->text())
                              : QStringLiteral("no date box"));
        };
        modals.on(QStringLiteral("frmReportsRange"), [&](ui::Form& f) {
            f.window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.window()));
            // Lets events queued by the activation run, so that the selection is read in its
            // settled state.
            QCoreApplication::processEvents();
            selection(f.window()->focusWidget());
            // Tab moves the focus away first; otherwise Alt+S would find the box already focused
            // and prove nothing.
            QTest::keyClick(f.window(), Qt::Key_Tab);
            QTest::keyClick(f.window()->focusWidget(), Qt::Key_S, Qt::AltModifier);
            selection(f.window()->focusWidget());
            f.Unload();
        });
        reportdialogs::open(QStringLiteral("frmReportsRange"), type(1));
        VERIFY_MODALS(modals);
        const QString today = fixedNow().date().toString(QStringLiteral("MM/dd/yyyy"));
        // The same day is filled in twice, as the selected part and as the whole text, for example
        // "dpStartDate 03/09/2026 of 03/09/2026".
        const QString whole = QStringLiteral("dpStartDate %1 of %1").arg(today);
        QCOMPARE(selected, (QStringList{whole, whole}));
    }

    // What the reference box takes: capitals, no apostrophe, ten
    // characters; Esc closes the dialog, whose report number survives.
    void verificationKeys() {
        // Checks the input rules of the box by its resulting text, then closes with Esc and looks
        // at the form's ReportType afterwards.
        Modals modals;
        QString taken;
        bool closedByEsc = false;
        use(
            modals, QStringLiteral("frmVerification"), type(18),
            [&](ui::Form& f) {
                // Without the apostrophe 14 characters remain. The first ten, "ph10 40abc", are
                // kept and turned into capitals; the blank in the middle counts as one of them.
                typeInto(f, QStringLiteral("txtRefNum"), QStringLiteral("ph'10 40abcdefg"));
                taken = f.control<QLineEdit>(QStringLiteral("txtRefNum"))->text();
                pressKey(f, QStringLiteral("txtRefNum"), Qt::Key_Escape);
                // Polls until the form is gone, since it may close a little after the key press.
                // On a timeout the lambda ends here and closedByEsc stays false.
                QTRY_VERIFY(!f.isLoaded());
                closedByEsc = true;
            },
            0);
        VERIFY_MODALS(modals);
        QCOMPARE(taken, QStringLiteral("PH10 40ABC"));
        QVERIFY(closedByEsc);
        // Read from the shared instance after the dialog has closed, so the value must outlive the
        // window.
        QCOMPARE(int(frmVerification::instance().ReportType), 18);
    }
};

// The .moc file that follows is needed because this Q_OBJECT class is declared in a source file
// and not in a header.
PHARMACY_TEST_MAIN(TestReportDialogs)
#include "tst_reportdialogs.moc"
