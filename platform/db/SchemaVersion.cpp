/*
 * Stores the schema version as a single row and decides from it whether a program may work with
 * the databases. Reading gives -1 when no version is found, and the check turns each mismatch into
 * its own message. At opening, the read on PostgreSQL runs under a temporary lock timeout, so that
 * a held version table is told apart from a missing one.
 */
#include "platform/db/SchemaVersion.h"

#include <QElapsedTimer>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/PostgresOpening.h"

namespace db::schema_version {

namespace {
// readStored also looks the table up by its schema and its bare name, so a change of name must be
// made there too.
const QString kTable = QStringLiteral("Inventory.pharmacy_schema");
}

namespace {

// The stored version; a failure to read it that is not the connection's or
// the storage's is thrown when `throwing`, else read as no version.
int readStored(Connection& connection, bool throwing) {
    try {
        // Looking the table up first avoids a failing SELECT where it is missing; on PostgreSQL a
        // failed statement would spoil a transaction under way.
        if (connection.tableNames(QStringLiteral("Inventory")).contains(QStringLiteral("pharmacy_schema"))) {
            const QVariant v = connection.scalar(QStringLiteral("SELECT version FROM ") + kTable);
            return v.isNull() ? -1 : v.toInt();
        }
        // Databases of the first versions kept it apart from the six.
        if (connection.transactionDepth() == 0) {
            // This read fails where the table does not exist, so it is tried only outside a
            // transaction. The failure then reads as -1, or reaches storedAtOpening when
            // `throwing`.
            const QVariant v = connection.scalar(QStringLiteral("SELECT version FROM pharmacy_schema"));
            return v.isNull() ? -1 : v.toInt();
        }
    } catch (const AppError& e) {
        // A damaged file or a disk that fails is not a database of
        // another program.
        if (throwing || e.number() == dbErrConnectionLost || e.number() == dbErrStorage) throw;
    }
    return -1;
}

}  // namespace

int stored(Connection& connection) {
    return readStored(connection, false);
}

int storedAtOpening(Connection& connection) {
    // lock_timeout is a PostgreSQL setting, and inside a transaction a refused read would abort
    // the caller's work, so both cases take the plain read.
    if (connection.backend() != Backend::PostgreSQL || connection.transactionDepth() > 0)
        return readStored(connection, false);
    const int seconds = Connection::connectTimeout();
    connection.execute(QStringLiteral("SET lock_timeout = %1").arg(seconds * 1000));
    QElapsedTimer waited;
    waited.start();
    int found = -1;
    try {
        // Asks for failures to be thrown: swallowed, a lock wait that ran out would look like a
        // database without a version.
        found = readStored(connection, true);
    } catch (const AppError& e) {
        // These two pass before the timeout is set back, since a lost connection could not take
        // the statement.
        if (e.number() == dbErrConnectionLost || e.number() == dbErrStorage) throw;
        // The session's own lock wait is put back on this path as well as after a good read;
        // otherwise later statements would keep the opening's limit.
        connection.execute(QStringLiteral("SET lock_timeout = %1").arg(connection.lockWaitMs()));
        // Refused after the whole wait: the record is held.
        if (waited.elapsed() >= seconds * 1000 - 250)
            throw AppError(
                QStringLiteral("Connection.open"),
                QStringLiteral("The hospital databases are being upgraded (the record of their schema "
                               "version is held by another session of the server, which had not let it go "
                               "after %1), so the program cannot work with them now.  Try again once the "
                               "upgrade is done; if this message comes again, ask the EDP staff whether an "
                               "upgrade is running.")
                    .arg(secondsText(seconds)));
        // A failure well before the limit is no lock wait: with 5 seconds the line is at 4750 ms,
        // so a missing table refused after 20 ms ends here as no version.
        return -1;
    }
    connection.execute(QStringLiteral("SET lock_timeout = %1").arg(connection.lockWaitMs()));
    return found;
}

// Begins no transaction itself: only one held by the caller makes the three statements land
// together. Between the DELETE and the INSERT the table is empty.
void write(Connection& connection, int version) {
    connection.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (version INTEGER NOT NULL)").arg(kTable));
    // Clears whatever rows there are, so that exactly one version is left for readStored's scalar.
    connection.execute(QStringLiteral("DELETE FROM ") + kTable);
    connection.execute(QStringLiteral("INSERT INTO %1 (version) VALUES (?)").arg(kTable), {version});
}

QString tooOldToUpgrade(const Connection& connection, int found) {
    // The place is joined on after the numbers are filled in, so a percent sign in a folder or
    // database name is not taken for a placeholder.
    return place(connection) + QStringLiteral(
                                   " has schema version %1, from before the first release; "
                                   "\"pharmacy-db upgrade\" brings databases of version %2 and "
                                   "later up to date, not this one.  Create a new database.")
                                   .arg(found)
                                   .arg(kOldestUpgradable);
}

QString place(const Connection& connection) {
    return connection.backend() == Backend::SQLite
               ? QStringLiteral("The database in %1").arg(connection.settings().dataFolder)
               : QStringLiteral("The database %1 on %2")
                     .arg(connection.settings().databaseName, connection.settings().host);
}

void require(Connection& connection, int expected) {
    require(connection, expected, storedAtOpening(connection));
}

// The order of the tests matters: no version first, then newer, then too old, and what remains can
// be upgraded. If the program needs 12 and the oldest upgradable were 5, then 14 is newer, 3 is
// too old and 9 is told to upgrade.
void require(Connection& connection, int expected, int found) {
    if (found == expected) return;
    const QString where = place(connection);
    if (found < 0) {
        // A file emptied or replaced by another database is no database of
        // another program: it is named.
        const QString misfits = connection.misfitFiles();
        if (!misfits.isEmpty()) throw AppError(QStringLiteral("Connection.open"), misfits, dbErrStorage);
    }
    if (found < 0)
        throw AppError(QStringLiteral("Connection.open"),
                       where + QStringLiteral(" was not created by this program.  Create it with "
                                              "\"pharmacy-db init\" or \"pharmacy-db demo\"."));
    if (found > expected)
        throw AppError(
            QStringLiteral("Connection.open"),
            where + QStringLiteral(" has schema version %1, newer than this program knows (version "
                                   "%2): a later release made or upgraded it.  Use the program of "
                                   "that release.")
                        .arg(found)
                        .arg(expected));
    if (found < kOldestUpgradable)
        throw AppError(QStringLiteral("Connection.open"), tooOldToUpgrade(connection, found));
    throw AppError(
        QStringLiteral("Connection.open"),
        where + QStringLiteral(" has schema version %1, but this program needs version %2.  Bring it "
                               "up to date with \"pharmacy-db upgrade\" (see "
                               "\"Upgrading\" in docs/owner-guide.md).")
                    .arg(found)
                    .arg(expected));
}

}  // namespace db::schema_version
