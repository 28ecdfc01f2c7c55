#include "platform/db/SchemaVersion.h"

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"

namespace db::schema_version {

int stored(Connection& connection) {
    try {
        const QVariant v = connection.scalar(QStringLiteral("SELECT version FROM pharmacy_schema"));
        return v.isNull() ? -1 : v.toInt();
    } catch (const AppError&) {
        return -1;
    }
}

void write(Connection& connection, int version) {
    connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS pharmacy_schema (version INTEGER NOT NULL)"));
    connection.execute(QStringLiteral("DELETE FROM pharmacy_schema"));
    connection.execute(QStringLiteral("INSERT INTO pharmacy_schema (version) VALUES (?)"), {version});
}

void require(Connection& connection, int expected) {
    const int found = stored(connection);
    if (found == expected) return;
    const QString where = connection.backend() == Backend::SQLite
                              ? QStringLiteral("The database in %1").arg(connection.settings().dataFolder)
                              : QStringLiteral("The database %1 on %2").arg(connection.settings().databaseName,
                                                                            connection.settings().host);
    if (found < 0)
        throw AppError(QStringLiteral("Connection.open"),
                       where + QStringLiteral(" was not created by this program.  Create it with "
                                              "\"pharmacy-db init\" or \"pharmacy-db demo\"."));
    throw AppError(QStringLiteral("Connection.open"),
                   where + QStringLiteral(" has schema version %1, but this program needs version %2.  "
                                          "Use the program that matches it, or create a new database.")
                               .arg(found)
                               .arg(expected));
}

}  // namespace db::schema_version
