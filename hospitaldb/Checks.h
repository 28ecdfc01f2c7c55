#pragma once

#include <functional>
#include <memory>

#include "platform/db/Connection.h"

namespace hospitaldb {

// Opens existing databases and checks that they are of this program's
// schema version and hold every table of it.  An account that may not read
// a SQLite folder's files, and a PostgreSQL role that has no right on the
// databases yet (before grant), are told as such.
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

// SQLite: throws AppError when this account may not look into the data
// folder or read a database file of it, naming the account, the folder's or
// file's owner and mode, and what mends it (never that there is no
// hospital).  Nothing for a folder that does not exist, nor on PostgreSQL.
void requireFolderAccess(const db::ConnectionSettings& settings);

// PostgreSQL: throws AppError when the settings' role has no right on the
// hospital databases yet (the program role before the owner ran grant),
// naming what gives it them.  Nothing on SQLite.
void requireRights(db::Connection& connection);

// SQLite: throws AppError, with what to do, when the data folder holds
// what a creation left in the way of the hospital: only a part of a
// hospital beside a creation that kept no note (partialHospitalWords in
// StagingFolders.h: the files there may be that creation's, and restoring
// the others alone would mix two hospitals), files a stopped creation moved
// there and nobody touched since, or a creation still under way.
void refuseCreationLeftovers(const db::ConnectionSettings& settings);

// The account this process runs as, by its name.
QString thisAccount();
// Whose a file or folder is and its mode, in words: "it belongs to pharm,
// mode 0600".
QString ownerAndMode(const QString& path);

// SQLite: the database files of the data folder that were made with
// another hospital's files than most of the folder's (a file of another
// hospital's backup restored here, say).  Empty on PostgreSQL, and where
// the files carry no hospital's number (made by an earlier release).
QStringList otherHospitalsFiles(db::Connection& connection);

// Registers every stored procedure the program calls (idempotent).
void registerProcedures();

}  // namespace hospitaldb
