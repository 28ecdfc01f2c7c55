// An installation on PostgreSQL (a server of the tests' own, whose
// superuser makes roles): the owner's commands whose COMMIT's answer is
// lost, the owner and program roles and what the program role may not do,
// what the server refused when it refuses a log-on or a right, and an
// upgrade's failure told in its own words.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <thread>

#include "hospitaldb/Database.h"
#include "hospitaldb/Schema.h"
#include "platform/base/AppError.h"
#include "platform/base/PasswordCipher.h"
#include "platform/db/SchemaVersion.h"
#include "platform/libraries/LogOnDialog.h"
#include "tests/hospitaldb/InstallationFixture.h"
#include "tests/support/CuttingProxy.h"
#include "tests/support/PasswordChecks.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/StorageFaults.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

using namespace testsupport;
using namespace installation;

class TestInstallationServer : public QObject, protected InstallationFixture {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { start(); }
    void cleanupTestCase() { finish(); }

    // Each command that changes the databases, its COMMIT's answer lost on
    // the way back from the server (a relay cuts the connection): it looks
    // whether its change is on file and says which, and it is safe to run
    // again.  The answer lost after the server committed: on file, told,
    // exit 0.  The COMMIT cut before it reached the server: nothing kept,
    // exit 1.  The answer lost and the server out of reach from then on:
    // not known, exit 1 (and the change is there, as the server committed
    // it).  Each command is then run again with the server back.
    void aLostCommitAnswerIsSettled_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("cut");        // "answer lost", "never arrived", "server gone"
        QTest::addColumn<int>("againExitCode");  // the same command run again afterwards
        QTest::addColumn<QString>("done");       // what the command says it made
        const QList<std::tuple<const char*, QStringList, int, QString>> verbs = {
            {"init", {"init"}, 1, "Created empty hospital databases"},
            {"demo", {"demo"}, 1, "Created the demo hospital"},
            {"upgrade", {"upgrade"}, 0, "Upgraded the hospital databases from schema version"},
            {"grant", {"grant", "{program}"}, 0, "may now work in"},
            {"add-employee",
             {"add-employee", "1010", "--name", "Pedro T. Ramos", "--password", "Pedro-1"},
             0,
             "Employee 1010 (Pedro T. Ramos) may log on, rights: none."},
            {"unlock", {"unlock", "1001"}, 0, "Employee 1001 may try a password again at once."},
        };
        for (const auto& [verb, args, again, done] : verbs)
            for (const char* cut : {"answer lost", "never arrived", "server gone"})
                QTest::addRow("%s, %s", verb, cut) << args << QString::fromLatin1(cut) << again << done;
    }
    void aLostCommitAnswerIsSettled() {
        QFETCH(QStringList, args);
        QFETCH(QString, cut);
        QFETCH(int, againExitCode);
        QFETCH(QString, done);
        if (!onPostgreSQL()) QSKIP("an answer is lost on its way from a server");
        const QString verb = args.first();
        QVERIFY2(!tdb->programRole().isEmpty(), "the tests run as the owner");
        args.replaceInStrings(QStringLiteral("{program}"), tdb->programRole());

        // The place: empty for the commands that make the databases, else a
        // hospital made now (marked a version older for the upgrade), with
        // the employee unlock lets try again.
        db::ConnectionSettings place = tdb->emptyPlace();
        if (verb != QLatin1String("init") && verb != QLatin1String("demo")) {
            auto owner = hospitaldb::create(place);
            hospitaldb::Employee e;
            e.id = QStringLiteral("1001");
            e.name = QStringLiteral("Maria L. Santos");
            e.password = QStringLiteral("PHARMA");
            hospitaldb::addEmployee(*owner, e, TestDatabase::cipherKey(), TestDatabase::cipherSeed());
            if (verb == QLatin1String("upgrade"))
                db::schema_version::write(*owner, hospitaldb::kSchemaVersion - 1);
        }
        const auto onFile = [&] {
            auto c = db::Connection::open(place);
            if (verb == QLatin1String("init") || verb == QLatin1String("demo"))
                return c->scalar(
                            QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname = 'inventory'"))
                           .toInt() == 1;
            if (verb == QLatin1String("upgrade"))
                return db::schema_version::stored(*c) == hospitaldb::kSchemaVersion;
            if (verb == QLatin1String("grant"))
                return c
                    ->scalar(QStringLiteral("SELECT has_schema_privilege(?, 'inventory', 'USAGE')"),
                             {tdb->programRole()})
                    .toBool();
            if (verb == QLatin1String("add-employee"))
                return c->scalar(
                            QStringLiteral("SELECT COUNT(*) FROM password.tbpasswordmain WHERE EmployeeId = "
                                           "'1010'"))
                           .toInt() == 1;
            return c->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Employee = '1001' AND Reason = "
                                            "'unlocked'")
                                 .arg(hospitaldb::kPasswordCheckClears))
                       .toInt() > 0;
        };
        QVERIFY(!onFile());

        CuttingProxy proxy(place.host, place.port);
        db::ConnectionSettings via = place;
        via.host = QStringLiteral("127.0.0.1");
        via.port = proxy.port();
        const QString ini = path(QStringLiteral("lost-%1.ini").arg(place.databaseName));
        via.save(ini);
        if (cut == QLatin1String("never arrived"))
            proxy.cutBefore("COMMIT");
        else
            proxy.cutAfterAnswerTo("COMMIT", cut == QLatin1String("server gone"));
        const Tool t = tool(ini, args);
        QCOMPARE(proxy.cuts(), 1);
        if (cut == QLatin1String("answer lost")) {
            QVERIFY2(t.exitCode == 0, qPrintable(t.output));
            QVERIFY2(t.output.startsWith(QStringLiteral(
                         "The connection to the hospital database was lost as the change was being "
                         "committed, and only its answer was lost: the change is on file.\n")),
                     qPrintable(t.output));
            QVERIFY2(t.output.contains(done), qPrintable(t.output));
            QVERIFY(onFile());
        } else if (cut == QLatin1String("never arrived")) {
            QCOMPARE(t.exitCode, 1);
            QVERIFY2(
                t.output.startsWith(QStringLiteral(
                    "pharmacy-db: The connection to the hospital database was lost as the change was being "
                    "committed, before the database had it: nothing of it was kept.  It is safe to run the "
                    "command again.")),
                qPrintable(t.output));
            QVERIFY2(!t.output.contains(done), qPrintable(t.output));
            QVERIFY(!onFile());
        } else {
            QCOMPARE(t.exitCode, 1);
            QVERIFY2(
                t.output.startsWith(QStringLiteral(
                    "pharmacy-db: The connection to the hospital database was lost as the change was being "
                    "committed, and the database could not be asked afterwards, so it is not known whether "
                    "the change is on file.  Run the command again once the database can be reached: it is "
                    "safe to repeat, and leaves what is on file as it is.")),
                qPrintable(t.output));
            QVERIFY(onFile());
        }

        // Run again, the server in reach: it makes what is not on file yet,
        // and leaves the rest.
        proxy.refuseNew(false);
        const Tool again = tool(ini, args);
        QCOMPARE(again.exitCode, cut == QLatin1String("never arrived") ? 0 : againExitCode);
        QVERIFY(onFile());
        QCOMPARE(proxy.cuts(), 1);
    }

    // ---- PostgreSQL: roles and what the server refuses.

    // The program role works in the rows and reads the password table but
    // its passwords, and may do nothing else there.
    void theProgramRoleMayNotChangeWhatItDoesNotOwn_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("read a password") << "SELECT Password FROM password.tbpasswordmain";
        QTest::newRow("read every column") << "SELECT * FROM password.tbpasswordmain";
        QTest::newRow("decipher a password") << "SELECT password.pharmacy_decipher('8A 1', 'KEY')";
        QTest::newRow("write a password") << "UPDATE password.tbpasswordmain SET Password = 'x'";
        QTest::newRow("enter an employee")
            << "INSERT INTO password.tbpasswordmain (EmployeeId, departmentid) VALUES ('9', '15')";
        QTest::newRow("remove the employees") << "DELETE FROM password.tbpasswordmain";
        QTest::newRow("change the schema version") << "UPDATE Inventory.pharmacy_schema SET version = 1";
        QTest::newRow("make a table") << "CREATE TABLE Inventory.tbOwn (a INTEGER)";
        QTest::newRow("drop a table") << "DROP TABLE Inventory.tbPharmaSwitch";
        QTest::newRow("alter a table") << "ALTER TABLE Inventory.tbPharmaSwitch ADD COLUMN b INTEGER";
        QTest::newRow("empty a table") << "TRUNCATE Inventory.tbInvStockcard";
        QTest::newRow("make a schema") << "CREATE SCHEMA own";
    }
    void theProgramRoleMayNotChangeWhatItDoesNotOwn() {
        QFETCH(QString, sql);
        if (!onPostgreSQL()) QSKIP("roles are PostgreSQL's");
        QVERIFY2(!tdb->programRole().isEmpty(), "the tests run as the owner");
        db::Connection& program = tdb->connection();
        const auto [message, number] = failureOf([&] { program.execute(sql); });
        QVERIFY2(number == dbErrPermission || message.contains(QStringLiteral("must be owner")),
                 qPrintable(message));
        // What the program does is allowed.
        program.execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('9', 1)"));
        program.execute(QStringLiteral("INSERT INTO Patient_Data.tbHospitalInfo (Company) VALUES ('H')"));
        program.scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbpasswordmain"));
        program.query(
            QStringLiteral("SELECT EmployeeId, Name, Position, Right_Code1 FROM password.tbpasswordmain"));
        program.execute(QStringLiteral("DELETE FROM Inventory.tbPharmaSwitch"));
        program.execute(QStringLiteral("DELETE FROM Patient_Data.tbHospitalInfo"));
    }

    // The owner's commands run with a workstation's settings say so, in
    // their own words, first and alone (no warning of the server's before
    // it, as granting rights the role cannot give would print one per
    // table), and change nothing.
    void aWorkstationsSettingsAreToldAlone_data() {
        QTest::addColumn<QStringList>(
            "args");  // the program role's name: "{program}"; the owner's: "{owner}"
        QTest::newRow("unlock") << QStringList{"unlock", "PH05"};
        QTest::newRow("grant the program role") << QStringList{"grant", "{program}"};
        QTest::newRow("grant the owner role") << QStringList{"grant", "{owner}"};
        QTest::newRow("grant a role nobody has") << QStringList{"grant", "nobody_here"};
    }
    void aWorkstationsSettingsAreToldAlone() {
        QFETCH(QStringList, args);
        if (!onPostgreSQL()) QSKIP("roles are PostgreSQL's");
        QVERIFY2(!tdb->programRole().isEmpty(), "the tests run as the owner");
        resetWithEmployee(QStringLiteral("PH05"), QStringLiteral("Ana Uy"), QStringLiteral("Boss 5"));
        args.replaceInStrings(QStringLiteral("{program}"), tdb->programRole());
        args.replaceInStrings(QStringLiteral("{owner}"), tdb->ownerSettings().user);
        const QString program = path(QStringLiteral("workstation.ini"));
        tdb->settings().save(program);
        const auto rights = [&] {
            return tdb->owner()
                .scalar(QStringLiteral("SELECT string_agg(privilege_type, ',' ORDER BY privilege_type) FROM "
                                       "information_schema.role_table_grants WHERE grantee = ?"),
                        {tdb->programRole()})
                .toString();
        };
        const QString before = rights();
        const Tool t = tool(program, args);
        QCOMPARE(t.exitCode, 1);
        QCOMPARE(t.output.trimmed(),
                 QStringLiteral("pharmacy-db: The hospital databases in %1 belong to the role %2, but the "
                                "settings name the role %3 (a workstation's settings).  Run it again with "
                                "the owner's settings file (pharmacy-db --settings FILE); see the owner's "
                                "guide, docs/owner-guide.md.")
                     .arg(tdb->ownerSettings().databaseName, tdb->ownerSettings().user, tdb->programRole()));
        QCOMPARE(rights(), before);
    }

    // Where the right to connect to the database is not every role's (taken
    // from PUBLIC, a usual hardening), grant gives it to the program role
    // when the owner role owns the database, and otherwise names the
    // statement its owner must run; check, as the program role, names it
    // too.  Afterwards the program role works.
    void theRightToConnectIsGivenOrNamed_data() {
        QTest::addColumn<bool>("ownersDatabase");
        QTest::newRow("the owner role's database") << true;
        QTest::newRow("the superuser's database") << false;
    }
    void theRightToConnectIsGivenOrNamed() {
        QFETCH(bool, ownersDatabase);
        if (!onPostgreSQL()) QSKIP("roles are PostgreSQL's");
        QVERIFY2(!tdb->programRole().isEmpty(), "the tests run as the owner");
        const QString database = QStringLiteral("connect_%1_%2")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(ownersDatabase ? 1 : 2);
        // An owner role as an installation has it: no superuser.
        superuser(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        superuser(QStringLiteral(
            "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'connect_owner_t') THEN "
            "CREATE ROLE connect_owner_t LOGIN PASSWORD 'Owner-pw-1'; END IF; END $$"));
        superuser(QStringLiteral("CREATE DATABASE %1 OWNER connect_owner_t").arg(database));
        db::ConnectionSettings owner =
            overTcp(QStringLiteral("connect_owner_t"), QStringLiteral("Owner-pw-1"), database);
        db::ConnectionSettings program = tdb->settings();
        program.databaseName = database;
        const QString ownerIni = path(QStringLiteral("connect-owner.ini"));
        const QString programIni = path(QStringLiteral("connect-program.ini"));
        owner.save(ownerIni);
        program.save(programIni);
        Tool t = tool(ownerIni, {QStringLiteral("init")});
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        superuser(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC").arg(database));
        // The superuser's database: its superuser lets the owner role in,
        // and gives it no right to let others in.
        if (!ownersDatabase) {
            superuser(QStringLiteral("ALTER DATABASE %1 OWNER TO CURRENT_USER").arg(database));
            superuser(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO connect_owner_t").arg(database));
        }
        const QString statement =
            QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(database, tdb->programRole());

        t = tool(programIni, {QStringLiteral("check")});
        QCOMPARE(t.exitCode, 1);
        QVERIFY2(t.output.contains(QStringLiteral("may not connect to the database %1").arg(database)) &&
                     t.output.contains(statement) &&
                     t.output.contains(QStringLiteral("grant %1").arg(tdb->programRole())),
                 qPrintable(t.output));

        t = tool(ownerIni, {QStringLiteral("grant"), tdb->programRole()});
        if (ownersDatabase) {
            QVERIFY2(t.exitCode == 0 && t.output.contains(QStringLiteral("may now work")),
                     qPrintable(t.output));
        } else {
            QCOMPARE(t.exitCode, 1);
            QVERIFY2(t.output.contains(QStringLiteral("Have them run: %1;").arg(statement)) &&
                         !t.output.contains(QStringLiteral("may now work")),
                     qPrintable(t.output));
            t = tool(programIni, {QStringLiteral("check")});
            QVERIFY2(t.exitCode == 1 && t.output.contains(statement), qPrintable(t.output));
            superuser(statement);
        }
        t = tool(programIni, {QStringLiteral("check")});
        QVERIFY2(t.exitCode == 0 && t.output.contains(QStringLiteral("ready")), qPrintable(t.output));
        superuser(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
    }

    // A server that refuses a log-on says so, and says what to do; it is
    // not "unreachable".
    void aRefusedLogOnIsNamed_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("words");
        QTest::newRow("wrong password") << "not-it"
                                        << "the password is missing or wrong";
        QTest::newRow("no password") << ""
                                     << "the password is missing or wrong";
    }
    void aRefusedLogOnIsNamed() {
        QFETCH(QString, password);
        QFETCH(QString, words);
        if (!onPostgreSQL()) QSKIP("a server refuses log-ons on PostgreSQL");
        superuser(QStringLiteral(
            "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'clerk_t') THEN "
            "CREATE ROLE clerk_t LOGIN PASSWORD 'right-one'; END IF; END $$"));
        const db::ConnectionSettings s =
            overTcp(QStringLiteral("clerk_t"), password, QStringLiteral("postgres"));
        const QString why = failureOf([&] { db::Connection::open(s); }).first;
        QVERIFY2(why.contains(words) && !why.contains(QStringLiteral("cannot be reached")), qPrintable(why));
        QVERIFY2(!password.isEmpty() || !why.contains(QStringLiteral("right-one")), qPrintable(why));
        // The tool tells the same.
        const QString ini = path(QStringLiteral("refused.ini"));
        s.save(ini);
        const Tool t = tool(ini, {QStringLiteral("check")});
        QCOMPARE(t.exitCode, 1);
        QVERIFY2(t.output.contains(words), qPrintable(t.output));
        QVERIFY(db::Connection::open(
            overTcp(QStringLiteral("clerk_t"), QStringLiteral("right-one"), QStringLiteral("postgres"))));
    }

    // An owner role that does not own the database is told which statement
    // needed the right; the grants refuse what they must not do.
    void rightsTheOwnerLacksAreNamedWithTheStatement() {
        if (!onPostgreSQL()) QSKIP("roles are PostgreSQL's");
        superuser(QStringLiteral("CREATE ROLE owner_t LOGIN PASSWORD 'owner-pw'"));
        superuser(QStringLiteral("CREATE DATABASE notowned_t"));
        const auto [message, number] = failureOf([&] {
            hospitaldb::create(
                overTcp(QStringLiteral("owner_t"), QStringLiteral("owner-pw"), QStringLiteral("notowned_t")));
        });
        QCOMPARE(number, dbErrPermission);
        QVERIFY2(message.contains(QStringLiteral("permission denied")) &&
                     message.contains(QStringLiteral("(statement: CREATE SCHEMA Inventory)")) &&
                     message.contains(QStringLiteral("must own the database notowned_t")),
                 qPrintable(message));

        superuser(QStringLiteral("CREATE DATABASE owned_t OWNER owner_t"));
        auto owner = hospitaldb::create(
            overTcp(QStringLiteral("owner_t"), QStringLiteral("owner-pw"), QStringLiteral("owned_t")));
        QVERIFY2(
            failureOf([&] { hospitaldb::create(owner->settings()); })
                .first.contains(QStringLiteral("DROP SCHEMA inventory, patient_data, billing, build_file, "
                                               "station, password CASCADE;")),
            "the schemas to drop are named");
        QVERIFY(failureOf([&] {
                    hospitaldb::grantProgramRole(*owner, QStringLiteral("Pharmacy; DROP"));
                }).first.contains(QStringLiteral("not a role name")));
        QVERIFY(failureOf([&] {
                    hospitaldb::grantProgramRole(*owner, QStringLiteral("owner_t"));
                }).first.contains(QStringLiteral("must not be the owner role")));
        QVERIFY(failureOf([&] {
                    hospitaldb::grantProgramRole(*owner, QStringLiteral("nobody_t"));
                }).first.contains(QStringLiteral("has no role nobody_t")));
    }

    // pharmacy-db upgrade tells a failure in its own words only, whatever
    // the server or Qt's driver said on the way (the server's warning as it
    // stops at once, "Unable to free statement" after its session was
    // ended), and names a session it waits for with its address, or says
    // the address is unknown where the server shows the owner role none: a
    // connection through the server's socket, another role's session.  The
    // owner role is no superuser, as an installation's is not.
    void anUpgradeSaysWhatHappenedInItsOwnWords_data() {
        QTest::addColumn<QString>("holder");   // who holds a table the upgrade waits for
        QTest::addColumn<QString>("failure");  // what then ends the upgrade
        QTest::newRow("the owner over the server's socket; the server stops at once")
            << "socket"
            << "server stops at once";
        QTest::newRow("another role over TCP; the upgrade's session is ended") << "other role"
                                                                               << "session ended";
    }
    void anUpgradeSaysWhatHappenedInItsOwnWords() {
        QFETCH(QString, holder);
        QFETCH(QString, failure);
        if (!onPostgreSQL()) QSKIP("sessions of a PostgreSQL server");
        superuser(QStringLiteral(
            "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'upgrader_t') THEN "
            "CREATE ROLE upgrader_t LOGIN PASSWORD 'upgrader-pw'; CREATE ROLE reader_t LOGIN PASSWORD "
            "'reader-pw'; END IF; END $$"));
        const QString database = holder == QLatin1String("socket") ? QStringLiteral("upgrade_socket_t")
                                                                   : QStringLiteral("upgrade_other_t");
        superuser(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        superuser(QStringLiteral("CREATE DATABASE %1 OWNER upgrader_t").arg(database));
        const db::ConnectionSettings owner =
            overTcp(QStringLiteral("upgrader_t"), QStringLiteral("upgrader-pw"), database);
        {
            auto c = hospitaldb::create(owner);
            c->execute(QStringLiteral("GRANT USAGE ON SCHEMA Inventory TO reader_t"));
            c->execute(QStringLiteral("GRANT SELECT ON Inventory.tbInvent TO reader_t"));
            db::schema_version::write(*c, hospitaldb::kSchemaVersion - 1);
        }
        const QString ini = path(QStringLiteral("upgrader.ini"));
        owner.save(ini);

        db::ConnectionSettings held = owner;
        if (holder == QLatin1String("socket")) {
            held.host = server->socket;
        } else {
            held.user = QStringLiteral("reader_t");
            held.password = QStringLiteral("reader-pw");
        }
        auto session = std::make_unique<RawSession>(held, QStringLiteral("report-tool"));
        session->run(QStringLiteral("BEGIN"));
        session->run(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvent"));
        const QString process = session->run(QStringLiteral("SELECT pg_backend_pid()")).toString();

        Tool run;
        std::thread upgrading([&] { run = tool(ini, {QStringLiteral("upgrade")}); });
        // Once the upgrade waits for the session's table, it is ended.
        int waiting = 0;
        {
            auto watch =
                db::Connection::open(db::ConnectionSettings::fromPostgresConnInfo(server->superuser()));
            QElapsedTimer time;
            time.start();
            while (waiting == 0 && time.elapsed() < 60000) {
                QThread::msleep(50);
                waiting = watch
                              ->scalar(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = ? "
                                                      "AND wait_event_type = 'Lock'"),
                                       {database})
                              .toInt();
            }
            if (waiting != 0 && failure == QLatin1String("session ended"))
                watch->execute(QStringLiteral("SELECT pg_terminate_backend(?)"), {waiting});
        }
        bool resumed = true;
        if (waiting != 0 && failure == QLatin1String("server stops at once"))
            resumed = server->run(QStringLiteral("halt-now")) && server->run(QStringLiteral("resume"));
        upgrading.join();
        session.reset();
        tdb->reset();
        QVERIFY(waiting != 0);
        QVERIFY(resumed);

        QCOMPARE(run.exitCode, 1);
        const QStringList lines = run.output.trimmed().split(QLatin1Char('\n'));
        QVERIFY2(lines.size() == 2, qPrintable(run.output));
        QCOMPARE(lines.at(0),
                 QStringLiteral("The upgrade waits for a session that uses the hospital databases and is no "
                                "workstation of the program: report-tool (role %1, address unknown, server "
                                "process %2).  It goes on once it ends what it is doing (its transaction); "
                                "Ctrl+C stops the upgrade and changes nothing.")
                     .arg(held.user, process));
        QVERIFY2(
            lines.at(1).startsWith(QStringLiteral("pharmacy-db: The connection to the hospital database "
                                                  "was ")) &&
                lines.at(1).endsWith(QStringLiteral("  Nothing was upgraded: the hospital databases in %1 "
                                                    "on 127.0.0.1 were left at schema version %2, as "
                                                    "they were.")
                                         .arg(database)
                                         .arg(hospitaldb::kSchemaVersion - 1)),
            qPrintable(run.output));
        superuser(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database));
    }
};

PHARMACY_PRIVATE_PG_TEST_MAIN(TestInstallationServer)

#include "tst_installationserver.moc"
