#pragma once

// Keys pressed and typed where the focus is, as a pharmacist's hands give
// them to a window under test, each followed by the events they cause.

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace testsupport {

// Lets the events already posted run (deferred moves, focus changes).
inline void settle() {
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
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
