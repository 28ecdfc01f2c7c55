#include "hospitaldb/Upgrade.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <cstdio>

#include "hospitaldb/Database.h"
#include "hospitaldb/Schema.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaVersion.h"

namespace hospitaldb {

const QList<UpgradeStep>& upgradeSteps() {
    // Each step turns the version before it into its own.  A schema change
    // adds its step at the end, with the version it bumped kSchemaVersion to.
    static const QList<UpgradeStep> steps = {
        // The password check's failure limit: its tables, and the check in
        // two halves in place of the single function (PostgreSQL).
        {24, installPasswordCheck},
        // Checks that no transaction left open stalls and no rollback hides:
        // each check on file with its answer, what ended an employee's run
        // of wrong passwords in a table of its own, the refusals tied to
        // their checks.
        {25, installPasswordCheck},
        // One drug's lines of a period, and one card's purchases, read
        // through indexes of their own.
        {26,
         [](db::Connection& owner) {
             step::createIndex(owner, QStringLiteral("Inventory.tbInvStockcard"),
                               QStringLiteral("ix_tbInvStockcard_6"));
             step::createIndex(owner, QStringLiteral("Billing.tbCashAssessment"),
                               QStringLiteral("ix_tbCashAssessment_8"));
         }},
        // One dispenser's lines of a period, and the cash sales of a period
        // with their replacements and credit advices, read through indexes
        // of their own.
        {27,
         [](db::Connection& owner) {
             step::createIndex(owner, QStringLiteral("Inventory.tbInvStockcard"),
                               QStringLiteral("ix_tbInvStockcard_7"));
             step::createIndex(owner, QStringLiteral("Inventory.tbPharmaCashStockCard"),
                               QStringLiteral("ix_tbPharmaCashStockCard_4"));
             step::createIndex(owner, QStringLiteral("Billing.tbCashCreditAdvise"),
                               QStringLiteral("ix_tbCashCreditAdvise_3"));
             step::createIndex(owner, QStringLiteral("Billing.tbCashCreditAdvise"),
                               QStringLiteral("ix_tbCashCreditAdvise_4"));
         }},
        // The returns of a period, and the companies of a business class,
        // read through indexes of their own.
        {28,
         [](db::Connection& owner) {
             step::createIndex(owner, QStringLiteral("Inventory.tbInvStockcard"),
                               QStringLiteral("ix_tbInvStockcard_8"));
             step::createIndex(owner, QStringLiteral("Build_File.tbCoCompany"),
                               QStringLiteral("ix_tbCoCompany_2"));
         }},
        // The cash lines of a period (the replacements the cash reports
        // count on their day), read through an index of their own.
        {29,
         [](db::Connection& owner) {
             step::createIndex(owner, QStringLiteral("Inventory.tbInvStockcard"),
                               QStringLiteral("ix_tbInvStockcard_9"));
         }},
    };
    return steps;
}

namespace {

const QString kSource = QStringLiteral("hospitaldb.upgrade");

const Table& schemaTable(const QString& qualifiedName) {
    const Table* t = Schema::instance().find(qualifiedName);
    if (!t) throw AppError(kSource, QStringLiteral("The schema has no table %1.").arg(qualifiedName));
    return *t;
}

// The version the steps lead to; they must follow each other from the
// oldest version on.
int lastVersion(const QList<UpgradeStep>& steps) {
    int version = kOldestUpgradableVersion;
    for (const UpgradeStep& s : steps) {
        if (s.version != version + 1)
            throw AppError(kSource, QStringLiteral("The upgrade has no step from schema version %1 to %2.")
                                        .arg(version)
                                        .arg(version + 1));
        version = s.version;
    }
    if (version < kSchemaVersion)
        throw AppError(kSource, QStringLiteral("The upgrade has no step from schema version %1 to %2.")
                                    .arg(version)
                                    .arg(version + 1));
    return version;
}

// The databases' version, when this program can upgrade them to `target`.
int upgradableVersion(db::Connection& c, int target) {
    const int found = db::schema_version::stored(c);
    // Not this program's, or newer than it: refused as the program refuses
    // them.
    if (found < 0 || found > target) db::schema_version::require(c, target);
    if (found < kOldestUpgradableVersion)
        throw AppError(kSource,
                       db::schema_version::place(c) +
                           QStringLiteral(" has schema version %1, from before the first release; "
                                          "this program upgrades databases of version %2 and later.  "
                                          "Create a new database.")
                               .arg(found)
                               .arg(kOldestUpgradableVersion));
    return found;
}

// ---- SQLite

// Keeps a copy of each file beside it ("Inventory.db.schema-23"), read
// through connections of their own while `c` holds every file against
// other writers: the files exactly as the upgrade found them.  A copy of an
// earlier try at the same version is replaced.
QStringList keepCopies(db::Connection& c, int version) {
    const QDir dir(c.settings().dataFolder);
    QStringList copies;
    for (const QString& name : QStringList{QStringLiteral("pharmacy")} + db::hospitalDatabases()) {
        const QString file = dir.absoluteFilePath(name + QStringLiteral(".db"));
        const QString copy = file + QStringLiteral(".schema-%1").arg(version);
        const QString part = copy + QStringLiteral(".part");
        QFile::remove(part);
        const auto refuse = [&](const QString& why) {
            QFile::remove(part);
            throw AppError(kSource,
                           QStringLiteral("The copy %1 of the database file cannot be written: %2")
                               .arg(QDir::toNativeSeparators(copy), why),
                           dbErrStorage);
        };
        {
            // SQLite writes into an empty file as it finds it, so the copy
            // is its owner's only, as the file is.
            QFile empty(part);
            if (!empty.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                            QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                refuse(empty.errorString());
        }
        const QString connectionName = QStringLiteral("upgrade-copy-") + QUuid::createUuid().toString();
        QString failed;
        {
            QSqlDatabase source = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
            source.setDatabaseName(file);
            source.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=30000"));
            if (!source.open()) {
                failed = source.lastError().text();
            } else {
                QSqlQuery q(source);
                q.prepare(QStringLiteral("VACUUM INTO ?"));
                q.addBindValue(part);
                if (!q.exec()) failed = q.lastError().text();
            }
            source.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
        if (!failed.isEmpty()) refuse(failed);
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(copy).constData()) != 0)
            refuse(QStringLiteral("it cannot be renamed from %1").arg(QDir::toNativeSeparators(part)));
        copies << copy;
    }
    return copies;
}

// ---- PostgreSQL

void requireOwner(db::Connection& c) {
    const QString owner =
        c.scalar(
             QStringLiteral("SELECT pg_get_userbyid(nspowner) FROM pg_namespace WHERE nspname = 'inventory'"))
            .toString();
    const QString user = c.scalar(QStringLiteral("SELECT current_user")).toString();
    if (owner != user)
        throw AppError(kSource, QStringLiteral("The hospital databases in %1 belong to the role %2, but the "
                                               "settings name the role %3.  Upgrade them as their owner "
                                               "(pharmacy-db --settings with the owner's settings file).")
                                    .arg(c.settings().databaseName, owner, user));
}

// Workstations still at work would go on with what the upgrade changes
// under them.  A program just closed is given a moment to leave the
// server's list of sessions.
void requireNoWorkstations(db::Connection& c) {
    QStringList workstations;
    for (int look = 0; look < 20; ++look) {
        if (look > 0) QThread::msleep(100);
        workstations.clear();
        c.forEach(
            QStringLiteral("SELECT application_name FROM pg_stat_activity WHERE datname = current_database() "
                           "AND pid <> pg_backend_pid() AND application_name LIKE 'pharmacy/%' "
                           "ORDER BY application_name"),
            {}, [&](const db::Row& r) {
                const QString name = r.text(0).section(QLatin1Char('/'), 1);
                workstations << (name.isEmpty() ? QStringLiteral("(unnamed)") : name);
            });
        if (workstations.isEmpty()) return;
    }
    workstations.removeDuplicates();
    throw AppError(
        kSource,
        QStringLiteral("The program is connected to the database %1 from %2 (%3).  Close it "
                       "there, then upgrade.")
            .arg(c.settings().databaseName,
                 workstations.size() == 1 ? QStringLiteral("a workstation")
                                          : QStringLiteral("%1 workstations").arg(workstations.size()),
                 workstations.join(QStringLiteral(", "))));
}

// The roles that had the use of the hospital databases besides their owner:
// the program roles "pharmacy-db grant" gave their rights.
QStringList programRoles(db::Connection& c) {
    QStringList roles;
    c.forEach(QStringLiteral("SELECT DISTINCT r.rolname FROM pg_namespace n CROSS JOIN LATERAL "
                             "aclexplode(n.nspacl) a JOIN pg_roles r ON r.oid = a.grantee "
                             "WHERE n.nspname = 'inventory' AND a.privilege_type = 'USAGE' "
                             "AND a.grantee <> n.nspowner ORDER BY 1"),
              {}, [&](const db::Row& r) { roles << r.text(0); });
    return roles;
}

}  // namespace

namespace step {

void createTable(db::Connection& owner, const QString& qualifiedName) {
    for (const QString& sql : Schema::tableStatements(schemaTable(qualifiedName), owner.dialect(), true))
        owner.execute(sql);
}

void addColumn(db::Connection& owner, const QString& qualifiedName, const QString& column) {
    const Table& t = schemaTable(qualifiedName);
    for (const Column& col : t.columns) {
        if (col.name.compare(column, Qt::CaseInsensitive) != 0) continue;
        const QString definition = Schema::columnDefinition(col, owner.dialect());
        if (!owner.dialect().isSQLite()) {
            owner.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS %2")
                              .arg(t.qualifiedName(), definition));
            return;
        }
        bool there = false;
        owner.forEach(
            QStringLiteral("PRAGMA %1.table_info(%2)").arg(t.database, t.name), {},
            [&](const db::Row& r) { there = there || r.text(1).compare(column, Qt::CaseInsensitive) == 0; });
        if (!there)
            owner.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t.qualifiedName(), definition));
        return;
    }
    throw AppError(kSource,
                   QStringLiteral("The table %1 has no column %2 in the schema.").arg(qualifiedName, column));
}

void createIndex(db::Connection& owner, const QString& qualifiedName, const QString& indexName) {
    const Table& t = schemaTable(qualifiedName);
    for (int i = 0; i < t.indexes.size(); ++i)
        if (Schema::indexName(t, i) == indexName) {
            owner.execute(Schema::indexStatement(t, i, owner.dialect(), true));
            return;
        }
    throw AppError(
        kSource, QStringLiteral("The table %1 has no index %2 in the schema.").arg(qualifiedName, indexName));
}

}  // namespace step

UpgradeResult upgrade(const db::ConnectionSettings& settings, const QList<UpgradeStep>& steps) {
    const int target = lastVersion(steps);
    registerProcedures();
    auto c = db::Connection::open(settings);
    UpgradeResult result;
    result.from = result.to = upgradableVersion(*c, target);
    if (result.from == target) return result;

    const bool sqlite = c->dialect().isSQLite();
    QStringList roles;
    if (sqlite) {
        const QStringList damaged = c->damagedFiles();
        if (!damaged.isEmpty())
            throw AppError(kSource,
                           QStringLiteral("The database file %1 is damaged.  Restore it from the last "
                                          "backup, then upgrade.")
                               .arg(QDir::toNativeSeparators(
                                   QDir(settings.dataFolder).absoluteFilePath(damaged.first()))),
                           dbErrStorage);
    } else {
        requireOwner(*c);
        requireNoWorkstations(*c);
        roles = programRoles(*c);
    }

    explainingRights(*c, [&] {
        // On SQLite the transaction holds every file against other writers
        // from here on; on PostgreSQL the lock keeps a second upgrade out.
        db::Transaction tx(*c);
        const QString lock = c->dialect().lockTable(QStringLiteral("Inventory.pharmacy_schema"));
        if (!lock.isEmpty()) c->execute(lock);
        // Read again inside: another upgrade may have been first.
        const int from = upgradableVersion(*c, target);
        result.from = result.to = from;
        if (from == target) return;
        if (sqlite) result.copies = keepCopies(*c, from);
        for (const UpgradeStep& step : steps)
            if (step.version > from) step.apply(*c);
        db::schema_version::write(*c, target);
        // A step that left a table out is not taken.
        verify(*c);
        for (const QString& role : roles) grantProgramRole(*c, role);
        tx.commit();
        result.to = target;
        result.programRoles = roles;
    });
    return result;
}

}  // namespace hospitaldb
