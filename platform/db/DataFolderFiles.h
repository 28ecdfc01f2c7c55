#pragma once

// The files of a SQLite data folder as the connection's own files share them
// (defined in DataFolderFiles.cpp; nothing outside platform/db includes
// this): which files a folder holds, what may be wrong with one, the files
// moved away, and the watch that tells whether each is whole.

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/db/CheckedFiles.h"
#include "platform/db/Connection.h"
#include "platform/db/WriteWatch.h"

namespace db {

// What is wrong with a file of the data folder, beyond what a statement
// meets: a file that is not there, holds nothing, is not the hospital
// database it is named after, or whose pages SQLite's quick check finds
// damaged.
enum class FileFault { None, Missing, Empty, Foreign, Damaged };

struct FaultyFile {
    QString file;  // "Inventory.db"
    FileFault fault = FileFault::None;
};

// The files, the main one first, in the order they are attached.
const QStringList& dataFiles();

// A file of the data folder that is no longer at its path but still exists
// under another name: moved away, not removed.  It holds what was saved
// into it up to then, the newest documents among them.
struct MovedFile {
    QString path;   // where it belongs
    QString place;  // where it is now; empty when that cannot be told
};

// The files of `folder`, opened as `opened`, that were moved away, as this
// process still has them open; none when the folder itself went.
QList<MovedFile> movedAway(const QString& folder, const FileStamps& opened);

// The fault of the file at `path`, which must hold `tables` (in small
// letters); `thorough`: every page read, not only its list of tables.
FileFault fileFault(const QString& path, const QStringList& tables, bool thorough);

// The faulty files in the user's words, naming each: what is wrong with
// them, and what to do.
QString faultMessage(const QString& folder, const QList<FaultyFile>& files, bool interrupted);

// The tables each file must hold, as the schema declares them.
QList<QStringList> expectedTables();

// Whether SQLite has a journal beside the file at `path` (a transaction that
// writes it is under way, or was cut off).
bool hasJournal(const QString& path);

// A file counts as whole while it is as it was when a check last found it
// whole: any change by someone else since (a size, an inode or a time of
// its own) has it checked again before the next save.  The program's own
// writes keep whole only a file they wrote that was whole, unchanged by
// anyone else, just before them, is still that file, and that no other
// process wrote while they ran (Connection::ownWrite): a change made by
// someone else at the same moment leaves the same marks on a file as the
// program's own, and only the system can tell whose write it was.
class IntegrityWatch {
    // How long a change another program made is waited for its note.
    static constexpr int kNoteWaitMs = 50;

public:
    // Watches the writes to the files at `paths` (the files the connection
    // has open) from now on (the watch looks at the memory maps of every
    // other process at once, on a thread of its own, so that the first save
    // need not: WriteWatch::mappedByOthers), and checks each file on a
    // thread of its own.
    IntegrityWatch(const QString& folder, const FileStamps& now, Connection::DamageNotice notice,
                   const QStringList& paths)
        : folder_(QDir(folder).absolutePath()),
          tables_(expectedTables()),
          known_(now),
          checked_(folder_, int(dataFiles().size())),
          mustCheck_(dataFiles().size(), false),
          mapped_(dataFiles().size(), false),
          closingsTaken_(dataFiles().size(), 0),
          shared_(std::make_shared<Shared>()) {
        const CheckedFiles::Snapshot noted = checked_.read();
        for (int i = 0; i < closingsTaken_.size(); ++i) closingsTaken_[i] = noted.closings(i);
        shared_->notice = std::move(notice);
        writes_ = std::make_unique<WriteWatch>(paths);
        std::shared_ptr<Shared> shared = shared_;
        thread_ = std::thread([shared, folder = folder_, tables = tables_] {
            QList<FaultyFile> found;
            for (int i = 0; i < dataFiles().size(); ++i) {
                {
                    std::lock_guard lock(shared->m);
                    if (shared->stop) break;
                }
                const FileFault fault =
                    fileFault(QDir(folder).filePath(dataFiles().at(i)), tables.at(i), true);
                if (fault != FileFault::None) found << FaultyFile{dataFiles().at(i), fault};
            }
            {
                std::lock_guard lock(shared->m);
                shared->faults += found;
                shared->done = true;
            }
            shared->cv.notify_all();
            // The notice is heard on the program's own thread.
            if (!found.isEmpty() && QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [shared, folder] { tell(*shared, folder); },
                    Qt::QueuedConnection);
        });
    }
    ~IntegrityWatch() {
        {
            std::lock_guard lock(shared_->m);
            shared_->stop = true;
            shared_->notice = nullptr;
        }
        if (thread_.joinable()) thread_.join();
    }

    void setNotice(Connection::DamageNotice notice) {
        std::lock_guard lock(shared_->m);
        shared_->notice = std::move(notice);
    }

    bool checked() const {
        std::lock_guard lock(shared_->m);
        return shared_->done && (shared_->faults.isEmpty() || shared_->told);
    }

    // The faulty files, once the check begun at the start has ended, with
    // the files that changed since they were last known whole (`now`)
    // checked again: unless another program on the folder noted a file
    // whole as it is now (CheckedFiles), and no other process holds it
    // mapped for writing or let go of it after having it open for writing
    // (it may have written through a map, which changes no size or time).
    // `others`: false when they were looked at a moment ago, before the
    // save began; only the marks are looked at then.
    QList<FaultyFile> faults(const FileStamps& now, bool others) {
        std::unique_lock lock(shared_->m);
        shared_->cv.wait(lock, [this] { return shared_->done; });
        lock.unlock();
        if (others) lookAtOthers();
        QList<FaultyFile> again;
        QList<std::pair<int, FileStamp>> whole;
        // What the programs on the folder noted, read once for all the
        // files (again only while a note is waited for).
        std::optional<CheckedFiles::Snapshot> noted;
        for (int i = 0; i < dataFiles().size(); ++i) {
            const bool suspect = others && (mustCheck_.at(i) || mapped_.at(i));
            if (!suspect && now.at(i) == known_.at(i)) continue;
            const QString path = QDir(folder_).filePath(dataFiles().at(i));
            FileStamp stamp = now.at(i);
            if (!suspect) {
                const Note note = awaitNote(i, path, stamp, noted);
                if (note == Note::Noted) {
                    known_[i] = stamp;
                    continue;
                }
                // Being written: looked at again once the save holds the
                // files, when no other program can be writing them.
                if (note == Note::Writing && others) continue;
            }
            known_[i] = stamp;
            mustCheck_[i] = false;
            ++checkedAgain_;
            const FileFault fault = fileFault(path, tables_.at(i), true);
            if (fault != FileFault::None)
                again << FaultyFile{dataFiles().at(i), fault};
            else if (!mapped_.at(i) && FileStamp::of(path) == stamp)
                whole << std::pair{i, stamp};
        }
        checked_.note(whole);
        add(again);
        lock.lock();
        return shared_->faults;
    }

    // The faults a statement met (a table missing from its file).
    void add(const QList<FaultyFile>& faults) {
        std::lock_guard lock(shared_->m);
        for (const FaultyFile& f : faults) {
            bool known = false;
            for (const FaultyFile& g : std::as_const(shared_->faults)) known = known || g.file == f.file;
            if (!known) shared_->faults << f;
        }
    }

    // Watches the writes to the files at `paths` (the files the connection
    // has open), from now on; what the watch before told and was not yet
    // looked at is kept.
    void watchWrites(const QStringList& paths) {
        if (writes_) {
            const QList<int> letGo = writes_->takeLetGo();
            for (int i = 0; i < letGo.size() && i < mustCheck_.size(); ++i)
                mustCheck_[i] = mustCheck_.at(i) || letGo.at(i) > 0;
        }
        writes_ = std::make_unique<WriteWatch>(paths);
    }
    // Just before the program closes the files: the other programs on the
    // folder are told that it lets go of them.
    void noteClosing() const { checked_.noteClosing(); }
    // A save begins: what the programs on the folder noted is read, and
    // what it wrote is noted, through one opening of their record, kept
    // until the save ends (saveEnds).
    void saveBegins() { checked_.keepOpen(); }
    void saveEnds() { checked_.letGo(); }
    // Before a write of the program's own: what others wrote so far is for
    // the files' marks to tell.
    void forgetWrites() {
        if (writes_) writes_->forget();
    }

    // The program wrote the files `written` (every file when empty): such a
    // file stays known whole where it was so just before (`before`) and is
    // still the same file, and is then as it is `after`, unless another
    // process wrote to it meanwhile, let go of it after having it open for
    // writing, holds it mapped for writing, or that cannot be told.  A file
    // someone else changed stays to be checked, and so does every file the
    // program did not write.  What stays known whole is noted for the other
    // programs on the folder.
    void ownWrite(const FileStamps& before, const FileStamps& after, const QList<bool>& written) {
        if (!writes_ || !writes_->usable()) return;
        const QList<bool> others = writes_->othersWrote();
        // Something opened meanwhile may hold a file mapped for writing now.
        if (writes_->takeOpened()) mapped_ = writes_->mappedByOthers();
        QList<std::pair<int, FileStamp>> whole;
        for (int i = 0; i < dataFiles().size(); ++i)
            if ((written.isEmpty() || written.at(i)) && !others.at(i) && !mapped_.at(i) &&
                !mustCheck_.at(i) && before.at(i) == known_.at(i) && after.at(i).sameFile(before.at(i))) {
                if (after.at(i) != known_.at(i)) whole << std::pair{i, after.at(i)};
                known_[i] = after.at(i);
            }
        checked_.note(whole);
    }

    // How many times a file was checked again since the start.
    int checkedAgain() const { return checkedAgain_; }

    QString message(bool interrupted) const {
        std::lock_guard lock(shared_->m);
        return faultMessage(folder_, shared_->faults, interrupted);
    }

    // Tells the notice of the fault, once.
    void tellNow() { tell(*shared_, folder_); }

private:
    struct Shared {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        bool stop = false;
        bool told = false;
        QList<FaultyFile> faults;
        Connection::DamageNotice notice;
    };
    static void tell(Shared& shared, const QString& folder) {
        Connection::DamageNotice notice;
        QList<FaultyFile> faults;
        {
            std::lock_guard lock(shared.m);
            if (shared.told || shared.faults.isEmpty() || !shared.notice) return;
            shared.told = true;
            notice = shared.notice;
            faults = shared.faults;
        }
        notice(faultMessage(folder, faults, false));
    }

    // Whether a program on the folder noted file `index` (at `path`) whole
    // as it is now (`stamp`, followed as it changes), as `noted` tells (read
    // when there is none; read again as it is waited for).  A program notes
    // what it wrote right after its COMMIT: a change not noted yet is waited
    // for a moment; one still being made (its journal there) is told as
    // such.
    enum class Note { Noted, Writing, NotNoted };
    Note awaitNote(int index, const QString& path, FileStamp& stamp,
                   std::optional<CheckedFiles::Snapshot>& noted) const {
        for (int waited = 0;; ++waited) {
            if (!noted) noted = checked_.read();
            if (noted->whole(index, stamp)) return Note::Noted;
            if (hasJournal(path)) return Note::Writing;
            // No program ever noted anything: none is about to.
            if (waited == kNoteWaitMs || !noted->found()) return Note::NotNoted;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stamp = FileStamp::of(path);
            noted.reset();
        }
    }

    // What other processes did to the files: the files they let go of
    // after having them open for writing are checked before the next save,
    // and so are those they hold mapped for writing, for as long as they do
    // (looked for again whenever something opened a file, and before each
    // save while one is mapped).
    void lookAtOthers() {
        if (!writes_) return;
        const QList<int> letGo = writes_->takeLetGo();
        if (std::any_of(letGo.cbegin(), letGo.cend(), [](int n) { return n > 0; })) {
            // A program on the folder that closed a file counted it first:
            // so many of the lettings go are theirs.
            const CheckedFiles::Snapshot noted = checked_.read();
            for (int i = 0; i < letGo.size(); ++i) {
                if (letGo.at(i) == 0) continue;
                const qint64 theirs = std::min<qint64>(
                    letGo.at(i), std::max<qint64>(0, noted.closings(i) - closingsTaken_.at(i)));
                closingsTaken_[i] += theirs;
                if (letGo.at(i) > theirs) mustCheck_[i] = true;
            }
        }
        if (writes_->takeOpened() || mapped_.contains(true)) mapped_ = writes_->mappedByOthers();
    }

    QString folder_;
    QList<QStringList> tables_;
    // Each file as it was when it was last known whole.
    FileStamps known_;
    // Who writes to the files the connection has open.
    std::unique_ptr<WriteWatch> writes_;
    // What the programs on the folder noted whole.
    CheckedFiles checked_;
    // The files to check before the next save whatever their marks say,
    // and those another process holds mapped for writing.
    QList<bool> mustCheck_, mapped_;
    // The closings of each file the other programs counted that were taken
    // for their letting go of it (those counted before this watch began
    // are for the programs that were watching then).
    QList<qint64> closingsTaken_;
    int checkedAgain_ = 0;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace db
