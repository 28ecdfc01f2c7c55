/*
 * Measures how quickly a window answers and takes keys while it works. A second thread repeatedly
 * asks the window's thread for the box's text, the status message, the pointer and the paint
 * count, and types a key and polls until the text changes. The times gather in a State that both
 * threads share, and the query methods sort them into a span of time the caller gives. The
 * constructor starts the thread; stop(), which the destructor also calls, must run on the window's
 * thread, since it serves the events the other thread waits for.
 */
#include "tests/support/WindowTimer.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStatusBar>

namespace testsupport {

// Counts the window's paintings.
class WindowTimerPaints : public QObject {
public:
    using QObject::QObject;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        // False lets the event go on to the window, so counting changes nothing in its painting.
        return false;
    }
};

struct WindowTimer::State {
    // These pointers turn null when the window's objects are destroyed, which is how a closed
    // window ends the run.
    QPointer<QLineEdit> box;
    QPointer<QStatusBar> bar;
    QPointer<WindowTimerPaints> counter;
    QChar key;
    bool takeBack = false;
    std::atomic<bool> stopping{false};
    // Set as the last act of run(), so stop() can watch for the end without blocking in join().
    std::atomic<bool> done{false};
    mutable std::mutex mutex;
    QList<Answer> answers;
    QList<Key> keys;

    struct Seen {
        bool gone = true;
        QString text;
        QString message;
        bool waitPointer = false;
        int paints = 0;
    };
    // Asks the window's thread, waiting for its answer.
    Seen ask() {
        Seen seen;
        // The call blocks until the lambda has run, so capturing the local by reference holds. It
        // would deadlock if made from the application's own thread.
        QMetaObject::invokeMethod(
            qApp,
            [this, &seen] {
                if (!box) return;
                seen.gone = false;
                seen.text = box->text();
                if (bar) seen.message = bar->currentMessage();
                const QCursor* pointer = QApplication::overrideCursor();
                seen.waitPointer = pointer && pointer->shape() == Qt::WaitCursor;
                if (counter) seen.paints = counter->paints;
                // Asks for a new painting after each answer, so the count rises between answers
                // only if the window really gets to paint.
                box->window()->update();
            },
            Qt::BlockingQueuedConnection);
        return seen;
    }
    // Types the key, or takes the last character back (a box has room for
    // so many).
    void type(bool back = false) {
        // Queued without waiting: a busy window leaves the key lying, and that delay is what gets
        // measured.
        QMetaObject::invokeMethod(
            qApp,
            [this, back] {
                if (!box) return;
                // Qt's codes for digits and Latin letters match their characters: '5' gives Key_0
                // + 5, and 'a' gives the code of 'A'.
                const int code = back ? int(Qt::Key_Backspace)
                                      : key.isDigit() ? Qt::Key_0 + key.digitValue() : key.toUpper().unicode();
                const QString text = back ? QString() : QString(key);
                QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
                QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
                QCoreApplication::sendEvent(box, &press);
                QCoreApplication::sendEvent(box, &release);
            },
            Qt::QueuedConnection);
    }
    // Asks, and keeps the answer with its times.
    Seen askTimed() {
        Answer a;
        a.asked = Clock::now();
        const Seen seen = ask();
        a.answered = Clock::now();
        if (seen.gone) return seen;
        a.message = seen.message;
        a.waitPointer = seen.waitPointer;
        a.paints = seen.paints;
        // Locked only after ask() has returned; held during it, the lock could deadlock with the
        // window's thread reading answers().
        std::lock_guard<std::mutex> lock(mutex);
        answers << a;
        return seen;
    }
    void run() {
        while (!stopping) {
            const Seen before = askTimed();
            if (before.gone) break;
            Key k;
            k.typed = Clock::now();
            type();
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                const Seen seen = askTimed();
                if (seen.gone) break;
                // Shown (or the text set anew meanwhile, which shows it too).
                if (seen.text != before.text) {
                    k.shown = Clock::now();
                    k.wasShown = true;
                    if (takeBack) type(true);
                    break;
                }
                // A key not seen within 60 seconds, or before stopping, is given up and kept with
                // wasShown false.
                if (stopping || Clock::now() - k.typed > std::chrono::seconds(60)) break;
            }
            // A key never seen thus counts as 0 ms in worstKeyMs(); wasShown tells it from a quick
            // one.
            if (!k.wasShown) k.shown = k.typed;
            {
                std::lock_guard<std::mutex> lock(mutex);
                keys << k;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        done = true;
    }
};

WindowTimer::WindowTimer(QLineEdit* box, QStatusBar* bar, bool takeBack, QChar key)
    : s_(std::make_shared<State>()) {
    s_->box = box;
    s_->takeBack = takeBack;
    s_->bar = bar;
    s_->key = key;
    // Owned by the window and destroyed with it.
    s_->counter = new WindowTimerPaints(box->window());
    box->window()->installEventFilter(s_->counter);
    thread_ = std::thread([s = s_] { s->run(); });
}

WindowTimer::~WindowTimer() {
    stop();
}

void WindowTimer::stop() {
    if (!thread_.joinable()) return;
    s_->stopping = true;
    // The hand may be waiting for an answer of this thread's.
    while (!s_->done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    thread_.join();
}

QList<WindowTimer::Answer> WindowTimer::answers() const {
    std::lock_guard<std::mutex> lock(s_->mutex);
    return s_->answers;
}

QList<WindowTimer::Key> WindowTimer::keys() const {
    std::lock_guard<std::mutex> lock(s_->mutex);
    return s_->keys;
}

// Takes keys typed from `from` up to but not including `to`, even if shown later; -1 means there
// were none.
qint64 WindowTimer::worstKeyMs(Clock::time_point from, Clock::time_point to) const {
    qint64 worst = -1;
    for (const Key& k : keys())
        if (k.typed >= from && k.typed < to)
            worst = qMax<qint64>(
                worst, std::chrono::duration_cast<std::chrono::milliseconds>(k.shown - k.typed).count());
    return worst;
}

qint64 WindowTimer::worstAnswerMs(Clock::time_point from, Clock::time_point to) const {
    qint64 worst = -1;
    for (const Answer& a : answers())
        if (a.asked >= from && a.asked < to)
            worst = qMax<qint64>(
                worst, std::chrono::duration_cast<std::chrono::milliseconds>(a.answered - a.asked).count());
    return worst;
}

WindowTimer::Waited WindowTimer::whileWaiting(Clock::time_point from, Clock::time_point to) const {
    Waited w;
    w.worstAnswerMs = worstAnswerMs(from, to);
    int paintsBefore = -1, paintsAfter = -1;
    for (const Answer& a : answers()) {
        // Only answers wholly inside the span count here, while worstAnswerMs() also takes one
        // asked inside it and answered after.
        if (a.asked < from || a.answered >= to) continue;
        if (paintsBefore < 0) paintsBefore = a.paints;
        paintsAfter = a.paints;
        if (a.waitPointer && !w.toldWithWaitPointer.contains(a.message)) w.toldWithWaitPointer << a.message;
    }
    // Needs two answers with different counts; with one or none both values are equal, giving
    // false.
    w.repainted = paintsAfter > paintsBefore;
    for (const Key& k : keys()) {
        // Keys typed before `from` stay in. For a span of 100 to 500 ms, one typed at 90 and shown
        // at 120 is taken, one typed at 480 and shown at 510 is held, and one shown at 80 counts
        // nowhere.
        if (k.typed >= to) continue;
        if (!k.wasShown)
            ++w.keysLost;
        else if (k.shown >= to)
            ++w.keysHeld;
        else if (k.shown >= from)
            ++w.keysTaken;
    }
    return w;
}

}  // namespace testsupport
