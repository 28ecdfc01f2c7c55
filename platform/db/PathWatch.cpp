#include "platform/db/PathWatch.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace db {

namespace {

// What can make a path lead elsewhere or nowhere: a name in a folder on the
// way created, removed or moved, its rights or owner changed, or the folder
// itself removed or moved (an unmount and a removed watch come unasked).
constexpr uint32_t kMask = IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                           IN_MOVE_SELF | IN_ONLYDIR;

// The folders on the way to `path` and the next name in each.
void addSteps(const QString& path, std::vector<std::pair<QByteArray, QByteArray>>& steps) {
    const QStringList names = QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString folder = QStringLiteral("/");
    for (const QString& name : names) {
        std::pair<QByteArray, QByteArray> step{QFile::encodeName(folder), QFile::encodeName(name)};
        if (std::find(steps.begin(), steps.end(), step) == steps.end()) steps.push_back(std::move(step));
        folder = QDir(folder).filePath(name);
    }
}

}  // namespace

// The program's one inotify instance, and the mount table, which tells of a
// file system mounted over a folder on the way (inotify does not).
class PathWatchHub {
public:
    static PathWatchHub& instance() {
        static PathWatchHub hub;
        return hub;
    }
    bool usable() const { return epoll_ >= 0; }

    QMutex mutex;
    QList<PathWatch*> watches;

    // Takes what happened since the last look and marks the watches it
    // concerns: one look at the ready list when nothing did.
    void drain() {
        if (!usable()) return;
        epoll_event ready[2];
        const int n = epoll_wait(epoll_, ready, 2, 0);
        if (n < 0) markAll();
        for (int i = 0; i < n; ++i) {
            if (ready[i].data.fd == mounts_)
                markAll();
            else
                readEvents();
        }
    }

    int add(const QByteArray& folder) { return inotify_add_watch(inotify_, folder.constData(), kMask); }

    // Removes a watch that no other PathWatch uses.
    void release(int wd, const PathWatch* from) {
        for (const PathWatch* w : std::as_const(watches))
            if (w != from)
                for (const auto& watch : w->watches_)
                    if (watch.first == wd) return;
        inotify_rm_watch(inotify_, wd);
    }

private:
    PathWatchHub() {
        inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The mount table is ready for EPOLLPRI after every change to it.
        mounts_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        const int epoll = epoll_create1(EPOLL_CLOEXEC);
        epoll_event in{EPOLLIN, {}};
        in.data.fd = inotify_;
        epoll_event mounts{EPOLLPRI, {}};
        mounts.data.fd = mounts_;
        if (inotify_ >= 0 && mounts_ >= 0 && epoll >= 0 &&
            epoll_ctl(epoll, EPOLL_CTL_ADD, inotify_, &in) == 0 &&
            epoll_ctl(epoll, EPOLL_CTL_ADD, mounts_, &mounts) == 0) {
            epoll_ = epoll;
            return;
        }
        for (int fd : {inotify_, mounts_, epoll})
            if (fd >= 0) ::close(fd);
        inotify_ = mounts_ = -1;
    }

    void markAll() {
        for (PathWatch* w : std::as_const(watches)) w->dirty_ = true;
    }

    void readEvents() {
        alignas(inotify_event) char buffer[16 * 1024];
        for (;;) {
            const ssize_t length = ::read(inotify_, buffer, sizeof buffer);
            if (length < 0 && errno == EINTR) continue;
            if (length <= 0) return;
            for (const char* p = buffer; p < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                p += sizeof(inotify_event) + event->len;
                if (event->mask & IN_Q_OVERFLOW) {
                    markAll();
                    continue;
                }
                // An event without a name is the folder's own (moved,
                // removed, unmounted, its watch gone).
                for (PathWatch* w : std::as_const(watches))
                    for (const auto& [wd, name] : w->watches_)
                        if (wd == event->wd &&
                            (event->len == 0 || std::strcmp(event->name, name.constData()) == 0))
                            w->dirty_ = true;
            }
        }
    }

    int inotify_ = -1;
    int mounts_ = -1;
    int epoll_ = -1;
};

PathWatch::PathWatch(const QString& file) : file_(QFileInfo(file).absoluteFilePath()) {
    PathWatchHub& hub = PathWatchHub::instance();
    QMutexLocker lock(&hub.mutex);
    hub.watches.append(this);
}

PathWatch::~PathWatch() {
    PathWatchHub& hub = PathWatchHub::instance();
    QMutexLocker lock(&hub.mutex);
    hub.watches.removeAll(this);
    for (const auto& watch : watches_) hub.release(watch.first, this);
}

bool PathWatch::changed() {
    PathWatchHub& hub = PathWatchHub::instance();
    QMutexLocker lock(&hub.mutex);
    hub.drain();
    if (!dirty_) return false;
    dirty_ = !arm();
    return true;
}

bool PathWatch::arm() {
    PathWatchHub& hub = PathWatchHub::instance();
    if (!hub.usable()) return false;
    std::vector<std::pair<QByteArray, QByteArray>> steps;
    addSteps(file_, steps);
    const QString target = QFileInfo(file_).canonicalFilePath();
    if (!target.isEmpty()) addSteps(target, steps);
    std::vector<std::pair<int, QByteArray>> watches;
    bool armed = true;
    for (const auto& [folder, name] : steps) {
        const int wd = hub.add(folder);
        if (wd < 0) {
            armed = false;
            break;
        }
        watches.emplace_back(wd, name);
    }
    std::swap(watches_, watches);
    for (const auto& old : watches)
        if (std::none_of(watches_.begin(), watches_.end(),
                         [&](const auto& w) { return w.first == old.first; }))
            hub.release(old.first, this);
    return armed;
}

}  // namespace db
