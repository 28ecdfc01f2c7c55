// The announcement characters on a real X display, as the pharmacist sees
// them on a plain desktop without a compositor: around the figure the
// window behind shows (no black square), and a screen opened after the
// character comes over it.  Runs on the tests' X display (an Xvfb with
// openbox, tests/support/XDisplay.h).

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include "platform/agent/AgentCharacter.h"
#include "platform/agent/AgentPictures.h"
#include "tests/support/XDisplay.h"

using namespace agent;

namespace {

const QColor kBehind(0x20, 0xA0, 0x40);  // the owner window's colour
const QColor kOpenedLater(0xC0, 0x30, 0x30);

// A plain window of one colour, without a frame so that it lies exactly
// where it is put.
class Plain : public QWidget {
public:
    Plain(const QColor& colour, const QRect& at) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        QPalette p = palette();
        p.setColor(QPalette::Window, colour);
        setPalette(p);
        setAutoFillBackground(true);
        setGeometry(at);
    }
};

QImage screenAt(const QRect& r) {
    return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
}

bool near(QRgb a, const QColor& b) {
    return qAbs(qRed(a) - b.red()) < 8 && qAbs(qGreen(a) - b.green()) < 8 && qAbs(qBlue(a) - b.blue()) < 8;
}

// The figure's pixels: those it leaves clear and those it covers whole.
struct Figure {
    QList<QPoint> clear;
    QList<QPoint> covered;
};
Figure figureOf(Picture picture) {
    const QImage img = CharacterPicture(picture, QString()).toImage();
    Figure f;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) {
            const int a = qAlpha(img.pixel(x, y));
            if (a == 0)
                f.clear << QPoint(x, y);
            else if (a == 255)
                f.covered << QPoint(x, y);
        }
    return f;
}

}  // namespace

class TestAgentScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aroundTheFigureTheWindowBehindShowsAndLaterScreensComeOver() {
        Plain owner(kBehind, QRect(0, 0, 700, 700));
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        Agent agent(nullptr, &owner);
        Character* peedy = agent.Load(QStringLiteral("peedy"), QStringLiteral("peedy.acs"));
        peedy->Show();
        peedy->MoveTo(100, 300);
        QWidget* w = peedy->window();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(300);

        const QRect picture(w->x(), w->y() + w->height() - 128, 128, 128);
        const Figure figure = figureOf(Picture::Parrot);
        QImage shot = screenAt(picture);
        int black = 0;
        for (const QPoint& p : figure.clear) {
            const QRgb px = shot.pixel(p);
            black += qRed(px) + qGreen(px) + qBlue(px) < 40;
            QVERIFY2(near(px, kBehind), qPrintable(QStringLiteral("clear pixel %1,%2 is #%3")
                                                       .arg(p.x())
                                                       .arg(p.y())
                                                       .arg(px & 0xFFFFFF, 6, 16, QLatin1Char('0'))));
        }
        QCOMPARE(black, 0);
        int drawn = 0;
        for (const QPoint& p : figure.covered) drawn += !near(shot.pixel(p), kBehind);
        QCOMPARE(drawn, int(figure.covered.size()));

        // A screen opened from the owner, over the character's place: the
        // character stays beneath it while it announces and after it is
        // shown again.
        Plain later(kOpenedLater, QRect(50, 250, 400, 400));
        later.show();
        QVERIFY(QTest::qWaitForWindowExposed(&later));
        QTest::qWait(300);
        auto covered = [&] {
            shot = screenAt(picture);
            int n = 0;
            for (const QPoint& p : figure.covered) n += near(shot.pixel(p), kOpenedLater);
            return n;
        };
        QCOMPARE(covered(), int(figure.covered.size()));
        peedy->Speak(QStringLiteral("Hi i'm Peedy. You have pending requests!"));
        peedy->Hide();
        peedy->Show();
        QTest::qWait(300);
        QCOMPARE(covered(), int(figure.covered.size()));
    }
};

int main(int argc, char** argv) {
    if (!testsupport::useTestXDisplay()) return 1;
    QApplication app(argc, argv);
    TestAgentScreen tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_agentscreen.moc"
