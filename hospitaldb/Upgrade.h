#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/db/ConnectionSettings.h"
#include "platform/db/SchemaVersion.h"

namespace db {
class Connection;
}

namespace hospitaldb {

// The oldest schema version "pharmacy-db upgrade" brings up to date (see
// db::schema_version).
constexpr int kOldestUpgradableVersion = db::schema_version::kOldestUpgradable;

// One step of the upgrade: what turns databases of schema version
// `version` - 1 into databases of `version`, on both backends (a step checks
// connection.dialect() where the two differ).  It runs on the owner's
// connection inside the upgrade's transaction, so it begins and commits
// nothing of its own, and it keeps every row.  What it makes must equal what
// a new database of `version` holds; tst_upgrade compares the two.
struct UpgradeStep {
    int version = 0;
    std::function<void(db::Connection& owner)> apply;
};

// Every step from kOldestUpgradableVersion on, in order: the one place a
// schema change registers its step (see kSchemaVersion in Schema.h).
const QList<UpgradeStep>& upgradeSteps();

// What a step uses to make a table, a column or an index as this program's
// schema has it (Schema::instance()), so the definition is written once.
// New columns are added at the end of their table's list (ALTER TABLE adds
// them last); a NOT NULL column needs a default, for the rows already there.
// New indexes, too, go at the end of their table's list: a plain index is
// named after its place.
namespace step {
void createTable(db::Connection& owner, const QString& qualifiedName);
void addColumn(db::Connection& owner, const QString& qualifiedName, const QString& column);
void createIndex(db::Connection& owner, const QString& qualifiedName, const QString& indexName);
}  // namespace step

struct UpgradeResult {
    int from = 0;
    int to = 0;
    // SQLite: the copies of the files as they were, kept beside them.
    QStringList copies;
    // PostgreSQL: the program roles given their rights anew.
    QStringList programRoles;
};

// Brings the hospital databases the settings name from their schema version
// to the last of `steps` (this program's, kSchemaVersion), keeping every
// row; from == to when there was nothing to do.  All the steps run in one
// transaction: a failure leaves the databases at their version, untouched.
//
// On SQLite the transaction holds every file against other writers from its
// start, and a copy of each file as it then stood is kept beside it
// ("Inventory.db.schema-23") before anything changes; the copies stay after
// the upgrade, for the administrator to remove, and go when it fails; a
// file another program holds is named through `tell` before the upgrade
// waits for it (as long as any statement waits for a file).  On
// PostgreSQL the settings must name the owner role; it refuses while a
// workstation is connected to the database, holds every table of the
// hospital databases from the start of its transaction (a session that
// holds one, psql or a backup say, is named through `tell` and waited for),
// and gives the program roles (those that had the use of the hospital
// databases) their rights anew.
//
// Throws AppError for a database not created by this program, one older than
// kOldestUpgradableVersion or newer than this program, and for whatever
// failed (naming the statement when the role lacked a right), saying then
// that the databases were left at their version (or, when the connection
// went away during the commit and the version cannot be read again, that
// whether the upgrade was made is not known).
UpgradeResult upgrade(const db::ConnectionSettings& settings,
                      const QList<UpgradeStep>& steps = upgradeSteps(),
                      const std::function<void(const QString&)>& tell = {});

}  // namespace hospitaldb
