#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace db {

// Tells what processes other than this one did to a set of files, whatever
// path they used: which files they wrote, which they let go of after having
// them open for writing, and whether they opened one.  Linux tells each of
// these (fanotify, open to every program since Linux 5.13), with the process
// that did it to a watcher with the right to watch files as it pleases (root)
// and without it to any other; what this process did is the program's own.
// Where the system cannot tell (no watch could be set, too many events to
// keep apart), the answer is that others may have done anything to any of
// the files.
//
// A write through a file mapped into memory is never told as a write: a
// process that maps a file for writing opened it for writing first, and
// lets go of it when it unmaps it or ends, which are told; while it holds
// the map, mappedByOthers() finds it.
class WriteWatch {
public:
    // Watches the files at `paths` as they are now (a link: the file it
    // leads to); a file put in the place of one later is not watched.  A
    // thread of the watch's own looks at every process's memory map once at
    // the start, and again each time something opens one of the files
    // without the system saying what (mappedByOthers).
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
    // Whether another process opened one of the files since the last call,
    // or a look at every process's maps was made since (true while one
    // asked for is not made, and every time when it cannot be told).
    bool takeOpened();
    // For each file: whether a process other than this one, of those this
    // one may look at (the same user's), holds it mapped into memory for
    // writing, shared with the file.  A process maps a file it has open for
    // writing, so only these are looked at here: the processes that held a
    // file mapped at the last look, those the system named as having opened
    // one since, and, at the first call after a look at every process,
    // those that look found holding one open for writing.  That look is the
    // watch's thread's, made at the start and whenever a file was opened by
    // a process the system did not name (to other users it names none), as
    // soon as it is told; one asked for and not yet made is waited for here.
    // Without a watch, or one that could not be read, every process is
    // looked at here.
    QList<bool> mappedByOthers();
    // Waits for the looks at every process that the opens told so far ask
    // for (mappedByOthers waits for them).
    void awaitLooks();
    // How many processes the last mappedByOthers() looked at itself (-1:
    // every process).
    int lastLookedAt() const;

    // For tests: how many times what the system told woke the watch's
    // thread (the openings and lettings go do; the writes do not).
    int timesWoken() const;

    // For tests: the system tells no other process's opening, as it tells
    // a watcher without the right to watch files as it pleases (any user
    // but root).  For the watches made from then on and those there.
    static void nameNoOpener(bool unnamed);

    // The files watched, as a look at the maps takes them.
    struct FileId {
        qint64 device = -1, inode = -1;
    };

private:
    // What a look at the processes found: for each file whether a process
    // holds it mapped for writing; the processes that hold one mapped
    // shared with it (which may make a map that cannot be written now
    // writable); and those that have one open for writing.
    struct Maps {
        QList<bool> mapped;
        QList<qint64> holders;
        QList<qint64> writers;
    };
    // Reads the memory map of every process this one may look at (a few
    // milliseconds for some hundreds of processes, more on a busy
    // machine), or of the processes `only` names; with `writers`, also
    // which processes have one of the files open for writing.
    static Maps lookAt(const QList<FileId>& files, const QList<qint64>* only, bool writers);
    QList<FileId> fileIds() const;
    // Takes the events the system queued (the lock held).
    void read();
    // The file an event names (-1: none of them, or it cannot be told).
    int fileOf(const char* info, int length) const;
    // The watch's thread: a look at every process each time one is asked
    // for (the first at the start), until the watch ends.
    void looking();
    // Wakes the watch's thread (the lock held).
    void wake();
    // awaitLooks, the lock held and the events read.
    void awaitLooks(std::unique_lock<std::mutex>& lock);

    // The queues of what the system tells: the writes (read when asked),
    // and the openings and lettings go (which wake the watch's thread).
    int fd_ = -1;
    int opensFd_ = -1;
    struct Watched {
        qint64 device = -1, inode = -1;
        int fsid[2] = {0, 0};
        QByteArray handle;  // handle_type, then its bytes
    };
    QList<Watched> files_;
    QList<bool> wrote_;
    QList<int> letGo_;
    bool opened_ = false;
    // The looks at every process, numbered from 1: the last one the
    // thread made, the one that must be made for the opens told so far
    // (the first one for what opened the files before the watch began,
    // which is not told; a later one for an open of a process the system
    // did not name), and whether one is being made (lookDone_ + 1).
    quint64 lookDone_ = 0;
    quint64 lookAsked_ = 1;
    bool looking_ = false;
    // The watch could not be read: it tells nothing any more.
    bool broken_ = false;
    // The processes that opened a file since the last look, named by the
    // system; those that held one mapped at the last look; and those the
    // last look at every process found holding one open for writing.
    QList<qint64> openers_;
    QList<qint64> holders_;
    QList<qint64> writers_;
    int lastLookedAt_ = 0;
    int woken_ = 0;

    // Every member above that changes is shared with the watch's thread,
    // under m_.
    mutable std::mutex m_;
    std::condition_variable looked_;
    bool stop_ = false;
    int wakeFd_ = -1;
    std::thread thread_;
    static std::atomic<bool> openersUnnamed_;
};

}  // namespace db
