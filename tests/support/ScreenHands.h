#pragma once

// Hands on an entry screen under test: keys pressed where the focus is,
// each followed by the events they cause, with the screen given back the
// activation that offscreen no window manager gives it when a prompt over
// it closes (as the desktop does).

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace screenhands {

// The screen under test.
inline QPointer<QWidget> screenWindow;

inline void settle() {
    for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
    QWidget* modal = QApplication::activeModalWidget();
    if (screenWindow && screenWindow->isVisible() && !screenWindow->isActiveWindow() &&
        (!modal || modal == screenWindow)) {
        screenWindow->activateWindow();
        if (!QTest::qWaitForWindowActive(screenWindow))
            qWarning("the screen under test did not become active");
        for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
    }
}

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

}  // namespace screenhands
