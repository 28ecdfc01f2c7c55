#pragma once

#include <QChar>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

class QLineEdit;
class QStatusBar;

namespace testsupport {

// A hand of its own, on a thread of its own, that keeps using a window while
// the program works on the window's thread, and times the window's answers:
// now and then it types `key` into `box` and watches for it, and between
// keys it asks the window's thread what the window shows (the status bar's
// message, the pointer) and has the window repaint.  Its times are read
// against its own clock (now()), so that a test tells what happened while
// the program waited for the server from what came after.
class WindowTimer {
public:
    using Clock = std::chrono::steady_clock;
    // `bar`: the status bar to read (none: none is read).  With `takeBack`
    // each key shown is taken back (Backspace), for a box of a few
    // characters; not where the window holds keys while it waits, since a
    // key taken back then would hide the next one.
    WindowTimer(QLineEdit* box, QStatusBar* bar = nullptr, bool takeBack = false,
                QChar key = QLatin1Char('9'));
    ~WindowTimer();
    WindowTimer(const WindowTimer&) = delete;
    WindowTimer& operator=(const WindowTimer&) = delete;

    // Stops the hand (the window's thread answering meanwhile).
    void stop();
    static Clock::time_point now() { return Clock::now(); }

    struct Answer {
        Clock::time_point asked, answered;
        QString message;  // the status bar's
        bool waitPointer = false;
        int paints = 0;  // the window's paintings so far
    };
    struct Key {
        Clock::time_point typed, shown;  // shown: typed when it never showed
        bool wasShown = false;
    };
    QList<Answer> answers() const;
    QList<Key> keys() const;
    // The longest a key typed in [from, to) took to show, and the longest
    // an answer asked then took (milliseconds); -1 when there was none.
    qint64 worstKeyMs(Clock::time_point from, Clock::time_point to) const;
    qint64 worstAnswerMs(Clock::time_point from, Clock::time_point to) const;

    // What the window did while the program waited, from `from` (a moment
    // after the wait began) until `to` (when it ended).
    struct Waited {
        qint64 worstAnswerMs = -1;  // -1: nothing was asked meanwhile
        bool repainted = false;
        // The status bar's messages shown with the wait pointer meanwhile.
        QStringList toldWithWaitPointer;
        // The keys typed before the end: shown meanwhile (taken during the
        // wait), shown after it (held until it was over), never shown.
        int keysTaken = 0, keysHeld = 0, keysLost = 0;
    };
    Waited whileWaiting(Clock::time_point from, Clock::time_point to) const;

private:
    struct State;
    std::shared_ptr<State> s_;
    std::thread thread_;
};

}  // namespace testsupport
