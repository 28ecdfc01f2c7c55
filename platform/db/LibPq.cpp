/*
 * Fills one table of libpq entry points by symbol name and hands the same table to every caller.
 * Callers reach libpq through get(), and a wait on the socket can ask tlsHoldsInput() first, which
 * goes through the same table.
 */
#include "platform/db/LibPq.h"

#include <memory>

#include "platform/base/SystemLibrary.h"

namespace db {

namespace {

struct Loaded {
    // The braces null every pointer, so an entry that is not resolved can be tested.
    LibPq functions{};
    // Held beside the pointers so that the library object lives as long as the table that was
    // filled from it.
    std::shared_ptr<SystemLibrary> library;
};

}  // namespace

const LibPq& LibPq::get() {
    // The language runs this initialiser once, even when several threads call together; the others
    // wait until the table is filled.
    static const Loaded loaded = [] {
        Loaded l;
        l.library = std::make_shared<SystemLibrary>(QStringLiteral("pq"), 5, QStringLiteral("libpq5"));
        LibPq& f = l.functions;
        SystemLibrary& lib = *l.library;
        lib.resolve(f.connectdb, "PQconnectdb");
        lib.resolve(f.connectdbParams, "PQconnectdbParams");
        lib.resolve(f.connectStartParams, "PQconnectStartParams");
        lib.resolve(f.connectPoll, "PQconnectPoll");
        lib.resolve(f.socket, "PQsocket");
        lib.resolve(f.setnonblocking, "PQsetnonblocking");
        lib.resolve(f.sendQuery, "PQsendQuery");
        lib.resolve(f.flush, "PQflush");
        lib.resolve(f.consumeInput, "PQconsumeInput");
        lib.resolve(f.isBusy, "PQisBusy");
        lib.resolve(f.getResult, "PQgetResult");
        lib.resolve(f.status, "PQstatus");
        lib.resolve(f.finish, "PQfinish");
        lib.resolve(f.setNoticeProcessor, "PQsetNoticeProcessor");
        lib.resolve(f.execParams, "PQexecParams");
        lib.resolve(f.resultStatus, "PQresultStatus");
        lib.resolve(f.nfields, "PQnfields");
        lib.resolve(f.fname, "PQfname");
        lib.resolve(f.ntuples, "PQntuples");
        lib.resolve(f.getisnull, "PQgetisnull");
        lib.resolve(f.getvalue, "PQgetvalue");
        lib.resolve(f.getlength, "PQgetlength");
        lib.resolve(f.ftype, "PQftype");
        lib.resolve(f.clear, "PQclear");
        lib.resolve(f.resultErrorField, "PQresultErrorField");
        lib.resolve(f.errorMessage, "PQerrorMessage");
        lib.resolve(f.sslInUse, "PQsslInUse");
        lib.resolve(f.sslStruct, "PQsslStruct");
        lib.resolve(f.enterPipelineMode, "PQenterPipelineMode");
        lib.resolve(f.exitPipelineMode, "PQexitPipelineMode");
        lib.resolve(f.pipelineSync, "PQpipelineSync");
        lib.resolve(f.sendQueryParams, "PQsendQueryParams");
        lib.resolve(f.cmdTuples, "PQcmdTuples");
        lib.resolveIfThere(f.sslPending, "SSL_pending");
        return l;
    }();
    // Outside the initialiser, so it runs at every call, before the table is handed out, and not
    // only at the first.
    loaded.library->check();
    return loaded.functions;
}

bool LibPq::tlsHoldsInput(PGconn* conn) const {
    // Without OpenSSL's own count: none (a wait for the socket ends within
    // a moment all the same, and libpq looks again then).
    if (!sslPending || !sslInUse(conn)) return false;
    // Null when the connection's TLS is not OpenSSL's, so the pointer is tested before it is
    // passed on.
    const void* ssl = sslStruct(conn, "OpenSSL");
    // With 300 decrypted bytes left over this is true: the socket itself may show nothing to read,
    // and a wait on it alone would sleep beside them.
    return ssl && sslPending(ssl) > 0;
}

}  // namespace db
