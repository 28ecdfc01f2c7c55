// The Reports menu on the demo hospital: the entries that show a numbered
// report at once (the admission list and the medicines under PHIC beside
// the main window, the unit-dose report modally over it), and every entry
// that opens a report dialog, generated and printed.

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSet>
#include <QTest>

#include "core/mdlMain.h"
#include "core/mdlMainReports.h"
#include "mainwindow/PharmaCommands.h"
#include "mainwindow/PharmaMenus.h"
#include "mainwindow/frmPharma.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportViewer.h"
#include "reports/ReportDialogs.h"
#include "reports/frmReportsRange.h"
#include "reports/frmView.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/reports/ReportDialogFixture.h"
#include "tests/reports/ReportWindow.h"
#include "tests/support/Printouts.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace mdlMain;

namespace {

// An entry that opens a report dialog, what the user gives in it, and the
// report it prints.
struct DialogCase {
    // Looked up with menuEntry() and also used as the test row's name, so a single entry can be
    // run by giving that name on the command line.
    const char* entry;
    const char* client;  // the client the entry is shown for; "*": hidden for every client
    // Form name under which the modal handler is registered. The mnuCensus row doesn't use it,
    // because its dialog opens modeless and is reached through its instance.
    const char* dialog;
    // Key for the branches in generate(). Empty means that only the start date is set, where the
    // form has one, before Generate is clicked.
    const char* fill;
    // Compared with the WhatReport of the frmView that opens. 0 marks the report that opens in the
    // other viewer, where no number is compared.
    int number;
    // Looked for as a case-sensitive substring of the printed text.
    const char* shows;
};

// Feeds both the printing test and everyReportsEntryIsWired(), which compares these entries with
// the menu's dialog entries in both directions. A new dialog entry in the menu needs a row here,
// and a row whose entry leaves the menu has to go.
const QList<DialogCase>& dialogCases() {
    // Different entries may lead to the same report: mnuInDetailed and mnuDIRIP both give number
    // 4, one with no client name, the other for NQBTZ.
    static const QList<DialogCase> cases = {
        {"mnuVerification", "", "frmVerification", "reference", 18, "VERIFICATION OF REFERENCE NUMBER"},
        {"mnuAdmissionListDateRange", "ZOKWEB", "frmReportDateRange", "", 77, "ADMISSION LIST BY DATE RANGE"},
        {"mnuCensusStation", "", "frmStationDate", "", 32, "CENSUS BY STATION"},
        {"mnuDischarge", "", "frmReports", "", 2, "DAILY DISCHARGE REPORT"},
        {"mnuForDischarge", "", "frmReports", "", 14, "PATIENTS FOR DISCHARGE"},
        {"mnuInDetailed", "", "frmReports", "", 4, "DAILY INCOME REPORT (IN-PATIENT)"},
        {"mnuInSummarized", "", "frmReports", "", 27, "DAILY INCOME REPORT SUMMARIZED (IN-PATIENT)"},
        {"mnuDIRIP", "NQBTZ", "frmReports", "", 4, "DAILY INCOME REPORT (IN-PATIENT)"},
        {"mnuOutDetailed", "", "frmReports", "", 5, "DAILY INCOME REPORT (OUT-PATIENT)"},
        {"mnuOutSummarized", "", "frmReports", "", 28, "OUT-PATIENT DAILY INCOME REPORT SUMMARIZED"},
        {"mnuDIROut", "NQBTZ", "frmReports", "", 64, "DAILY INCOME REPORT PER SHIFT (OUT-PATIENT)"},
        {"mnuInSummary", "NQBTZ", "frmReports", "", 27, "DAILY INCOME REPORT SUMMARIZED (IN-PATIENT)"},
        {"mnuSOAL", "KVLH", "frmReports", "", 60, "STATEMENT OF ACCOUNT LISTING"},
        {"mnuOPD", "*", "frmReports", "", 5, "DAILY INCOME REPORT (OUT-PATIENT)"},
        {"mnuQIVAdmin", "*", "frmReports", "", 28, "OUT-PATIENT DAILY INCOME REPORT SUMMARIZED"},
        {"mnuRepSisMeds", "*", "frmReports", "", 13, "DAILY INCOME REPORT (SISTER'S MEDICINES)"},
        {"mnuInPatientCompany", "*", "frmReports", "", 23,
         "DAILY INCOME REPORT BY COMPANY ACCOUNT (IN-PATIENT)"},
        {"mnuOpdGroupByCompany", "*", "frmReports", "", 24,
         "DAILY INCOME REPORT BY COMPANY ACCOUNT (OUT-PATIENT)"},
        {"mnuDIRCashSales", "", "frmReportsRange", "summary", 48,
         "PHARMACY CASH SALES INCOME REPORT (SUMMARY)"},
        {"mnuMonDet", "", "frmReportsRange", "", 43, "MONTHLY INCOME REPORT DETAILED (IN-PATIENT)"},
        {"mnuMonSumIn", "", "frmReportsRange", "", 45, "MONTHLY INCOME REPORT SUMMARY (IN-PATIENT)"},
        {"mnuMonOutDet", "", "frmReportsRange", "", 39, "MONTHLY INCOME REPORT DETAILED (OUT-PATIENT)"},
        {"mnuMonSum", "", "frmReportsRange", "", 41, "MONTHLY INCOME REPORT SUMMARY (OUT-PATIENT)"},
        {"mnuMonCash", "QIV", "frmReportsRange", "", 31, "MONTHLY INCOME REPORT SUMMARY (CASH)"},
        {"mnuIncomeSummary", "", "frmReportsRange", "", 6, "INCOME SUMMARY REPORT"},
        {"mnuDRDrugConsumption", "", "frmReportsRange", "", 25, "DOCTORS' PATIENT DRUG CONSUMPTION"},
        {"mnuPatientConfinement", "", "frmReportsRange", "", 26, "DOCTORS' PATIENT CONFINEMENT REPORT"},
        {"mnuCensus", "", "frmReportsRange", "", 47, "DAILY PRESCRIPTION CENSUS"},
        {"mnuIPDOPD", "ZOKWEB", "frmReportsRange", "", 65, "SUMMARY OF IPD / OPD / SALES"},
        {"mnuConsumption1", "ZOKWEB", "frmReportsRange", "", 66, "PHARMACY ISSUANCE REPORT"},
        {"mnuTotalDailyOutPut", "ZOKWEB", "frmReportsRange", "", 67, "PHARMACY TOTAL DAILY OUTPUT BY SHIFT"},
        {"mnuSummReturns", "ZOKWEB", "frmReportsRange", "", 69, "SUMMARY OF RETURNED MEDICINES"},
        {"mnuFirstDoseReport", "ZOKWEB", "frmReportsRange", "", 70, "FIRST DOSE ISSUANCES REPORT"},
        {"mnuPackageRequest", "ZOKWEB", "frmReportsRange", "", 71, "PACKAGE REQUEST REPORT"},
        {"mnuDCSRep", "NQBTZ", "frmReportsRange", "", 73, "DAILY CREDIT SALES REPORT"},
        {"mnuConsReport", "QJ", "frmReportsRange", "", 78, "CONSUMPTION REPORT"},
        {"mnuIncomeTransIn", "XEF", "frmReportDateRange", "", 54, "INCOME REPORT DETAILED (IN-PATIENT)"},
        {"mnuIncomeTransOut", "XEF", "frmReportDateRange", "summary", 52,
         "INCOME REPORT SUMMARY (OUT-PATIENT)"},
        {"mnuIncomeTransCash", "XEF", "frmReportDateRange", "", 50, "PHARMACY CASH SALES INCOME REPORT"},
        {"mnuSeniorCash", "", "frmReportDateRange", "", 62,
         "SENIOR CITIZEN DISCOUNT LOGBOOK (CASH TRANSACTIONS)"},
        {"mnuAntibiotic", "", "frmReportDateRange", "", 63, "ANTIBIOTIC MONITORING REPORT"},
        {"mnuCashDiscount", "*", "frmReportsRange", "", 33, "CASH PHARMACY DISCOUNT REPORT"},
        {"mnuConsumption", "", "frmPostedDrugs", "drug", 7, "DRUG CONSUMPTION REPORT"},
        {"mnuDispenserReport", "", "frmDispReport", "dispenser", 11, "LIST OF POSTED MEDICINES BY DISPENSER"},
        {"mnuEmployeeMedicines", "", "frmEmployeeReport", "account", 0, "EMPLOYEE MEDICINES SUMMARY"},
    };
    return cases;
}

}  // namespace

class TestReportMenus : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Built on *tdb and declared after it, so it is also destroyed before the database if the
    // object goes away with both still set.
    std::unique_ptr<Session> session;

private Q_SLOTS:
    // Runs once, so all tests and rows work on the same database and the same loaded demo data.
    void initTestCase() {
        tdb = std::make_unique<TestDatabase>();
        tdb->reset();
        tdb->loadDemo();
        // As the program's start registers them.
        reportdialogs::registerScreens();
    }
    // Runs before every data row, not just once per test function. The supervisor session that the
    // mnuVerification row sets up therefore doesn't carry over to the next row.
    void init() {
        session = std::make_unique<Session>(*tdb);
        reportdialogfixture::connectLibraries(tdb->connection());
        // Globals outlive a row, so both flags are set again each time.
        gFirstActivate = true;
        gSkipExitPrompt = true;
    }
    // Qt Test calls this after a failed row too, so the session is gone before the next init() and
    // before the database is dropped.
    void cleanup() { session.reset(); }
    void cleanupTestCase() { tdb.reset(); }

    // The modal column decides where the viewer can be read: inside a handler while trigger() is
    // still running, or after trigger() has returned.
    void entriesShowTheirReport_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shows");
        QTest::newRow("admission list") << "mnuAdmissionList" << 1 << false << "Admission List Report"
                                        << "Dela Cruz, Juan Santos";
        QTest::newRow("unit-dose report") << "mnuUnitDoseList" << 3 << true << "Unit Dose Report"
                                          << "Ceftriaxone 1 g vial";
        QTest::newRow("medicines under PHIC")
            << "mnuPHICList" << 58 << false << "PHIC List of Available Medicines"
            << "Amoxicillin 500 mg capsule";
    }

    void entriesShowTheirReport() {
        QFETCH(QString, entry);
        QFETCH(int, number);
        QFETCH(bool, modal);
        QFETCH(QString, caption);
        QFETCH(QString, shows);
        frmPharma& w = mainwindowfixture::openMainWindow();
        QAction* action = w.menuEntry(entry);
        // The null check has to come first: a failing QVERIFY leaves the function before the
        // pointer is used.
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        Messages messages;
        Modals modals;
        // Declared outside the handler, which fills them by reference, so that both ways of
        // showing the viewer end in the same comparisons below.
        QString text, shownCaption;
        if (modal)
            modals.on(QStringLiteral("frmView"), [&](ui::Form& f) {
                auto& view = static_cast<frmView&>(f);
                shownCaption = view.Caption();
                // simplified() folds runs of white space into single spaces, so the column layout
                // doesn't affect the match. Only the current page is read, so the expected text
                // must stand on the page the viewer opens at.
                text = view.CRViewer1->currentPageText().simplified();
                // Closing the viewer ends its modal run and lets trigger() return.
                view.Unload(ui::vbFormCode);
            });
        action->trigger();
        frmView& view = frmView::instance();
        // In the modal case the viewer has already been unloaded by the handler, and only its
        // number is still read here. The cast gives both sides of QCOMPARE the same type.
        QCOMPARE(view.WhatReport, qint16(number));
        if (!modal) {
            // Beside the main window: the main window goes on while it is open.
            QVERIFY(view.isVisible());
            QCOMPARE(view.window()->windowModality(), Qt::NonModal);
            shownCaption = view.Caption();
            text = view.CRViewer1->currentPageText().simplified();
            view.Unload(ui::vbFormCode);
        }
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(shownCaption, caption);
        QVERIFY2(text.contains(shows), qPrintable(text));
        w.Unload(ui::vbFormCode);
    }

    // Every entry of the Reports menu (and Others > Verification) that
    // opens a report dialog: the entry is there for its client (the entries
    // that no client shows stay hidden, their command still wired), the
    // dialog opens as the entry prepares it, and its report prints on the
    // demo hospital.
    void dialogEntriesPrintTheirReport_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("fill");  // what the user gives besides the dates
        QTest::addColumn<int>("number");    // 0: the employee medicines viewer
        QTest::addColumn<QString>("shows");
        for (const DialogCase& d : dialogCases())
            QTest::newRow(d.entry) << QString::fromLatin1(d.entry) << QString::fromLatin1(d.client)
                                   << QString::fromLatin1(d.dialog) << QString::fromLatin1(d.fill) << d.number
                                   << QString::fromLatin1(d.shows);
    }

    void dialogEntriesPrintTheirReport() {
        QFETCH(QString, entry);
        QFETCH(QString, client);
        QFETCH(QString, dialog);
        QFETCH(QString, fill);
        QFETCH(int, number);
        QFETCH(QString, shows);
        if (entry == QLatin1String("mnuVerification")) {
            // Of the demo users only the supervisor may verify documents.
            session.reset();
            // The old session is dropped first. Assigning alone would build the new session while
            // the old one still exists and destroy the old one afterwards.
            session = std::make_unique<Session>(*tdb, QStringLiteral("2001"), QStringLiteral("Jose P. Reyes"),
                                                QStringLiteral("Chief Pharmacist"));
            // The rest of init() is repeated, since it ran for the session that was just replaced.
            reportdialogfixture::connectLibraries(tdb->connection());
            gFirstActivate = true;
            gSkipExitPrompt = true;
        }
        Messages messages;
        // The star is a marker, not a client name, so it is cleared before the window opens.
        // mnuOPD thus runs with an empty client name, as mnuDischarge does, but is expected to be
        // hidden.
        const bool hiddenForEveryClient = client == QLatin1String("*");
        if (hiddenForEveryClient) client.clear();
        frmPharma& w = mainwindowfixture::openMainWindow([&] {
            gClientName = client;
            gShowColorAntibiotic = true;
        });
        QAction* action = w.menuEntry(entry);
        QVERIFY(action);
        // Checks both directions: mnuSOAL must be visible for KVLH, while a starred entry must not
        // be visible.
        QCOMPARE(action->isVisible(), !hiddenForEveryClient);
        // Shown as a client's menu would show it (a hidden entry cannot be
        // chosen).
        if (hiddenForEveryClient) action->setVisible(true);
        QVERIFY(action->isEnabled());
        // The spool folder belongs to the shared database and the row's printout is read back from
        // it, so what earlier rows printed must be gone.
        reportwindow::clearSpool(tdb->spoolFolder());

        // The one client offered the spreadsheet of every report declines it.
        if (client == QLatin1String("QJ"))
            messages.expect(QStringLiteral("Do you want to export the file as an Excel workbook (.xlsx)?"),
                            ui::vbNo);
        Modals modals;
        reportwindow::Shown shown;
        // No row has this number, so a viewer that never opened fails the comparison below.
        int asked = -1;
        // What the user gives, then Generate (OK).
        auto generate = [&](ui::Form& f) {
            // The summary, drug and dispenser branches fall through to the start date and
            // cmdGenerate. The reference and account branches finish with an option button and
            // return.
            if (fill == QLatin1String("summary")) click(f, QStringLiteral("chkSummary"));
            if (fill == QLatin1String("drug")) {
                // This form's start date is set through dpStart, which the general step for
                // dpStartDate further down doesn't reach.
                f.control<QDateEdit>(QStringLiteral("dpStart"))->setDate(QDate(2026, 3, 1));
                click(f, QStringLiteral("chkAll"));
            }
            if (fill == QLatin1String("dispenser"))
                typeInto(f, QStringLiteral("txtIssued"), QStringLiteral("1001"));
            if (fill == QLatin1String("reference")) {
                typeInto(f, QStringLiteral("txtRefNum"), QStringLiteral("PH1040"));
                click(f, QStringLiteral("optOptions(0)"));
                return;
            }
            if (fill == QLatin1String("account")) {
                f.window()->activateWindow();
                // Keyboard focus needs an active window, and the Tab below relies on it to leave
                // the account field. Inside the lambda a failing QVERIFY returns only from the
                // lambda, so the caller still unloads the dialog and trigger() can end.
                QVERIFY(QTest::qWaitForWindowActive(f.window()));
                typeInto(f, QStringLiteral("txtAccount(0)"), QStringLiteral("EMP-RF"));
                pressKey(f, QStringLiteral("txtAccount(0)"), Qt::Key_Tab);
                // Lets events still pending after the Tab be handled before the next click.
                QTest::qWait(0);
                click(f, QStringLiteral("optAll"));
                f.control<QDateEdit>(QStringLiteral("dtpBeginningDate"))->setDate(QDate(2026, 3, 1));
                click(f, QStringLiteral("optOptions(0)"));
                return;
            }
            // The pointer is null for a form without this control, and the step is then skipped.
            // frmStationDate keeps the date it opens with.
            if (auto* start = f.control<QDateEdit>(QStringLiteral("dpStartDate")))
                if (f.formName() != QLatin1String("frmStationDate")) start->setDate(QDate(2026, 3, 1));
            click(f, QStringLiteral("cmdGenerate"));
        };
        if (number) {
            auto print = reportwindow::readAndPrint(shown);
            // The handler runs later, from trigger() or generate(), when this block has ended. It
            // therefore holds its own copy of print, while asked lives in the enclosing function
            // and can be taken by reference.
            modals.on(QStringLiteral("frmView"), [&asked, print](ui::Form& f) {
                asked = static_cast<frmView&>(f).WhatReport;
                print(f);
            });
        } else {
            // The employee medicines report opens in the modal viewer.
            modals.on(QStringLiteral("frmReportViewervbModal"), [](ui::Form& f) {
                // Printed through the global report object rather than through the form.
                mdlMain::gReport->PrintOut();
                f.Unload();
            });
        }
        // For this entry no handler is set for the dialog, which is driven after trigger()
        // returns. The viewer's handler is still set, because generate() opens the viewer from
        // there.
        const bool modeless = entry == QLatin1String("mnuCensus");
        if (!modeless)
            modals.on(dialog, [&](ui::Form& f) {
                generate(f);
                f.Unload();
            });
        // For a modal dialog the whole run happens inside this call: the dialog's handler calls
        // generate(), the viewer's handler prints, and then the dialog is unloaded.
        action->trigger();
        if (modeless) {
            // Beside the main window, which goes on while it is open.
            frmReportsRange& d = frmReportsRange::instance();
            QVERIFY(d.isVisible());
            QCOMPARE(d.window()->windowModality(), Qt::NonModal);
            generate(d);
            d.Unload();
        }
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        if (number) QCOMPARE(asked, number);
        reportwindow::readPrintout(shown, tdb->spoolFolder(), number);
        // The row with number 0 takes its text straight from the spool folder, and the others take
        // what readPrintout() left in shown.
        const QString printed = number ? shown.printed : onlySpooledText(tdb->spoolFolder()).simplified();
        QVERIFY2(printed.contains(shows), qPrintable(printed));
        // The demo hospital has rows for every report: never an empty page.
        QVERIFY2(!printed.contains(QLatin1String(" 0 lines")), qPrintable(printed));
        w.Unload(ui::vbFormCode);
    }

    // Every entry of the Reports menu (and Others > Verification) runs a
    // command: the three direct reports, a report dialog of the table above
    // (each one runnable), or the card transactions, whose dialog belongs to
    // the counter assessment.
    void everyReportsEntryIsWired() {
        QSet<QString> leaves;
        // A std::function rather than auto, because the lambda calls itself by name to go down
        // into submenus.
        std::function<void(const QString&)> collect = [&](const QString& parent) {
            for (const mainwindow::MenuEntryDef& e : mainwindow::MenuEntries()) {
                // Leaves out entries without a parent, entries of other menus and separators. The
                // caption goes through QByteArray so that its text is compared, not its address.
                if (!e.parent || parent != QLatin1String(e.parent) || QByteArray(e.caption) == "-") continue;
                const QString name = QString::fromLatin1(e.name);
                // A submenu is searched but not collected itself, since only its leaves are
                // expected to run a command. Entries hidden for a client are collected too, as
                // visibility isn't looked at.
                if (mainwindow::isParentEntry(name))
                    collect(name);
                else
                    leaves.insert(name);
            }
        };
        collect(QStringLiteral("mnuReport"));
        // Added by hand because it lies outside mnuReport, where the search starts.
        leaves.insert(QStringLiteral("mnuVerification"));
        const QStringList dialogs = reportdialogs::dialogNames();
        QSet<QString> direct, ofDialogs, others;
        // as_const keeps the loop from detaching the implicitly shared set.
        for (const QString& entry : std::as_const(leaves)) {
            const mainwindow::Command* c = mainwindow::findCommand(entry);
            QVERIFY2(c, qPrintable(entry));
            // The handler is tested first, so a command with both a handler and a screen counts as
            // direct. Each leaf lands in exactly one of the three sets.
            if (c->handler) {
                direct.insert(entry);
            } else if (dialogs.contains(c->screen)) {
                QVERIFY2(mainwindow::isRunnable(*c), qPrintable(entry));
                ofDialogs.insert(entry);
            } else {
                others.insert(entry);
            }
        }
        // Exact equality: a new entry with its own handler fails here until it is listed, and
        // should then also get a row in entriesShowTheirReport_data().
        QCOMPARE(direct, (QSet<QString>{QStringLiteral("mnuAdmissionList"), QStringLiteral("mnuUnitDoseList"),
                                        QStringLiteral("mnuPHICList")}));
        QCOMPARE(others, QSet<QString>{QStringLiteral("mnuCardTransactions")});
        QSet<QString> tried;
        for (const DialogCase& d : dialogCases()) tried.insert(QString::fromLatin1(d.entry));
        // Compared as sets, so the order of the rows doesn't matter.
        QCOMPARE(tried, ofDialogs);
    }
};

// The class carries Q_OBJECT inside a .cpp file, so its generated moc code has to be included
// here, after the class definition.
PHARMACY_TEST_MAIN(TestReportMenus)
#include "tst_reportmenus.moc"
