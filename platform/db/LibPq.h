#pragma once

// libpq, PostgreSQL's own client library, for the statements that send their
// values apart (Connection::queryApart) and for trying a server's opening
// within a time limit (Connection::checkOpening).  It is loaded when the program first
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
    decltype(&PQclear) clear;
    decltype(&PQresultErrorField) resultErrorField;
    decltype(&PQerrorMessage) errorMessage;

    // The library, loaded at the first call (from any thread) and kept.
    // Throws AppError saying which package to install when it cannot be
    // loaded.
    static const LibPq& get();
};

}  // namespace db
