#pragma once

#include <QObject>

class QTimer;

namespace ui {

// A timer of the program's windows: fires timeout() every interval while
// it runs, on the user-interface thread, also while a modal window is
// open.  It runs on Qt's event loop, or on the test timeline while a test
// has installed one (TestTimeline), so that tests step the windows' timers
// without waiting.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    Timer(const QString& name, int intervalMs, QObject* parent);
    ~Timer() override;

    int interval() const { return interval_; }
    void setInterval(int ms);
    // (Re)starts the timer: the next tick comes one interval from now.
    void start();
    void stop();
    bool isActive() const { return active_; }

Q_SIGNALS:
    void timeout();

private:
    friend class TestTimeline;
    void fire();
    void arm();

    int interval_ = 0;
    bool active_ = false;
    QTimer* qtimer_ = nullptr;
    qint64 due_ = 0;  // on the test timeline
    quint64 order_ = 0;
};

// Test seam: a clock that only moves when the test moves it.  While
// installed, every running ui::Timer (and every one started later) ticks
// on it instead of Qt's event loop.
class TestTimeline {
public:
    static void install();
    static void uninstall();
    static bool installed();
    // Milliseconds since the timeline was installed.
    static qint64 now();
    // Moves the clock on by `ms`, firing every tick that falls due on the
    // way, in time order (ticks due at the same moment in the order their
    // timers were started).  A tick may start and stop timers, and may open
    // a modal window; the clock waits at the tick's time meanwhile.
    static void advance(qint64 ms);
};

}  // namespace ui
