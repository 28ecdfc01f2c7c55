#pragma once

#include <functional>
#include <memory>

#include "platform/db/Connection.h"

namespace hospitaldb {

// True when the place the settings name already holds hospital databases
// (whatever their version).
bool exists(const db::ConnectionSettings& settings);

// Creates the hospital databases the settings name, with every table and
// index of this program's schema, then runs `fill` (the demo data, say) in
// the same transaction.  Nothing is left behind when anything fails: the
// files or schemas made so far are removed and the error is thrown again.
// Refuses a place that already holds databases.
std::unique_ptr<db::Connection> create(const db::ConnectionSettings& settings,
                                       const std::function<void(db::Connection&)>& fill = {});

// Opens existing databases and checks that they are of this program's
// schema version.
std::unique_ptr<db::Connection> open(const db::ConnectionSettings& settings);

// Registers every stored procedure the program calls (idempotent).
void registerProcedures();

}  // namespace hospitaldb
