/*
 * Each reading or noting opens the record, takes its lock, reads the whole file and parses it into
 * marks and counts. A noting then changes these in memory and writes the whole image back from the
 * start before the lock goes. What fails its check is dropped in parsing, and a record that cannot
 * be opened or locked reads as empty and is left unwritten. None of these failures reaches the
 * caller. Between keepOpen() and letGo() the calls share one descriptor; otherwise each closes its
 * own.
 */
#include "platform/db/CheckedFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace db {

namespace {

// The record: this mark, then for each file kSlots marks, the newest first,
// each as six little-endian 64-bit numbers: device, inode, size, modified,
// changed, and a check of the five with the file's index (a mark half
// written, or never written, fails it); then for each file its count of
// closings and a check of it.
constexpr char kMagic[8] = {'P', 'H', 'C', 'H', 'E', 'C', 'K', '1'};
constexpr int kSlots = 8;
constexpr int kSlotBytes = 6 * 8;
constexpr int kCountBytes = 2 * 8;

// With six files: 8 + 6 * (8 * 48 + 16) = 2408 bytes.
qsizetype recordSize(int files) {
    return qsizetype(sizeof kMagic) + qsizetype(files) * (kSlots * kSlotBytes + kCountBytes);
}
// Slot 2 of file 1 is the tenth after the first: 8 + (8 + 2) * 48 = 488.
qsizetype slotAt(int file, int slot) {
    return qsizetype(sizeof kMagic) + qsizetype(file * kSlots + slot) * kSlotBytes;
}
// The counts stand after the marks of all files, so their place depends on how many files there
// are: with six, the first is at 8 + 6 * 384 = 2312.
qsizetype countAt(int files, int file) {
    return qsizetype(sizeof kMagic) + qsizetype(files) * kSlots * kSlotBytes + qsizetype(file) * kCountBytes;
}

// FNV-1a over what is checked, and what it belongs to.
quint64 checkOf(int what, const qint64* fields, int n) {
    quint64 h = 1469598103934665603ull;
    const auto add = [&h](quint64 v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    // The owner goes in first, so that the same five numbers under another file's index give
    // another check.
    add(quint64(what));
    for (int i = 0; i < n; ++i) add(quint64(fields[i]));
    return h;
}
// Keeps a count's check apart from those of marks, which use the bare index: file 2 checks its
// marks with 2 and its count with 1002.
int countTag(int file) {
    return 1000 + file;
}

// Holds the record's lock (flock, apart from SQLite's locks on its files)
// for as long as it lives; gives up after a moment when another process
// holds it, as though there were no record.
class Locked {
public:
    Locked(int fd, int how) : fd_(fd) {
        // A hundred tries 200 microseconds apart: at least 20 ms of waiting before giving up.
        for (int tries = 0; tries < 100; ++tries) {
            if (::flock(fd_, how | LOCK_NB) == 0) {
                locked_ = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) return;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    ~Locked() {
        // Let go explicitly, since a descriptor kept open outlives this object and would go on
        // holding the lock.
        if (locked_) ::flock(fd_, LOCK_UN);
    }
    bool locked() const { return locked_; }

private:
    int fd_;
    bool locked_ = false;
};

// Returns what there is, up to `size`: a record just created gives no bytes. Reading by offset
// leaves the descriptor's own position alone, so a kept one can be read again from the start.
QByteArray readAll(int fd, qsizetype size) {
    QByteArray bytes(size, '\0');
    qsizetype got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(size - got), off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

void writeAll(int fd, const QByteArray& bytes) {
    qsizetype put = 0;
    while (put < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + put, size_t(bytes.size() - put), off_t(put));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        put += n;
    }
}

// Both lists have one entry per file; a file's marks run from the newest to the oldest.
struct Record {
    QList<QList<FileStamp>> marks;
    QList<qint64> closings;
};

Record parse(const QByteArray& bytes, int files) {
    // Sized before anything is looked at, so that callers can index by file even when the bytes
    // are missing or foreign.
    Record r{QList<QList<FileStamp>>(files), QList<qint64>(files, 0)};
    if (bytes.size() < qsizetype(sizeof kMagic) || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        return r;
    for (int file = 0; file < files; ++file) {
        for (int slot = 0; slot < kSlots; ++slot) {
            const qsizetype at = slotAt(file, slot);
            if (at + kSlotBytes > bytes.size()) break;
            qint64 fields[5];
            for (int f = 0; f < 5; ++f) fields[f] = qFromLittleEndian<qint64>(bytes.constData() + at + 8 * f);
            // A mark that fails is passed over and the later ones move up, closing the gap at the
            // next writing.
            if (qFromLittleEndian<quint64>(bytes.constData() + at + 40) != checkOf(file, fields, 5)) continue;
            FileStamp s;
            s.device = fields[0];
            s.inode = fields[1];
            s.size = fields[2];
            s.modified = fields[3];
            s.changed = fields[4];
            r.marks[file] << s;
        }
        const qsizetype at = countAt(files, file);
        if (at + kCountBytes > bytes.size()) continue;
        const qint64 count = qFromLittleEndian<qint64>(bytes.constData() + at);
        if (qFromLittleEndian<quint64>(bytes.constData() + at + 8) == checkOf(countTag(file), &count, 1))
            r.closings[file] = count;
    }
    return r;
}

QByteArray image(const Record& r) {
    const int files = int(r.marks.size());
    QByteArray bytes(recordSize(files), '\0');
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    for (int file = 0; file < files; ++file) {
        for (int slot = 0; slot < kSlots && slot < r.marks.at(file).size(); ++slot) {
            const FileStamp& s = r.marks.at(file).at(slot);
            // The order of the fields must stay that of parse(), for the values and for the check
            // alike.
            const qint64 fields[5] = {s.device, s.inode, s.size, s.modified, s.changed};
            char* at = bytes.data() + slotAt(file, slot);
            for (int f = 0; f < 5; ++f) qToLittleEndian<qint64>(fields[f], at + 8 * f);
            qToLittleEndian<quint64>(checkOf(file, fields, 5), at + 40);
        }
        const qint64 count = r.closings.at(file);
        char* at = bytes.data() + countAt(files, file);
        qToLittleEndian<qint64>(count, at);
        qToLittleEndian<quint64>(checkOf(countTag(file), &count, 1), at + 8);
    }
    return bytes;
}

// Runs `change` on the record open as `fd` under its lock, and writes it
// back when `change` says it changed it.
template <class F>
void update(int fd, int files, F&& change) {
    // The lock spans the reading and the writing, so that a mark another program notes is not
    // overwritten by an older image.
    const Locked lock(fd, LOCK_EX);
    if (!lock.locked()) return;
    Record r = parse(readAll(fd, recordSize(files)), files);
    if (change(r)) writeAll(fd, image(r));
}

}  // namespace

CheckedFiles::CheckedFiles(const QString& folder, int files)
    : path_(QDir(folder).absoluteFilePath(kCheckedFilesName)), files_(files) {}

CheckedFiles::~CheckedFiles() {
    letGo();
}

void CheckedFiles::keepOpen() {
    keep_ = true;
}

void CheckedFiles::letGo() {
    // Cleared along with the descriptor, so that later openings are closed by done() again and a
    // second letGo() closes nothing.
    keep_ = false;
    if (kept_ >= 0) ::close(kept_);
    kept_ = -1;
}

int CheckedFiles::open(bool create) const {
    // An opening kept for reading only does not serve a caller that will write; that one tries the
    // path again.
    if (kept_ >= 0 && (keptWritable_ || !create)) return kept_;
    const QByteArray name = QFile::encodeName(path_);
    // Readable and writable by the owner only, as the database files are.
    int fd = ::open(name.constData(), O_RDWR | (create ? O_CREAT : 0) | O_NOFOLLOW | O_CLOEXEC, 0600);
    const bool writable = fd >= 0;
    // A record this account may only read is read all the same.
    if (fd < 0 && !create && (errno == EACCES || errno == EROFS))
        fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || !keep_) return fd;
    // The former opening is closed only once its replacement is in hand; had the new one failed,
    // it would still be kept.
    if (kept_ >= 0) ::close(kept_);
    kept_ = fd;
    keptWritable_ = writable;
    return fd;
}

void CheckedFiles::done(int fd) const {
    if (fd >= 0 && fd != kept_) ::close(fd);
}

bool CheckedFiles::Snapshot::whole(int index, const FileStamp& stamp) const {
    return stamp.exists() && index >= 0 && index < files_.size() && files_.at(index).contains(stamp);
}

CheckedFiles::Snapshot CheckedFiles::read() const {
    Snapshot snapshot;
    snapshot.files_.resize(files_);
    snapshot.closings_.resize(files_);
    const int fd = open(false);
    if (fd < 0) return snapshot;
    {
        // Shared, so that readers do not hold each other up; the inner block ends the lock before
        // done() may close the descriptor.
        const Locked lock(fd, LOCK_SH);
        if (lock.locked()) {
            Record r = parse(readAll(fd, recordSize(files_)), files_);
            snapshot.files_ = std::move(r.marks);
            snapshot.closings_ = std::move(r.closings);
            snapshot.found_ = true;
        }
    }
    done(fd);
    return snapshot;
}

void CheckedFiles::note(const QList<std::pair<int, FileStamp>>& whole) const {
    // Returns before open(true), which would create a record with nothing to put in it.
    if (whole.isEmpty()) return;
    const int fd = open(true);
    if (fd < 0) return;
    update(fd, files_, [&](Record& r) {
        bool changed = false;
        for (const auto& [index, stamp] : whole) {
            // A stamp already noted keeps its place, and if nothing else is new the file is not
            // written.
            if (index < 0 || index >= files_ || !stamp.exists() || r.marks.at(index).contains(stamp))
                continue;
            r.marks[index].prepend(stamp);
            // With eight marks held, a ninth goes in front and the oldest falls off the end.
            if (r.marks.at(index).size() > kSlots) r.marks[index].resize(kSlots);
            changed = true;
        }
        return changed;
    });
    done(fd);
}

void CheckedFiles::noteClosing() const {
    const int fd = open(true);
    if (fd < 0) return;
    update(fd, files_, [](Record& r) {
        // In a record just created every count parses as 0, so the first closing writes 1 for each
        // file.
        for (qint64& count : r.closings) ++count;
        return true;
    });
    done(fd);
}

}  // namespace db
