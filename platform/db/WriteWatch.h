#pragma once

#include <QStringList>

namespace db {

// Tells whether a process other than this one wrote to a set of files since
// it was last asked, whatever path it wrote them by.  Linux names the
// process of each write to a watched file (fanotify, open to every program
// since Linux 5.13); a write by this process is the program's own.  Where
// the system cannot tell (no watch could be set, too many writes to keep
// apart), the answer is that others may have written.  A write through a
// file mapped into memory is not seen.
class WriteWatch {
public:
    // Watches the files at `paths` as they are now (a link: the file it
    // leads to); a file put in the place of one later is not watched.
    explicit WriteWatch(const QStringList& paths);
    ~WriteWatch();
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;

    bool usable() const { return fd_ >= 0; }
    // Forgets the writes so far.
    void forget() { othersWrote(); }
    // Whether another process wrote to one of the files since the last
    // question (true when it cannot be told).
    bool othersWrote();

private:
    int fd_ = -1;
};

}  // namespace db
