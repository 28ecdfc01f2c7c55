#pragma once

#include <QObject>
#include <functional>

namespace ui {

// Milliseconds since an arbitrary start, like the old tick count.  Tests
// replace it to move time without waiting.
using TickClock = std::function<qint64()>;

// Watches every keyboard and mouse input the program receives (an
// application-wide event filter) and tells how long the user has been idle.
class IdleTracker : public QObject {
    Q_OBJECT
public:
    static IdleTracker& instance();
    // Installs the filter on the application (once).
    void install();

    void setClock(TickClock clock);
    qint64 tickCount() const;
    qint64 lastInputTick() const { return lastInput_; }
    qint64 idleMilliseconds() const { return tickCount() - lastInput_; }
    // Counts as input now (the lock screen's log-on, tests).
    void touch() { lastInput_ = tickCount(); }
    // The program waits for the database server (true) or has done
    // waiting: the time it kept the user waiting is not idle time.
    void setWaiting(bool waiting);
    // Whether such a wait is under way.
    bool waiting() const { return waits_ > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IdleTracker();
    TickClock clock_;
    qint64 lastInput_ = 0;
    bool installed_ = false;
    int waits_ = 0;
    qint64 waitBegan_ = 0;
};

}  // namespace ui
