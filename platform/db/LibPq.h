#pragma once

// libpq, PostgreSQL's own client library, for the statements that send their
// values apart (Connection::queryApart), for trying a server's opening
// within a time limit (Connection::checkOpening) and for waiting for the
// answers of Qt's driver (DriverHandover.cpp).  It is loaded when the program first
// needs it, not at start: a workstation on SQLite never loads it, nor the
// libraries it brings (TLS, Kerberos, LDAP), and the log-on window of one on
// PostgreSQL shows before them.

#include <libpq-fe.h>

namespace db {

struct LibPq {
    decltype(&PQconnectdb) connectdb;
    decltype(&PQconnectdbParams) connectdbParams;
    decltype(&PQconnectStartParams) connectStartParams;
    decltype(&PQconnectPoll) connectPoll;
    decltype(&PQsocket) socket;
    decltype(&PQsetnonblocking) setnonblocking;
    decltype(&PQsendQuery) sendQuery;
    decltype(&PQflush) flush;
    decltype(&PQconsumeInput) consumeInput;
    decltype(&PQisBusy) isBusy;
    decltype(&PQgetResult) getResult;
    decltype(&PQstatus) status;
    decltype(&PQfinish) finish;
    decltype(&PQsetNoticeProcessor) setNoticeProcessor;
    decltype(&PQexecParams) execParams;
    decltype(&PQresultStatus) resultStatus;
    decltype(&PQnfields) nfields;
    decltype(&PQfname) fname;
    decltype(&PQntuples) ntuples;
    decltype(&PQgetisnull) getisnull;
    decltype(&PQgetvalue) getvalue;
    decltype(&PQgetlength) getlength;
    decltype(&PQftype) ftype;
    decltype(&PQclear) clear;
    decltype(&PQresultErrorField) resultErrorField;
    decltype(&PQerrorMessage) errorMessage;
    decltype(&PQsslInUse) sslInUse;
    decltype(&PQsslStruct) sslStruct;
    // The pipeline mode: statements sent together (Pipeline.h).
    decltype(&PQenterPipelineMode) enterPipelineMode;
    decltype(&PQexitPipelineMode) exitPipelineMode;
    decltype(&PQpipelineSync) pipelineSync;
    decltype(&PQsendQueryParams) sendQueryParams;
    decltype(&PQcmdTuples) cmdTuples;
    // OpenSSL's SSL_pending, from the library libpq brings for TLS; null
    // without it.
    int (*sslPending)(const void* ssl) = nullptr;

    // Whether the TLS layer of `conn` holds input already taken off its
    // socket, which libpq reads without waiting for the socket.
    bool tlsHoldsInput(PGconn* conn) const;

    // The library, loaded at the first call (from any thread) and kept.
    // Throws AppError saying which package to install when it cannot be
    // loaded.
    static const LibPq& get();
};

}  // namespace db
