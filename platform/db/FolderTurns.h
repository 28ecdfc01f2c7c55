#pragma once

// The writers of a SQLite data folder and who holds its files (defined in
// FolderTurns.cpp; nothing outside platform/db includes this).
//
// SQLite lets one save in at a time and has the others poll for its lock,
// so that a program that has just saved often takes the files again before
// the others wake, and a save can wait seconds behind saves that came after
// it.  Before a save asks SQLite for the files (BEGIN IMMEDIATE) it takes
// its turn in the record `pharmacy.db-turns` of the folder: a ticket, and a
// lock on a byte of the record of its own, held until its COMMIT went
// through and what it wrote is noted for the others (or the save ended
// otherwise), so that the saves go in the order they asked.  The system
// lets go of the lock of a program that ends, however it ends.  Beside the ticket each
// writer notes who it is (program, process, computer, workstation, employee
// and since when), so that a save that waits too long names the program
// that holds the folder, also when it runs on another computer.

#include <QString>
#include <chrono>

namespace db {

class FolderTurns {
public:
    using Clock = std::chrono::steady_clock;
    // Who the writers are: the workstation this program is, and the program
    // (the application's name: "pharmacy", "pharmacy-db").
    FolderTurns(const QString& folder, const QString& workstation);
    ~FolderTurns();
    FolderTurns(const FolderTurns&) = delete;
    FolderTurns& operator=(const FolderTurns&) = delete;

    // Asks for a turn to write, for `employee`, after every writer that
    // asked before; whether it has come at once.  A folder where the record
    // cannot be made or locked (a share without locks, a folder this
    // account may only read) gives the turn at once: SQLite's own lock then
    // orders the writers.
    bool ask(const QString& employee);
    // Waits until the turn asked for has come (every writer that asked
    // before has let go), or until `deadline`: false then, the turn given
    // up.
    bool await(Clock::time_point deadline);
    // Lets go of the turn (nothing when none is held).
    void release();

    // Who holds the files of `folder` now, in the user's words ("pharmacy
    // on this computer (process 4242, workstation PHARM-2, employee 1001),
    // saving since 10:41:07; it is stopped"): the writer whose turn it is,
    // by its note; otherwise a process of this computer that holds SQLite's
    // lock on one of the files (a program that takes no turn, or one that
    // reads); otherwise that it cannot be told from here.  `self`: this
    // program's own turn, which is not the holder.
    static QString holder(const QString& folder, const FolderTurns* self = nullptr);

    // The record's name in the data folder.
    static const QString& fileName();

private:
    // `closings`: an inotify watch of the record's closings (-1: none).
    bool await(Clock::time_point deadline, int closings);
    // The watch of the closings of the record this program's turn is in
    // (-1: none can be made).
    int watchClosings();

    QString path_;
    QString workstation_;
    int fd_ = -1;
    qint64 ticket_ = -1;
    // The watch, and the record it watches.
    int closings_ = -1;
    bool watched_ = false;
    quint64 watchedDevice_ = 0, watchedInode_ = 0;
};

// Removes the super-journals SQLite left in `folder` (`pharmacy.db-mj...`,
// written as a save into several files begins to commit) that no journal
// of the folder refers to any more: a program killed as it began such a
// COMMIT leaves them, and nothing else ever removes them.  Only while this
// connection holds every file for writing (right after BEGIN IMMEDIATE,
// before the save writes): no other COMMIT can be under way then, and the
// journals a killed save left were rolled back as the files were taken.
void removeStraySuperJournals(const QString& folder);

}  // namespace db
