#include "platform/db/WriteWatch.h"

#include <fcntl.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace db {

WriteWatch::WriteWatch(const QStringList& paths) {
    // Reported by file handle, which is what a program without special
    // rights may ask for; the handles themselves are not needed.
    fd_ = ::fanotify_init(FAN_CLASS_NOTIF | FAN_REPORT_FID | FAN_NONBLOCK | FAN_CLOEXEC,
                          O_RDONLY | O_LARGEFILE);
    if (fd_ < 0) return;
    for (const QString& path : paths) {
        if (::fanotify_mark(fd_, FAN_MARK_ADD, FAN_MODIFY, AT_FDCWD, QFile::encodeName(path).constData()) !=
            0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
}

WriteWatch::~WriteWatch() {
    if (fd_ >= 0) ::close(fd_);
}

bool WriteWatch::othersWrote() {
    if (fd_ < 0) return true;
    const pid_t self = ::getpid();
    bool others = false;
    alignas(fanotify_event_metadata) char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // EAGAIN: nothing more to read.
            if (errno != EAGAIN) others = true;
            break;
        }
        if (n == 0) break;
        const auto* event = reinterpret_cast<const fanotify_event_metadata*>(buffer);
        ssize_t left = n;
        while (FAN_EVENT_OK(event, left)) {
            // A write of another process is told with its process, or with
            // none where this one may not know it; the queue's overflow
            // stands for writes that were not kept apart.
            if ((event->mask & FAN_Q_OVERFLOW) || event->pid != self) others = true;
            event = FAN_EVENT_NEXT(event, left);
        }
    }
    return others;
}

}  // namespace db
