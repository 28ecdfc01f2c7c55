/*
 * Ties a library to an open connection by remembering its string. connectTo logs and counts the
 * attempt before looking the connection up; db() looks it up again at each use, so one closed
 * since raises AppError. Log and count are shared by all libraries.
 */
#include "platform/libraries/FamilyLibrary.h"

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"

namespace {
int gFailAt = 0;
int gConnects = 0;
QStringList& log() {
    static QStringList l;
    return l;
}
}  // namespace

FamilyLibrary::~FamilyLibrary() = default;

void FamilyLibrary::failConnectAt(int k) {
    gFailAt = k;
    gConnects = 0;
    log().clear();
}

QStringList FamilyLibrary::connectLog() {
    return log();
}

void FamilyLibrary::clearConnectLog() {
    // gFailAt stays as set, so the count towards it starts over.
    gConnects = 0;
    log().clear();
}

bool FamilyLibrary::connectTo(const QString& connectionString) {
    log().append(libraryName());
    ++gConnects;
    // After failConnectAt(2) the first connect passes here, the second answers False and the third
    // passes again.
    if (gFailAt > 0 && gConnects == gFailAt) return false;
    if (!db::Connection::find(connectionString)) return false;
    connectionString_ = connectionString;
    connected_ = true;
    return true;
}

db::Connection& FamilyLibrary::db() const {
    db::Connection* c = connected_ ? db::Connection::find(connectionString_) : nullptr;
    if (!c) throw AppError(QString(), libraryName() + QStringLiteral(" is not connected to the database."));
    return *c;
}
