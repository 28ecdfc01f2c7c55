#include "platform/db/WriteWatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace db {

WriteWatch::WriteWatch(const QStringList& paths)
    : files_(paths.size()), wrote_(paths.size(), false), letGo_(paths.size(), 0) {
    for (int i = 0; i < paths.size(); ++i) {
        struct stat st {};
        if (::stat(QFile::encodeName(paths.at(i)).constData(), &st) != 0) continue;
        files_[i].device = qint64(st.st_dev);
        files_[i].inode = qint64(st.st_ino);
    }
    // Reported by file handle, which is what a program without special
    // rights may ask for: the handle tells which file an event is about.
    // Two queues: the writes, which every save of every program on the
    // folder makes, page by page, and which are read only when asked; and
    // the openings and lettings go, seldom made, which wake the watch's
    // thread as they come.  A thread woken at every write of the others
    // makes each of their writes wait for its waking (the COMMITs of eight
    // programs on one folder took three to four times as long); writes
    // left unread in a queue of their own wake nobody, and do not pile up:
    // the system adds a write to the one of the same process to the same
    // file still queued.
    const auto queue = [] {
        return ::fanotify_init(FAN_CLASS_NOTIF | FAN_REPORT_FID | FAN_NONBLOCK | FAN_CLOEXEC,
                               O_RDONLY | O_LARGEFILE);
    };
    fd_ = queue();
    opensFd_ = queue();
    const auto unusable = [this] {
        for (int* fd : {&fd_, &opensFd_})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    };
    if (fd_ < 0 || opensFd_ < 0) {
        unusable();
        return;
    }
    for (int i = 0; i < paths.size(); ++i) {
        const QByteArray name = QFile::encodeName(paths.at(i));
        struct statfs fs {};
        alignas(file_handle) char buffer[sizeof(file_handle) + MAX_HANDLE_SZ];
        auto* handle = reinterpret_cast<file_handle*>(buffer);
        handle->handle_bytes = MAX_HANDLE_SZ;
        int mount = 0;
        const char* path = name.constData();
        if (::fanotify_mark(fd_, FAN_MARK_ADD, FAN_MODIFY, AT_FDCWD, path) != 0 ||
            ::fanotify_mark(opensFd_, FAN_MARK_ADD, FAN_OPEN | FAN_CLOSE_WRITE, AT_FDCWD, path) != 0 ||
            ::statfs(path, &fs) != 0 ||
            ::name_to_handle_at(AT_FDCWD, path, handle, &mount, AT_SYMLINK_FOLLOW) != 0) {
            unusable();
            return;
        }
        std::memcpy(files_[i].fsid, &fs.f_fsid, sizeof files_[i].fsid);
        files_[i].handle =
            QByteArray(reinterpret_cast<const char*>(&handle->handle_type), sizeof handle->handle_type) +
            QByteArray(reinterpret_cast<const char*>(handle->f_handle), int(handle->handle_bytes));
    }
    // Without a thread of its own, every look is made where it is asked
    // (mappedByOthers).
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) return;
    try {
        thread_ = std::thread([this] { looking(); });
    } catch (const std::system_error&) {
        ::close(wakeFd_);
        wakeFd_ = -1;
    }
}

WriteWatch::~WriteWatch() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(m_);
            stop_ = true;
            wake();
        }
        thread_.join();
    }
    for (int fd : {wakeFd_, fd_, opensFd_})
        if (fd >= 0) ::close(fd);
}

void WriteWatch::wake() {
    if (wakeFd_ < 0) return;
    const quint64 one = 1;
    // A count already there wakes it as well.
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void WriteWatch::looking() {
    std::unique_lock lock(m_);
    for (;;) {
        if (stop_) return;
        read();
        if (lookDone_ < lookAsked_) {
            // The look begins after every open told so far: a process that
            // opened a file before it holds it open, or mapped, or has let
            // go of it and cannot map it any more.
            const quint64 number = lookDone_ + 1;
            looking_ = true;
            const QList<FileId> files = fileIds();
            lock.unlock();
            const Maps maps = lookAt(files, nullptr, true);
            lock.lock();
            for (qint64 pid : maps.holders)
                if (!holders_.contains(pid)) holders_ << pid;
            for (qint64 pid : maps.writers)
                if (!writers_.contains(pid)) writers_ << pid;
            looking_ = false;
            lookDone_ = number;
            // What it found is for the next save to take.
            opened_ = true;
            looked_.notify_all();
            continue;
        }
        // The openings and lettings go wake the thread, not the writes;
        // once the watch cannot be read, only the end of the watch and the
        // looks it asks for do.
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {broken_ ? -1 : opensFd_, POLLIN, 0}};
        lock.unlock();
        while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
        }
        quint64 count = 0;
        const bool told = fds[1].revents != 0;
        [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
        lock.lock();
        woken_ += told ? 1 : 0;
    }
}

int WriteWatch::fileOf(const char* info, int length) const {
    // The event's file handle record.
    while (length >= int(sizeof(fanotify_event_info_header))) {
        fanotify_event_info_header header;
        std::memcpy(&header, info, sizeof header);
        if (header.len < sizeof header || header.len > unsigned(length)) return -1;
        if (header.info_type == FAN_EVENT_INFO_TYPE_FID &&
            header.len >= sizeof(fanotify_event_info_fid) + sizeof(file_handle)) {
            int fsid[2];
            std::memcpy(fsid, info + offsetof(fanotify_event_info_fid, fsid), sizeof fsid);
            const char* h = info + offsetof(fanotify_event_info_fid, handle);
            file_handle fh;
            std::memcpy(&fh, h, sizeof fh);
            if (sizeof(fanotify_event_info_fid) + sizeof(file_handle) + fh.handle_bytes > header.len)
                return -1;
            const QByteArray handle =
                QByteArray(h + offsetof(file_handle, handle_type), sizeof fh.handle_type) +
                QByteArray(h + sizeof(file_handle), int(fh.handle_bytes));
            for (int i = 0; i < files_.size(); ++i)
                if (files_.at(i).fsid[0] == fsid[0] && files_.at(i).fsid[1] == fsid[1] &&
                    files_.at(i).handle == handle)
                    return i;
            return -1;
        }
        info += header.len;
        length -= header.len;
    }
    return -1;
}

void WriteWatch::read() {
    if (fd_ < 0) return;
    const pid_t self = ::getpid();
    // Something opened a file without the system saying what: every process
    // is looked at, by the watch's thread, in a look that begins after this
    // (the one under way may have passed the opener already).
    const auto askLook = [this] {
        const quint64 needed = lookDone_ + (looking_ ? 2 : 1);
        if (needed <= lookAsked_) return;
        lookAsked_ = needed;
        wake();
    };
    alignas(fanotify_event_metadata) char buffer[8192];
    const auto all = [this](bool wrote, bool letGo) {
        for (int i = 0; i < files_.size(); ++i) {
            wrote_[i] = wrote_[i] || wrote;
            letGo_[i] += letGo ? 1 : 0;
        }
    };
    // A watch that could not be read tells nothing from then on.
    if (broken_) {
        all(true, true);
        opened_ = true;
        return;
    }
    for (const int fd : {fd_, opensFd_}) {
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                // EAGAIN: nothing more to read.
                if (errno != EAGAIN) {
                    broken_ = true;
                    all(true, true);
                    opened_ = true;
                }
                break;
            }
            if (n == 0) break;
            const auto* event = reinterpret_cast<const fanotify_event_metadata*>(buffer);
            ssize_t left = n;
            while (FAN_EVENT_OK(event, left)) {
                // What another process did is told with its process, or
                // with none where this one may not know it; the queue's
                // overflow stands for events that were not kept apart.
                if (event->mask & FAN_Q_OVERFLOW) {
                    all(true, true);
                    opened_ = true;
                    askLook();
                } else if (event->pid != self) {
                    const char* info = reinterpret_cast<const char*>(event) + event->metadata_len;
                    const int file = fileOf(info, int(event->event_len) - int(event->metadata_len));
                    const bool wrote = event->mask & FAN_MODIFY;
                    const bool letGo = event->mask & FAN_CLOSE_WRITE;
                    if (file < 0) {
                        all(wrote, letGo);
                    } else {
                        wrote_[file] = wrote_[file] || wrote;
                        letGo_[file] += letGo ? 1 : 0;
                    }
                    if (event->mask & FAN_OPEN) {
                        opened_ = true;
                        if (event->pid > 0 && !openersUnnamed_) {
                            if (!openers_.contains(qint64(event->pid))) openers_ << qint64(event->pid);
                        } else {
                            askLook();
                        }
                    }
                }
                event = FAN_EVENT_NEXT(event, left);
            }
        }
        if (broken_) return;
    }
}

void WriteWatch::forget() {
    std::lock_guard lock(m_);
    read();
    wrote_.fill(false);
}

QList<bool> WriteWatch::othersWrote() {
    if (fd_ < 0) return QList<bool>(wrote_.size(), true);
    std::lock_guard lock(m_);
    read();
    QList<bool> others = wrote_;
    for (int i = 0; i < others.size(); ++i) others[i] = others[i] || letGo_[i] > 0;
    wrote_.fill(false);
    return others;
}

QList<int> WriteWatch::takeLetGo() {
    std::lock_guard lock(m_);
    read();
    QList<int> letGo = letGo_;
    letGo_.fill(0);
    return letGo;
}

bool WriteWatch::takeOpened() {
    if (fd_ < 0) return true;
    std::lock_guard lock(m_);
    read();
    return std::exchange(opened_, false) || lookDone_ < lookAsked_;
}

QList<WriteWatch::FileId> WriteWatch::fileIds() const {
    QList<FileId> ids;
    ids.reserve(files_.size());
    for (const Watched& f : files_) ids << FileId{f.device, f.inode};
    return ids;
}

QList<bool> WriteWatch::mappedByOthers() {
    std::unique_lock lock(m_);
    read();
    if (fd_ < 0 || !thread_.joinable() || broken_) {
        lastLookedAt_ = -1;
        return lookAt(fileIds(), nullptr, false).mapped;
    }
    // The processes to look at here come from the looks at every process.
    awaitLooks(lock);
    QList<qint64> pids = holders_;
    for (const QList<qint64>* more : {&openers_, &writers_})
        for (qint64 pid : *more)
            if (!pids.contains(pid)) pids << pid;
    openers_.clear();
    writers_.clear();
    const QList<FileId> files = fileIds();
    lock.unlock();
    const Maps maps = lookAt(files, &pids, false);
    lock.lock();
    lastLookedAt_ = int(pids.size());
    // What a look at every process found meanwhile is kept with it.
    for (qint64 pid : std::as_const(pids))
        if (!maps.holders.contains(pid)) holders_.removeAll(pid);
    for (qint64 pid : maps.holders)
        if (!holders_.contains(pid)) holders_ << pid;
    return maps.mapped;
}

void WriteWatch::awaitLooks() {
    std::unique_lock lock(m_);
    read();
    awaitLooks(lock);
}

void WriteWatch::awaitLooks(std::unique_lock<std::mutex>& lock) {
    // Opens told later ask for later looks, which are not waited for.
    const quint64 asked = lookAsked_;
    if (fd_ >= 0 && thread_.joinable()) looked_.wait(lock, [this, asked] { return lookDone_ >= asked; });
}

int WriteWatch::lastLookedAt() const {
    std::lock_guard lock(m_);
    return lastLookedAt_;
}

int WriteWatch::timesWoken() const {
    std::lock_guard lock(m_);
    return woken_;
}

std::atomic<bool> WriteWatch::openersUnnamed_ = false;

void WriteWatch::nameNoOpener(bool unnamed) {
    openersUnnamed_ = unnamed;
}

namespace {

// Which of `files` the process `pid` holds mapped for writing, shared with
// the file, as its memory map tells (`text`: room to read it into); whether
// it holds one of them mapped shared with the file at all (false when the
// map cannot be read: another user's process, or one that ended).
bool holdsMapped(const char* pid, const QList<WriteWatch::FileId>& files, QList<bool>& mapped,
                 QByteArray& text) {
    const int fd = ::open((QByteArray("/proc/") + pid + "/maps").constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    text.resize(0);
    char chunk[65536];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(chunk, n);
    }
    ::close(fd);
    bool holds = false;
    // "start-end perms offset major:minor inode path": a map shared with
    // its file has "s" among its rights, and "w" where it may be written.
    for (qsizetype from = 0; from < text.size();) {
        qsizetype to = text.indexOf('\n', from);
        if (to < 0) to = text.size();
        const char* line = text.constData() + from;
        const char* lineEnd = text.constData() + to;
        from = to + 1;
        const char* perms = static_cast<const char*>(std::memchr(line, ' ', size_t(lineEnd - line)));
        if (!perms || lineEnd - perms < 6 || perms[4] != 's') continue;
        unsigned major = 0, minor = 0;
        unsigned long long offset = 0, inode = 0;
        if (std::sscanf(perms + 6, "%llx %x:%x %llu", &offset, &major, &minor, &inode) != 4) continue;
        for (int i = 0; i < files.size(); ++i)
            if (qint64(inode) == files.at(i).inode && qint64(makedev(major, minor)) == files.at(i).device) {
                // A shared map that cannot be written now may be made
                // writable where the file was opened for writing: its
                // process is looked at again.
                if (perms[2] == 'w') mapped[i] = true;
                holds = true;
            }
    }
    return holds;
}

// Whether the process `pid` has one of `files` open for writing, as its
// open files tell (false when they cannot be read).
bool holdsOpenForWriting(const char* pid, const QList<WriteWatch::FileId>& files) {
    const int dir =
        ::open((QByteArray("/proc/") + pid + "/fd").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    DIR* fds = ::fdopendir(dir);
    if (!fds) {
        ::close(dir);
        return false;
    }
    bool holds = false;
    while (const dirent* entry = ::readdir(fds)) {
        if (entry->d_name[0] == '.') continue;
        struct stat target {};
        if (::fstatat(dir, entry->d_name, &target, 0) != 0 || !S_ISREG(target.st_mode)) continue;
        for (const WriteWatch::FileId& f : files) {
            if (qint64(target.st_ino) != f.inode || qint64(target.st_dev) != f.device) continue;
            // The link's own rights are the open file's: "w" when it was
            // opened for writing.
            struct stat link {};
            if (::fstatat(dir, entry->d_name, &link, AT_SYMLINK_NOFOLLOW) == 0 && (link.st_mode & S_IWUSR))
                holds = true;
        }
        if (holds) break;
    }
    ::closedir(fds);
    return holds;
}

}  // namespace

WriteWatch::Maps WriteWatch::lookAt(const QList<FileId>& files, const QList<qint64>* only, bool writers) {
    Maps maps;
    maps.mapped = QList<bool>(files.size(), false);
    if (files.isEmpty()) return maps;
    const pid_t self = ::getpid();
    QByteArray text;
    const auto look = [&](const char* pid, qint64 number) {
        if (number <= 0 || number == self) return;
        if (holdsMapped(pid, files, maps.mapped, text)) maps.holders << number;
        if (writers && holdsOpenForWriting(pid, files)) maps.writers << number;
    };
    if (only) {
        for (qint64 pid : *only) look(QByteArray::number(pid).constData(), pid);
        return maps;
    }
    DIR* proc = ::opendir("/proc");
    if (!proc) return maps;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (*end) continue;
        look(entry->d_name, pid);
    }
    ::closedir(proc);
    return maps;
}

}  // namespace db
