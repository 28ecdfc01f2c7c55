// Opening the hospital databases and checking that they are whole and of
// this program's schema.

#include "hospitaldb/Checks.h"

#include <QDir>

#include "hospitaldb/Schema.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/SchemaVersion.h"

namespace hospitaldb {

void analyze(db::Connection& c) {
    if (c.dialect().isSQLite()) {
        for (const QString& name : db::hospitalDatabases()) c.execute(QStringLiteral("ANALYZE ") + name);
        return;
    }
    QStringList tables;
    for (const Table& t : Schema::instance().tables()) tables << t.qualifiedName();
    c.execute(QStringLiteral("ANALYZE ") + tables.join(QStringLiteral(", ")));
}

namespace {

// The tables of the schema the databases lack, and how many they hold.
QStringList missingTables(db::Connection& c, int* present) {
    QStringList missing;
    *present = 0;
    for (const QString& d : db::hospitalDatabases()) {
        const QStringList there = c.tableNames(d);
        for (const Table& t : Schema::instance().tables()) {
            if (t.database != d) continue;
            if (there.contains(t.name.toLower()))
                ++*present;
            else
                missing << t.qualifiedName();
        }
    }
    return missing;
}

}  // namespace

void verify(db::Connection& c) {
    int present = 0;
    const QStringList missing = missingTables(c, &present);
    if (missing.isEmpty()) return;
    // A file emptied or replaced by another (another hospital database
    // copied in its place) is named, as the program names it.
    const QString misfits = c.misfitFiles();
    if (!misfits.isEmpty()) throw AppError(QStringLiteral("Connection.open"), misfits, dbErrStorage);
    const QString where =
        c.backend() == db::Backend::SQLite
            ? QStringLiteral("The databases in %1").arg(QDir::toNativeSeparators(c.settings().dataFolder))
            : QStringLiteral("The database %1 on %2").arg(c.settings().databaseName, c.settings().host);
    throw AppError(QStringLiteral("Connection.open"),
                   where + QStringLiteral(" lack %1 of the program's tables (%2%3): a part of them was "
                                          "removed or replaced.  Stop working with them and restore them "
                                          "from the last backup.")
                               .arg(missing.size())
                               .arg(QStringList(missing.mid(0, 5)).join(QStringLiteral(", ")),
                                    missing.size() > 5 ? QStringLiteral(", ...") : QString()));
}

std::unique_ptr<db::Connection> open(const db::ConnectionSettings& settings) {
    registerProcedures();
    auto c = db::Connection::open(settings);
    // Databases that hold part of the schema lost the rest (a file emptied
    // or replaced, a schema dropped): say so rather than that they are
    // someone else's.
    if (db::schema_version::stored(*c) < 0) {
        int present = 0;
        if (!missingTables(*c, &present).isEmpty() && present > 0) verify(*c);
    }
    db::schema_version::require(*c, kSchemaVersion);
    verify(*c);
    return c;
}

void registerProcedures() {
    static bool done = false;
    if (done) return;
    done = true;
    procs::registerAll();
    // The posting functions check their values against the declared
    // columns.
    Schema::instance();
}
}  // namespace hospitaldb
