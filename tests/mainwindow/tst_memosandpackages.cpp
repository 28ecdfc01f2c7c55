// The credit memos the stations sent back and the package requests, as the
// main window opens them: the lists by day, state and search, the
// confirmation of a memo with its messages and stored rows, the processing
// of a package, the reports they print (56, 57, 72) read off the PDF spool,
// and the three work-queue screens on the demo hospital.

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>
#include <optional>

#include "core/mdlMain.h"
#include "core/mdlMainSettings.h"
#include "mainwindow/WorkQueues.h"
#include "mainwindow/frmListPharmaCommunication.h"
#include "mainwindow/frmPharma.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/FlexGrid.h"
#include "reports/frmView.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/mainwindow/WorkQueueFixture.h"
#include "tests/support/DbTestCase.h"

using namespace testsupport;
using workqueuefixture::MissingTable;
using namespace mdlMain;

namespace {

// Looks the grid up by control name on each call, so no pointer outlives the modal form it came
// from.
ui::FlexGrid* grid(ui::Form& f, const char* name) {
    return f.control<ui::FlexGrid>(QLatin1String(name));
}

// Column `col` of a list's rows, below its headings.
QStringList column(ui::Form& f, const char* name, int col) {
    // An empty list still has one blank row under its headings, so the result is then one empty
    // string, not an empty list. With Rows() at 2 the loop runs once, for r = 1.
    QStringList out;
    ui::FlexGrid* g = grid(f, name);
    for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
    return out;
}

// "memo/item" of each line of the credit-memo list.
QStringList memoLines(ui::Form& f) {
    // Column 3 is the memo number and column 4 the item, so a row with CM1 and PARA gives
    // "CM1/PARA". Rows with no memo number are skipped: the blank row of an empty list gives
    // nothing here, where column() would give one empty string.
    QStringList out;
    ui::FlexGrid* g = grid(f, "gdList");
    for (int r = 1; r < g->Rows(); ++r)
        if (!g->TextMatrix(r, 3).isEmpty())
            out << g->TextMatrix(r, 3) + QLatin1Char('/') + g->TextMatrix(r, 4);
    return out;
}

// Makes the line of `memo` and `item` the current one.
void pickLine(ui::Form& f, const QString& memo, const QString& item) {
    // Takes the first line that matches both columns. When none does, QFAIL records the failure
    // and leaves this helper only; the caller's next steps still run, on whatever row was current
    // before.
    ui::FlexGrid* g = grid(f, "gdList");
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 3) == memo && g->TextMatrix(r, 4) == item) {
            g->setRow(r);
            return;
        }
    QFAIL(qPrintable(memo + QLatin1Char('/') + item));
}

// A date set from code signals its change as one picked by hand does. The package list is read
// again on that signal alone, so its checks follow directly, while the memo cases go on to click a
// state button or Search.
void setDay(ui::Form& f, const char* name, const QDate& day) {
    f.control<QDateEdit>(QLatin1String(name))->setDate(day);
}

// The report window's hands: checks, then print it to the spool and close.
Modals::Hands printReport(std::function<void(frmView&)> checks) {
    // The returned function runs later, when the report window opens, so `checks` is copied into
    // it instead of referred to. The cast to frmView is not checked at run time: register these
    // hands for frmView and for no other form.
    return [checks](ui::Form& f) {
        auto& view = static_cast<frmView&>(f);
        if (checks) checks(view);
        // The print button belongs to the viewer inside the form and is found by its object name.
        // The click puts the PDF into the spool folder that printed() reads once the windows have
        // closed.
        QTest::mouseClick(view.CRViewer1->findChild<QToolButton*>(QStringLiteral("cmdPrintReport")),
                          Qt::LeftButton);
        // Return closes the report. It is modal, so the command that opened it goes on only after
        // this.
        pressKey(f, QStringLiteral("CRViewer1"), Qt::Key_Return);
    };
}

// Reads the value the report was given, not the printed text, so a case can tell a wrong argument
// from a wrong layout.
QVariant parameter(frmView& view, const char* name) {
    return view.report()->parameter(QLatin1String(name)).CurrentValue();
}

// Looks for pieces of text anywhere in the printed pages, in no particular order. A miss shows the
// wanted text followed by all that was printed. The first miss leaves this helper, so the strings
// after it are not looked at, and the calling case goes on.
void expectPrinted(const QString& printed, const QStringList& expected, const QStringList& absent = {}) {
    for (const QString& e : expected)
        QVERIFY2(printed.contains(e), qPrintable(e + QLatin1Char('\n') + printed));
    for (const QString& a : absent)
        QVERIFY2(!printed.contains(a), qPrintable(a + QLatin1Char('\n') + printed));
}

}  // namespace

// Cases drive a bare frmPharma by calling its commands, with modal windows and message boxes
// answered by scripted hands. The database starts from the shared work-queue rows: one memo line
// already confirmed (CM2) and five unconfirmed, four of today and CM0 of yesterday. The counts in
// the cases are worked out from these, so a change to the rows changes the expected numbers.
class TestMemosAndPackages : public DbTestCase {
    Q_OBJECT

    std::unique_ptr<frmPharma> pharma;

    void prepare() override { workqueuefixture::load(c()); }
    // Each case gets a new window and an empty spool, so the printed text a case reads can only be
    // its own.
    void started() override {
        pharma = std::make_unique<frmPharma>();
        workqueuefixture::hospitalHeader();
        workqueuefixture::clearSpool(tdb->spoolFolder());
    }
    // The window goes first. The report pointer is a static of frmView and would otherwise carry
    // over from one case into the next.
    void finishing() override {
        pharma.reset();
        frmView::CreditMemoListReport = nullptr;
    }

    // A null value becomes 0 through QVariant. A zero therefore does not prove that a row exists,
    // while a count or stock figure above zero does.
    int count(const QString& sql) { return c().scalar(sql).toInt(); }

    // The command returns only when the list window has closed, so `hands` must end by clicking
    // cmdExit. A check that fails inside the hands leaves the lambda before that click. `view` is
    // registered only when it is given: cases that expect no report leave it out.
    void openMemos(Modals::Hands hands, Modals::Hands view = {}) {
        Modals modals;
        modals.on(QStringLiteral("frmListPharmaCommunication"), std::move(hands));
        if (view) modals.on(QStringLiteral("frmView"), std::move(view));
        pharma->mnuConfirmMeds_Click();
        VERIFY_MODALS(modals);
    }

    // Same pattern as openMemos for the package requests: the hands work the list and close it,
    // and a report window is provided for only if `view` is given.
    void openPackages(Modals::Hands hands, Modals::Hands view = {}) {
        Modals modals;
        modals.on(QStringLiteral("frmRequestVZRP"), std::move(hands));
        if (view) modals.on(QStringLiteral("frmView"), std::move(view));
        pharma->openPackageRequests();
        VERIFY_MODALS(modals);
    }

private Q_SLOTS:
    // ---- Credit memos returned by the stations.

    void theMemoListByDayStateAndSearch() {
        // The list opens on today with the unconfirmed memos, before any search is asked for.
        openMemos([](ui::Form& f) {
            QCOMPARE(f.Caption(), QStringLiteral("List Credit Memo Communication"));
            QCOMPARE(f.control<QDateEdit>(QStringLiteral("dtDate"))->date(), fixedNow().date());
            QVERIFY(f.control<QRadioButton>(QStringLiteral("optUnRet"))->isChecked());
            // The trailing blanks belong to the heading text, so they are compared too.
            QCOMPARE(grid(f, "gdList")->TextMatrix(0, 0), QStringLiteral("Adm #     "));
            QCOMPARE(grid(f, "gdList")->TextMatrix(0, 13), QStringLiteral("Confirmed By"));
            QCOMPARE(grid(f, "gdList")->Cols(), 14);
            // Four of the six stored lines: CM2 is confirmed and CM0 is of another day. Within CM1
            // the items come by code.
            QCOMPARE(memoLines(f), (QStringList{"CM1/AMOX", "CM1/OMEP", "CM1/PARA", "CM_7/PARA"}));
            // The amounts in the order of the lines above. CM1's three add up to 75.00 + 36.00 +
            // 9.00 = 120.00, the total its printed memo must show; with CM_7's 11.25 the list
            // comes to 131.25.
            QCOMPARE(column(f, "gdList", 8), (QStringList{"75.00", "36.00", "9.00", "11.25"}));

            click(f, QStringLiteral("optRet"));
            QCOMPARE(memoLines(f), QStringList{"CM2/CEFT"});
            click(f, QStringLiteral("optAll"));
            // CM2 stands ahead of CM1, so the memo number is not the first thing the list is
            // sorted by.
            QCOMPARE(memoLines(f),
                     (QStringList{"CM2/CEFT", "CM1/AMOX", "CM1/OMEP", "CM1/PARA", "CM_7/PARA"}));

            // Typing only types; Enter searches.
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("cm_"));
            // Still the five lines of "all": the typed text has not been applied.
            QCOMPARE(memoLines(f).size(), 5);
            pressKey(f, QStringLiteral("txtSearch"), Qt::Key_Return);
            // The underscore has to be matched as a character. As a wildcard of SQL's LIKE, "cm_"
            // would also find CM1 and CM2. The lower-case text finds the upper-case number.
            QCOMPARE(memoLines(f), QStringList{"CM_7/PARA"});

            // Another day, searched with the button.
            typeInto(f, QStringLiteral("txtSearch"), QString());
            // The search text is emptied first, because "cm_" would go on filtering the other
            // day's list and hide CM0.
            setDay(f, "dtDate", fixedNow().date().addDays(-1));
            click(f, QStringLiteral("optUnRet"));
            QCOMPARE(memoLines(f), QStringList{"CM0/PARA"});
            setDay(f, "dtDate", fixedNow().date().addDays(-2));
            click(f, QStringLiteral("cmdSearch"));
            // Nothing that day: the headings over one empty row.
            QCOMPARE(grid(f, "gdList")->Rows(), 2);
            // The blank row comes back as one empty string; memoLines would have left it out.
            QCOMPARE(column(f, "gdList", 3), QStringList{""});
            QCOMPARE(grid(f, "gdList")->TextMatrix(0, 3), QStringLiteral("CreditMemo"));
            click(f, QStringLiteral("cmdExit"));
        });
    }

    void confirmingAMemoConfirmsItWholeAndPrintsIt() {
        Messages messages;
        // The boxes are expected in this order: the question and the result come from the Confirm
        // button, the third from the double-click on a line of the memo that is confirmed by then.
        messages
            .expect(QStringLiteral("Are you sure you want to confirm this transaction?"),
                    ui::vbYesNo + ui::vbQuestion, QStringLiteral("Message"), ui::vbYes)
            .expect(QStringLiteral("Transaction successfully confirmed."), ui::vbInformation,
                    QStringLiteral("MESSAGE"))
            // Another line of the same memo, afterwards.
            .expect(QStringLiteral("(CM1) AMOX-Amoxicillin 500 mg capsule \nis already confirmed."),
                    ui::vbInformation, QStringLiteral("Message"));
        openMemos(
            [](ui::Form& f) {
                // One line is picked, but the confirmation works on its memo: the AMOX and OMEP
                // lines of CM1 change with PARA.
                pickLine(f, QStringLiteral("CM1"), QStringLiteral("PARA"));
                click(f, QStringLiteral("cmdConfirm"));
                // The list shows the new state: the memo is no longer
                // unconfirmed.
                QCOMPARE(memoLines(f), QStringList{"CM_7/PARA"});
                // The confirmed memo has left the unconfirmed list, so its lines can be picked
                // again only with all states shown.
                click(f, QStringLiteral("optAll"));
                pickLine(f, QStringLiteral("CM1"), QStringLiteral("AMOX"));
                // A double-click does what Confirm does.
                ui::FlexGrid* g = grid(f, "gdList");
                // Row 0 of the grid is the heading, which is not a row of the model, so grid row r
                // is model row r - 1. Without the subtraction the click would land one line lower.
                const QRect cell = g->visualRect(g->model()->index(g->Row() - 1, 3));
                // Item views take their mouse events on the viewport, not on the grid widget
                // itself.
                QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
                click(f, QStringLiteral("cmdExit"));
            },
            printReport([](frmView& view) {
                // 57 is the report of one memo; the list of memos prints as 56.
                QCOMPARE(int(view.WhatReport), 57);
                QCOMPARE(view.CreditMemo, QStringLiteral("CM1"));
                QCOMPARE(view.Caption(), QStringLiteral("Communication"));
                QCOMPARE(parameter(view, "@CREDITMEMO").toString(), QStringLiteral("CM1"));
            }));
        VERIFY_MESSAGES(messages);
        // All three lines of CM1 carry the state and the user who confirmed, though only one of
        // them was picked.
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM Inventory.tbPharmaCommunication WHERE CreditMemo = 'CM1' "
                     "AND RecordStatus = 'C' AND ProcessBy = '1001'")),
                 3);
        // The two left are CM_7 and yesterday's CM0: five unconfirmed lines less the three of CM1.
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM Inventory.tbPharmaCommunication WHERE RecordStatus IS NULL")),
                 2);
        // The total must be that of CM1 alone, 75.00 + 36.00 + 9.00, and nothing of the other
        // memos may appear on the page.
        expectPrinted(workqueuefixture::printed(tdb->spoolFolder()),
                      {"San Isidro General Hospital", "PHARMACY DEPARTMENT", "CREDIT MEMO No. CM1",
                       "Patient: Dela Cruz, Juan Santos Adm. No.: 26000001", "Station: 2W",
                       "Returned: 03/09/2026 09:30 AM by Lorna B. Pascual, RN",
                       "AMOX Amoxicillin 500 mg capsule S1 6 75.00",
                       "OMEP Omeprazole 20 mg capsule S1 2 36.00", "PARA Paracetamol 500 mg tablet S1 4 9.00",
                       "TOTAL CREDIT 120.00", "Received by: 1001 Date: 03/09/2026 10:15 AM"},
                      {"CEFT", "CM_7"});
    }

    void answeringNoConfirmsNothing() {
        Messages messages;
        messages.expect(QStringLiteral("Are you sure you want to confirm this transaction?"), ui::vbNo);
        openMemos([](ui::Form& f) {
            pickLine(f, QStringLiteral("CM_7"), QStringLiteral("PARA"));
            click(f, QStringLiteral("cmdConfirm"));
            // All four lines are still unconfirmed and still listed.
            QCOMPARE(memoLines(f).size(), 4);
            click(f, QStringLiteral("cmdExit"));
        });
        VERIFY_MESSAGES(messages);
        // The one confirmed line is CM2, which was so from the start.
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM Inventory.tbPharmaCommunication WHERE RecordStatus = 'C'")),
                 1);
    }

    void aConfirmationThatFailsSaysSo() {
        // The store goes away between the question and the update.
        std::optional<MissingTable> away;
        QStringList shown;
        // A handler of its own takes the place of the Messages script, because the answer to the
        // question must also do something: take the table away at just that moment, after the list
        // has been read and before the update.
        ui::setMsgBoxHandler([&](const ui::MsgBoxCall& call) {
            shown << call.prompt + QLatin1Char('|') + call.title;
            if (call.prompt.startsWith(QLatin1String("Are you sure"))) {
                // The table is gone for as long as this object lives. The optional lets it be
                // created here, inside the handler, and ended later in the window's hands.
                away.emplace(tdb->owner(), QStringLiteral("Inventory"), QStringLiteral("tbPharmaCommunication"));
                return int(ui::vbYes);
            }
            return int(ui::vbOK);
        });
        openMemos([&](ui::Form& f) {
            pickLine(f, QStringLiteral("CM1"), QStringLiteral("AMOX"));
            click(f, QStringLiteral("cmdConfirm"));
            // Not searched again: the lines stay as they were.
            QCOMPARE(memoLines(f).size(), 4);
            // Brings the table back while the window is still open, so that the count at the end
            // has a table to read.
            away.reset();
            click(f, QStringLiteral("cmdExit"));
        });
        // The handler refers to locals of this case, so it has to be taken out before they go.
        ui::setMsgBoxHandler({});
        // No report window: nothing was confirmed.
        QCOMPARE(shown, (QStringList{"Are you sure you want to confirm this transaction?|Message",
                                     "Can't save.|Message"}));
        // Only CM2 is confirmed, as at the start: the failed attempt left no line of CM1 changed.
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM Inventory.tbPharmaCommunication WHERE RecordStatus = 'C'")),
                 1);
    }

    // Another workstation confirms the memo while this pharmacist answers
    // the question: the confirmation says who confirmed it and when, prints
    // nothing, and the list shows the memo confirmed.
    void aMemoConfirmedElsewhereIsTold() {
        std::unique_ptr<db::Connection> other = anotherWorkstation(*tdb);
        QStringList shown;
        ui::setMsgBoxHandler([&](const ui::MsgBoxCall& call) {
            shown << call.prompt + QLatin1Char('|') + call.title;
            if (!call.prompt.startsWith(QLatin1String("Are you sure"))) return int(ui::vbOK);
            // Runs while the question is still open: the other connection confirms CM1 under 2001,
            // and only then does this workstation get its Yes. The update that follows finds
            // nothing left to confirm.
            mainwindow::ConfirmCreditMemo(*other, QStringLiteral("CM1"), QStringLiteral("2001"));
            return int(ui::vbYes);
        });
        openMemos([&](ui::Form& f) {
            pickLine(f, QStringLiteral("CM1"), QStringLiteral("PARA"));
            click(f, QStringLiteral("cmdConfirm"));
            // Unlike a failed confirmation, this one reads the list again, so CM1 is gone from the
            // unconfirmed lines.
            QCOMPARE(memoLines(f), QStringList{"CM_7/PARA"});
            click(f, QStringLiteral("cmdExit"));
        });
        ui::setMsgBoxHandler({});
        // No report window: this workstation confirmed nothing.
        QCOMPARE(
            shown,
            (QStringList{"Are you sure you want to confirm this transaction?|Message",
                         "Credit memo CM1 was already confirmed by 2001 on 03/09/2026 10:15:00.|Message"}));
        QVERIFY(spooledPdfs(tdb->spoolFolder()).isEmpty());
        // All three lines still name 2001: the late Yes did not write this workstation's user over
        // the first one.
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaCommunication WHERE CreditMemo = "
                                 "'CM1' AND ProcessBy = '2001'")),
            3);
    }

    // `kind` is the code the report receives as @TYPE: 1 for unconfirmed, 2 for confirmed, 3 for
    // both. Each row also names memos that must not be printed, since a report that ignored the
    // state would still contain all the expected lines.
    void printingTheMemoList_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        // CM1's 120.00 and CM_7's 11.25 make the grand total of 131.25 over four lines.
        QTest::newRow("unconfirmed")
            << "optUnRet"
            << "1"
            << "List of Unreturned Credit Memo by Station"
            << QStringList{"Credit Memo CM1 Dela Cruz, Juan Santos (Adm. # 26000001)", "Total CM1 120.00",
                           "Credit Memo CM_7", "GRAND TOTAL 131.25", "4 line(s) listed."}
            << QStringList{"CM2", "CEFT"};
        QTest::newRow("confirmed")
            << "optRet"
            << "2"
            << "List of Returned Credit Memo by Station"
            << QStringList{"Credit Memo CM2 Santos, Roberto Garcia (Adm. # 26000003)",
                           "S1 CEFT Ceftriaxone 1 g vial 1 1 128.00 Confirmed 03/09/2026 08:40 AM 2001",
                           "GRAND TOTAL 128.00"}
            << QStringList{"CM1", "CM_7"};
        // 131.25 unconfirmed and 128.00 confirmed make 259.25 over five lines. CM0 is absent
        // because it was returned the day before.
        QTest::newRow("all") << "optAll"
                             << "3"
                             << "Daily List of Credit Memo by Station"
                             << QStringList{"Returned on 03/09/2026",
                                            "S1 AMOX Amoxicillin 500 mg capsule 21 6 75.00 Unconfirmed",
                                            "Total CM2 128.00", "GRAND TOTAL 259.25", "5 line(s) listed."}
                             << QStringList{"CM0"};
    }
    void printingTheMemoList() {
        QFETCH(QString, option);
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        openMemos(
            [&](ui::Form& f) {
                click(f, option);
                click(f, QStringLiteral("cmdPrint"));
                click(f, QStringLiteral("cmdExit"));
            },
            printReport([&](frmView& view) {
                QCOMPARE(int(view.WhatReport), 56);
                // The report takes the day at midnight, without the time of the clock. Start and
                // end are both this value, so the range is the single day shown in the list.
                QCOMPARE(view.ReportDate, QDateTime(fixedNow().date(), QTime(0, 0)));
                QCOMPARE(parameter(view, "@TYPE").toInt(), kind.toInt());
                QCOMPARE(parameter(view, "@SEARCH").toString(), QString());
                QCOMPARE(parameter(view, "@STARTDATE").toDateTime(),
                         QDateTime(fixedNow().date(), QTime(0, 0)));
                QCOMPARE(parameter(view, "@ENDDATE").toDateTime(), QDateTime(fixedNow().date(), QTime(0, 0)));
                QCOMPARE(parameter(view, "TITLE").toString(), title);
            }));
        // The list keeps what it printed last.
        QCOMPARE(frmListPharmaCommunication::instance().ReportType, kind);
        QCOMPARE(frmListPharmaCommunication::instance().ReportTitle, title);
        expectPrinted(workqueuefixture::printed(tdb->spoolFolder()),
                      QStringList{"San Isidro General Hospital", title} + expected, absent);
    }

    // ---- Package requests.

    void thePackageRequestsOfTheDay() {
        openPackages([](ui::Form& f) {
            QCOMPARE(f.Caption(), QStringLiteral("Package Request Status"));
            QCOMPARE(f.control<QDateEdit>(QStringLiteral("dtTransDate"))->date(), fixedNow().date());
            // The two options share one name and differ by the index in it: (0) is pending, (1) is
            // all.
            QVERIFY(f.control<QRadioButton>(QStringLiteral("optPending(0)"))->isChecked());
            QCOMPARE(grid(f, "grdList")->TextMatrix(0, 2),
                     QStringLiteral("Patient Name                                    "));
            QCOMPARE(grid(f, "grdDetails")->TextMatrix(0, 0), QStringLiteral("   "));
            QCOMPARE(column(f, "grdList", 4), (QStringList{"PK1", "PK2"}));
            // PK2 has no company, so its cell is blank, not missing.
            QCOMPARE(column(f, "grdList", 3), (QStringList{"Maxicare", ""}));
            // The items of the first request.
            QCOMPARE(column(f, "grdDetails", 2), (QStringList{"OMEP", "PARA"}));
            QCOMPARE(column(f, "grdDetails", 6), (QStringList{"Pending", "Pending"}));

            // Show all: processed requests too, and the first one's items.
            click(f, QStringLiteral("optPending(1)"));
            // The processed PK0 comes first and becomes the current row, which is why the details
            // below change to its single item.
            QCOMPARE(column(f, "grdList", 4), (QStringList{"PK0", "PK1", "PK2"}));
            QCOMPARE(column(f, "grdDetails", 6), QStringList{"Processed"});
            // Choosing a request shows its items.
            grid(f, "grdList")->setRow(3);
            // Row 3 is PK2, after PK0 and PK1. Moving the current row from code is enough to load
            // the details; no click is needed.
            QCOMPARE(column(f, "grdDetails", 3), QStringList{"Ceftriaxone 1 g vial"});

            // A search runs on Enter.
            click(f, QStringLiteral("optPending(0)"));
            typeInto(f, QStringLiteral("txtSearchPackage"), QStringLiteral("garcia"));
            // Typing alone has not narrowed the list.
            QCOMPARE(column(f, "grdList", 4), (QStringList{"PK1", "PK2"}));
            pressKey(f, QStringLiteral("txtSearchPackage"), Qt::Key_Return);
            QCOMPARE(column(f, "grdList", 4), QStringList{"PK1"});
            // The details follow the search: both rows belong to PK1, the one request found.
            QCOMPARE(column(f, "grdDetails", 1), (QStringList{"PK1", "PK1"}));

            // A day without requests: both lists are emptied, headings kept.
            typeInto(f, QStringLiteral("txtSearchPackage"), QString());
            // The new date alone reads the list again; no button is clicked before the checks.
            setDay(f, "dtTransDate", fixedNow().date().addDays(-3));
            QCOMPARE(column(f, "grdList", 4), QStringList{""});
            QCOMPARE(column(f, "grdDetails", 2), QStringList{""});
            QCOMPARE(grid(f, "grdDetails")->TextMatrix(0, 0), QStringLiteral("   "));
            // The day's refresh finds yesterday's request and its items.
            setDay(f, "dtTransDate", fixedNow().date().addDays(-1));
            QCOMPARE(column(f, "grdList", 4), QStringList{"PK9"});
            // If every detail row belongs to PK9, filtering by it removes none and the two sizes
            // agree. A row left over from another request would make them differ, and so would a
            // blank row: 0 against 1.
            QCOMPARE(column(f, "grdDetails", 1).filter(QStringLiteral("PK9")).size(),
                     column(f, "grdDetails", 1).size());
            click(f, QStringLiteral("cmdExit"));
        });
    }

    void processingARequestPrintsItsChargeSlip() {
        // Nothing is scripted, since processing a pending request neither asks nor reports
        // anything; the charge slip is its only answer.
        Messages messages;
        openPackages(
            [&](ui::Form& f) {
                // The second request is chosen, so that processing must follow the current row and
                // not just take the first one.
                grid(f, "grdList")->setRow(2);
                QCOMPARE(column(f, "grdDetails", 1), QStringList{"PK2"});
                click(f, QStringLiteral("cmdProcess"));
                // The lists are not read again until asked.
                QCOMPARE(column(f, "grdList", 4), (QStringList{"PK1", "PK2"}));
                click(f, QStringLiteral("cmdRefresh"));
                // The processed request leaves both lists: the items shown
                // are the pending request's now current.
                QCOMPARE(column(f, "grdList", 4), QStringList{"PK1"});
                QCOMPARE(column(f, "grdDetails", 1), (QStringList{"PK1", "PK1"}));
                QCOMPARE(column(f, "grdDetails", 6), (QStringList{"Pending", "Pending"}));
                click(f, QStringLiteral("cmdExit"));
            },
            printReport([](frmView& view) {
                // 72 is the charge slip of a package request.
                QCOMPARE(int(view.WhatReport), 72);
                QCOMPARE(view.Chargeslip, QStringLiteral("PK2"));
                QCOMPARE(view.Caption(), QStringLiteral("Package Request"));
                QCOMPARE(parameter(view, "@CHARGESLIP").toString(), QStringLiteral("PK2"));
                QCOMPARE(parameter(view, "@REVENUEID").toString(), QStringLiteral("PH"));
            }));
        VERIFY_MESSAGES(messages);
        // The posting is filed under the slip's number, with the patient's admission, the item and
        // the user who processed it.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = 'PK2' "
                                      "AND IdNum = '26000001' AND ItemID = 'CEFT' AND UserID = '1001'")),
                 1);
        // Read after the posting, so 8 is what remains once the two vials of the slip are out.
        QCOMPARE(count(QStringLiteral("SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = 'CEFT'")),
                 8);
        // Two vials at 128.00 make the 256.00 of both the line and the total. PARA and OMEP are
        // items of PK1 and must not be on this slip.
        expectPrinted(workqueuefixture::printed(tdb->spoolFolder()),
                      {"San Isidro General Hospital", "PACKAGE CHARGE SLIP No. PK2",
                       "Package: PNEUMO-1 PNEUMO-1 package", "Requested: 03/09/2026 09:20 AM Revenue: PH",
                       "Patient: Dela Cruz, Juan Santos ID No.: 26000001", "Hospital No.: H1",
                       "2 CEFT Ceftriaxone 1 g vial 128.00 256.00", "TOTAL AMOUNT 256.00",
                       "Processed by: 1001 Date: 03/09/2026 10:15 AM"},
                      {"PARA", "OMEP"});
    }

    // A request another workstation processed while this list showed it
    // pending: Process says who processed it, posts and prints nothing, and
    // the lists are read again.
    void aRequestProcessedElsewhereIsTold() {
        std::unique_ptr<db::Connection> other = anotherWorkstation(*tdb);
        Messages messages;
        messages.expect(
            QStringLiteral("Package request PK1 was already processed by 2001 on 03/09/2026 10:15:00."),
            ui::vbExclamation, QStringLiteral("Message"));
        openPackages([&](ui::Form& f) {
            QCOMPARE(column(f, "grdList", 4), (QStringList{"PK1", "PK2"}));
            grid(f, "grdList")->setRow(1);
            // Processing asks no question, so the other workstation acts between the reading of
            // the list and the click. This list still shows PK1 as pending when cmdProcess runs.
            mainwindow::ProcessPackageRequest(*other, QStringLiteral("PK1"), QStringLiteral("2001"));
            click(f, QStringLiteral("cmdProcess"));
            // Here the list is read again without cmdRefresh, unlike after a processing that
            // succeeds.
            QCOMPARE(column(f, "grdList", 4), QStringList{"PK2"});
            click(f, QStringLiteral("cmdExit"));
        });
        VERIFY_MESSAGES(messages);
        QVERIFY(spooledPdfs(tdb->spoolFolder()).isEmpty());
        // Every stock line of PK1 was posted by 2001. Had this workstation posted as well, the
        // count over all users would be larger than the count for 2001.
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = 'PK1' AND "
                                 "UserID = '2001'")),
            count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = 'PK1'")));
    }

    void aProcessingThatFailsIsReportedAndPrintsNothing() {
        QList<ui::MsgBoxCall> shown;
        // Keeps the whole call, because title and icon are checked here as well as the text.
        ui::setMsgBoxHandler([&](const ui::MsgBoxCall& call) {
            shown << call;
            return int(ui::vbOK);
        });
        {
            // The table is away only within this block. Its end restores it before the counts
            // below are taken; the request list itself opens without it.
            MissingTable away(tdb->owner(), QStringLiteral("Inventory"), QStringLiteral("tbInvent"));
            openPackages([](ui::Form& f) {
                click(f, QStringLiteral("cmdProcess"));
                click(f, QStringLiteral("cmdExit"));
            });
        }
        ui::setMsgBoxHandler({});
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, ui::programTitle());
        // The text is only required not to be empty, as it comes from the failure itself; what is
        // fixed is the program's title and the critical icon.
        QCOMPARE(shown.first().icon(), int(ui::vbCritical));
        QVERIFY(!shown.first().prompt.isEmpty());
        // No stock line may be left from a processing that stopped part of the way.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), 0);
        // A null status is the pending state: PK1 can be processed again later.
        QVERIFY(c()
                    .scalar(QStringLiteral(
                        "SELECT RecordStatus FROM Inventory.tbPharmaPackageRequest WHERE ChargeSlip = 'PK1'"))
                    .isNull());
    }

    // ---- The demo hospital, from its main window.

    void theDemoHospitalsWorkQueues() {
        // The rows that prepare() loaded are cleared first, so the lists below hold the demo's
        // data only.
        tdb->reset();
        tdb->loadDemo();
        // The hospital's data and the settings are loaded before the window is built, since the
        // window sets itself up from these globals.
        QVERIFY(LoadHospitalInfo());
        LoadPharmaSettings();
        QVERIFY(gPharmaPackageRequest);
        // The patient component keeps a connection of its own and has to be connected before the
        // main window uses it.
        gPatient = std::make_unique<InPatientRecord>();
        gPatient->InitConnect(c().connectionString());
        gFirstActivate = true;
        frmPharma* w = &mainwindowfixture::openMainWindow();

        // Others > Confirm Return Meds by station.
        QAction* entry = w->menuEntry(QStringLiteral("mnuConfirmMeds"));
        // A disabled entry would not react to trigger(), so its state is checked first. The
        // command is run through the menu here, not by calling the handler.
        QVERIFY(entry && w->isEntryEnabled(QStringLiteral("mnuConfirmMeds")));
        {
            Messages messages;
            messages.expect(QStringLiteral("Are you sure you want to confirm this transaction?"), ui::vbYes)
                .expect(QStringLiteral("Transaction successfully confirmed."));
            Modals modals;
            modals.on(QStringLiteral("frmListPharmaCommunication"), [](ui::Form& f) {
                QCOMPARE(memoLines(f),
                         (QStringList{"CM2600101/AMOX500", "CM2600101/OMEP20", "CM2600101/PARA500"}));
                pickLine(f, QStringLiteral("CM2600101"), QStringLiteral("OMEP20"));
                click(f, QStringLiteral("cmdConfirm"));
                click(f, QStringLiteral("cmdExit"));
            });
            modals.on(QStringLiteral("frmView"), printReport({}));
            entry->trigger();
            VERIFY_MODALS(modals);
            VERIFY_MESSAGES(messages);
            expectPrinted(
                workqueuefixture::printed(tdb->spoolFolder()),
                {"San Isidro General Hospital", "CREDIT MEMO No. CM2600101", "TOTAL CREDIT 120.00"});
            // The package slip is read from the same folder further on; without this the memo
            // would still be among the printed text.
            workqueuefixture::clearSpool(tdb->spoolFolder());
        }

        // A double-click on Merlin: the notices, then the clearance.
        {
            Messages messages;
            messages.expect(QStringLiteral("Patient has been cleared for discharge."));
            Modals modals;
            modals.on(QStringLiteral("frmDischargeNotice"), [](ui::Form& f) {
                QTreeWidget* list = f.control<QTreeWidget>(QStringLiteral("lvwRequest"));
                QStringList admissions;
                for (int i = 0; i < list->topLevelItemCount(); ++i)
                    admissions << list->topLevelItem(i)->text(2);
                QCOMPARE(admissions, (QStringList{"26001005", "26001004", "26001001"}));
                // Item 1 is the second notice, 26001004, the admission whose clear date is read at
                // the end. Taking one that is not first shows that the selection is passed on to
                // the clearance window.
                list->setCurrentItem(list->topLevelItem(1));
                click(f, QStringLiteral("cmdSelect"));
            });
            modals.on(QStringLiteral("frmClearPatient"), [](ui::Form& f) {
                QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtSname"))->text(), QStringLiteral("Garcia"));
                typeInto(f, QStringLiteral("txtClearRemarks"), QStringLiteral("No medicines due."));
                click(f, QStringLiteral("cmdSave"));
            });
            w->OpenDischargeNotice();
            VERIFY_MODALS(modals);
            VERIFY_MESSAGES(messages);
            // The clearance has to reach the stored notice, not only the message.
            QVERIFY(
                !c().scalar(QStringLiteral(
                                "SELECT ClearDate FROM Station.tbDischargeNotice WHERE IDNum = '26001004'"))
                     .isNull());
        }

        // A click on the package-request indicator.
        {
            Modals modals;
            modals.on(QStringLiteral("frmRequestVZRP"), [](ui::Form& f) {
                QCOMPARE(column(f, "grdList", 4), (QStringList{"PK26000501", "PK26000502"}));
                QCOMPARE(column(f, "grdList", 2),
                         (QStringList{"Garcia, Ana Lopez", "Dela Cruz, Juan Santos"}));
                // No row is chosen first, so the request processed is the current one after
                // loading, PK26000501.
                click(f, QStringLiteral("cmdProcess"));
                click(f, QStringLiteral("cmdExit"));
            });
            modals.on(QStringLiteral("frmView"), printReport({}));
            w->openPackageRequests();
            VERIFY_MODALS(modals);
            expectPrinted(
                workqueuefixture::printed(tdb->spoolFolder()),
                {"PACKAGE CHARGE SLIP No. PK26000501", "Package: EXEC-A Executive Check-Up Package A",
                 "Charge to: Maxicare Healthcare Corporation", "TOTAL AMOUNT 231.00"});
        }
        // This window was made by the fixture and is not the one `pharma` holds. The global
        // pointer still refers to it and has to be emptied along with it.
        delete w;
        gMainWindow = nullptr;
    }
};

// Supplies the program's main for this class. The include after it brings in the meta-object code,
// needed because a class with Q_OBJECT is defined in a source file and not in a header.
PHARMACY_TEST_MAIN(TestMemosAndPackages)
#include "tst_memosandpackages.moc"
