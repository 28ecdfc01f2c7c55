#include "hospitaldb/StagingFolders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cerrno>
#include <csignal>
#include <optional>

#include "hospitaldb/Checks.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"

namespace hospitaldb {

namespace {

const QString kNoteName = QStringLiteral("creation");
const QString kLockName = QStringLiteral("lock");

// What tells a file from any other: where it is on the disk, and its size
// and time of change, which every write changes.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 changedNs = -1;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                        qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The note: "building" or "moving", then a line per file made: its name,
// device and inode, and while moving its size and time of change too.
struct Note {
    bool moving = false;
    QMap<QString, FileIdentity> files;
};

std::optional<Note> readNote(const QString& stagingFolder) {
    QFile f(QDir(stagingFolder).filePath(kNoteName));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty()) return std::nullopt;
    Note note;
    note.moving = lines.first() == QLatin1String("moving");
    if (!note.moving && lines.first() != QLatin1String("building")) return std::nullopt;
    for (const QString& line : lines.mid(1)) {
        const QStringList part = line.split(QLatin1Char(' '));
        if (part.size() < 3 || !sqliteFiles().contains(part[0])) return std::nullopt;
        FileIdentity id{part[1].toULongLong(), part[2].toULongLong()};
        if (note.moving) {
            if (part.size() < 5) return std::nullopt;
            id.size = part[3].toLongLong();
            id.changedNs = part[4].toLongLong();
        }
        note.files.insert(part[0], id);
    }
    return note;
}

bool sameFile(const FileIdentity& noted, const FileIdentity& found, bool whole) {
    return noted.device == found.device && noted.inode == found.inode &&
           (!whole || (noted.size == found.size && noted.changedNs == found.changedNs));
}

// Whether the process `pid` runs and is a pharmacy-db: a number is given
// again to other processes once its own ended (after a restart above all).
bool creationAlive(qint64 pid) {
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM)) return false;
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly)) return false;
    return comm.readAll().trimmed() == QByteArrayLiteral("pharmacy-db");
}

// Whether the creation of `stagingFolder` still runs: it holds the lock of
// its folder while it runs (one of an earlier release, which holds none,
// runs while its process, a pharmacy-db, does).
bool stillRunning(const QString& stagingFolder, qint64 pid) {
    const QByteArray lock = QFile::encodeName(QDir(stagingFolder).filePath(kLockName));
    const int fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return creationAlive(pid);
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool readable(const QString& folder) {
    return ::access(QFile::encodeName(folder).constData(), R_OK | X_OK) == 0;
}

// Whether a creation's folder holds nothing but its lock and the note it
// was writing (it was stopped before its first note, or after its last).
bool holdsNothing(const QString& stagingFolder) {
    // What this account cannot look into may hold anything.
    if (!readable(stagingFolder)) return false;
    const QDir staging(stagingFolder);
    for (const QFileInfo& f :
         staging.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (f.fileName() != kLockName && f.fileName() != kNoteName + QStringLiteral(".new")) return false;
    return true;
}

// Whether a creation's folder holds nothing but what the creation kept of
// its own: its note, its lock, and the program's record of turns and of the
// files it checked beside a database file (no database file, no journal).
bool onlyBookkeeping(const QString& stagingFolder) {
    if (!readable(stagingFolder)) return false;
    const QDir staging(stagingFolder);
    for (const QFileInfo& f :
         staging.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString n = f.fileName();
        if (!f.isFile() || f.isSymLink()) return false;
        if (n != kNoteName && n != kLockName && n != kNoteName + QStringLiteral(".new") &&
            !n.endsWith(QLatin1String(".db-turns")) && !n.endsWith(QLatin1String(".db-checked")))
            return false;
    }
    return true;
}

int& creationLock() {
    static int fd = -1;
    return fd;
}

}  // namespace

QStringList sqliteFiles() {
    QStringList files;
    for (const QString& name : db::hospitalDatabases() + QStringList{QStringLiteral("pharmacy")})
        files << name + QStringLiteral(".db");
    return files;
}

DataFolderState lookAtDataFolder(const QString& dataFolder) {
    DataFolderState state;
    const QDir dir(dataFolder);
    for (const QString& name : dir.entryList({kStagingPrefix + QLatin1Char('*')},
                                             QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        Leftover left;
        left.folder = dir.absoluteFilePath(name);
        left.process = name.mid(kStagingPrefix.size()).toLongLong();
        left.running = stillRunning(left.folder, left.process);
        left.unreadable = !readable(left.folder);
        const std::optional<Note> note = readNote(left.folder);
        left.noted = note.has_value();
        const QDir staging(left.folder);
        for (const QString& f : staging.entryList({QStringLiteral("*.db")}, QDir::Files | QDir::Hidden)) {
            // Its own: a file its note names, as the note names it, or one
            // made before the note named it (nothing in it yet).
            const std::optional<FileIdentity> found = identityOf(staging.filePath(f));
            const bool own = note && found &&
                             (note->files.contains(f) ? sameFile(note->files.value(f), *found, false)
                                                      : !note->moving && found->size == 0);
            if (!own) left.foreign << f;
        }
        if (note && note->moving) {
            left.moving = true;
            bool allMoved = true;
            QStringList moved;
            for (const QString& f : sqliteFiles()) {
                if (!note->files.contains(f)) continue;
                if (staging.exists(f)) {
                    allMoved = false;
                    continue;
                }
                const std::optional<FileIdentity> found = identityOf(dir.filePath(f));
                if (found && sameFile(note->files.value(f), *found, true)) moved << f;
            }
            // Once every file was moved, the hospital was whole, and may
            // have been worked in since: its files are the hospital's.
            left.complete = allMoved;
            left.finished =
                allMoved && !left.running && left.foreign.isEmpty() && onlyBookkeeping(left.folder);
            if (!allMoved && !left.running) left.ownInData = moved;
        }
        state.leftovers << left;
    }
    QStringList own;
    for (const Leftover& left : state.leftovers) own << left.ownInData;
    for (const QString& f : sqliteFiles()) {
        if (dir.exists(f) && !own.contains(f)) state.hospitalFiles << f;
        if (dir.exists(f + QStringLiteral("-journal"))) state.hospitalFiles << f + QStringLiteral("-journal");
    }
    return state;
}

bool clearFinished(const Leftover& left) {
    if (!left.finished || !onlyBookkeeping(left.folder)) return false;
    QDir staging(left.folder);
    for (const QString& f : staging.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (f != kNoteName) staging.remove(f);
    staging.remove(kNoteName);
    return QDir().rmdir(left.folder);
}

bool clearLeftover(const QString& dataFolder, const Leftover& left) {
    if (left.running) return false;
    const std::optional<Note> note = readNote(left.folder);
    const QDir dir(dataFolder);
    QDir staging(left.folder);
    if (note && note->moving) {
        for (const QString& f : left.ownInData) {
            // Looked at again just before: untouched, as the note gives it.
            const std::optional<FileIdentity> found = identityOf(dir.filePath(f));
            if (found && sameFile(note->files.value(f), *found, true)) QFile::remove(dir.filePath(f));
        }
    }
    // One of an earlier release's, or one stopped before its first note or
    // after its last: what it made is not known, and it goes only when it
    // holds nothing but its own lock and note.
    if (!note) {
        if (!holdsNothing(left.folder)) return false;
        for (const QString& f : staging.entryList(QDir::Files | QDir::Hidden | QDir::System))
            staging.remove(f);
        return QDir().rmdir(left.folder);
    }
    // Its own files, and what SQLite and the program kept beside them (a
    // journal, the record of turns); a database file it did not make, and
    // the journal beside such a file, stay.
    for (const QString& f : staging.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString base =
            f.endsWith(QLatin1String(".db")) ? f : f.section(QStringLiteral(".db"), 0, 0) + ".db";
        if (left.foreign.contains(f) || left.foreign.contains(base)) continue;
        if (f == kNoteName || f == kLockName) continue;
        staging.remove(f);
    }
    staging.remove(kNoteName);
    staging.remove(kLockName);
    return QDir().rmdir(left.folder);
}

QString partialHospitalWords(const QString& dataFolder, const DataFolderState& state) {
    const Leftover* unnoted = nullptr;
    for (const Leftover& left : state.leftovers)
        if (!left.running && !left.noted && !unnoted) unnoted = &left;
    if (!unnoted) return QString();
    QStringList there;
    QStringList away;
    for (const QString& f : sqliteFiles()) (state.hospitalFiles.contains(f) ? there : away) << f;
    if (there.isEmpty() || away.isEmpty()) return QString();
    const QString folder = QDir::toNativeSeparators(unnoted->folder);
    const QString list = there.join(QStringLiteral(", "));
    return QStringLiteral(
               "The data folder %1 holds only a part of a hospital (%2; %3 %4 not there), beside the "
               "folder %5 that a creation of hospital databases (by init or demo, process %6) left when it "
               "was stopped.  That creation was an earlier release's, or %7, and keeps no note of the files "
               "it made: %2 may be files it made and moved into the data folder, new and holding none of "
               "the hospital's work.  Do not restore the missing files alone: the hospital would be made of "
               "the files of two.  Move %2 and the folder %5 out of the data folder together, into a folder "
               "of their own, and keep them; then restore the whole hospital, every file, from the last "
               "backup, or, where the hospital never held any work, make it with \"pharmacy-db init\".")
        .arg(QDir::toNativeSeparators(dataFolder), list, away.join(QStringLiteral(", ")),
             away.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"), folder)
        .arg(unnoted->process)
        .arg(unnoted->unreadable ? QStringLiteral("this account cannot read its folder")
                                 : QStringLiteral("it was stopped before its first note"));
}

QString leftoverWords(const QString& dataFolder, const Leftover& left, bool hospitalThere) {
    const QString folder = QDir::toNativeSeparators(left.folder);
    const QString data = QDir::toNativeSeparators(dataFolder);
    if (left.running)
        return QStringLiteral(
                   "pharmacy-db (process %1) is making hospital databases in %2 now, in the folder %3: "
                   "check again once it is done.")
            .arg(left.process)
            .arg(data, folder);
    // What it holds is not known: nothing is advised that would remove it.
    if (left.unreadable)
        return QStringLiteral(
                   "The folder %1, which a creation of hospital databases (by init or demo, process %2) "
                   "makes and leaves when it is stopped, cannot be read by this account (%3; %4), so what "
                   "it holds is not known, and nothing clears it.  Look at it as the account it belongs "
                   "to, or give this account the right to read it, and check again%5.")
            .arg(folder)
            .arg(left.process)
            .arg(thisAccount(), ownerAndMode(left.folder),
                 hospitalThere ? QStringLiteral(": the hospital's databases are the files of %1").arg(data)
                               : QString());
    const QString stopped =
        QStringLiteral(
            "The folder %1 was left by a creation of hospital databases (by init or demo, "
            "process %2) that was stopped before it was done")
            .arg(folder)
            .arg(left.process);
    QString foreign;
    if (!left.foreign.isEmpty())
        foreign = QStringLiteral(
                      "  It also holds %1, which that creation did not make: nothing clears it; "
                      "look at it before you move the folder away.")
                      .arg(left.foreign.join(QStringLiteral(", ")));
    if (left.finished)
        return QStringLiteral(
                   "The folder %1 was left by a creation of hospital databases (by init or demo, process "
                   "%2) that had moved every file into the data folder and was stopped as it removed its "
                   "folder: it holds only that creation's note, nothing of the hospital's.  \"pharmacy-db "
                   "init\" clears it (and changes nothing else where a hospital is), or remove it (rm -r "
                   "%1).")
            .arg(folder)
            .arg(left.process);
    if (!left.noted && holdsNothing(left.folder))
        return stopped + QStringLiteral(
                             ".  It holds nothing: \"pharmacy-db init\" or \"pharmacy-db demo\" "
                             "clears it, or remove it (rm -r %1).")
                             .arg(folder);
    if (!hospitalThere) {
        if (!left.noted)
            return stopped +
                   QStringLiteral(
                       ", by an earlier release that kept no note of its files, so nothing clears "
                       "it.  It holds no hospital's work unless someone put files in it: look at "
                       "it, and move it out of the data folder %1.")
                       .arg(data) +
                   foreign;
        return stopped +
               (left.ownInData.isEmpty()
                    ? QStringLiteral(".  ")
                    : QStringLiteral(", after it had moved %1 into the data folder (new, and untouched "
                                     "since).  ")
                          .arg(left.ownInData.join(QStringLiteral(", ")))) +
               QStringLiteral(
                   "\"pharmacy-db init\" or \"pharmacy-db demo\" clears what that creation made, "
                   "and only that, and makes the hospital databases anew.") +
               foreign;
    }
    if (!left.ownInData.isEmpty())
        return stopped +
               QStringLiteral(
                   ", after it had moved %1 into the data folder: %2 still as that creation "
                   "made it, and holds none of the hospital's work.  Put the "
                   "hospital's own in its place (restore it from the last backup), then move the "
                   "folder %3 out of the data folder.")
                   .arg(left.ownInData.join(QStringLiteral(", ")),
                        left.ownInData.size() == 1 ? QStringLiteral("it is") : QStringLiteral("each is"),
                        folder) +
               foreign;
    return stopped +
           (left.complete ? QStringLiteral(", after it had moved all of its files into the data folder")
                          : QString()) +
           QStringLiteral(
               ".  It is no part of the hospital, whose databases are the files of %1 (init and "
               "demo leave them as they are): move the folder out of the data folder.")
               .arg(data) +
           foreign;
}

void noteCreation(const QString& stagingFolder, bool moving) {
    QString text = moving ? QStringLiteral("moving\n") : QStringLiteral("building\n");
    const QDir staging(stagingFolder);
    for (const QString& f : sqliteFiles()) {
        const std::optional<FileIdentity> id = identityOf(staging.filePath(f));
        if (!id) continue;
        text += QStringLiteral("%1 %2 %3").arg(f).arg(id->device).arg(id->inode);
        if (moving) text += QStringLiteral(" %1 %2").arg(id->size).arg(id->changedNs);
        text += QLatin1Char('\n');
    }
    // Written whole, then put in place: a note is never half there.
    const QString path = staging.filePath(kNoteName);
    const QString next = path + QStringLiteral(".new");
    const QByteArray bytes = text.toUtf8();
    const int fd =
        ::open(QFile::encodeName(next).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written =
        fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    written =
        written && ::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()) == 0;
    if (!written)
        throw AppError(
            QStringLiteral("hospitaldb.create"),
            QStringLiteral("The folder %1 cannot be written.").arg(QDir::toNativeSeparators(stagingFolder)));
}

void removeCreationFolder(const QString& stagingFolder) {
    QDir staging(stagingFolder);
    // The note last: a folder stopped half-way through its removal still
    // says what it held.
    for (const QString& f : staging.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (f != kNoteName) staging.remove(f);
    staging.remove(kNoteName);
    QDir().rmdir(stagingFolder);
    releaseCreationLock();
}

void holdCreationLock(const QString& stagingFolder) {
    releaseCreationLock();
    const QByteArray lock = QFile::encodeName(QDir(stagingFolder).filePath(kLockName));
    const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (fd >= 0) ::close(fd);
        throw AppError(
            QStringLiteral("hospitaldb.create"),
            QStringLiteral("The folder %1 cannot be written.").arg(QDir::toNativeSeparators(stagingFolder)));
    }
    creationLock() = fd;
}

void releaseCreationLock() {
    if (creationLock() >= 0) ::close(creationLock());
    creationLock() = -1;
}

}  // namespace hospitaldb
