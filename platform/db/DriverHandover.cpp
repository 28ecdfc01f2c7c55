#include "platform/db/DriverHandover.h"

#include "platform/db/LibPq.h"
#include "platform/db/ServerWait.h"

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

// Every wait of the driver for a statement's answer is one of this
// function's (its statements are sent whole at once; an answer, a row of it
// and its end are taken here, and libpq's own PQexec takes its answer here
// too).  Inside a call of ServerWait::runHere for the connection's socket,
// the answer is waited for there, the windows served while it takes long;
// libpq's own then finds it read.  Every other caller is passed on at once.
extern "C" PGresult* PQgetResult(PGconn* conn) {
    static const db::LibPq& pq = db::LibPq::get();
    if (conn && db::ServerWait::waitingHere()) {
        const int socket = pq.socket(conn);
        // Nothing to send first: the driver's connection sends in blocking
        // mode, each statement whole before its answer is asked for.
        while (pq.isBusy(conn)) {
            if (!pq.tlsHoldsInput(conn) && !db::ServerWait::awaitAnswer(socket)) break;
            if (!pq.consumeInput(conn)) break;  // lost: libpq's own tells it
        }
    }
    return pq.getResult(conn);
}
