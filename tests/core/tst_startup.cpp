// The start-up of the program, road by road: a second instance, a log-on
// that does not happen, a workstation the server cannot name, a library
// that does not connect, hospital settings that are not there, an error on
// the way, and the road that ends in the main window.

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTest>
#include <QWindow>
#include <atomic>
#include <optional>
#include <thread>

#include "core/frmShift.h"
#include "core/frmSplash.h"
#include "core/mdlMain.h"
#include "core/mdlMainStartup.h"
#include "hospitaldb/Schema.h"
#include "mainwindow/frmPharma.h"
#include "platform/libraries/CashDay.h"
#include "platform/libraries/CashReceipt.h"
#include "platform/libraries/CashSeries.h"
#include "platform/libraries/CompanyAccount.h"
#include "platform/libraries/CompanyPicker.h"
#include "platform/libraries/DispenserLookup.h"
#include "platform/libraries/DispenserPicker.h"
#include "platform/libraries/DosageLookup.h"
#include "platform/libraries/DosagePicker.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/libraries/FileSystemObject.h"
#include "platform/libraries/HospitalNumberFormat.h"
#include "platform/libraries/InPatientNumberFormat.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/libraries/IssuedStock.h"
#include "platform/libraries/ItemCodeFormat.h"
#include "platform/libraries/LogOnDialog.h"
#include "platform/libraries/OutPatientNumberFormat.h"
#include "platform/libraries/OutPatientRecord.h"
#include "platform/libraries/PharmacyOptions.h"
#include "platform/libraries/PhysicianLookup.h"
#include "platform/libraries/PhysicianPicker.h"
#include "platform/libraries/SessionUser.h"
#include "platform/reports/Printing.h"
#include "platform/ui/ServerWaitView.h"
#include "platform/ui/SingleInstance.h"
#include "tests/support/CuttingProxy.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace mdlMain;

namespace {

// Expected on three roads: the log-on cancelled, the settings file missing, and Esc pressed while
// the server is silent. The prompt alone therefore does not tell these ends apart, and the tests
// also look at the dialogs shown or the boxes before it.
const QString kUnableToConnect =
    QStringLiteral("Unable to connect to server. Please contact EDP personnel for assistance.");
// Compared as a whole, so the semicolon without a space after it is part of the expected text.
const QString kComponent = QStringLiteral(
    "Important component was unable to connect to server.;Please contact EDP personnel for assistance.");
const QString kNoHost = QStringLiteral("No Host ID was detected!  Please refer to your EDP staff.");

// The 21 connections, in their order.
const QStringList kConnectOrder = {
    QStringLiteral("InPatientLib.InPatientRecord"),
    QStringLiteral("DrugCatalogLib.DrugCatalog"),
    QStringLiteral("InPatientNumberFormat"),
    QStringLiteral("DosageLib.DosageLookup"),
    QStringLiteral("DrugPickerLib.DrugPicker"),
    QStringLiteral("DosagePickerLib.DosagePicker"),
    QStringLiteral("CompanyAccount"),
    QStringLiteral("CompanyPickerLib.CompanyPicker"),
    QStringLiteral("PhysicianLib.PhysicianLookup"),
    QStringLiteral("PhysicianPickerLib.PhysicianPicker"),
    QStringLiteral("OutPatientLib.OutPatientRecord"),
    QStringLiteral("HospitalNumberFormat"),
    QStringLiteral("IssuedStockLib.IssuedStock"),
    QStringLiteral("ItemCodeFormat"),
    QStringLiteral("PharmacyOptions"),
    QStringLiteral("OutPatientNumberFormat"),
    QStringLiteral("DispenserLib.DispenserLookup"),
    QStringLiteral("DispenserPickerLib.DispenserPicker"),
    QStringLiteral("CashDayLib.CashDay"),
    QStringLiteral("CashReceiptLib.CashReceipt"),
    QStringLiteral("CashSeriesLib.CashSeries"),
};

// Whether each of the 21 libraries is connected, in connect order.
QList<bool> connectedLibraries() {
    // A library that was never made counts as not connected, so the list can be built after a
    // start-up that ended early. The entries must stand in the order of kConnectOrder, because the
    // failure test compares them by position.
    auto on = [](const auto& p) { return p && p->isConnected(); };
    return {on(gPatient),
            on(gDrug),
            gInPatientNumberFormat.exists() && gInPatientNumberFormat->isConnected(),
            on(gDosage),
            on(gListDrugs),
            on(gDosageList),
            gCompanyAccount.exists() && gCompanyAccount->isConnected(),
            on(gCompanyList),
            on(gDoctor),
            on(gDoctorList),
            on(gOPDPatient),
            gHospitalNumberFormat.exists() && gHospitalNumberFormat->isConnected(),
            on(gIssuedMeds),
            gItemCodeFormat.exists() && gItemCodeFormat->isConnected(),
            gOptions.exists() && gOptions->isConnected(),
            gOutPatientNumberFormat.exists() && gOutPatientNumberFormat->isConnected(),
            on(gDispensers),
            on(gDispenserList),
            on(gCashDate),
            on(gCashInvoice),
            on(gCashNumbers)};
}

// Every message box, with what the splash showed at that moment; each is
// answered OK.
struct Boxes {
    // The state of the splash is copied when the box opens, since the splash is already unloaded
    // by the time Main() returns and the tests make their checks. A bar of -1 means that the
    // splash had no progress bar then.
    struct Box {
        QString prompt;
        int style;
        QString title;
        bool splashShown;
        int bar;
    };
    QList<Box> shown;
    Boxes() {
        // The handler answers at once, so Main() runs through without waiting for a user. It holds
        // a pointer to this object, which is why the destructor must take it away again.
        ui::setMsgBoxHandler([this](const ui::MsgBoxCall& call) {
            frmSplash& splash = frmSplash::instance();
            shown << Box{call.prompt, call.style, call.title, splash.isVisible(),
                         splash.pb() ? splash.pb()->value() : -1};
            return int(ui::vbOK);
        });
    }
    ~Boxes() { ui::setMsgBoxHandler({}); }
    QStringList prompts() const {
        QStringList out;
        for (const Box& b : shown) out << b.prompt;
        return out;
    }
};

// The paints the splash window received while it was on the screen (its
// window exposed: a paint before that reaches no screen), counted by a
// watcher over the whole program while it is installed.
struct SplashPaints : QObject {
    int count = 0;
    // A filter on the application object sees the events of the other objects in the main thread
    // too, so the splash needs no hook of its own.
    SplashPaints() { qApp->installEventFilter(this); }
    ~SplashPaints() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* splash = frmSplash::instance().window();
        // The native window is asked for first because windowHandle() is null until the widget has
        // one, and a paint can only count once that window is exposed.
        if (e->type() == QEvent::Paint && o == splash && splash->windowHandle() &&
            splash->windowHandle()->isExposed())
            ++count;
        // Returning true would swallow the event, and with it the work of the whole program while
        // the watcher is installed.
        return false;
    }
};
// Null except while theWholeRoadEndsInTheMainWindow() runs Main(). In the other tests the paint
// count in gSeen stays at -1.
SplashPaints* gSplashPaints = nullptr;

// A main window that notes when its load and first activation ran.
struct MainSeen {
    // The starting values are the opposite of what the full start-up must show, so a load or
    // activation that never ran fails the checks: splashAtLoad starts false where true is
    // expected, splashAtActivate starts true where false is expected, and the two numbers start at
    // -1.
    bool loaded = false;
    bool splashAtLoad = false;
    int splashPaintsAtLoad = -1;
    int barAtLoad = -1;
    bool activated = false;
    bool splashAtActivate = true;
};
// Global because the window is made by a factory inside the start-up and the test has no hand on
// it before Main(). init() sets it back for each run.
MainSeen gSeen;

// Takes the place of frmPharma in the tests that only follow the start-up. It asks for no shift
// and leaves gFirstActivate alone, so those tests can still see the value that Main() gave it.
class TestMainWindow : public ui::Form {
public:
    QString formName() const override { return QStringLiteral("frmTestMain"); }

protected:
    void createControls(QWidget* w) override { w->resize(400, 300); }
    void Form_Load() override {
        gSeen.loaded = true;
        gSeen.splashAtLoad = frmSplash::instance().isVisible();
        // The count is taken at load, because paints that arrive later would not prove that the
        // splash was drawn before the main window began to load.
        if (gSplashPaints) gSeen.splashPaintsAtLoad = gSplashPaints->count;
        gSeen.barAtLoad = frmSplash::instance().pb() ? frmSplash::instance().pb()->value() : -1;
    }
    void Form_Activate() override {
        gSeen.activated = true;
        // Asks isLoaded() and not isVisible() as Form_Load() does: by the first activation the
        // splash must be unloaded, and merely hiding it would not pass.
        gSeen.splashAtActivate = frmSplash::instance().isLoaded();
    }
};

// The identity and password are captured by value, since the hand runs later, when the dialog
// opens, and the arguments of this call are gone by then.
Modals::Hands logOnAs(const QString& id, const QString& password) {
    return [id, password](ui::Form& f) {
        typeInto(f, QStringLiteral("txtEmployeeID"), id);
        typeInto(f, QStringLiteral("txtPassword"), password);
        click(f, QStringLiteral("cmdOK"));
    };
}

}  // namespace

// Each test prepares the database, the settings file or the dialogs' hands, calls Main() in this
// same process, and then reads the globals it left behind. Qt Test runs init() and cleanup()
// around each test function and each data row, so what one test changes in these does not reach
// the next.
class TestStartup : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    QTemporaryDir config;
    QString key;
    int run = 0;
    // Valid only between initTestCase() and cleanupTestCase(), while tdb holds a database.
    db::Connection& c() { return tdb->connection(); }
    QString settingsPath() const { return config.filePath(QStringLiteral("pharmacy.ini")); }

private Q_SLOTS:
    void initTestCase() {
        tdb = std::make_unique<TestDatabase>();
        // Points the program at a settings file in the temporary folder, so the tests can rewrite
        // or delete it without touching the workstation's own.
        qputenv("PHARMACY_SETTINGS", settingsPath().toUtf8());
        // This version comes back in the window caption that logOnShiftAndTheMainWindow() expects,
        // so the two must be changed together.
        QCoreApplication::setApplicationVersion(QStringLiteral("2.5.7"));
        gRequiredSchemaVersion = hospitaldb::kSchemaVersion;
    }
    // Everything a test may have altered is put back here: tables, settings file, stored options,
    // the forced failure and the session globals. Tests that delete rows or the settings file rely
    // on this and do not repair it themselves.
    void init() {
        tdb->reset();
        tdb->loadDemo();
        tdb->settings().save(settingsPath());
        // Without a stored file the options fall back to their defaults, which the full start-up
        // checks. A file left over from the failure test would bring its 9 and 15 instead.
        QFile::remove(PharmacyOptions::storePath());
        // Connections are counted from 1, so 0 makes none of them fail.
        FamilyLibrary::failConnectAt(0);
        resetSessionState();
        gSeen = MainSeen();
        setMainWindowFactory([] { return new TestMainWindow; });
        // A lock of this test case's own, so a test can hold it first.
        key = QStringLiteral("pharmacy-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++run);
        setSingleInstanceKey(key);
    }
    // Qt Test calls this after a failed test as well. thePrinterChosenIsKeptForTheNextStart() also
    // calls it directly, to end its first start.
    void cleanup() {
        ui::resetAllInstances();
        resetSessionState();
        setSingleInstanceKey(QStringLiteral("pharmacy-test-released"));
        FamilyLibrary::failConnectAt(0);
    }
    void cleanupTestCase() {
        tdb.reset();
        qunsetenv("PHARMACY_SETTINGS");
    }

    void aSecondStartEndsBeforeTheLogOn() {
        // The test takes the lock under the same key that init() gave the program, so Main() finds
        // it held and behaves as a second instance. It must stay in scope until Main() has
        // returned.
        ui::SingleInstance running(key);
        QVERIFY(running.tryAcquire());
        Messages messages;
        messages.expect(QStringLiteral("Pharmacy Dispensing Program Already Loaded...."), ui::vbInformation,
                        QStringLiteral("MESSAGE"));
        Modals modals;
        Main();
        VERIFY_MESSAGES(messages);
        VERIFY_MODALS(modals);
        QVERIFY(modals.shown().isEmpty());
        // The objects were made before the check; nothing else happened.
        QVERIFY(gUser && gFSO && gDrug && gCompanyList && gIssuedMeds && gDosage && gDosageList && gDoctor &&
                gDoctorList && gDispensers && gCashDate && gCashInvoice && gCashNumbers && gOPDPatient &&
                gPatient && gDispenserList);
        QVERIFY(!gUser->Connected());
        // The drug picker is missing from the objects made early because its kind depends on the
        // hospital settings, which are read only after the log-on.
        QVERIFY(!gListDrugs);
        // Still false here but true after an abandoned log-on, so the start-up sets it somewhere
        // between the instance check and the end of the log-on.
        QVERIFY(!gFirstActivate);
        QVERIFY(!frmSplash::instance().isLoaded());
        QVERIFY(!gMainWindow);
    }

    void anAbandonedLogOnEndsTheProgram() {
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), [](ui::Form& f) { click(f, QStringLiteral("cmdCancel")); });
        Boxes boxes;
        Main();
        VERIFY_MODALS(modals);
        QCOMPARE(boxes.prompts(), QStringList{kUnableToConnect});
        QCOMPARE(boxes.shown[0].style, int(ui::vbInformation));
        QCOMPARE(boxes.shown[0].title, ui::programTitle());
        // Together with the next check this fixes the order: the box opens over a visible splash,
        // and the splash is unloaded before Main() returns.
        QVERIFY(boxes.shown[0].splashShown);
        QVERIFY(!frmSplash::instance().isLoaded());
        QVERIFY(!gMainWindow);
        QVERIFY(gFirstActivate);
        QVERIFY(!gSkipExitPrompt);
    }

    void withoutSettingsTheComponentSaysWhyAndStartUpEnds() {
        // init() has just written this file, so it has to be removed here, before Main() looks for
        // it.
        QFile::remove(settingsPath());
        Modals modals;
        Boxes boxes;
        Main();
        VERIFY_MODALS(modals);
        QVERIFY(modals.shown().isEmpty());
        // QCOMPARE leaves the function on a mismatch, so the indexing below is reached only with
        // two boxes.
        QCOMPARE(boxes.shown.size(), 2);
        QCOMPARE(boxes.shown[0].title, ui::programTitle());
        QVERIFY(boxes.shown[0].prompt.contains(settingsPath()));
        QCOMPARE(boxes.shown[1].prompt, kUnableToConnect);
        QVERIFY(!gMainWindow);
    }

    void aWorkstationWithoutIdentityReadsTheSettingsAndEnds() {
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), [](ui::Form& f) {
            // No host identity at all, which differs from the blank one in the next test. It is
            // set on the dialog's own connection before the log-on is confirmed, so the start-up
            // finds it missing afterwards.
            static_cast<LogOnDialog&>(f).connection().setHostId(std::nullopt);
            // logOnAs() only returns a hand, so it is called at once with the form.
            logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA"))(f);
        });
        Boxes boxes;
        Main();
        VERIFY_MODALS(modals);
        QCOMPARE(boxes.prompts(), QStringList{kNoHost});
        QCOMPARE(boxes.shown[0].style, int(ui::vbCritical));
        QCOMPARE(boxes.shown[0].title, QStringLiteral("OH! NO!"));
        QVERIFY(boxes.shown[0].splashShown);
        // The settings were read and the drug picker made all the same, but
        // no library was connected.
        QCOMPARE(gHospitalName, QStringLiteral("San Isidro General Hospital"));
        QVERIFY(gListDrugs);
        QCOMPARE(gListDrugs->mode(), DrugPicker::Mode::ByBrand);
        QVERIFY(FamilyLibrary::connectLog().isEmpty());
        QCOMPARE(gHostID, QString());
        QVERIFY(!frmSplash::instance().isLoaded());
        QVERIFY(!gMainWindow);
    }

    void anEmptyWorkstationIdentityIsAccepted() {
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), [](ui::Form& f) {
            // Three blanks are an identity that exists, so the start-up goes on. gHostID ends up
            // empty, and QCOMPARE takes a null and an empty QString as equal.
            static_cast<LogOnDialog&>(f).connection().setHostId(QStringLiteral("   "));
            logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA"))(f);
        });
        Boxes boxes;
        Main();
        VERIFY_MODALS(modals);
        QVERIFY(boxes.shown.isEmpty());
        QCOMPARE(gHostID, QString());
        QVERIFY(gMainWindow && gMainWindow->isVisible());
    }

    // The bar counts the libraries connected before the one that failed, and
    // no later library is connected.
    void aLibraryThatDoesNotConnectEndsTheStartUp_data() {
        QTest::addColumn<int>("k");
        // Takes in the first and the last connection, the drug picker at 5, and PharmacyOptions at
        // 15 with its successor at 16, to show that the stored options are read whether or not
        // their own library connects.
        for (int k : {1, 2, 5, 15, 16, 21}) QTest::newRow(qPrintable(QString::number(k))) << k;
    }
    void aLibraryThatDoesNotConnectEndsTheStartUp() {
        QFETCH(int, k);
        {
            // Stored before Main() starts and in a scope of its own, so this object is gone by
            // then and the program reads the values back through its own.
            PharmacyOptions saved;
            qint16 refresh = 9;
            qint16 discount = 15;
            saved.Save(refresh, discount);
        }
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA")));
        FamilyLibrary::failConnectAt(k);
        Boxes boxes;
        Main();
        VERIFY_MODALS(modals);
        QCOMPARE(boxes.prompts(), QStringList{kComponent});
        QCOMPARE(boxes.shown[0].style, int(ui::vbInformation));
        QCOMPARE(boxes.shown[0].title, ui::programTitle());
        QVERIFY(boxes.shown[0].splashShown);
        // With k at 5, four libraries are connected and the bar stands at 4, while the log below
        // holds five names, because the failed attempt is logged too.
        QCOMPARE(boxes.shown[0].bar, k - 1);
        QCOMPARE(FamilyLibrary::connectLog(), kConnectOrder.mid(0, k));
        QList<bool> expected;
        // With k at 5, positions 1 to 4 are expected true and positions 5 to 21 false.
        for (int i = 1; i <= 21; ++i) expected << (i < k);
        QCOMPARE(connectedLibraries(), expected);
        // The options are read whatever became of the chain.
        QCOMPARE(gRefreshRate, qint16(9));
        QCOMPARE(gSCDiscount, qint16(15));
        // The log-on itself succeeded, but the employee's values are not yet in the session when
        // the chain breaks.
        QCOMPARE(gEmployeeCode, QString());
        QVERIFY(!frmSplash::instance().isLoaded());
        QVERIFY(!gMainWindow);
    }

    // Once every library is connected: the program ends, saying why and
    // what to do first (it once ended without a word).
    void withoutASettingsRowStartUpEndsSayingWhyAfterConnecting() {
        c().execute(QStringLiteral("DELETE FROM Patient_Data.tbHospitalInfo"));
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA")));
        Boxes boxes;
        Main();
        VERIFY_MODALS(modals);
        QCOMPARE(
            boxes.prompts(),
            QStringList{QStringLiteral(
                "The hospital databases hold no hospital settings (the table Patient_Data.tbHospitalInfo "
                "has no row), so the program cannot start.  Ask the EDP staff to enter the hospital's "
                "settings (step 3 of the set-up in docs/owner-guide.md), then start the program again.")});
        QCOMPARE(boxes.shown[0].style, int(ui::vbInformation));
        QCOMPARE(boxes.shown[0].title, ui::programTitle());
        QVERIFY(gListDrugs);
        QCOMPARE(gListDrugs->mode(), DrugPicker::Mode::ByBrand);
        // A missing settings row does not stop the chain as a missing host identity does: all 21
        // libraries are connected before the program ends.
        QCOMPARE(FamilyLibrary::connectLog(), kConnectOrder);
        QVERIFY(!connectedLibraries().contains(false));
        QVERIFY(!frmSplash::instance().isLoaded());
        QVERIFY(!gMainWindow);
        // The percentages were never read.
        QCOMPARE(gDiscSenior, 0.0);
    }

    // A server that stops answering after the password check (a statement
    // of the start-up's, its answer never coming back) holds the start-up
    // no longer than the log-on's own time (the connect timeout, 2 seconds
    // here, and the grace for the server's answer), not the command's
    // minutes: the splash says meanwhile that it waits, and the start-up
    // ends telling where the server stopped answering.  Esc at the splash
    // ends it at once, as a log-on given up.
    void aServerThatStopsAnsweringAfterTheCheckHoldsTheStartUpNoLonger_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("told") << false;
        QTest::newRow("Esc") << true;
    }
    void aServerThatStopsAnsweringAfterTheCheckHoldsTheStartUpNoLonger() {
        QFETCH(bool, escape);
        if (tdb->settings().backend != db::Backend::PostgreSQL) QSKIP("a server that stops answering");
        constexpr int kLimit = 2;
        db::Connection::setConnectTimeout(kLimit);
        // A guard, because a failed check returns from the middle of the function and would leave
        // the short timeout to the tests that follow.
        const auto limit = qScopeGuard([] { db::Connection::setConnectTimeout(10); });
        CuttingProxy relay(tdb->settings().host, tdb->settings().port);
        relay.stallOpeningAt(CuttingProxy::Step::None);
        // The log-on passes through the relay undisturbed. The silence begins at the statement
        // containing this text, which the start-up sends after the password check.
        relay.holdAt(QByteArray("SELECT Bygeneric"), true);
        // Only the host and port are changed in this copy, which then replaces the file written by
        // init(). Main() thus goes through the relay, while the test's own connection still
        // reaches the server directly.
        db::ConnectionSettings through = tdb->settings();
        through.host = QStringLiteral("127.0.0.1");
        through.port = relay.port();
        through.save(settingsPath());

        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA")));
        Boxes boxes;
        // A hand of its own looks at the splash a moment after the server
        // stopped answering, and presses Esc there.
        QString toldOnSplash;
        // Stays empty if the key was never pressed, so the check further down can tell that from a
        // quick end.
        std::optional<QElapsedTimer> escaped;
        std::atomic<bool> over = false;
        // Main() occupies this thread until the start-up ends, so a second one has to watch for
        // the stall. It captures the locals by reference and must be joined before they go.
        std::thread hand([&] {
            QElapsedTimer waited;
            waited.start();
            // Ends on the stall, on the end of Main(), or after 30 seconds, so the join cannot
            // wait forever when the server is never cut off.
            while (!over && relay.stalled() == 0 && waited.elapsed() < 30000)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Leaves the splash time to put up its waiting text and still falls within the 2
            // second limit.
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            // Widgets may be touched only in the main thread, so the look at the splash is posted
            // there. It runs while Main() is still waiting only if that wait handles events, which
            // is itself part of what is tested.
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    QWidget* splash =
                        frmSplash::instance().isLoaded() ? frmSplash::instance().window() : nullptr;
                    if (!splash) return;
                    // The text is read before Esc is sent, since the key ends the wait and takes
                    // the splash away.
                    if (auto* bar = splash->findChild<QStatusBar*>(QStringLiteral("sbrSplash")))
                        toldOnSplash = bar->currentMessage();
                    if (!escape) return;
                    // The clock starts before the key is sent, because keyClick() delivers the key
                    // directly and the work it sets off belongs to the measured time.
                    escaped.emplace();
                    escaped->start();
                    QTest::keyClick(splash, Qt::Key_Escape);
                },
                Qt::QueuedConnection);
        });
        QElapsedTimer took;
        took.start();
        Main();
        // Taken before the join, so the sleeps of the other thread are not counted.
        const qint64 ms = took.elapsed();
        over = true;
        // No check may stand between starting the thread and this line: a failed one would return,
        // and destroying a thread that is not joined terminates the program.
        hand.join();
        VERIFY_MODALS(modals);
        QCOMPARE(relay.stalled(), 1);
        QCOMPARE(toldOnSplash, ui::kServerWaitText);
        QVERIFY(!frmSplash::instance().isLoaded());
        QVERIFY(!gMainWindow);
        qInfo("the start-up ended %lld ms after it began", ms);
        if (escape) {
            QVERIFY(escaped);
            qInfo("and %lld ms after Esc", escaped->elapsed());
            QVERIFY2(escaped->elapsed() < 1500, qPrintable(QString::number(escaped->elapsed())));
            // The prompt shows which end was reached: giving up reads like a cancelled log-on,
            // while running out of time names the limit, here "within 2 seconds".
            QCOMPARE(boxes.prompts(), QStringList{kUnableToConnect});
            return;
        }
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY2(boxes.shown[0].prompt.contains(
                     QStringLiteral("but did not answer its first statements within %1 seconds").arg(kLimit)),
                 qPrintable(boxes.shown[0].prompt));
        // The log-on's time and its grace, and not the command timeout's
        // four minutes.
        QVERIFY2(ms < 30000, qPrintable(QString::number(ms)));
    }

    void anErrorOnTheWayIsReportedAndEndsTheStartUp() {
        // The row is there but one column is null, so this takes another road than the missing
        // row: the error raised while reading it is reported as a critical box.
        c().execute(QStringLiteral("UPDATE Patient_Data.tbHospitalInfo SET Company = NULL"));
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA")));
        Boxes boxes;
        Main();
        VERIFY_MODALS(modals);
        QCOMPARE(boxes.prompts(), QStringList{QStringLiteral("Invalid use of Null")});
        QCOMPARE(boxes.shown[0].style, int(ui::vbCritical));
        QCOMPARE(boxes.shown[0].title, ui::programTitle());
        QVERIFY(!frmSplash::instance().isLoaded());
        QVERIFY(!gMainWindow);
        QVERIFY(!gSkipExitPrompt);
    }

    void theWholeRoadEndsInTheMainWindow() {
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA")));
        Boxes boxes;
        // Set to true on purpose, after init() has cleared the session, so that the last check
        // proves Main() put it back to false.
        gSkipExitPrompt = true;
        SplashPaints paints;
        gSplashPaints = &paints;
        Main();
        // Cleared before the first check, since a failed check would return and leave the global
        // pointing at a local that is gone.
        gSplashPaints = nullptr;
        VERIFY_MODALS(modals);
        QVERIFY(boxes.shown.isEmpty());
        // The libraries, in their order, each raising the bar.
        QCOMPARE(FamilyLibrary::connectLog(), kConnectOrder);
        QVERIFY(!connectedLibraries().contains(false));
        // The main window loaded while the splash was up with a full bar,
        // and was shown after the splash had gone.
        QVERIFY(gSeen.loaded);
        QVERIFY(gSeen.splashAtLoad);
        // The splash was drawn before the start-up went on.
        QVERIFY(gSeen.splashPaintsAtLoad > 0);
        QCOMPARE(gSeen.barAtLoad, 21);
        QVERIFY(gSeen.activated);
        QVERIFY(!gSeen.splashAtActivate);
        QVERIFY(gMainWindow && gMainWindow->isVisible());
        QCOMPARE(gMainWindow->formName(), QStringLiteral("frmTestMain"));
        // The session values.
        QVERIFY(gUser->Connected());
        QCOMPARE(Db().commandTimeout(), 240);
        QCOMPARE(gEmployeeCode, QStringLiteral("1001"));
        QCOMPARE(gEmployeeName, QStringLiteral("Maria L. Santos"));
        QCOMPARE(gPosition, QStringLiteral("Pharmacist"));
        QCOMPARE(gHostID, QStringLiteral("WS-TEST-01"));
        QCOMPARE(gHospitalName, QStringLiteral("San Isidro General Hospital"));
        QCOMPARE(gClientName, QStringLiteral("QOJ"));
        QCOMPARE(gDiscSenior, 20.0);
        QCOMPARE(gVATRate, 12.0);
        QCOMPARE(gMaxReceiptEntry, qint16(15));
        // The defaults hold because init() removed the stored options file.
        QCOMPARE(gRefreshRate, PharmacyOptions::kDefaultRefreshRate);
        QCOMPARE(gSCDiscount, PharmacyOptions::kDefaultSCDiscount);
        QCOMPARE(gReportPath, qEnvironmentVariable("PHARMACY_REPORTS_DIR"));
        QCOMPARE(gClientReportPath, gReportPath + QStringLiteral("/QOJ"));
        // Still true because TestMainWindow does not use it up. With frmPharma, in
        // logOnShiftAndTheMainWindow(), it is false by the end.
        QVERIFY(gFirstActivate);
        QVERIFY(!gShiftChanged);
        QVERIFY(!gSkipExitPrompt);
    }

    void theReportFoldersStandBesideTheProgram() {
        // A name other than the QOJ of the demo data, so the client folder is shown to follow the
        // table.
        c().execute(QStringLiteral("UPDATE Patient_Data.tbHospitalInfo SET ClientName = 'QJ'"));
        const QByteArray reports = qgetenv("PHARMACY_REPORTS_DIR");
        qunsetenv("PHARMACY_REPORTS_DIR");
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA")));
        Main();
        // Put back directly after Main() and before the checks, so a failed check cannot leave
        // later tests without the variable.
        qputenv("PHARMACY_REPORTS_DIR", reports);
        VERIFY_MODALS(modals);
        QCOMPARE(gReportPath, QCoreApplication::applicationDirPath() + QStringLiteral("/REPORTS"));
        QCOMPARE(gClientReportPath, QCoreApplication::applicationDirPath() + QStringLiteral("/REPORTS/QJ"));
    }

    void byGenericTheGenericPickerIsMadeAndConnected() {
        c().execute(QStringLiteral("UPDATE Patient_Data.tbHospitalInfo SET Bygeneric = 1"));
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA")));
        Main();
        VERIFY_MODALS(modals);
        QVERIFY(gListDrugs);
        QCOMPARE(gListDrugs->mode(), DrugPicker::Mode::ByGeneric);
        QVERIFY(gListDrugs->isConnected());
        // Index 4 is the fifth connection, the place of the drug picker in kConnectOrder. value()
        // gives an empty string if the log is shorter, so the comparison fails instead of the
        // access.
        QCOMPARE(FamilyLibrary::connectLog().value(4),
                 QStringLiteral("GenericDrugPickerLib.GenericDrugPicker"));
    }

    // The printer chosen in Printer Setup is the program's printer again
    // when the program starts anew: the choice is kept in the workstation's
    // settings file, with everything else in it left as it was.
    void thePrinterChosenIsKeptForTheNextStart() {
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA")));
        Main();
        VERIFY_MODALS(modals);
        QCOMPARE(reports::programPrinterName(), QString());
        // Answers in place of the print dialog, as if the user had picked this printer.
        reports::setPrintDialogHandler([](const QStringList&, const QString&) {
            return std::optional<QString>(QStringLiteral("Ward-LX300"));
        });
        QVERIFY(reports::PrinterSetup(nullptr));
        reports::setPrintDialogHandler({});
        QCOMPARE(reports::programPrinterName(), QStringLiteral("Ward-LX300"));
        // Read again from disk, so the check shows what the next start will find and not what this
        // one remembers.
        const db::ConnectionSettings kept = db::ConnectionSettings::load(settingsPath());
        QCOMPARE(kept.printer, QStringLiteral("Ward-LX300"));
        QCOMPARE(kept.dataFolder, tdb->settings().dataFolder);
        QCOMPARE(kept.cipherKey, tdb->settings().cipherKey);
        // Keeps only the two read rights in question and expects neither to be set: the file also
        // holds the cipher key, so the group and other users must not be able to read it after the
        // rewrite.
        QCOMPARE(QFile::permissions(settingsPath()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());

        // The next start: the program prints on the printer chosen.
        cleanup();
        // Forgotten in memory, so the second Main() can only get the name from the settings file.
        reports::setProgramPrinterName(QString());
        FamilyLibrary::failConnectAt(0);
        resetSessionState();
        setMainWindowFactory([] { return new TestMainWindow; });
        setSingleInstanceKey(key + QStringLiteral("-again"));
        modals.on(QStringLiteral("frmLogOn"), logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA")));
        Main();
        VERIFY_MODALS(modals);
        QCOMPARE(reports::programPrinterName(), QStringLiteral("Ward-LX300"));
        // Neither init() nor cleanup() names these two, so the test puts back the printer and the
        // file that choices are written to.
        reports::setProgramPrinterName(QString());
        reports::keepPrinterChoiceIn(QString());
    }

    // The program as a pharmacist meets it: log-on, shift, main window.
    void logOnShiftAndTheMainWindow() {
        // Replaces the plain window set by init() with the real one, which asks for the shift.
        setMainWindowFactory([] { return new frmPharma; });
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), logOnAs(QStringLiteral("2001"), QStringLiteral("SUPER")));
        modals.on(QStringLiteral("frmShift"), [](ui::Form& f) {
            click(f, QStringLiteral("optThird"));
            click(f, QStringLiteral("cmdOK"));
        });
        // Nothing is expected of it, so any message box on this road fails the test.
        Messages messages;
        Main();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(gMainWindow && gMainWindow->isVisible());
        // Joins the shift chosen by the hand above with the version set in initTestCase().
        QCOMPARE(gMainWindow->Caption(), QStringLiteral("Pharmacy Dispensing (Third Shift) v.2.5.7"));
        QCOMPARE(frmShift::instance().Shift, qint16(3));
        QVERIFY(!gFirstActivate);
        QCOMPARE(gLocationID, QStringLiteral("20"));
        QCOMPARE(gMainWindow->control<QLabel>(QStringLiteral("lblLocation"))->text(),
                 QStringLiteral("Pharmacy Main"));
        QCOMPARE(gMainWindow->control<QLabel>(QStringLiteral("sbrPharma(1)"))->text(),
                 QStringLiteral(" Jose P. Reyes"));
        QVERIFY(gUser->checkusersettings());
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the generated
// moc code has to be included after it.
PHARMACY_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
