// Creating, opening and refusing hospital databases, on the backend this run
// tests, and the settings file they are found by.

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "hospitaldb/Database.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/Upgrade.h"
#include "hospitaldb/demo/Demo.h"
#include "platform/base/AppError.h"
#include "platform/base/PasswordCipher.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaVersion.h"
#include "platform/libraries/LogOnDialog.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

using testsupport::TestDatabase;

namespace {

// Runs the administration tool, whose path the build supplies as PHARMACY_DB_TOOL, and returns
// what it printed. The exit code is written without a check, so exitCode must not be null.
QString runTool(const QStringList& args, int* exitCode) {
    const testsupport::ToolRun run = testsupport::runProgram(QStringLiteral(PHARMACY_DB_TOOL), args);
    *exitCode = run.exitCode;
    return run.output;
}

// Writes the text as pharmacy.ini in the given folder, replacing an earlier one. The file is
// flushed and closed when f goes out of scope, so a caller can load it at once. It lasts as long
// as dir does.
QString writeIni(const QTemporaryDir& dir, const QString& body) {
    const QString path = dir.filePath(QStringLiteral("pharmacy.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(body.toUtf8());
    return path;
}

// Turns an expected failure into text the tests can compare. Only AppError is caught; other
// exceptions go on to the caller. If nothing is thrown the result is "<no error>", which matches
// none of the expected messages, so an operation that wrongly succeeds fails its test and shows
// why.
QString describeFailure(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        return e.description();
    }
    return QStringLiteral("<no error>");
}

}  // namespace

// Exercises the life of a hospital database: creation, opening, upgrade, the demo data, the
// settings file and the command-line tool. One TestDatabase is made at the start and shared by the
// tests, with no reset between them. Tests that need a broken, older or half-made database build
// it in an emptyPlace() of its own and leave the shared one alone. Most failures are checked
// through describeFailure(), by the words the user would read. Upgrade tests create a present-day
// database, turn it back into the older one and then upgrade it.
class TestHospitalDb : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;

private Q_SLOTS:
    void initTestCase() { tdb = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { tdb.reset(); }

    // Counting does two checks at once: a missing table makes the query fail, and a new database
    // must hold no rows. Qt Test runs the slots in the order declared, so this has to stay ahead
    // of the test that loads the demo data.
    void everyTableOfTheSchemaExists() {
        for (const hospitaldb::Table& t : hospitaldb::Schema::instance().tables()) {
            const QVariant n = tdb->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + t.qualifiedName());
            QCOMPARE(n.toInt(), 0);
        }
        QCOMPARE(db::schema_version::stored(tdb->connection()), hospitaldb::kSchemaVersion);
    }

    void createRefusesAPlaceThatHoldsDatabases() {
        // The shared database already lives at these settings, so creating there again must be
        // refused. The check that follows makes sure the refusal did not remove it.
        const QString why = describeFailure([&] { hospitaldb::create(tdb->settings()); });
        QVERIFY2(why.contains(QStringLiteral("already holds")), qPrintable(why));
        QVERIFY(hospitaldb::exists(tdb->settings()));
    }

    void aFailedCreationLeavesNothingBehind() {
        const db::ConnectionSettings place = tdb->emptyPlace();
        const QString why = describeFailure([&] {
            // The callback runs once the tables are there, since it can insert into one. It writes
            // a row before it throws, so there is something to undo, and its own message must come
            // out unchanged.
            hospitaldb::create(place, [](db::Connection& c) {
                c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('1', 1)"));
                throw AppError(QStringLiteral("demo"), QStringLiteral("disk full"));
            });
        });
        QCOMPARE(why, QStringLiteral("disk full"));
        QVERIFY(!hospitaldb::exists(place));
        // And the place can be used afterwards.
        auto c = hospitaldb::create(place);
        QCOMPARE(db::schema_version::stored(*c), hospitaldb::kSchemaVersion);
    }

    // Databases of another version are refused with what to do, not opened
    // to run slowly or fail later: an earlier release's are upgraded, a
    // later release's need its program.
    void openRefusesAnotherSchemaVersion_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("advice");
        // Both cases are counted from the present version, so they need no change when it goes up.
        // The messages name the stored version first and the needed one second.
        const int v = hospitaldb::kSchemaVersion;
        QTest::newRow("the version before")
            << v - 1
            << QStringLiteral(" has schema version %1, but this program needs version %2.  Bring it up to date "
                              "with \"pharmacy-db upgrade\" (see \"Upgrading\" in docs/owner-guide.md).")
                   .arg(v - 1)
                   .arg(v);
        QTest::newRow("a later release's")
            << v + 41
            << QStringLiteral(" has schema version %1, newer than this program knows (version %2): a later "
                              "release made or upgraded it.  Use the program of that release.")
                   .arg(v + 41)
                   .arg(v);
    }
    void openRefusesAnotherSchemaVersion() {
        QFETCH(int, version);
        QFETCH(QString, advice);
        const db::ConnectionSettings place = tdb->emptyPlace();
        {
            // The block closes this connection before the place is opened again below. Only the
            // recorded number is changed; the tables stay those of the present version, so the
            // number alone must cause the refusal.
            auto c = hospitaldb::create(place);
            db::schema_version::write(*c, version);
        }
        const QString why = describeFailure([&] { hospitaldb::open(place); });
        // Only the start and the end of the message are fixed here; what stands between them is
        // left open.
        QVERIFY2(why.startsWith(QStringLiteral("The database")) && why.endsWith(advice), qPrintable(why));
    }

    // A database of schema version 24 takes the password checks of 25 with
    // the upgrade (PostgreSQL; SQLite keeps no checks): the refusals kept,
    // the program role checking passwords as before, and the checks'
    // tables, indexes, functions and grants those of a hospital made now.
    void anUpgradeFrom24GivesTheChecksOfANewHospital() {
        if (tdb->settings().backend != db::Backend::PostgreSQL) QSKIP("the password checks of a server");
        if (tdb->programRole().isEmpty()) QSKIP("the tests run as the owner role");
        const db::ConnectionSettings place = tdb->emptyPlace();
        {
            // The block makes the version 24 database and closes the owner's connection at its
            // end, before the upgrade starts.
            auto owner = hospitaldb::create(place);
            QFile f(QFINDTESTDATA("password-checks-24.sql"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The script's statements and the version number are committed together, so the
            // database is not left with the old checks under the new number.
            db::Transaction tx(*owner);
            // The script is split at blank lines, one statement to a piece, so a statement in it
            // must not contain a blank line. A piece that starts with "--" is skipped whole,
            // including any SQL below the comment.
            for (const QString& sql : QString::fromUtf8(f.readAll()).split(QStringLiteral("\n\n"))) {
                if (sql.trimmed().startsWith(QLatin1String("--"))) continue;
                owner->execute(sql);
            }
            db::schema_version::write(*owner, 24);
            tx.commit();
            // Granted after the script has run, so that the rights are given on the tables and
            // functions it leaves behind.
            hospitaldb::grantProgramRole(*owner, tdb->programRole());
            hospitaldb::Employee e;
            e.id = QStringLiteral("1001");
            e.name = QStringLiteral("Maria L. Santos");
            e.password = QStringLiteral("PHARMA");
            hospitaldb::addEmployee(*owner, e, TestDatabase::cipherKey(), TestDatabase::cipherSeed());
            // A refusal from before the upgrade. It has to be still there afterwards, as the first
            // of the two rows counted below.
            owner->execute(QStringLiteral("INSERT INTO %1 (RefusedAt, Employee, Workstation, Reason) "
                                          "VALUES (now(), '1001', 'pharmacy/WS-24', 'wrong password')")
                               .arg(hospitaldb::kPasswordCheckRefusals));
        }

        const hospitaldb::UpgradeResult r = hospitaldb::upgrade(place);
        QCOMPARE(r.from, 24);
        QCOMPARE(r.to, hospitaldb::kSchemaVersion);

        // The same place, opened with the program role's name and password instead of the owner's,
        // so the log-on check runs with the rights the program has.
        db::ConnectionSettings asProgram = place;
        asProgram.user = tdb->settings().user;
        asProgram.password = tdb->settings().password;
        auto program = hospitaldb::open(asProgram);
        const auto check = [&](const QString& password) {
            return LogOnDialog::CheckPassword(*program, QStringLiteral("15"), QStringLiteral("1001"), password,
                                              TestDatabase::cipherKey(), TestDatabase::cipherSeed());
        };
        // The wrong password comes first and must leave a refusal; the right one after it must be
        // accepted and leave none.
        QVERIFY(!check(QStringLiteral("PHARMX")));
        QVERIFY(check(QStringLiteral("PHARMA")));
        auto owner = db::Connection::open(place);
        const db::Recordset refusals =
            owner->query(QStringLiteral("SELECT Workstation, Reason FROM %1 ORDER BY RefusedAt")
                             .arg(hospitaldb::kPasswordCheckRefusals));
        // Two rows: the one inserted before the upgrade and the one "PHARMX" caused. In order of
        // time, row 0 must show the old workstation and row 1 the new reason.
        QCOMPARE(refusals.recordCount(), 2);
        QCOMPARE(refusals.value(0, 0).toString(), QStringLiteral("pharmacy/WS-24"));
        QCOMPARE(refusals.value(1, 1).toString(), QStringLiteral("wrong password"));

        // What a hospital made now has of the checks, and the upgraded one.
        const auto described = [](db::Connection& c) {
            QStringList lines;
            for (const char* sql :
                 {"SELECT table_name || '.' || column_name || ' ' || data_type FROM information_schema.columns "
                  "WHERE table_schema = 'password' AND table_name LIKE 'pharmacy_password%' "
                  "ORDER BY table_name, ordinal_position",
                  "SELECT indexdef FROM pg_indexes WHERE schemaname = 'password' ORDER BY indexname",
                  "SELECT pg_get_functiondef(p.oid) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                  "WHERE n.nspname = 'password' ORDER BY p.proname",
                  "SELECT p.proname || ' ' || coalesce(r.rolname, 'PUBLIC') || ' ' || x.privilege_type "
                  "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                  "CROSS JOIN aclexplode(p.proacl) x LEFT JOIN pg_roles r ON r.oid = x.grantee "
                  "WHERE n.nspname = 'password' AND x.grantee <> p.proowner ORDER BY 1"}) {
                const db::Recordset rs = c.query(QString::fromLatin1(sql));
                for (int row = 0; row < rs.recordCount(); ++row) lines << rs.value(row, 0).toString();
            }
            return lines;
        };
        // The right side is the shared database, created by this run at the present version. A
        // difference means the upgrade and the creation no longer lead to the same checks, so a
        // change to one needs the other.
        QCOMPARE(described(*owner), described(tdb->owner()));
    }

    // Version 30 kept a wrong answer for an employee number nobody has, and
    // every refusal, for ever: the upgrade gives such answers the time they
    // go at (long past for most), and the policy the days refusals are
    // kept, so that the checks that follow remove them; an employee's own
    // wrong passwords, and what is not yet past its time, stay.
    void anUpgradeFrom30EndsTheRowsThatHadNoEnd() {
        if (tdb->settings().backend != db::Backend::PostgreSQL) QSKIP("the password checks of a server");
        if (tdb->programRole().isEmpty()) QSKIP("the tests run as the owner role");
        const db::ConnectionSettings place = tdb->emptyPlace();
        {
            // Takes a present-day database back to version 30: removes what came later, adds rows
            // as that version left them, then records the number. The connection closes with the
            // block.
            auto owner = hospitaldb::create(place);
            db::Transaction tx(*owner);
            // What version 30 had not.
            owner->execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN KeepRefusalDays")
                               .arg(hospitaldb::kPasswordCheckPolicy));
            owner->execute(QStringLiteral("DROP INDEX password.pharmacy_password_refusals_refused"));
            // Wrong answers as version 30 left them (no Expires), and
            // refusals.
            owner->execute(
                QStringLiteral(
                    "INSERT INTO %1 (Attempt, Employee, TxId, Issued, Answer) VALUES "
                    "('old-nobody', '9999', pg_current_xact_id(), now() - interval '2 hours', 'wrong'), "
                    "('new-nobody', '8888', pg_current_xact_id(), now() - interval '1 minute', 'wrong'), "
                    "('old-employee', '1001', pg_current_xact_id(), now() - interval '40 days', 'wrong')")
                    .arg(hospitaldb::kPasswordCheckAttempts));
            // One refusal on each side of the limit: 40 days must be too old and 29 days must not,
            // so the test holds only while kKeepRefusalDays lies between them.
            owner->execute(
                QStringLiteral("INSERT INTO %1 (RefusedAt, Employee, Workstation, Reason) VALUES "
                               "(now() - interval '40 days', '9999', 'pharmacy/WS-30', 'wrong password'), "
                               "(now() - interval '29 days', '8888', 'pharmacy/WS-30', 'wrong password')")
                    .arg(hospitaldb::kPasswordCheckRefusals));
            db::schema_version::write(*owner, 30);
            tx.commit();
            hospitaldb::grantProgramRole(*owner, tdb->programRole());
            // Employee 1001 has to exist, because that sets the "old-employee" answer apart from
            // those for 9999 and 8888, which belong to nobody.
            hospitaldb::Employee e;
            e.id = QStringLiteral("1001");
            e.name = QStringLiteral("Maria L. Santos");
            e.password = QStringLiteral("PHARMA");
            hospitaldb::addEmployee(*owner, e, TestDatabase::cipherKey(), TestDatabase::cipherSeed());
        }
        QCOMPARE(hospitaldb::upgrade(place).from, 30);

        auto owner = db::Connection::open(place);
        // The upgrade must not only add the column again but fill it with the same number of days
        // a new hospital gets.
        QCOMPARE(
            owner
                ->scalar(
                    QStringLiteral("SELECT KeepRefusalDays FROM %1").arg(hospitaldb::kPasswordCheckPolicy))
                .toInt(),
            hospitaldb::kKeepRefusalDays);
        db::ConnectionSettings asProgram = place;
        asProgram.user = tdb->settings().user;
        asProgram.password = tdb->settings().password;
        auto program = hospitaldb::open(asProgram);
        // The upgrade only marks what may go; a password check does the removing. One wrong
        // password is enough to set it off, and it adds rows of its own.
        QVERIFY(!LogOnDialog::CheckPassword(*program, QStringLiteral("15"), QStringLiteral("1001"),
                                            QStringLiteral("PHARMX"), TestDatabase::cipherKey(),
                                            TestDatabase::cipherSeed()));
        // Runs a query as the owner and returns its first column as text, one entry per row.
        const auto left = [&](const QString& sql) {
            QStringList rows;
            const db::Recordset rs = owner->query(sql);
            for (int row = 0; row < rs.recordCount(); ++row) rows << rs.value(row, 0).toString();
            return rows;
        };
        // Rows younger than 10 seconds are left out, as the check just made wrote them. Of the
        // others, "old-nobody" at two hours is gone, "new-nobody" at one minute is not yet due,
        // and "old-employee" stays although it is 40 days old.
        QCOMPARE(left(QStringLiteral("SELECT Attempt FROM %1 WHERE Issued < now() - interval '10 seconds' "
                                     "ORDER BY Attempt")
                          .arg(hospitaldb::kPasswordCheckAttempts)),
                 (QStringList{QStringLiteral("new-nobody"), QStringLiteral("old-employee")}));
        // The refusal for 9999, 40 days old, has been removed; the one for 8888, at 29 days,
        // remains.
        QCOMPARE(
            left(QStringLiteral("SELECT Employee FROM %1 WHERE RefusedAt < now() - interval '10 seconds'")
                     .arg(hospitaldb::kPasswordCheckRefusals)),
            QStringList{QStringLiteral("8888")});
    }

    void openRefusesAPlaceWithoutDatabases() {
        if (testsupport::backend() != db::Backend::SQLite) QSKIP("a folder is a SQLite place");
        QTemporaryDir dir;
        db::ConnectionSettings s = tdb->settings();
        s.dataFolder = dir.path();
        const QString why = describeFailure([&] { hospitaldb::open(s); });
        QVERIFY2(why.contains(QStringLiteral("holds no hospital database")), qPrintable(why));
        // SQLite by default creates a missing file when it is opened, so a refused opening could
        // still leave an empty Inventory.db behind. The folder must stay as it was.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Inventory.db"))));
    }

    void aDataFolderThatCannotBeMadeIsNamed() {
        if (testsupport::backend() != db::Backend::SQLite) QSKIP("a folder is a SQLite place");
        QTemporaryDir dir;
        // A plain file stands where a parent folder is needed, so "file/data" cannot be made
        // whatever rights the user running the tests has. That holds for an administrator too,
        // which removing write permission would not.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        blocker.open(QIODevice::WriteOnly);
        blocker.close();
        db::ConnectionSettings s = tdb->settings();
        s.dataFolder = dir.filePath(QStringLiteral("file/data"));
        const QString why = describeFailure([&] { hospitaldb::create(s); });
        QVERIFY2(why.contains(QStringLiteral("cannot be created")), qPrintable(why));
    }

    // An upgrade under way holds every table of the hospital databases, the
    // record of their schema version among them, until it is done: each
    // opening that reads the version (pharmacy-db's commands, the log-on's)
    // waits for it once, the connect timeout, and says so in words that
    // name that wait, not after the session's own lock wait and then that
    // one.
    void anUpgradeUnderWayIsToldAfterTheWaitItsWordsName_data() {
        QTest::addColumn<bool>("tool");
        QTest::newRow("pharmacy-db's opening") << true;
        QTest::newRow("the log-on's opening") << false;
    }
    void anUpgradeUnderWayIsToldAfterTheWaitItsWordsName() {
        QFETCH(bool, tool);
        if (testsupport::backend() != db::Backend::PostgreSQL) QSKIP("an upgrade holds a server's tables");
        constexpr int kLimit = 2;
        db::Connection::setConnectTimeout(kLimit);
        // The timeout is set for the whole process, not for one connection. The guard puts it back
        // to 10 on every way out, including a failed check that returns early, so later tests do
        // not run with 2 seconds.
        const auto restore = qScopeGuard([] { db::Connection::setConnectTimeout(10); });
        db::Connection& upgrade = tdb->owner();
        QStringList tables;
        // Lists the tables of the hospital schemas from the server's catalogue. The names are put
        // in lower case because PostgreSQL stores unquoted names that way.
        upgrade.forEach(QStringLiteral("SELECT schemaname || '.' || tablename FROM pg_tables WHERE "
                                       "schemaname = ANY (string_to_array(?, ',')) ORDER BY 1"),
                        {db::hospitalDatabases().join(QLatin1Char(',')).toLower()},
                        [&](const db::Row& r) { tables << r.text(0); });
        // The version record must be among the locked tables. If it were not, the opening would
        // find nothing to wait for and the test would prove nothing.
        QVERIFY(tables.contains(QStringLiteral("inventory.pharmacy_schema")));
        // Plays the part of a running upgrade. ACCESS EXCLUSIVE blocks even plain reads, and the
        // locks last until this transaction ends, so the opening in between must run on another
        // connection.
        db::Transaction held(upgrade);
        upgrade.execute(
            QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(tables.join(QStringLiteral(", "))));
        QElapsedTimer waited;
        waited.start();
        const QString why = describeFailure([&] {
            // The tool's way is one call. The log-on's way takes its steps singly: connect, keep
            // an OpeningStatements object alive, then require the version. That object has to stay
            // in scope while the version is read.
            if (tool) {
                hospitaldb::open(tdb->settings());
            } else {
                auto c = db::Connection::open(tdb->settings());
                db::Connection::OpeningStatements opening(*c);
                db::schema_version::require(*c, hospitaldb::kSchemaVersion);
            }
        });
        // Read before the rollback, so that the time to release the locks is not counted. The
        // rollback in turn comes before the checks, which may return early.
        const qint64 ms = waited.elapsed();
        held.rollback();
        QVERIFY2(
            why.startsWith(QStringLiteral(
                "The hospital databases are being upgraded (the record of their schema version is held by "
                "another session of the server, which had not let it go after 2 seconds)")),
            qPrintable(why));
        // Logged on success too, so that a wait creeping towards the limit can be seen before the
        // check fails.
        qInfo("told after %lld ms", ms);
        // That wait, and the server's answer: not a lock wait of the
        // session's own (15 seconds) before it.
        QVERIFY2(ms >= kLimit * 1000 - 250 && ms < (kLimit + 3) * 1000, qPrintable(QString::number(ms)));
    }

    // Builds its settings from nothing instead of from the shared database, so it runs the same
    // whichever backend is tested.
    void anUnreachableServerIsNamed() {
        db::ConnectionSettings s;
        s.backend = db::Backend::PostgreSQL;
        s.host = QStringLiteral("127.0.0.1");
        s.port = 1;  // nothing listens there
        s.databaseName = QStringLiteral("pharmacy");
        s.user = QStringLiteral("nobody");
        const QString why = describeFailure([&] { hospitaldb::open(s); });
        QVERIFY2(why.contains(QStringLiteral("cannot be reached")), qPrintable(why));
    }

    void demoHospitalHasSettingsAndUsersWithEncipheredPasswords() {
        // Earlier tests share this database, so it is emptied first; the exact counts below hold
        // only for the demo data alone.
        tdb->reset();
        tdb->loadDemo();
        db::Connection& c = tdb->connection();
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Patient_Data.tbHospitalInfo")).toInt(), 1);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbHospitalInfo")).toInt(), 1);
        for (const auto& u : hospitaldb::demo::users()) {
            // Read through the owner's connection, because the program role may not read the
            // password column.
            const QString stored = tdb->owner()
                                       .scalar(QStringLiteral("SELECT Password FROM password.tbpasswordmain "
                                                              "WHERE EmployeeId = ? AND departmentid = '15'"),
                                               {QString::fromLatin1(u.employeeId)})
                                       .toString();
            // Two checks: the stored text is not the plain password, and deciphering it with the
            // test key and seed gives that password back. The first alone would pass for any
            // garbage.
            QVERIFY(stored != QString::fromLatin1(u.password));
            QCOMPARE(modEncryption::PasswordCipher(QStringLiteral("D"), TestDatabase::cipherKey(), stored,
                                                   TestDatabase::cipherSeed()),
                     QString::fromLatin1(u.password));
        }
        // A supervisor can approve; the pharmacist cannot.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbpasswordmain WHERE Right_Code1 = 'A' "
                                         "AND Right_Code2 = 'S'"))
                     .toInt(),
                 1);
    }

    // Each file has one thing wrong that its message must name. Where a later check could also
    // complain, the rest is filled in: "no folder", for one, has a valid key and seed.
    void settingsFileProblemsAreNamed_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no backend") << QStringLiteral("[cipher]\nkey=ABC\nseed=20\n") << QStringLiteral("names no database backend");
        QTest::newRow("unknown backend") << QStringLiteral("[database]\nbackend=oracle\n")
                                         << QStringLiteral("unknown database backend \"oracle\"");
        QTest::newRow("no folder") << QStringLiteral("[database]\nbackend=sqlite\n[cipher]\nkey=ABC\nseed=20\n")
                                   << QStringLiteral("names no data folder");
        QTest::newRow("no cipher") << QStringLiteral("[database]\nbackend=sqlite\nfolder=/tmp/x\n")
                                   << QStringLiteral("has no password cipher");
        // The seed is a number but out of range: 300 is refused here, while 20 and 30 serve as
        // good seeds in other rows and 200 in the round trip.
        QTest::newRow("bad seed") << QStringLiteral("[database]\nbackend=sqlite\nfolder=/tmp/x\n[cipher]\nkey=ABC\nseed=300\n")
                                  << QStringLiteral("invalid cipher seed");
        // The seed is a good one, so the complaint must be about the key.
        QTest::newRow("bad key") << QStringLiteral("[database]\nbackend=sqlite\nfolder=/tmp/x\n[cipher]\nkey=abc1\nseed=30\n")
                                 << QStringLiteral("invalid cipher key");
        QTest::newRow("bad port") << QStringLiteral("[database]\nbackend=postgresql\nname=p\nport=http\n")
                                  << QStringLiteral("invalid port");
    }
    void settingsFileProblemsAreNamed() {
        QFETCH(QString, ini);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = writeIni(dir, ini);
        const QString why = describeFailure([&] { db::ConnectionSettings::load(path); });
        QVERIFY2(why.contains(expected), qPrintable(why));
        // Whatever is wrong, the message must also name the file, so the reader knows which one to
        // correct.
        QVERIFY2(why.contains(path), qPrintable(why));
    }

    void aMissingSettingsFileIsNamed() {
        const QString why = describeFailure([] { db::ConnectionSettings::load(QStringLiteral("/nonexistent/p.ini")); });
        QVERIFY2(why.contains(QStringLiteral("does not exist")), qPrintable(why));
    }

    void settingsRoundTrip() {
        QTemporaryDir dir;
        db::ConnectionSettings s;
        s.backend = db::Backend::PostgreSQL;
        s.host = QStringLiteral("db.hospital.lan");
        s.port = 5433;
        s.databaseName = QStringLiteral("hospital");
        s.user = QStringLiteral("pharmacy");
        s.cipherKey = QStringLiteral("ABCDEFGHIJKLM");
        s.cipherSeed = 200;
        s.spoolFolder = QStringLiteral("/var/spool/pharmacy");
        // The folder "sub" does not exist yet, so save() has to make it before it can write the
        // file.
        const QString path = dir.filePath(QStringLiteral("sub/p.ini"));
        s.save(path);
        const auto back = db::ConnectionSettings::load(path);
        QCOMPARE(back.host, s.host);
        QCOMPARE(back.port, 5433);
        QCOMPARE(back.cipherSeed, 200);
        QCOMPARE(back.spoolFolder, s.spoolFolder);
        // Settings can hold a server password: only their owner reads them.
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    // The administration tool, as a maintainer uses it.
    void toolCreatesChecksAndRefuses() {
        if (testsupport::backend() != db::Backend::SQLite) QSKIP("the tool is exercised on SQLite here");
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("p.ini"));
        // Starts at a value no step expects, so an exit code that was not filled in cannot pass
        // for success.
        int rc = -1;
        QString out = runTool({QStringLiteral("--settings"), ini, QStringLiteral("check")}, &rc);
        QCOMPARE(rc, 1);
        QVERIFY2(out.contains(QStringLiteral("does not exist")), qPrintable(out));

        out = runTool({QStringLiteral("--settings"), ini, QStringLiteral("configure"), QStringLiteral("--folder"),
                       dir.filePath(QStringLiteral("data"))},
                      &rc);
        QCOMPARE(rc, 0);
        // The settings file now exists but its folder holds no databases, so check still ends with
        // 1, for another reason than the first time.
        out = runTool({QStringLiteral("--settings"), ini, QStringLiteral("check")}, &rc);
        QCOMPARE(rc, 1);
        // Creates the databases and fills them in one step. The set-up is typed as "QJ-Barcode"
        // and reported as "qj-barcode", so its case must not matter.
        out = runTool({QStringLiteral("--settings"), ini, QStringLiteral("demo"), QStringLiteral("--scale"),
                       QStringLiteral("2"), QStringLiteral("--setup"), QStringLiteral("QJ-Barcode")},
                      &rc);
        QVERIFY2(rc == 0, qPrintable(out));
        QVERIFY(out.contains(QStringLiteral("2001 / SUPER")));
        QVERIFY2(out.contains(QStringLiteral("set up as qj-barcode: client QJ with bar-code checking")),
                 qPrintable(out));
        out = runTool({QStringLiteral("--settings"), ini, QStringLiteral("check")}, &rc);
        QVERIFY2(rc == 0, qPrintable(out));
        // The databases the demo made are now in the way: init must refuse them, as create() does,
        // and not start afresh over them.
        out = runTool({QStringLiteral("--settings"), ini, QStringLiteral("init")}, &rc);
        QCOMPARE(rc, 1);
        QVERIFY2(out.contains(QStringLiteral("already holds")), qPrintable(out));

        // A settings file is already there, so the message is checked as well as the code: the
        // unknown backend must be the reason for the refusal.
        out = runTool({QStringLiteral("--settings"), ini, QStringLiteral("configure"), QStringLiteral("--backend"),
                       QStringLiteral("mysql"), QStringLiteral("--force")},
                      &rc);
        QCOMPARE(rc, 2);
        QVERIFY2(out.contains(QStringLiteral("unknown backend \"mysql\"")), qPrintable(out));
        // A scale of 0 counts as a wrong argument, hence 2, and not 1 for the databases already
        // there.
        out = runTool({QStringLiteral("--settings"), ini, QStringLiteral("demo"), QStringLiteral("--scale"),
                       QStringLiteral("0")},
                      &rc);
        QCOMPARE(rc, 2);
    }
};

PHARMACY_TEST_MAIN(TestHospitalDb)
#include "tst_hospitaldb.moc"
