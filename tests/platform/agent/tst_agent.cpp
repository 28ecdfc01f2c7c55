// The announcement characters and the test timeline their requests play
// on: ticks in time order, the queue played one request after another
// without the caller waiting, StopAll, a queued Hide, the double-click,
// loading by the character file's name, and the pictures by pose.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QRegion>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include "platform/agent/AgentCharacter.h"
#include "platform/agent/AgentPictures.h"
#include "platform/base/AppError.h"
#include "platform/ui/Timer.h"
#include "tests/support/TestSupport.h"

using namespace agent;

namespace {

int opaquePixels(const QPixmap& pm) {
    const QImage img = pm.toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 0;
    return n;
}

}  // namespace

class TestAgent : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { ui::TestTimeline::install(); }
    void cleanup() { ui::TestTimeline::uninstall(); }

    // ---- The timeline.

    void ticksComeInTimeOrderAndStartRestartsTheInterval() {
        QStringList ticks;
        ui::Timer fast(QStringLiteral("fast"), 250, nullptr);
        ui::Timer slow(QStringLiteral("slow"), 1000, nullptr);
        ui::Timer other(QStringLiteral("other"), 1000, nullptr);
        for (ui::Timer* t : {&fast, &slow, &other})
            QObject::connect(t, &ui::Timer::timeout, [&ticks, t] {
                ticks << QStringLiteral("%1@%2").arg(t->objectName()).arg(ui::TestTimeline::now());
            });
        // The slow one's first tick stops the fast one and starts the other
        // afresh, whose tick then comes a whole interval later.
        QObject::connect(&slow, &ui::Timer::timeout, [&] {
            if (!fast.isActive()) return;
            fast.stop();
            other.start();
        });
        slow.start();
        other.start();
        fast.start();
        ui::TestTimeline::advance(999);
        QCOMPARE(ticks, (QStringList{"fast@250", "fast@500", "fast@750"}));
        ui::TestTimeline::advance(1);
        QCOMPARE(ticks.mid(3), (QStringList{"slow@1000"}));
        ui::TestTimeline::advance(1500);
        // Due at the same moment: in the order they were started.
        QCOMPARE(ticks.mid(4), (QStringList{"slow@2000", "other@2000"}));
        QVERIFY(!fast.isActive());
        QVERIFY(other.isActive());
        QCOMPARE(ui::TestTimeline::now(), qint64(2500));
    }

    void aStoppedTimerDoesNotTickAndTheRealClockTakesOverOnUninstall() {
        int ticks = 0;
        ui::Timer t(QStringLiteral("t"), 20, nullptr);
        QObject::connect(&t, &ui::Timer::timeout, [&] { ++ticks; });
        t.start();
        t.stop();
        ui::TestTimeline::advance(100);
        QCOMPARE(ticks, 0);
        t.start();
        ui::TestTimeline::uninstall();
        // Running on Qt's event loop now.
        QTRY_VERIFY(ticks >= 2);
    }

    // ---- The characters.

    void requestsPlayOneAfterAnotherWithoutWaiting() {
        Character c(QStringLiteral("peedy"), Picture::Parrot);
        c.Show();
        c.MoveTo(0, 600);
        c.Play(QStringLiteral("announce"));
        c.Speak(QStringLiteral("Hi i'm Peedy. You have pending requests!"));
        c.Speak(QStringLiteral("To process requests, double click me!"));
        c.Play(QStringLiteral("idle1_1"));
        // Showing and moving are done; the gesture plays, the rest waits.
        QVERIFY(c.isVisible());
        QCOMPARE(c.position(), QPoint(0, 600));
        QCOMPARE(c.window()->pos(), QPoint(0, 600));
        QCOMPARE(c.animation(), QStringLiteral("announce"));
        QVERIFY(c.said().isEmpty());
        QCOMPARE(c.queuedRequests(), 3);

        ui::TestTimeline::advance(Character::playTime(QStringLiteral("announce")));
        QCOMPARE(c.speaking(), QStringLiteral("Hi i'm Peedy. You have pending requests!"));
        ui::TestTimeline::advance(Character::speakTime(c.speaking()));
        QCOMPARE(c.speaking(), QStringLiteral("To process requests, double click me!"));
        ui::TestTimeline::advance(60000);
        QVERIFY(c.speaking().isEmpty());
        QVERIFY(c.animation().isEmpty());
        QCOMPARE(c.said(), (QStringList{"Hi i'm Peedy. You have pending requests!",
                                        "To process requests, double click me!"}));
        QCOMPARE(c.log(), (QStringList{"Show", "MoveTo 0,600", "Play announce",
                                       "Speak Hi i'm Peedy. You have pending requests!",
                                       "Speak To process requests, double click me!", "Play idle1_1"}));
        QVERIFY(c.isVisible());
    }

    void aHideWaitsItsTurnAndStopAllDropsTheQueue() {
        Character c(QStringLiteral("merlin"), Picture::Wizard);
        c.Show();
        c.Speak(QStringLiteral("You have a discharge notice!"));
        c.Hide();
        QVERIFY(c.isVisible());
        ui::TestTimeline::advance(Character::speakTime(QStringLiteral("You have a discharge notice!")));
        QVERIFY(!c.isVisible());

        c.Show();
        c.Speak(QStringLiteral("One"));
        c.Speak(QStringLiteral("Two"));
        c.StopAll();
        QVERIFY(c.speaking().isEmpty());
        QCOMPARE(c.queuedRequests(), 0);
        ui::TestTimeline::advance(60000);
        QCOMPARE(c.said(), (QStringList{"You have a discharge notice!", "One"}));
        // Requests after a stop play again.
        c.Speak(QStringLiteral("Three"));
        QCOMPARE(c.speaking(), QStringLiteral("Three"));
    }

    void aDoubleClickOnTheCharacterIsTold() {
        Character c(QStringLiteral("peedy"), Picture::Parrot);
        QSignalSpy spy(&c, &Character::DblClick);
        c.Show();
        QTest::mouseDClick(c.window(), Qt::LeftButton, {}, QPoint(40, c.window()->height() - 40));
        QCOMPARE(spy.count(), 1);
    }

    // The window is shaped to the figure, and to the balloon while the
    // character speaks: around them it is no part of the window at all, so
    // nothing is drawn there, composited or not.
    void theWindowTakesTheShapeOfWhatItShows() {
        Character c(QStringLiteral("peedy"), Picture::Parrot);
        c.Show();
        QWidget* w = c.window();
        const int pictureTop = w->height() - 128;
        const QImage figure = CharacterPicture(Picture::Parrot, QString()).toImage();
        auto inShape = [w](const QPoint& p) { return w->mask().contains(p); };
        int transparent = 0;
        int opaque = 0;
        for (int y = 0; y < 128; y += 4)
            for (int x = 0; x < 128; x += 4) {
                const int alpha = qAlpha(figure.pixel(x, y));
                if (alpha == 0) {
                    ++transparent;
                    QVERIFY2(!inShape({x, pictureTop + y}),
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                } else if (alpha == 255) {
                    ++opaque;
                    QVERIFY2(inShape({x, pictureTop + y}), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                }
            }
        QVERIFY(transparent > 100);
        QVERIFY(opaque > 100);
        // The balloon's place is empty until it speaks, and empty again after.
        const QPoint balloon(w->width() / 2 + 20, 30);
        QVERIFY(!inShape(balloon));
        c.Speak(QStringLiteral("Hi i'm Peedy. You have pending requests!"));
        QVERIFY(inShape(balloon));
        QVERIFY(!inShape({w->width() - 1, w->height() - 1}));
        ui::TestTimeline::advance(60000);
        QVERIFY(!inShape(balloon));
        // A pose of its own shape.
        c.Play(QStringLiteral("announce"));
        const QRegion announcing = w->mask();
        ui::TestTimeline::advance(60000);
        QVERIFY(w->mask() != announcing);
    }

    // Owned by a window, the character stays with it: a window of its own
    // above its owner only, never above every window, so a screen opened
    // later comes over it.
    void aCharacterBelongsToItsOwnersWindow() {
        QWidget owner;
        owner.show();
        Agent agent(nullptr, &owner);
        Character* c = agent.Load(QStringLiteral("merlin"), QStringLiteral("merlin.acs"));
        c->Show();
        QWidget* w = c->window();
        QVERIFY(w->isWindow());
        QCOMPARE(w->parentWidget(), &owner);
        QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(w->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(w->isVisible());
        // A character whose window went with its owner's just has none.
        delete w;
        QVERIFY(!c->window());
        c->Hide();
        c->Show();
        QVERIFY(!c->isVisible());
    }

    // Held, the character is out of sight whatever it is asked; released,
    // it shows as the requests since left it.
    void aHeldCharacterStaysOutOfSight_data() {
        QTest::addColumn<bool>("shownBefore");
        QTest::addColumn<QString>("whileHeld");  // "show", "hide" or ""
        QTest::addColumn<bool>("shownAfter");
        QTest::newRow("shown, untouched") << true << "" << true;
        QTest::newRow("shown, hidden meanwhile") << true << "hide" << false;
        QTest::newRow("hidden, shown meanwhile") << false << "show" << true;
        QTest::newRow("hidden, untouched") << false << "" << false;
    }
    void aHeldCharacterStaysOutOfSight() {
        QFETCH(bool, shownBefore);
        QFETCH(QString, whileHeld);
        QFETCH(bool, shownAfter);
        Character c(QStringLiteral("peedy"), Picture::Parrot);
        if (shownBefore) c.Show();
        c.setHeld(true);
        QVERIFY(!c.isVisible());
        if (whileHeld == QLatin1String("show")) {
            c.Show();
            c.MoveTo(0, 600);
            c.Speak(QStringLiteral("To process requests, double click me!"));
        } else if (whileHeld == QLatin1String("hide")) {
            c.Hide();
        }
        QVERIFY(!c.isVisible());
        c.setHeld(false);
        QCOMPARE(c.isVisible(), shownAfter);
        if (shownAfter && !whileHeld.isEmpty()) QCOMPARE(c.window()->pos(), QPoint(0, 600));
    }

    // Dragged aside, the character stays where the user put it: the next
    // announcement's move does not bring it back over the work.  A click
    // without a move moves nothing.
    void aDraggedCharacterStaysWhereItWasPut() {
        Character c(QStringLiteral("peedy"), Picture::Parrot);
        c.Show();
        c.MoveTo(0, 600);
        QWidget* w = c.window();
        const QPoint grip(40, w->height() - 40);
        auto mouse = [w](QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, buttons, {});
            QApplication::sendEvent(w, &e);
        };
        mouse(QEvent::MouseButtonPress, grip, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, grip, Qt::NoButton);
        QCOMPARE(w->pos(), QPoint(0, 600));

        mouse(QEvent::MouseButtonPress, grip, Qt::LeftButton);
        mouse(QEvent::MouseMove, grip + QPoint(150, -200), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, grip + QPoint(150, -200), Qt::NoButton);
        QCOMPARE(w->pos(), QPoint(150, 400));
        c.MoveTo(0, 600);
        c.Hide();
        c.Show();
        QCOMPARE(c.position(), QPoint(0, 600));
        QCOMPARE(w->pos(), QPoint(150, 400));
        QCOMPARE(c.log().mid(c.log().size() - 3), (QStringList{"MoveTo 0,600", "Hide", "Show"}));
    }

    // A character of a window stands inside what shows of it, above its
    // status bar, wherever the program moves it (the places it asks for are for a
    // 1280 x 1024 desktop); when the window shrinks it moves back inside.
    // The balloon is drawn whole inside the character's window.
    void aCharacterStandsInsideItsWindow_data() {
        QTest::addColumn<QPoint>("moveTo");
        QTest::addColumn<QSize>("owner");
        QTest::addColumn<QPoint>("expected");  // inside the owner, its top left at 0,0
        // The owner is 800 x 560 with a status bar of 20 at its foot; the
        // character's window is 232 x 218.
        QTest::newRow("inside already") << QPoint(100, 100) << QSize(800, 560) << QPoint(100, 100);
        QTest::newRow("below the status bar's top") << QPoint(0, 600) << QSize(800, 560) << QPoint(0, 540 - 218);
        QTest::newRow("past the right edge") << QPoint(760, 100) << QSize(800, 560) << QPoint(800 - 232, 100);
        QTest::newRow("both") << QPoint(760, 600) << QSize(800, 560) << QPoint(800 - 232, 540 - 218);
    }
    void aCharacterStandsInsideItsWindow() {
        QFETCH(QPoint, moveTo);
        QFETCH(QSize, owner);
        QFETCH(QPoint, expected);
        QWidget window;
        window.setGeometry(QRect(QPoint(40, 30), owner));
        auto* bar = new QStatusBar(&window);
        bar->setGeometry(0, owner.height() - 20, owner.width(), 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint origin = window.mapToGlobal(QPoint(0, 0));
        Character c(QStringLiteral("peedy"), Picture::Parrot, &window);
        c.Show();
        c.MoveTo(origin.x() + moveTo.x(), origin.y() + moveTo.y());
        QWidget* w = c.window();
        QCOMPARE(w->size(), QSize(232, 218));
        QCOMPARE(w->pos(), origin + expected);
        // What the program asked stays its own.
        QCOMPARE(c.position(), origin + moveTo);
        // The window shrinks: the character comes back inside.
        window.resize(owner.width() - 300, owner.height() - 200);
        bar->setGeometry(0, window.height() - 20, window.width(), 20);
        QCoreApplication::processEvents();
        const QRect stage(origin, QSize(window.width(), window.height() - 20));
        QVERIFY2(stage.contains(w->geometry()),
                 qPrintable(QStringLiteral("%1,%2").arg(w->x()).arg(w->y())));
        // The balloon, outline and all, lies inside the character's window.
        c.Speak(QStringLiteral("You have a discharge notice!"));
        QVERIFY2(QRect(QPoint(0, 0), w->size()).contains(w->mask().boundingRect()),
                 qPrintable(QStringLiteral("balloon to x %1 in a window %2 wide")
                                .arg(w->mask().boundingRect().right())
                                .arg(w->width())));
    }

    void charactersLoadByTheirFilesName_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("picture");  // -1: refused
        QTest::newRow("program folder, backslash") << "C:\\Pharmacy\\merlin.acs" << int(Picture::Wizard);
        QTest::newRow("slash, capitals") << "/opt/pharmacy/PEEDY.ACS" << int(Picture::Parrot);
        QTest::newRow("mixed") << "/opt/pharmacy\\peedy.acs" << int(Picture::Parrot);
        QTest::newRow("another character") << "/opt/pharmacy/genie.acs" << -1;
        QTest::newRow("a folder named like one") << "/opt/merlin.acs/x" << -1;
    }
    void charactersLoadByTheirFilesName() {
        QFETCH(QString, file);
        QFETCH(int, picture);
        Agent agent;
        if (picture < 0) {
            QVERIFY_THROWS_EXCEPTION(AppError, agent.Load(QStringLiteral("x"), file));
            QVERIFY(!agent.Characters(QStringLiteral("x")));
            return;
        }
        Character* c = agent.Load(QStringLiteral("peedy"), file);
        QCOMPARE(int(c->picture()), picture);
        QCOMPARE(agent.Characters(QStringLiteral("PEEDY")), c);
        QVERIFY(!c->isVisible());
        QVERIFY(!agent.Characters(QStringLiteral("merlin")));
    }

    void thePicturesShowThePose() {
        const QPixmap rest = CharacterPicture(Picture::Wizard, QString());
        const QPixmap announce = CharacterPicture(Picture::Wizard, QStringLiteral("announce"));
        const QPixmap blink = CharacterPicture(Picture::Wizard, QStringLiteral("IDLE1_1"));
        const QPixmap parrot = CharacterPicture(Picture::Parrot, QString());
        for (const QPixmap& pm : {rest, announce, blink, parrot}) {
            QCOMPARE(pm.size(), QSize(128, 128));
            QVERIFY(opaquePixels(pm) > 128 * 128 / 5);
        }
        QVERIFY(rest.toImage() != announce.toImage());
        QVERIFY(rest.toImage() != blink.toImage());
        QVERIFY(rest.toImage() != parrot.toImage());
        QVERIFY(parrot.toImage() != CharacterPicture(Picture::Parrot, QStringLiteral("announce")).toImage());
        // Any other animation is the resting pose.
        QCOMPARE(CharacterPicture(Picture::Wizard, QStringLiteral("wave")).toImage(), rest.toImage());
    }
};

PHARMACY_TEST_MAIN(TestAgent)
#include "tst_agent.moc"
