#include "hospitaldb/Database.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include "hospitaldb/Schema.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/SchemaVersion.h"

namespace hospitaldb {

namespace {

const QString kSource = QStringLiteral("hospitaldb.create");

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

bool postgresHasSchema(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = ?"),
                    {QStringLiteral("inventory")})
               .toInt() > 0;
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
    return postgresHasSchema(*c);
}

std::unique_ptr<db::Connection> create(const db::ConnectionSettings& settings,
                                       const std::function<void(db::Connection&)>& fill) {
    registerProcedures();
    if (settings.backend == db::Backend::SQLite) {
        QDir dir(settings.dataFolder);
        const bool folderExisted = dir.exists();
        for (const QString& f : sqliteFiles())
            if (dir.exists(f))
                throw AppError(kSource, QStringLiteral("The data folder %1 already holds a hospital database (%2).  "
                                                       "Remove it first or choose another folder.")
                                            .arg(QDir::toNativeSeparators(settings.dataFolder), f));
        std::unique_ptr<db::Connection> c;
        try {
            c = db::Connection::open(settings, /*mustExist=*/false);
            db::Transaction tx(*c);
            Schema::instance().create(*c);
            db::schema_version::write(*c, kSchemaVersion);
            if (fill) fill(*c);
            tx.commit();
            return c;
        } catch (...) {
            c.reset();
            removeSqliteFiles(settings.dataFolder);
            if (!folderExisted) QDir().rmdir(settings.dataFolder);
            throw;
        }
    }

    auto c = db::Connection::open(settings);
    if (postgresHasSchema(*c))
        throw AppError(kSource, QStringLiteral("The PostgreSQL database %1 already holds the hospital databases.  "
                                               "Drop its schemas first or choose another database.")
                                    .arg(settings.databaseName));
    // PostgreSQL creates schemas and tables inside the transaction, so a
    // failure leaves nothing behind.
    db::Transaction tx(*c);
    Schema::instance().create(*c);
    db::schema_version::write(*c, kSchemaVersion);
    if (fill) fill(*c);
    // The server's planner knows the new tables at once, not only after its
    // next automatic analysis: a large demo is quick from its first list.
    QStringList tables;
    for (const Table& t : Schema::instance().tables()) tables << t.qualifiedName();
    c->execute(QStringLiteral("ANALYZE ") + tables.join(QStringLiteral(", ")));
    tx.commit();
    return c;
}

std::unique_ptr<db::Connection> open(const db::ConnectionSettings& settings) {
    registerProcedures();
    auto c = db::Connection::open(settings);
    db::schema_version::require(*c, kSchemaVersion);
    return c;
}

void registerProcedures() {
    static bool done = false;
    if (done) return;
    done = true;
    procs::registerAll();
}

}  // namespace hospitaldb
