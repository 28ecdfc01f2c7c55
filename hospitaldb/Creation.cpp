// The making of a hospital's databases (init, demo) and the clearing of
// what a creation that was stopped left behind.

#include "hospitaldb/Creation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>

#include "hospitaldb/Checks.h"
#include "hospitaldb/PasswordCheck.h"
#include "hospitaldb/ProgramRole.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/SettledCommit.h"
#include "platform/base/AppError.h"
#include "platform/db/SchemaVersion.h"

namespace hospitaldb {

namespace {

const QString kSource = QStringLiteral("hospitaldb.create");
const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions kOwnerFolder = kOwnerOnly | QFileDevice::ExeOwner;
// Where a creation builds its files before they go into place; the process
// number tells a creation that still runs from one that was killed.
const QString kStagingPrefix = QStringLiteral(".creating-");

QStringList sqliteFiles() {
    QStringList files;
    for (const QString& name : db::hospitalDatabases() + QStringList{QStringLiteral("pharmacy")})
        files << name + QStringLiteral(".db");
    return files;
}

void removeSqliteFiles(const QString& folder) {
    QDir dir(folder);
    for (const QString& f : sqliteFiles()) {
        dir.remove(f);
        dir.remove(f + QStringLiteral("-journal"));
    }
}

bool processAlive(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Removes what creations that were killed left in the data folder: their
// staging folders and, when one was killed while it moved its files into
// place, the files it had moved.
void removeInterruptedCreations(const QString& folder) {
    QDir dir(folder);
    const QStringList staging =
        dir.entryList({kStagingPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : staging) {
        if (processAlive(name.mid(kStagingPrefix.size()).toLongLong())) continue;
        QDir left(dir.filePath(name));
        bool movedSome = false;
        for (const QString& f : sqliteFiles())
            if (!left.exists(f) && dir.exists(f)) movedSome = true;
        bool keptSome = false;
        for (const QString& f : sqliteFiles())
            if (left.exists(f)) keptSome = true;
        if (movedSome && keptSome) removeSqliteFiles(folder);
        left.removeRecursively();
    }
}

// An empty file readable and writable by its owner only; SQLite then uses
// it as it is, and its journal takes the same permissions.
void createPrivateFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        throw AppError(kSource, QStringLiteral("The file %1 cannot be created: %2")
                                    .arg(QDir::toNativeSeparators(path), f.errorString()));
}

std::unique_ptr<db::Connection> createSQLite(const db::ConnectionSettings& settings,
                                             const std::function<void(db::Connection&)>& fill) {
    QDir dir(settings.dataFolder);
    const bool folderExisted = dir.exists();
    if (folderExisted) removeInterruptedCreations(settings.dataFolder);
    // Files there are a hospital's work, however few: nothing is advised
    // that would lose them.
    QStringList there;
    for (const QString& f : sqliteFiles())
        if (dir.exists(f)) there << f;
    if (!there.isEmpty())
        throw AppError(
            kSource,
            QStringLiteral("The data folder %1 already holds a hospital database (%2), and nothing "
                           "was changed.  Keep its files: \"pharmacy-db check\" tells whether they "
                           "are whole (a file missing or damaged is restored from the last "
                           "backup), and \"pharmacy-db upgrade\" brings an earlier release's "
                           "databases up to date.  For a new hospital, choose another folder "
                           "(pharmacy-db configure --force --folder FOLDER).")
                .arg(QDir::toNativeSeparators(settings.dataFolder), there.join(QStringLiteral(", "))));
    if (!folderExisted) {
        const QFileInfo info(settings.dataFolder);
        if (!QDir().mkpath(info.absolutePath()) || !QDir().mkdir(info.absoluteFilePath(), kOwnerFolder))
            throw AppError(QStringLiteral("Connection.open"),
                           QStringLiteral("The data folder %1 cannot be created.")
                               .arg(QDir::toNativeSeparators(settings.dataFolder)));
    }
    const QString staging =
        dir.absoluteFilePath(kStagingPrefix + QString::number(QCoreApplication::applicationPid()));
    QStringList moved;
    try {
        QDir(staging).removeRecursively();
        if (!QDir().mkdir(staging, kOwnerFolder))
            throw AppError(kSource, QStringLiteral("The data folder %1 cannot be written.")
                                        .arg(QDir::toNativeSeparators(settings.dataFolder)));
        for (const QString& f : sqliteFiles()) createPrivateFile(QDir(staging).filePath(f));
        db::ConnectionSettings building = settings;
        building.dataFolder = staging;
        {
            auto c = db::Connection::open(building, /*mustExist=*/false);
            c->setCommandTimeout(0);
            db::Transaction tx(*c);
            Schema::instance().create(*c);
            db::schema_version::write(*c, kSchemaVersion);
            if (fill) fill(*c);
            tx.commit();
        }
        // Complete: into place.  A creation killed from here on leaves its
        // staging folder behind, and the next one finishes the cleaning.
        for (const QString& f : sqliteFiles()) {
            if (!QFile::rename(QDir(staging).filePath(f), dir.absoluteFilePath(f)))
                throw AppError(kSource, QStringLiteral("The file %1 cannot be moved into the data folder %2.")
                                            .arg(f, QDir::toNativeSeparators(settings.dataFolder)));
            moved << f;
        }
        QDir(staging).removeRecursively();
    } catch (...) {
        for (const QString& f : moved) dir.remove(f);
        QDir(staging).removeRecursively();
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
        throw AppError(kSource,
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
        QDir dir(settings.dataFolder);
        if (!dir.exists()) return false;
        for (const QString& f : sqliteFiles())
            if (dir.exists(f)) return true;
        return false;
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
