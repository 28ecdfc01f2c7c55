#pragma once

// How the connection's own files tell a failure (defined in
// ConnectionFailures.cpp; nothing outside platform/db includes this): the
// database's own words, and a storage fault (a disk full, a folder or file
// that cannot be written, a damaged file) in the user's.

#include <QSqlError>
#include <QString>

#include "platform/db/ConnectionSettings.h"

namespace db {

// The database's own words for a failure.
QString describe(const QSqlError& e);

// A line of the server's without the severity it starts with.
QString withoutSeverity(const QString& line);

// The storage faults told in the user's words (dbErrStorage).
enum class Storage { None, Full, ReadOnly, DiskFault, Damaged };

Storage storageFault(Backend backend, const QSqlError& e);

// What the user reads of a storage fault: which folder, file or server,
// and what to do; the database's own words only as a detail at the end.
// `interrupted`: the fault stopped a statement, whose work is undone.
QString storageMessage(Storage kind, const QString& place, const QString& detail, bool interrupted);

// A save lost at its COMMIT on a connection that is back: nothing kept
// ("Nothing of this advice was kept" when `kind` names the document).
QString nothingKeptRestored(const QString& kind = QString());

// A save that waited past its bound for what another workstation holds:
// "Another workstation is holding `what`.  Nothing of this `document` was
// kept; save it again in a moment."  Every such wait is told in these words,
// whatever it waited for.
QString heldByAnother(const QString& what, const QString& document);

}  // namespace db
