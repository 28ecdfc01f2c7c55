#include "platform/db/FolderTurns.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/db/Connection.h"

namespace db {

namespace {

// The record: its first byte guards the count of tickets (eight bytes at
// its start); each writer's note has a place of its own among kNotes, by
// its ticket; the lock of ticket T is on byte kTicketLocks + T, far beyond what
// the record holds (a lock needs no byte written there).
constexpr off_t kGuard = 0;
constexpr off_t kNotesAt = 4096;
constexpr int kNotes = 64;
constexpr int kNoteSize = 256;
constexpr off_t kTicketLocks = off_t(1) << 32;
// How often a waiting writer looks whether its turn has come, where it
// cannot be told when a writer lets go, and where only the writers of this
// computer can.
constexpr auto kLook = std::chrono::milliseconds(1);
constexpr auto kLookAcross = std::chrono::milliseconds(10);
// Looks for the guard of the count before the record is left aside.
constexpr int kGuardTries = 100;

bool lockRange(int fd, short type, off_t start, off_t length) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = start;
    l.l_len = length;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &l) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// The lowest ticket in [from, to) whose writer holds its lock, as seen
// through `fd`; -1 when none does.
qint64 lowestHeld(int fd, qint64 from, qint64 to) {
    qint64 found = -1;
    for (int look = 0; look < kNotes && to > from; ++look) {
        struct flock l {};
        l.l_type = F_RDLCK;
        l.l_whence = SEEK_SET;
        l.l_start = kTicketLocks + from;
        l.l_len = to - from;
        if (::fcntl(fd, F_OFD_GETLK, &l) != 0 || l.l_type == F_UNLCK) break;
        found = qint64(l.l_start) - kTicketLocks;
        to = found;
    }
    return found;
}

QByteArray readAt(int fd, off_t at, int size) {
    QByteArray bytes(size, '\0');
    const ssize_t n = ::pread(fd, bytes.data(), size_t(size), at);
    bytes.truncate(n > 0 ? int(n) : 0);
    return bytes;
}

bool writeAt(int fd, off_t at, const QByteArray& bytes) {
    return ::pwrite(fd, bytes.constData(), size_t(bytes.size()), at) == bytes.size();
}

QString programName() {
    const QString name = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    return name.isEmpty() ? QStringLiteral("a program") : name;
}

// Whether process `pid` of this computer is stopped (a debugger, a
// terminal's Ctrl+Z, SIGSTOP): it holds what it holds until it goes on.
bool stopped(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray stat = f.readAll();
    // "pid (name) state ...": the name may hold blanks and brackets.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0 || close + 2 >= stat.size()) return false;
    const char state = stat.at(close + 2);
    return state == 'T' || state == 't';
}

QString processName(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("a program");
    return QString::fromLocal8Bit(f.readAll()).trimmed();
}

QString stoppedText(qint64 pid) {
    return stopped(pid) ? QStringLiteral("; it is stopped") : QString();
}

// A writer's note: what it tells of the writer, for ticket `ticket`.
struct Note {
    qint64 ticket = -1, pid = -1;
    QString host, program, workstation, employee;
    QDateTime since;
};

QByteArray noteText(qint64 ticket, const QString& workstation, const QString& employee) {
    const QStringList fields = {QString::number(ticket),
                                QString::number(::getpid()),
                                QSysInfo::machineHostName(),
                                programName(),
                                workstation,
                                employee,
                                QDateTime::currentDateTime().toString(Qt::ISODate)};
    QByteArray text = fields.join(QLatin1Char('\t')).toUtf8().left(kNoteSize - 1);
    text.append(QByteArray(kNoteSize - text.size(), '\0'));
    return text;
}

std::optional<Note> readNote(int fd, qint64 ticket) {
    QByteArray text = readAt(fd, kNotesAt + off_t(ticket % kNotes) * kNoteSize, kNoteSize);
    const qsizetype end = text.indexOf('\0');
    if (end >= 0) text.truncate(end);
    const QStringList fields = QString::fromUtf8(text).split(QLatin1Char('\t'));
    if (fields.size() < 7 || fields.at(0).toLongLong() != ticket) return std::nullopt;
    Note n;
    n.ticket = ticket;
    n.pid = fields.at(1).toLongLong();
    n.host = fields.at(2);
    n.program = fields.at(3);
    n.workstation = fields.at(4);
    n.employee = fields.at(5);
    n.since = QDateTime::fromString(fields.at(6), Qt::ISODate);
    return n;
}

QString described(const Note& n) {
    const bool here = n.host == QSysInfo::machineHostName();
    QStringList who{QStringLiteral("process %1").arg(n.pid)};
    if (!n.workstation.isEmpty()) who << QStringLiteral("workstation %1").arg(n.workstation);
    if (!n.employee.isEmpty()) who << QStringLiteral("employee %1").arg(n.employee);
    QString text =
        QStringLiteral("%1 on %2 (%3)")
            .arg(n.program,
                 here ? QStringLiteral("this computer") : QStringLiteral("the computer %1").arg(n.host),
                 who.join(QStringLiteral(", ")));
    if (n.since.isValid())
        text += QStringLiteral(", saving since %1")
                    .arg(n.since.date() == QDate::currentDate()
                             ? n.since.toString(QStringLiteral("HH:mm:ss"))
                             : n.since.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")));
    if (here) text += stoppedText(n.pid);
    return text;
}

// The processes of this computer, other than this one, that hold a lock
// SQLite takes on a file of `folder` (those that wait for one are not
// holders), as /proc/locks lists them.
QList<qint64> lockHolders(const QString& folder) {
    QSet<quint64> inodes;
    const QDir dir(folder);
    for (const QString& name : QStringList{QStringLiteral("pharmacy")} + hospitalDatabases()) {
        struct stat st {};
        if (::stat(QFile::encodeName(dir.absoluteFilePath(name + QStringLiteral(".db"))).constData(), &st) ==
            0)
            inodes.insert(quint64(st.st_ino));
    }
    QList<qint64> pids;
    QFile f(QStringLiteral("/proc/locks"));
    if (!f.open(QIODevice::ReadOnly)) return pids;
    const qint64 self = ::getpid();
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> w = line.simplified().split(' ');
        // "1: POSIX ADVISORY WRITE 4242 08:01:1234 1073741824 1073741825"
        if (w.size() < 6 || w.at(1) == "->" || w.at(1) != "POSIX") continue;
        const qint64 pid = w.at(4).toLongLong();
        const QList<QByteArray> device = w.at(5).split(':');
        if (pid <= 0 || pid == self || device.size() != 3) continue;
        if (inodes.contains(device.at(2).toULongLong()) && !pids.contains(pid)) pids << pid;
    }
    return pids;
}

}  // namespace

const QString& FolderTurns::fileName() {
    static const QString name = QStringLiteral("pharmacy.db-turns");
    return name;
}

FolderTurns::FolderTurns(const QString& folder, const QString& workstation)
    : path_(QDir(folder).absoluteFilePath(fileName())), workstation_(workstation) {}

FolderTurns::~FolderTurns() {
    release();
    if (closings_ >= 0) ::close(closings_);
}

bool FolderTurns::ask(const QString& employee) {
    release();
    // Readable and writable by the owner only, as the database files are.
    const int fd =
        ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return true;
    // The count of tickets is held for a moment only: a writer stopped just
    // then leaves the others to SQLite's lock alone.
    bool guarded = false;
    for (int tries = 0; !guarded && tries < kGuardTries; ++tries) {
        guarded = lockRange(fd, F_WRLCK, kGuard, 1);
        if (!guarded && errno != EAGAIN && errno != EACCES) break;
        if (!guarded) std::this_thread::sleep_for(kLook);
    }
    if (!guarded) {
        ::close(fd);
        return true;
    }
    qint64 ticket = 0;
    const QByteArray count = readAt(fd, 0, 8);
    if (count.size() == 8) std::memcpy(&ticket, count.constData(), 8);
    if (ticket < 0) ticket = 0;
    const qint64 next = ticket + 1;
    const bool counted = writeAt(fd, 0, QByteArray(reinterpret_cast<const char*>(&next), 8)) &&
                         lockRange(fd, F_WRLCK, kTicketLocks + ticket, 1);
    if (counted)
        writeAt(fd, kNotesAt + off_t(ticket % kNotes) * kNoteSize, noteText(ticket, workstation_, employee));
    lockRange(fd, F_UNLCK, kGuard, 1);
    if (!counted) {
        ::close(fd);
        return true;
    }
    fd_ = fd;
    ticket_ = ticket;
    return lowestHeld(fd_, 0, ticket_) < 0;
}

bool FolderTurns::await(Clock::time_point deadline) {
    if (fd_ < 0) return true;
    return await(deadline, watchClosings());
}

int FolderTurns::watchClosings() {
    // A writer lets go of its turn by closing the record, which wakes the
    // ones waiting at once; a writer on another computer of a share is seen
    // at the next look.  The watch lasts as long as this program's turns
    // are taken in the same record: closing a watch waits for the system to
    // let go of it, which can take longer than a save, so that a watch made
    // and closed for each wait would hold up every turn handed over.
    struct stat record {};
    if (::fstat(fd_, &record) != 0) return -1;
    if (watched_ && record.st_dev == watchedDevice_ && record.st_ino == watchedInode_) return closings_;
    // The first turn, or the record was made anew (the folder replaced).
    if (closings_ >= 0) ::close(closings_);
    watched_ = true;
    watchedDevice_ = record.st_dev;
    watchedInode_ = record.st_ino;
    closings_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (closings_ >= 0 &&
        ::inotify_add_watch(closings_, QFile::encodeName(path_).constData(), IN_CLOSE_WRITE) < 0) {
        ::close(closings_);
        closings_ = -1;
    }
    return closings_;
}

namespace {

// Takes what the watch `closings` told so far.
void drain(int closings) {
    alignas(inotify_event) char events[4096];
    while (::read(closings, events, sizeof events) > 0) {
    }
}

}  // namespace

bool FolderTurns::await(Clock::time_point deadline, int closings) {
    // What the watch told before this wait (this program's own closings
    // among it) goes before the first look, so that no letting go is
    // missed between a look and the wait.
    if (closings >= 0) drain(closings);
    // The writers before this one, in their order.
    while (lowestHeld(fd_, 0, ticket_) >= 0) {
        const auto now = Clock::now();
        if (now >= deadline) {
            release();
            return false;
        }
        if (closings < 0) {
            std::this_thread::sleep_for(kLook);
            continue;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        pollfd wait{closings, POLLIN, 0};
        ::poll(&wait, 1, int(std::min(left, kLookAcross).count()));
        drain(closings);
    }
    return true;
}

void FolderTurns::release() {
    if (fd_ < 0) return;
    // The lock goes before the record is closed: the system tells the
    // closing to the writers waiting before it lets go of the locks the
    // record holds, and a writer woken to find the lock still there would
    // look again only at its next look.
    lockRange(fd_, F_UNLCK, kTicketLocks + ticket_, 1);
    ::close(fd_);
    fd_ = -1;
    ticket_ = -1;
}

QString FolderTurns::holder(const QString& folder, const FolderTurns* self) {
    const QString path = QDir(folder).absoluteFilePath(fileName());
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        // The writer whose turn it is: the lowest ticket still held, before
        // this program's own.
        const qint64 below = self && self->ticket_ >= 0 ? self->ticket_ : qint64(1) << 40;
        const qint64 first = lowestHeld(fd, 0, below);
        const std::optional<Note> note = first >= 0 ? readNote(fd, first) : std::nullopt;
        ::close(fd);
        if (note) return described(*note);
    }
    QStringList holders;
    for (const qint64 pid : lockHolders(folder))
        holders << QStringLiteral("%1 on this computer (process %2)%3")
                       .arg(processName(pid))
                       .arg(pid)
                       .arg(stoppedText(pid));
    if (!holders.isEmpty()) return holders.join(QStringLiteral(", "));
    return QStringLiteral(
        "a program this computer cannot see (one on another computer that uses the folder)");
}

void removeStraySuperJournals(const QString& folder) {
    const QByteArray dirName = QFile::encodeName(QDir(folder).absolutePath());
    DIR* dir = ::opendir(dirName.constData());
    if (!dir) return;
    QList<QByteArray> found;
    while (const dirent* entry = ::readdir(dir))
        if (std::strncmp(entry->d_name, "pharmacy.db-mj", 14) == 0) found << dirName + '/' + entry->d_name;
    ::closedir(dir);
    for (const QByteArray& path : found) {
        QFile f(QFile::decodeName(path));
        if (!f.open(QIODevice::ReadOnly)) continue;
        // The journals it was written for, each name ended by a NUL.
        bool referred = false;
        for (const QByteArray& journal : f.readAll().split('\0')) {
            struct stat st {};
            if (!journal.isEmpty() && ::stat(journal.constData(), &st) == 0) referred = true;
        }
        f.close();
        if (!referred) ::unlink(path.constData());
    }
}

}  // namespace db
