// The main window's idle lock, its log-off, and the rights it gates its
// menus and toolbar by: idle seconds around the limit (the clock is the
// test's), the lock over another modal window and never twice, the hand-over
// to the employee who logs on (with that employee's rights), the exit that
// ends the program, and the settings menus.

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <chrono>
#include <thread>

#include "core/frmDeletePassword.h"
#include "core/frmLogOff.h"
#include "core/frmOptions.h"
#include "core/frmShift.h"
#include "core/frmUserSetting.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainShift.h"
#include "core/mdlMainStartup.h"
#include "mainwindow/frmPharma.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/db/ServerWait.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/IdleTracker.h"
#include "platform/ui/Timer.h"
#include "tests/core/AccessFixture.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/mainwindow/ScreenStandIns.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace accessfixture;
using namespace mdlMain;

namespace {

Modals::Hands logOnAs(const QString& employee, const QString& password) {
    return [employee, password](ui::Form& f) {
        typeInto(f, QStringLiteral("txtEmplNo"), employee);
        typeInto(f, QStringLiteral("txtPassword"), password);
        click(f, QStringLiteral("Image1(0)"));
    };
}

// Another employee than the one who chose the shift chooses their own
// after logging on: the second shift here.
void choosesTheSecondShift(Modals& modals) {
    modals.on(QStringLiteral("frmShift"), [](ui::Form& f) {
        click(f, QStringLiteral("optSecond"));
        click(f, QStringLiteral("cmdOK"));
    });
}

QAction* action(ui::Form& w, const char* name) {
    const QString n = QString::fromLatin1(name);
    if (auto* menu = w.window()->findChild<QMenu*>(n)) return menu->menuAction();
    return w.window()->findChild<QAction*>(n);
}

QString statusText(ui::Form& w) {
    return w.control<QLabel>(QStringLiteral("sbrPharma(1)"))->text();
}

// The nine rights with their menu entries and toolbar buttons, in the
// order of the rights row.
struct Gate {
    const char* menuEntry;
    QList<int> buttons;
};
const QList<Gate> kGates = {
    {"mnuManualPosting", {4, 5}},      {"mnuPending", {1}},     {"mnuAutoDispense", {2}},
    {"mnuPostReturnedMedicines", {7}}, {"mnuAdjustment", {8}},  {"mnuListOfMedicinesPosted", {10}},
    {"mnuDrugsInquiry", {11}},         {"mnuVerification", {}}, {"mnuReport", {}},
};

QAction* button(ui::Form& w, int index) {
    return w.window()->findChild<QToolBar*>(QStringLiteral("tbrPharma"))->actions().at(index - 1);
}

// "1" where a gated menu entry is enabled, per right, as in a rights row
// (the automatic dispensing's entry is enabled by its right although the
// window keeps it hidden).  The pending requests' entry also needs a list
// of requests: none is shown before a node is clicked.
QString enabledGates(frmPharma& w) {
    QString s;
    for (const Gate& g : kGates)
        s += w.isEntryEnabled(QString::fromLatin1(g.menuEntry)) ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

}  // namespace

class TestIdleLock : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<Session> session;
    QTemporaryDir settingsFolder;
    // The screens of later areas stand in, so that the rights alone decide
    // what is enabled.
    std::unique_ptr<standins::Screens> screens;
    qint64 now = 0;
    int ended = 0;
    db::Connection& c() { return tdb->connection(); }

    void hospitalIdleLimit(const QVariant& seconds) {
        c().execute(QStringLiteral("INSERT INTO Patient_Data.tbHospitalInfo (Company, Address1, Bygeneric, "
                                   "PHCSRIdleTime) VALUES ('San Isidro General Hospital', 'Manila', 0, ?)"),
                    {seconds});
    }
    void rightsRow(const QString& employee, const QString& nine) {
        db::Params values{employee};
        for (QChar ch : nine)
            values << (ch == QLatin1Char('1')   ? QVariant(1)
                       : ch == QLatin1Char('0') ? QVariant(0)
                                                : QVariant());
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaUserSettings (EmployeeID, canManualPosting, "
                           "canProcessRequest, canUnitDose, canReturned, canCorrection, canViewPostedMeds, "
                           "canDrugInquiry, canVerification, canViewReport) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
    }
    void staff() {
        addEmployee(tdb->owner(), QStringLiteral("1001"), QStringLiteral("15"), QStringLiteral("PHARMA"),
                    QStringLiteral("Maria L. Santos"), QString(), QString(), QStringLiteral("A"));
        addEmployee(tdb->owner(), QStringLiteral("2001"), QStringLiteral("15"), QStringLiteral("SUPER"),
                    QStringLiteral("Jose P. Reyes"), QStringLiteral("A"), QStringLiteral("S"),
                    QStringLiteral("AS"), true, QStringLiteral("Chief Pharmacist"));
    }
    // A new main window, loaded and shown as start-up does (the shift is
    // asked on the first activation); its timer is stopped so that only
    // the test ticks it.
    frmPharma& open() { return mainwindowfixture::openMainWindow(); }
    void idleFor(qint64 ms) { now += ms; }

private Q_SLOTS:
    void initTestCase() {
        qputenv("PHARMACY_SETTINGS", settingsFolder.filePath(QStringLiteral("pharmacy.ini")).toLocal8Bit());
        tdb = std::make_unique<TestDatabase>();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.4.2"));
        setEndProgramHandler([this] { ++ended; });
        // The window's timers tick only when a case says so.
        ui::TestTimeline::install();
    }
    void init() {
        tdb->reset();
        screens = std::make_unique<standins::Screens>();
        session = std::make_unique<Session>(*tdb);
        gFirstActivate = true;
        ended = 0;
        now = 1'000'000;
        ui::IdleTracker::instance().setClock([this] { return now; });
    }
    void cleanup() {
        session.reset();
        screens.reset();
        ui::IdleTracker::instance().setClock({});
    }
    void cleanupTestCase() {
        ui::TestTimeline::uninstall();
        setEndProgramHandler({});
        tdb.reset();
    }

    void theTimerTicksEverySecondWhileTheWindowIsLoaded() {
        Modals modals;
        modals.on(QStringLiteral("frmShift"), [](ui::Form& f) { click(f, QStringLiteral("cmdOK")); });
        auto* w = new frmPharma;
        gMainWindow = w;
        w->Load();
        QVERIFY(w->TimerAutoLock);
        QCOMPARE(w->TimerAutoLock->interval(), 1000);
        QVERIFY(w->TimerAutoLock->isActive());
        w->Show();
        VERIFY_MODALS(modals);
        gSkipExitPrompt = true;
        QVERIFY(w->Unload());
        QVERIFY(!w->TimerAutoLock->isActive());
    }

    void theIdleLimitComesFromTheHospitalSettings_data() {
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<int>("limit");
        QTest::newRow("set") << true << QVariant(300) << 300;
        QTest::newRow("an hour") << true << QVariant(3600) << 3600;
        QTest::newRow("not set") << true << QVariant() << 59;
        QTest::newRow("no settings row") << false << QVariant() << 59;
    }
    void theIdleLimitComesFromTheHospitalSettings() {
        QFETCH(bool, hasRow);
        QFETCH(QVariant, setting);
        QFETCH(int, limit);
        if (hasRow) hospitalIdleLimit(setting);
        frmPharma& w = open();
        QCOMPARE(w.idleLimit(), qint64(limit));
        // Read once: a changed setting waits for the next start.
        c().execute(QStringLiteral("UPDATE Patient_Data.tbHospitalInfo SET PHCSRIdleTime = 5"));
        w.activate();
        QCOMPARE(w.idleLimit(), qint64(limit));
    }

    void idleSecondsAroundTheLimit_data() {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<int>("idleMs");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("locks");
        // Idle seconds are rounded (halves to the even neighbour) and must
        // be strictly greater than the limit.
        QTest::newRow("59 s of 59") << QVariant() << 59000 << "59" << false;
        QTest::newRow("59.499 s of 59") << QVariant() << 59499 << "59" << false;
        QTest::newRow("59.5 s of 59") << QVariant() << 59500 << "60" << true;
        QTest::newRow("60 s of 59") << QVariant() << 60000 << "60" << true;
        QTest::newRow("300.4 s of 300") << QVariant(300) << 300400 << "300" << false;
        QTest::newRow("300.5 s of 300") << QVariant(300) << 300500 << "300" << false;
        QTest::newRow("301 s of 300") << QVariant(300) << 301000 << "301" << true;
        QTest::newRow("30 min of 1800") << QVariant(1800) << 1800000 << "1800" << false;
        QTest::newRow("30 min 1 s of 1800") << QVariant(1800) << 1801000 << "1801" << true;
        QTest::newRow("0.4 s of 0") << QVariant(0) << 400 << "0" << false;
        QTest::newRow("0.6 s of 0") << QVariant(0) << 600 << "1" << true;
    }
    void idleSecondsAroundTheLimit() {
        QFETCH(QVariant, setting);
        QFETCH(int, idleMs);
        QFETCH(QString, shown);
        QFETCH(bool, locks);
        hospitalIdleLimit(setting);
        staff();
        frmPharma& w = open();
        idleFor(idleMs);
        Modals modals;
        if (locks)
            modals.on(QStringLiteral("frmLogOff"), [&](ui::Form& f) {
                QCOMPARE(w.control<QLabel>(QStringLiteral("lblIdle"))->text(), shown);
                // Shown from the timer, the lock screen leaves Entered as it was.
                QVERIFY(frmLogOff::instance().Entered);
                logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA"))(f);
            });
        w.TimerAutoLock_Timer();
        VERIFY_MODALS(modals);
        QCOMPARE(modals.shown().size(), locks ? 1 : 0);
        QCOMPARE(w.control<QLabel>(QStringLiteral("lblIdle"))->text(), shown);
        QVERIFY(w.isLoaded());
    }

    void inputStartsTheCountAfresh() {
        staff();
        frmPharma& w = open();
        idleFor(58000);
        // A key pressed anywhere in the program is input.
        QTest::keyClick(w.window(), Qt::Key_Shift);
        idleFor(2000);
        Modals modals;
        w.TimerAutoLock_Timer();
        VERIFY_MODALS(modals);
        QCOMPARE(w.control<QLabel>(QStringLiteral("lblIdle"))->text(), QStringLiteral("2"));
    }

    void aTickCounterThatWrappedGivesASmallIdleTime() {
        staff();
        now = 0xFFFFFC18;  // 1000 ms before a 32-bit counter wraps
        frmPharma& w = open();
        now = 500;
        Modals modals;
        w.TimerAutoLock_Timer();
        VERIFY_MODALS(modals);
        // 1.5 s idle, shown rounded to the even 2.
        QCOMPARE(w.control<QLabel>(QStringLiteral("lblIdle"))->text(), QStringLiteral("2"));
    }

    // Behind the lock screen nothing names a patient and the characters are
    // out of sight, also when they announce meanwhile; after the log-on the
    // list is back as it was.  By the idle timer and by the log-off menu
    // alike.
    void theLockedWindowShowsNoPatientNorCharacter_data() {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("idle") << false;
        QTest::newRow("log-off menu") << true;
    }
    void theLockedWindowShowsNoPatientNorCharacter() {
        QFETCH(bool, fromMenu);
        staff();
        frmPharma& w = open();
        auto* list = w.control<QWidget>(QStringLiteral("fraList"));
        auto* grid = w.control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
        grid->setTextMatrix(1, 0, QStringLiteral("26001001"));
        agent::Character* peedy = w.agtPeedy->Characters(QStringLiteral("peedy"));
        agent::Character* merlin = w.Agent1->Characters(QStringLiteral("merlin"));
        peedy->Show();
        QVERIFY(grid->isVisible());
        QVERIFY(peedy->isVisible());

        Modals modals;
        QCOMPARE(statusText(w), QStringLiteral(" Maria L. Santos"));
        modals.on(QStringLiteral("frmLogOff"), [&](ui::Form& lock) {
            QVERIFY(!list->isVisible());
            QVERIFY(!grid->isVisible());
            QVERIFY(!peedy->isVisible());
            // Nobody works in a locked session: the status bar names nobody.
            QCOMPARE(statusText(w), QString());
            // Announcing goes on, unseen.
            merlin->Show();
            QVERIFY(!merlin->isVisible());
            logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA"))(lock);
        });
        if (fromMenu) {
            w.mnuLogOff_Click();
        } else {
            idleFor(61000);
            w.TimerAutoLock_Timer();
        }
        VERIFY_MODALS(modals);
        QCOMPARE(modals.shown(), QStringList{QStringLiteral("frmLogOff")});
        QVERIFY(grid->isVisible());
        QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral("26001001"));
        QCOMPARE(statusText(w), QStringLiteral(" Maria L. Santos"));
        // Free again (the activation's checks then hide them: nothing waits).
        QVERIFY(!peedy->isHeld());
        QVERIFY(!merlin->isHeld());
    }

    // A wait for the database server is no idle time: a save that waits
    // longer than the idle limit and ends in a failure box has the box
    // answered, not covered by the lock screen (the window's timer ticks
    // while the box is up); the idle time before the wait and after it
    // still add up.
    void aWaitForTheServerIsNoIdleTime_data() {
        QTest::addColumn<int>("before");  // idle ms before the wait
        QTest::addColumn<int>("after");   // idle ms after the box
        QTest::addColumn<bool>("locks");  // at the tick after the box
        QTest::newRow("a wait of ten minutes") << 10000 << 10000 << false;
        QTest::newRow("idle before and after it") << 200000 << 101000 << true;
    }
    void aWaitForTheServerIsNoIdleTime() {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(bool, locks);
        hospitalIdleLimit(300);
        staff();
        frmPharma& w = open();
        idleFor(before);
        const QString failed = QStringLiteral("The save was not completed.");
        Messages messages;
        Modals modals;
        messages.expect(failed).whileShown([&](const ui::MsgBoxCall&) { w.TimerAutoLock_Timer(); });
        // The statement: the server answers after ten minutes, which pass on
        // the window's thread while it waits, once it says that it waits (a
        // moment after the statement went, however long the window's thread
        // takes to say so on a busy machine).
        db::ServerWait::run(-1, 0, [&] {
            QElapsedTimer since;
            since.start();
            for (bool told = false; !told && since.elapsed() < 60000;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                QMetaObject::invokeMethod(
                    qApp, [&] { told = ui::IdleTracker::instance().waiting(); },
                    Qt::BlockingQueuedConnection);
            }
            QMetaObject::invokeMethod(
                qApp, [&] { idleFor(600000); }, Qt::BlockingQueuedConnection);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        });
        ui::MsgBox(failed, ui::vbExclamation);
        VERIFY_MESSAGES(messages);
        VERIFY_MODALS(modals);
        QCOMPARE(modals.shown(), QStringList());

        idleFor(after);
        if (locks)
            modals.on(QStringLiteral("frmLogOff"), logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA")));
        w.TimerAutoLock_Timer();
        VERIFY_MODALS(modals);
        QCOMPARE(modals.shown().size(), locks ? 1 : 0);
        QCOMPARE(w.control<QLabel>(QStringLiteral("lblIdle"))->text(),
                 QString::number((before + after) / 1000));
    }

    void theLockComesOverAnOpenWindowAndOnlyOnce() {
        staff();
        frmPharma& w = open();
        Modals modals;
        modals.on(QStringLiteral("frmOptions"), [&](ui::Form& options) {
            idleFor(61000);
            w.TimerAutoLock_Timer();  // returns when the lock screen closed
            // The window beneath the lock screen is there as it was,
            // uncovered.
            QVERIFY(options.isVisible());
            QCOMPARE(ui::activeForm(), &options);
            QVERIFY(!options.window()->findChild<QWidget*>(QStringLiteral("lockCover")));
            // The status bar names who logged on while the window is still
            // open, not only once it closes.
            QCOMPARE(statusText(w), QStringLiteral(" Jose P. Reyes"));
            pressKey(options, QStringLiteral("txtRefreshRate"), Qt::Key_Escape);
        });
        modals.on(QStringLiteral("frmLogOff"), [&](ui::Form& lock) {
            QCOMPARE(ui::activeForm(), &lock);
            QVERIFY(frmOptions::instance().isVisible());
            // Nothing of the window beneath shows through: a blank cover
            // lies over all of it; the lock screen and the main window (its
            // list hidden) have none.
            QWidget* beneath = frmOptions::instance().window();
            auto* cover = beneath->findChild<QWidget*>(QStringLiteral("lockCover"));
            QVERIFY(cover && cover->isVisible());
            QCOMPARE(cover->geometry(), beneath->rect());
            for (const QPoint at : {beneath->rect().center(), QPoint(5, 5)})
                QCOMPARE(beneath->childAt(at), cover);
            QVERIFY(!lock.window()->findChild<QWidget*>(QStringLiteral("lockCover")));
            QVERIFY(!w.window()->findChild<QWidget*>(QStringLiteral("lockCover")));
            // Ticks while the lock screen is shown open no second one.
            idleFor(120000);
            w.TimerAutoLock_Timer();
            w.TimerAutoLock_Timer();
            logOnAs(QStringLiteral("2001"), QStringLiteral("SUPER"))(lock);
        });
        choosesTheSecondShift(modals);
        w.mnuOptions_Click();
        VERIFY_MODALS(modals);
        QCOMPARE(modals.shown(), (QStringList{QStringLiteral("frmOptions"), QStringLiteral("frmLogOff"),
                                              QStringLiteral("frmShift")}));
        QCOMPARE(gEmployeeCode, QStringLiteral("2001"));
        QCOMPARE(statusText(w), QStringLiteral(" Jose P. Reyes"));
    }

    void anIdleHandOverGivesTheSessionTheNewEmployeesRights() {
        staff();
        rightsRow(QStringLiteral("1001"), QStringLiteral("111111110"));
        rightsRow(QStringLiteral("2001"), QStringLiteral("100000001"));
        gUser->setIdentity(QStringLiteral("1001"), QStringLiteral("Maria L. Santos"),
                           QStringLiteral("Pharmacist"), false);
        frmPharma& w = open();
        w.LoadUserSettings(gEmployeeCode);
        QCOMPARE(enabledGates(w), QStringLiteral("101111110"));
        QVERIFY(gCanProcessRequest && gCanUnitDose);

        idleFor(60000);
        Modals modals;
        modals.on(QStringLiteral("frmLogOff"), logOnAs(QStringLiteral("2001"), QStringLiteral("SUPER")));
        choosesTheSecondShift(modals);
        w.TimerAutoLock_Timer();
        VERIFY_MODALS(modals);
        // Jose's session: his identity, his rights, his right to the
        // user-rights dialog, his rights text for the income summary.
        QCOMPARE(gEmployeeCode, QStringLiteral("2001"));
        QCOMPARE(gUser->EmployeeCode(), QStringLiteral("2001"));
        QCOMPARE(statusText(w), QStringLiteral(" Jose P. Reyes"));
        QCOMPARE(enabledGates(w), QStringLiteral("100000001"));
        QVERIFY(button(w, 4)->isEnabled());
        QVERIFY(!button(w, 7)->isEnabled());
        QVERIFY(!gCanProcessRequest);
        QVERIFY(!gCanUnitDose);
        QVERIFY(gUser->checkusersettings());
        QVERIFY(action(w, "mnuIncomeSummary")->isVisible());
        QCOMPARE(gPosition, QStringLiteral("Pharmacist"));
    }

    // An assistant whose number the password table has in small letters
    // unlocks typing it in capitals.  The session carries her number as
    // stored; her rights and her slip counter, kept under the capitals by an
    // older workstation, are still hers; what the session writes names her
    // as stored.
    void aMixedCaseEmployeeKeepsHerRightsAndCounterAfterAnUnlock() {
        staff();
        addEmployee(tdb->owner(), QStringLiteral("ph05"), QStringLiteral("15"), QStringLiteral("ASSIST"),
                    QStringLiteral("Carmela V. Lim"), QString(), QString(), QStringLiteral("A"));
        rightsRow(QStringLiteral("1001"), QStringLiteral("111111111"));
        rightsRow(QStringLiteral("PH05"), QStringLiteral("101000100"));
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbChargeSlipTerminal (UserID, ChargeSlip) VALUES (?, ?)"),
            {QStringLiteral("PH05"), 42});
        frmPharma& w = open();
        w.LoadUserSettings(gEmployeeCode);
        idleFor(60000);
        Modals modals;
        modals.on(QStringLiteral("frmLogOff"), logOnAs(QStringLiteral("Ph05"), QStringLiteral("assist")));
        choosesTheSecondShift(modals);
        w.TimerAutoLock_Timer();
        VERIFY_MODALS(modals);
        QCOMPARE(gEmployeeCode, QStringLiteral("ph05"));
        QCOMPARE(gUser->EmployeeCode(), QStringLiteral("ph05"));
        QCOMPARE(statusText(w), QStringLiteral(" Carmela V. Lim"));
        QCOMPARE(enabledGates(w), QStringLiteral("101000100"));
        QVERIFY(!gCanProcessRequest);
        QVERIFY(gCanUnitDose);

        QCOMPARE(GetNextChargeSlipNo(), QStringLiteral("C000042M"));
        AdvanceChargeSlipNo();
        QCOMPARE(GetNextChargeSlipNo(), QStringLiteral("C000043M"));
        {
            db::Transaction save(c());
            QCOMPARE(TakeChargeSlipNumber(XEFChargeSlipCounter()), QStringLiteral("C000043M"));
            // One counter for her, still under the number it was started by.
            const db::Recordset counters =
                c().query(QStringLiteral("SELECT UserID, ChargeSlip FROM Inventory.tbChargeSlipTerminal"));
            QCOMPARE(counters.recordCount(), 1);
            QCOMPARE(counters.text(QStringLiteral("UserID")), QStringLiteral("PH05"));
        }

        Db().call(QStringLiteral("Inventory.dbo.Pharma_RxOn"), {QStringLiteral("26001001")});
        QCOMPARE(c().scalar(QStringLiteral("SELECT MarkedBy FROM Inventory.tbPharmaRx")).toString(),
                 QStringLiteral("ph05"));
    }

    void aHandOverToAnEmployeeWithoutRightsLeavesNone() {
        staff();
        rightsRow(QStringLiteral("2001"), QStringLiteral("111111111"));
        session.reset();
        session = std::make_unique<Session>(*tdb, QStringLiteral("2001"), QStringLiteral("Jose P. Reyes"),
                                            QStringLiteral("Chief Pharmacist"));
        gFirstActivate = true;
        frmPharma& w = open();
        w.LoadUserSettings(gEmployeeCode);
        QVERIFY(gCanProcessRequest && gCanUnitDose);
        idleFor(60000);
        Modals modals;
        modals.on(QStringLiteral("frmLogOff"), logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA")));
        choosesTheSecondShift(modals);
        w.TimerAutoLock_Timer();
        VERIFY_MODALS(modals);
        QCOMPARE(gEmployeeCode, QStringLiteral("1001"));
        QCOMPARE(enabledGates(w), QStringLiteral("000000000"));
        QVERIFY(!gCanProcessRequest);
        QVERIFY(!gCanUnitDose);
        QVERIFY(!gUser->checkusersettings());
        QVERIFY(!action(w, "mnuIncomeSummary")->isVisible());
    }

    void rightsThatCannotBeReadAfterAHandOverAreNone() {
        staff();
        rightsRow(QStringLiteral("1001"), QStringLiteral("111111111"));
        rightsRow(QStringLiteral("2001"), QStringLiteral("111111111"));
        frmPharma& w = open();
        w.LoadUserSettings(gEmployeeCode);
        idleFor(60000);
        Modals modals;
        modals.on(QStringLiteral("frmLogOff"), logOnAs(QStringLiteral("2001"), QStringLiteral("SUPER")));
        choosesTheSecondShift(modals);
        {
            MessageLog log;
            TableOutage outage(tdb->owner(), QStringLiteral("Inventory"),
                               QStringLiteral("tbPharmaUserSettings"));
            w.TimerAutoLock_Timer();
            QCOMPARE(log.shown.size(), 1);
            QCOMPARE(log.shown[0].title, ui::programTitle());
        }
        VERIFY_MODALS(modals);
        QCOMPARE(gEmployeeCode, QStringLiteral("2001"));
        QCOMPARE(enabledGates(w), QStringLiteral("000000000"));
        QVERIFY(!button(w, 4)->isEnabled());
        QVERIFY(!gCanProcessRequest && !gCanUnitDose);
    }

    void logOffShowsTheIncomeSummaryOnlyForRightsWithS() {
        staff();
        frmPharma& w = open();
        QAction* logOff = action(w, "mnuLogOff");
        QCOMPARE(logOff->text(), QStringLiteral("&Log-Off"));
        QCOMPARE(logOff->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QAction* summary = action(w, "mnuIncomeSummary");
        QCOMPARE(summary->text(), QStringLiteral("&Income Report Summary"));
        QVERIFY(summary->isVisible());

        Modals modals;
        modals.on(QStringLiteral("frmLogOff"), [](ui::Form& f) {
            QVERIFY(!frmLogOff::instance().Entered);
            logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA"))(f);
        });
        logOff->trigger();
        VERIFY_MODALS(modals);
        QVERIFY(frmLogOff::instance().Entered);
        QVERIFY(!summary->isVisible());

        modals.on(QStringLiteral("frmLogOff"), logOnAs(QStringLiteral("2001"), QStringLiteral("SUPER")));
        choosesTheSecondShift(modals);
        logOff->trigger();
        VERIFY_MODALS(modals);
        QVERIFY(summary->isVisible());
        QCOMPARE(statusText(w), QStringLiteral(" Jose P. Reyes"));
        QVERIFY(w.isLoaded());
    }

    // After a log-on at the lock screen the session works in the shift of
    // whoever logged on: another employee than the one who chose it chooses
    // their own, as the session's first choice is made (OK takes it without
    // asking to change the shift); the one who chose it goes on in it.
    void theEmployeeWhoLogsOnWorksInTheirOwnShift_data() {
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<bool>("another");
        for (const bool fromMenu : {true, false})
            for (const bool another : {true, false})
                QTest::addRow("%s, %s", fromMenu ? "log-off menu" : "idle lock",
                              another ? "another employee" : "the same employee")
                    << fromMenu << another;
    }
    void theEmployeeWhoLogsOnWorksInTheirOwnShift() {
        QFETCH(bool, fromMenu);
        QFETCH(bool, another);
        staff();
        frmPharma& w = open();
        QCOMPARE(frmShift::instance().Shift, qint16(1));
        const QString first = w.Caption();
        QCOMPARE(first, frmPharma::ShiftCaption(1));
        const auto lock = [&] {
            if (fromMenu) {
                w.mnuLogOff_Click();
            } else {
                idleFor(61000);
                w.TimerAutoLock_Timer();
            }
        };
        const QString employee = another ? QStringLiteral("2001") : QStringLiteral("1001");
        const QString password = another ? QStringLiteral("SUPER") : QStringLiteral("PHARMA");
        Messages none;
        Modals modals;
        modals.on(QStringLiteral("frmLogOff"), logOnAs(employee, password));
        if (another)
            modals.on(QStringLiteral("frmShift"), [](ui::Form& f) {
                // The first choice's dialog: nothing of a change of shift.
                QVERIFY(f.control<QRadioButton>(QStringLiteral("optFirst"))->isEnabled());
                click(f, QStringLiteral("optThird"));
                click(f, QStringLiteral("cmdOK"));
            });
        lock();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(none);
        QCOMPARE(frmShift::instance().Shift, qint16(another ? 3 : 1));
        QCOMPARE(w.Caption(), another ? frmPharma::ShiftCaption(3) : first);
        QVERIFY(!gShiftChanged);
        QCOMPARE(gEmployeeCode, employee);
        // The employee who chose it logs on again: the same shift, unasked.
        modals.on(QStringLiteral("frmLogOff"), logOnAs(employee, password));
        lock();
        VERIFY_MODALS(modals);
        QCOMPARE(modals.shown().last(), QStringLiteral("frmLogOff"));
        QCOMPARE(frmShift::instance().Shift, qint16(another ? 3 : 1));
    }

    void leavingTheLockScreenEndsTheProgramWithoutTheClosingQuestion_data() {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("log-off menu") << true;
        QTest::newRow("idle lock") << false;
    }
    void leavingTheLockScreenEndsTheProgramWithoutTheClosingQuestion() {
        QFETCH(bool, fromMenu);
        staff();
        frmPharma& w = open();
        Messages messages;
        messages.expect(QStringLiteral("Are you sure to exit this program?"), ui::vbYes);
        Modals modals;
        modals.on(QStringLiteral("frmLogOff"),
                  [](ui::Form& f) { pressKey(f, QStringLiteral("txtEmplNo"), Qt::Key_Escape); });
        if (fromMenu) {
            w.mnuLogOff_Click();
        } else {
            idleFor(60000);
            w.TimerAutoLock_Timer();
        }
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(!w.isLoaded());
        QCOMPARE(ended, 1);
        QVERIFY(!gUser);
    }

    void rightsGateTheMenusAndTheToolbar_data() {
        QTest::addColumn<QString>("row");  // "-" no row; "n" a Null column
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<bool>("processRequest");
        QTest::addColumn<bool>("unitDose");
        QTest::newRow("all nine") << "111111111"
                                  << "101111111" << true << true;
        QTest::newRow("no manual posting") << "011111111"
                                           << "001111111" << true << true;
        QTest::newRow("no reports") << "111111110"
                                    << "101111110" << true << true;
        QTest::newRow("no requests, no unit dose") << "100111111"
                                                   << "100111111" << false << false;
        QTest::newRow("a right never filled in") << "1n1111111"
                                                 << "101111111" << false << true;
        QTest::newRow("no row") << "-"
                                << "000000000" << false << false;
    }
    void rightsGateTheMenusAndTheToolbar() {
        QFETCH(QString, row);
        QFETCH(QString, enabled);
        QFETCH(bool, processRequest);
        QFETCH(bool, unitDose);
        if (row != QLatin1String("-")) rightsRow(QStringLiteral("1001"), row);
        frmPharma& w = open();
        const bool employeesMeds = action(w, "mnuEmployeesMeds")->isEnabled();
        w.LoadUserSettings(QStringLiteral("1001"));
        QCOMPARE(enabledGates(w), enabled);
        // (The automatic dispensing's button stands hidden too.)
        for (int i = 0; i < kGates.size(); ++i)
            for (int b : kGates[i].buttons) QCOMPARE(w.isButtonEnabled(b), enabled[i] == QLatin1Char('1'));
        // Controls no right touches: the employees' medicines entry,
        // log-off.
        QCOMPARE(action(w, "mnuEmployeesMeds")->isEnabled(), employeesMeds);
        QVERIFY(button(w, 12)->isEnabled());
        QCOMPARE(gCanProcessRequest, processRequest);
        QCOMPARE(gCanUnitDose, unitDose);
    }

    // The employee's row removed while User Settings is open: no right is
    // left, the two the patient list consults with the rest.
    void aRowThatDisappearsTakesEveryRight() {
        staff();
        rightsRow(QStringLiteral("1001"), QStringLiteral("111111111"));
        frmPharma& w = open();
        w.LoadUserSettings(gEmployeeCode);
        QVERIFY(gCanProcessRequest && gCanUnitDose);
        c().execute(QStringLiteral("DELETE FROM Inventory.tbPharmaUserSettings"));
        Modals modals;
        modals.on(QStringLiteral("frmUserSetting"),
                  [](ui::Form& f) { click(f, QStringLiteral("cmdClose")); });
        action(w, "mnuUserSetting")->trigger();
        VERIFY_MODALS(modals);
        QCOMPARE(enabledGates(w), QStringLiteral("000000000"));
        QVERIFY(!gCanProcessRequest && !gCanUnitDose);
    }

    void userSettingsOnlyForAUserWhoMay() {
        staff();
        rightsRow(QStringLiteral("1001"), QStringLiteral("000000000"));
        frmPharma& w = open();
        QVERIFY(!action(w, "mnuReport")->isEnabled());
        Modals modals;
        gUser->setIdentity(QStringLiteral("1001"), QStringLiteral("Maria L. Santos"),
                           QStringLiteral("Pharmacist"), false);
        action(w, "mnuUserSetting")->trigger();
        VERIFY_MODALS(modals);
        QVERIFY(modals.shown().isEmpty());

        // One who may gives herself the reports; the menus follow at once.
        gUser->setIdentity(QStringLiteral("1001"), QStringLiteral("Maria L. Santos"),
                           QStringLiteral("Pharmacist"), true);
        Messages messages;
        messages.expect(QStringLiteral("Data successfully saved!"));
        modals.on(QStringLiteral("frmUserSetting"), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("1001"));
            auto* g = f.control<ui::FlexGrid>(QStringLiteral("grdList"));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                              g->visualRect(g->model()->index(0, 1)).center());
            click(f, QStringLiteral("chkViewReport"));
            click(f, QStringLiteral("cmdSave"));
            click(f, QStringLiteral("cmdClose"));
        });
        action(w, "mnuUserSetting")->trigger();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(action(w, "mnuReport")->isEnabled());
    }

    void theSettingsMenusOpenTheirDialogs() {
        frmPharma& w = open();
        Modals modals;
        modals.on(QStringLiteral("frmOptions"),
                  [](ui::Form& f) { pressKey(f, QStringLiteral("txtRefreshRate"), Qt::Key_Escape); });
        modals.on(QStringLiteral("frmBuildDiscount"), [](ui::Form& f) { f.window()->close(); });
        QCOMPARE(action(w, "mnuOptions")->text(), QStringLiteral("&Options"));
        QCOMPARE(action(w, "mnuDiscountType")->text(), QStringLiteral("Build Discount Percentage"));
        QCOMPARE(action(w, "mnuUserSetting")->text(), QStringLiteral("&User Settings"));
        action(w, "mnuOptions")->trigger();
        action(w, "mnuDiscountType")->trigger();
        VERIFY_MODALS(modals);
        QCOMPARE(modals.shown(),
                 (QStringList{QStringLiteral("frmOptions"), QStringLiteral("frmBuildDiscount")}));
    }

    // The demo hospital end to end: a supervisor approves, a wrong code is
    // refused, the session locks after the hospital's idle limit and the
    // supervisor takes it over with his rights.
    void theDemoHospital() {
        tdb->loadDemo();
        gUser->setIdentity(QStringLiteral("1001"), QStringLiteral("Maria L. Santos"),
                           QStringLiteral("Pharmacist"), false);
        frmPharma& w = open();
        QCOMPARE(w.idleLimit(), qint64(300));

        Modals modals;
        Messages messages;
        messages.expect(QStringLiteral("Password not valid!"), ui::vbInformation, ui::programTitle());
        modals.on(QStringLiteral("frmDeletePassword"), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtUserID"), QStringLiteral("2001"));
            typeInto(f, QStringLiteral("txtPassword"), QStringLiteral("SUPPER"));
            click(f, QStringLiteral("cmdEnter"));
            typeInto(f, QStringLiteral("txtPassword"), QStringLiteral("SUPER"));
            click(f, QStringLiteral("cmdEnter"));
        });
        const auto approval = frmDeletePassword::Ask(frmDeletePassword::Purpose::SaveValidation);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(approval.approver, QStringLiteral("2001"));
        // The pharmacist cannot approve.
        QVERIFY(!frmDeletePassword::CheckPassword(QStringLiteral("1001"), QStringLiteral("PHARMA")));

        idleFor(300000);
        w.TimerAutoLock_Timer();
        VERIFY_MODALS(modals);
        idleFor(1000);
        modals.on(QStringLiteral("frmLogOff"), logOnAs(QStringLiteral("2001"), QStringLiteral("SUPER")));
        choosesTheSecondShift(modals);
        w.TimerAutoLock_Timer();
        VERIFY_MODALS(modals);
        QCOMPARE(modals.shown().mid(modals.shown().size() - 2),
                 (QStringList{QStringLiteral("frmLogOff"), QStringLiteral("frmShift")}));
        QCOMPARE(gEmployeeCode, QStringLiteral("2001"));
        QCOMPARE(gEmployeeName, QStringLiteral("Jose P. Reyes"));
        QCOMPARE(statusText(w), QStringLiteral(" Jose P. Reyes"));
        QVERIFY(gUser->checkusersettings());
        QVERIFY(action(w, "mnuIncomeSummary")->isVisible());
        QVERIFY(action(w, "mnuReport")->isEnabled());
    }
};

PHARMACY_TEST_MAIN(TestIdleLock)
#include "tst_idlelock.moc"
