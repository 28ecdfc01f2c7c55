// The words that say the program waits (for another program on the data
// folder, for the server) stand whole on the desktop, where the pharmacist
// sees them, on the charge screens at 1024 x 768 and at 1280 x 1024: as a
// screen opens, and with the screen moved to the desktop's foot over the
// main window's status bar.  Once the wait is over they go.

#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QWindow>
#include <atomic>
#include <thread>

#include "platform/db/ServerWait.h"
#include "platform/ui/Screens.h"
#include "platform/ui/ServerWaitView.h"
#include "tests/app/TourHands.h"

using namespace testsupport;
using namespace tour;

namespace {

QScreen* screenOfSize(const QSize& size) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().size() == size) return s;
    return nullptr;
}

// Where the words stand in a shown window, on the desktop: a status bar
// showing them, or a label.
QList<QPair<const QWidget*, QRect>> wordsShown(const QString& text) {
    QList<QPair<const QWidget*, QRect>> shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        QList<QWidget*> candidates = top->findChildren<QWidget*>();
        candidates << top;
        for (QWidget* w : std::as_const(candidates)) {
            if (!w->isVisible()) continue;
            const auto* bar = qobject_cast<QStatusBar*>(w);
            const auto* label = qobject_cast<QLabel*>(w);
            if ((bar && bar->currentMessage() == text) || (label && label->text() == text))
                shown << qMakePair(
                    static_cast<const QWidget*>(w),
                    QRect(w->mapToGlobal(w->contentsRect().topLeft()), w->contentsRect().size()));
        }
    }
    return shown;
}

// Whether the words at `place` in `w` are seen whole: on the desktop's free
// room, as wide as they are drawn, and not beneath the window in front
// (they stand in it, in a window kept above every other, or beside it).
bool seenWhole(const QWidget* w, const QRect& place, const QString& text, const QWidget* front,
               const QRect& room) {
    if (!room.contains(place)) return false;
    if (place.width() < w->fontMetrics().horizontalAdvance(text)) return false;
    const QWidget* window = w->window();
    return window == front || window->windowType() == Qt::ToolTip ||
           !front->frameGeometry().intersects(place);
}

}  // namespace

class tst_waitwords : public TourCase {
    Q_OBJECT
private Q_SLOTS:
    void theWaitsWordsAreSeenWhole_data() {
        QTest::addColumn<QSize>("desktop");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("movedToTheFoot");
        for (const QSize desktop : {QSize(1024, 768), QSize(1280, 1024)})
            for (const char* screen : {"frmEntry", "frmEntryOP"})
                for (const bool moved : {false, true}) {
                    const QString row = QStringLiteral("default: %1x%2 %3%4")
                                            .arg(desktop.width())
                                            .arg(desktop.height())
                                            .arg(QLatin1String(screen),
                                                 moved ? QStringLiteral(" moved to the foot") : QString());
                    QTest::newRow(qPrintable(row)) << desktop << QString::fromLatin1(screen) << moved;
                }
    }
    void theWaitsWordsAreSeenWhole() {
        QFETCH(QSize, desktop);
        QFETCH(QString, screen);
        QFETCH(bool, movedToTheFoot);
        QScreen* on = screenOfSize(desktop);
        QVERIFY2(on, "the offscreen desktop has no screen of that size");
        ui::showServerWaits();
        frmPharma& w = openMainWindow();
        QWidget* main = w.window();
        main->setWindowState(Qt::WindowNoState);
        main->windowHandle()->setScreen(on);
        main->move(on->geometry().topLeft() + QPoint(20, 20));
        main->setWindowState(Qt::WindowMaximized);
        QTRY_VERIFY(on->availableGeometry().contains(main->frameGeometry()));
        const QRect room = on->availableGeometry();

        QStringList problems;
        bool told = false;
        ui::setModalHandler([&](ui::Form& form) {
            if (form.formName() != screen) {
                form.Unload();
                return;
            }
            QWidget* front = form.window();
            settle();
            if (movedToTheFoot) {
                front->move(front->x(), room.bottom() + 1 - front->frameGeometry().height());
                settle();
            }
            std::atomic<bool> looked = false;
            db::ServerWait::Awaiting folder(db::ServerWait::Awaited::OtherProgram);
            // The wait lasts until the words were looked at, once told.
            db::ServerWait::run(-1, 0, [&] {
                for (int i = 0; i < 600 && !looked; ++i) {
                    QMetaObject::invokeMethod(
                        qApp,
                        [&] {
                            const auto shown = wordsShown(ui::kFolderWaitText);
                            if (looked || shown.isEmpty()) return;
                            looked = true;
                            told = true;
                            const bool seen = std::any_of(shown.begin(), shown.end(), [&](const auto& s) {
                                return seenWhole(s.first, s.second, ui::kFolderWaitText, front, room);
                            });
                            if (!seen)
                                for (const auto& [where, place] : shown)
                                    problems << QStringLiteral(
                                                    "%1 in %2 at %3,%4 %5x%6, the screen at %7,%8 %9x%10")
                                                    .arg(where->objectName(), where->window()->objectName())
                                                    .arg(place.x())
                                                    .arg(place.y())
                                                    .arg(place.width())
                                                    .arg(place.height())
                                                    .arg(front->frameGeometry().x())
                                                    .arg(front->frameGeometry().y())
                                                    .arg(front->frameGeometry().width())
                                                    .arg(front->frameGeometry().height());
                        },
                        Qt::QueuedConnection);
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            });
            // Over: the words are gone.  (The screen closes whatever came.)
            if (!QTest::qWaitFor([] { return !ui::inputHeld(); }))
                problems << QStringLiteral("the wait's end was never handed on");
            else if (!wordsShown(ui::kFolderWaitText).isEmpty())
                problems << QStringLiteral("the words stayed");
            form.Unload();
        });
        ui::openScreen(screen);
        ui::setModalHandler({});
        closeMainWindow(&w);
        QVERIFY2(told, "the words were never told");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

PHARMACY_TEST_MAIN(tst_waitwords)
#include "tst_waitwords.moc"
