// The discharge notices and the pharmacy's clearance as the main window
// opens them: the notice list with its icons, the refusal of a patient with
// pending requests, the clearance saved with its remarks, an already
// cleared patient shown read-only, the print of the list (report 17), and
// the discharge announcement paused while the screens are open.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>

#include "core/mdlMain.h"
#include "mainwindow/DischargeAnnouncement.h"
#include "mainwindow/WorkQueues.h"
#include "mainwindow/frmClearPatient.h"
#include "mainwindow/frmDischargeNotice.h"
#include "mainwindow/frmPharma.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/SessionUser.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportViewer.h"
#include "reports/frmView.h"
#include "tests/mainwindow/WorkQueueFixture.h"
#include "tests/support/DbTestCase.h"

using namespace testsupport;
using namespace mdlMain;

namespace {

QTreeWidget* noticeList(ui::Form& f) {
    return f.control<QTreeWidget>(QStringLiteral("lvwRequest"));
}

// Reads every column the item has, so a comparison with a full list also catches a column too many
// or too few. Works for the header item as well as for data rows.
QStringList rowTexts(QTreeWidgetItem* item) {
    QStringList out;
    for (int c = 0; c < item->columnCount(); ++c) out << item->text(c);
    return out;
}

// Finds a row by its admission number, which stands in column 2 ("Adm. #"), and returns the first
// match. The result is nullptr when the admission is not listed, so a caller has to check it or
// know already that the row is there.
QTreeWidgetItem* rowOf(ui::Form& f, const QString& admission) {
    QTreeWidget* list = noticeList(f);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(2) == admission) return list->topLevelItem(i);
    return nullptr;
}

// Only makes the row current; the caller still has to press Select. A failed QVERIFY2 returns from
// this helper alone, so the calling code goes on to its next click even when the row was not
// found.
void choose(ui::Form& f, const QString& admission) {
    QTreeWidgetItem* item = rowOf(f, admission);
    QVERIFY2(item, qPrintable(admission));
    noticeList(f)->setCurrentItem(item);
}

// QIcon has no comparison of its own, so both icons are drawn at 16 by 16 and compared pixel by
// pixel.
bool sameImage(const QIcon& a, const QIcon& b) {
    return a.pixmap(16, 16).toImage() == b.pixmap(16, 16).toImage();
}

// Reads a box whether it is a single-line or a multi-line edit, trying one type and then the
// other. A name that fits neither gives "<no txtFoo>" instead of an empty string, so a mistyped
// name cannot pass where an empty box is expected.
QString text(ui::Form& f, const char* name) {
    if (auto* e = f.control<QLineEdit>(QLatin1String(name))) return e->text();
    if (auto* p = f.control<QPlainTextEdit>(QLatin1String(name))) return p->toPlainText();
    return QStringLiteral("<no %1>").arg(QLatin1String(name));
}

}  // namespace

// Each test registers hands for a form under its name, then opens the screen. The hands run while
// the form is up, do the checks and clicks there, and finish with the action that closes it. What
// the database, the messages and the announcement steps hold is checked after the opening call has
// returned. The forms are shared instances, so a test can also read their IDNum and Valid after
// they have closed.
class TestDischargeScreens : public DbTestCase {
    Q_OBJECT

    // What the screens did to the announcement, in order.
    QStringList steps;
    // The main window under test, made anew in started() and dropped in finishing(). It is
    // declared after steps, so that if it is still alive when the test object goes, it is
    // destroyed before the list its announcement callbacks write to.
    std::unique_ptr<frmPharma> pharma;

    void prepare() override { workqueuefixture::load(c()); }

    // Replaces the announcement's actions with ones that only write their name to steps, so a test
    // can compare the exact order of calls. The list is cleared before install and not after it,
    // so anything install itself sets off is recorded too.
    void record(mainwindow::DischargeAnnouncement& a) {
        steps.clear();
        // The callbacks are matched by position. The two that take a bool have the same signature,
        // so swapping them would still compile but would record "notice" steps as "repeat" steps.
        a.install(
            {[this] { steps << QStringLiteral("stop merlin"); },
             [this] { steps << QStringLiteral("hide merlin"); },
             [this](bool on) { steps << (on ? QStringLiteral("notice on") : QStringLiteral("notice off")); },
             [this](bool on) { steps << (on ? QStringLiteral("repeat on") : QStringLiteral("repeat off")); },
             [this] { steps << QStringLiteral("check"); }});
    }

    // Reads back what is stored for the pharmacy's notice: index 0 is the clear date, 1 the user,
    // 2 the remarks. A null at index 0 means not cleared. The department is part of the condition
    // because an admission may have a notice of another department, as 26000005 does.
    QVariantList clearance(const QString& admission) {
        db::Recordset rs =
            c().query(QStringLiteral("SELECT ClearDate, UserID, ClearRemarks FROM "
                                     "Station.tbDischargeNotice WHERE IDNum = ? AND DepartmentID = 'PH'"),
                      {admission});
        return {rs.field(QStringLiteral("ClearDate")), rs.field(QStringLiteral("UserID")),
                rs.field(QStringLiteral("ClearRemarks"))};
    }

    // The clearance screen shown by itself for an admission.
    void showClearance(const QString& admission, Modals::Hands hands) {
        Modals modals;
        modals.on(QStringLiteral("frmClearPatient"), std::move(hands));
        // The admission is handed over through the shared instance and has to be set before the
        // form is shown, since ShowModal takes no admission itself.
        frmClearPatient::instance().IDNum = admission;
        ui::ShowModal(frmClearPatient::instance());
        VERIFY_MODALS(modals);
    }

    // The window comes first because record() needs its announcement. The spool folder is emptied
    // so that the text a test later reads from it was printed by that test.
    void started() override {
        pharma = std::make_unique<frmPharma>();
        record(pharma->dischargeAnnouncement());
        workqueuefixture::hospitalHeader();
        workqueuefixture::clearSpool(tdb->spoolFolder());
    }
    void finishing() override { pharma.reset(); }

private Q_SLOTS:

    void theListShowsEachNoticeWithItsState() {
        Modals modals;
        modals.on(QStringLiteral("frmDischargeNotice"), [this](ui::Form& f) {
            // The pause has to be in force already while the list is up; the end of the test
            // checks that it is lifted again.
            QVERIFY(pharma->dischargeAnnouncement().paused());
            QTreeWidget* list = noticeList(f);
            QCOMPARE(f.Caption(), QStringLiteral("Discharge Notice"));
            QCOMPARE(list->headerItem()->text(0), QStringLiteral("Patient"));
            QCOMPARE(rowTexts(list->headerItem()),
                     (QStringList{"Patient", "Room", "Adm. #", "Discharge Nurse", "Notice Time"}));
            // A twip is 1/1440 of an inch, so at 96 dots per inch 3000 twips are 200 pixels and
            // 2100 twips are 140.
            QCOMPARE(list->columnWidth(0), ui::twips(3000));
            QCOMPARE(list->columnWidth(4), ui::twips(2100));
            // The expected order follows the notice time: 3/8 3:00 PM comes before 3/9 9:00 AM,
            // and the notice without a time stands last.
            QCOMPARE(list->topLevelItemCount(), 3);
            QCOMPARE(rowTexts(list->topLevelItem(0)),
                     (QStringList{"Santos, Roberto Garcia", "ICU-3", "26000003", "Gina T. Soriano, RN",
                                  "3/8/2026 3:00:00 PM"}));
            QCOMPARE(rowTexts(list->topLevelItem(1)),
                     (QStringList{"Dela Cruz, Juan Santos", "201-A", "26000001", "Lorna B. Pascual, RN",
                                  "3/9/2026 9:00:00 AM"}));
            // No notice time: the cell stays empty.
            QCOMPARE(rowTexts(list->topLevelItem(2)), (QStringList{"Reyes, Maria Clara Bautista", "305",
                                                                   "26000002", "Gina T. Soriano, RN", ""}));
            const QIcon clear = frmDischargeNotice::StatusImage(QStringLiteral("clear"));
            const QIcon open = frmDischargeNotice::StatusImage(QStringLiteral("open"));
            // Without this check the icon comparisons below would prove nothing: if both images
            // were the same, for instance both blank, each row would match either state.
            QVERIFY(!sameImage(clear, open));
            QVERIFY(sameImage(list->topLevelItem(0)->icon(0), clear));
            QVERIFY(sameImage(list->topLevelItem(1)->icon(0), open));
            QVERIFY(sameImage(list->topLevelItem(2)->icon(0), open));
            // The two labels are the legend of the list, so they have to show the very images used
            // in the rows.
            QVERIFY(f.control<QLabel>(QStringLiteral("imgCleared"))->pixmap().toImage() ==
                    clear.pixmap(16, 16).toImage());
            QVERIFY(f.control<QLabel>(QStringLiteral("imgNotCleared"))->pixmap().toImage() ==
                    open.pixmap(16, 16).toImage());
            // Select without a row chosen does nothing.
            click(f, QStringLiteral("cmdSelect"));
            QVERIFY(f.isVisible());
            click(f, QStringLiteral("cmdClose"));
        });
        Messages messages;
        pharma->OpenDischargeNotice();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        // Only the list was shown: pressing Select without a row did not lead on to the clearance
        // screen.
        QCOMPARE(modals.shown(), QStringList{QStringLiteral("frmDischargeNotice")});
        // An empty IDNum together with Valid false is how the list reports that nobody was chosen.
        QCOMPARE(frmDischargeNotice::instance().IDNum, QString());
        QVERIFY(!frmDischargeNotice::instance().Valid);
        // Merlin was silenced while the list was open; its check runs
        // anyway once it closed.
        QCOMPARE(steps, (QStringList{"notice off", "stop merlin", "hide merlin", "repeat off", "notice off",
                                     "notice on", "check"}));
        QVERIFY(!pharma->dischargeAnnouncement().paused());
    }

    // One opening of the list covers both outcomes: 26000001 is refused while the list stays up,
    // then 26000002 is chosen from the same list and goes on to the clearance screen.
    void aPatientWithPendingRequestsIsRefusedThenAnotherIsCleared() {
        Modals modals;
        Messages messages;
        messages
            .expect(QStringLiteral("Sorry, but you cannot clear patient with pending requests.\n"
                                   "Please process the request/s first."),
                    ui::vbInformation, QStringLiteral("With Pending"))
            .expect(QStringLiteral("Patient has been cleared for discharge."), ui::vbInformation,
                    ui::programTitle());
        modals.on(QStringLiteral("frmDischargeNotice"), [](ui::Form& f) {
            choose(f, QStringLiteral("26000001"));
            click(f, QStringLiteral("cmdSelect"));
            // Refused: the list stays for another choice.
            QVERIFY(f.isVisible());
            // The refused admission stays in IDNum, so IDNum alone does not mean that a patient
            // was chosen; Valid tells the two cases apart.
            QCOMPARE(frmDischargeNotice::instance().IDNum, QStringLiteral("26000001"));
            QVERIFY(!frmDischargeNotice::instance().Valid);
            // A double-click chooses as Select does.
            QTreeWidget* list = noticeList(f);
            QTreeWidgetItem* item = rowOf(f, QStringLiteral("26000002"));
            // visualItemRect gives viewport coordinates, so the mouse events below go to the
            // viewport and not to the list widget itself.
            const QPoint at = list->visualItemRect(item).center();
            // An item view reports a double-click only when the press before it was on the same
            // item, so a plain click at the same point comes first.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
        modals.on(QStringLiteral("frmClearPatient"), [this](ui::Form& f) {
            // The announcement is still paused after the list has given way to the clearance
            // screen.
            QVERIFY(pharma->dischargeAnnouncement().paused());
            QCOMPARE(text(f, "txtAdmNo"), QStringLiteral("26000002"));
            QCOMPARE(text(f, "txtClearDate"), QStringLiteral("For clearing"));
            // Before saving, the box names the session's user as "(number) name"; the number alone
            // is what gets stored.
            QCOMPARE(text(f, "txtClearedBy"), QStringLiteral("(1001) Maria L. Santos"));
            QVERIFY(f.control<QPushButton>(QStringLiteral("cmdSave"))->isEnabled());
            // The apostrophes are typed on purpose: they are expected back from the database as
            // backticks, so "Patient's" is stored as "Patient`s".
            typeInto(f, QStringLiteral("txtClearRemarks"),
                     QStringLiteral("Patient's insulin returned to 'PH'."));
            click(f, QStringLiteral("cmdSave"));
        });
        pharma->OpenDischargeNotice();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        // The admission chosen in the list was handed on to the clearance form.
        QCOMPARE(frmClearPatient::instance().IDNum, QStringLiteral("26000002"));
        const QVariantList stored = clearance(QStringLiteral("26000002"));
        // The clear date has to equal the test's fixed clock exactly, which also shows that no
        // time of day was lost on saving.
        QCOMPARE(vb::fromDb(stored.at(0)), fixedNow());
        QCOMPARE(stored.at(1).toString(), QStringLiteral("1001"));
        QCOMPARE(stored.at(2).toString(), QStringLiteral("Patient`s insulin returned to `PH`."));
        // The refusal left the first patient's notice untouched.
        QVERIFY(clearance(QStringLiteral("26000001")).at(0).isNull());
        // List, clearance screen, then the check at once.
        QCOMPARE(steps, (QStringList{"notice off", "stop merlin", "hide merlin", "repeat off", "notice off",
                                     "notice on", "hide merlin", "repeat off", "notice off", "repeat on",
                                     "notice on", "check"}));
    }

    // Closes the window by its own close box after a refusal, which is the case where an admission
    // number is left over in IDNum.
    void theCloseBoxChoosesNothing() {
        Modals modals;
        modals.on(QStringLiteral("frmDischargeNotice"), [](ui::Form& f) {
            // Kept inside the hands so that the refusal is confirmed before the window is closed,
            // not merely at some time during the test.
            Messages refusal;
            refusal.expect(
                QStringLiteral("Sorry, but you cannot clear patient with pending requests.\n"
                               "Please process the request/s first."));
            choose(f, QStringLiteral("26000001"));
            click(f, QStringLiteral("cmdSelect"));
            VERIFY_MESSAGES(refusal);
            f.window()->close();
        });
        pharma->OpenDischargeNotice();
        VERIFY_MODALS(modals);
        QCOMPARE(modals.shown(), QStringList{QStringLiteral("frmDischargeNotice")});
        // The refused 26000001 was in IDNum until the window closed; closing has to empty it, or
        // the main window could take it for a choice.
        QCOMPARE(frmDischargeNotice::instance().IDNum, QString());
        QCOMPARE(steps.last(), QStringLiteral("check"));
    }

    void theClearanceScreenShowsTheNotice() {
        showClearance(QStringLiteral("26000001"), [](ui::Form& f) {
            QCOMPARE(f.Caption(), QStringLiteral("Clear Patient"));
            const QList<QPair<const char*, QString>> boxes = {
                {"txtHospNo", "H1"},
                {"txtAdmNo", "26000001"},
                {"txtAdmDate", "3/6/2026 2:20:00 PM"},
                {"txtRoomNo", "201-A"},
                {"txtDoctor", "Dr. Alfredo M. Lim"},
                {"txtSname", "Dela Cruz"},
                {"txtFname", "Juan"},
                {"txtMname", "Santos"},
                {"txtNoticeDate", "3/9/2026 9:00:00 AM"},
                {"txtOrderDate", "3/9/2026 8:45:00 AM"},
                {"txtDischargeNurse", "Lorna B. Pascual, RN"},
                {"txtRemarks", "For discharge this afternoon."},
                {"txtClearDate", "For clearing"},
                {"txtClearedBy", "(1001) Maria L. Santos"},
                {"txtClearRemarks", ""},
            };
            // One loop serves both kinds of edit because text() tries each. The empty
            // txtClearRemarks still proves that the box exists, as a missing one would read "<no
            // txtClearRemarks>".
            for (const auto& [name, value] : boxes) QCOMPARE(text(f, name), value);
            // Only the clearance remarks can be typed into.
            QVERIFY(f.control<QLineEdit>(QStringLiteral("txtAdmNo"))->isReadOnly());
            QVERIFY(f.control<QPlainTextEdit>(QStringLiteral("txtRemarks"))->isReadOnly());
            QVERIFY(!f.control<QPlainTextEdit>(QStringLiteral("txtClearRemarks"))->isReadOnly());
            click(f, QStringLiteral("cmdIgnore"));
        });
        // Leaving by Ignore writes nothing: the notice is still open.
        QVERIFY(clearance(QStringLiteral("26000001")).at(0).isNull());

        // The employee who took the session over at the lock screen clears.
        gUser->switchIdentity(QStringLiteral("2001"), QStringLiteral("Jose P. Reyes"));
        showClearance(QStringLiteral("26000002"), [](ui::Form& f) {
            QCOMPARE(text(f, "txtClearedBy"), QStringLiteral("(2001) Jose P. Reyes"));
            Messages saved;
            saved.expect(QStringLiteral("Patient has been cleared for discharge."));
            click(f, QStringLiteral("cmdSave"));
            VERIFY_MESSAGES(saved);
        });
        // Only the employee number is stored, although the screen showed "(2001) Jose P. Reyes".
        QCOMPARE(clearance(QStringLiteral("26000002")).at(1).toString(), QStringLiteral("2001"));
    }

    // Shows a cleared notice and then an open one on the same form instance. The second showing
    // matters because the read-only state, the disabled Save and the "Close" caption would
    // otherwise carry over to the next patient.
    void anAlreadyClearedPatientIsShownReadOnly() {
        showClearance(QStringLiteral("26000003"), [](ui::Form& f) {
            QCOMPARE(text(f, "txtClearDate"), QStringLiteral("3/8/2026 4:05:00 PM"));
            // For a notice already cleared the box shows the stored number alone, without the
            // brackets and name used for the session's user.
            QCOMPARE(text(f, "txtClearedBy"), QStringLiteral("2001"));
            QCOMPARE(text(f, "txtClearRemarks"), QStringLiteral("Medicines returned."));
            QVERIFY(f.control<QPlainTextEdit>(QStringLiteral("txtClearRemarks"))->isReadOnly());
            QVERIFY(!f.control<QPushButton>(QStringLiteral("cmdSave"))->isEnabled());
            QCOMPARE(f.control<QPushButton>(QStringLiteral("cmdIgnore"))->text(), QStringLiteral("&Close"));
            click(f, QStringLiteral("cmdIgnore"));
        });
        // The next patient's screen is as designed again.
        showClearance(QStringLiteral("26000002"), [](ui::Form& f) {
            QVERIFY(f.control<QPushButton>(QStringLiteral("cmdSave"))->isEnabled());
            QCOMPARE(f.control<QPushButton>(QStringLiteral("cmdIgnore"))->text(), QStringLiteral("&Ignore"));
            click(f, QStringLiteral("cmdIgnore"));
        });
    }

    // Another workstation clears the patient while this screen shows the
    // notice for clearing: Save says who cleared it and when, and the screen
    // then shows that clearance read-only.
    void aPatientClearedElsewhereIsTold() {
        // A second connection to the same test database plays the other workstation.
        std::unique_ptr<db::Connection> other = anotherWorkstation(*tdb);
        Messages messages;
        messages.expect(
            QStringLiteral("Admission 26000002 was already cleared for discharge by 2001 on 03/09/2026 "
                           "10:15:00."),
            ui::vbExclamation, QStringLiteral("Message"));
        showClearance(QStringLiteral("26000002"), [&](ui::Form& f) {
            // Confirms that the screen has loaded the notice as open before the other connection
            // clears it. In the opposite order the screen would simply come up read-only and Save
            // could not be pressed.
            QCOMPARE(text(f, "txtClearDate"), QStringLiteral("For clearing"));
            mainwindow::ClearPatientForDischarge(*other, QStringLiteral("26000002"), QStringLiteral("2001"),
                                                 QStringLiteral("Cleared at the satellite."));
            // Text that differs from the other clearance, so that the later check can tell a
            // reloaded box from one left as typed.
            f.control<QPlainTextEdit>(QStringLiteral("txtClearRemarks"))
                ->setPlainText(QStringLiteral("Mine."));
            click(f, QStringLiteral("cmdSave"));
            QVERIFY(f.isVisible());
            QCOMPARE(text(f, "txtClearedBy"), QStringLiteral("2001"));
            QCOMPARE(text(f, "txtClearRemarks"), QStringLiteral("Cleared at the satellite."));
            QVERIFY(!f.control<QPushButton>(QStringLiteral("cmdSave"))->isEnabled());
            click(f, QStringLiteral("cmdIgnore"));
        });
        VERIFY_MESSAGES(messages);
        // The first clearance stands: the stored user is 2001 and not this session's 1001.
        QCOMPARE(clearance(QStringLiteral("26000002")).at(1).toString(), QStringLiteral("2001"));
    }

    void aClearanceThatCannotBeSavedKeepsTheScreen() {
        // The laboratory's notice is no notice of the pharmacy: nothing to show,
        // and nothing to clear.
        Messages messages;
        // The two spaces are intended: no notice was loaded, so the admission number put between
        // them is empty.
        messages.expect(QStringLiteral("Admission  has no discharge notice to clear."), ui::vbCritical,
                        ui::programTitle());
        showClearance(QStringLiteral("26000005"), [](ui::Form& f) {
            QCOMPARE(text(f, "txtAdmNo"), QString());
            QCOMPARE(text(f, "txtClearDate"), QString());
            click(f, QStringLiteral("cmdSave"));
            QVERIFY(f.isVisible());
            click(f, QStringLiteral("cmdIgnore"));
        });
        VERIFY_MESSAGES(messages);
        // Counts over all admissions and departments, so a clearance written to the wrong row
        // would show as well. Two is the number already cleared in the test data, 26000003 among
        // them.
        QCOMPARE(c().scalar(QStringLiteral(
                                "SELECT COUNT(*) FROM Station.tbDischargeNotice WHERE ClearDate IS NOT NULL"))
                     .toInt(),
                 2);
    }

    // A patient discharged already and cleared today stays in the list and
    // its report as the one cleared yesterday does; one cleared and
    // discharged on an earlier day has left both.
    void aPatientClearedTodayIsListedAsOneClearedYesterday() {
        // The discharge date is set before the clearance, so the patient is already discharged at
        // the moment of clearing.
        c().execute(QStringLiteral("UPDATE Patient_Data.tbPatient SET DcrDate = ? WHERE IDNum = '26000002'"),
                    {testrows::day(-1, 11)});
        showClearance(QStringLiteral("26000002"), [](ui::Form& f) {
            Messages saved;
            saved.expect(QStringLiteral("Patient has been cleared for discharge."));
            click(f, QStringLiteral("cmdSave"));
            VERIFY_MESSAGES(saved);
        });
        Modals modals;
        modals.on(QStringLiteral("frmDischargeNotice"), [](ui::Form& f) {
            const QIcon clear = frmDischargeNotice::StatusImage(QStringLiteral("clear"));
            QStringList listed;
            for (int i = 0; i < noticeList(f)->topLevelItemCount(); ++i)
                listed << noticeList(f)->topLevelItem(i)->text(2);
            // Clearing changes the icon but not the place: 26000002 has no notice time and stays
            // last.
            QCOMPARE(listed.join(QLatin1Char(',')), QStringLiteral("26000003,26000001,26000002"));
            // rowOf may return nullptr, but the comparison above has already returned from these
            // hands if either admission were missing.
            for (const char* cleared : {"26000002", "26000003"})
                QVERIFY2(sameImage(rowOf(f, QLatin1String(cleared))->icon(0), clear), cleared);
            // The report view opens from within this click, so the hands for frmView run here,
            // nested in those of the list, and Close is pressed only afterwards.
            click(f, QStringLiteral("cmdPrint"));
            click(f, QStringLiteral("cmdClose"));
        });
        modals.on(QStringLiteral("frmView"), [](ui::Form& f) {
            // The cast holds because these hands are registered under the name of this very form.
            auto& view = static_cast<frmView&>(f);
            QTest::mouseClick(view.CRViewer1->findChild<QToolButton*>(QStringLiteral("cmdPrintReport")),
                              Qt::LeftButton);
            pressKey(f, QStringLiteral("CRViewer1"), Qt::Key_Return);
        });
        pharma->OpenDischargeNotice();
        VERIFY_MODALS(modals);
        const QString printed = workqueuefixture::printed(tdb->spoolFolder());
        // Clearing 26000002 moves one patient between the groups: from two open and one cleared to
        // one open and two cleared, with the total still three.
        for (const char* expected :
             {"1 patient(s) Not Cleared", "26000003 Santos, Roberto Garcia", "26000002 Reyes, Maria Clara",
              "2 patient(s) Cleared", "Patients with discharge notice: 3"})
            QVERIFY2(printed.contains(QLatin1String(expected)),
                     qPrintable(QLatin1String(expected) + "\n" + printed));
        QVERIFY(!printed.contains(QLatin1String("26000004")));
    }

    void printingTheListGivesReport17() {
        // Nothing is expected of the messages: printing has to go through without a message box.
        Messages messages;
        Modals modals;
        modals.on(QStringLiteral("frmDischargeNotice"), [](ui::Form& f) {
            click(f, QStringLiteral("cmdPrint"));
            click(f, QStringLiteral("cmdClose"));
        });
        modals.on(QStringLiteral("frmView"), [](ui::Form& f) {
            auto& view = static_cast<frmView&>(f);
            QCOMPARE(int(view.WhatReport), 17);
            // The report date is today with the time set to midnight, so only the day counts.
            QCOMPARE(view.ReportDate, QDateTime(fixedNow().date(), QTime(0, 0)));
            QCOMPARE(view.reportFilePath(),
                     QDir(gReportPath).filePath(QStringLiteral("PatientsWithDischargeNotice.rpt")));
            // This parameter limits the report to the pharmacy's notices.
            QCOMPARE(view.report()->parameter(QStringLiteral("@DEPARTMENTID")).CurrentValue().toString(),
                     QStringLiteral("PH"));
            QVERIFY(!view.CRViewer1->groupTreeShown());
            QTest::mouseClick(view.CRViewer1->findChild<QToolButton*>(QStringLiteral("cmdPrintReport")),
                              Qt::LeftButton);
            pressKey(f, QStringLiteral("CRViewer1"), Qt::Key_Return);
        });
        pharma->OpenDischargeNotice();
        VERIFY_MESSAGES(messages);
        VERIFY_MODALS(modals);
        const QString printed = workqueuefixture::printed(tdb->spoolFolder());
        // The report writes dates with leading zeros and without seconds, "03/09/2026 09:00 AM",
        // where the list shows "3/9/2026 9:00:00 AM". A failure prints the whole text, so the
        // missing phrase can be compared with what was really there.
        for (const char* expected :
             {"San Isidro General Hospital", "1180 Rizal Avenue, Sta. Cruz, Manila",
              "PATIENTS WITH DISCHARGE NOTICE", "Department: PH", "Not Cleared",
              "26000001 Dela Cruz, Juan Santos 201-A 03/09/2026 09:00 AM",
              "Lorna B. Pascual, RN For discharge this afternoon.", "26000002 Reyes, Maria Clara",
              "2 patient(s) Not Cleared", "26000003 Santos, Roberto Garcia ICU-3 03/08/2026 03:00 PM",
              "03/08/2026 04:05 PM 2001", "1 patient(s) Cleared", "Patients with discharge notice: 3"})
            QVERIFY2(printed.contains(QLatin1String(expected)),
                     qPrintable(QLatin1String(expected) + "\n" + printed));
        // Neither of these is in the list either: 26000005 has only the laboratory's notice, and
        // 26000004 no longer belongs to the current notices.
        for (const char* absent : {"26000004", "26000005"})
            QVERIFY2(!printed.contains(QLatin1String(absent)), absent);
    }
};

// The class uses Q_OBJECT inside a source file, so the moc output has to be included at the end,
// after the class is complete.
PHARMACY_TEST_MAIN(TestDischargeScreens)
#include "tst_dischargescreens.moc"
