// A session whose database goes away: on PostgreSQL the server is stopped or
// restarted under it (a server of the tests' own), on SQLite the data folder
// is moved away or the connection closed under the session.  A save in
// progress is rolled back whole, the user is told once and clearly what
// happened and what to do, the session comes back by itself, the log-on
// window never shows an empty box, and the lock screen holds: only a log-on
// opens it, and its exit always ends the program.

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/frmLogOff.h"
#include "core/mdlMain.h"
#include "core/mdlMainStartup.h"
#include "mainwindow/frmPharma.h"
#include "platform/base/AppError.h"
#include "platform/libraries/LogOnDialog.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/IdleTracker.h"
#include "tests/core/AccessFixture.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace accessfixture;
using namespace mdlMain;

namespace {

const QString kRestored = QStringLiteral(
    "The connection to the hospital database was interrupted and has been restored.  What you were doing "
    "was not completed: please do it again.");
const QString kLost = QStringLiteral(
    "The connection to the hospital database was lost and could not be restored.  Please try again in a "
    "moment; if this message comes again, ask the EDP staff to check the database.");
// The same in the middle of a save: nothing of it was kept.
const QString kRestoredSave = QStringLiteral(
    "The connection to the hospital database was interrupted and has been restored.  Nothing of the save was "
    "kept: please save again.");
const QString kLostSave = QStringLiteral(
    "The connection to the hospital database was lost and could not be restored.  Nothing of the save was "
    "kept.  Please save again in a moment; if this message comes again, ask the EDP staff to check the "
    "database.");

bool onPostgreSQL() {
    return backend() == db::Backend::PostgreSQL;
}

// What a database taken away is told as: the server that cannot be
// reached (in a save, that nothing of it was kept), or the data folder that
// went, by its name.
QString awayMessage(const TestDatabase& tdb, bool inSave = false) {
    if (onPostgreSQL()) return inSave ? kLostSave : kLost;
    return QStringLiteral(
               "The data folder %1 cannot be found: it was removed or moved away.  What you were doing was "
               "not completed.  Ask the EDP staff to put it back where it was; the program goes on once it "
               "is there again.")
        .arg(QDir::toNativeSeparators(QDir(tdb.settings().dataFolder).absolutePath()));
}

Modals::Hands logOnAs(const QString& employee, const QString& password) {
    return [employee, password](ui::Form& f) {
        typeInto(f, QStringLiteral("txtEmplNo"), employee);
        typeInto(f, QStringLiteral("txtPassword"), password);
        click(f, QStringLiteral("Image1(0)"));
    };
}

}  // namespace

class TestLostConnection : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<Session> session;
    std::optional<PrivateServer> server;
    QTemporaryDir settingsFolder;
    int ended = 0;
    bool away = false;
    db::Connection& c() { return tdb->connection(); }

    // Takes the database away: the server stops, or the data folder goes.
    void loseDatabase() {
        if (onPostgreSQL())
            QVERIFY(server->run(QStringLiteral("halt")));
        else
            QVERIFY(QDir().rename(tdb->settings().dataFolder,
                                  tdb->settings().dataFolder + QStringLiteral(".away")));
        away = true;
    }
    void bringBack() {
        if (!away) return;
        if (onPostgreSQL())
            QVERIFY(server->run(QStringLiteral("resume")));
        else
            QVERIFY(QDir().rename(tdb->settings().dataFolder + QStringLiteral(".away"),
                                  tdb->settings().dataFolder));
        away = false;
    }
    // Cuts the session's connection and lets it come back: the server
    // restarts, or the connection is closed under the session.
    void interrupt() {
        if (onPostgreSQL())
            QVERIFY(server->run(QStringLiteral("restart")));
        else
            c().database().close();
    }
    int switches() {
        return c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaSwitch")).toInt();
    }
    void insertSwitch(const char* key) {
        c().execute(QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)"),
                    {QString::fromLatin1(key)});
    }
    // Nothing of a save that was stopped is on file, and the next save
    // goes through.
    void nothingSavedAndTheSessionGoesOn() {
        QCOMPARE(c().transactionDepth(), 0);
        QCOMPARE(switches(), 0);
        db::Transaction next(c());
        insertSwitch("3");
        next.commit();
        QCOMPARE(switches(), 1);
    }
private Q_SLOTS:
    void initTestCase() {
        if (onPostgreSQL()) {
            QString why;
            server = privateServer(&why);
            QVERIFY2(server, qPrintable(why));
        }
        qputenv("PHARMACY_SETTINGS", settingsFolder.filePath(QStringLiteral("pharmacy.ini")).toLocal8Bit());
        tdb = std::make_unique<TestDatabase>();
        setEndProgramHandler([this] { ++ended; });
    }
    void init() {
        tdb->reset();
        c().execute(
            QStringLiteral("INSERT INTO Patient_Data.tbHospitalInfo (Company, Address1, Bygeneric) "
                           "VALUES ('San Isidro General Hospital', 'Manila', 0)"));
        addEmployee(tdb->owner(), QStringLiteral("1001"), QStringLiteral("15"), QStringLiteral("PHARMA"),
                    QStringLiteral("Maria L. Santos"), QString(), QString(), QStringLiteral("A"));
        addEmployee(tdb->owner(), QStringLiteral("2001"), QStringLiteral("15"), QStringLiteral("SUPER"),
                    QStringLiteral("Jose P. Reyes"), QStringLiteral("A"), QStringLiteral("S"),
                    QStringLiteral("AS"), true, QStringLiteral("Chief Pharmacist"));
        session = std::make_unique<Session>(*tdb);
        gFirstActivate = true;
        ended = 0;
    }
    void cleanup() {
        bringBack();
        session.reset();
    }
    void cleanupTestCase() {
        setEndProgramHandler({});
        tdb.reset();
    }

    // The rows a save wrote before the connection went are gone with it;
    // the save cannot go on or commit, and the session works afterwards.
    void aSaveInProgressIsRolledBackWhole() {
        {
            db::Transaction save(c());
            insertSwitch("1");
            interrupt();
            const auto [message, number] = failureOf([&] { insertSwitch("2"); });
            QCOMPARE(message, kRestoredSave);
            QCOMPARE(number, dbErrConnectionLost);
            // Nothing of it may land on the new connection.
            QCOMPARE(
                failureOf([&] { c().execute(QStringLiteral("DELETE FROM Inventory.tbPharmaSwitch")); }).first,
                kRestoredSave);
            QCOMPARE(failureOf([&] { save.commit(); }).first, kRestoredSave);
        }
        nothingSavedAndTheSessionGoesOn();
    }

    // A database that goes half-way through a save (the server stopped, the
    // data folder moved away): the save is stopped, at its COMMIT at the
    // latest, nothing of it is on file when the database is back, and the
    // session goes on.
    void aSaveWhoseDatabaseWentHalfWayIsNotCommitted() {
        {
            db::Transaction save(c());
            insertSwitch("1");
            loseDatabase();
            const auto [message, number] = failureOf([&] {
                insertSwitch("2");
                save.commit();
            });
            QCOMPARE(message, awayMessage(*tdb, true));
            QCOMPARE(number, dbErrConnectionLost);
            bringBack();
        }
        nothingSavedAndTheSessionGoesOn();
    }

    // While the database is away every action is told so, under the
    // program's title; when it is back the session goes on by itself.
    void aLostDatabaseIsToldUnderTheProgramsTitle() {
        loseDatabase();
        Messages messages;
        for (int action = 0; action < 2; ++action) {
            messages.expect(awayMessage(*tdb), ui::vbExclamation, ui::programTitle());
            try {
                db::sourced(QStringLiteral("frmPharma.LoadUserSettings"), [&] { switches(); });
                QFAIL("the database is away");
            } catch (const AppError& e) {
                ui::ReportError(e);
            }
        }
        VERIFY_MESSAGES(messages);
        bringBack();
        QCOMPARE(switches(), 0);
    }

    // A loss met again while its message is up (a timer's statement) adds
    // no box over it; the next action is told again.
    void aLossIsNotToldTwiceAtOnce() {
        const AppError lostError(QStringLiteral("frmPharma.tmrNotice_Timer"), kLost, dbErrConnectionLost);
        QList<ui::MsgBoxCall> shown;
        ui::setMsgBoxHandler([&](const ui::MsgBoxCall& call) {
            shown << call;
            if (shown.size() == 1) ui::ReportError(lostError);
            return int(ui::vbOK);
        });
        ui::ReportError(lostError);
        QCOMPARE(shown.size(), 1);
        ui::ReportError(lostError);
        ui::setMsgBoxHandler({});
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last().title, ui::programTitle());
    }

    // A server that restarted: the statement that meets it says the
    // connection is back; the next one just runs.  Stopped at once (or
    // after a crash) the server only warns its sessions as it drops them,
    // and the statement that meets that has no state of the server's own.
    void aRestartIsToldOnceAndTheSessionGoesOn_data() {
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("restarted") << false;
        QTest::newRow("stopped at once and started again") << true;
    }
    void aRestartIsToldOnceAndTheSessionGoesOn() {
        QFETCH(bool, atOnce);
        if (!onPostgreSQL()) QSKIP("a server restarts on PostgreSQL");
        if (atOnce)
            QVERIFY(server->run(QStringLiteral("halt-now")) && server->run(QStringLiteral("resume")));
        else
            interrupt();
        QCOMPARE(failureOf([&] { switches(); }).first, kRestored);
        QCOMPARE(switches(), 0);
        QCOMPARE(c().scalar(QStringLiteral("SELECT application_name FROM pg_stat_activity WHERE pid = "
                                           "pg_backend_pid()"))
                     .toString(),
                 QStringLiteral("pharmacy/WS-TEST-01"));
    }

    // The log-on window with the database away: one clear message at OK,
    // never an empty box; it stays open, and logs on once the database is
    // back.
    void theLogOnWindowSaysWhatHappened_data() {
        QTest::addColumn<bool>("restart");
        QTest::newRow("database away") << false;
        if (onPostgreSQL()) QTest::newRow("server restarted") << true;
    }
    void theLogOnWindowSaysWhatHappened() {
        QFETCH(bool, restart);
        Messages messages;
        messages.expect(restart ? kRestored : awayMessage(*tdb), ui::vbExclamation, ui::programTitle());
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), [&](ui::Form& f) {
            if (restart)
                interrupt();
            else
                loseDatabase();
            typeInto(f, QStringLiteral("txtEmployeeID"), QStringLiteral("1001"));
            typeInto(f, QStringLiteral("txtPassword"), QStringLiteral("PHARMA"));
            click(f, QStringLiteral("cmdOK"));
            QVERIFY(f.isVisible());
            bringBack();
            typeInto(f, QStringLiteral("txtPassword"), QStringLiteral("PHARMA"));
            click(f, QStringLiteral("cmdOK"));
        });
        LogOnDialog dialog(c(), QStringLiteral("15"), TestDatabase::cipherKey(), TestDatabase::cipherSeed());
        ui::ShowModal(dialog);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(dialog.LoggedOn);
        QCOMPARE(dialog.LoggedOn->employeeCode, QStringLiteral("1001"));
        QCOMPARE(dialog.FailedTries, 0);
    }

    // Locked while the database is away: a log-on is told why it failed and
    // the lock stays; once the database is back the employee logs on.
    void theLockScreenHoldsUntilALogOn_data() {
        QTest::addColumn<bool>("restart");
        QTest::newRow("database away") << false;
        if (onPostgreSQL()) QTest::newRow("server restarted") << true;
    }
    void theLockScreenHoldsUntilALogOn() {
        QFETCH(bool, restart);
        frmPharma& w = mainwindowfixture::openMainWindow();
        Messages messages;
        messages.expect(restart ? kRestored : awayMessage(*tdb), ui::vbExclamation, ui::programTitle());
        Modals modals;
        modals.on(QStringLiteral("frmLogOff"), [&](ui::Form& f) {
            if (restart)
                interrupt();
            else
                loseDatabase();
            logOnAs(QStringLiteral("2001"), QStringLiteral("SUPER"))(f);
            QVERIFY(f.isVisible());
            QCOMPARE(gEmployeeCode, QStringLiteral("1001"));
            bringBack();
            logOnAs(QStringLiteral("2001"), QStringLiteral("SUPER"))(f);
        });
        // Another employee than the one who chose the shift: theirs.
        modals.on(QStringLiteral("frmShift"), [](ui::Form& f) { click(f, QStringLiteral("cmdOK")); });
        w.mnuLogOff_Click();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(w.isLoaded());
        QVERIFY(frmLogOff::instance().Entered);
        QCOMPARE(gEmployeeCode, QStringLiteral("2001"));
        QCOMPARE(ended, 0);
    }

    // The exit from the lock screen ends the program with the database
    // away: nothing the main window would read comes between, and no
    // second question.
    void itsExitEndsTheProgramWithTheDatabaseAway_data() {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("log-off menu") << true;
        QTest::newRow("idle lock") << false;
    }
    void itsExitEndsTheProgramWithTheDatabaseAway() {
        QFETCH(bool, fromMenu);
        frmPharma& w = mainwindowfixture::openMainWindow();
        qint64 now = 1'000'000;
        ui::IdleTracker::instance().setClock([&now] { return now; });
        ui::IdleTracker::instance().touch();
        Messages messages;
        messages.expect(QStringLiteral("Are you sure to exit this program?"), ui::vbYes);
        Modals modals;
        modals.on(QStringLiteral("frmLogOff"), [&](ui::Form& f) {
            loseDatabase();
            pressKey(f, QStringLiteral("txtEmplNo"), Qt::Key_Escape);
        });
        if (fromMenu) {
            w.mnuLogOff_Click();
        } else {
            now += 600'000;
            w.TimerAutoLock_Timer();
        }
        ui::IdleTracker::instance().setClock({});
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(!w.isLoaded());
        QCOMPARE(ended, 1);
        QVERIFY(!gUser);
    }
};

PHARMACY_PRIVATE_PG_TEST_MAIN(TestLostConnection)

#include "tst_lostconnection.moc"
