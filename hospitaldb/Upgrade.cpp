#include "hospitaldb/Upgrade.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <cstdio>
#include <functional>

#include "hospitaldb/Database.h"
#include "hospitaldb/SaveChecks.h"
#include "hospitaldb/Schema.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaVersion.h"

namespace hospitaldb {

namespace {

void creditReplacementLines(db::Connection& owner) {
    step::addColumn(owner, QStringLiteral("Inventory.tbInvStockcard"), QStringLiteral("QtyCredited"));
    step::addColumn(owner, QStringLiteral("Billing.tbCashCreditAdvise"), QStringLiteral("StockCardID"));
    step::createIndex(owner, QStringLiteral("Billing.tbCashCreditAdvise"),
                      QStringLiteral("ix_tbCashCreditAdvise_5"));
    step::createIndex(owner, QStringLiteral("Inventory.tbPharmaCashStockCard"),
                      QStringLiteral("ix_tbPharmaCashStockCard_5"));
}

}  // namespace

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
        // Password checks that keep their tables small: each check with the
        // time it is removed at (checks never answered too, whoever they
        // name), indexes that lead the clean-up to old rows only, and
        // version 24's counts of wrong passwords carried into the checks on
        // file (PostgreSQL).
        {29, installPasswordCheck},
        // The cash lines of a period (the replacements the cash reports
        // count on their day), read through an index of their own.
        {30,
         [](db::Connection& owner) {
             step::createIndex(owner, QStringLiteral("Inventory.tbInvStockcard"),
                               QStringLiteral("ix_tbInvStockcard_9"));
         }},
        // Password checks whose every row ends: wrong answers for employee
        // numbers nobody has go once their time is over, those on file
        // included, and refusals once kept for the policy's days (a new
        // column of the policy, and an index that leads to the old ones)
        // (PostgreSQL).
        {31, installPasswordCheck},
        // What a replacement gave can be credited: how much of such a line
        // came back, and the advice line that names it; one dispenser's cash
        // sales of a period read through an index of their own.
        {32, creditReplacementLines},
        // A credit advice keeps the work shift it was made in.  The advices
        // on file get none: nothing tells their shift, so they stay counted
        // as before (in the day's cash, in no one shift).
        {33,
         [](db::Connection& owner) {
             step::addColumn(owner, QStringLiteral("Billing.tbCashCreditAdvise"), QStringLiteral("Shift"));
         }},
        // Password checks that keep the refusals within bounds (in all and
        // per employee number, the oldest going first: two columns of the
        // policy, the refusals numbered in the order they came) and look at
        // an end of a run once a lifetime while a check still needs it
        // (PostgreSQL).
        {34, installPasswordCheck},
        // Password checks that read a bounded number of an employee's
        // checks, however many a flood left: the failures counted up to the
        // limit, the wait read through an index of the checks that began
        // one (PostgreSQL).
        {35, installPasswordCheck},
        // Password checks whose standing is planned once a session and whose
        // tokens grow with time, so that a first half costs about the same
        // however many checks are on file (PostgreSQL).
        {36, installPasswordCheck},
        // Password checks whose first halves start their removals where the
        // last ones ended (marks kept in sequences of the owner's), not at
        // the front of indexes that hold the entries of every row removed
        // since the server's vacuum (PostgreSQL).
        {37, installPasswordCheck},
        // A save's writes check themselves on the server, so that they go
        // with its COMMIT in one round trip (PostgreSQL).
        {38, installSaveChecks},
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
        throw AppError(kSource, db::schema_version::tooOldToUpgrade(c, found));
    return found;
}

// ---- SQLite

// What SQLite said, without the driver's own words ("Unable to fetch row").
QString sqliteText(const QSqlError& e) {
    const QString said = e.databaseText().trimmed();
    return said.isEmpty() ? e.text().trimmed() : said;
}

// Keeps a copy of each file beside it ("Inventory.db.schema-23"), read
// through connections of their own while `c` holds every file against
// other writers: the files exactly as the upgrade found them; `copies`
// names each as it is made.  A copy of an earlier try at the same version
// is replaced.
void keepCopies(db::Connection& c, int version, QStringList& copies) {
    const QDir dir(c.settings().dataFolder);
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
                failed = sqliteText(source.lastError());
            } else {
                QSqlQuery q(source);
                q.prepare(QStringLiteral("VACUUM INTO ?"));
                q.addBindValue(part);
                if (!q.exec()) failed = sqliteText(q.lastError());
            }
            source.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
        if (!failed.isEmpty()) refuse(failed);
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(copy).constData()) != 0)
            refuse(QStringLiteral("it cannot be renamed from %1").arg(QDir::toNativeSeparators(part)));
        copies << copy;
    }
}

// Names the files of the data folder another program holds (the sqlite3
// shell in a transaction, a copy being made) through `tell` before the
// upgrade waits for them: each file is tried for a moment, alone.
void tellHeldFiles(const QString& folder, const std::function<void(const QString&)>& tell) {
    if (!tell) return;
    QStringList held;
    for (const QString& name : QStringList{QStringLiteral("pharmacy")} + db::hospitalDatabases()) {
        const QString file = QDir(folder).absoluteFilePath(name + QStringLiteral(".db"));
        const QString connectionName = QStringLiteral("upgrade-look-") + QUuid::createUuid().toString();
        {
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
            d.setDatabaseName(file);
            d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            if (d.open()) {
                QSqlQuery q(d);
                if (q.exec(QStringLiteral("BEGIN EXCLUSIVE")))
                    q.exec(QStringLiteral("ROLLBACK"));
                else
                    held << QDir::toNativeSeparators(file);
            }
            d.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
    }
    if (held.isEmpty()) return;
    tell(QStringLiteral("The upgrade waits for another program that uses %1 (the sqlite3 shell, say, or a "
                        "copy being made).  It goes on once that program lets %2 go; if it holds on too "
                        "long, the upgrade stops and changes nothing.")
             .arg(held.join(QStringLiteral(", ")),
                  held.size() == 1 ? QStringLiteral("the file") : QStringLiteral("the files")));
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

// Holds every table of the hospital databases until the transaction ends,
// so that no step waits half-way.  A session that holds one already and is
// no workstation (psql, a report tool, a backup, another upgrade) is named
// through `tell` before the upgrade waits for it.
void holdEveryTable(db::Connection& c, const std::function<void(const QString&)>& tell) {
    QStringList names;
    for (const QString& d : db::hospitalDatabases()) names << d.toLower();
    const db::Params schemas{names.join(QLatin1Char(','))};
    QStringList tables;
    c.forEach(
        QStringLiteral("SELECT format('%I.%I', n.nspname, t.relname) FROM pg_class t JOIN pg_namespace n "
                       "ON n.oid = t.relnamespace WHERE n.nspname = ANY (string_to_array(?, ',')) "
                       "AND t.relkind IN ('r', 'p') ORDER BY 1"),
        schemas, [&](const db::Row& r) { tables << r.text(0); });
    if (tables.isEmpty()) return;
    QStringList sessions;
    c.forEach(QStringLiteral(
                  "SELECT DISTINCT a.pid, coalesce(nullif(a.application_name, ''), '(no name)'), "
                  "coalesce(a.usename::text, '?'), coalesce(host(a.client_addr), '') FROM pg_locks l "
                  "JOIN pg_class t ON t.oid = l.relation JOIN pg_namespace n ON n.oid = t.relnamespace "
                  "JOIN pg_stat_activity a ON a.pid = l.pid WHERE l.granted AND l.pid <> pg_backend_pid() "
                  "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                  "AND n.nspname = ANY (string_to_array(?, ',')) ORDER BY 1"),
              schemas, [&](const db::Row& r) {
                  // No address: a session through the server's socket, or one
                  // of another role, whose address the server shows only to
                  // that role, superusers and members of pg_read_all_stats.
                  const QString address = r.text(3);
                  sessions << QStringLiteral("%1 (role %2, %3, server process %4)")
                                  .arg(r.text(1), r.text(2),
                                       address.isEmpty() ? QStringLiteral("address unknown")
                                                         : QStringLiteral("from ") + address,
                                       r.text(0));
              });
    if (!sessions.isEmpty() && tell)
        tell(
            QStringLiteral("The upgrade waits for %1 that %2 the hospital databases and %3 no workstation of "
                           "the program: %4.  It goes on once %5 what %6 doing (its transaction); "
                           "Ctrl+C stops the upgrade and changes nothing.")
                .arg(sessions.size() == 1 ? QStringLiteral("a session")
                                          : QStringLiteral("%1 sessions").arg(sessions.size()),
                     sessions.size() == 1 ? QStringLiteral("uses") : QStringLiteral("use"),
                     sessions.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                     sessions.join(QStringLiteral("; ")),
                     sessions.size() == 1 ? QStringLiteral("it ends") : QStringLiteral("they end"),
                     sessions.size() == 1 ? QStringLiteral("it is") : QStringLiteral("they are")));
    c.execute(
        QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(tables.join(QStringLiteral(", "))));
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

// What a failed upgrade says after what failed: that the databases were
// left at their version, as they were (nothing is on file before the
// commit), so the copies of the files go; or, when the connection went
// away during the commit, their version as a new connection reads it, and
// that whether the upgrade was made is not known when none can.
QString failedUpgrade(const db::ConnectionSettings& settings, QString failure, int from, bool committing,
                      const QStringList& copies) {
    failure = failure.trimmed();
    if (!failure.endsWith(QLatin1Char('.'))) failure += QLatin1Char('.');
    int version = from;
    if (committing) {
        try {
            auto again = db::Connection::open(settings);
            version = db::schema_version::stored(*again);
        } catch (const AppError&) {
            return failure + QStringLiteral(
                                 "  It is not known whether the upgrade was made: the connection went "
                                 "away while it was being committed.  Run \"pharmacy-db check\" once "
                                 "the database can be reached; it names the schema version.");
        }
    }
    const QString where = settings.backend == db::Backend::SQLite
                              ? QDir::toNativeSeparators(settings.dataFolder)
                              : QStringLiteral("%1 on %2").arg(settings.databaseName, settings.host);
    if (version != from)
        return failure +
               QStringLiteral("  The hospital databases in %1 are at schema version %2 all the same.")
                   .arg(where)
                   .arg(version);
    for (const QString& copy : copies) QFile::remove(copy);
    return failure + QStringLiteral(
                         "  Nothing was upgraded: the hospital databases in %1 were left at schema "
                         "version %2, as they were.")
                         .arg(where)
                         .arg(from);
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

UpgradeResult upgrade(const db::ConnectionSettings& settings, const QList<UpgradeStep>& steps,
                      const std::function<void(const QString&)>& tell) {
    const int target = lastVersion(steps);
    registerProcedures();
    refuseCreationLeftovers(settings);
    auto c = db::Connection::open(settings);
    // A role without its rights (the program role before grant) is told
    // what gives them, as check tells it.
    requireRights(*c);
    // An upgrade's statements rewrite whole tables: they take as long as the
    // hospital's history, without a bound.
    c->setCommandTimeout(0);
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
        tellHeldFiles(settings.dataFolder, tell);
    } else {
        // What the server warns of on the way (that it is stopping, say) is
        // not the upgrade's to tell: a failure is told in its message.
        c->execute(QStringLiteral("SET client_min_messages = error"));
        requireOwner(*c);
        requireNoWorkstations(*c);
        roles = programRoles(*c);
    }

    QStringList copies;
    bool committing = false;
    try {
        explainingRights(*c, [&] {
            // On SQLite the transaction holds every file against other
            // writers from here on; on PostgreSQL every table, which keeps a
            // second upgrade out too.
            commitSettled(*c, [&] {
                if (!sqlite) holdEveryTable(*c, tell);
                // Read again inside: another upgrade may have been first.
                const int from = upgradableVersion(*c, target);
                result.from = result.to = from;
                if (from == target) return;
                if (sqlite) keepCopies(*c, from, copies);
                for (const UpgradeStep& step : steps)
                    if (step.version > from) step.apply(*c);
                db::schema_version::write(*c, target);
                // A step that left a table out is not taken.
                verify(*c);
                for (const QString& role : roles) grantProgramRole(*c, role);
                committing = true;
            });
            if (!committing) return;
            result.to = target;
            result.programRoles = roles;
        });
    } catch (const AppError& e) {
        throw AppError(e.source(), failedUpgrade(settings, e.description(), result.from, committing, copies),
                       e.number());
    }
    result.copies = copies;
    return result;
}

}  // namespace hospitaldb
