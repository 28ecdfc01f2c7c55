#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <cstdio>
#include <optional>

#include "tests/support/TestSupport.h"

namespace testsupport {

// The PostgreSQL server of the tests' own (tests/support/pg-private.sh),
// started by CTest's fixture "pg_private" for the tests that need its
// superuser, password log-ons, or to stop and restart it.  CTest names its
// state file in PHARMACY_PRIVATE_PG.
struct PrivateServer {
    QString state;   // the state file
    QString socket;  // the folder of its socket: the superuser's way in
    int port = 0;
    QString log;  // the server's log file

    // A libpq connection text for the superuser "postgres" over the socket.
    QString superuser(const QString& database = QStringLiteral("postgres")) const;
    // Runs the script's "halt", "halt-now", "resume" or "restart"; false
    // when it failed.
    bool run(const QString& command) const;
};

// The private server, or nullopt with the reason in `why` (no fixture, no
// PostgreSQL installed...).
std::optional<PrivateServer> privateServer(QString* why);

// For a test that runs its PostgreSQL cases there: points PHARMACY_TEST_PG at
// the private server's superuser (so TestDatabase makes its database and its
// program role there).  Returns the reason to skip, empty when all is set.
QString usePrivateServer();

}  // namespace testsupport

// Test main of a test whose PostgreSQL cases run on the private server: a
// PostgreSQL run without it is skipped (exit 77) with the reason.
#define PHARMACY_PRIVATE_PG_TEST_MAIN(TestClass)                                                             \
    int main(int argc, char** argv) {                                                                        \
        QApplication app(argc, argv);                                                                        \
        ui::useProgramFont();                                                                                \
        if (testsupport::backend() == db::Backend::PostgreSQL) {                                             \
            const QString why = testsupport::usePrivateServer();                                             \
            if (!why.isEmpty()) {                                                                            \
                std::fprintf(stderr, "SKIP: no PostgreSQL server of the tests' own: %s\n", qPrintable(why)); \
                return 77;                                                                                   \
            }                                                                                                \
        }                                                                                                    \
        TestClass tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
