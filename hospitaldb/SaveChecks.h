#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace hospitaldb {

// PostgreSQL: the function a save's writes check themselves with, so that a
// save sends its writes and its COMMIT in one round trip and the server
// refuses the whole of it when a write did not find what the save read
// before (db::Expect, platform/db/Pipeline.h): the rows a statement changed
// or counted, between two bounds, else an error of its own (SQLSTATE
// db::kExpectState) whose detail is the number found.  Made anew by every
// creation and upgrade; nothing on SQLite, where a save checks each write
// as it runs.
void installSaveChecks(db::Connection& owner);
// The program role's right to run it.
QStringList saveCheckGrants(const QString& role);

}  // namespace hospitaldb
