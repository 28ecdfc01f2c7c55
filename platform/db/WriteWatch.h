#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace db {

// Tells what processes other than this one did to a set of files, whatever
// path they used: which files they wrote, which they let go of after having
// them open for writing, and whether they opened one.  Linux tells each of
// these with the process that did it (fanotify, open to every program since
// Linux 5.13); what this process did is the program's own.  Where the system
// cannot tell (no watch could be set, too many events to keep apart), the
// answer is that others may have done anything to any of the files.
//
// A write through a file mapped into memory is never told as a write: a
// process that maps a file for writing opened it first, and lets go of it
// when it unmaps it or ends, which are told; while it holds the map,
// mappedByOthers() finds it.
class WriteWatch {
public:
    // Watches the files at `paths` as they are now (a link: the file it
    // leads to); a file put in the place of one later is not watched.
    explicit WriteWatch(const QStringList& paths);
    ~WriteWatch();
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;

    bool usable() const { return fd_ >= 0; }
    // Forgets the writes so far, which the files' sizes and times tell;
    // what else was seen is kept until it is taken.
    void forget();
    // For each file, in the order of `paths`: whether another process wrote
    // to it since forget(), or let go of it after having it open for
    // writing since takeLetGo() (true for every file when it cannot be
    // told).
    QList<bool> othersWrote();
    // For each file: how many times another process let go of it, after
    // having it open for writing, since the last call (anything it wrote
    // through a map is then in the file).
    QList<int> takeLetGo();
    // Whether another process opened one of the files since the last call
    // (true until every process's maps were looked at once, and every time
    // when it cannot be told).
    bool takeOpened();
    // For each file: whether a process other than this one, of those this
    // one may look at (the same user's), holds it mapped into memory for
    // writing, shared with the file.  A process maps a file it has open, so
    // after a first look at every process (mapsOfEveryone) only those that
    // opened one of the files since the last look are looked at, with those
    // that held one mapped then; every process again where the system could
    // not tell who opened one.
    QList<bool> mappedByOthers();

    // What a look at the memory maps found: for each file whether a process
    // holds it mapped for writing, and the processes that do.
    struct Maps {
        QList<bool> mapped;
        QList<qint64> holders;
    };
    // The files watched, as a look at the maps takes them.
    struct FileId {
        qint64 device = -1, inode = -1;
    };
    QList<FileId> fileIds() const;
    // Reads the memory map of every process this one may look at (a few
    // milliseconds for some hundreds of processes, more on a busy
    // machine), or of the processes `only` names: which of `files` they
    // hold mapped for writing.  Touches no watch: for a thread of its own.
    static Maps lookAtMaps(const QList<FileId>& files, const QList<qint64>* only = nullptr);
    // The first look at every process, made after this watch began (on
    // another thread, before the first save): later looks need only the
    // processes that opened a file since.
    void tookFirstLook(const Maps& maps);

private:
    void read();
    // The file an event names (-1: none of them, or it cannot be told).
    int fileOf(const char* info, int length) const;

    int fd_ = -1;
    struct Watched {
        qint64 device = -1, inode = -1;
        int fsid[2] = {0, 0};
        QByteArray handle;  // handle_type, then its bytes
    };
    QList<Watched> files_;
    QList<bool> wrote_;
    QList<int> letGo_;
    bool opened_ = false;
    // Whether every process is to be looked at: none has been yet (what
    // opened the files before the watch began is not told), or one opened
    // a file without the system telling which.
    bool beforeWatch_ = true;
    bool unknownOpener_ = false;
    // The processes that opened a file since the last look, and those that
    // held one mapped at it.
    QList<qint64> openers_;
    QList<qint64> holders_;
};

}  // namespace db
