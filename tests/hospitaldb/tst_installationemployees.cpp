// The employees who log on to an installation: entered with pharmacy-db,
// let try again after too many wrong passwords (pharmacy-db unlock), and
// the password check of a server that cannot answer in time, which leaves
// no value in the server's log.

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

// Enters and unlocks employees with the pharmacy-db tool and checks the result through
// LogOnDialog::CheckPassword, the call that decides a logon. The first test makes a SQLite
// installation of its own, while the other two work on the fixture's shared database, tdb, and on
// PostgreSQL put it back to one known employee before they begin. Counting wrong passwords and the
// server's log are matters of PostgreSQL alone, so on SQLite the unlock test only checks the
// refusal and the log test is skipped.
class TestInstallationEmployees : public QObject, protected InstallationFixture {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { start(); }
    void cleanupTestCase() { finish(); }

    // An employee entered with the tool logs on with the password given,
    // with the rights given; entered again, the new password holds.
    void anEmployeeEnteredLogsOn() {
        if (onPostgreSQL()) QSKIP("shown on SQLite; the owner's guide's commands do it on PostgreSQL");
        const QString ini = path(QStringLiteral("staff.ini"));
        QCOMPARE(tool(ini, {QStringLiteral("configure"), QStringLiteral("--folder"),
                            path(QStringLiteral("staff"))})
                     .exitCode,
                 0);
        // The databases must exist before an employee can be entered. Using init rather than demo
        // leaves the password table without other employees, which the queries below rely on.
        QCOMPARE(tool(ini, {QStringLiteral("init")}).exitCode, 0);
        Tool t = tool(
            ini,
            {QStringLiteral("add-employee"), QStringLiteral("3001"), QStringLiteral("--name"),
             QStringLiteral("Teresa G. Lim"), QStringLiteral("--supervisor"), QStringLiteral("--rights"),
             QStringLiteral("canUnitDose,canViewReport"), QStringLiteral("--password"), QStringLiteral("-")},
            QStringLiteral("Night-Shift 7\n"));
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        QVERIFY2(!t.output.contains(QStringLiteral("Night-Shift")), qPrintable(t.output));
        // Loaded once and used for both passwords, as entering an employee does not change the
        // installation's cipher.
        const db::ConnectionSettings s = db::ConnectionSettings::load(ini);
        {
            // The block lets go of this connection before the tool writes to the same SQLite files
            // again.
            auto c = hospitaldb::open(s);
            const auto user =
                LogOnDialog::CheckPassword(*c, QStringLiteral("15"), QStringLiteral("3001"),
                                           QStringLiteral("Night-Shift 7"), s.cipherKey, s.cipherSeed);
            QVERIFY(user);
            QCOMPARE(user->name, QStringLiteral("Teresa G. Lim"));
            // This right is not in the --rights list; it is expected of an employee entered with
            // --supervisor.
            QVERIFY(user->canUserSettings);
            // The two rights named must be 1, and one that was not named must be 0, so that a tool
            // granting everything would fail here.
            const db::Recordset rights = c->query(QStringLiteral(
                "SELECT canUnitDose, canViewReport, canManualPosting FROM Inventory.tbPharmaUserSettings "
                "WHERE EmployeeID = '3001'"));
            QCOMPARE(rights.number(QStringLiteral("canUnitDose")), 1.0);
            QCOMPARE(rights.number(QStringLiteral("canViewReport")), 1.0);
            QCOMPARE(rights.number(QStringLiteral("canManualPosting")), 0.0);
            // The stored password is the cipher's, not the text.
            QVERIFY(!c->scalar(QStringLiteral("SELECT Password FROM password.tbpasswordmain"))
                         .toString()
                         .contains(QStringLiteral("Night")));
        }
        t = tool(ini,
                 {QStringLiteral("add-employee"), QStringLiteral("3001"), QStringLiteral("--name"),
                  QStringLiteral("Teresa G. Lim"), QStringLiteral("--password"), QStringLiteral("-")},
                 QStringLiteral("Day-Shift 8\n"));
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        auto c = hospitaldb::open(s);
        // Both passwords are tried: the old one must stop working, and not merely the new one
        // start to.
        QVERIFY(!LogOnDialog::CheckPassword(*c, QStringLiteral("15"), QStringLiteral("3001"),
                                            QStringLiteral("Night-Shift 7"), s.cipherKey, s.cipherSeed));
        QVERIFY(LogOnDialog::CheckPassword(*c, QStringLiteral("15"), QStringLiteral("3001"),
                                           QStringLiteral("Day-Shift 8"), s.cipherKey, s.cipherSeed));
        // Entering the employee again must replace the row. A second row for 3001 could leave the
        // old password valid beside the new.
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbpasswordmain")).toInt(), 1);
        // A SQLite installation has no server roles to grant anything to, so the command must fail
        // and say what guards the files instead.
        t = tool(ini, {QStringLiteral("grant"), QStringLiteral("pharmacy")});
        QCOMPARE(t.exitCode, 1);
        QVERIFY2(t.output.contains(QStringLiteral("guarded by the modes of its files")),
                 qPrintable(t.output));
    }

    // An employee kept waiting after too many wrong passwords tries again
    // at once after "pharmacy-db unlock", which takes the number in any
    // letter case and is the owner role's to run.
    void unlockLetsAnEmployeeTryAgain_data() {
        // The number differs in letter case between the table and what is typed, and in the last
        // row has a blank before it as well: " pH05" has to find "Ph05".
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::newRow("stored in capitals") << "PH05"
                                            << "ph05";
        QTest::newRow("stored in small letters") << "ph05"
                                                 << "PH05";
        QTest::newRow("mixed, with a blank") << "Ph05"
                                             << " pH05";
    }
    void unlockLetsAnEmployeeTryAgain() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        const QString owner = path(QStringLiteral("unlock-owner.ini"));
        // The tool takes its connection from a settings file, so the test database's settings are
        // saved to one, here with the owner's role.
        tdb->ownerSettings().save(owner);
        if (!onPostgreSQL()) {
            const Tool t = tool(owner, {QStringLiteral("unlock"), typed});
            QCOMPARE(t.exitCode, 1);
            QVERIFY2(t.output.contains(QStringLiteral("keeps no count of wrong passwords")),
                     qPrintable(t.output));
            return;
        }
        // Done anew for each row, so that wrong passwords counted in an earlier row do not bring
        // the wait on too soon.
        resetWithEmployee(stored, QStringLiteral("Ana Uy"), QStringLiteral("Boss 5"));
        // Who logs on, "nobody", or what the check said.
        const auto logsOn = [&](const QString& password) {
            // Folds three outcomes into one text for easy comparison. A message other than "<no
            // error>" means that the check threw, and comes first; otherwise it is the employee's
            // number as stored, or "nobody" when the password was wrong.
            std::optional<LogOnDialog::User> user;
            const QString message = failureOf([&] {
                                        user = LogOnDialog::CheckPassword(
                                            tdb->connection(), QStringLiteral("15"), typed, password,
                                            TestDatabase::cipherKey(), TestDatabase::cipherSeed());
                                    }).first;
            return message != QLatin1String("<no error>") ? message
                   : user                                 ? user->employeeCode
                                                          : QStringLiteral("nobody");
        };
        // Four wrong passwords are simply refused; the fifth starts the wait. After that even the
        // right password is turned away, which shows that the wait and not the password is the
        // reason.
        for (int i = 0; i < 4; ++i) QCOMPARE(logsOn(QStringLiteral("wrong")), QStringLiteral("nobody"));
        QVERIFY(logsOn(QStringLiteral("wrong")).contains(QStringLiteral("must now wait 5 minutes")));
        QVERIFY(logsOn(QStringLiteral("Boss 5")).contains(QStringLiteral("must wait 5 minutes")));

        const QString program = path(QStringLiteral("unlock-program.ini"));
        tdb->settings().save(program);
        // Run with a workstation's settings, it says to run it with the
        // owner's, in its own words only (not what the server refused).
        Tool t = tool(program, {QStringLiteral("unlock"), typed});
        QCOMPARE(t.exitCode, 1);
        // The whole output is compared, not a part of it, so any words of the server's added to
        // the message would fail the test.
        QCOMPARE(t.output.trimmed(),
                 QStringLiteral("pharmacy-db: The hospital databases in %1 belong to the role %2, but the "
                                "settings name the role %3 (a workstation's settings).  Run it again with "
                                "the owner's settings file (pharmacy-db --settings FILE); see the owner's "
                                "guide, docs/owner-guide.md.")
                     .arg(tdb->ownerSettings().databaseName, tdb->ownerSettings().user, tdb->programRole()));
        // The refused unlock must have changed nothing: the right password is still made to wait.
        QVERIFY(logsOn(QStringLiteral("Boss 5")).contains(QStringLiteral("must wait 5 minutes")));
        t = tool(owner, {QStringLiteral("unlock"), QStringLiteral("PH06")});
        QCOMPARE(t.exitCode, 1);
        QVERIFY2(t.output.contains(QStringLiteral("The password table has no employee PH06.")),
                 qPrintable(t.output));

        t = tool(owner, {QStringLiteral("unlock"), typed});
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        // The answer names the employee as stored, not as typed: for " pH05" it says "Ph05".
        QCOMPARE(t.output.trimmed(),
                 QStringLiteral("Employee %1 may try a password again at once.").arg(stored));
        QCOMPARE(logsOn(QStringLiteral("Boss 5")), stored);
        // The count starts again from there.
        for (int i = 0; i < 4; ++i) QCOMPARE(logsOn(QStringLiteral("wrong")), QStringLiteral("nobody"));
        // Four more wrong passwords stay below the five that start a wait, so the right one is
        // accepted. Had the earlier count been kept, the wait would have come back before this.
        QCOMPARE(logsOn(QStringLiteral("Boss 5")), stored);
    }

    // A check the server cannot answer in time (its table held by the
    // owner's work) ends at the functions' lock timeout, told plainly; and
    // the server's log keeps none of the check's values, whatever the
    // program role set as its defaults for every workstation.
    void aCheckThatFailsLeavesNoValueInTheLog() {
        if (!onPostgreSQL()) QSKIP("the server's log");
        // The defaults below are set for the program's role, so the test means something only if
        // the workstation connects under a role of its own.
        QVERIFY2(!tdb->programRole().isEmpty(), "the tests run as the owner");
        resetWithEmployee(QStringLiteral("1001"), QStringLiteral("Maria L. Santos"),
                          QStringLiteral("Quokka-9"));
        // With these two settings PostgreSQL would write a failed statement's parameters, and the
        // plans of statements, to its log. They are the worst defaults for this test, and must be
        // in place before the workstation connects, as a session takes up its role's defaults when
        // it starts.
        const ProgramRoleDefaults defaults(*tdb, {QStringLiteral("log_parameter_max_length_on_error = -1"),
                                                  QStringLiteral("debug_print_plan = on")});
        QFile log(server->log);
        QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(server->log));
        // Reading starts at the present end of the log, so lines that earlier tests caused are not
        // held against this check.
        log.seek(log.size());

        auto workstation = db::Connection::open(tdb->settings());
        const auto check = [&] {
            return LogOnDialog::CheckPassword(*workstation, QStringLiteral("15"), QStringLiteral("1001"),
                                              QStringLiteral("Quokka-9"), TestDatabase::cipherKey(),
                                              TestDatabase::cipherSeed());
        };
        {
            // The lock shuts out even readers and lasts until the transaction ends. Owner and
            // workstation are both run from this one thread, so nobody could release the lock
            // while the check waits: it has to give up by itself or the test would hang.
            db::Transaction tx(tdb->owner());
            tdb->owner().execute(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE")
                                     .arg(hospitaldb::kPasswordCheckAttempts));
            const auto [message, number] = failureOf([&] { check(); });
            // A number of its own sets this failure apart from a wrong password, which gives no
            // user and no error.
            QCOMPARE(number, dbErrPasswordUnchecked);
            QCOMPARE(message,
                     QStringLiteral("The password of employee 1001 could not be checked: the hospital "
                                    "database did not answer in time.  Please try again in a moment; if "
                                    "this message comes again, ask the EDP staff to check the database."));
            tx.rollback();
        }
        // The same connection is used again once the lock is gone: a check that timed out must
        // leave the session fit for the next try.
        QVERIFY(check());
        const QString logged = QString::fromUtf8(log.readAll());
        // Shows that the failure did reach this log and was read. Without it the searches below
        // would also pass on an empty text.
        QVERIFY2(logged.contains(QStringLiteral("canceling statement due to lock timeout")),
                 qPrintable(logged));
        // The first two words mark logged parameters and a printed plan; the others are the start
        // of the password, as typed and in capitals.
        for (const QString& value : {QStringLiteral("parameters:"), QStringLiteral("PLANNEDSTMT"),
                                     QStringLiteral("Quokka"), QStringLiteral("QUOKKA")})
            QVERIFY2(!logged.contains(value), qPrintable(value + QStringLiteral(" in: ") + logged));
        // A value may also be logged as hexadecimal digits, where a search for its letters finds
        // nothing. A run of 24 such digits is taken as a sign of that, while shorter numbers in
        // ordinary log lines pass.
        QVERIFY2(!logged.contains(QRegularExpression(QStringLiteral("[0-9a-fA-F]{24}"))), qPrintable(logged));
    }
};

PHARMACY_PRIVATE_PG_TEST_MAIN(TestInstallationEmployees)

#include "tst_installationemployees.moc"
