#include "platform/db/DriverHandover.h"

#include "platform/db/LibPq.h"

namespace db {

namespace {

// The connection handed over on this thread, until the driver takes it.
thread_local pg_conn* handedOver = nullptr;
thread_local bool handedOverTaken = false;

}  // namespace

DriverHandover::DriverHandover(pg_conn* connection) {
    handedOver = connection;
    handedOverTaken = false;
}

DriverHandover::~DriverHandover() {
    handedOver = nullptr;
}

bool DriverHandover::taken() const {
    return handedOverTaken;
}

}  // namespace db

// The driver's plugin finds this definition before libpq's (the program's
// symbols come first; see platform/db/CMakeLists.txt).
extern "C" PGconn* PQconnectdb(const char* conninfo) {
    if (PGconn* c = db::handedOver) {
        db::handedOver = nullptr;
        db::handedOverTaken = true;
        return c;
    }
    return db::LibPq::get().connectdb(conninfo);
}
