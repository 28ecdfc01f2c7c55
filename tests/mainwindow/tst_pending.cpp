// The main window's watch over pending work, stepped on the test timeline:
// each indicator from quiet to pulsing and back, the count badges, the
// colour cycle, the emergency room's and the package requests' indicators,
// the returned-medicine button, Peedy's and Merlin's announcements and
// double-clicks, a failing check, and the demo hospital receiving a new
// request while the window is open.

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "core/mdlMain.h"
#include "core/mdlMainSettings.h"
#include "core/mdlMainStartup.h"
#include "mainwindow/PendingWork.h"
#include "mainwindow/frmPharma.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/db/Procedures.h"
#include "platform/libraries/FamilyLibrary.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/mainwindow/ScreenStandIns.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/ErrorLog.h"
#include "tests/support/Rows.h"

using namespace testsupport;
using namespace testrows;
using namespace mdlMain;
using namespace mainwindow;

namespace {

// Finds a control of any widget type by name. The warning comes before the null is returned
// because shownNow, backColor and clickOn use the result at once: with a misspelt name it tells
// which control was meant.
QWidget* control(frmPharma& w, const QString& name) {
    QWidget* c = w.control<QWidget>(name);
    if (!c) qWarning("no control %s", qPrintable(name));
    return c;
}
// Asks isHidden, which reports whether this widget itself was hidden, and not isVisible, which
// would also be false whenever a parent is not on screen.
bool shownNow(frmPharma& w, const char* name) {
    return !control(w, QString::fromLatin1(name))->isHidden();
}
// The colour as a number with red in the lowest byte: 0xFF is full red, 0x800000 navy, 0x80FFFF
// light yellow. A control without the property reads as 0, the same as black.
quint32 backColor(frmPharma& w, const char* name) {
    return control(w, QString::fromLatin1(name))->property("BackColor").toUInt();
}
// Reads a QLabel only. The second status bar panel, "sbrPharma(2)", is read through it too, since
// its name finds a label.
QString text(frmPharma& w, const char* name) {
    return w.control<QLabel>(QString::fromLatin1(name))->text();
}
// The tests tell the state of a watch by its timers: a kind at rest has its detection timer
// running, and a pulsing one its blink timer instead.
bool running(frmPharma& w, const char* name) {
    return w.timer(QString::fromLatin1(name))->isActive();
}
// Moves the test's own clock, on which the window's timers fire, so a minute of watching passes
// without a minute of waiting. Times add up within a test: advance(9999) and then advance(1) reach
// exactly the tick at 10 seconds.
void advance(qint64 ms) {
    ui::TestTimeline::advance(ms);
}

agent::Character* peedy(frmPharma& w) {
    return w.agtPeedy->Characters(QStringLiteral("peedy"));
}
agent::Character* merlin(frmPharma& w) {
    return w.Agent1->Characters(QStringLiteral("merlin"));
}

// Gives the key of the current node's parent, as the jumps select a node below the category they
// open. With no current node, or a top-level one, the result is empty.
QString selectedCategory(frmPharma& w) {
    const QTreeWidgetItem* n = w.control<QTreeWidget>(QStringLiteral("treCategory"))->currentItem();
    return n && n->parent() ? n->parent()->data(0, Qt::UserRole).toString() : QString();
}

// How many of a label's pixels stand out from its background: its caption,
// drawn as it is on screen, where it can be read.
int readablePixels(QWidget* label) {
    // Perceived brightness from 0 to 255. Navy 0x800000 gives 114 * 128 / 1000 = 14 and the light
    // yellow caption 0x80FFFF gives 240, a difference of 226. Black on the pink 0x8080FF differs
    // by 165. Both are well over the 90 asked for below.
    auto brightness = [](QRgb c) { return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000; };
    const QImage img = label->grab().toImage();
    // The background is taken from the palette and not from a pixel, since any chosen pixel might
    // belong to the caption. It must therefore agree with the colour really painted.
    const int back = brightness(label->palette().color(QPalette::Window).rgb());
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += qAbs(brightness(img.pixel(x, y)) - back) > 90;
    // A count and not a yes or no: the callers ask for more than 20, so that a few stray pixels do
    // not pass for a caption.
    return n;
}

void clickOn(frmPharma& w, const char* name) {
    QTest::mouseClick(control(w, QString::fromLatin1(name)), Qt::LeftButton);
}

}  // namespace

// Each test first puts in its rows, then calls open(), then steps the clock. The order matters:
// rows present before open() are met by the checks made when the window is activated, rows added
// later only by a timer's tick or a direct call of a check.
class TestPending : public DbTestCase {
    Q_OBJECT
    int ended = 0;
    // Not reset by prepare(), so it runs on through the tests; within one test the request numbers
    // cannot repeat.
    int requestNumber = 0;

    // Runs before a test's body, and so before open(): the test clock has to be in place by the
    // time the window starts its timers. The simulated connection failure is set back to 0, as it
    // is static and would outlast the test that set it.
    void prepare() override {
        ended = 0;
        setEndProgramHandler([this] { ++ended; });
        FamilyLibrary::failConnectAt(0);
        ui::TestTimeline::install();
        // The demo hospital brings its own.
        if (QByteArray(QTest::currentTestFunction()).startsWith("theDemoHospital")) return;
        // One ordinary station and one flagged as emergency room. That flag, with the hospital's
        // isSeparateER, decides which indicator a visit's request belongs to. isSeparateER starts
        // at 0 and open() rewrites it.
        insert(c(), {row("Build_File.tbCoStation", {{"StationID", "2W"},
                                                    {"Station", "2nd Floor West Wing"},
                                                    {"Status", "A"},
                                                    {"IsEmergencyRoom", 0}}),
                     row("Build_File.tbCoStation", {{"StationID", "ER"},
                                                    {"Station", "Emergency Room"},
                                                    {"Status", "A"},
                                                    {"IsEmergencyRoom", 1}}),
                     row("Inventory.tbHospitalInfo", {{"isSeparateER", 0}}), item("PARA500")});
        // Admissions are the in-patients and visits, whose numbers end in B, the out-patients.
        // 26000005B is the one whose requests the tests send from the ER station.
        insert(c(), {admission("26000001"), admission("26000002"), visit("26000004B"), visit("26000005B")});
    }
    // An open request line addressed to the pharmacy (or another status).
    QString request(const QString& id, const QString& station, const QVariant& status = QVariant()) {
        // The first call gives R1, the next R2. A null status, the default, leaves the line open,
        // and so does the blank one that the badge test passes; serveAll's 'P' closes it.
        const QString number = QStringLiteral("R%1").arg(++requestNumber);
        insert(c(), row("Station.tbNurseCommunicationFile", {{"RequestNum", number},
                                                             {"IDNum", id},
                                                             {"ItemID", "PARA500"},
                                                             {"Quantity", 10},
                                                             {"RequestDate", day(0, 9)},
                                                             {"StationID", station},
                                                             {"DepartmentID", "PH"},
                                                             {"RecordStatus", status}}));
        return number;
    }
    // Closes every line, whoever the patient is. The window is not told: its indicators and
    // characters change only at their next check or at a click.
    void serveAll() {
        c().execute(QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'P'"));
    }
    // The notice waits as long as ClearDate is null; Merlin's test clears it later by filling in
    // that date.
    void notice(const QString& id, const QVariant& cleared = QVariant()) {
        insert(
            c(),
            row("Station.tbDischargeNotice",
                {{"IDNum", id}, {"DepartmentID", "PH"}, {"NoticeDate", day(0, 8)}, {"ClearDate", cleared}}));
    }
    // Sets the options and opens the main window on them. The emergency room option goes both into
    // the global and into the hospital's row, so that the two agree whichever the window reads.
    frmPharma& open(bool separateER = false, bool packages = false) {
        gSeparateER = separateER;
        gPharmaPackageRequest = packages;
        c().execute(QStringLiteral("UPDATE Inventory.tbHospitalInfo SET isSeparateER = ?"),
                    {separateER ? 1 : 0});
        // These globals outlive a window, so each opening sets them again. Without the
        // first-activation flag, a second test in the same run would not start as a freshly opened
        // program does.
        gFirstActivate = true;
        gCanProcessRequest = true;
        // A new patient record for each window, connected to the test database before the window
        // opens, so that nothing of an earlier test's patient is carried over.
        gPatient = std::make_unique<InPatientRecord>();
        gPatient->InitConnect(c().connectionString());
        return mainwindowfixture::openMainWindow();
    }

private Q_SLOTS:
    // ---- The indicators of the in-patients and out-patients.

    void aKindPulsesUntilANodeIsClicked_data() {
        // An admission must pulse the In controls and a visit the Out ones. Both rows run the same
        // steps, so the two watches are held to the same behaviour.
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("kind");  // In or Out
        QTest::addColumn<QString>("category");
        QTest::newRow("in-patients") << "26000001"
                                     << "In"
                                     << "_1";
        QTest::newRow("out-patients") << "26000004B"
                                      << "Out"
                                      << "_2";
    }
    void aKindPulsesUntilANodeIsClicked() {
        QFETCH(QString, patient);
        QFETCH(QString, kind);
        QFETCH(QString, category);
        const bool in = kind == QLatin1String("In");
        // The names are put together from the kind: "In" gives lblPendingBlackIn, the pulsing
        // label, and lblPendingBlueIn, the quiet one. Just one of the pair is shown at a time.
        const QByteArray pending = "lblPendingBlack" + kind.toLatin1();
        const QByteArray quiet = "lblPendingBlue" + kind.toLatin1();
        const char* detect = in ? "timerDetect" : "TimerOut";
        const char* blink = in ? "timerB" : "TimerOutB";
        const char* badge = in ? "Picture4" : "Picture5";
        const char* count = in ? "lblCountInReq" : "lblCountOutReq";
        frmPharma& w = open();
        QVERIFY(shownNow(w, quiet) && !shownNow(w, pending));
        QCOMPARE(text(w, quiet), in ? QStringLiteral("In-Patient") : QStringLiteral("Out-Patient"));
        QCOMPARE(backColor(w, quiet), 0x800000u);
        QVERIFY(!shownNow(w, badge));

        // A request comes: at the next detection the kind pulses.
        request(patient, QStringLiteral("2W"));
        // Detection falls every 10 seconds, counted from the opening. One millisecond short, the
        // request is in the table but the label must still be quiet; the next millisecond brings
        // the tick.
        advance(9999);
        QVERIFY(shownNow(w, quiet));
        advance(1);
        QVERIFY(shownNow(w, pending) && !shownNow(w, quiet));
        // A hit swaps the timers: detection stops and blinking starts. That is why serving the
        // request cannot quiet the label by itself.
        QVERIFY(!running(w, detect));
        QVERIFY(running(w, blink));
        QVERIFY(shownNow(w, badge) && shownNow(w, count));
        QCOMPARE(text(w, count), QStringLiteral("1"));
        // Its background follows the colour source at every blink.
        advance(1000);
        QCOMPARE(backColor(w, pending.constData()), backColor(w, "lblPendingRed"));
        QVERIFY(!shownNow(w, "lblPendingRed"));

        // Served, it goes on pulsing: detection has stopped.
        serveAll();
        // Time enough for three detections, had the timer still been running.
        advance(30000);
        QVERIFY(shownNow(w, pending));

        // A click on the pulsing label opens the category; the node click
        // quiets both kinds and detection starts again.
        request(patient, QStringLiteral("2W"));
        // The request added just before is still open, so the click quiets the label only for the
        // moment: detection restarts from here and finds it again 10 seconds later.
        QTest::mouseClick(control(w, QString::fromLatin1(pending)), Qt::LeftButton);
        QCOMPARE(selectedCategory(w), category);
        QVERIFY(shownNow(w, quiet) && !shownNow(w, pending));
        QVERIFY(running(w, detect) && !running(w, blink));
        advance(10000);
        QVERIFY(shownNow(w, pending));
        // Served and a node clicked: quiet it stays.
        serveAll();
        // Calls the handler directly with a node of another category: any node click quiets the
        // kinds, not only one in the category that was pulsing. With nothing open, the two
        // detections in the next 20 seconds leave it quiet.
        w.treCategory_NodeClick(w.node(QStringLiteral("_4")));
        advance(20000);
        QVERIFY(shownNow(w, quiet) && !shownNow(w, pending));
        QVERIFY(!shownNow(w, badge));
    }

    void onlyAPulsingIndicatorAnswersAClick() {
        frmPharma& w = open();
        const QString before = selectedCategory(w);
        // No request is waiting, so both labels are the quiet ones, and clicking them must leave
        // the tree where it was.
        clickOn(w, "lblPendingBlueIn");
        clickOn(w, "lblPendingBlueOut");
        QCOMPARE(selectedCategory(w), before);
        // The caption offers the categories with pending requests.
        auto* menu = w.window()->findChild<QMenu*>(QStringLiteral("mnuCheckPending"));
        // A press without a release, as the menu is already open while the button is down.
        QTest::mousePress(control(w, QStringLiteral("lblPendingBlue")), Qt::LeftButton);
        QVERIFY(menu->isVisible());
        // An open popup would take the mouse from whatever is clicked next, so it is closed before
        // the test ends.
        menu->hide();
    }

    // "noRow" makes the count procedure return nothing at all, which differs from returning 0: the
    // badge then keeps its number, 3, instead of being hidden.
    void theBadgesCountThePatientsWaiting_data() {
        QTest::addColumn<int>("patients");
        QTest::addColumn<bool>("noRow");
        QTest::addColumn<QString>("shows");  // "" hidden
        QTest::newRow("none") << 0 << false << "";
        QTest::newRow("twelve") << 12 << false << "12";
        QTest::newRow("no row leaves the last count") << 12 << true << "3";
    }
    void theBadgesCountThePatientsWaiting() {
        QFETCH(int, patients);
        QFETCH(bool, noRow);
        QFETCH(QString, shows);
        for (int i = 0; i < patients; ++i) {
            // Padded to four digits: patient 0 is 26100000 and patient 11 is 26100011. None of
            // them meets the numbers prepare() uses.
            const QString id = QStringLiteral("2610%1").arg(i, 4, 10, QLatin1Char('0'));
            insert(c(), admission(id));
            // With the second line below, twelve patients make 24 open lines, and the badge must
            // still say 12.
            request(id, QStringLiteral("2W"));
            // A second line of the same patient counts once.
            request(id, QStringLiteral("2W"), QStringLiteral(" "));
        }
        frmPharma& w = open();
        if (noRow) {
            // Three waiting, then the count comes back without a row.
            c().execute(
                QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'P' WHERE IDNum "
                               "NOT IN ('26100000', '26100001', '26100002')"));
            // The real procedure counts first and puts 3 in the badge. Only then is it replaced by
            // one that sets no result, so that there is an earlier count to keep.
            QVERIFY(w.CheckPendingRequestCount(QStringLiteral("PH")));
            db::ProcedureRegistry::add(QStringLiteral("Inventory.PharmaCsr_Check_Communication_In_Count"),
                                       [](db::ProcCall&) {});
            // The answer is false, nothing known to be waiting, while the badge still shows the 3
            // of the call before.
            QVERIFY(!w.CheckPendingRequestCount(QStringLiteral("PH")));
        } else {
            QCOMPARE(w.CheckPendingRequest(QStringLiteral("PH")), patients > 0);
        }
        QCOMPARE(shownNow(w, "Picture4"), !shows.isEmpty());
        if (!shows.isEmpty()) QCOMPARE(text(w, "lblCountInReq"), shows);
        // The badge is full red, also in the row where it is hidden.
        QCOMPARE(backColor(w, "Picture4"), 0xFFu);
    }

    void theColourCycleAndThePulse() {
        // The cycle as the blinks walk it, with the first colour repeated at the end: six steps,
        // the last from 0x80 back to 0x40.
        const QList<quint32> cycle{0x40, 0xC0C0FF, 0x8080FF, 0xFF, 0xC0, 0x80, 0x40};
        for (int i = 0; i + 1 < cycle.size(); ++i) QCOMPARE(NextPendingColour(cycle[i]), cycle[i + 1]);
        // A colour outside the cycle is given back unchanged, so a label set to such a colour
        // would stand still instead of pulsing.
        QCOMPARE(NextPendingColour(0x123456), 0x123456u);
        frmPharma& w = open();
        QCOMPARE(backColor(w, "lblPendingRed"), 0x40u);
        // Three one-second steps from 0x40: 0xC0C0FF, then 0x8080FF, then 0xFF.
        advance(3000);
        QCOMPARE(backColor(w, "lblPendingRed"), 0xFFu);
        // The returned-medicine button's pulse: twelve steps of 50 ms.
        QList<quint32> pulse;
        // Thirteen samples, so that the first and the last lie twelve steps, or 600 ms, apart and
        // must match if the pulse has closed its round. The colour runs although the button itself
        // cannot show before the first minute's check.
        for (int i = 0; i < 13; ++i) {
            advance(50);
            pulse << backColor(w, "cmdCommunication");
        }
        QCOMPARE(pulse.first(), pulse.at(12));
        // Twelve steps use only six different colours, from the dark 0x4040 to the light 0xC0FFFF.
        QCOMPARE(QSet<quint32>(pulse.begin(), pulse.end()).size(), 6);
        QVERIFY(pulse.contains(0x4040u) && pulse.contains(0xC0FFFFu));
    }

    // The strip of pending work: beside the toolbar, never in its overflow,
    // also at the window's design width; each caption reads on its
    // background in every phase of the pulse, the quiet navy included.
    void theStripStaysInViewAndReadsInEveryPhase() {
        // A single in-patient request: the In label goes through the pulse while the others stay
        // navy, so one window shows both looks.
        request(QStringLiteral("26000001"), QStringLiteral("2W"));
        frmPharma& w = open();
        QWidget* window = w.window();
        QVERIFY(window->windowState() & Qt::WindowMaximized);
        // The window opens maximized, and in that state it would not take the size set next.
        window->setWindowState(Qt::WindowNoState);
        window->resize(ui::twips(15360), ui::twips(10500));
        // The window system may apply the new size only after events have run, hence the waiting
        // comparison here and for the strip's visible region below.
        QTRY_COMPARE(window->width(), ui::twips(15360));
        QWidget* strip = control(w, QStringLiteral("fraPending"));
        QVERIFY(!control(w, QStringLiteral("tbrPharma"))->isAncestorOf(strip));
        QVERIFY(strip->isVisible());
        // The visible region leaves out whatever a parent or the window's edge cuts off; equal to
        // the whole rectangle, it proves that nothing is clipped.
        QTRY_COMPARE(strip->visibleRegion().boundingRect(), strip->rect());
        QVERIFY(strip->mapTo(window, QPoint(strip->width(), 0)).x() <= window->width());

        // The labels are drawn into an image for this, which needs no label to be on screen. So
        // the emergency room's caption can be measured too, although open() has left that option
        // off.
        for (const char* quiet : {"lblPendingBlue", "lblPendingBlueOut", "lblPendingBlueER"})
            QVERIFY2(readablePixels(control(w, QString::fromLatin1(quiet))) > 20, quiet);
        advance(10000);
        QVERIFY(shownNow(w, "lblPendingBlackIn"));
        QSet<quint32> phases;
        // Six ticks of one second take the colour once round its cycle from whatever phase it is
        // in, so each of the six backgrounds is measured. The hexadecimal colour in the failure
        // message names the phase that cannot be read.
        for (int tick = 0; tick < 6; ++tick) {
            advance(1000);
            phases << backColor(w, "lblPendingBlackIn");
            QVERIFY2(readablePixels(control(w, QStringLiteral("lblPendingBlackIn"))) > 20,
                     qPrintable(QString::number(backColor(w, "lblPendingBlackIn"), 16)));
        }
        QCOMPARE(phases.size(), 6);
        // Light yellow where the background is dark, black on the light pinks.
        QCOMPARE(CaptionForeColour(0x800000), 0x80FFFFu);
        QCOMPARE(CaptionForeColour(0xFF), 0x80FFFFu);
        QCOMPARE(CaptionForeColour(0xC0C0FF), 0x0u);
        QCOMPARE(CaptionForeColour(0x8080FF), 0x0u);
    }

    // ---- The emergency room and the package requests.

    void theEmergencyRoomPulsesUntilItsIndicatorIsClicked() {
        // Put in before the opening. The emergency room's detection runs every second, against 10
        // for the other kinds, so one second is enough to start the pulse.
        request(QStringLiteral("26000005B"), QStringLiteral("ER"));
        frmPharma& w = open(true);
        QVERIFY(shownNow(w, "Picture3") && shownNow(w, "lblPendingBlueER"));
        advance(1000);
        QVERIFY(shownNow(w, "lblPendingBlackER") && !shownNow(w, "lblPendingBlueER"));
        QVERIFY(!running(w, "TimerER"));
        // The out-patients' indicator leaves the emergency room's requests
        // to it.
        advance(9000);
        // Ten seconds after the opening, so the out-patients' own detection has now run and passed
        // over a visit that is waiting at the ER station.
        QVERIFY(!shownNow(w, "lblPendingBlackOut"));
        // Served, and even after node clicks, it pulses on.
        serveAll();
        // The node click that quiets the in-patients' and out-patients' labels must not touch this
        // one.
        w.treCategory_NodeClick(w.node(QStringLiteral("_1")));
        advance(5000);
        QVERIFY(shownNow(w, "lblPendingBlackER"));
        // Its click opens the emergency room's list and quiets it; detection
        // runs again and finds nothing.
        clickOn(w, "lblPendingBlackER");
        QCOMPARE(selectedCategory(w), QStringLiteral("_6"));
        // The click itself swaps the timers back. As the request is already served, the detection
        // one second later leaves the label quiet.
        QVERIFY(running(w, "TimerER") && !running(w, "TimerERB"));
        advance(1000);
        QVERIFY(shownNow(w, "lblPendingBlueER") && !shownNow(w, "lblPendingBlackER"));
    }

    void withoutTheSeparateEmergencyRoomNothingOfItShows() {
        // The same open line as in the test before, with only the option changed: what pulsed as
        // the emergency room's must now count with the out-patients.
        request(QStringLiteral("26000005B"), QStringLiteral("ER"));
        frmPharma& w = open(false);
        QVERIFY(!shownNow(w, "Picture3"));
        QVERIFY(!running(w, "TimerER") && !running(w, "TimerERB"));
        // False although an ER request is open: with the option off, this check reports nothing
        // whatever the table holds.
        QVERIFY(!w.CheckPendingRequest3(QStringLiteral("PH")));
        // Its requests are the out-patients'.
        advance(10000);
        QVERIFY(shownNow(w, "lblPendingBlackOut"));
        // The jump to the E.R. category does nothing without its branch.
        const QString before = selectedCategory(w);
        // Triggered directly, so the jump is tried even if the entry is not offered in the menu.
        w.menuEntry(QStringLiteral("mnuERpatient"))->trigger();
        QCOMPARE(selectedCategory(w), before);
    }

    void packageRequestsOfTheDay_data() {
        // With the option on, the quiet label and the detection are there even when no request
        // pulses; with it off, neither is. Yesterday's request, still unprocessed, separates "of
        // today" from merely "open".
        QTest::addColumn<bool>("option");
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<bool>("pulses");
        QTest::newRow("today's") << true << 0 << true;
        QTest::newRow("yesterday's") << true << 1 << false;
        QTest::newRow("not in use") << false << 0 << false;
    }
    void packageRequestsOfTheDay() {
        QFETCH(bool, option);
        QFETCH(int, daysBack);
        QFETCH(bool, pulses);
        // RecordStatus is left out, so the request is open. The day comes from daysBack: 0 is
        // today at 7, 1 is yesterday at 7.
        insert(c(), row("Inventory.tbPharmaPackageRequest", {{"ChargeSlip", "VZ1"},
                                                             {"RevenueID", "PH"},
                                                             {"IdNum", "26000001"},
                                                             {"RequestDate", day(-daysBack, 7)}}));
        frmPharma& w = open(false, option);
        QCOMPARE(shownNow(w, "lblVZRPBlue"), option);
        QCOMPARE(running(w, "tmrDetectVZRP"), option);
        advance(10000);
        QCOMPARE(shownNow(w, "lblVZRP"), pulses);
        QCOMPARE(shownNow(w, "picVZRP"), pulses);
        // What follows is about quieting a pulse, so the rows that never start one end here.
        if (!pulses) return;
        QVERIFY(!shownNow(w, "lblVZRPBlue"));
        QVERIFY(!running(w, "tmrDetectVZRP") && running(w, "tmrVZRPB"));
        // Processed meanwhile; a click opens the requests and quiets it.
        c().execute(
            QStringLiteral("UPDATE Inventory.tbPharmaPackageRequest SET RecordStatus = 'P', ProcessDate = ?"),
            {day(0, 10)});
        Modals modals;
        // The handler has to be in place before the click, because the click opens the screen
        // modally and comes back only when it has been closed.
        modals.on(QStringLiteral("frmRequestVZRP"), [](ui::Form& f) { click(f, QStringLiteral("cmdExit")); });
        clickOn(w, "lblVZRP");
        VERIFY_MODALS(modals);
        QVERIFY(!shownNow(w, "lblVZRP") && !shownNow(w, "picVZRP") && shownNow(w, "lblVZRPBlue"));
        // Detection has run again by now and found the request processed; left open, it would have
        // pulsed once more.
        advance(10000);
        QVERIFY(!shownNow(w, "lblVZRP"));
    }

    void theReturnedMedicineButtonComesWithTheFirstMinute() {
        insert(c(), row("Inventory.tbPharmaCommunication",
                        {{"CreditMemo", "CM1"}, {"ItemID", "PARA500"}, {"RecordStatus", QVariant()}}));
        frmPharma& w = open();
        // The button has no earlier check: one millisecond before the first minute it is still
        // hidden, although the returned medicine was there before the window opened.
        advance(59999);
        QVERIFY(!shownNow(w, "cmdCommunication"));
        advance(1);
        QVERIFY(shownNow(w, "cmdCommunication"));
        Modals modals;
        modals.on(QStringLiteral("frmListPharmaCommunication"),
                  [](ui::Form& f) { click(f, QStringLiteral("cmdExit")); });
        w.control<QToolButton>(QStringLiteral("cmdCommunication"))->click();
        VERIFY_MODALS(modals);
        // Confirmed: gone at the next minute.
        c().execute(QStringLiteral("UPDATE Inventory.tbPharmaCommunication SET RecordStatus = 'C'"));
        // Closing the list changed nothing in the table; it is the status set above, seen by the
        // check at the second minute, that takes the button away.
        advance(60000);
        QVERIFY(!shownNow(w, "cmdCommunication"));
    }

    // ---- The characters.

    void peedyAnnouncesWhileRequestsWait() {
        request(QStringLiteral("26000001"), QStringLiteral("2W"));
        frmPharma& w = open();
        // The activation has asked already.
        agent::Character* p = peedy(w);
        QVERIFY(p->isVisible());
        QCOMPARE(p->position(), QPoint(0, 600));
        QVERIFY(running(w, "tmrPeedy"));
        // One millisecond before the next check at 10 seconds, so that only the announcement made
        // at the opening has been heard: a greeting and a hint, two sentences.
        advance(9999);
        QCOMPARE(p->said(), (QStringList{kPeedyGreeting, kPeedyHint}));
        QCOMPARE(p->log().mid(0, 3), (QStringList{"Show", "MoveTo 0,600", "Play announce"}));
        QCOMPARE(p->log().last(), QStringLiteral("Play idle1_1"));
        // Every check announces again.
        advance(10000);
        // The check at 10 seconds has added two more sentences; the one at 20 seconds is still a
        // millisecond away.
        QCOMPARE(p->said().size(), 4);
        QVERIFY(!merlin(w)->isVisible());
        // Nothing left: Peedy goes quiet and hidden at the next check.
        serveAll();
        advance(10000);
        QVERIFY(!p->isVisible());
        // The repeating timer stops along with him, so the minute stepped below adds nothing to
        // what he has said.
        QVERIFY(!running(w, "tmrPeedy"));
        QCOMPARE(p->log().mid(p->log().size() - 2), (QStringList{"Stop", "Hide"}));
        advance(60000);
        QCOMPARE(p->said().size(), 4);
    }

    void aDoubleClickOnPeedyOpensTheCategoryWaiting_data() {
        QTest::addColumn<QStringList>("waiting");  // patient ids with open requests
        QTest::addColumn<bool>("separateER");
        QTest::addColumn<QString>("category");  // "" none opened
        // With both kinds waiting, the in-patients come first.
        QTest::newRow("in- and out-patients") << QStringList{"26000001", "26000004B"} << false << "_1";
        QTest::newRow("in-patients") << QStringList{"26000001"} << false << "_1";
        QTest::newRow("out-patients") << QStringList{"26000004B"} << false << "_2";
        QTest::newRow("the emergency room") << QStringList{"26000005B"} << true << "_6";
        QTest::newRow("nothing") << QStringList{} << true << "";
    }
    void aDoubleClickOnPeedyOpensTheCategoryWaiting() {
        QFETCH(QStringList, waiting);
        QFETCH(bool, separateER);
        QFETCH(QString, category);
        for (const QString& id : waiting)
            request(id, id == QLatin1String("26000005B") ? QStringLiteral("ER") : QStringLiteral("2W"));
        frmPharma& w = open(separateER);
        // Moves the tree to a category that no row expects. Otherwise a jump that did nothing
        // could pass because its category was already selected.
        w.treCategory_NodeClick(w.node(QStringLiteral("_4")));
        w.control<QTreeWidget>(QStringLiteral("treCategory"))->setCurrentItem(w.node(QStringLiteral("_4.1")));
        const QString before = selectedCategory(w);
        // With requests waiting, Peedy stands on the screen and gets a real double-click on his
        // window. With none he is hidden and cannot be hit, so the handler is called directly.
        if (peedy(w)->isVisible())
            QTest::mouseDClick(peedy(w)->window(), Qt::LeftButton, {},
                               QPoint(30, peedy(w)->window()->height() - 30));
        else
            w.agtPeedy_DblClick();
        QCOMPARE(selectedCategory(w), category.isEmpty() ? before : category);
        // Peedy's check follows at once.
        QCOMPARE(peedy(w)->isVisible(), !waiting.isEmpty());
        // The watch must still be running after the double-click, or later requests would go
        // unannounced.
        QVERIFY(running(w, "tmrPeedyNotice"));
    }

    void merlinAnnouncesDischargeNoticesUntilTheyAreCleared() {
        notice(QStringLiteral("26000001"));
        frmPharma& w = open();
        agent::Character* m = merlin(w);
        QVERIFY(m->isVisible());
        QCOMPARE(m->position(), QPoint(760, 600));
        QVERIFY(!peedy(w)->isVisible());
        // One millisecond before the first repetition: only the round at the opening, two
        // sentences, has been said.
        advance(19999);
        QCOMPARE(m->said(), (QStringList{kMerlinGreeting, kMerlinHint}));
        // Every 20 seconds between the minute's checks.
        advance(1);
        QCOMPARE(m->log().last(), QStringLiteral("Play announce"));
        // At 40 seconds the rounds of the opening and of 20 seconds are complete, which makes four
        // sentences. The third round has only just begun.
        advance(20000);
        QCOMPARE(m->said().size(), 4);
        // Cleared: at the minute's check Merlin hides, once what he was
        // saying is said, and repeats no more.
        c().execute(QStringLiteral("UPDATE Station.tbDischargeNotice SET ClearDate = ?"), {day(0, 11)});
        // Reaches 60 seconds, where the minute's check finds the notice cleared. The repetition
        // stops, but the check goes on, so that a later notice can still bring Merlin back.
        advance(20000);
        QVERIFY(!running(w, "tmrMerlin"));
        QVERIFY(running(w, "tmrNotice"));
        advance(10000);
        QVERIFY(!m->isVisible());
        QCOMPARE(m->log().last(), QStringLiteral("Hide"));
        const int said = int(m->said().size());
        // Four rounds of two sentences: at the opening and at 20, 40 and 60 seconds. The last is
        // spoken to its end before he hides.
        QCOMPARE(said, 8);
        advance(120000);
        QCOMPARE(m->said().size(), said);
    }

    void aNoticeCountWithoutARowIsNone() {
        notice(QStringLiteral("26000001"));
        // Replaced before open(), since the activation already asks for the count. A notice does
        // wait, so only the missing row can account for Merlin's silence.
        db::ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_LoadDischargeNoticeCount"),
                                   [](db::ProcCall&) {});
        frmPharma& w = open();
        QVERIFY(!merlin(w)->isVisible());
        QVERIFY(!running(w, "tmrMerlin"));
        QVERIFY(running(w, "tmrNotice"));
    }

    void aDoubleClickOnMerlinOpensTheNotices_data() {
        QTest::addColumn<bool>("clear");
        QTest::newRow("a patient cleared") << true;
        QTest::newRow("the list closed") << false;
    }
    void aDoubleClickOnMerlinOpensTheNotices() {
        QFETCH(bool, clear);
        // The patient's master record, with the name; the notice alone holds only the admission
        // number.
        insert(c(), row("Patient_Data.tbMaster",
                        {{"HospNum", "H-26000001"}, {"LastName", "Santos"}, {"FirstName", "Ana"}}));
        notice(QStringLiteral("26000001"));
        frmPharma& w = open();
        Modals modals;
        Messages messages;
        // Runs inside the double-click below, while the notices are open. A QVERIFY failing here
        // leaves only this handler, not the whole test.
        modals.on(QStringLiteral("frmDischargeNotice"), [&, clear](ui::Form& f) {
            // Merlin is silent while the notices are open.
            QVERIFY(!running(w, "tmrNotice") && !running(w, "tmrMerlin"));
            QVERIFY(!merlin(w)->isVisible());
            if (!clear) return click(f, QStringLiteral("cmdClose"));
            auto* list = f.control<QTreeWidget>(QStringLiteral("lvwRequest"));
            // The first entry is made current explicitly, as cmdSelect acts on the selected
            // notice.
            list->setCurrentItem(list->topLevelItem(0));
            click(f, QStringLiteral("cmdSelect"));
        });
        if (clear) {
            // This second screen opens on top of the first, from within cmdSelect, so its handler
            // and the message it ends with must be registered beforehand as well.
            modals.on(QStringLiteral("frmClearPatient"),
                      [](ui::Form& f) { click(f, QStringLiteral("cmdSave")); });
            messages.expect(QStringLiteral("Patient has been cleared for discharge."));
        }
        QTest::mouseDClick(merlin(w)->window(), Qt::LeftButton, {},
                           QPoint(30, merlin(w)->window()->height() - 30));
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        // The pause held while the notices were open must have ended, or Merlin would never speak
        // again.
        QVERIFY(!w.dischargeAnnouncement().paused());
        // The check that follows: no notice left, Merlin stays hidden;
        // otherwise he announces again.
        QVERIFY(running(w, "tmrNotice"));
        QCOMPARE(running(w, "tmrMerlin"), !clear);
        QCOMPARE(merlin(w)->isVisible(), !clear);
        // Less than the 20 seconds of a repetition, so the state seen here is the one left by the
        // check that followed the double-click.
        advance(15000);
        QCOMPARE(merlin(w)->isVisible(), !clear);
    }

    void aFailingCheckIsShownAndTheWatchGoesOn() {
        request(QStringLiteral("26000001"), QStringLiteral("2W"));
        frmPharma& w = open();
        bool failing = true;
        // The procedure reads the flag by reference, so the test can mend it later without
        // registering it again. Once mended, it reports one patient waiting.
        db::ProcedureRegistry::add(QStringLiteral("Inventory.PharmaCsr_Check_Communication_In"),
                                   [&failing](db::ProcCall& call) {
                                       if (failing)
                                           throw AppError(QString(), QStringLiteral("Connection lost"));
                                       call.result = oneRowResult();
                                   });
        db::ProcedureRegistry::add(
            QStringLiteral("Inventory.Pharma_LoadDischargeNoticeCount"),
            [](db::ProcCall&) { throw AppError(QString(), QStringLiteral("Connection lost")); });
        Messages messages;
        ErrorLog log;
        // A whole minute, since the notices are checked only once a minute; the in-patients'
        // detection has failed several times by then.
        advance(60000);
        // No message was expected, so this also proves that a failing check opens no message box
        // over the pharmacist's work.
        VERIFY_MESSAGES(messages);
        // In the pharmacist's words; the checks that failed, in the error
        // log, once each while they keep failing.
        QCOMPARE(text(w, "sbrPharma(2)"), QStringLiteral("Connection lost"));
        // On failure the whole log is printed, so the check that was missing or logged too often
        // can be seen at once.
        QVERIFY2(log.names(QStringLiteral("frmPharma.tmrNotice_Timer")), qPrintable(log.lines().join('\n')));
        // Each check once, though the in-patient one failed every second.
        QVERIFY2(log.lines().size() <= 4, qPrintable(log.lines().join('\n')));
        for (const QString& line : log.lines())
            QVERIFY2(line.startsWith(QStringLiteral("frmPharma.")), qPrintable(line));
        QVERIFY(running(w, "tmrPeedyNotice"));
        QVERIFY(running(w, "tmrNotice"));
        // A failed detection does not count as a find: its timer runs on and the label does not
        // pulse.
        QVERIFY(running(w, "timerDetect"));
        // Once the checks work again the message goes.
        failing = false;
        db::ProcedureRegistry::add(
            QStringLiteral("Inventory.Pharma_LoadDischargeNoticeCount"), [](db::ProcCall& call) {
                // One row holding 0, a proper count of no notices, unlike the missing row of the
                // test above.
                call.result = db::Recordset::fromRows({QStringLiteral("RecCount")}, {{0}});
            });
        // Again a full minute, because the message may go only after the notice check, the slowest
        // of them, has worked as well.
        advance(60000);
        QCOMPARE(text(w, "sbrPharma(2)"), QString());
        QVERIFY(shownNow(w, "lblPendingBlackIn"));
    }

    // On SQLite, a check that finds the data folder held by another program
    // (here a connection of its own that took every file) gives up within
    // a moment, so that the window is not held at every tick: told in the
    // status bar, and gone at the first tick once the files are let go.
    void aCheckFindingTheFolderHeldGivesUp() {
        // The other backends have no data files that another connection could take as a whole.
        if (backend() != db::Backend::SQLite) QSKIP("the files of a SQLite data folder");
        request(QStringLiteral("26000001"), QStringLiteral("2W"));
        frmPharma& w = open();
        const QString name = QStringLiteral("holder");
        {
            // A connection under its own name stays open after this block. The block ends the
            // local handle and the query, as Qt wants none of them left when the connection is
            // removed.
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            holder.setDatabaseName(QDir(tdb->settings().dataFolder).filePath(QStringLiteral("pharmacy.db")));
            QVERIFY(holder.open());
            QSqlQuery q(holder);
            // pharmacy.db is the main file; each of the others is attached under its own name, so
            // that a single transaction covers them all.
            for (const char* file :
                 {"Inventory", "Patient_Data", "Billing", "Build_File", "Station", "password"}) {
                QVERIFY(q.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(QLatin1String(file))));
                q.addBindValue(
                    QDir(tdb->settings().dataFolder).filePath(QLatin1String(file) + QStringLiteral(".db")));
                QVERIFY(q.exec());
            }
            // Takes the exclusive lock on the main and the attached files at once and keeps it
            // until the rollback; until then another connection cannot even read. It comes after
            // open(), which needs the files itself.
            QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        }
        bool held = true;
        const auto release = [&] {
            // Works only the first time: it is called both by the test, to let the files go, and
            // by the guard at the end of the scope.
            if (!std::exchange(held, false)) return;
            {
                // The false asks for the registered connection as it is, without opening it again.
                // This handle too must be gone before removeDatabase.
                QSqlDatabase holder = QSqlDatabase::database(name, false);
                QSqlQuery(holder).exec(QStringLiteral("ROLLBACK"));
                holder.close();
            }
            QSqlDatabase::removeDatabase(name);
        };
        // A failing check returns from the test at once; without the guard the lock would stay and
        // block the tests after it.
        const auto letGo = qScopeGuard(release);
        ErrorLog log;
        QElapsedTimer ticks;
        ticks.start();
        advance(60000);
        // Measured in real time, while the minute before it was only stepped: all its checks
        // together may wait for less than two seconds.
        QVERIFY2(ticks.elapsed() < 2000, "the checks waited for the files");
        // Only the beginning is compared, as the text goes on after "data folder" with something
        // particular to this run.
        QVERIFY2(text(w, "sbrPharma(2)")
                     .startsWith(QStringLiteral(
                         "Another workstation is holding the hospital's files in the data folder ")),
                 qPrintable(text(w, "sbrPharma(2)")));
        QVERIFY(running(w, "timerDetect"));
        QVERIFY(running(w, "tmrNotice"));
        release();
        advance(60000);
        QCOMPARE(text(w, "sbrPharma(2)"), QString());
        QVERIFY(shownNow(w, "lblPendingBlackIn"));
    }

    // ---- The demo hospital.

    void theDemoHospitalShowsEveryIndicatorAndANewRequestIsAnnounced() {
        // prepare() has left the tables empty for this test, judging by the beginning of its name;
        // a new name must keep that beginning.
        tdb->loadDemo();
        QVERIFY(LoadHospitalInfo());
        LoadPharmaSettings();
        // The demo data must switch on both options, or the emergency room and package indicators
        // expected below would not exist.
        QVERIFY(gSeparateER && gPharmaPackageRequest);
        standins::Screens screens;
        frmPharma& w = open(gSeparateER, gPharmaPackageRequest);
        // Requests and a discharge notice wait: both characters speak up.
        QVERIFY(peedy(w)->isVisible());
        QVERIFY(merlin(w)->isVisible());
        // The steps follow the watches' periods: 1 second for the emergency room, 10 in all for
        // the other indicators, and 60 in all for the returned-medicine button.
        advance(1000);
        QVERIFY(shownNow(w, "lblPendingBlackER"));
        advance(9000);
        for (const char* pending : {"lblPendingBlackIn", "lblPendingBlackOut", "lblVZRP", "picVZRP"})
            QVERIFY2(shownNow(w, pending), pending);
        QCOMPARE(text(w, "lblCountInReq"), QStringLiteral("5"));
        advance(50000);
        QVERIFY(shownNow(w, "cmdCommunication"));
        QVERIFY(peedy(w)->said().contains(kPeedyGreeting));
        QVERIFY(merlin(w)->said().contains(kMerlinGreeting));

        // The wards' requests are served; the pharmacist clicks a category.
        serveAll();
        // Selecting the node is enough here to count as a node click: it quiets the in-patients'
        // label and restarts its detection, which then finds nothing.
        w.control<QTreeWidget>(QStringLiteral("treCategory"))->setCurrentItem(w.node(QStringLiteral("_1.1")));
        advance(10000);
        QVERIFY(shownNow(w, "lblPendingBlueIn"));
        QVERIFY(!peedy(w)->isVisible());
        // A ward sends a new request while the window is open: within the
        // poll interval it pulses and Peedy announces it.
        const int said = int(peedy(w)->said().size());
        // Written straight to the table, as from another workstation, so nothing in this window is
        // told of it. Only the checks within the next 10 seconds can find it.
        c().execute(
            QStringLiteral(
                "INSERT INTO Station.tbNurseCommunicationFile (RequestNum, IDNum, HospNum, ItemID, "
                "Quantity, RequestDate, StationID, DepartmentID, PatientType, RecordStatus) "
                "VALUES ('R2609999', '26001006', '00104526', 'PARA500', 10, ?, '2W', 'PH', 'I', NULL)"),
            {day(0, 10, 20)});
        advance(10000);
        QVERIFY(shownNow(w, "lblPendingBlackIn"));
        QCOMPARE(text(w, "lblCountInReq"), QStringLiteral("1"));
        QVERIFY(peedy(w)->isVisible());
        // Peedy needs a moment between appearing and speaking, so the number of his sentences is
        // compared only after 5 more seconds.
        advance(5000);
        QVERIFY(peedy(w)->said().size() > said);
        // Its pulse opens the in-patients, and the patient's request screen.
        gCanProcessRequest = true;
        // The label is pulsing again after the new request, so it answers the click and opens the
        // in-patients.
        clickOn(w, "lblPendingBlackIn");
        QCOMPARE(selectedCategory(w), QStringLiteral("_1"));
    }

private:
    // The answer of a detection that finds one patient waiting; the row's presence is what makes
    // the label pulse.
    static db::Recordset oneRowResult() {
        return db::Recordset::fromRows({QStringLiteral("IDNum")}, {{QStringLiteral("26000001")}});
    }
};

// The class is declared in this .cpp, so its meta-object code has to be included in the same file,
// after the class.
PHARMACY_TEST_MAIN(TestPending)
#include "tst_pending.moc"
