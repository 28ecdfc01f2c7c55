#include "platform/db/WriteWatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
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
    fd_ = ::fanotify_init(FAN_CLASS_NOTIF | FAN_REPORT_FID | FAN_NONBLOCK | FAN_CLOEXEC,
                          O_RDONLY | O_LARGEFILE);
    if (fd_ < 0) return;
    for (int i = 0; i < paths.size(); ++i) {
        const QByteArray name = QFile::encodeName(paths.at(i));
        struct statfs fs {};
        alignas(file_handle) char buffer[sizeof(file_handle) + MAX_HANDLE_SZ];
        auto* handle = reinterpret_cast<file_handle*>(buffer);
        handle->handle_bytes = MAX_HANDLE_SZ;
        int mount = 0;
        if (::fanotify_mark(fd_, FAN_MARK_ADD, FAN_MODIFY | FAN_OPEN | FAN_CLOSE_WRITE, AT_FDCWD,
                            name.constData()) != 0 ||
            ::statfs(name.constData(), &fs) != 0 ||
            ::name_to_handle_at(AT_FDCWD, name.constData(), handle, &mount, AT_SYMLINK_FOLLOW) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        std::memcpy(files_[i].fsid, &fs.f_fsid, sizeof files_[i].fsid);
        files_[i].handle =
            QByteArray(reinterpret_cast<const char*>(&handle->handle_type), sizeof handle->handle_type) +
            QByteArray(reinterpret_cast<const char*>(handle->f_handle), int(handle->handle_bytes));
    }
}

WriteWatch::~WriteWatch() {
    if (fd_ >= 0) ::close(fd_);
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
    alignas(fanotify_event_metadata) char buffer[8192];
    const auto all = [this](bool wrote, bool letGo) {
        for (int i = 0; i < files_.size(); ++i) {
            wrote_[i] = wrote_[i] || wrote;
            letGo_[i] += letGo ? 1 : 0;
        }
    };
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // EAGAIN: nothing more to read.
            if (errno != EAGAIN) {
                all(true, true);
                opened_ = unknownOpener_ = true;
            }
            break;
        }
        if (n == 0) break;
        const auto* event = reinterpret_cast<const fanotify_event_metadata*>(buffer);
        ssize_t left = n;
        while (FAN_EVENT_OK(event, left)) {
            // What another process did is told with its process, or with
            // none where this one may not know it; the queue's overflow
            // stands for events that were not kept apart.
            if (event->mask & FAN_Q_OVERFLOW) {
                all(true, true);
                opened_ = unknownOpener_ = true;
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
                    if (event->pid > 0) {
                        if (!openers_.contains(qint64(event->pid))) openers_ << qint64(event->pid);
                    } else {
                        unknownOpener_ = true;
                    }
                }
            }
            event = FAN_EVENT_NEXT(event, left);
        }
    }
}

void WriteWatch::forget() {
    read();
    wrote_.fill(false);
}

QList<bool> WriteWatch::othersWrote() {
    if (fd_ < 0) return QList<bool>(wrote_.size(), true);
    read();
    QList<bool> others = wrote_;
    for (int i = 0; i < others.size(); ++i) others[i] = others[i] || letGo_[i] > 0;
    wrote_.fill(false);
    return others;
}

QList<int> WriteWatch::takeLetGo() {
    read();
    QList<int> letGo = letGo_;
    letGo_.fill(0);
    return letGo;
}

bool WriteWatch::takeOpened() {
    if (fd_ < 0) return true;
    read();
    return std::exchange(opened_, false) || beforeWatch_;
}

QList<WriteWatch::FileId> WriteWatch::fileIds() const {
    QList<FileId> ids;
    ids.reserve(files_.size());
    for (const Watched& f : files_) ids << FileId{f.device, f.inode};
    return ids;
}

void WriteWatch::tookFirstLook(const Maps& maps) {
    if (fd_ < 0 || !beforeWatch_) return;
    read();
    beforeWatch_ = false;
    for (qint64 pid : maps.holders)
        if (!holders_.contains(pid)) holders_ << pid;
}

QList<bool> WriteWatch::mappedByOthers() {
    read();
    const bool everyone = fd_ < 0 || beforeWatch_ || unknownOpener_;
    QList<qint64> pids = holders_;
    for (qint64 pid : std::as_const(openers_))
        if (!pids.contains(pid)) pids << pid;
    Maps maps = lookAtMaps(fileIds(), everyone ? nullptr : &pids);
    holders_ = std::move(maps.holders);
    openers_.clear();
    if (fd_ >= 0) beforeWatch_ = unknownOpener_ = false;
    return maps.mapped;
}

namespace {

// Which of `files` the process `pid` holds mapped for writing, shared with
// the file, as its memory map tells (`text`: room to read it into); false
// for every file when it cannot be read (another user's process, or one
// that ended).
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
    // "start-end perms offset major:minor inode path": a shared map that
    // may be written has "w" and "s" among its rights.
    for (qsizetype from = 0; from < text.size();) {
        qsizetype to = text.indexOf('\n', from);
        if (to < 0) to = text.size();
        const char* line = text.constData() + from;
        const char* lineEnd = text.constData() + to;
        from = to + 1;
        const char* perms = static_cast<const char*>(std::memchr(line, ' ', size_t(lineEnd - line)));
        if (!perms || lineEnd - perms < 6 || perms[2] != 'w' || perms[4] != 's') continue;
        unsigned major = 0, minor = 0;
        unsigned long long offset = 0, inode = 0;
        if (std::sscanf(perms + 6, "%llx %x:%x %llu", &offset, &major, &minor, &inode) != 4) continue;
        for (int i = 0; i < files.size(); ++i)
            if (qint64(inode) == files.at(i).inode && qint64(makedev(major, minor)) == files.at(i).device) {
                mapped[i] = true;
                holds = true;
            }
    }
    return holds;
}

}  // namespace

WriteWatch::Maps WriteWatch::lookAtMaps(const QList<FileId>& files, const QList<qint64>* only) {
    Maps maps;
    maps.mapped = QList<bool>(files.size(), false);
    if (files.isEmpty()) return maps;
    const pid_t self = ::getpid();
    QByteArray text;
    const auto look = [&](const char* pid, qint64 number) {
        if (number <= 0 || number == self) return;
        if (holdsMapped(pid, files, maps.mapped, text)) maps.holders << number;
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
