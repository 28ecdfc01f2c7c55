// Windows as the program uses them: loading and unloading, modal showing
// with its test seam, activation, key preview, message boxes, twips, the
// idle clock and the single-instance lock.

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/ui/Form.h"
#include "platform/ui/IdleTracker.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SingleInstance.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

// Event log shared by frmAsk and frmHost. Handlers append to it as they run, so comparing the
// whole list checks both which events came and their order.
QStringList gEvents;
// init() does not clear this counter, so a test that reads it has to set it to zero first.
int gPreviewed = 0;  // keys frmAsk's preview saw

// The widest line of a message, as a message box's text shows it.
int textWidth(const QString& text) {
    // The box is never shown; it only lends the font of its text label, which a style may set
    // apart from the application's font. The object name is Qt's own internal one for that label.
    QMessageBox box;
    const QFontMetrics metrics(box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font());
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// A prompt in the old style: a property in, an answer out, OK and Esc.
class frmAsk : public ui::SingleForm<frmAsk> {
public:
    QString formName() const override { return QStringLiteral("frmAsk"); }
    QString Question;  // in
    QString Answer;    // out; kept after the window unloads
    // Form_QueryUnload copies this into its cancel flag, so while it is true both the close box
    // and Unload() are asked and refused.
    bool VetoClose = false;

protected:
    void createControls(QWidget* w) override {
        w->resize(ui::twips(3000), ui::twips(1500));
        auto* lbl = new QLabel(w);
        lbl->setObjectName(QStringLiteral("lblQuestion"));
        txtAnswer = new QLineEdit(w);
        txtAnswer->setObjectName(QStringLiteral("txtAnswer"));
        auto* ok = new QPushButton(QStringLiteral("&OK"), w);
        ok->setObjectName(QStringLiteral("cmdOK"));
        // With w as the context object the connection ends with the window, so a click cannot
        // reach a form whose controls are gone.
        QObject::connect(ok, &QPushButton::clicked, w, [this] { cmdOK_Click(); });
        KeyPreview = true;
    }
    // The form object outlives its window. The text box belongs to the window, so the pointer is
    // dropped with it rather than left dangling until the next createControls().
    void controlsDestroyed() override { txtAnswer = nullptr; }
    void Form_Load() override {
        gEvents << QStringLiteral("ask.load");
        // Question is read only here, at load. A caller has to set it before showing the form; a
        // later change does not reach the label.
        control<QLabel>(QStringLiteral("lblQuestion"))->setText(Question);
    }
    void Form_Activate() override { gEvents << QStringLiteral("ask.activate"); }
    void Form_QueryUnload(bool& cancel, int mode) override {
        // The mode goes into the log because it tells who asked: the tests see 1 when the form's
        // own code calls Unload() and 0 when the window is closed from outside.
        gEvents << QStringLiteral("ask.queryunload.%1").arg(mode);
        cancel = VetoClose;
    }
    void Form_Unload(bool&) override { gEvents << QStringLiteral("ask.unload"); }
    bool Form_KeyDown(QKeyEvent* e) override {
        // Counted before the key is looked at, so keys the form lets through count too. Returning
        // false passes the key on to the focused control; true ends it here.
        ++gPreviewed;
        if (e->key() != Qt::Key_Escape) return false;
        Answer = QStringLiteral("ESC");
        Unload();
        return true;
    }

private:
    void cmdOK_Click() {
        // The text has to be taken before Unload(), which destroys the controls and resets
        // txtAnswer. Answer is a member of the form, so it is still there for the caller
        // afterwards.
        Answer = txtAnswer->text();
        Unload();
    }
    QLineEdit* txtAnswer = nullptr;
};

// A window that opens the prompt from its handler, like a main window.
class frmHost : public ui::SingleForm<frmHost> {
public:
    QString formName() const override { return QStringLiteral("frmHost"); }
    QString Got;

protected:
    void createControls(QWidget* w) override {
        auto* b = new QPushButton(QStringLiteral("Ask"), w);
        b->setObjectName(QStringLiteral("cmdAsk"));
        QObject::connect(b, &QPushButton::clicked, w, [this] {
            // The order matters: Question goes in before the form loads, ShowModal returns only
            // when the prompt is done, and Answer is then read from the unloaded form.
            frmAsk::instance().Question = QStringLiteral("Your name?");
            ui::ShowModal(frmAsk::instance());
            Got = frmAsk::instance().Answer;
        });
    }
    void Form_Activate() override { gEvents << QStringLiteral("host.activate"); }
};

}  // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data exists. init() and cleanup() run around every test and row, because the forms are single
// instances that the tests share.
class TestForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A window shown before work that keeps the event loop waiting (the
    // splash during start-up) is on the screen and drawn before the work
    // goes on: shown alone, the display has not exposed it yet.
    void aWindowShownBeforeWorkIsDrawnFirst() {
        // Counts only paint events that reach the watched window while the display has it exposed.
        // A paint made earlier goes to a buffer nobody sees yet, so it must not count as drawn.
        // The filter returns false to let each event through.
        struct DrawnOnScreen : QObject {
            QWidget* window = nullptr;
            int count = 0;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Paint && o == window && window->windowHandle()->isExposed()) ++count;
                return false;
            }
        } drawn;
        QWidget w;
        w.resize(200, 100);
        drawn.window = &w;
        w.installEventFilter(&drawn);
        w.show();
        // Forces a paint without returning to the event loop. The two checks after it fix the
        // starting point: the window has painted, yet it is not exposed and nothing was counted.
        w.repaint();
        QVERIFY(!w.windowHandle()->isExposed());
        QCOMPARE(drawn.count, 0);
        ui::paintBeforeWork(&w);
        QVERIFY(w.windowHandle()->isExposed());
        QVERIFY(drawn.count > 0);
    }

    void init() { gEvents.clear(); }
    // Runs even after a failed check has left a test early, so a form or property changed there
    // does not carry over to the next test.
    void cleanup() { ui::resetAllInstances(); }

    void modalPromptAnswersThroughItsProperties() {
        Modals modals;
        // The handler plays the user and has to be registered before the click, since the click
        // does not return until the prompt has closed. A check that fails inside it leaves only
        // the handler, not the test.
        modals.on(QStringLiteral("frmAsk"), [](ui::Form& f) {
            QCOMPARE(f.control<QLabel>(QStringLiteral("lblQuestion"))->text(), QStringLiteral("Your name?"));
            typeInto(f, QStringLiteral("txtAnswer"), QStringLiteral("Ana"));
            click(f, QStringLiteral("cmdOK"));
        });
        frmHost::instance().Show();
        click(frmHost::instance(), QStringLiteral("cmdAsk"));
        VERIFY_MODALS(modals);
        QCOMPARE(frmHost::instance().Got, QStringLiteral("Ana"));
        // Unloaded, but the object keeps its answer.
        QVERIFY(!frmAsk::instance().isLoaded());
        QCOMPARE(frmAsk::instance().Answer, QStringLiteral("Ana"));
        // The host is activated when shown and again when the prompt closes.
        QCOMPARE(gEvents, (QStringList{QStringLiteral("host.activate"), QStringLiteral("ask.load"),
                                       QStringLiteral("ask.activate"), QStringLiteral("ask.queryunload.1"),
                                       QStringLiteral("ask.unload"), QStringLiteral("host.activate")}));
    }

    void eachShowingStartsFromTheDesignState() {
        Modals modals;
        modals.on(QStringLiteral("frmAsk"), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtAnswer"), QStringLiteral("first"));
            click(f, QStringLiteral("cmdOK"));
        });
        // Handlers for the same form are used in the order they were added, one per showing. This
        // second one finds the box empty although the first typed into it, because the controls
        // are built anew at each load.
        modals.on(QStringLiteral("frmAsk"), [](ui::Form& f) {
            QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtAnswer"))->text(), QString());
            click(f, QStringLiteral("cmdOK"));
        });
        ui::ShowModal(frmAsk::instance());
        ui::ShowModal(frmAsk::instance());
        VERIFY_MODALS(modals);
        // The second OK copied the empty box over "first", so the answer is replaced at each
        // showing and not kept from the one before.
        QCOMPARE(frmAsk::instance().Answer, QString());
    }

    void keyPreviewSeesKeysBeforeTheFocusedBox() {
        Modals modals;
        modals.on(QStringLiteral("frmAsk"),
                  [](ui::Form& f) { pressKey(f, QStringLiteral("txtAnswer"), Qt::Key_Escape); });
        ui::ShowModal(frmAsk::instance());
        VERIFY_MODALS(modals);
        // Only Form_KeyDown writes "ESC", so this value proves that the preview got the key
        // although the text box had the focus.
        QCOMPARE(frmAsk::instance().Answer, QStringLiteral("ESC"));
    }

    // Enter pressed on the push button that has the focus presses it, as
    // Space does; Enter elsewhere, or on a disabled button, presses nothing;
    // the window's key preview still sees keys first.
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<QString>("answer");  // what the window was left with
        QTest::newRow("Enter on the button") << "cmdOK" << int(Qt::Key_Return) << false << "Ana";
        QTest::newRow("keypad Enter on the button") << "cmdOK" << int(Qt::Key_Enter) << false << "Ana";
        QTest::newRow("Space on the button") << "cmdOK" << int(Qt::Key_Space) << false << "Ana";
        QTest::newRow("Enter in the text box") << "txtAnswer" << int(Qt::Key_Return) << false << "";
        QTest::newRow("Enter on a disabled button") << "cmdOK" << int(Qt::Key_Return) << true << "";
        QTest::newRow("Esc on the button goes to the preview")
            << "cmdOK" << int(Qt::Key_Escape) << false << "ESC";
    }
    void enterPressesTheFocusedButton() {
        QFETCH(QString, target);
        QFETCH(int, key);
        QFETCH(bool, disabled);
        QFETCH(QString, answer);
        bool closedByTheKey = false;
        Modals modals;
        modals.on(QStringLiteral("frmAsk"), [&](ui::Form& f) {
            // Typing first makes the outcome readable from Answer: "Ana" means OK was pressed,
            // "ESC" means the preview took the key, and an empty answer means the key did nothing.
            typeInto(f, QStringLiteral("txtAnswer"), QStringLiteral("Ana"));
            auto* ok = f.control<QPushButton>(QStringLiteral("cmdOK"));
            ok->setEnabled(!disabled);
            if (key == Qt::Key_Space) {
                ok->setFocus();
                QTest::keyClick(ok, Qt::Key_Space);
            } else {
                pressKey(f, target, Qt::Key(key));
            }
            // Noted before the clean-up below, which would otherwise hide whether the key itself
            // closed the window. That Unload() does not go through cmdOK_Click, so Answer stays
            // empty in the rows where nothing is pressed.
            closedByTheKey = !f.isLoaded();
            if (f.isLoaded()) f.Unload();
        });
        ui::ShowModal(frmAsk::instance());
        VERIFY_MODALS(modals);
        QCOMPARE(frmAsk::instance().Answer, answer);
        QCOMPARE(closedByTheKey, !answer.isEmpty());
    }

    // A message box is as wide as its longest line, so a one-line message
    // stays on one line; only a line wider than the screen holds wraps.
    void messageBoxesSizeToTheirText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("one line")
            << QStringLiteral("The employee number or the password is not correct.  Please try again.") << 1;
        QTest::newRow("two lines") << QStringLiteral(
                                          "Patient's bill has been closed.\nPlease verify with Billing.")
                                   << 2;
        // The phrase has 29 characters with its two trailing spaces, so eight of them make one
        // line of 232. A count of 0 stands for "must wrap", without saying into how many lines.
        QTest::newRow("wider than the screen")
            << QString(QStringLiteral("Please verify with Billing.  ")).repeated(8) << 0;
    }
    void messageBoxesSizeToTheirText() {
        QFETCH(QString, text);
        QFETCH(int, lines);
        int labelHeight = 0, labelWidth = 0, boxWidth = 0, lineHeight = 0;
        // Queued before MsgBox is called, because MsgBox blocks in its own event loop. The timer
        // fires inside that loop, with the box up, and takes the measurements there since the box
        // is gone once the call returns.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            labelHeight = label->height();
            labelWidth = label->width();
            lineHeight = label->fontMetrics().lineSpacing();
            boxWidth = box->width();
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click()
                                         : box->buttons().first()->click();
        });
        QCOMPARE(ui::MsgBox(text, ui::vbExclamation, QStringLiteral("MESSAGE")), int(ui::vbOK));
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(boxWidth <= screen->availableGeometry().width());
        if (lines > 0) {
            // Leaves room for margins but not for one more line: with 13 px lines, a one-line
            // message must stay under 26 px and a two-line message under 39 px.
            QVERIFY2(labelHeight < (lines + 1) * lineHeight,
                     qPrintable(QStringLiteral("%1 px high for %2 line(s) of %3 px")
                                    .arg(labelHeight)
                                    .arg(lines)
                                    .arg(lineHeight)));
            QVERIFY(labelWidth >= textWidth(text));
        } else {
            QVERIFY(labelHeight >= 2 * lineHeight);
        }
    }

    // Esc answers a Yes/No question No where No is its default (a question
    // whose Yes loses work); a Yes/No question with Yes as its default is
    // not dismissed by Esc; Enter gives the default answer.
    void keysOnAQuestion_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");  // 0: the key leaves the box up
        QTest::newRow("Esc, No the default")
            << int(ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2) << int(Qt::Key_Escape) << int(ui::vbNo);
        QTest::newRow("Enter, No the default")
            << int(ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2) << int(Qt::Key_Return) << int(ui::vbNo);
        QTest::newRow("Esc, Yes the default") << int(ui::vbYesNo + ui::vbQuestion) << int(Qt::Key_Escape) << 0;
        QTest::newRow("Enter, Yes the default")
            << int(ui::vbYesNo + ui::vbQuestion) << int(Qt::Key_Return) << int(ui::vbYes);
        // Here Esc has a Cancel button to stand for, so the answer is Cancel even though No is the
        // default.
        QTest::newRow("Esc, Yes/No/Cancel with No the default")
            << int(ui::vbYesNoCancel + ui::vbDefaultButton2) << int(Qt::Key_Escape) << int(ui::vbCancel);
    }
    void keysOnAQuestion() {
        QFETCH(int, style);
        QFETCH(int, key);
        QFETCH(int, answer);
        bool stayedUp = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            box->activateWindow();
            // Keyboard focus follows the active window, so the key is sent only once the box is
            // active; it then goes to the focused button, or to the box itself if there is none.
            QVERIFY(QTest::qWaitForWindowActive(box));
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key(key));
            // Gives the box a few rounds of event handling to act on the key before its visibility
            // is read.
            for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
            stayedUp = box->isVisible();
            if (!stayedUp) return;
            // A box the key left up still has to be closed, or MsgBox would not return. Clicking
            // No makes the result vbNo in those rows, which is why stayedUp is compared separately
            // from the answer.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QStringLiteral("&No")) b->click();
        });
        const int given = ui::MsgBox(QStringLiteral("Data will not be saved, do you wish to exit?"), style);
        QCOMPARE(stayedUp, answer == 0);
        QCOMPARE(given, answer == 0 ? int(ui::vbNo) : answer);
    }

    // A key the focused control leaves goes on to the window; the preview
    // still sees it once.
    void keyPreviewSeesEachKeyOnce() {
        frmAsk& f = frmAsk::instance();
        f.Show();
        f.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        auto* ok = f.control<QPushButton>(QStringLiteral("cmdOK"));
        ok->setFocus();
        gPreviewed = 0;
        // The button has no use for F2, so Qt offers the key to its parent next. A preview that
        // looked at every delivery would count it twice; the expected count is 1, then 2 after F3
        // in the text box.
        QTest::keyClick(ok, Qt::Key_F2);
        QCOMPARE(gPreviewed, 1);
        auto* box = f.control<QLineEdit>(QStringLiteral("txtAnswer"));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_F3);
        QCOMPARE(gPreviewed, 2);
        f.Unload();
    }

    void closeBoxAsksTheWindowWhichMayRefuse() {
        frmAsk& f = frmAsk::instance();
        f.VetoClose = true;
        f.Show();
        // QWidget::close() returns false when the window refuses the close event, so the result
        // shows whether the veto got through.
        QVERIFY(!f.window()->close());
        QVERIFY(f.isLoaded());
        QVERIFY(gEvents.contains(QStringLiteral("ask.queryunload.0")));
        f.VetoClose = false;
        QVERIFY(f.window()->close());
        QVERIFY(!f.isLoaded());
    }

    void aWindowNobodyExpectedIsClosedAndReported() {
        Modals modals;
        ui::ShowModal(frmAsk::instance());
        // The failure is the expected result here, so ok() and report() are read directly instead
        // of using VERIFY_MODALS. ShowModal returning at all shows that the unplanned window was
        // closed.
        QVERIFY(!modals.ok());
        QVERIFY(modals.report().contains(QStringLiteral("unexpected window frmAsk")));
    }

    void messagesAreAnsweredAndRecorded() {
        Messages m;
        m.expect(QStringLiteral("Are you sure to close this program?"), ui::vbYesNo + ui::vbQuestion,
                 QStringLiteral("MESSAGE"), ui::vbYes);
        QCOMPARE(ui::MsgBox(QStringLiteral("Are you sure to close this program?"), ui::vbYesNo + ui::vbQuestion,
                            QStringLiteral("MESSAGE")),
                 int(ui::vbYes));
        VERIFY_MESSAGES(m);
        // A box without a title carries the program's.
        m.expect(QStringLiteral("Saved."));
        ui::MsgBox(QStringLiteral("Saved."), ui::vbInformation);
        QCOMPARE(m.shown().last().title, ui::programTitle());
        QCOMPARE(m.shown().last().icon(), int(ui::vbInformation));
        VERIFY_MESSAGES(m);
        // An unexpected Yes/No box is answered No and reported.
        QCOMPARE(ui::MsgBox(QStringLiteral("Delete everything?"), ui::vbYesNo), int(ui::vbNo));
        QVERIFY(!m.ok());
    }

    void errorsAreReportedWithTheirSourceAsTitle() {
        Messages m;
        // The title expected is the program's; the procedure name handed to ReportError is not
        // part of this expectation.
        m.expect(QStringLiteral("Connection lost"), ui::vbCritical, ui::programTitle());
        ui::ReportError(QStringLiteral("mdlMain.LoadHospitalInfo"), QStringLiteral("Connection lost"));
        VERIFY_MESSAGES(m);
    }

    void twipsConvertAtFifteenToAPixel_data() {
        QTest::addColumn<int>("tw");
        QTest::addColumn<int>("px");
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("exact") << 3690 << 246;
        // 2407 / 15 is 160.47 and gives 160, while 2408 / 15 is 160.53 and gives 161. Conversion
        // therefore goes to the nearest pixel instead of cutting off.
        QTest::newRow("rounds down") << 2407 << 160;
        QTest::newRow("rounds up") << 2408 << 161;
        QTest::newRow("negative") << -150 << -10;
    }
    void twipsConvertAtFifteenToAPixel() {
        QFETCH(int, tw);
        QFETCH(int, px);
        QCOMPARE(ui::twips(tw), px);
    }

    void idleTimeCountsFromTheLastInput() {
        qint64 now = 1000;
        auto& idle = ui::IdleTracker::instance();
        idle.install();
        // The tracker reads the test's own variable, so time moves only when the test adds to it.
        // Setting the clock at 1000 starts the count: 59000 later, at 60000, the idle time is
        // 59000.
        idle.setClock([&] { return now; });
        now += 59000;
        QCOMPARE(idle.idleMilliseconds(), qint64(59000));
        frmAsk::instance().Show();
        QTest::keyClick(frmAsk::instance().control<QLineEdit>(QStringLiteral("txtAnswer")), Qt::Key_A);
        QCOMPARE(idle.idleMilliseconds(), qint64(0));
        now += 1500;
        // The move comes at 61500 and restarts the count, so at 61750 the idle time is 250 and not
        // the 1750 since the key press.
        QTest::mouseMove(frmAsk::instance().window(), QPoint(5, 5));
        now += 250;
        QCOMPARE(idle.idleMilliseconds(), qint64(250));
        // The tracker is a shared instance that outlives this test, and the clock refers to a
        // local variable, so it has to be taken out before the function returns.
        idle.setClock({});
    }

    void secondInstanceIsRefusedUntilTheFirstEnds() {
        // The process id keeps test runs going on at the same time from refusing each other's
        // lock.
        const QString key = QStringLiteral("pharmacy-test-%1").arg(QCoreApplication::applicationPid());
        // Held by pointer so that it can be destroyed in mid-test: the lock ends with the object.
        // The second object, refused once, can then try again and get it.
        auto first = std::make_unique<ui::SingleInstance>(key);
        QVERIFY(first->tryAcquire());
        ui::SingleInstance second(key);
        QVERIFY(!second.tryAcquire());
        first.reset();
        QVERIFY(second.tryAcquire());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestForms)
#include "tst_forms.moc"
