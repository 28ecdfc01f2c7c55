#pragma once

#include <QString>

#include "platform/db/Connection.h"

namespace db {

// The name searches that list rows as the user types the first letters of a
// name (patients, buyers, drugs): letter case is ignored and every typed
// character stands for itself, "%" and "_" included.
//
// The condition is a range over the upper-case form of the name in byte
// order, which an index on that form serves on both backends (hospitaldb's
// prefix indexes), so a search costs what it shows, not the size of the
// table.  A statement that sorts by sortKey() reads the rows in the index's
// order and can stop at its LIMIT.
namespace name_prefix {

// "`column` starts with the typed text", with two '?' for values().
QString condition(const Dialect& dialect, const QString& column);
// The two values of condition(), in order.
Params values(const QString& typed);
// The upper-case name in the order of the prefix index.
QString sortKey(const Dialect& dialect, const QString& column);

}  // namespace name_prefix

}  // namespace db
