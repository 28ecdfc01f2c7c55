#pragma once

// Qt's PostgreSQL driver connects by itself (PQconnectdb, which waits for
// the server without a limit the program can see step by step).  The
// program opens its sessions itself instead, with libpq's calls that never
// block, and hands the open connection to the driver: while a
// DriverHandover lives, the driver's open() on the same thread takes that
// connection instead of connecting (this library defines PQconnectdb, which
// the driver's plugin then calls; every other caller is passed on to
// libpq's own).  The driver's waits for an answer come to this library's
// PQgetResult the same way (ServerWait::runHere).

struct pg_conn;

namespace db {

class DriverHandover {
public:
    explicit DriverHandover(pg_conn* connection);
    ~DriverHandover();
    DriverHandover(const DriverHandover&) = delete;
    DriverHandover& operator=(const DriverHandover&) = delete;
    // Whether the driver took the connection.
    bool taken() const;
};

}  // namespace db
