// The start-up on a real X display, as the pharmacist meets it on a desktop:
// once the log-on window closes, the splash has the keyboard, so that Esc
// there ends a wait of the start-up without a click on it first.  (The
// offscreen platform gives every window shown the keyboard, so only a real
// display shows whether the program takes it.)  Runs on the tests' X
// display (tests/support/XDisplay.h), on SQLite.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "core/frmSplash.h"
#include "core/mdlMain.h"
#include "core/mdlMainStartup.h"
#include "hospitaldb/Schema.h"
#include "platform/libraries/PharmacyOptions.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XDisplay.h"

using namespace testsupport;
using namespace mdlMain;

namespace {

// What had the keyboard while the main window was made, the splash still up.
QString gKeyboardAtLoad;

class TestMainWindow : public ui::Form {
public:
    QString formName() const override { return QStringLiteral("frmTestMain"); }

protected:
    void createControls(QWidget* w) override { w->resize(400, 300); }
    void Form_Load() override {
        const QWindow* splash = frmSplash::instance().window()->windowHandle();
        // The desktop gives the keyboard a moment after it is asked for.
        (void)QTest::qWaitFor([splash] { return QGuiApplication::focusWindow() == splash; }, 5000);
        const QWindow* focused = QGuiApplication::focusWindow();
        gKeyboardAtLoad = !focused             ? QStringLiteral("no window of the program")
                          : focused == splash ? QStringLiteral("the splash")
                                              : focused->objectName();
    }
};

}  // namespace

class TestStartupScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    QTemporaryDir config;
    int run = 0;

private Q_SLOTS:
    void initTestCase() {
        tdb = std::make_unique<TestDatabase>();
        qputenv("PHARMACY_SETTINGS", config.filePath(QStringLiteral("pharmacy.ini")).toUtf8());
        gRequiredSchemaVersion = hospitaldb::kSchemaVersion;
        tdb->loadDemo();
        tdb->settings().save(config.filePath(QStringLiteral("pharmacy.ini")));
    }
    void init() {
        QFile::remove(PharmacyOptions::storePath());
        resetSessionState();
        gKeyboardAtLoad.clear();
        setMainWindowFactory([] { return new TestMainWindow; });
        setSingleInstanceKey(
            QStringLiteral("pharmacy-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++run));
    }
    void cleanup() {
        ui::resetAllInstances();
        resetSessionState();
        setSingleInstanceKey(QStringLiteral("pharmacy-test-released"));
    }
    void cleanupTestCase() {
        tdb.reset();
        qunsetenv("PHARMACY_SETTINGS");
    }

    // However the log-on was given, the splash that follows it has the
    // keyboard.
    void theSplashHasTheKeyboardOnceTheLogOnCloses_data() {
        QTest::addColumn<bool>("enter");  // Enter in the password box; else a click on OK
        QTest::newRow("OK clicked") << false;
        QTest::newRow("Enter in the password box") << true;
    }
    void theSplashHasTheKeyboardOnceTheLogOnCloses() {
        QFETCH(bool, enter);
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), [enter](ui::Form& f) {
            typeInto(f, QStringLiteral("txtEmployeeID"), QStringLiteral("1001"));
            typeInto(f, QStringLiteral("txtPassword"), QStringLiteral("PHARMA"));
            if (enter)
                pressKey(f, QStringLiteral("txtPassword"), Qt::Key_Return);
            else
                click(f, QStringLiteral("cmdOK"));
        });
        Messages messages;
        Main();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(gMainWindow && gMainWindow->isVisible());
        QCOMPARE(gKeyboardAtLoad, QStringLiteral("the splash"));
    }
};

int main(int argc, char** argv) {
    if (!testsupport::useTestXDisplay()) return 1;
    QApplication app(argc, argv);
    ui::useProgramFont();
    testsupport::failOnUnansweredBoxes();
    TestStartupScreen tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_startupscreen.moc"
