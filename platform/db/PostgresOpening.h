#pragma once

// What the connection's own files share of the opening of a session on a
// PostgreSQL server (defined in PostgresOpening.cpp; nothing outside
// platform/db includes this): the options every session of the program
// connects with, and libpq's parameters of a connection.

#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"

namespace db {

// Whether a connection failed with `error` because the server does not know
// the workstation's time zone: the next one is then opened in UTC.
bool refusedZone(const QString& error);

// What the server allows a session's statements: its statement timeout,
// how long one waits for a lock and how long its transaction may wait
// between statements (Connection::kLockWaitSeconds and
// kIdleInTransactionSeconds), in milliseconds; 0: no bound.  A statement
// timeout of 0 (the long work of pharmacy-db) bounds none of them.
struct SessionBounds {
    int statementMs = 0;
    int lockMs = 0;
    int idleInTransactionMs = 0;
    static SessionBounds of(int statementTimeoutMs);
};

// libpq's "options" of a session of the program, its statements cut after
// `statementTimeoutMs` (0: never) and bounded as SessionBounds says.
QString sessionOptions(int statementTimeoutMs);

// "1 second", "10 seconds".
QString secondsText(int seconds);

// Run first on a session just opened: the settings the program role's
// defaults gave back to the server's own, read with the session's process id.
extern const QString kRoleDefaultsUndone;

// Why an opening failed when the server opened the session but did not
// answer its first statements within `seconds`, in the words the log-on
// window and pharmacy-db tell a stalled opening with.
AppError stalledSession(const ConnectionSettings& settings, int seconds);

// The workstation's name: the settings', else the machine's.
QString workstationId(const ConnectionSettings& settings);

// libpq's parameters of a connection to the server `settings` name, as
// PQconnectdbParams and PQconnectStartParams take them.
class PqParameters {
public:
    PqParameters(const ConnectionSettings& settings, const QString& application);
    void add(const char* key, const QString& value);
    // Null-terminated; valid while this object is unchanged.
    const char* const* keys();
    const char* const* values();

private:
    void finish();
    std::vector<const char*> keys_;
    std::vector<QByteArray> values_;
    std::vector<const char*> keyPointers_, valuePointers_;
};

}  // namespace db
