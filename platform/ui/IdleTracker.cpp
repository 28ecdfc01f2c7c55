#include "platform/ui/IdleTracker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

namespace ui {

namespace {
qint64 monotonicMs() {
    static QElapsedTimer timer;
    if (!timer.isValid()) timer.start();
    return timer.elapsed();
}
}  // namespace

IdleTracker::IdleTracker() {
    lastInput_ = tickCount();
}

IdleTracker& IdleTracker::instance() {
    static IdleTracker tracker;
    return tracker;
}

void IdleTracker::install() {
    if (installed_ || !QCoreApplication::instance()) return;
    QCoreApplication::instance()->installEventFilter(this);
    installed_ = true;
    touch();
}

void IdleTracker::setClock(TickClock clock) {
    clock_ = std::move(clock);
    touch();
}

void IdleTracker::setWaiting(bool waiting) {
    if (waiting) {
        if (waits_++ == 0) waitBegan_ = tickCount();
        return;
    }
    if (waits_ == 0 || --waits_ > 0) return;
    // Idle since before the wait: as long as before it; since input taken
    // during it (the log-on's): from its end.
    const qint64 ended = tickCount();
    lastInput_ = qMin(ended, lastInput_ + (ended - waitBegan_));
}

qint64 IdleTracker::tickCount() const {
    return clock_ ? clock_() : monotonicMs();
}

bool IdleTracker::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
            // One event reaches several objects on its way; a cheap store.
            lastInput_ = tickCount();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
