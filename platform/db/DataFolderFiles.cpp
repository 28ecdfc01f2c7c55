// The files of a SQLite data folder: which they are, whether each is whole
// (Connection::startIntegrityCheck, IntegrityWatch), whether each is still
// the file the connection has open (moved away, replaced, removed), what the
// folder is told as when it or a file went, the opening of the folder's
// files, and what a save's COMMIT did to them.
#include "platform/db/DataFolderFiles.h"

#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>

#include "platform/base/AppError.h"
#include "platform/db/ConnectionFailures.h"
#include "platform/db/FolderTurns.h"
#include "platform/db/PathWatch.h"
#include "platform/db/ValueCheck.h"

namespace db {

// The files, the main one first, in the order they are attached.
const QStringList& dataFiles() {
    static const QStringList files = [] {
        QStringList f{QStringLiteral("pharmacy.db")};
        for (const QString& name : hospitalDatabases()) f << name + QStringLiteral(".db");
        return f;
    }();
    return files;
}

namespace {

// The paths of the files of `folder`, in the same order.
QStringList filePaths(const QString& folder) {
    QStringList paths;
    const QDir dir(folder);
    for (const QString& f : dataFiles()) paths << dir.absoluteFilePath(f);
    return paths;
}

// The file `f` as this process has it open (SQLite keeps each file of a
// connection open): how many names it has (0: it was removed, and goes when
// it is closed) and where it is now (empty when that cannot be told, as
// when it was given another name and then lost the one it was opened by).
// Links -1: none of the files open is that file.
struct HeldFile {
    int links = -1;
    QString place;
};

HeldFile heldFile(const FileStamp& f) {
    HeldFile held;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return held;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        const QByteArray path = QByteArray("/proc/self/fd/") + entry->d_name;
        if (entry->d_name[0] != '.' && ::stat(path.constData(), &st) == 0 && qint64(st.st_dev) == f.device &&
            qint64(st.st_ino) == f.inode) {
            held.links = int(st.st_nlink);
            char target[PATH_MAX];
            const ssize_t n = ::readlink(path.constData(), target, sizeof target - 1);
            if (n > 0) {
                const QString place = QFile::decodeName(QByteArray(target, int(n)));
                // The system adds " (deleted)" to a name the file no longer has.
                if (place.startsWith(QLatin1Char('/')) && !place.endsWith(QLatin1String(" (deleted)")))
                    held.place = place;
            }
            break;
        }
    }
    ::closedir(dir);
    return held;
}

int linkCount(const FileStamp& f) {
    return heldFile(f).links;
}

QString nativePath(const QString& folder, const QString& file = QString()) {
    const QDir dir(folder);
    return QDir::toNativeSeparators(file.isEmpty() ? dir.absolutePath() : dir.absoluteFilePath(file));
}

}  // namespace

// The files of `folder`, opened as `opened`, that were moved away, as this
// process still has them open; none when the folder itself went.
QList<MovedFile> movedAway(const QString& folder, const FileStamps& opened) {
    QList<MovedFile> moved;
    const QDir dir(folder);
    if (!dir.exists()) return moved;
    for (int i = 0; i < dataFiles().size() && i < opened.size(); ++i) {
        if (!opened.at(i).exists() || FileStamp::of(dir.absoluteFilePath(dataFiles().at(i))).exists())
            continue;
        const HeldFile held = heldFile(opened.at(i));
        if (held.links > 0)
            moved << MovedFile{nativePath(folder, dataFiles().at(i)), QDir::toNativeSeparators(held.place)};
    }
    return moved;
}

namespace {

// "The database file ... was moved away`when`: it is now ...."
QString movedSentence(const QList<MovedFile>& moved, const QString& when) {
    QStringList paths, places;
    for (const MovedFile& m : moved) {
        paths << m.path;
        places << (m.place.isEmpty() ? QStringLiteral("under another name") : m.place);
    }
    const bool one = moved.size() == 1;
    return QStringLiteral("%1 %2 %3 moved away%4: %5 now %6.")
        .arg(one ? QStringLiteral("The database file") : QStringLiteral("The database files"),
             paths.join(QStringLiteral(", ")), one ? QStringLiteral("was") : QStringLiteral("were"), when,
             one ? QStringLiteral("it is") : QStringLiteral("they are"), places.join(QStringLiteral(", ")));
}

// What to do about files moved away: put them back, never a backup.
QString movedAdvice(const QList<MovedFile>& moved) {
    return moved.size() == 1
               ? QStringLiteral(
                     "It holds the newest documents: ask the EDP staff to put it back where it was, not to "
                     "restore it from a backup, which would lose them; the program goes on once it is there "
                     "again.")
               : QStringLiteral(
                     "They hold the newest documents: ask the EDP staff to put them back where they were, "
                     "not to "
                     "restore them from a backup, which would lose them; the program goes on once they are "
                     "there again.");
}

}  // namespace

// The fault of the file at `path`, which must hold `tables` (in small
// letters), read through a connection of its own (the session's keeps pages
// it read before in its cache).  `thorough`: every page read (SQLite's quick
// check), not only its list of tables.  A file that is only busy, or that
// this account may not read, is not called faulty: its statements say so.
FileFault fileFault(const QString& path, const QStringList& tables, bool thorough) {
    const FileStamp stamp = FileStamp::of(path);
    if (!stamp.exists()) return FileFault::Missing;
    // SQLite takes an empty file for an empty database: what the main file
    // is, and no hospital database.
    if (stamp.size == 0) return tables.isEmpty() ? FileFault::None : FileFault::Empty;
    const QString name = QStringLiteral("integrity-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    FileFault fault = FileFault::None;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=30000"));
        const auto damagedIf = [](const QSqlError& e) {
            return storageFault(Backend::SQLite, e) == Storage::Damaged ? FileFault::Damaged
                                                                        : FileFault::None;
        };
        if (!db.open()) {
            fault = damagedIf(db.lastError());
        } else {
            QSqlQuery q(db);
            if (!tables.isEmpty()) {
                if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
                    fault = damagedIf(q.lastError());
                } else {
                    QStringList there;
                    while (q.next()) there << q.value(0).toString().toLower();
                    for (const QString& t : tables)
                        if (!there.contains(t)) fault = FileFault::Foreign;
                }
            }
            if (fault == FileFault::None && thorough) {
                if (q.exec(QStringLiteral("PRAGMA quick_check(1)")))
                    fault = q.next() && q.value(0).toString() == QLatin1String("ok") ? FileFault::None
                                                                                     : FileFault::Damaged;
                else
                    fault = damagedIf(q.lastError());
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return fault;
}

// The faulty files in the user's words, naming each: what is wrong with
// them, and what to do.
QString faultMessage(const QString& folder, const QList<FaultyFile>& files, bool interrupted) {
    QStringList sentences;
    for (const FileFault kind :
         {FileFault::Missing, FileFault::Empty, FileFault::Foreign, FileFault::Damaged}) {
        QStringList paths;
        for (const FaultyFile& f : files)
            if (f.fault == kind) paths << nativePath(folder, f.file);
        if (paths.isEmpty()) continue;
        const bool one = paths.size() == 1;
        const QString what =
            kind == FileFault::Missing ? (one ? QStringLiteral("is missing") : QStringLiteral("are missing"))
            : kind == FileFault::Empty ? (one ? QStringLiteral("is empty (it holds nothing at all)")
                                              : QStringLiteral("are empty (they hold nothing at all)"))
            : kind == FileFault::Foreign
                ? (one ? QStringLiteral("does not hold the hospital database it is named after")
                       : QStringLiteral("do not hold the hospital databases they are named "
                                        "after"))
                : (one ? QStringLiteral("is damaged") : QStringLiteral("are damaged"));
        const QString last = paths.takeLast();
        sentences << (paths.isEmpty() ? QStringLiteral("The database file %1 %2.").arg(last, what)
                                      : QStringLiteral("The database files %1 and %2 %3.")
                                            .arg(paths.join(QStringLiteral(", ")), last, what));
    }
    int named = 0;
    for (const FaultyFile& f : files) named += f.fault != FileFault::None ? 1 : 0;
    QString text = sentences.join(QStringLiteral("  ")) +
                   QStringLiteral(
                       "  Stop working with the program and ask the EDP staff to restore %1 from the last "
                       "backup (\"pharmacy-db check\" tells every damaged file).")
                       .arg(named == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    if (interrupted) text += QStringLiteral("  What you were doing was not completed.");
    return text;
}

// The tables each file must hold, as the schema declares them.
QList<QStringList> expectedTables() {
    QList<QStringList> tables{QStringList()};
    for (const QString& name : hospitalDatabases()) tables << declaredTables(name);
    return tables;
}

// Whether SQLite has a journal beside the file at `path`: a transaction
// that writes it is under way (or was cut off, and is undone by the next
// one).  SQLite keeps a file's journal beside the file a link leads to.
bool hasJournal(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    char real[PATH_MAX];
    const QByteArray file = ::realpath(name.constData(), real) ? QByteArray(real) : name;
    struct stat st {};
    return ::stat((file + "-journal").constData(), &st) == 0;
}

namespace {

// The files of `folder` that are missing, empty or lack a table of their
// database (without reading every page).
QList<FaultyFile> misfits(const QString& folder) {
    QList<FaultyFile> faults;
    const QList<QStringList> tables = expectedTables();
    for (int i = 0; i < dataFiles().size(); ++i) {
        const FileFault fault = fileFault(QDir(folder).filePath(dataFiles().at(i)), tables.at(i), false);
        if (fault != FileFault::None) faults << FaultyFile{dataFiles().at(i), fault};
    }
    return faults;
}

QString changedWhileSaving(const QString& folder) {
    return QStringLiteral(
               "The data folder %1 was changed while saving: its database files were moved away or "
               "replaced, so nothing of the save was kept.  The program now works with the files the "
               "folder holds; check what you were saving and save it again (if nobody meant to change "
               "the folder, ask the EDP staff to look at it first).")
        .arg(folder);
}

}  // namespace

FileStamp FileStamp::of(const QString& path) {
    struct stat st {};
    FileStamp f;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return f;
    f.device = qint64(st.st_dev);
    f.inode = qint64(st.st_ino);
    f.size = qint64(st.st_size);
    f.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    f.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return f;
}

void Connection::startIntegrityCheck() {
    if (!dialect_.isSQLite() || integrity_) return;
    integrity_ = std::make_unique<IntegrityWatch>(settings_.dataFolder, lookAtFiles(), damageNotice_,
                                                  filePaths(settings_.dataFolder));
}

void Connection::setDamageNotice(DamageNotice notice) {
    damageNotice_ = notice;
    if (integrity_) integrity_->setNotice(std::move(notice));
}

bool Connection::integrityChecked() const {
    return !integrity_ || integrity_->checked();
}

int Connection::filesCheckedAgain() const {
    return integrity_ ? integrity_->checkedAgain() : 0;
}

FileStamps Connection::lookAtFiles() const {
    FileStamps stamps;
    stamps.reserve(dataFiles().size());
    const QDir dir(settings_.dataFolder);
    for (const QString& f : dataFiles()) stamps << FileStamp::of(dir.absoluteFilePath(f));
    return stamps;
}

void Connection::noteClosing() {
    // Only for the files the other programs on the folder watch: those at
    // its path.
    if (integrity_ && isOpen() && !filesReplaced(lookAtFiles())) integrity_->noteClosing();
}

void Connection::ensureSound(const FileStamps& now, bool others) {
    if (!integrity_) return;
    if (integrity_->faults(now, others).isEmpty()) return;
    integrity_->tellNow();
    throw AppError(QString(), integrity_->message(true), dbErrStorage);
}

void Connection::ownWrite(const FileStamps& before, const QList<bool>& written) {
    if (integrity_) integrity_->ownWrite(before, lookAtFiles(), written);
}

bool Connection::filesReplaced(const FileStamps& now) const {
    for (int i = 0; i < now.size() && i < opened_.size(); ++i)
        if (!now.at(i).sameFile(opened_.at(i))) return true;
    return false;
}

void Connection::followFiles(const FileStamps& now) {
    if (!dialect_.isSQLite() || !filesReplaced(now)) return;
    // The files at the folder's path are not those this connection has
    // open (the folder or a file moved away, replaced by a copy): the work
    // goes on in what is there now.  A file that is not there at all is
    // for the check of the files to name, where it runs.
    if (integrity_ && QDir(settings_.dataFolder).exists())
        for (const FileStamp& s : now)
            if (!s.exists()) {
                // Unless it was moved away: it holds the newest documents.
                if (!movedAway(settings_.dataFolder, opened_).isEmpty()) lost(false);
                return;
            }
    if (!reopen()) lost(false);
}

void Connection::checkFilesBeforeCommit(const FileStamps& now) {
    if (!filesReplaced(now)) return;
    // What the save wrote went into files that are no longer at their path:
    // committed, it would be kept where no one looks.  Nothing of it stays,
    // and the connection goes on with the files the folder holds now.
    {
        QSqlQuery q(database());
        q.exec(QStringLiteral("ROLLBACK"));
    }
    if (!reopen()) lost(false);
    throw AppError(QString(), changedWhileSaving(nativePath(settings_.dataFolder)), dbErrConnectionLost);
}

QList<bool> Connection::filesWritten() const {
    QList<bool> written;
    for (const QString& path : filePaths(settings_.dataFolder)) written << hasJournal(path);
    return written;
}

void Connection::commitFiles(const FileStamps& before, const QString& document) {
    // What the save changed is in a file only where SQLite made a journal
    // for it.
    const QList<bool> written = filesWritten();
    if (commitHook_) commitHook_();
    if (observer_ || trace_) trace(QStringLiteral("COMMIT"), {});
    QSqlError error;
    bool committed = false;
    {
        QSqlQuery q(database());
        // A COMMIT that meets another program's lock (one that reads the
        // files) keeps the save, and is run again as the lock allows.
        const auto attempt = [&] { return q.exec(QStringLiteral("COMMIT")); };
        committed = attempt() || (lockedOut(q.lastError()) && waitOutLock(attempt));
        // A connection closed under the session sets no error.
        if (!committed)
            error = q.lastError().isValid()
                        ? q.lastError()
                        : QSqlError(QString(), QStringLiteral("The connection is closed."),
                                    QSqlError::ConnectionError);
    }
    // The files the save wrote are still the files at their path, or were
    // moved away or replaced while it committed (the folder swapped for a
    // copy or a copy mounted over it, a link pointed elsewhere), or removed.
    const FileStamps after = lookAtFiles();
    bool moved = false;
    bool removed = false;
    for (int i = 0; i < written.size(); ++i) {
        if (!written.at(i) || after.at(i).sameFile(opened_.at(i))) continue;
        if (linkCount(opened_.at(i)) == 0)
            removed = true;
        else
            moved = true;
    }
    if (!moved && !removed) {
        if (committed) {
            if (integrity_) integrity_->ownWrite(before, after, written);
            // The turn goes once what the save wrote is noted whole for the
            // other programs: the next writer finds it noted as its turn
            // comes, rather than waiting for the note or checking the files
            // again, and no other save writes between this COMMIT and its
            // note.
            if (turns_) turns_->release();
            return;
        }
        const int generation = generation_;
        try {
            fail(error, QStringLiteral("COMMIT"), {});
        } catch (const AppError& e) {
            // The connection was lost and is back: a COMMIT that SQLite
            // refused kept nothing.
            if (e.number() != dbErrConnectionLost || generation_ == generation || broken_) throw;
            throw AppError(QString(), nothingKeptRestored(saveKind_), dbErrConnectionLost);
        }
    }
    // A file the save wrote moved away with nothing put in its place: it
    // holds the save, if it was completed, and every document before it.
    // It is named with where it is now, to be put back, and the connection
    // keeps it open until it is (reopen()).
    const QList<MovedFile> away = movedAway(settings_.dataFolder, opened_);
    bool onlyMovedAway = !away.isEmpty();
    for (int i = 0; i < written.size(); ++i)
        if (written.at(i) && !after.at(i).sameFile(opened_.at(i)) &&
            (after.at(i).exists() || linkCount(opened_.at(i)) <= 0))
            onlyMovedAway = false;
    if (onlyMovedAway) {
        const QString it = away.size() == 1 ? QStringLiteral("it") : QStringLiteral("them");
        QString kept;
        if (!committed)
            kept = QStringLiteral("Nothing of the save was kept: save again once %1 back.")
                       .arg(away.size() == 1 ? QStringLiteral("it is") : QStringLiteral("they are"));
        else if (document.isEmpty())
            kept = QStringLiteral("The save was completed, and is in %1.").arg(it);
        else
            kept = QStringLiteral("The save was completed under number %1, and is in %2.").arg(document, it);
        const QString message = movedSentence(away, QStringLiteral(" as the save was being completed")) +
                                QStringLiteral("  ") + kept + QStringLiteral("  ") + movedAdvice(away);
        reopen();
        throw AppError(QString(), message, dbErrConnectionLost);
    }
    // The folder's path no longer leads to what the save wrote.  What is
    // at the path now is for the check of the files before the next save:
    // none of it was checked, and none of it is taken for the program's own.
    const QString folder = nativePath(settings_.dataFolder);
    const QDir dir(settings_.dataFolder);
    QStringList missing;
    if (dir.exists())
        for (const QString& f : dataFiles())
            if (!dir.exists(f)) missing << nativePath(settings_.dataFolder, f);
    const bool gone = !dir.exists() || !missing.isEmpty();
    QString message;
    if (committed && moved) {
        // Kept in the files as they were, wherever they are now.
        message =
            QStringLiteral(
                "The data folder %1 was changed as the save was being completed: its database files were "
                "moved away or replaced, so it is not known whether the save is on file.  %2  %3")
                .arg(folder,
                     document.isEmpty()
                         ? QStringLiteral("Before saving again, look for what you were saving.")
                         // Not by its number: the files now at the path
                         // may give that number to another document.
                         : QStringLiteral("Before saving again, look for %1.").arg(saveToLookFor()),
                     gone ? QStringLiteral("Ask the EDP staff to put the folder back where it was; the "
                                           "program goes on once it is there again, and checks its files "
                                           "before anything more is saved.")
                          : QStringLiteral("The program now works with the files the folder holds, and "
                                           "checks them before anything more is saved; if nobody meant to "
                                           "change the folder, ask the EDP staff to look at it."));
    } else if (gone) {
        // Committed into files that no longer exist, or not committed at
        // all: nothing of the save is anywhere.
        message =
            QStringLiteral(
                "%1 was %2 as the save was being completed, so nothing of the save was kept.  Ask the "
                "EDP staff to put it back where it was; the program goes on once it is there again.  "
                "Then save again.")
                .arg(dir.exists()
                         ? QStringLiteral("The database file %1").arg(missing.join(QStringLiteral(", ")))
                         : QStringLiteral("The data folder %1").arg(folder),
                     moved ? QStringLiteral("removed or moved away") : QStringLiteral("removed"));
    } else {
        message = changedWhileSaving(folder);
    }
    if (!committed) {
        QSqlQuery q(database());
        q.exec(QStringLiteral("ROLLBACK"));
    }
    reopen();
    throw AppError(QString(), message, dbErrConnectionLost);
}

void Connection::openSQLite(bool mustExist) {
    const QString folder = settings_.dataFolder;
    QDir dir(folder);
    const QString openSource = QStringLiteral("Connection.open");
    if (mustExist) {
        if (!dir.exists())
            throw AppError(openSource,
                           QStringLiteral("The data folder %1 does not exist.  Create the database with "
                                          "\"pharmacy-db init\" or \"pharmacy-db demo\".")
                               .arg(QDir::toNativeSeparators(folder)));
        // A folder that holds some of the files holds a hospital's work: a
        // file missing from it is restored, never made anew beside the
        // others.
        QList<FaultyFile> missing;
        QString firstMissing;
        for (const QString& name : hospitalDatabases() + QStringList{QStringLiteral("pharmacy")})
            if (!dir.exists(name + QStringLiteral(".db"))) {
                missing << FaultyFile{name + QStringLiteral(".db"), FileFault::Missing};
                if (firstMissing.isEmpty()) firstMissing = name;
            }
        if (missing.size() == hospitalDatabases().size() + 1)
            throw AppError(
                openSource,
                QStringLiteral("The data folder %1 holds no hospital database (%2.db is missing).  "
                               "Create it with \"pharmacy-db init\" or \"pharmacy-db demo\".")
                    .arg(QDir::toNativeSeparators(folder), firstMissing));
        if (!missing.isEmpty())
            throw AppError(openSource, faultMessage(folder, missing, false), dbErrStorage);
        // SQLite would take a hospital file emptied to nothing for a new
        // database, whose tables are then missing at every statement.
        QList<FaultyFile> empty;
        for (const QString& name : hospitalDatabases()) {
            const QString f = name + QStringLiteral(".db");
            if (QFileInfo(dir.absoluteFilePath(f)).size() == 0) empty << FaultyFile{f, FileFault::Empty};
        }
        if (!empty.isEmpty()) throw AppError(openSource, faultMessage(folder, empty, false), dbErrStorage);
    } else if (!dir.exists() && !QDir().mkpath(folder)) {
        throw AppError(
            openSource,
            QStringLiteral("The data folder %1 cannot be created.").arg(QDir::toNativeSeparators(folder)));
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(dir.absoluteFilePath(QStringLiteral("pharmacy.db")));
    if (!db.open())
        throw AppError(openSource, QStringLiteral("The database in %1 cannot be opened: %2")
                                       .arg(QDir::toNativeSeparators(folder), describe(db.lastError())));
    // Another program's lock on the files is waited for as Connection.h
    // says (waitOutLock), not by SQLite's own handler.
    {
        const QVariant handle = db.driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
            if (sqlite3* s = *static_cast<sqlite3* const*>(handle.constData()))
                sqlite3_busy_handler(s, &Connection::busyHandler, this);
    }
    if (!turns_) turns_ = std::make_unique<FolderTurns>(folder, hostId_.value_or(settings_.workstation));
    // The opening's statements wait for another program's lock within one
    // bound, as a save's do.
    saveUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(folderWaitMs());
    const auto opened = qScopeGuard([this] { saveUntil_.reset(); });

    const QString folderName =
        QStringLiteral("the data folder %1").arg(QDir::toNativeSeparators(dir.absolutePath()));
    const auto fileName = [&](const QString& name) {
        return QStringLiteral("the database file %1")
            .arg(QDir::toNativeSeparators(dir.absoluteFilePath(name + QStringLiteral(".db"))));
    };
    // A file that cannot be used: a storage fault in the user's words, any
    // other failure in the database's.
    const auto refuse = [&](const QSqlError& e, const QString& file, const QString& otherwise) {
        if (lockedOut(e)) throw AppError(openSource, folderHeldMessage(false), dbErrHeld);
        const Storage kind = storageFault(Backend::SQLite, e);
        if (kind == Storage::None) throw AppError(openSource, otherwise.arg(describe(e)));
        throw AppError(openSource,
                       storageMessage(kind, kind == Storage::Damaged ? file : folderName, describe(e), false),
                       dbErrStorage);
    };
    // Rollback journal on every file: a save that touches several databases
    // then commits all of them or none (SQLite's multi-file commit needs it).
    auto pragma = [&](const QString& sql, const QString& file) {
        QSqlQuery q(db);
        const auto attempt = [&] { return q.exec(sql); };
        if (!attempt() && !(lockedOut(q.lastError()) && waitOutLock(attempt)))
            refuse(q.lastError(), file,
                   QStringLiteral("The database in %1 cannot be used: %2")
                       .arg(QDir::toNativeSeparators(folder)));
    };
    pragma(QStringLiteral("PRAGMA journal_mode=DELETE"), fileName(QStringLiteral("pharmacy")));
    pragma(QStringLiteral("PRAGMA foreign_keys=ON"), fileName(QStringLiteral("pharmacy")));
    for (const QString& name : hospitalDatabases()) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(name));
        q.addBindValue(dir.absoluteFilePath(name + QStringLiteral(".db")));
        const auto attempt = [&] { return q.exec(); };
        if (!attempt() && !(lockedOut(q.lastError()) && waitOutLock(attempt)))
            refuse(q.lastError(), fileName(name),
                   QStringLiteral("The database %1 in %2 cannot be opened: %3")
                       .arg(name, QDir::toNativeSeparators(folder)));
        pragma(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(name), fileName(name));
    }
    // A folder or file that cannot be written shows itself at the first
    // write, half-way through whatever the user does; say so at once.
    const auto readOnly = [&](const QString& place) {
        throw AppError(openSource, storageMessage(Storage::ReadOnly, place, QString(), false), dbErrStorage);
    };
    if (!QFileInfo(dir.absolutePath()).isWritable()) readOnly(folderName);
    if (mustExist)
        for (const QString& name : QStringList{QStringLiteral("pharmacy")} + hospitalDatabases())
            if (!QFileInfo(dir.absoluteFilePath(name + QStringLiteral(".db"))).isWritable())
                readOnly(fileName(name));
    driver_ = db.driver();
    opened_ = lookAtFiles();
    if (integrity_) integrity_->watchWrites(filePaths(folder));
    if (!place_) place_ = std::make_unique<PathWatch>(dir.absoluteFilePath(QStringLiteral("pharmacy.db")));
}

QString Connection::goneText() const {
    if (!dialect_.isSQLite()) return QString();
    const QDir dir(settings_.dataFolder);
    const QString notCompleted = QStringLiteral("What you were doing was not completed.");
    const QString putBack = QStringLiteral(
        "Ask the EDP staff to put it back where it was; the program goes on once it is there again.");
    if (!dir.exists())
        return QStringLiteral("The data folder %1 cannot be found: it was removed or moved away.  %2  %3")
            .arg(nativePath(settings_.dataFolder), notCompleted, putBack);
    const QList<MovedFile> moved = movedAway(settings_.dataFolder, opened_);
    QStringList files;
    for (const QString& f : dataFiles()) {
        const QString path = nativePath(settings_.dataFolder, f);
        if (!dir.exists(f) &&
            std::none_of(moved.cbegin(), moved.cend(), [&](const MovedFile& m) { return m.path == path; }))
            files << path;
    }
    if (moved.isEmpty() && files.isEmpty()) return QString();
    QStringList text;
    if (!moved.isEmpty()) text << movedSentence(moved, QString());
    if (!files.isEmpty())
        text << QStringLiteral("The database file %1 cannot be found: it was removed or moved away.")
                    .arg(files.join(QStringLiteral(", ")));
    text << notCompleted;
    if (!moved.isEmpty()) text << movedAdvice(moved);
    if (!files.isEmpty()) text << putBack;
    return text.join(QStringLiteral("  "));
}

bool Connection::placeGone() const {
    return dialect_.isSQLite() &&
           !QFileInfo::exists(QDir(settings_.dataFolder).absoluteFilePath(QStringLiteral("pharmacy.db")));
}

void Connection::sqliteFileFault(const QSqlError& e) {
    // SQLite refuses to write a file that was moved away or replaced under
    // the connection ("read-only"): the work goes on with the files at the
    // folder's path, and what was asked is not done.
    constexpr int kReadOnlyMoved = 1032;  // SQLITE_READONLY_DBMOVED
    if (e.nativeErrorCode().toInt() == kReadOnlyMoved) {
        const bool inSave = txDepth_ > 0;
        if (!reopen()) lost(false);
        throw AppError(
            QString(),
            QStringLiteral(
                "The data folder %1 was changed%2: its database files were moved away or replaced.  "
                "What you were doing was not completed: the program now works with the files the "
                "folder holds, so please do it again.")
                .arg(nativePath(settings_.dataFolder), inSave ? QStringLiteral(" while saving") : QString()),
            dbErrConnectionLost);
    }
    // A table missing from a session's database: a file that is not what it
    // should be, named as the check of the files names it.
    if (!integrity_ || !describe(e).startsWith(QLatin1String("no such table"))) return;
    const QList<FaultyFile> faults = misfits(settings_.dataFolder);
    if (faults.isEmpty()) return;
    integrity_->add(faults);
    integrity_->tellNow();
    throw AppError(QString(), faultMessage(settings_.dataFolder, faults, true), dbErrStorage);
}

QString Connection::misfitFiles() const {
    if (!dialect_.isSQLite()) return QString();
    const QList<FaultyFile> faults = misfits(settings_.dataFolder);
    return faults.isEmpty() ? QString() : faultMessage(settings_.dataFolder, faults, false);
}

QStringList Connection::damagedFiles() {
    QStringList damaged;
    if (!dialect_.isSQLite() || !isOpen()) return damaged;
    QStringList schemas{QStringLiteral("main")};
    schemas += hospitalDatabases();
    for (const QString& schema : schemas) {
        QSqlQuery q(database());
        // The quick check reads every page but does not compare the indexes
        // with their tables: quick enough to run on every file.  A file
        // another program holds is not damaged: it is waited for as any
        // statement waits, and told as held when it stays so.
        const QString sql = QStringLiteral("PRAGMA %1.quick_check(1)").arg(schema);
        const auto attempt = [&] { return q.exec(sql); };
        const bool ran = attempt() || (lockedOut(q.lastError()) && waitOutLock(attempt));
        if (!ran && lockedOut(q.lastError())) throw AppError(QString(), folderHeldMessage(false), dbErrHeld);
        const bool ok = ran && q.next() && q.value(0).toString() == QLatin1String("ok");
        if (!ok)
            damaged << (schema == QLatin1String("main") ? QStringLiteral("pharmacy") : schema) +
                           QStringLiteral(".db");
    }
    return damaged;
}

}  // namespace db
