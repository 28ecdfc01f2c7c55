#pragma once

#include <functional>
#include <memory>

#include "platform/db/Connection.h"

namespace hospitaldb {

// Opens existing databases and checks that they are of this program's
// schema version and hold every table of it.
std::unique_ptr<db::Connection> open(const db::ConnectionSettings& settings);

// Throws AppError naming the tables of the schema that the databases lack
// (a file left empty, a schema dropped in part).
void verify(db::Connection& connection);

// Gathers the planner's statistics of every table of the hospital, as a
// server that keeps them has them: after a fill the planner knows the
// tables' sizes at once, not only after the server's next automatic
// analysis.  On PostgreSQL the hospital's own tables by name (a bare
// ANALYZE also walks the server's shared catalogues, which only a superuser
// may, and warns of each); on SQLite each database file.
void analyze(db::Connection& connection);

// Registers every stored procedure the program calls (idempotent).
void registerProcedures();

}  // namespace hospitaldb
