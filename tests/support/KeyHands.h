#pragma once

// Keys pressed and typed where the focus is, as a pharmacist's hands give
// them to a window under test, each followed by the events they cause.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/db/ServerWait.h"
#include "platform/ui/PasteGuard.h"

namespace testsupport {

// The screen under test, when a test names it.  Offscreen no window
// manager gives a screen back the activation when a prompt over it closes,
// as the desktop does: settle() does that for this one.
inline QPointer<QWidget> screenWindow;

// Lets the events already posted run (deferred moves, focus changes).
inline void settle() {
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    QWidget* modal = QApplication::activeModalWidget();
    if (screenWindow && screenWindow->isVisible() && !screenWindow->isActiveWindow() &&
        (!modal || modal == screenWindow)) {
        screenWindow->activateWindow();
        if (!QTest::qWaitForWindowActive(screenWindow))
            qWarning("the screen under test did not become active");
        for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    }
}

// The objectName of the widget with the focus ("<none>").
inline QString focusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("<none>");
}

// A key pressed where the focus is (the key may close the window, and the
// widget with it, before it is let go).
inline void press(Qt::Key key) {
    const QPointer<QWidget> w = QApplication::focusWidget();
    QTest::keyPress(w, key);
    if (w) QTest::keyRelease(w, key);
    settle();
}

inline void type(const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
    settle();
}

// What the user does while the program waits for the database server (a
// wait of `ms`, as a statement's): `hands` type and click meanwhile on the
// system's window of `window`, as the system hands the user's keys and
// clicks to it then (QTest on a QWindow).  Nothing of it is taken before
// the wait is over.
inline void whileTheProgramWaits(QWidget* window, const std::function<void(QWindow*)>& hands, int ms = 600) {
    const auto meanwhile = [window = QPointer<QWidget>(window), hands] {
        if (window && window->windowHandle()) hands(window->windowHandle());
    };
    db::ServerWait::run(-1, 0, [&] {
        QMetaObject::invokeMethod(qApp, meanwhile, Qt::QueuedConnection);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    });
}

// The ways a text is pasted into a box: the paste keys, Shift+Insert, the
// box's own menu, or a drop from another program.
enum class PasteWay { CtrlV, ShiftInsert, Menu, Drop };

// Pastes `text` into `box` (the focus there) the way given; a drop lands at
// the box's middle.
inline void paste(QLineEdit* box, const QString& text, PasteWay way) {
    box->setFocus();
    settle();
    QGuiApplication::clipboard()->setText(text);
    switch (way) {
        case PasteWay::CtrlV:
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            break;
        case PasteWay::ShiftInsert:
            QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case PasteWay::Menu: {
            const QPoint middle = box->rect().center();
            QContextMenuEvent open(QContextMenuEvent::Mouse, middle, box->mapToGlobal(middle));
            QApplication::sendEvent(box, &open);
            settle();
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                qWarning("the box's menu did not open");
                return;
            }
            for (QAction* action : menu->actions())
                if (ui::isPasteAction(*action)) action->trigger();
            menu->close();
            break;
        }
        case PasteWay::Drop: {
            QMimeData data;
            data.setText(text);
            // A drop reaches the box a drag entered.
            QDragEnterEvent enter(box->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(box, &enter);
            QDropEvent drop(QPointF(box->rect().center()), Qt::CopyAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(box, &drop);
            break;
        }
    }
    settle();
}

}  // namespace testsupport
