#pragma once

#include <functional>
#include <memory>

#include "platform/db/Connection.h"

namespace hospitaldb {

// True when the place the settings name already holds hospital databases
// (whatever their version): on SQLite a file of a hospital, whatever a
// creation that was stopped left beside it (StagingFolders.h).  An account
// that may not look into the data folder is told as such (AppError).
bool exists(const db::ConnectionSettings& settings);

// Creates the hospital databases the settings name, with every table and
// index of this program's schema, then runs `fill` (the demo data, say) in
// the same transaction.  Nothing is left behind when anything fails: the
// files or schemas made so far are removed and the error is thrown again.
// Refuses a place that already holds databases.
//
// On SQLite the files are made in a folder of their own inside the data
// folder and moved into place once complete, readable and writable by their
// owner only from the start.  A folder that holds any file of a hospital is
// refused, changing nothing; what a creation that was stopped made there is
// cleared by the next one, and only that (StagingFolders.h).  On PostgreSQL the schemas belong to the role of
// the settings (the owner role), and it all runs in one transaction.
std::unique_ptr<db::Connection> create(const db::ConnectionSettings& settings,
                                       const std::function<void(db::Connection&)>& fill = {});

}  // namespace hospitaldb
