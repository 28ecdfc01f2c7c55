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
void write(Connection& connection, int version);
// Throws AppError with a clear message unless the stored version is `expected`.
void require(Connection& connection, int expected);

}  // namespace schema_version
}  // namespace db
