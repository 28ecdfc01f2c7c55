// What every window gets from the shared window code, each on a small
// window of the test's own: the program's font, captions fitted to their
// controls (widened into free room, or elided with the whole caption as
// tool tip), the access key of a label giving the focus to the control
// after it, a button's access key pressing it from any box, a modal window
// centred on its opener, Esc closing a dialog once, message boxes wide
// enough for their whole title, and the keys and clicks made while the
// program waits for the database server taken afterwards as they were made.

#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/db/ServerWait.h"
#include "platform/ui/AccessKeys.h"
#include "platform/ui/Captions.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ServerWaitView.h"
#include "tests/support/KeyHands.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

// A window whose controls the test builds, with hooks for its events.
template <int N>
class frmTrial : public ui::SingleForm<frmTrial<N>> {
public:
    QString formName() const override { return QStringLiteral("frmTrial%1").arg(N); }
    std::function<void(QWidget*)> build;
    std::function<void(bool&)> queryUnload;
    std::function<bool(QKeyEvent*)> keyDown;
    int queryUnloads = 0;

protected:
    void createControls(QWidget* w) override {
        if (build) build(w);
        this->KeyPreview = bool(keyDown);
    }
    bool Form_KeyDown(QKeyEvent* event) override { return keyDown && keyDown(event); }
    void Form_QueryUnload(bool& cancel, int) override {
        ++queryUnloads;
        if (queryUnload) queryUnload(cancel);
    }
};
using Owner = frmTrial<1>;
using Dialog = frmTrial<2>;

QLabel* label(QWidget* parent, const QString& name, const QString& text, QRect place) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(place);
    return l;
}

QLineEdit* box(QWidget* parent, const QString& name, QRect place) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setGeometry(place);
    return b;
}

// The dialog the keys typed while the program waits open: one box, txtBox.
Dialog& dialogWithABox() {
    Dialog& d = Dialog::instance();
    d.build = [](QWidget* w) {
        w->resize(200, 60);
        box(w, QStringLiteral("txtBox"), QRect(10, 10, 100, 20));
    };
    return d;
}

// The label as it is drawn.
QImage drawn(QWidget* w) {
    return w->grab().toImage();
}

// The same caption drawn by a label wide enough for it, in the same place
// of a label of the same size.
QImage drawnAlone(QWidget* parent, const QString& text, QSize size) {
    QLabel reference(text, parent);
    reference.resize(size);
    reference.show();
    return reference.grab().toImage();
}

// What the user does while the program waits for the database server, as
// the system hands it to the window meanwhile: keys (a name per key: "F2",
// "Esc", "Return", a letter or digit, "Alt+" before a letter) and, for
// "click", a click on the window's button cmdGo.
void userMeanwhile(QWidget* window, const QStringList& keys) {
    whileTheProgramWaits(window, [window = QPointer<QWidget>(window), keys](QWindow* handle) {
        for (QString k : keys) {
            if (k == QLatin1String("click")) {
                auto* go = window->findChild<QPushButton*>(QStringLiteral("cmdGo"));
                QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, go->geometry().center());
                continue;
            }
            const bool alt = k.startsWith(QLatin1String("Alt+"));
            if (alt) k = k.mid(4);
            const Qt::Key key = k == QLatin1String("F2")       ? Qt::Key_F2
                                : k == QLatin1String("F3")     ? Qt::Key_F3
                                : k == QLatin1String("F4")     ? Qt::Key_F4
                                : k == QLatin1String("F5")     ? Qt::Key_F5
                                : k == QLatin1String("Esc")    ? Qt::Key_Escape
                                : k == QLatin1String("Return") ? Qt::Key_Return
                                                               : Qt::Key(k.at(0).toUpper().unicode());
            QTest::keyClick(handle, key, alt ? Qt::AltModifier : Qt::NoModifier);
        }
    });
}

}  // namespace

class tst_windowmanners : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() {
        ui::setModalHandler({});
        ui::resetAllInstances();
    }

    // The layouts are measured for a font of Arial's metrics at 11 pixels.
    void theProgramFontHasTheLayoutsMetrics() {
        const QFontInfo used(QApplication::font());
        QCOMPARE(used.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(used.pixelSize(), 11);
        // Arial's advance widths: "Hospital No." is 11155 font units of 2048
        // to the em, 60 pixels at this size.
        QCOMPARE(QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Hospital No.")), 60);
    }

    // A box that no test answers fails the test with its text at once, and
    // is answered as a user in a hurry would, instead of standing until the
    // test is killed.
    void aBoxNobodyAnswersFailsTheTestAtOnce_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("answer");
        QTest::newRow("OK") << int(ui::vbCritical) << int(ui::vbOK);
        QTest::newRow("OK, Cancel") << int(ui::vbOKCancel) << int(ui::vbCancel);
        QTest::newRow("Yes, No") << int(ui::vbYesNo + ui::vbQuestion) << int(ui::vbNo);
        QTest::newRow("Yes, No, Cancel") << int(ui::vbYesNoCancel) << int(ui::vbCancel);
    }
    void aBoxNobodyAnswersFailsTheTestAtOnce() {
        QFETCH(int, style);
        QFETCH(int, answer);
        const QString prompt = QStringLiteral("canceling statement due to statement timeout");
        QEXPECT_FAIL("", "the box below is shown with no answer planned", Continue);
        const int given = ui::MsgBox(prompt, style, QStringLiteral("Report"));
        QCOMPARE(given, answer);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(testsupport::unansweredBoxes().last(),
                 QStringLiteral("a message box nobody answers: \"%1\" (title \"Report\")").arg(prompt));
        // A test's own Messages answers the boxes it expects, and the net is
        // back once it goes.
        {
            testsupport::Messages messages;
            messages.expect(QStringLiteral("Saved."));
            QCOMPARE(ui::MsgBox(QStringLiteral("Saved.")), int(ui::vbOK));
            VERIFY_MESSAGES(messages);
        }
        const qsizetype before = testsupport::unansweredBoxes().size();
        QEXPECT_FAIL("", "the box below is shown with no answer planned", Continue);
        QCOMPARE(ui::MsgBox(QStringLiteral("Once more."), style), answer);
        QCOMPARE(testsupport::unansweredBoxes().size(), before + 1);
    }

    // Every box is at least as wide as the window manager's title bar needs
    // to show its whole title, within the screen.  The reference is the
    // desktop the screens are walked on (openbox): the title in DejaVu Sans
    // Bold 8 pt, and 106 pixels beside it for the window's icon and its
    // three buttons; a narrower box has its title cut ("Pharmac...
    // spensing").  A title wider than the screen gets all the room there is.
    void messageBoxesHoldTheirWholeTitle_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("title");  // empty: the program's title
        QTest::newRow("a short question under the program's title")
            << QStringLiteral("Are you sure to delay this item?") << int(ui::vbYesNo + ui::vbQuestion)
            << QString();
        QTest::newRow("a failure under its procedure's name")
            << QStringLiteral("Invalid use of Null") << int(ui::vbCritical)
            << QStringLiteral("frmCommEntryOP.cmdPrintPrescription_Click");
        QTest::newRow("three buttons under a window's caption")
            << QStringLiteral("Save?") << int(ui::vbYesNoCancel + ui::vbQuestion)
            << QStringLiteral("Communication File Entry ( OUT-PATIENT )");
        QTest::newRow("a one-letter message")
            << QStringLiteral("!") << int(ui::vbOKOnly) << QStringLiteral("MESSAGE");
        QTest::newRow("a title wider than the screen")
            << QStringLiteral("Saved.") << int(ui::vbInformation)
            << QString(QStringLiteral("Pharmacy Dispensing ")).repeated(60);
    }
    void messageBoxesHoldTheirWholeTitle() {
        QFETCH(QString, text);
        QFETCH(int, style);
        QFETCH(QString, title);
        QString shownTitle;
        int boxWidth = 0;
        testsupport::RealMessageBoxes real;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownTitle = box->windowTitle();
            boxWidth = box->width();
            box->buttons().last()->click();
        });
        ui::MsgBox(text, style, title);
        const QString whole = title.isEmpty() ? ui::programTitle() : title;
        QCOMPARE(shownTitle, whole);
        QFont titleFont(QStringLiteral("DejaVu Sans"), 8);
        titleFont.setBold(true);
        const int titleBar = QFontMetrics(titleFont).horizontalAdvance(whole) + 106;
        // Within the screen: Qt makes no message box wider than the screen,
        // nor, on a screen wider than 1024 pixels, wider than 800 to 1000.
        const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
        const int room = qMin(screenWidth, 800);
        QVERIFY2(
            boxWidth >= qMin(titleBar, room),
            qPrintable(QStringLiteral("%1 px wide; its title bar needs %2 px").arg(boxWidth).arg(titleBar)));
        QVERIFY(boxWidth <= screenWidth);
    }

    // A caption too wide for its control: widened into the free room beside
    // it (towards its alignment's open side first, else to the other side
    // too), and only where the window has no such room drawn elided with the
    // whole caption as tool tip while its text stays as set.  A caption
    // that fits again loses the tool tip it got.
    void captionsFitTheirControls_data() {
        QTest::addColumn<Qt::Alignment>("align");
        QTest::addColumn<int>("neighbourX");  // -1: none
        QTest::addColumn<int>("otherX");      // a second box; -1: none
        QTest::addColumn<bool>("widened");
        QTest::newRow("left aligned, room to the right") << Qt::Alignment(Qt::AlignLeft) << -1 << -1 << true;
        QTest::newRow("left aligned, a box right after, room before")
            << Qt::Alignment(Qt::AlignLeft) << 202 << -1 << true;
        QTest::newRow("left aligned, boxes on both sides")
            << Qt::Alignment(Qt::AlignLeft) << 202 << 130 << false;
        QTest::newRow("right aligned, room to the left")
            << Qt::Alignment(Qt::AlignRight) << 202 << -1 << true;
        QTest::newRow("right aligned, a box right before, room after")
            << Qt::Alignment(Qt::AlignRight) << 130 << -1 << true;
        QTest::newRow("right aligned, boxes on both sides")
            << Qt::Alignment(Qt::AlignRight) << 130 << 202 << false;
    }
    void captionsFitTheirControls() {
        QFETCH(Qt::Alignment, align);
        QFETCH(int, neighbourX);
        QFETCH(int, otherX);
        QFETCH(bool, widened);
        const QString caption = QStringLiteral("Patient/Business Name");
        Owner& f = Owner::instance();
        f.build = [&](QWidget* w) {
            w->resize(300, 100);
            label(w, QStringLiteral("lblName"), caption, QRect(150, 10, 50, 14))
                ->setAlignment(align | Qt::AlignVCenter);
            if (neighbourX >= 0) box(w, QStringLiteral("txtName"), QRect(neighbourX, 8, 18, 20));
            if (otherX >= 0) box(w, QStringLiteral("txtOther"), QRect(otherX, 8, 18, 20));
        };
        f.Show();
        auto* l = f.control<QLabel>(QStringLiteral("lblName"));
        const int needed = l->fontMetrics().horizontalAdvance(caption);
        QCOMPARE(l->text(), caption);
        if (widened) {
            QVERIFY2(l->width() >= needed, qPrintable(QString::number(l->width())));
            QVERIFY(!l->geometry().intersects(QRect(neighbourX, 8, 18, 20)) || neighbourX < 0);
            // It still covers where it was put.
            QVERIFY(l->geometry().contains(QRect(150, 10, 50, 14)));
            QCOMPARE(l->toolTip(), QString());
            return;
        }
        QCOMPARE(l->geometry(), QRect(150, 10, 50, 14));
        const QImage elided = drawn(l);
        QCOMPARE(l->toolTip(), caption);
        // Drawn elided from its start: what the label draws is the elided
        // caption drawn plainly, not the cut whole caption.
        const QString shortened = l->fontMetrics().elidedText(caption, Qt::ElideRight, l->width());
        QVERIFY(shortened.endsWith(QChar(0x2026)));
        QCOMPARE(elided, drawnAlone(f.window(), shortened, l->size()));
        // Short text fits again: the tool tip goes, the label draws itself.
        l->setText(QStringLiteral("Name"));
        drawn(l);
        QCOMPARE(l->toolTip(), QString());
        // A tool tip of the window's own is never taken away.
        l->setToolTip(QStringLiteral("the buyer"));
        l->setText(caption);
        drawn(l);
        QCOMPARE(l->toolTip(), QStringLiteral("the buyer"));
    }

    // A row of command buttons makes room for a caption too long for its
    // button: the row takes the free room to its right (as far from the
    // window's edge as it starts from the other), then what the other
    // buttons spare beyond their own captions; the gaps stay, a hidden
    // button keeps its width, every caption shows whole.  Where the row
    // cannot make room nothing moves and the caption is elided.
    void aButtonRowMakesRoomForItsCaptions_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QStringList>("captions");  // "" : a hidden button
        QTest::addColumn<int>("boxX");              // a box after the row; -1: none
        QTest::addColumn<bool>("fitted");
        const QString longOne = QStringLiteral("List of Posted Medicines");
        QTest::newRow("room to the right") << 400 << QStringList{longOne, "Save", "Exit"} << -1 << true;
        QTest::newRow("no room to the right, the others spare")
            << 320 << QStringList{longOne, "Save", "Exit"} << -1 << true;
        QTest::newRow("a box after the row, the others spare")
            << 500 << QStringList{longOne, "Save", "Exit"} << 320 << true;
        QTest::newRow("a hidden button moves with the row")
            << 420 << QStringList{longOne, "", "Exit"} << -1 << true;
        QTest::newRow("no room anywhere") << 320 << QStringList{longOne, longOne, longOne} << -1 << false;
    }
    void aButtonRowMakesRoomForItsCaptions() {
        QFETCH(int, windowWidth);
        QFETCH(QStringList, captions);
        QFETCH(int, boxX);
        QFETCH(bool, fitted);
        Owner& f = Owner::instance();
        QList<QRect> designed;
        f.build = [&](QWidget* w) {
            w->resize(windowWidth, 60);
            for (int i = 0; i < captions.size(); ++i) {
                auto* b =
                    new QPushButton(captions.at(i).isEmpty() ? QStringLiteral("Hidden") : captions.at(i), w);
                b->setObjectName(QStringLiteral("cmd%1").arg(i));
                designed << QRect(8 + i * 102, 20, 100, 25);
                b->setGeometry(designed.last());
                if (captions.at(i).isEmpty()) b->hide();
            }
            if (boxX >= 0) box(w, QStringLiteral("txtAfter"), QRect(boxX, 22, 60, 20));
        };
        f.Show();
        QList<QPushButton*> row;
        for (int i = 0; i < captions.size(); ++i)
            row << f.control<QPushButton>(QStringLiteral("cmd%1").arg(i));
        if (!fitted) {
            for (int i = 0; i < row.size(); ++i) QCOMPARE(row.at(i)->geometry(), designed.at(i));
            drawn(row.first());
            QVERIFY(row.first()->toolTip().startsWith(captions.first()));
            return;
        }
        const int limit = boxX >= 0 ? boxX : windowWidth - 8;
        for (int i = 0; i < row.size(); ++i) {
            QPushButton* b = row.at(i);
            const QRect g = b->geometry();
            QCOMPARE(g.y(), 20);
            QCOMPARE(g.height(), 25);
            QVERIFY2(g.right() < limit,
                     qPrintable(QStringLiteral("%1 ends at %2").arg(b->objectName()).arg(g.right())));
            if (i > 0) QCOMPARE(g.x() - row.at(i - 1)->geometry().right(), 3);
            if (b->isHidden()) {
                QCOMPARE(g.width(), 100);
                continue;
            }
            const int text = b->fontMetrics().horizontalAdvance(ui::shownCaption(b->text()));
            QVERIFY2(
                text <= g.width() - 6,
                qPrintable(
                    QStringLiteral("%1 is %2 wide for %3").arg(b->objectName()).arg(g.width()).arg(text)));
            drawn(b);
            QCOMPARE(b->toolTip(), QString());
        }
    }

    // A label's access key gives the focus to the control after it in the
    // tab order (skipping other labels and what takes no focus); the "&"
    // is never drawn, "&&" draws one "&"; a label whose caption has an "&"
    // but nothing to give the focus to draws it the same way.
    void aLabelsAccessKeyFocusesTheControlAfterIt() {
        Owner& f = Owner::instance();
        f.build = [](QWidget* w) {
            w->resize(400, 120);
            box(w, QStringLiteral("txtFirst"), QRect(10, 40, 80, 20));
            label(w, QStringLiteral("lblAdmission"), QStringLiteral("&Admission No."), QRect(10, 10, 90, 14));
            label(w, QStringLiteral("lblNote"), QStringLiteral("note"), QRect(110, 10, 40, 14));
            auto* info = label(w, QStringLiteral("lblInfo"), QStringLiteral("info"), QRect(110, 40, 40, 14));
            info->setFocusPolicy(Qt::NoFocus);
            box(w, QStringLiteral("txtAdmission"), QRect(160, 10, 80, 20));
            box(w, QStringLiteral("txtOther"), QRect(160, 40, 80, 20));
            label(w, QStringLiteral("lblLast"), QStringLiteral("Dosage && &Route"), QRect(250, 10, 120, 14));
        };
        f.Show();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        auto* admission = f.control<QLabel>(QStringLiteral("lblAdmission"));
        QCOMPARE(admission->buddy(), f.control<QWidget>(QStringLiteral("txtAdmission")));
        f.control<QWidget>(QStringLiteral("txtFirst"))->setFocus();
        QTest::keyClick(f.window(), Qt::Key_A, Qt::AltModifier);
        settle();
        QCOMPARE(focusName(), QStringLiteral("txtAdmission"));
        // Drawn without its "&": not as the literal caption would be.
        QVERIFY(drawn(admission) !=
                drawnAlone(f.window(), QStringLiteral("&&Admission No."), admission->size()));
        // Nothing follows the last label: its caption is drawn as a label
        // with a buddy draws it, "&&" as "&" and no "&" before "Route".
        auto* last = f.control<QLabel>(QStringLiteral("lblLast"));
        QCOMPARE(last->buddy(), nullptr);
        QLabel withBuddy(QStringLiteral("Dosage && &Route"), f.window());
        withBuddy.setBuddy(f.control<QWidget>(QStringLiteral("txtOther")));
        withBuddy.resize(last->size());
        withBuddy.show();
        QCOMPARE(drawn(last), withBuddy.grab().toImage());
        QLabel literal(QStringLiteral("Dosage & &Route"), f.window());
        literal.resize(last->size());
        literal.show();
        QVERIFY(drawn(last) != literal.grab().toImage());
    }

    // A button's access key presses it from a text box that has the focus;
    // where a frame has the same key, the key moves the focus between the
    // two and Enter presses the button.
    void aButtonsAccessKeyPressesItFromAnyBox() {
        int printed = 0;
        Owner& f = Owner::instance();
        f.build = [&](QWidget* w) {
            w->resize(400, 200);
            auto* frame = new QGroupBox(QStringLiteral("&Patient Information"), w);
            frame->setObjectName(QStringLiteral("fraPatInfo"));
            frame->setGeometry(10, 10, 200, 80);
            box(frame, QStringLiteral("txtName"), QRect(10, 30, 100, 20));
            box(w, QStringLiteral("txtEntry"), QRect(10, 100, 100, 20));
            auto* print = new QPushButton(QStringLiteral("&Print"), w);
            print->setObjectName(QStringLiteral("cmdPrint"));
            print->setGeometry(220, 150, 80, 24);
            QObject::connect(print, &QPushButton::clicked, [&] { ++printed; });
        };
        f.Show();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        f.control<QWidget>(QStringLiteral("txtEntry"))->setFocus();
        settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
        settle();
        // Print comes next after the box in the tab order: it takes the
        // focus, Enter presses it.
        QCOMPARE(printed, 0);
        QCOMPARE(focusName(), QStringLiteral("cmdPrint"));
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtEntry"))->text(), QString());
        press(Qt::Key_Return);
        QCOMPARE(printed, 1);
        // The key goes round to the frame.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
        settle();
        QCOMPARE(focusName(), QStringLiteral("txtName"));
        QCOMPARE(printed, 1);
        // Print alone with its key: pressed from the box.
        f.control<QWidget>(QStringLiteral("fraPatInfo"))->setEnabled(false);
        f.control<QWidget>(QStringLiteral("txtEntry"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
        settle();
        QCOMPARE(printed, 2);
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtEntry"))->text(), QString());
        f.control<QWidget>(QStringLiteral("fraPatInfo"))->setEnabled(true);
        // A disabled Print leaves the key to the frame.
        f.control<QWidget>(QStringLiteral("cmdPrint"))->setEnabled(false);
        f.control<QWidget>(QStringLiteral("txtEntry"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
        settle();
        QCOMPARE(printed, 2);
        QCOMPARE(focusName(), QStringLiteral("txtName"));
    }

    // An Alt+letter (or digit) that no control of the window has types
    // nothing into the box that has the focus, and moves nothing; the
    // window's key preview does not see it as a key to handle either.
    void anAltKeyNoControlHasTypesNothing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("a letter") << int(Qt::Key_G) << int(Qt::AltModifier);
        QTest::newRow("a digit") << int(Qt::Key_7) << int(Qt::AltModifier);
        QTest::newRow("with Shift") << int(Qt::Key_R) << int(Qt::AltModifier | Qt::ShiftModifier);
        QTest::newRow("the key of a disabled button") << int(Qt::Key_P) << int(Qt::AltModifier);
    }
    void anAltKeyNoControlHasTypesNothing() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        int pressed = 0;
        QList<int> previewed;
        Owner& f = Owner::instance();
        f.build = [&](QWidget* w) {
            w->resize(300, 120);
            label(w, QStringLiteral("lblEmplNo"), QStringLiteral("&Employee #"), QRect(10, 10, 80, 14));
            box(w, QStringLiteral("txtEmplNo"), QRect(100, 10, 100, 20));
            auto* print = new QPushButton(QStringLiteral("&Print"), w);
            print->setObjectName(QStringLiteral("cmdPrint"));
            print->setGeometry(10, 60, 80, 24);
            print->setEnabled(false);
            QObject::connect(print, &QPushButton::clicked, [&] { ++pressed; });
        };
        f.keyDown = [&](QKeyEvent* e) {
            if ((e->modifiers() & Qt::AltModifier) && e->key() != Qt::Key_Alt && e->key() != Qt::Key_Shift)
                previewed << e->key();
            return false;
        };
        f.Show();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        auto* employee = f.control<QLineEdit>(QStringLiteral("txtEmplNo"));
        employee->setFocus();
        QTest::keyClicks(employee, QStringLiteral("RP1001"));
        QTest::keyClick(employee, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTest::keyClicks(employee, QStringLiteral("5"));
        settle();
        QCOMPARE(employee->text(), QStringLiteral("RP10015"));
        QCOMPARE(focusName(), QStringLiteral("txtEmplNo"));
        QCOMPARE(pressed, 0);
        QCOMPARE(previewed, QList<int>());
        // The label's own key still gives its box the focus.
        f.control<QWidget>(QStringLiteral("cmdPrint"))->setEnabled(true);
        QTest::keyClick(employee, Qt::Key_E, Qt::AltModifier);
        settle();
        QCOMPARE(employee->text(), QStringLiteral("RP10015"));
        QCOMPARE(focusName(), QStringLiteral("txtEmplNo"));
    }

    // Controls that share an access key are each reached by it, in the tab
    // order from the control that has the focus, round to the first again;
    // Enter presses the button (ticks the box) the key reached.  The
    // controls are given in their tab order as kind:name:caption, the first
    // a box that has the focus to begin with.
    void aSharedAccessKeyReachesEachOfItsControls_data() {
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<QStringList>("reached");  // focus after each press
        QTest::newRow("a button and a tick box (in-patient posted list)")
            << QStringList{"box:txtFind:", "check:chkPatientsMed:&Patients Med",
                           "button:cdmPrintPosted:&Print List"}
            << QStringList{"chkPatientsMed", "cdmPrintPosted", "chkPatientsMed"};
        QTest::newRow("a button and a frame (request screens)")
            << QStringList{"box:txtFind:", "button:cmdPosted:&List of Posted Medicines",
                           "frame:fraList:&List of Requests", "box:grdList:"}
            << QStringList{"cmdPosted", "grdList", "cmdPosted"};
        QTest::newRow("a label and two buttons")
            << QStringList{"label:lblAmount:&Amount", "box:txtAmount:", "button:cmdApply:&Apply",
                           "button:cmdAll:Clear &All"}
            << QStringList{"cmdApply", "cmdAll", "txtAmount", "cmdApply"};
    }
    void aSharedAccessKeyReachesEachOfItsControls() {
        QFETCH(QStringList, controls);
        QFETCH(QStringList, reached);
        QStringList pressed;
        QChar key;
        Owner& f = Owner::instance();
        f.build = [&](QWidget* w) {
            w->resize(500, 300);
            QWidget* parent = w;
            int y = 10;
            for (const QString& entry : controls) {
                const QStringList part = entry.split(QLatin1Char(':'));
                const QString kind = part.at(0), name = part.at(1), caption = part.at(2);
                QWidget* made = nullptr;
                if (kind == QLatin1String("box")) {
                    made = box(parent, name, QRect(10, y, 100, 20));
                } else if (kind == QLatin1String("label")) {
                    made = label(parent, name, caption, QRect(10, y, 100, 14));
                } else if (kind == QLatin1String("frame")) {
                    auto* frame = new QGroupBox(caption, w);
                    frame->setGeometry(200, 10, 250, 200);
                    parent = made = frame;
                } else {
                    QAbstractButton* b = kind == QLatin1String("check")
                                             ? static_cast<QAbstractButton*>(new QCheckBox(caption, w))
                                             : new QPushButton(caption, w);
                    b->setGeometry(10, y, 150, 24);
                    QObject::connect(b, &QAbstractButton::clicked, [&pressed, name] { pressed << name; });
                    made = b;
                }
                made->setObjectName(name);
                if (key.isNull() && caption.contains(QLatin1Char('&')))
                    key = caption.at(caption.indexOf(QLatin1Char('&')) + 1);
                y += 30;
            }
        };
        f.Show();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        // The focus starts on the first control that takes it.
        for (const QString& entry : controls) {
            auto* w = f.control<QWidget>(entry.section(QLatin1Char(':'), 1, 1));
            if (w->focusPolicy() & Qt::TabFocus) {
                w->setFocus();
                break;
            }
        }
        settle();
        const auto altKey = Qt::Key(Qt::Key_A + (key.toUpper().unicode() - 'A'));
        for (const QString& expected : reached) {
            QTest::keyClick(QApplication::focusWidget(), altKey, Qt::AltModifier);
            settle();
            QCOMPARE(focusName(), expected);
        }
        // Nothing was pressed by the key; Enter presses what it reached.
        QCOMPARE(pressed, QStringList());
        for (const QString& entry : controls) {
            const QStringList part = entry.split(QLatin1Char(':'));
            if (part.at(0) != QLatin1String("button") && part.at(0) != QLatin1String("check")) continue;
            for (int i = 0; i < controls.size() && focusName() != part.at(1); ++i) {
                QTest::keyClick(QApplication::focusWidget(), altKey, Qt::AltModifier);
                settle();
            }
            press(Qt::Key_Return);
            QCOMPARE(pressed.value(pressed.size() - 1), part.at(1));
        }
        if (auto* tick = f.control<QCheckBox>(QStringLiteral("chkPatientsMed"))) QVERIFY(tick->isChecked());
    }

    // A button or a menu entry whose caption marks no key gets the first
    // letter of its caption that no other control of the window (no other
    // entry of its menu) has; captions that mark one keep it.
    void captionsWithoutAKeyGetTheFirstFreeLetter_data() {
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QStringList>("buttonsAfter");
        QTest::addColumn<QStringList>("menuAfter");
        QTest::newRow("take-home's Print/Save beside Print")
            << QStringList{"&Print", "Print/Save", "E&xit"} << QStringList{}
            << QStringList{"&Print", "P&rint/Save", "E&xit"} << QStringList{};
        QTest::newRow("a hidden button's key is not taken")
            << QStringList{"hidden:&Print", "Print/Save", "&Close"} << QStringList{}
            << QStringList{"&Print", "&Print/Save", "&Close"} << QStringList{};
        QTest::newRow("the label's key is taken")
            << QStringList{"label:&Search", "Save", "OK", "Cancel"} << QStringList{}
            << QStringList{"S&ave", "&OK", "&Cancel"} << QStringList{};
        QTest::newRow("the Others menu")
            << QStringList{}
            << QStringList{"&Post Returned Medicines", "&Correction Entry", "Cash Adjustment",
                           "Confirm Return Meds by station", "&List of Medicines Posted"}
            << QStringList{}
            << QStringList{"&Post Returned Medicines", "&Correction Entry", "C&ash Adjustment",
                           "C&onfirm Return Meds by station", "&List of Medicines Posted"};
        // Return screens: the buttons show a picture beside their caption;
        // one with a picture alone has no caption to mark.
        QTest::newRow("buttons with pictures")
            << QStringList{"&List of Posted Medicines", "icon:Cancel Request",    "icon:Print/Save Entry",
                           "icon:Save Entry",           "icon:Close this Window", "icon:"}
            << QStringList{} << QStringList{"&List of Posted Medicines", "&Cancel Request",
                                            "&Print/Save Entry",         "&Save Entry",
                                            "Cl&ose this Window",        ""}
            << QStringList{};
        QTest::newRow("no letter left, an && kept")
            << QStringList{"&A", "&B", "AB", "&&C"} << QStringList{"Cash", "&Cash"}
            << QStringList{"&A", "&B", "AB", "&&&C"} << QStringList{"C&ash", "&Cash"};
    }
    void captionsWithoutAKeyGetTheFirstFreeLetter() {
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, menu);
        QFETCH(QStringList, buttonsAfter);
        QFETCH(QStringList, menuAfter);
        Owner& f = Owner::instance();
        QList<QPointer<QPushButton>> made;
        QPointer<QMenu> others;
        f.build = [&](QWidget* w) {
            w->resize(500, 300);
            int y = 40;
            for (const QString& caption : buttons) {
                if (caption.startsWith(QLatin1String("label:"))) {
                    label(w, QStringLiteral("lblFind"), caption.mid(6), QRect(300, 10, 80, 14));
                    box(w, QStringLiteral("txtFind"), QRect(390, 10, 80, 20));
                    continue;
                }
                const bool hide = caption.startsWith(QLatin1String("hidden:"));
                const bool picture = caption.startsWith(QLatin1String("icon:"));
                auto* b = new QPushButton(hide ? caption.mid(7) : picture ? caption.mid(5) : caption, w);
                if (picture) b->setIcon(w->style()->standardIcon(QStyle::SP_DialogSaveButton));
                b->setGeometry(10, y, 120, 24);
                b->setHidden(hide);
                made << b;
                y += 30;
            }
            if (menu.isEmpty()) return;
            auto* bar = new QMenuBar(w);
            others = bar->addMenu(QStringLiteral("&Others"));
            for (const QString& entry : menu) others->addAction(entry);
        };
        f.Load();
        // A menu's entries get theirs as it opens.
        if (others) Q_EMIT others->aboutToShow();
        QStringList after;
        for (const auto& b : made) after << b->text();
        QCOMPARE(after, buttonsAfter);
        QStringList entries;
        if (others)
            for (QAction* a : others->actions()) entries << a->text();
        QCOMPARE(entries, menuAfter);
        f.Unload();
    }

    // A modal window opens centred on the window that opened it, wherever
    // that stands; on the screen when it is larger than the room around.
    // A window that placed itself stays where it put itself.
    void aModalWindowOpensCentredOnItsOpener_data() {
        QTest::addColumn<QRect>("opener");
        QTest::addColumn<QSize>("dialog");
        QTest::addColumn<bool>("placesItself");
        QTest::newRow("opener at the top left") << QRect(0, 0, 400, 300) << QSize(200, 100) << false;
        QTest::newRow("opener to the right") << QRect(300, 200, 300, 200) << QSize(120, 80) << false;
        QTest::newRow("dialog larger than the opener")
            << QRect(100, 100, 200, 150) << QSize(300, 200) << false;
        QTest::newRow("a window that places itself") << QRect(0, 0, 400, 300) << QSize(120, 80) << true;
    }
    void aModalWindowOpensCentredOnItsOpener() {
        QFETCH(QRect, opener);
        QFETCH(QSize, dialog);
        QFETCH(bool, placesItself);
        Owner& o = Owner::instance();
        o.build = [&](QWidget* w) { w->setGeometry(opener); };
        o.Show();
        QVERIFY(QTest::qWaitForWindowExposed(o.window()));
        Dialog& d = Dialog::instance();
        d.build = [&](QWidget* w) {
            w->resize(dialog);
            if (placesItself) w->move(7, 9);
        };
        QRect shownAt;
        QSize shownSize;
        QPoint shownPos;
        ui::setModalHandler([&](ui::Form& f) {
            shownPos = f.window()->pos();
            shownAt = f.window()->geometry();
            shownSize = f.window()->size();
            f.Unload();
        });
        for (int showing = 0; showing < 2; ++showing) {
            ui::ShowModal(d);
            if (placesItself) {
                QCOMPARE(shownPos, QPoint(7, 9));
                continue;
            }
            QCOMPARE(shownSize, dialog);
            QVERIFY(o.window()->screen()->availableGeometry().contains(shownAt));
            if (o.window()->screen()->availableGeometry().contains(
                    QRect(QPoint(), dialog).translated(opener.center() - QRect(QPoint(), dialog).center())))
                QVERIFY2((shownAt.center() - o.window()->geometry().center()).manhattanLength() <= 1,
                         qPrintable(QStringLiteral("%1,%2").arg(shownAt.x()).arg(shownAt.y())));
            // The opener moves: the next showing follows it.
            o.window()->move(o.window()->pos() + QPoint(20, 10));
            opener.translate(20, 10);
        }
    }

    // Esc that no control takes closes a modal window as its close box
    // does, asking the window once; a window that refuses stays.  A
    // modeless window stays.
    void escClosesADialogAskingItOnce_data() {
        QTest::addColumn<bool>("refuses");
        QTest::addColumn<bool>("modal");
        QTest::newRow("a dialog") << false << true;
        QTest::newRow("a dialog that refuses") << true << true;
        QTest::newRow("a modeless window") << false << false;
    }
    void escClosesADialogAskingItOnce() {
        QFETCH(bool, refuses);
        QFETCH(bool, modal);
        Dialog& d = Dialog::instance();
        d.build = [](QWidget* w) {
            w->resize(200, 100);
            box(w, QStringLiteral("txtBox"), QRect(10, 10, 100, 20));
            auto* ok = new QPushButton(QStringLiteral("OK"), w);
            ok->setObjectName(QStringLiteral("cmdOK"));
            ok->setGeometry(10, 50, 60, 24);
        };
        d.queryUnload = [&](bool& cancel) { cancel = refuses; };
        bool open = true;
        auto hands = [&](ui::Form& f) {
            for (const QString& on : {QStringLiteral("txtBox"), QStringLiteral("cmdOK")}) {
                if (!f.isLoaded()) break;
                f.control<QWidget>(on)->setFocus();
                QTest::keyClick(f.control<QWidget>(on), Qt::Key_Escape);
                settle();
            }
            open = f.isLoaded();
            if (f.isLoaded()) {
                d.queryUnload = {};
                f.Unload();
            }
        };
        if (modal) {
            ui::setModalHandler(hands);
            ui::ShowModal(d);
        } else {
            d.Show();
            QVERIFY(QTest::qWaitForWindowActive(d.window()));
            hands(d);
        }
        QCOMPARE(open, refuses || !modal);
        // Asked once for each Esc that reached the window; a closed window
        // is asked no more.
        QCOMPARE(d.queryUnloads - (open ? 1 : 0), modal ? (refuses ? 2 : 1) : 0);
    }

    // Keys and clicks made while the program waits for the server are taken
    // once it is over, as if made then: a key that opens a dialog (the
    // window's own key, a menu's shortcut, a menu's entry chosen by its
    // access key) has the keys typed after it go to the dialog, a click on
    // the window behind it does nothing, and Esc there brings the rest back
    // to the window; a menu opened so takes the keys after it, and a click
    // closes it, as a click beside a menu does; a message box
    // takes none of the keys typed before it appeared, whether the program
    // opens it as the wait ends or as the answer to a key held, they wait
    // for it to be closed; and keys whose answer waits for the server again
    // come after those typed before it.
    void whatIsTypedWhileTheProgramWaitsIsTakenAsTyped_data() {
        QTest::addColumn<QStringList>("keys");   // while the program waits
        QTest::addColumn<QStringList>("again");  // while F3's answer waits
        QTest::addColumn<bool>("boxAtTheEnd");   // the wait ends with a box (F5 waits, then shows one)
        QTest::addColumn<QString>("dialog");     // typed into the dialog; empty: none opened
        QTest::addColumn<QString>("window");     // typed into the window's box
        QTest::addColumn<int>("clicks");         // of cmdGo
        QTest::addColumn<int>("returns");        // Return in the window's box
        const QStringList none;
        QTest::newRow("the window's key opens a dialog")
            << QStringList{"F2", "a", "b", "c", "Esc", "z"} << none << false << "abc"
            << "z" << 0 << 0;
        QTest::newRow("a menu's shortcut opens a dialog")
            << QStringList{"F4", "a", "b", "c", "Esc", "z"} << none << false << "abc"
            << "z" << 0 << 0;
        QTest::newRow("a menu's entry chosen by its access key")
            << QStringList{"Alt+R", "P", "a", "b", "c", "Esc", "z"} << none << false << "abc"
            << "z" << 0 << 0;
        QTest::newRow("a menu opened, then a click")
            << QStringList{"Alt+R", "click", "z"} << none << false << ""
            << "z" << 0 << 0;
        QTest::newRow("a click behind the dialog")
            << QStringList{"F2", "click", "q", "Esc", "click"} << none << false << "q"
            << "" << 1 << 0;
        QTest::newRow("the wait ends with a box") << QStringList{"4", "2", "Return"} << none << true << ""
                                                  << "42" << 0 << 1;
        QTest::newRow("a key's answer waits, then shows a box")
            << QStringList{"F5", "4", "2", "Return"} << none << false << ""
            << "42" << 0 << 1;
        QTest::newRow("an answer that waits again")
            << QStringList{"1", "F3", "2"} << QStringList{"3", "Return"} << false << ""
            << "123" << 0 << 1;
    }
    void whatIsTypedWhileTheProgramWaitsIsTakenAsTyped() {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, again);
        QFETCH(bool, boxAtTheEnd);
        QFETCH(QString, dialog);
        QFETCH(QString, window);
        QFETCH(int, clicks);
        QFETCH(int, returns);
        ui::showServerWaits();
        Dialog& d = dialogWithABox();
        QStringList typedInDialog;
        const auto closeDialog = [&] {
            typedInDialog << d.control<QLineEdit>(QStringLiteral("txtBox"))->text();
            d.Unload();
        };
        d.keyDown = [&](QKeyEvent* e) {
            if (e->key() != Qt::Key_Escape) return false;
            closeDialog();
            return true;
        };
        // A dialog left without the keys that close it fails the case
        // instead of holding it up.
        QTimer stuck;
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [&] {
            if (d.isLoaded()) closeDialog();
        });
        const auto openDialog = [&] {
            stuck.start(5000);
            ui::ShowModal(d);
        };
        Owner& o = Owner::instance();
        QLineEdit* main = nullptr;
        // A box shown as the program shows it: whether it stood, with nothing
        // typed meanwhile, until the user closed it (a moment later).
        int boxesShown = 0;
        bool boxKeptOpen = true;
        const auto showBox = [&] {
            ++boxesShown;
            testsupport::RealMessageBoxes real;
            QTimer::singleShot(300, [&] {
                auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                boxKeptOpen = boxKeptOpen && shown && main->text().isEmpty();
                if (shown) shown->buttons().first()->click();
            });
            ui::MsgBox(QStringLiteral("The save was not completed."), ui::vbExclamation);
        };
        int clicked = 0, returned = 0;
        o.build = [&](QWidget* w) {
            w->resize(300, 100);
            auto* bar = new QMenuBar(w);
            QMenu* reports = bar->addMenu(QStringLiteral("&Reports"));
            reports->addAction(QStringLiteral("&Admission List"));
            QObject::connect(reports->addAction(QStringLiteral("Dis&penser Report")), &QAction::triggered,
                             openDialog);
            bar->setGeometry(0, 0, 300, 20);
            auto* b = box(w, QStringLiteral("txtMain"), QRect(10, 24, 100, 20));
            QObject::connect(b, &QLineEdit::returnPressed, [&] { ++returned; });
            auto* go = new QPushButton(QStringLiteral("Go"), w);
            go->setObjectName(QStringLiteral("cmdGo"));
            go->setGeometry(10, 50, 60, 24);
            QObject::connect(go, &QPushButton::clicked, [&] { ++clicked; });
            auto* menuKey = new QAction(w);
            menuKey->setShortcut(Qt::Key_F4);
            w->addAction(menuKey);
            QObject::connect(menuKey, &QAction::triggered, openDialog);
        };
        o.keyDown = [&](QKeyEvent* e) {
            if (e->key() == Qt::Key_F2) {
                openDialog();
                return true;
            }
            if (e->key() == Qt::Key_F3) {
                userMeanwhile(o.window(), again);
                return true;
            }
            if (e->key() == Qt::Key_F5) {
                userMeanwhile(o.window(), {});
                showBox();
                return true;
            }
            return false;
        };
        o.Show();
        QVERIFY(QTest::qWaitForWindowActive(o.window()));
        main = o.control<QLineEdit>(QStringLiteral("txtMain"));
        main->setFocus();

        userMeanwhile(o.window(), keys);
        // Nothing was taken while the program waited.
        QCOMPARE(main->text(), QString());
        QCOMPARE(typedInDialog.size() + clicked + returned, 0);
        if (boxAtTheEnd) showBox();
        QTRY_VERIFY(!ui::inputHeld());
        QTRY_COMPARE(typedInDialog, dialog.isEmpty() ? QStringList() : QStringList{dialog});
        QTRY_COMPARE(main->text(), window);
        QTRY_COMPARE(returned, returns);
        QTRY_COMPARE(clicked, clicks);
        QCOMPARE(boxesShown, int(boxAtTheEnd || keys.contains(QStringLiteral("F5"))));
        QVERIFY2(boxKeptOpen, "a key typed before the box appeared closed it");
        QVERIFY(!d.isLoaded());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
    }

    // Keys typed while the program waits into a window that closes before
    // they are taken (a key before them closed it, or the program did)
    // belong to nobody: they are dropped, never handed to the window
    // beneath, whether the window is gone or only hidden.
    void keysForAWindowThatClosedMeanwhileAreDropped_data() {
        QTest::addColumn<bool>("unloaded");  // Esc unloads the dialog; else hides it
        QTest::newRow("unloaded") << true;
        QTest::newRow("hidden") << false;
    }
    void keysForAWindowThatClosedMeanwhileAreDropped() {
        QFETCH(bool, unloaded);
        ui::showServerWaits();
        Dialog& d = dialogWithABox();
        QString typedInDialog;
        d.keyDown = [&](QKeyEvent* e) {
            if (e->key() != Qt::Key_Escape) return false;
            typedInDialog = d.control<QLineEdit>(QStringLiteral("txtBox"))->text();
            if (unloaded)
                d.Unload();
            else
                d.Hide();
            return true;
        };
        Owner& o = Owner::instance();
        int returned = 0;
        o.build = [&](QWidget* w) {
            w->resize(300, 100);
            auto* b = box(w, QStringLiteral("txtMain"), QRect(10, 10, 100, 20));
            QObject::connect(b, &QLineEdit::returnPressed, [&] { ++returned; });
        };
        o.Show();
        QVERIFY(QTest::qWaitForWindowActive(o.window()));
        auto* main = o.control<QLineEdit>(QStringLiteral("txtMain"));
        main->setFocus();
        ui::setModalHandler([&](ui::Form& f) {
            QVERIFY(QTest::qWaitForWindowActive(f.window()));
            f.control<QLineEdit>(QStringLiteral("txtBox"))->setFocus();
            userMeanwhile(f.window(), {"a", "Esc", "b", "Return", "c"});
        });
        ui::ShowModal(d);
        ui::setModalHandler({});
        QTRY_VERIFY(!ui::inputHeld());
        QCOMPARE(typedInDialog, QStringLiteral("a"));
        QVERIFY(!d.isVisible());
        QCOMPARE(main->text(), QString());
        QCOMPARE(returned, 0);
        if (!unloaded) QCOMPARE(d.control<QLineEdit>(QStringLiteral("txtBox"))->text(), QStringLiteral("a"));
        d.Unload();
    }

    // A window whose own Esc asks whether to close, told No, is not asked
    // again as the key goes on to the window; not even when the question,
    // shown as the desktop shows it, left the window without a focused
    // control.
    void escAsksAWindowWithItsOwnEscOnce() {
        Dialog& d = Dialog::instance();
        d.build = [](QWidget* w) {
            w->resize(200, 100);
            box(w, QStringLiteral("txtBox"), QRect(10, 10, 100, 20));
        };
        d.keyDown = [&d](QKeyEvent* e) {
            if (e->key() != Qt::Key_Escape) return false;
            d.Unload(ui::vbFormCode);
            // Kept open: the key goes on to the box.
            return !d.isLoaded();
        };
        d.queryUnload = [](bool& cancel) {
            QWidget question;
            question.resize(100, 50);
            question.show();
            question.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&question));
            question.hide();
            cancel = true;
        };
        bool open = false;
        ui::setModalHandler([&](ui::Form& f) {
            f.window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.window()));
            QWidget* field = f.control<QWidget>(QStringLiteral("txtBox"));
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Escape);
            open = f.isLoaded();
            d.queryUnload = {};
            f.Unload();
        });
        ui::ShowModal(d);
        QVERIFY(open);
        QCOMPARE(d.queryUnloads, 2);  // the Esc, then the test's own closing
    }
};

PHARMACY_TEST_MAIN(tst_windowmanners)
#include "tst_windowmanners.moc"
