#include "platform/db/ServerWait.h"

#include <poll.h>
#include <sys/socket.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimerEvent>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/AppError.h"

namespace db {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic_int cutCount = 0;
std::atomic_int handOverCount = 0;

// Shuts the socket of a call that outlived its bound.  One thread for the
// process; a call arms it before and disarms it after, under its lock, so a
// socket is never shut once its call has returned (and its number may be
// another connection's).
class Watchdog {
public:
    static Watchdog& instance() {
        static Watchdog* w = new Watchdog;  // lives to the end of the process
        return *w;
    }
    quint64 arm(int socket, Clock::time_point deadline) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { watch(); });
        const quint64 id = ++next_;
        armed_.emplace(id, Entry{socket, deadline, false});
        return id;
    }
    // Shuts the sockets of every call armed now.
    void cutAll() {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [id, e] : armed_)
            if (!e.cut) {
                e.cut = true;
                ::shutdown(e.socket, SHUT_RDWR);
                ++cutCount;
            }
    }
    // Whether the call's socket was shut.
    bool disarm(quint64 id) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = armed_.find(id);
        const bool cut = it != armed_.end() && it->second.cut;
        if (it != armed_.end()) armed_.erase(it);
        return cut;
    }

private:
    struct Entry {
        int socket;
        Clock::time_point deadline;
        bool cut;
    };
    Watchdog() = default;
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            // Bounds are seconds long: a look every 100 ms is precise enough
            // and costs a call nothing.
            wake_.wait_for(lock, std::chrono::milliseconds(100));
            const auto now = Clock::now();
            for (auto& [id, e] : armed_)
                if (!e.cut && e.deadline <= now) {
                    e.cut = true;
                    // The client library's wait ends with the connection
                    // closed; the socket stays its to close.
                    ::shutdown(e.socket, SHUT_RDWR);
                    ++cutCount;
                }
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<quint64, Entry> armed_;
    quint64 next_ = 0;
    std::thread thread_;
};

// Runs the calls of the user-interface thread, one after the other.
class Worker {
public:
    struct Job {
        const std::function<void()>* call = nullptr;
        std::exception_ptr failure;
        bool done = false;  // under the worker's lock
    };
    static Worker& instance() {
        static Worker* w = new Worker;  // lives to the end of the process
        return *w;
    }
    void post(Job& job) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
        jobs_.push_back(&job);
        wake_.notify_all();
    }
    // Waits for `job` at most `ms`; whether it is done.
    bool await(Job& job, int ms) {
        std::unique_lock<std::mutex> lock(mutex_);
        return done_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return job.done; });
    }

private:
    Worker() = default;
    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !jobs_.empty(); });
            Job* job = jobs_.front();
            jobs_.pop_front();
            lock.unlock();
            try {
                (*job->call)();
            } catch (...) {
                job->failure = std::current_exception();
            }
            lock.lock();
            job->done = true;
            done_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job*> jobs_;
    std::thread thread_;
};

ServerWait::Indicator& indicator() {
    static ServerWait::Indicator i;
    return i;
}

thread_local int inputAllowed = 0;
thread_local ServerWait::Awaited awaitedNow = ServerWait::Awaited::Server;
thread_local int inPlace = 0;

// What a user does.
bool isInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}

ServerWait::InputHandling& inputHandling() {
    static ServerWait::InputHandling h;
    return h;
}

// While the user-interface thread waits: holds what would run a handler
// (keys and clicks unless allowed, a window closed by its close box, timer
// ticks) and hands it on once the outermost wait is over, the ticks first.
class Guard : public QObject {
public:
    static Guard& instance() {
        static Guard* g = new Guard;
        return *g;
    }
    bool holding() const { return depth_ > 0; }
    void enter() {
        if (depth_++ == 0) QCoreApplication::instance()->installEventFilter(this);
    }
    void leave() {
        if (--depth_ > 0) return;
        // What the system kept back while the wait took no input (the keys
        // and clicks of its own queue) is taken into the hold now, so that
        // it is handed on with the rest, in the order it came.
        if (inputAllowed == 0) takeSystemInput();
        QCoreApplication::instance()->removeEventFilter(this);
        // Ticks first: they were due before anything typed meanwhile is
        // answered.
        std::vector<std::pair<QPointer<QObject>, int>> timers;
        timers.swap(timers_);
        for (const auto& [to, id] : timers)
            if (to) QCoreApplication::postEvent(to, new QTimerEvent(id));
        ServerWait::HeldInput held;
        held.swap(held_);
        if (inputHandling().handOn) {
            inputHandling().handOn(std::move(held));
            return;
        }
        for (auto& [to, event] : held)
            if (to) QCoreApplication::postEvent(to, event.release());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Timer) {
            const int id = static_cast<QTimerEvent*>(event)->timerId();
            for (const auto& [to, held] : timers_)
                if (to == watched && held == id) return true;
            timers_.emplace_back(watched, id);
            return true;
        }
        if (inputAllowed > 0) return false;
        // A key's shortcut is asked when the key is handed on: until then
        // every window keeps the key to itself.
        if (type == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (isInput(type) || (type == QEvent::Close && event->spontaneous())) {
            held_.emplace_back(watched, inputHandling().keep ? inputHandling().keep(*event)
                                                             : std::unique_ptr<QEvent>(event->clone()));
            return true;
        }
        // The pointer's moves answer nothing once the wait is over.
        if (type == QEvent::MouseMove || type == QEvent::HoverMove) return true;
        return false;
    }

private:
    Guard() = default;
    static void takeSystemInput() {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        if (!dispatcher) return;
        // Woken, the dispatcher reads the system's queue (X11's keeps the
        // input it was told to leave where its source does not look); then
        // Qt's own queue of the events made of it.
        dispatcher->wakeUp();
        for (int pass = 0; pass < 8; ++pass)
            if (!dispatcher->processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers))
                break;
    }
    int depth_ = 0;
    std::vector<std::pair<QPointer<QObject>, int>> timers_;
    ServerWait::HeldInput held_;
};

bool onUserInterfaceThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return false;
    // The application's kind is looked up once for each application
    // object, not at every call to the server.
    static std::atomic<const QCoreApplication*> known{nullptr};
    static std::atomic_bool windows{false};
    if (known.load(std::memory_order_acquire) != app) {
        windows.store(app->inherits("QGuiApplication"), std::memory_order_relaxed);
        known.store(app, std::memory_order_release);
    }
    return windows.load(std::memory_order_relaxed);
}

// How long a call waits before the windows are served: most calls are
// answered within it, and nothing else runs for them.
constexpr int kServedAfterMs = 15;

// The user-interface thread's side of a wait longer than a moment: the
// windows repaint, what would run a handler is held (Guard), and the
// indicator is told once the wait has lasted kMomentMs.
class WindowWait {
public:
    WindowWait() {
        Guard::instance().enter();
        waited_.start();
    }
    ~WindowWait() {
        if (told_) indicator()(false);
        Guard::instance().leave();
    }
    WindowWait(const WindowWait&) = delete;
    WindowWait& operator=(const WindowWait&) = delete;
    // Serves the windows once; called at least every kServedAfterMs while
    // the wait lasts.
    void serve() {
        QEventLoop::ProcessEventsFlags flags =
            QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;
        if (inputAllowed == 0) flags |= QEventLoop::ExcludeUserInputEvents;
        QCoreApplication::processEvents(flags);
        if (!told_ && waited_.elapsed() >= ServerWait::kMomentMs && indicator()) {
            told_ = true;
            indicator()(true);
            QCoreApplication::processEvents(flags);
        }
    }

private:
    QElapsedTimer waited_;
    bool told_ = false;
};

// Runs `call` on the worker, the user-interface thread repainting meanwhile
// (see ServerWait.h).
void runGuarded(const std::function<void()>& call) {
    Worker& worker = Worker::instance();
    Worker::Job job;
    job.call = &call;
    worker.post(job);
    ++handOverCount;
    if (!worker.await(job, kServedAfterMs)) {
        WindowWait wait;
        do {
            wait.serve();
        } while (!worker.await(job, kServedAfterMs));
    }
    if (job.failure) std::rethrow_exception(job.failure);
}

// A call that runs where it is on the user-interface thread (runHere), and
// whose waits for its socket come to awaitAnswer.
struct Here {
    int socket = -1;
    QElapsedTimer began;
    std::optional<WindowWait> wait;   // once it has lasted kServedAfterMs
    qint64 serveAt = kServedAfterMs;  // when the windows are served next
};
thread_local Here* here = nullptr;

}  // namespace

// ServerWait::endWaits: the user-interface thread's calls in progress, and
// whether they were ended (every call fails at once until they are over).
namespace {
thread_local int userWaits = 0;
std::atomic_bool endedWaits = false;
const QString kWaitsEnded = QStringLiteral("The wait for the hospital database server was ended.");
}  // namespace

bool ServerWait::run(int socket, int seconds, const std::function<void()>& call) {
    return runWithin(socket, seconds > 0 ? (seconds + kGraceSeconds) * 1000 : 0, call);
}

namespace {

// Runs `body`, the socket shut `ms` milliseconds after it began (0 or less:
// no end); on the user-interface thread (`user`) counted among the waits
// that endWaits ends.  True when the bound shut the socket.
bool withinBound(int socket, int ms, bool user, const std::function<void()>& body) {
    if (endedWaits) throw AppError(QString(), kWaitsEnded, dbErrConnectionLost);
    quint64 armed = 0;
    if (socket >= 0 && ms > 0)
        armed = Watchdog::instance().arm(socket, Clock::now() + std::chrono::milliseconds(ms));
    if (user) ++userWaits;
    const auto over = [user] {
        if (user && --userWaits == 0) endedWaits = false;
    };
    try {
        body();
    } catch (...) {
        if (armed) Watchdog::instance().disarm(armed);
        over();
        throw;
    }
    over();
    return armed && Watchdog::instance().disarm(armed);
}

}  // namespace

bool ServerWait::runWithin(int socket, int ms, const std::function<void()>& call) {
    const bool user = onUserInterfaceThread();
    return withinBound(socket, ms, user, [&] {
        if (user && inPlace == 0)
            runGuarded(call);
        else
            call();
    });
}

void ServerWait::endWaits() {
    if (!onUserInterfaceThread() || userWaits == 0) return;
    endedWaits = true;
    Watchdog::instance().cutAll();
}

bool ServerWait::waitsEnded() {
    return endedWaits;
}

bool ServerWait::runHere(int socket, int seconds, const std::function<void()>& call) {
    if (socket < 0 || inPlace > 0 || !onUserInterfaceThread()) return run(socket, seconds, call);
    return withinBound(socket, seconds > 0 ? (seconds + kGraceSeconds) * 1000 : 0, true, [&] {
        Here h;
        h.socket = socket;
        h.began.start();
        Here* const outer = std::exchange(here, &h);
        struct Restore {
            Here* outer;
            ~Restore() { here = outer; }
        } restore{outer};
        call();
    });
}

bool ServerWait::awaitAnswer(int socket) {
    Here* const h = here;
    if (!h || h->socket != socket) return false;
    // The windows are served once the call has lasted a moment, then every
    // moment (an answer of many rows comes in many parts: not at each).
    if (h->began.elapsed() >= h->serveAt) {
        if (!h->wait) h->wait.emplace();
        h->wait->serve();
        h->serveAt = h->began.elapsed() + kServedAfterMs;
    }
    // Whatever ends it (something to read, the socket shut, the time), the
    // caller looks at the socket again.
    pollfd watched{socket, POLLIN, 0};
    ::poll(&watched, 1, int(qMax<qint64>(1, h->serveAt - h->began.elapsed())));
    return true;
}

bool ServerWait::waitingHere() {
    return here != nullptr;
}

void ServerWait::pause(int ms) {
    if (ms <= 0) return;
    run(-1, 0, [ms] { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
}

void ServerWait::setIndicator(Indicator i) {
    indicator() = std::move(i);
}

void ServerWait::setInputHandling(InputHandling h) {
    inputHandling() = std::move(h);
}

bool ServerWait::holding() {
    return onUserInterfaceThread() && Guard::instance().holding();
}

ServerWait::InputAllowed::InputAllowed() {
    ++inputAllowed;
}

ServerWait::InputAllowed::~InputAllowed() {
    --inputAllowed;
}

ServerWait::Awaited ServerWait::awaited() {
    return awaitedNow;
}

ServerWait::Awaiting::Awaiting(Awaited what) : before_(awaitedNow) {
    awaitedNow = what;
}

ServerWait::Awaiting::~Awaiting() {
    awaitedNow = before_;
}

ServerWait::InPlace::InPlace() {
    ++inPlace;
}

ServerWait::InPlace::~InPlace() {
    --inPlace;
}

int ServerWait::cuts() {
    return cutCount;
}

int ServerWait::handedOver() {
    return handOverCount;
}

}  // namespace db
