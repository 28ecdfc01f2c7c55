#pragma once

#include <QString>
#include <functional>

#include "platform/db/Connection.h"

namespace hospitaldb {

// Runs `f`; a right the role lacks is told with what to do: where the
// hospital databases belong to another role (the settings are a
// workstation's), run it with their owner's settings; otherwise, with the
// statement that needed the right (statements carry no values, so nothing
// secret shows), that the role must own the database.
void explainingRights(db::Connection& connection, const std::function<void()>& f);

// ---- PostgreSQL roles.
//
// An installation has two roles: the owner role, which owns the database and
// its six schemas and runs "pharmacy-db" (init, demo, grant, add-employee),
// and the program role, under which every workstation connects.  The program
// role reads and writes the rows of the hospital databases, reads the
// password table but its password column (it checks a password through
// kPasswordAttemptFunction and kPasswordCheckFunction) and the schema
// version, and has no right on the tables' definitions (it cannot create,
// alter, drop or empty a table).

// Whether `role` is a name the grants accept: lower-case letters, digits and
// "_", starting with a letter or "_" (how PostgreSQL folds unquoted names).
bool isRoleName(const QString& role);

// Grants the program role its rights, run as the owner role on the
// databases it created; tables created later by the owner get the same
// rights.  Refuses SQLite (its files are guarded by their modes), a bad role
// name and the owner role itself.  Where the right to connect to the
// database is not every role's (taken from PUBLIC), the role is given it
// when the owner role owns the database; otherwise what is returned names
// the statement its owner or the superuser must run (empty: nothing left).
QString grantProgramRole(db::Connection& owner, const QString& role);

}  // namespace hospitaldb
