#pragma once

#include <QString>

namespace db {

class Connection;

// The hospital databases carry the version of the program's schema that
// created them, so a program never works on tables it does not know.  It is
// kept in Inventory.pharmacy_schema (nothing of the program lives outside
// the six databases, so an installation needs no right elsewhere).
namespace schema_version {

// -1 when the databases hold no version (not created by this program).
int stored(Connection& connection);
// The stored version as an opening reads it: on PostgreSQL the record is
// waited for at most the connect timeout while another session holds it (an
// upgrade, which changes it last and holds it to its end), and one held
// longer is told as an upgrade under way (AppError), after that wait alone.
int storedAtOpening(Connection& connection);
void write(Connection& connection, int version);
// The oldest schema version "pharmacy-db upgrade" brings up to date: that of
// the first release that shipped it.  Older databases were never released
// to a hospital.
constexpr int kOldestUpgradable = 23;

// Throws AppError with a clear message unless the stored version is `expected`:
// an older version is told with the command that upgrades it (one older
// than kOldestUpgradable as one that no release upgrades), a newer one as
// newer than this program knows.  Read as storedAtOpening() reads it, or
// `found` as it read it.
void require(Connection& connection, int expected);
void require(Connection& connection, int expected, int found);
// What require() says of databases older than kOldestUpgradable.
QString tooOldToUpgrade(const Connection& connection, int found);
// "The database in /folder", "The database hospital on db.hospital.lan":
// how the messages about the databases begin.
QString place(const Connection& connection);

}  // namespace schema_version
}  // namespace db
