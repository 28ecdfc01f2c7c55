// What start-up and the shift need of the main window: the shift asked on
// the first activation and shown in the caption, the location followed at
// every activation, the change of shift, and closing with its question and
// the release of the session.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "core/clsShift.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "core/mdlMainStartup.h"
#include "mainwindow/frmPharma.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/PharmacyOptions.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/Timer.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace mdlMain;

namespace {

// The control is dereferenced at once, so name has to match a label that the form really has.
QString label(ui::Form& f, const char* name) {
    return f.control<QLabel>(QString::fromLatin1(name))->text();
}

// Builds the hands for a Shift Entry without touching it yet; the clicks happen when the result is
// called with the form. The lambda keeps just the pointer, so option must outlive it, as a string
// literal does.
Modals::Hands chooseShift(const char* option) {
    return [option](ui::Form& f) {
        click(f, QString::fromLatin1(option));
        click(f, QStringLiteral("cmdOK"));
    };
}

}  // namespace

// One database serves the whole run, while each case gets it reset, with a new session. Cases
// register their answer to Shift Entry before open(), because the dialog has come and gone by the
// time open() returns.
class TestFrmPharma : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Declared after tdb, so it is destroyed before the database it was built on.
    std::unique_ptr<Session> session;
    // Counts calls of the end-program handler; init() sets it back to 0, so a case that closes the
    // window expects exactly 1.
    int ended = 0;
    db::Connection& c() { return tdb->connection(); }

    // Clears the table before inserting, so a second call in the same case replaces this host's
    // row instead of adding another.
    void satellite(bool on) {
        c().execute(QStringLiteral("DELETE FROM Inventory.tbPharmaComputerLocation"));
        c().execute(QStringLiteral("INSERT INTO Inventory.tbPharmaComputerLocation (HostID, isSatelite) "
                                   "VALUES (?, ?)"),
                    {c().hostId().value_or(QString()), on ? 1 : 0});
    }
    // A new main window, loaded and shown as start-up does.
    frmPharma& open() {
        auto* w = new frmPharma;
        // Set before Load() and Show(), so that code running during them already finds the window
        // through the global.
        gMainWindow = w;
        w->Load();
        w->Show();
        return *w;
    }

private Q_SLOTS:
    void initTestCase() {
        tdb = std::make_unique<TestDatabase>();
        // The captions end with this version, so the expected texts below depend on it.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.4.2"));
        // Stands in for ending the program: the call is counted and the test process runs on.
        setEndProgramHandler([this] { ++ended; });
        ui::TestTimeline::install();
    }
    void init() {
        tdb->reset();
        session = std::make_unique<Session>(*tdb);
        // A global that the previous case's activation left false. Unless it is set again, the
        // next open() would not ask for the shift.
        gFirstActivate = true;
        ended = 0;
    }
    void cleanup() { session.reset(); }
    void cleanupTestCase() {
        // The handler holds this test object's address, so it is taken out before the object goes.
        setEndProgramHandler({});
        tdb.reset();
    }

    void captionNamesTheShiftAndTheVersion_data() {
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("caption");
        // 0 and 5 lie just outside the shifts 1 to 4 and give an empty caption.
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("1") << 1 << QStringLiteral("Pharmacy Dispensing (First Shift) v.1.4.2");
        QTest::newRow("2") << 2 << QStringLiteral("Pharmacy Dispensing (Second Shift) v.1.4.2");
        QTest::newRow("3") << 3 << QStringLiteral("Pharmacy Dispensing (Third Shift) v.1.4.2");
        // The fourth shift's caption alone carries the extra word in front.
        QTest::newRow("4") << 4 << QStringLiteral("YUK Pharmacy Dispensing (Fourth Shift) v.1.4.2");
        QTest::newRow("5") << 5 << QString();
    }
    void captionNamesTheShiftAndTheVersion() {
        QFETCH(int, shift);
        QFETCH(QString, caption);
        QCOMPARE(frmPharma::ShiftCaption(shift), caption);
    }

    void theFirstActivationAsksForTheShiftOnce() {
        Modals modals;
        modals.on(QStringLiteral("frmShift"), [](ui::Form& f) {
            // Still the first activation: OK takes the shift without asking.
            QVERIFY(gFirstActivate);
            QCOMPARE(frmShift::instance().Shift, qint16(0));
            // chooseShift returns a function, which is called here at once with the same form.
            chooseShift("optSecond")(f);
        });
        Messages messages;
        frmPharma& w = open();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(modals.shown(), QStringList{QStringLiteral("frmShift")});
        QCOMPARE(w.Caption(), QStringLiteral("Pharmacy Dispensing (Second Shift) v.1.4.2"));
        QVERIFY(!gFirstActivate);
        QCOMPARE(label(w, "sbrPharma(1)"), QStringLiteral(" Maria L. Santos"));
        // A later activation does not ask again.
        w.activate();
        VERIFY_MODALS(modals);
    }

    // The session cannot work without a shift: Esc and the close box leave
    // the first Shift Entry up, and OK then takes the shift chosen.
    void theFirstShiftEntryIsLeftOnlyWithAShift_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Esc") << false;
        QTest::newRow("close box") << true;
    }
    void theFirstShiftEntryIsLeftOnlyWithAShift() {
        QFETCH(bool, closeBox);
        Modals modals;
        bool stayedUp = false;
        modals.on(QStringLiteral("frmShift"), [&](ui::Form& f) {
            if (closeBox) {
                f.window()->close();
            } else {
                // The key goes where a user's would, to the widget with the focus. focusWidget()
                // can be null, and then the window gets it.
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : f.window(), Qt::Key_Escape);
            }
            // Read before OK closes the dialog, and checked after open(). A QVERIFY failing here
            // would return from the lambda and leave the dialog unanswered.
            stayedUp = f.isVisible();
            chooseShift("optThird")(f);
        });
        frmPharma& w = open();
        VERIFY_MODALS(modals);
        QVERIFY(stayedUp);
        QCOMPARE(w.Caption(), QStringLiteral("Pharmacy Dispensing (Third Shift) v.1.4.2"));
        QCOMPARE(frmShift::instance().Shift, qint16(3));
        QVERIFY(!gFirstActivate);
    }

    void everyActivationFollowsTheServersLocation() {
        // Row and client name are set before open(), since the first activation already works with
        // them.
        satellite(true);
        gClientName = QStringLiteral("ZOKWEB");
        Modals modals;
        modals.on(QStringLiteral("frmShift"), chooseShift("optFirst"));
        frmPharma& w = open();
        VERIFY_MODALS(modals);
        // The dialog set ZOKWEB's own satellite; the window's activation
        // puts the satellite back.
        QCOMPARE(gLocationID, QStringLiteral("186"));
        QCOMPARE(label(w, "lblLocation"), QStringLiteral("Pharmacy Satelite"));
        QCOMPARE(label(w, "lblLocationBack"), QStringLiteral("Pharmacy Satelite"));
        // Changes the table row alone; location 186 becomes 20 through the activation that
        // follows.
        satellite(false);
        w.activate();
        QCOMPARE(gLocationID, QStringLiteral("20"));
        QCOMPARE(label(w, "lblLocation"), QStringLiteral("Pharmacy Main"));
    }

    void changingTheShiftFromTheMenu_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("changed");
        QTest::newRow("Yes") << int(ui::vbYes) << QStringLiteral("Pharmacy Dispensing (Third Shift) v.1.4.2")
                             << true;
        // Shift Entry is answered with the third shift in this row too, so the No is what keeps
        // the first.
        QTest::newRow("No") << int(ui::vbNo) << QStringLiteral("Pharmacy Dispensing (First Shift) v.1.4.2")
                            << false;
    }
    void changingTheShiftFromTheMenu() {
        QFETCH(int, answer);
        QFETCH(QString, caption);
        QFETCH(bool, changed);
        Modals modals;
        modals.on(QStringLiteral("frmShift"), chooseShift("optFirst"));
        frmPharma& w = open();
        // Registered after open(), so the first Shift Entry gets the first shift and the menu's
        // gets the third.
        modals.on(QStringLiteral("frmShift"), chooseShift("optThird"));
        Messages messages;
        messages.expect(QStringLiteral("Are you sure to change the shift?"), answer);
        w.window()->findChild<QAction*>(QStringLiteral("mnuChangeShift"))->trigger();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(w.Caption(), caption);
        QCOMPARE(gShiftChanged, changed);
    }

    void closingAsksAndReleasesTheSession() {
        Modals modals;
        modals.on(QStringLiteral("frmShift"), chooseShift("optFirst"));
        frmPharma& w = open();
        VERIFY_MODALS(modals);
        // Drug catalogue, shift and options are put to use first, so that the checks after closing
        // have something to find released.
        gDrug = std::make_unique<DrugCatalog>();
        gShift->FirstHour = 7;
        gOptions->Load();
        Messages messages;
        messages.expect(QStringLiteral("Are you sure to close this program?"),
                        ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2, QStringLiteral("MESSAGE"), ui::vbNo);
        // QWidget::close() returns false when the window refuses, so No must leave the window
        // loaded and the session whole.
        QVERIFY(!w.window()->close());
        QVERIFY(w.isLoaded());
        QVERIFY(gUser && gDrug);
        QCOMPARE(ended, 0);
        messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbYes);
        QVERIFY(w.window()->close());
        VERIFY_MESSAGES(messages);
        QVERIFY(!w.isLoaded());
        QVERIFY(!gUser);
        QVERIFY(!gDrug);
        QVERIFY(!gShift.exists());
        QVERIFY(!gOptions.exists());
        QCOMPARE(ended, 1);
    }

    void closingWithoutTheQuestionWhenToldSo() {
        Modals modals;
        modals.on(QStringLiteral("frmShift"), chooseShift("optFirst"));
        frmPharma& w = open();
        // Set once the window is up; no message is expected below, so the close has to go through
        // unasked.
        gSkipExitPrompt = true;
        Messages messages;
        QVERIFY(w.window()->close());
        VERIFY_MESSAGES(messages);
        QCOMPARE(ended, 1);
    }
};

// The class with Q_OBJECT is declared in this source file, so the moc include after this line has
// to stay.
PHARMACY_TEST_MAIN(TestFrmPharma)
#include "tst_frmpharma.moc"
