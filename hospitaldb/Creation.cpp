// The making of a hospital's databases (init, demo) and the clearing of
// what a creation that was stopped left behind.

#include "hospitaldb/Creation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "hospitaldb/Checks.h"
#include "hospitaldb/PasswordCheck.h"
#include "hospitaldb/ProgramRole.h"
#include "hospitaldb/SaveChecks.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/SettledCommit.h"
#include "hospitaldb/StagingFolders.h"
#include "platform/base/AppError.h"
#include "platform/db/SchemaVersion.h"

namespace hospitaldb {

namespace {

const QString kCreationSource = QStringLiteral("hospitaldb.create");
const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions kOwnerFolder = kOwnerOnly | QFileDevice::ExeOwner;

// An empty file readable and writable by its owner only; SQLite then uses
// it as it is, and its journal takes the same permissions.
void createPrivateFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        throw AppError(kCreationSource, QStringLiteral("The file %1 cannot be created: %2")
                                            .arg(QDir::toNativeSeparators(path), f.errorString()));
}

// Refuses a data folder that holds a hospital's file, or where another
// creation runs, changing nothing; clears what creations that were stopped
// made, and only that.
void makeRoomForCreation(const QString& folder) {
    // What a creation that completed left of its own goes first.
    bool cleared = false;
    for (const Leftover& left : lookAtDataFolder(folder).leftovers) cleared = clearFinished(left) || cleared;
    const DataFolderState state = lookAtDataFolder(folder);
    const QString data = QDir::toNativeSeparators(folder);
    for (const Leftover& left : state.leftovers)
        if (left.running)
            throw AppError(
                kCreationSource,
                QStringLiteral("pharmacy-db (process %1) is making hospital databases in the data "
                               "folder %2 now, and nothing was changed.  Run \"pharmacy-db check\" "
                               "once it is done.")
                    .arg(left.process)
                    .arg(data));
    // Files there are a hospital's work, however few: nothing is advised
    // that would lose them.
    if (const QString partial = partialHospitalWords(folder, state); !partial.isEmpty())
        throw AppError(kCreationSource, partial + QStringLiteral("  Nothing was changed."));
    if (!state.hospitalFiles.isEmpty()) {
        QString leftovers;
        if (!state.leftovers.isEmpty())
            leftovers = QStringLiteral(
                            "  It also holds what a creation that was stopped left (%1): "
                            "\"pharmacy-db check\" says what to do with it.")
                            .arg(QDir::toNativeSeparators(state.leftovers.first().folder));
        throw AppError(
            kCreationSource,
            QStringLiteral("The data folder %1 already holds a hospital database (%2), and nothing "
                           "was changed%4.  Keep its files: \"pharmacy-db check\" tells whether they "
                           "are whole (a file missing or damaged is restored from the last "
                           "backup), and \"pharmacy-db upgrade\" brings an earlier release's "
                           "databases up to date.  For a new hospital, choose another folder "
                           "(pharmacy-db configure --force --folder FOLDER).%3")
                .arg(data, state.hospitalFiles.join(QStringLiteral(", ")), leftovers,
                     cleared ? QStringLiteral(
                                   " but the folder that a creation which completed left, holding only "
                                   "its own note, which was removed")
                             : QString()));
    }
    for (const Leftover& left : state.leftovers) clearLeftover(folder, left);
}

// Every file of a SQLite hospital carries the same number of its own, made
// at random as the files are made (SQLite's user_version, which nothing
// else sets): a file of another hospital put among them is told apart.
void stampHospital(db::Connection& c) {
    const int stamp = int(QRandomGenerator::system()->bounded(1, 0x7fffffff));
    c.execute(QStringLiteral("PRAGMA main.user_version = %1").arg(stamp));
    for (const QString& name : db::hospitalDatabases())
        c.execute(QStringLiteral("PRAGMA %1.user_version = %2").arg(name).arg(stamp));
}

std::unique_ptr<db::Connection> createSQLite(const db::ConnectionSettings& settings,
                                             const std::function<void(db::Connection&)>& fill) {
    QDir dir(settings.dataFolder);
    const bool folderExisted = dir.exists();
    if (folderExisted) {
        requireFolderAccess(settings);
        makeRoomForCreation(settings.dataFolder);
    } else {
        const QFileInfo info(settings.dataFolder);
        if (!QDir().mkpath(info.absolutePath()) || !QDir().mkdir(info.absoluteFilePath(), kOwnerFolder))
            throw AppError(QStringLiteral("Connection.open"),
                           QStringLiteral("The data folder %1 cannot be created.")
                               .arg(QDir::toNativeSeparators(settings.dataFolder)));
    }
    const QString staging =
        dir.absoluteFilePath(kStagingPrefix + QString::number(QCoreApplication::applicationPid()));
    if (QFileInfo::exists(staging))
        throw AppError(kCreationSource,
                       QStringLiteral("The folder %1 is in the way (what a creation that was stopped left, "
                                      "with files it did not make); nothing was changed.  \"pharmacy-db "
                                      "check\" says what to do with it.")
                           .arg(QDir::toNativeSeparators(staging)));
    QStringList moved;
    bool made = false;
    try {
        if (!QDir().mkdir(staging, kOwnerFolder))
            throw AppError(kCreationSource, QStringLiteral("The data folder %1 cannot be written.")
                                                .arg(QDir::toNativeSeparators(settings.dataFolder)));
        made = true;
        holdCreationLock(staging);
        // Noted before anything is made in it, then with each file made.
        noteCreation(staging, false);
        for (const QString& f : sqliteFiles()) createPrivateFile(QDir(staging).filePath(f));
        noteCreation(staging, false);
        db::ConnectionSettings building = settings;
        building.dataFolder = staging;
        {
            auto c = db::Connection::open(building, /*mustExist=*/false);
            c->setCommandTimeout(0);
            db::Transaction tx(*c);
            Schema::instance().create(*c);
            db::schema_version::write(*c, kSchemaVersion);
            stampHospital(*c);
            if (fill) fill(*c);
            tx.commit();
        }
        // Complete: into place, each file noted as it stands first.  A
        // creation stopped from here on leaves its folder and note behind,
        // which tell the next one what it made.
        noteCreation(staging, true);
        for (const QString& f : sqliteFiles()) {
            if (!QFile::rename(QDir(staging).filePath(f), dir.absoluteFilePath(f)))
                throw AppError(kCreationSource,
                               QStringLiteral("The file %1 cannot be moved into the data folder %2.")
                                   .arg(f, QDir::toNativeSeparators(settings.dataFolder)));
            moved << f;
        }
        removeCreationFolder(staging);
    } catch (...) {
        // What this creation made, and only that.
        for (const QString& f : moved) dir.remove(f);
        if (made) QDir(staging).removeRecursively();
        releaseCreationLock();
        if (!folderExisted) QDir().rmdir(settings.dataFolder);
        throw;
    }
    return db::Connection::open(settings);
}

// The six schemas, as PostgreSQL names them (unquoted names fold to lower
// case), that already exist in the database.
QStringList existingSchemas(db::Connection& c) {
    QStringList found;
    for (const QString& d : db::hospitalDatabases())
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname = ?"), {d.toLower()})
                .toInt() > 0)
            found << d.toLower();
    return found;
}

std::unique_ptr<db::Connection> createPostgreSQL(const db::ConnectionSettings& settings,
                                                 const std::function<void(db::Connection&)>& fill) {
    auto c = db::Connection::open(settings);
    // Creating the databases (and the demo hospital's history) takes as
    // long as it takes, without a bound.
    c->setCommandTimeout(0);
    const QStringList found = existingSchemas(*c);
    if (!found.isEmpty())
        throw AppError(kCreationSource,
                       QStringLiteral("The PostgreSQL database %1 already holds the hospital databases "
                                      "(schemas %2), and nothing was changed.  Keep them if they hold a "
                                      "hospital's work: \"pharmacy-db check\" tells whether they are whole "
                                      "(a part missing is restored from the last backup), and \"pharmacy-db "
                                      "upgrade\" brings an earlier release's up to date.  "
                                      "Only databases that never held a hospital's work may be dropped as "
                                      "the owner role (DROP SCHEMA %3 CASCADE;) and made again; or choose "
                                      "another database.")
                           .arg(settings.databaseName, found.join(QStringLiteral(", ")),
                                found.join(QStringLiteral(", "))));
    // PostgreSQL creates schemas and tables inside the transaction, so a
    // failure (or a killed run) leaves nothing behind.
    explainingRights(*c, [&] {
        commitSettled(*c, [&] {
            Schema::instance().create(*c);
            installPasswordCheck(*c);
            installSaveChecks(*c);
            db::schema_version::write(*c, kSchemaVersion);
            if (fill) fill(*c);
            // A large demo is quick from its first list.
            analyze(*c);
        });
    });
    return c;
}

}  // namespace

bool exists(const db::ConnectionSettings& settings) {
    if (settings.backend == db::Backend::SQLite) {
        requireFolderAccess(settings);
        if (!QDir(settings.dataFolder).exists()) return false;
        return !lookAtDataFolder(settings.dataFolder).hospitalFiles.isEmpty();
    }
    auto c = db::Connection::open(settings);
    return !existingSchemas(*c).isEmpty();
}

std::unique_ptr<db::Connection> create(const db::ConnectionSettings& settings,
                                       const std::function<void(db::Connection&)>& fill) {
    registerProcedures();
    return settings.backend == db::Backend::SQLite ? createSQLite(settings, fill)
                                                   : createPostgreSQL(settings, fill);
}
}  // namespace hospitaldb
