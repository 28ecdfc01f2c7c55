#pragma once

// Out-patient visits the pharmacy registers: an employee taken up from the
// employees' list, and a person without a visit whose charges were posted
// under "NEWOPD".

#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

namespace hospitaldb::procs {

// Claims the next out-patient visit number (digits, without the "B"),
// skipping numbers whose visit exists.  Inside the caller's transaction, or
// in one of its own.
QString claimVisitNumber(db::Connection& c);

// Registers a new visit of the person under the account (class as given,
// Null when empty), recorded as registered by `user` at `when`; answers
// the visit number ("26002101B").  All of it or nothing.
QString registerVisit(db::Connection& c, const QString& hospNum, const QString& account, const QString& cls,
                      const QString& user, const QDateTime& when);

}  // namespace hospitaldb::procs
