#pragma once

// Keys pressed and typed where the focus is, as a pharmacist's hands give
// them to a window under test, each followed by the events they cause.

#include <QApplication>
#include <QPointer>
#include <QTest>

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

}  // namespace testsupport
