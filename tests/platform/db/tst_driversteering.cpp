// Qt's PostgreSQL driver is steered by two of libpq's functions that the
// program defines itself (DriverHandover.cpp), which the driver's plugin
// must find before libpq's own: PQconnectdb, through which the driver takes
// the session the program opened, and PQgetResult, through which its waits
// for an answer serve the windows.  Nothing but the order in which the
// dynamic linker finds symbols makes them the ones called, so this is
// checked on the test program as it is linked, the way the program is:
// should Qt, libpq or the link change so that libpq's own are called, these
// fail.

#include <QApplication>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <functional>
#include <optional>

#include <libpq-fe.h>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/DriverHandover.h"
#include "platform/db/LibPq.h"
#include "platform/db/ServerWait.h"
#include "tests/platform/db/TableHeld.h"
#include "tests/support/TestSupport.h"

using testsupport::TestDatabase;

namespace {

// libpq's connection string of `s`, the session's own settings.
QByteArray connectionInfo(const db::ConnectionSettings& s) {
    const auto quoted = [](QString v) {
        v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('\''), QStringLiteral("\\'"));
        return QLatin1Char('\'') + v + QLatin1Char('\'');
    };
    QStringList parts;
    if (!s.host.isEmpty()) parts << QStringLiteral("host=") + quoted(s.host);
    if (s.port > 0) parts << QStringLiteral("port=%1").arg(s.port);
    parts << QStringLiteral("dbname=") + quoted(s.databaseName) << QStringLiteral("user=") + quoted(s.user);
    if (!s.password.isEmpty()) parts << QStringLiteral("password=") + quoted(s.password);
    return parts.join(QLatin1Char(' ')).toUtf8();
}

// The libpq connection a Qt database's driver works on.
PGconn* sessionOf(const QSqlDatabase& database) {
    const QVariant handle = database.driver()->handle();
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0)
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

using Statement = std::function<void(db::Connection&)>;

}  // namespace

Q_DECLARE_METATYPE(Statement)

class TestDriverSteering : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    db::Connection& c() { return tdb->connection(); }

    // The server the tests run on, as PHARMACY_TEST_PG names it: a
    // connection of the program's own needs the program's PQconnectdb to
    // open at all, so the first test works without one.
    static db::ConnectionSettings server() {
        return db::ConnectionSettings::fromPostgresConnInfo(qEnvironmentVariable("PHARMACY_TEST_PG"));
    }

    // A Qt database of the driver's, with the server's settings, as the
    // connection makes one before it opens.
    static QSqlDatabase driverDatabase(const QString& name) {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        const db::ConnectionSettings s = server();
        d.setHostName(s.host);
        if (s.port > 0) d.setPort(s.port);
        d.setDatabaseName(s.databaseName);
        d.setUserName(s.user);
        d.setPassword(s.password);
        return d;
    }

private Q_SLOTS:
    void initTestCase() {
        if (testsupport::backend() != db::Backend::PostgreSQL) QSKIP("Qt's PostgreSQL driver");
    }
    void cleanupTestCase() { tdb.reset(); }

    // PQconnectdb: while a DriverHandover lives, the driver's open() takes
    // the session the program opened rather than connecting by itself; any
    // other call (none handed over) connects as libpq's own does.
    void theDriverTakesTheSessionTheProgramOpened() {
        const db::LibPq& pq = db::LibPq::get();
        PGconn* opened = pq.connectdb(connectionInfo(server()).constData());
        QVERIFY(opened);
        auto finished = qScopeGuard([&] { pq.finish(opened); });
        QCOMPARE(pq.status(opened), CONNECTION_OK);

        const QString name = QUuid::createUuid().toString();
        const auto removed = qScopeGuard([&] { QSqlDatabase::removeDatabase(name); });
        {
            QSqlDatabase d = driverDatabase(name);
            bool taken = false;
            {
                db::DriverHandover handover(opened);
                QVERIFY(d.open());
                taken = handover.taken();
            }
            QVERIFY2(taken,
                     "the driver connected by itself: the program's PQconnectdb is not the one it calls");
            // The driver's now, closed with it.
            finished.dismiss();
            QCOMPARE(sessionOf(d), opened);
            QSqlQuery q(d);
            QVERIFY(q.exec(QStringLiteral("SELECT 6 * 7")) && q.next());
            QCOMPARE(q.value(0).toInt(), 42);
            q.finish();
            d.close();
        }

        // With nothing handed over, the driver connects as it would alone.
        const QString alone = QUuid::createUuid().toString();
        const auto removedAlone = qScopeGuard([&] { QSqlDatabase::removeDatabase(alone); });
        {
            QSqlDatabase d = driverDatabase(alone);
            QVERIFY2(d.open(), qPrintable(d.lastError().text()));
            QVERIFY(sessionOf(d));
            QSqlQuery q(d);
            QVERIFY(q.exec(QStringLiteral("SELECT 6 * 7")) && q.next());
            QCOMPARE(q.value(0).toInt(), 42);
            q.finish();
            d.close();
        }
    }

    // PQgetResult: a statement of the session's that waits for its answer
    // on the window's thread is answered there, and meanwhile the windows
    // are served (the wait is told once it has lasted a moment), only when
    // the driver's waits come to the program's PQgetResult; with libpq's
    // own they would block where they are, telling nothing.  Both kinds of
    // wait: the driver's own for an answer, and libpq's inside PQexec (the
    // driver prepares a statement so, here on a table another session
    // holds).
    void theDriversWaitsComeToTheProgram_data() {
        QTest::addColumn<Statement>("statement");
        QTest::addColumn<bool>("tableHeld");
        QTest::newRow("the driver's wait for an answer") << Statement([](db::Connection& c) {
            QCOMPARE(c.scalar(QStringLiteral("SELECT 42 FROM pg_sleep(?)"), {1.0}).toInt(), 42);
        }) << false;
        QTest::newRow("libpq's wait inside PQexec") << Statement([](db::Connection& c) {
            QCOMPARE(
                c.scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaSwitch WHERE IDKey <> ?"),
                         {QStringLiteral("A")})
                    .toInt(),
                0);
        }) << true;
    }
    void theDriversWaitsComeToTheProgram() {
        QFETCH(Statement, statement);
        QFETCH(bool, tableHeld);
        if (!tdb) {
            try {
                tdb = std::make_unique<TestDatabase>();
            } catch (const AppError& e) {
                QFAIL(qPrintable(e.description()));
            }
        }
        bool told = false;
        db::ServerWait::setIndicator([&](bool waiting) { told = told || waiting; });
        const auto untold = qScopeGuard([] { db::ServerWait::setIndicator({}); });
        // Another session holds the table for a second from when it has it.
        std::optional<testsupport::TableHeld> held;
        if (tableHeld) held.emplace(*tdb, QStringLiteral("Inventory.tbPharmaSwitch"), 1000);
        const int handed = db::ServerWait::handedOver();
        statement(c());
        // Answered where it was asked, not on another thread.
        QCOMPARE(db::ServerWait::handedOver() - handed, 0);
        QVERIFY2(
            told,
            "the windows were not served while the driver waited: the program's PQgetResult is not the one "
            "it calls");
    }
};

QTEST_MAIN(TestDriverSteering)
#include "tst_driversteering.moc"
