/*
 * Gives the windows timers that run either on a QTimer or on a clock that tests move by hand. Each
 * Timer enters itself in one process-wide Timeline, and arm() picks the clock by whether that
 * timeline is installed; install() and uninstall() re-arm the running timers to carry them across.
 * The shared list has no lock, so it belongs to a single thread.
 */
#include "platform/ui/Timer.h"

#include <QList>
#include <QTimer>
#include <algorithm>

namespace ui {

namespace {

struct Timeline {
    bool installed = false;
    qint64 now = 0;
    quint64 starts = 0;
    QList<Timer*> timers;
};

Timeline& timeline() {
    static Timeline t;
    return t;
}

}  // namespace

Timer::Timer(QObject* parent) : QObject(parent) {
    timeline().timers.append(this);
}

Timer::Timer(const QString& name, int intervalMs, QObject* parent) : Timer(parent) {
    setObjectName(name);
    interval_ = intervalMs;
}

Timer::~Timer() {
    timeline().timers.removeAll(this);
}

void Timer::setInterval(int ms) {
    interval_ = ms;
    if (active_) arm();
}

void Timer::start() {
    active_ = true;
    // Breaks ties between ticks due at the same moment; setInterval() re-arms without renewing it.
    order_ = ++timeline().starts;
    arm();
}

void Timer::stop() {
    active_ = false;
    if (qtimer_) qtimer_->stop();
}

void Timer::arm() {
    if (timeline().installed) {
        if (qtimer_) qtimer_->stop();
        // At least 1 ms on, since a repeat due at the same moment would keep advance() looping.
        due_ = timeline().now + std::max(1, interval_);
        return;
    }
    if (!qtimer_) {
        qtimer_ = new QTimer(this);
        QObject::connect(qtimer_, &QTimer::timeout, this, &Timer::fire);
    }
    qtimer_->start(interval_);
}

void Timer::fire() {
    if (active_) Q_EMIT timeout();
}

void TestTimeline::install() {
    Timeline& t = timeline();
    if (t.installed) return;
    t.installed = true;
    t.now = 0;
    for (Timer* timer : t.timers)
        if (timer->active_) timer->arm();
}

void TestTimeline::uninstall() {
    Timeline& t = timeline();
    if (!t.installed) return;
    t.installed = false;
    for (Timer* timer : t.timers)
        if (timer->active_) timer->arm();
}

bool TestTimeline::installed() {
    return timeline().installed;
}

qint64 TestTimeline::now() {
    return timeline().now;
}

void TestTimeline::advance(qint64 ms) {
    Timeline& t = timeline();
    if (!t.installed) return;
    const qint64 target = t.now + std::max<qint64>(0, ms);
    for (;;) {
        Timer* next = nullptr;
        for (Timer* timer : t.timers) {
            if (!timer->active_ || timer->due_ > target) continue;
            if (!next || timer->due_ < next->due_ ||
                (timer->due_ == next->due_ && timer->order_ < next->order_))
                next = timer;
        }
        if (!next) break;
        // A nested advance (from a modal window a tick opened) may have
        // moved the clock past this tick already.
        t.now = std::max(t.now, next->due_);
        // Set before the handler runs, so that its own stop(), start() or nested advance() works
        // on the coming tick. With interval 100, advance(250) from 0 ticks at 100 and 200, leaves
        // the next tick due at 300 and the clock at 250.
        next->due_ = t.now + std::max(1, next->interval_);
        Q_EMIT next->timeout();
    }
    t.now = std::max(t.now, target);
}

}  // namespace ui
