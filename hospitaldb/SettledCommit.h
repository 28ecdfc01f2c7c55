#pragma once

#include <QString>
#include <functional>

#include "platform/db/Connection.h"

namespace hospitaldb {

// Runs `change` in one transaction of `owner` and commits it.  On
// PostgreSQL a connection lost on the way (above all as the COMMIT is
// answered, when the change may well be on file) is settled before it is
// told: once the lost session has ended, the server is asked whether that
// transaction committed, which nobody else's can tell.  On file: the lost
// answer notice says so, and it returns as a commit does.  Not on file, or
// the server out of reach so that it is not known: AppError
// (dbErrConnectionLost) saying which, and that the command is safe to run
// again.  Inside a caller's transaction, or on SQLite (whose COMMIT is
// answered within the process), a plain commit.
void commitSettled(db::Connection& owner, const std::function<void()>& change);
// Tells that a change whose COMMIT's answer was lost is on file all the
// same (pharmacy-db prints it before what the command made).  Empty: none.
using LostAnswerNotice = std::function<void(const QString& message)>;
void setLostAnswerNotice(LostAnswerNotice notice);

}  // namespace hospitaldb
