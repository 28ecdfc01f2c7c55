#pragma once

#include <QList>
#include <QString>
#include <utility>

#include "platform/db/Connection.h"

namespace db {

// What the programs working on one SQLite data folder found whole of its
// files, kept beside them in the file kCheckedFilesName, so that what one
// program checked, or wrote itself and nobody else touched meanwhile, is
// not read again by the others: each file as it was (device, inode, size
// and times) when a program last knew it whole, a few of them per file.  A
// file at one of those marks now has not been changed since (its times
// change with every write, and are set by the system); any other write to
// it, by a program that does not note what it wrote or by any other
// process, leaves it at marks nobody noted, so it is checked again.
//
// A program also counts there, for each file, the times it let go of the
// file as it closed it (which the others are told of, as of any process
// that let go of a file it had open for writing, and which they need not
// take for a process that may have written through a memory map).
//
// The record is a hint: without it (a folder it cannot be made in, a record
// another program holds too long, one that was damaged or removed) every
// file another program changed is checked, as by a program alone.
class CheckedFiles {
public:
    // The record of the data folder `folder` with `files` files, in the
    // order of FileStamps.
    CheckedFiles(const QString& folder, int files);
    ~CheckedFiles();
    CheckedFiles(const CheckedFiles&) = delete;
    CheckedFiles& operator=(const CheckedFiles&) = delete;

    // From now until letGo(), the record is opened once, at its first use,
    // and kept open: a save reads what the others noted and notes what it
    // wrote through one opening of it.  A record removed or replaced while
    // it is kept open misses what is noted through it until then (the other
    // programs check those files for themselves); the next opening is of
    // the record at its path.
    void keepOpen();
    void letGo();

    // The record as it is now.
    class Snapshot {
    public:
        // Whether a program noted file `index` whole at `stamp`.
        bool whole(int index, const FileStamp& stamp) const;
        // How many times the programs let go of file `index` as they
        // closed it, counted from when the record was made.
        qint64 closings(int index) const { return closings_.value(index); }
        // Whether there was a record to read.
        bool found() const { return found_; }

    private:
        friend class CheckedFiles;
        QList<QList<FileStamp>> files_;
        QList<qint64> closings_;
        bool found_ = false;
    };
    Snapshot read() const;
    // Notes each file (its index) whole at its stamp.
    void note(const QList<std::pair<int, FileStamp>>& whole) const;
    // Counts a closing of every file, just before the program closes them.
    void noteClosing() const;

private:
    // The record opened for reading and, where this account may, for
    // writing (`create`: made where there is none); -1 where it cannot be.
    // While it is kept open, the opening kept.
    int open(bool create) const;
    // Done with the opening `fd`: closed unless it is the one kept open.
    void done(int fd) const;

    QString path_;
    int files_;
    bool keep_ = false;
    mutable int kept_ = -1;
    mutable bool keptWritable_ = false;
};

// The record's name in the data folder.
inline const QString kCheckedFilesName = QStringLiteral("pharmacy.db-checked");

}  // namespace db
