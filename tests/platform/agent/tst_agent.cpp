// The announcement characters and the test timeline their requests play
// on: ticks in time order, the queue played one request after another
// without the caller waiting, StopAll, a queued Hide, the double-click,
// loading by the character file's name, and the pictures by pose.

#include <QImage>
#include <QSignalSpy>
#include <QtTest>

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
