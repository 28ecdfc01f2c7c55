#pragma once

// The out-patient registration of a person without a visit, shared by the
// registration procedures and by the drug library's posting of a charge
// line for "NEWOPD".

#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

namespace hospitaldb::procs {

// Draws the next free visit number (without its "B") on `c`, inside a
// transaction of its own or the caller's; the number is used up with it.
QString DrawVisitNumber(db::Connection& c);

// What a new visit is registered with.
struct NewVisit {
    QString hospitalNumber;
    QString visitNumber;  // with its "B"
    QString accountNum;
    QString doctorCode;
    QString registeredBy;
    QDateTime when;
};
void RegisterVisit(db::Connection& c, const NewVisit& visit);

}  // namespace hospitaldb::procs
