#pragma once

// What a creation of the hospital databases (init, demo) leaves in a SQLite
// data folder while it runs, or after it was stopped: the folder it builds
// the files in (".creating-" and its process number), with a note of the
// files it made and, once it begins to move them into the data folder, of
// each file as it moves it.  The note tells the files a stopped creation
// made from every other file, so that only what it made is ever cleared.

#include <QList>
#include <QStringList>

namespace hospitaldb {

// The files of a SQLite hospital: one per database, and pharmacy.db.
QStringList sqliteFiles();

// A creation's folder found in a data folder.
struct Leftover {
    QString folder;           // the staging folder, absolute
    qint64 process = 0;       // the creation's process number
    bool running = false;     // the creation still runs
    bool unreadable = false;  // this account cannot look into its folder
    bool noted = false;       // it keeps a note (an earlier release's keeps none)
    bool moving = false;      // it had begun to move its files into the data folder
    bool complete = false;    // it had moved every one: they are the hospital's
    bool finished = false;    // complete, and its folder holds nothing but its own note (and lock)
    QStringList ownInData;    // files of the data folder it moved there, untouched since
    QStringList foreign;      // database files in its folder that it did not make
};

// The database files of a SQLite data folder, and the creations' folders.
struct DataFolderState {
    // Database files (and their journals) that are a hospital's: every one
    // but those a stopped creation moved there and nobody touched since.
    QStringList hospitalFiles;
    QList<Leftover> leftovers;
};
DataFolderState lookAtDataFolder(const QString& dataFolder);

// Removes what the stopped creation `left` made, and only that: its note,
// the files it made in its folder and those it moved into the data folder,
// each found as the note gave it; the folder goes once nothing else is in
// it.  False when anything else stays.
bool clearLeftover(const QString& dataFolder, const Leftover& left);

// Where a creation that kept no note was stopped (an earlier release's)
// and the data folder holds some of a hospital's files but not all: those
// may be that creation's.  What to do, in words: never the missing files
// restored alone.  Empty otherwise.
QString partialHospitalWords(const QString& dataFolder, const DataFolderState& state);

// Removes the folder of a creation that had completed (`finished`), which
// holds nothing but its own note; false when anything else is there.
bool clearFinished(const Leftover& left);

// What `check` says of a creation's folder, and what to do with it.
// `hospitalThere`: the data folder holds a hospital's files.
QString leftoverWords(const QString& dataFolder, const Leftover& left, bool hospitalThere);

// For a creation: keeps its note in its folder.  The first note names the
// files as they are made; the note of the move (`moving`) gives each file
// as it stands before it moves, so that it is known as the creation's own
// in the data folder until anything changes it.
void noteCreation(const QString& stagingFolder, bool moving);

// For a creation that completed: removes its folder, the note last.
void removeCreationFolder(const QString& stagingFolder);

// For a creation: holds its folder's lock until the process ends (the
// sign, to every other process, that it still runs).
void holdCreationLock(const QString& stagingFolder);
void releaseCreationLock();

inline const QString kStagingPrefix = QStringLiteral(".creating-");

}  // namespace hospitaldb
