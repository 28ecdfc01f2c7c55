// The current-user component's log-on and the family-library stand-ins the
// start-up connects: connecting by the session's connection string, the
// dispenser look-up and picker, and the workstation's two local options.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

#include "hospitaldb/Database.h"
#include "hospitaldb/Schema.h"
#include "platform/base/AppError.h"
#include "platform/base/PasswordCipher.h"
#include "platform/libraries/DispenserLookup.h"
#include "platform/libraries/DispenserPicker.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/libraries/LogOnDialog.h"
#include "platform/libraries/PharmacyOptions.h"
#include "platform/libraries/SessionUser.h"
#include "tests/support/CuttingProxy.h"
#include "tests/support/ErrorLog.h"
#include "tests/support/PasswordChecks.h"
#include "tests/support/StorageFaults.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
namespace storage = testsupport::storage;

namespace {

// Hands that log on with the given employee number and password.
Modals::Hands logOnAs(const QString& id, const QString& password) {
    return [id, password](ui::Form& f) {
        typeInto(f, QStringLiteral("txtEmployeeID"), id);
        typeInto(f, QStringLiteral("txtPassword"), password);
        click(f, QStringLiteral("cmdOK"));
    };
}

// The current user's log-on for the pharmacy, as the start-up shows it.
std::unique_ptr<SessionUser> showLogOn() {
    auto u = std::make_unique<SessionUser>();
    u->PasswordDeptCode = QStringLiteral("15");
    u->ShowMain();
    return u;
}

const QString kWrong =
    QStringLiteral("The employee number or the password is not correct.  Please try again.");
const QString kLast =
    QStringLiteral("The employee number or the password is not correct.  The log-on is ended after 3 tries.");
const QString kMustWait = QStringLiteral(
    "Too many wrong passwords were typed for employee 1001.  The employee must wait 5 minutes before the "
    "password can be tried again.");
const QString kWaitBegun = QStringLiteral(
    "The password is not correct, and it was the last wrong password allowed in a row for employee 1001.  "
    "The "
    "employee must now wait 5 minutes before the password can be tried again.");

// The two halves of a check as any session of the program role may ask
// them, on its own connection (inside its transactions): the first puts the
// check on file and gives its token (empty when the employee must wait),
// the second answers it.
QString askCheck(db::Connection& c, const QString& employee, const QString& password) {
    const QString salt = QStringLiteral("00112233445566778899aabbccddeeff");
    const QString proof = hospitaldb::passwordProof(
        salt, modEncryption::PasswordCipher(QStringLiteral("E"), TestDatabase::cipherKey(), password,
                                            TestDatabase::cipherSeed()));
    return c
        .scalar(QStringLiteral("SELECT Attempt FROM %1(?, ?, ?, ?, ?, ?)")
                    .arg(hospitaldb::kPasswordAttemptFunction),
                {employee, QStringLiteral("15"), 0, salt, proof, QVariant(QMetaType::fromType<QString>())})
        .toString();
}
db::Recordset answerCheck(db::Connection& c, const QString& token) {
    return c.query(QStringLiteral("SELECT Answer, WaitSeconds, EmployeeId FROM %1(?)")
                       .arg(hospitaldb::kPasswordCheckFunction),
                   {token});
}

// What is told when checks without their answer on file are among those
// that make the employee wait.
const QString kMustWaitUnanswered = QStringLiteral(
    "Too many password checks of employee 1001 in a row were wrong or have no answer on file (cancelled, cut "
    "off with their connection, or still being answered).  The employee must wait 5 minutes before the "
    "password can be tried again.");

// Another workstation that cancels every statement of the program's role
// which waits for the lock `blocker` holds (the program role may cancel the
// statements of every session of its own), until it is destroyed.
class Canceller {
public:
    Canceller(const db::ConnectionSettings& workstation, int blocker)
        : thread_([this, workstation, blocker] {
              RawSession s(workstation);
              while (!stop_) {
                  cancelled_ +=
                      s.run(QStringLiteral("SELECT COUNT(*) FILTER (WHERE pg_cancel_backend(pid)) FROM "
                                           "pg_stat_activity WHERE ? = ANY (pg_blocking_pids(pid))"),
                            {blocker})
                          .toInt();
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }) {}
    ~Canceller() { stop(); }
    // How many statements it cancelled, once its last cancel is answered: a
    // statement it cancels can fail on its own session before the cancel's
    // own answer is back here.
    int stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return cancelled_;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> cancelled_{0};
    std::thread thread_;
};

}  // namespace

class TestLibraries : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    QTemporaryDir config;
    db::Connection& c() { return tdb->connection(); }
    QString settingsPath() const { return config.filePath(QStringLiteral("pharmacy.ini")); }
    bool onPostgreSQL() const { return tdb->settings().backend == db::Backend::PostgreSQL; }
    // The reasons of the employee's refusals, oldest first.
    QStringList refusalsOf(const QString& employee) {
        const db::Recordset rs =
            tdb->owner().query(QStringLiteral("SELECT Reason FROM %1 WHERE Employee = ? ORDER BY RefusedAt")
                                   .arg(hospitaldb::kPasswordCheckRefusals),
                               {employee});
        QStringList reasons;
        for (int row = 0; row < rs.recordCount(); ++row) reasons << rs.value(row, 0).toString();
        return reasons;
    }

    void user(const QString& id, const QString& dept, const QVariant& password, const QString& name,
              const QString& position, int canUserSettings) {
        const QVariant stored =
            password.isNull()
                ? QVariant()
                : QVariant(modEncryption::PasswordCipher(QStringLiteral("E"), TestDatabase::cipherKey(),
                                                         password.toString(), TestDatabase::cipherSeed()));
        tdb->owner().execute(
            QStringLiteral("INSERT INTO password.tbpasswordmain (EmployeeId, departmentid, Password, Name, "
                           "Position, CanUserSettings) VALUES (?, ?, ?, ?, ?, ?)"),
            {id, dept, stored, name, position, canUserSettings});
    }

private Q_SLOTS:
    void initTestCase() {
        tdb = std::make_unique<TestDatabase>();
        qputenv("PHARMACY_SETTINGS", settingsPath().toUtf8());
    }
    void init() {
        tdb->reset();
        tdb->settings().save(settingsPath());
        QFile::remove(PharmacyOptions::storePath());
        FamilyLibrary::failConnectAt(0);
        user(QStringLiteral("1001"), QStringLiteral("15"), QStringLiteral("PHARMA"),
             QStringLiteral("Maria L. Santos"), QStringLiteral("Pharmacist"), 0);
        user(QStringLiteral("2001"), QStringLiteral("15"), QStringLiteral("SUPER"),
             QStringLiteral("Jose P. Reyes"), QStringLiteral("Chief Pharmacist"), 1);
        user(QStringLiteral("3001"), QStringLiteral("20"), QStringLiteral("NURSE"),
             QStringLiteral("Nena Cruz"), QStringLiteral("Nurse"), 0);
        user(QStringLiteral("4001"), QStringLiteral("15"), QVariant(), QStringLiteral("No Password"),
             QStringLiteral("Pharmacist"), 0);
    }
    void cleanupTestCase() {
        tdb.reset();
        qunsetenv("PHARMACY_SETTINGS");
    }

    // ---- The current user.

    void logOnGivesTheSessionItsConnectionAndIdentity() {
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), [](ui::Form& f) {
            // What is typed as the password is never shown.
            QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtPassword"))->echoMode(), QLineEdit::Password);
            logOnAs(QStringLiteral("2001"), QStringLiteral("SUPER"))(f);
        });
        Messages messages;
        SessionUser u;
        u.PasswordDeptCode = QStringLiteral("15");
        u.ShowMain();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(u.Connected());
        QCOMPARE(u.EmployeeCode(), QStringLiteral("2001"));
        QCOMPARE(u.EmployeeName(), QStringLiteral("Jose P. Reyes"));
        QCOMPARE(u.Position(), QStringLiteral("Chief Pharmacist"));
        QVERIFY(u.checkusersettings());
        // The component owns a connection of its own, which stamps the user.
        QVERIFY(&u.sqlconnection() != &c());
        QCOMPARE(u.sqlconnection().employeeCode(), QStringLiteral("2001"));
        QCOMPARE(u.sqlconnection().connectionString(), tdb->settings().connectionString());
        // Reports get no server password.
        QCOMPARE(u.ServerPassword(), QString());
    }

    void aWrongPairIsRefusedUntilTheTriesRunOut() {
        Modals modals;
        QStringList passwordsLeft;
        modals.on(QStringLiteral("frmLogOn"), [&](ui::Form& f) {
            for (const QString& guess :
                 {QStringLiteral("pharma"), QStringLiteral("PHARM"), QStringLiteral("x")}) {
                typeInto(f, QStringLiteral("txtEmployeeID"), QStringLiteral("1001"));
                typeInto(f, QStringLiteral("txtPassword"), guess);
                click(f, QStringLiteral("cmdOK"));
                if (auto* box = f.control<QLineEdit>(QStringLiteral("txtPassword")))
                    passwordsLeft << box->text();
            }
        });
        Messages messages;
        messages.expect(kWrong, ui::vbExclamation, QStringLiteral("Log On"))
            .expect(kWrong, ui::vbExclamation, QStringLiteral("Log On"))
            .expect(kLast, ui::vbExclamation, QStringLiteral("Log On"));
        SessionUser u;
        u.PasswordDeptCode = QStringLiteral("15");
        u.ShowMain();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(!u.Connected());
        QCOMPARE(u.EmployeeCode(), QString());
        // The password box is emptied after each wrong try.
        QCOMPARE(passwordsLeft, (QStringList{QString(), QString()}));
    }

    void aWrongTryThenTheRightOneLogsOn() {
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), [](ui::Form& f) {
            logOnAs(QStringLiteral("1001"), QStringLiteral("SUPER"))(f);
            QVERIFY(f.isVisible());
            logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA"))(f);
        });
        Messages messages;
        messages.expect(kWrong);
        SessionUser u;
        u.PasswordDeptCode = QStringLiteral("15");
        u.ShowMain();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(u.Connected());
        QCOMPARE(u.EmployeeCode(), QStringLiteral("1001"));
        QVERIFY(!u.checkusersettings());
    }

    // Every refusal reads the same, whatever was wrong.
    void refusalsDoNotTellWhatWasWrong_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::newRow("unknown employee") << QStringLiteral("9999") << QStringLiteral("PHARMA");
        QTest::newRow("other department") << QStringLiteral("3001") << QStringLiteral("NURSE");
        QTest::newRow("no stored password") << QStringLiteral("4001") << QStringLiteral("x");
        QTest::newRow("empty password") << QStringLiteral("1001") << QString();
        QTest::newRow("quote in the number") << QStringLiteral("1001' OR '1'='1") << QStringLiteral("x");
    }
    void refusalsDoNotTellWhatWasWrong() {
        QFETCH(QString, id);
        QFETCH(QString, password);
        QVERIFY(!LogOnDialog::CheckPassword(c(), QStringLiteral("15"), id, password,
                                            TestDatabase::cipherKey(), TestDatabase::cipherSeed()));
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), [&](ui::Form& f) {
            logOnAs(id, password)(f);
            click(f, QStringLiteral("cmdCancel"));
        });
        Messages messages;
        messages.expect(kWrong);
        SessionUser u;
        u.PasswordDeptCode = QStringLiteral("15");
        u.ShowMain();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(!u.Connected());
    }

    // Every password check (log-on, lock screen, approvals) answers only
    // the rows whose password was typed, and never the password; on
    // PostgreSQL the program role, which cannot read the password column,
    // gets it from the owner's function.
    void passwordRowsAnswerOnlyAMatch_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("departments");
        QTest::addColumn<bool>("supervisors");
        QTest::addColumn<bool>("anyCase");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("rows");
        const QStringList none;
        QTest::newRow("as stored") << "1001"
                                   << "15" << false << false << "PHARMA" << QStringList{"1001/15"};
        QTest::newRow("other letters") << "1001"
                                       << "15" << false << false << "Pharma" << none;
        QTest::newRow("any case") << " 1001 "
                                  << "15" << false << true << "pharma" << QStringList{"1001/15"};
        QTest::newRow("any case, wrong") << "1001"
                                         << "15" << false << true << "pharmb" << none;
        QTest::newRow("longer") << "1001"
                                << "15" << false << true << "PHARMAS" << none;
        QTest::newRow("other department") << "3001"
                                          << "15" << false << false << "NURSE" << none;
        QTest::newRow("no stored password") << "4001"
                                            << "15" << false << true << "" << none;
        QTest::newRow("not a supervisor") << "1001"
                                          << "15,00" << true << false << "PHARMA" << none;
        QTest::newRow("supervisor, pharmacy first")
            << "ph05"
            << "15,00" << true << false << "Boss 5" << QStringList{"PH05/15", "PH05/00"};
        QTest::newRow("supervisor, one department")
            << "PH05"
            << "00" << true << false << "Boss 5" << QStringList{"PH05/00"};
    }
    void passwordRowsAnswerOnlyAMatch() {
        QFETCH(QString, id);
        QFETCH(QString, departments);
        QFETCH(bool, supervisors);
        QFETCH(bool, anyCase);
        QFETCH(QString, password);
        QFETCH(QStringList, rows);
        for (const char* dept : {"15", "00"})
            tdb->owner().execute(
                QStringLiteral(
                    "INSERT INTO password.tbpasswordmain (EmployeeId, departmentid, Password, Name, "
                    "Right_Code1, Right_Code2) VALUES ('PH05', ?, ?, 'Ana Uy', 'A', 'S')"),
                {QString::fromLatin1(dept),
                 modEncryption::PasswordCipher(QStringLiteral("E"), TestDatabase::cipherKey(),
                                               QStringLiteral("Boss 5"), TestDatabase::cipherSeed())});
        db::Recordset rs = LogOnDialog::PasswordRows(c(), {id, departments, supervisors, anyCase}, password,
                                                     TestDatabase::cipherKey(), TestDatabase::cipherSeed());
        QVERIFY(!rs.hasField(QStringLiteral("Password")));
        QStringList found;
        for (; !rs.eof(); rs.moveNext())
            found << rs.text(QStringLiteral("EmployeeId")) + QLatin1Char('/') +
                         rs.text(QStringLiteral("departmentid"));
        QCOMPARE(found, rows);
        if (!tdb->programRole().isEmpty()) {
            const auto [message, number] =
                failureOf([&] { c().query(QStringLiteral("SELECT Password FROM password.tbpasswordmain")); });
            QVERIFY2(number == dbErrPermission, qPrintable(message));
        }
    }

    void theEmployeeNumberIsTakenWithoutBlanks() {
        const auto user = LogOnDialog::CheckPassword(c(), QStringLiteral("15"), QStringLiteral(" 1001 "),
                                                     QStringLiteral("PHARMA"), TestDatabase::cipherKey(),
                                                     TestDatabase::cipherSeed());
        QVERIFY(user);
        QCOMPARE(user->employeeCode, QStringLiteral("1001"));
        QCOMPARE(user->name, QStringLiteral("Maria L. Santos"));
    }

    // No other session of the server sees what a password check sends: the
    // server's list of sessions shows the statements with "$1"..., never
    // the password, its cipher, the salt or the proof.  Another workstation
    // (a session of the program role) looks while each check runs and once
    // it has run, for the log-on, the lock screen and the approvals.
    void aPasswordCheckShowsOtherSessionsNoValue() {
        if (tdb->settings().backend != db::Backend::PostgreSQL) QSKIP("PostgreSQL's list of sessions");
        user(QStringLiteral("7001"), QStringLiteral("15"), QStringLiteral("Quokka9"),
             QStringLiteral("Ana Cruz"), QStringLiteral("Pharmacist"), 0);
        tdb->owner().execute(
            QStringLiteral("UPDATE password.tbpasswordmain SET Right_Code1 = 'A', "
                           "Right_Code2 = 'S' WHERE EmployeeId = '7001'"));
        auto otherWorkstation = db::Connection::open(tdb->settings());
        QStringList seen;
        const auto look = [&] {
            const db::Recordset rs = otherWorkstation->query(
                QStringLiteral("SELECT query FROM pg_stat_activity WHERE datname = current_database() "
                               "AND pid <> pg_backend_pid()"));
            for (int row = 0; row < rs.recordCount(); ++row) seen << rs.value(row, 0).toString();
        };
        c().setStatementObserver([&](const QString& sql, const db::Params&) {
            if (sql.contains(QLatin1String("pharmacy_"))) look();
        });
        struct Check {
            LogOnDialog::PasswordQuery query;
            QString typed;
        };
        const QList<Check> checks = {
            {{QStringLiteral("7001"), QStringLiteral("15"), false, false}, QStringLiteral("Quokka9")},
            {{QStringLiteral("7001"), QStringLiteral("15"), false, true}, QStringLiteral("quokka9")},
            {{QStringLiteral("7001"), QStringLiteral("15,00"), true, false}, QStringLiteral("Quokka9")},
        };
        for (const Check& check : checks) {
            const db::Recordset rs = LogOnDialog::PasswordRows(
                c(), check.query, check.typed, TestDatabase::cipherKey(), TestDatabase::cipherSeed());
            QCOMPARE(rs.recordCount(), 1);
            look();
        }
        c().setStatementObserver(nullptr);
        const QString all = seen.join(QLatin1Char('\n'));
        // The checks' own statements were seen, without their values.
        QVERIFY2(all.contains(QStringLiteral("pharmacy_password_attempt($1, $2, $3, $4, $5, $6)")),
                 qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("pharmacy_check_password($1)")), qPrintable(all));
        const QString cipher =
            modEncryption::PasswordCipher(QStringLiteral("E"), TestDatabase::cipherKey(),
                                          QStringLiteral("Quokka9"), TestDatabase::cipherSeed());
        for (const QString& secret :
             {QStringLiteral("Quokka9"), QStringLiteral("QUOKKA9"), QStringLiteral("quokka9"), cipher,
              TestDatabase::cipherKey(), QStringLiteral("'7001'")})
            QVERIFY2(!all.contains(secret), qPrintable(secret + QStringLiteral(" in: ") + all));
        // No salt, proof or token (long runs of hex digits), and nothing in
        // the driver's form that carries the values.
        QVERIFY2(!all.contains(QRegularExpression(QStringLiteral("[0-9a-fA-F]{24}"))), qPrintable(all));
        QVERIFY2(!all.contains(QLatin1String("qpsqlpstmt")), qPrintable(all));
    }

    // After five wrong passwords in a row the server answers nothing for the
    // employee until the wait is over, the right password included; the
    // fifth says that the wait has begun, and the log-on then says the
    // employee must wait; each refusal is noted with the workstation.  A
    // check whose answer a transaction would take back gets no answer.  The
    // program role can neither read nor clear what the limit keeps.
    void wrongPasswordsMakeTheEmployeeWait() {
        if (!onPostgreSQL()) QSKIP("the server keeps the failure limit");
        const auto check = [&](const QString& password) {
            return LogOnDialog::CheckPassword(c(), QStringLiteral("15"), QStringLiteral("1001"), password,
                                              TestDatabase::cipherKey(), TestDatabase::cipherSeed());
        };
        const auto fiveWrong = [&] {
            for (int i = 0; i < 4; ++i) QVERIFY(!check(QStringLiteral("WRONG%1").arg(i)));
            const auto [message, number] = failureOf([&] { check(QStringLiteral("WRONG4")); });
            QCOMPARE(number, dbErrTooManyTries);
            QCOMPARE(message, kWaitBegun);
        };
        fiveWrong();
        {
            const auto [message, number] = failureOf([&] { check(QStringLiteral("PHARMA")); });
            QCOMPARE(number, dbErrTooManyTries);
            QCOMPARE(message, kMustWait);
        }
        // The log-on window says so, and the try does not count as wrong.
        {
            Modals modals;
            modals.on(QStringLiteral("frmLogOn"), [&](ui::Form& f) {
                logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA"))(f);
                QVERIFY(f.isVisible());
                click(f, QStringLiteral("cmdCancel"));
            });
            Messages messages;
            messages.expect(kMustWait, ui::vbExclamation, ui::programTitle());
            const auto u = showLogOn();
            VERIFY_MODALS(modals);
            VERIFY_MESSAGES(messages);
            QVERIFY(!u->Connected());
        }
        // Another employee is not kept waiting.
        QVERIFY(LogOnDialog::CheckPassword(c(), QStringLiteral("15"), QStringLiteral("2001"),
                                           QStringLiteral("SUPER"), TestDatabase::cipherKey(),
                                           TestDatabase::cipherSeed()));
        QCOMPARE(refusalsOf(QStringLiteral("1001")), QStringList(5, QStringLiteral("wrong password")) +
                                                         QStringList(2, QStringLiteral("waiting")));
        const db::Recordset workstations =
            tdb->owner().query(QStringLiteral("SELECT DISTINCT Workstation FROM %1 WHERE Employee = '1001'")
                                   .arg(hospitaldb::kPasswordCheckRefusals));
        QCOMPARE(workstations.recordCount(), 1);
        QCOMPARE(workstations.text(QStringLiteral("Workstation")),
                 db::Connection::applicationName(c().hostId().value_or(QString())));
        // The program role cannot shorten the wait, nor read what is kept
        // (the proofs of checks not yet answered among it).
        for (const QString& sql :
             {QStringLiteral("UPDATE %1 SET WaitUntil = NULL").arg(hospitaldb::kPasswordCheckAttempts),
              QStringLiteral("INSERT INTO %1 (Employee, Cleared, Seen, Reason) VALUES ('1001', now(), "
                             "pg_current_snapshot(), 'x')")
                  .arg(hospitaldb::kPasswordCheckClears),
              QStringLiteral("SELECT COUNT(*) FROM %1").arg(hospitaldb::kPasswordCheckRefusals),
              QStringLiteral("DELETE FROM %1").arg(hospitaldb::kPasswordCheckRefusals),
              QStringLiteral("SELECT Proof FROM %1").arg(hospitaldb::kPasswordCheckAttempts),
              QStringLiteral("UPDATE %1 SET WaitSeconds = 0").arg(hospitaldb::kPasswordCheckPolicy)}) {
            const auto [message, number] = failureOf([&] { c().query(sql); });
            QVERIFY2(number == dbErrPermission, qPrintable(sql + QStringLiteral(": ") + message));
        }
        // The wait is over (the owner moves its end): the right password is
        // taken, and the count starts again.
        tdb->owner().execute(QStringLiteral("UPDATE %1 SET WaitUntil = now() - interval '1 second' "
                                            "WHERE WaitUntil IS NOT NULL")
                                 .arg(hospitaldb::kPasswordCheckAttempts));
        tdb->owner().execute(QStringLiteral("UPDATE %1 SET Cleared = now() - interval '1 second' "
                                            "WHERE Reason = 'wait over'")
                                 .arg(hospitaldb::kPasswordCheckClears));
        QVERIFY(check(QStringLiteral("PHARMA")));
        fiveWrong();
        // Both halves of a check in one transaction: no answer, even for the
        // right password, so a transaction rolled back cannot take a wrong
        // guess off the count.
        tdb->owner().execute(
            QStringLiteral("UPDATE %1 SET WaitUntil = NULL").arg(hospitaldb::kPasswordCheckAttempts));
        db::Transaction tx(c());
        const QString token = askCheck(c(), QStringLiteral("1001"), QStringLiteral("PHARMA"));
        QVERIFY(!token.isEmpty());
        QVERIFY(answerCheck(c(), token).eof());
        tx.rollback();
    }

    // Checks whose answers never reach the file count as wrong passwords and
    // stay in the refusals: a workstation that asks five checks and rolls
    // back each answer (or never asks for one) gets no sixth, and the
    // employee's wait is seen.
    void checksNeverSettledStayRefusals_data() {
        QTest::addColumn<bool>("answered");
        QTest::newRow("answers rolled back") << true;
        QTest::newRow("answers never asked") << false;
    }
    void checksNeverSettledStayRefusals() {
        QFETCH(bool, answered);
        if (!onPostgreSQL()) QSKIP("the server keeps the failure limit");
        auto workstation = db::Connection::open(tdb->settings());
        for (int i = 0; i < 5; ++i) {
            const QString token =
                askCheck(*workstation, QStringLiteral("1001"), QStringLiteral("WRONG%1").arg(i));
            QVERIFY(!token.isEmpty());
            if (!answered) continue;
            db::Transaction tx(*workstation);
            const db::Recordset answer = answerCheck(*workstation, token);
            QCOMPARE(answer.text(QStringLiteral("Answer")), QStringLiteral("wrong"));
            tx.rollback();
        }
        QCOMPARE(refusalsOf(QStringLiteral("1001")), QStringList(5, QStringLiteral("not answered")));
        // The right password is answered no more, and the wait begins; the
        // employee is told that checks never answered count.
        for (int i = 0; i < 2; ++i) {
            const auto [message, number] = failureOf([&] {
                LogOnDialog::CheckPassword(c(), QStringLiteral("15"), QStringLiteral("1001"),
                                           QStringLiteral("PHARMA"), TestDatabase::cipherKey(),
                                           TestDatabase::cipherSeed());
            });
            QCOMPARE(number, dbErrTooManyTries);
            QCOMPARE(message, kMustWaitUnanswered);
        }
        QCOMPARE(refusalsOf(QStringLiteral("1001")),
                 QStringList(5, QStringLiteral("not answered")) + QStringList(2, QStringLiteral("waiting")));
    }

    // The tables of the checks keep what still counts and lose the rest,
    // whoever the checks name: each check removes old rows through indexes
    // that lead to them only.  Checks are asked as a workstation asks them,
    // then made old by the owner (moved back in time).
    void oldChecksAreRemovedWhoeverTheyName_data() {
        QTest::addColumn<QString>("made");
        QTest::addColumn<int>("minutesAgo");
        QTest::addColumn<QString>("left");  // "removed", "kept", "kept without its proof"
        QTest::newRow("never answered, a made-up number, past its time")
            << "unanswered 9999" << 16 << "removed";
        QTest::newRow("never answered, an employee, past its time") << "unanswered 1001" << 16 << "removed";
        QTest::newRow("never answered, still counting")
            << "unanswered 9999" << 11 << "kept without its proof";
        QTest::newRow("never answered, just asked") << "unanswered 9999" << 0 << "kept";
        QTest::newRow("answered right, past its time") << "right 1001" << 11 << "removed";
        QTest::newRow("answered wrong, an employee's run going on") << "wrong 1001" << 60 * 24 * 30 << "kept";
        QTest::newRow("answered wrong, another department's employee")
            << "wrong 3001" << 60 * 24 * 30 << "kept";
        QTest::newRow("answered wrong, an employee without a password")
            << "wrong 4001" << 60 * 24 * 30 << "kept";
        // No run of a number nobody has ever ends: its wrong answer goes
        // when one never answered would.
        QTest::newRow("answered wrong, a made-up number, still counting") << "wrong 9999" << 14 << "kept";
        QTest::newRow("answered wrong, a made-up number, past its time") << "wrong 9999" << 16 << "removed";
        QTest::newRow("answered wrong, its run ended long ago") << "wrong then right 1001" << 11 << "removed";
        QTest::newRow("answered wrong, its run ended just now") << "wrong then right 1001" << 0 << "kept";
    }
    void oldChecksAreRemovedWhoeverTheyName() {
        QFETCH(QString, made);
        QFETCH(int, minutesAgo);
        QFETCH(QString, left);
        if (!onPostgreSQL()) QSKIP("the server keeps the checks");
        auto workstation = db::Connection::open(tdb->settings());
        const QString employee = made.section(QLatin1Char(' '), -1);
        const QString answered = made.section(QLatin1Char(' '), 0, 0);
        const QString token =
            askCheck(*workstation, employee,
                     answered == QLatin1String("right") ? QStringLiteral("PHARMA") : QStringLiteral("WRONG"));
        if (answered != QLatin1String("unanswered"))
            QCOMPARE(answerCheck(*workstation, token).text(QStringLiteral("Answer")), answered);
        if (made.endsWith(QLatin1String("then right 1001")))
            QVERIFY(LogOnDialog::CheckPassword(*workstation, QStringLiteral("15"), employee,
                                               QStringLiteral("PHARMA"), TestDatabase::cipherKey(),
                                               TestDatabase::cipherSeed()));
        // Everything on file, that old.
        const QString back = QStringLiteral("interval '%1 minutes'").arg(minutesAgo);
        tdb->owner().execute(QStringLiteral("UPDATE %1 SET Issued = Issued - %2, Expires = Expires - %2")
                                 .arg(hospitaldb::kPasswordCheckAttempts, back));
        tdb->owner().execute(QStringLiteral("UPDATE %1 SET Cleared = Cleared - %2")
                                 .arg(hospitaldb::kPasswordCheckClears, back));
        const auto row = [&](const QString& sql) {
            return tdb->owner().scalar(sql.arg(hospitaldb::kPasswordCheckAttempts), {token}).toInt();
        };
        QCOMPARE(row(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Attempt = ?")), 1);
        // Another employee's check, at another workstation.
        QVERIFY(LogOnDialog::CheckPassword(c(), QStringLiteral("15"), QStringLiteral("2001"),
                                           QStringLiteral("SUPER"), TestDatabase::cipherKey(),
                                           TestDatabase::cipherSeed()));
        const int kept = row(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Attempt = ?"));
        const int withProof =
            row(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Attempt = ? AND Proof IS NOT NULL"));
        QCOMPARE(kept == 0 ? QStringLiteral("removed")
                 : withProof == 0 && !made.startsWith(QLatin1String("wrong")) &&
                         !made.startsWith(QLatin1String("right"))
                     ? QStringLiteral("kept without its proof")
                     : QStringLiteral("kept"),
                 left);
        // The end of a run goes once no check on file needs it.
        if (made.endsWith(QLatin1String("then right 1001")))
            QCOMPARE(tdb->owner()
                         .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Employee = '1001'")
                                     .arg(hospitaldb::kPasswordCheckClears))
                         .toInt(),
                     left == QLatin1String("removed") ? 0 : 1);
        // What was refused stays in the refusals, whatever was removed.
        if (!made.startsWith(QLatin1String("right"))) QVERIFY(!refusalsOf(employee).isEmpty());
    }

    // Checks never answered make an employee wait only while their time
    // lasts (their lifetime and the wait after it): after that the right
    // password is taken, and the checks are gone.
    void checksNeverAnsweredCountOnlyWhileTheirTimeLasts() {
        if (!onPostgreSQL()) QSKIP("the server keeps the failure limit");
        auto workstation = db::Connection::open(tdb->settings());
        for (int i = 0; i < 5; ++i)
            QVERIFY(!askCheck(*workstation, QStringLiteral("1001"), QStringLiteral("X")).isEmpty());
        tdb->owner().execute(QStringLiteral("UPDATE %1 SET Issued = Issued - interval '15 minutes 1 second', "
                                            "Expires = Expires - interval '15 minutes 1 second'")
                                 .arg(hospitaldb::kPasswordCheckAttempts));
        QVERIFY(LogOnDialog::CheckPassword(c(), QStringLiteral("15"), QStringLiteral("1001"),
                                           QStringLiteral("PHARMA"), TestDatabase::cipherKey(),
                                           TestDatabase::cipherSeed()));
        QCOMPARE(tdb->owner()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Answer IS NULL")
                                 .arg(hospitaldb::kPasswordCheckAttempts))
                     .toInt(),
                 0);
        QCOMPARE(refusalsOf(QStringLiteral("1001")), QStringList(5, QStringLiteral("not answered")));
    }

    // A flood of checks of employee numbers nobody has, from one
    // workstation (each answered wrong, some never answered, one number
    // checked until it must wait), among an employee's own wrong passwords:
    // once its time is over every row of it goes as later checks come, a
    // few rows each, and its refusals once the owner has had them for the
    // policy's days; what still counts stays and counts.  The flood is made
    // old by the owner (moved back in time).
    void aFloodOfMadeUpNumbersGoesOnceItsTimeIsOver_data() {
        QTest::addColumn<int>("minutesAgo");
        QTest::addColumn<int>("keepDays");  // the policy's KeepRefusalDays
        QTest::addColumn<bool>("checksLeft");
        QTest::addColumn<bool>("refusalsLeft");
        const int day = 24 * 60;
        QTest::newRow("just asked") << 0 << 30 << true << true;
        QTest::newRow("still counting") << 14 << 30 << true << true;
        QTest::newRow("past its time") << 16 << 30 << false << true;
        QTest::newRow("refusals within their days") << 30 * day - 1 << 30 << false << true;
        QTest::newRow("refusals past their days") << 30 * day + 1 << 30 << false << false;
        QTest::newRow("refusals within the days the owner keeps them") << 7 * day - 1 << 7 << false << true;
        QTest::newRow("refusals past the days the owner keeps them") << 7 * day + 1 << 7 << false << false;
    }
    void aFloodOfMadeUpNumbersGoesOnceItsTimeIsOver() {
        QFETCH(int, minutesAgo);
        QFETCH(int, keepDays);
        QFETCH(bool, checksLeft);
        QFETCH(bool, refusalsLeft);
        if (!onPostgreSQL()) QSKIP("the server keeps the checks");
        db::Connection& owner = tdb->owner();
        const QString policy =
            QStringLiteral("UPDATE %1 SET KeepRefusalDays = ?").arg(hospitaldb::kPasswordCheckPolicy);
        owner.execute(policy, {keepDays});
        const auto restore = qScopeGuard([&] { owner.execute(policy, {hospitaldb::kKeepRefusalDays}); });

        auto workstation = db::Connection::open(tdb->settings());
        const QString salt = QStringLiteral("00112233445566778899aabbccddeeff");
        const QString proof = hospitaldb::passwordProof(salt, QStringLiteral("a guess"));
        const auto ask = [&](const QString& employee, bool answered) {
            const QString token =
                workstation
                    ->scalar(QStringLiteral("SELECT Attempt FROM %1(?, '15', 0, ?, ?, NULL)")
                                 .arg(hospitaldb::kPasswordAttemptFunction),
                             {employee, salt, proof})
                    .toString();
            if (answered && !token.isEmpty())
                QCOMPARE(answerCheck(*workstation, token).text(QStringLiteral("Answer")),
                         QStringLiteral("wrong"));
        };
        for (int i = 0; i < 120; ++i) ask(QStringLiteral("9%1").arg(i, 3, 10, QLatin1Char('0')), true);
        for (int i = 0; i < 10; ++i) ask(QStringLiteral("8%1").arg(i, 3, 10, QLatin1Char('0')), false);
        for (int i = 0; i < 7; ++i) ask(QStringLiteral("7777"), true);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(whoLogsOn(*workstation, QStringLiteral("1001"), QStringLiteral("WRONG")),
                     QStringLiteral("nobody"));
        // The rows of the flood and of 1001: checks (7777 has five, then
        // had to wait), the end of 7777's run at the end of its wait, and
        // refusals.
        const auto rows = [&](const QString& table) {
            return owner.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Employee <> '2001'").arg(table))
                .toInt();
        };
        QCOMPARE(rows(hospitaldb::kPasswordCheckAttempts), 120 + 10 + 5 + 3);
        QCOMPARE(rows(hospitaldb::kPasswordCheckClears), 1);
        QCOMPARE(rows(hospitaldb::kPasswordCheckRefusals), 120 + 10 + 7 + 3);

        const QString back = QStringLiteral("interval '%1 minutes'").arg(minutesAgo);
        owner.execute(QStringLiteral("UPDATE %1 SET Issued = Issued - %2, WaitUntil = WaitUntil - %2, "
                                     "Expires = Expires - %2")
                          .arg(hospitaldb::kPasswordCheckAttempts, back));
        owner.execute(QStringLiteral("UPDATE %1 SET Cleared = Cleared - %2")
                          .arg(hospitaldb::kPasswordCheckClears, back));
        owner.execute(QStringLiteral("UPDATE %1 SET RefusedAt = RefusedAt - %2")
                          .arg(hospitaldb::kPasswordCheckRefusals, back));
        // Another employee's log-ons at another workstation: each removes
        // up to 100 old rows of each kind and adds one check of its own and
        // no refusal, so that these are more than enough for the 140
        // refusals.
        for (int i = 0; i < 140 / 19 + 1; ++i)
            QCOMPARE(whoLogsOn(c(), QStringLiteral("2001"), QStringLiteral("SUPER")), QStringLiteral("2001"));
        QCOMPARE(rows(hospitaldb::kPasswordCheckAttempts), checksLeft ? 138 : 3);
        QCOMPARE(rows(hospitaldb::kPasswordCheckClears), checksLeft ? 1 : 0);
        QCOMPARE(rows(hospitaldb::kPasswordCheckRefusals), refusalsLeft ? 140 : 0);

        // 1001's run goes on, however old: two more wrong passwords and
        // the wait begins.
        QCOMPARE(whoLogsOn(*workstation, QStringLiteral("1001"), QStringLiteral("WRONG")),
                 QStringLiteral("nobody"));
        QCOMPARE(whoLogsOn(*workstation, QStringLiteral("1001"), QStringLiteral("WRONG")), kWaitBegun);
        // A made-up number kept waiting waits as an employee would.
        const QString waits = whoLogsOn(*workstation, QStringLiteral("7777"), QStringLiteral("X"));
        QVERIFY2(waits.startsWith(QStringLiteral("Too many wrong passwords were typed for employee 7777.")) ==
                     (minutesAgo < 5),
                 qPrintable(waits));
    }

    // The refusals kept are bounded, per employee number and in all, the
    // oldest going first, whatever floods them: each check that notes a
    // refusal removes those past the bounds (the owner's policy): the
    // number's own beyond its newest ones, and any noted before the last
    // ones noted in all.  Checks asked and never answered, each a refusal, from one
    // workstation: one number again and again, numbers made up, and an
    // employee's own wrong passwords before them.
    void theRefusalsKeptAreBounded_data() {
        QTest::addColumn<int>("perEmployee");    // the policy's MaxRefusalsPerEmployee
        QTest::addColumn<int>("inAll");          // its MaxRefusals
        QTest::addColumn<QStringList>("asked");  // "N x NUMBER": N checks of NUMBER; "N made up": N numbers
        QTest::addColumn<QStringList>("kept");   // the refusals kept, oldest first: "N x NUMBER"
        QTest::newRow("within the bounds") << 5 << 20 << QStringList{"3 x 1001", "4 x 6666", "3 made up"}
                                           << QStringList{"3 x 1001", "4 x 6666", "3 made up"};
        QTest::newRow("one number flooded")
            << 5 << 100 << QStringList{"3 x 1001", "40 x 6666"} << QStringList{"3 x 1001", "5 x 6666"};
        QTest::newRow("made-up numbers flooded")
            << 5 << 20 << QStringList{"3 x 1001", "60 made up"} << QStringList{"20 made up"};
        QTest::newRow("the employee after a flood")
            << 5 << 20 << QStringList{"60 made up", "3 x 1001"} << QStringList{"17 made up", "3 x 1001"};
        QTest::newRow("both floods") << 4 << 10 << QStringList{"30 x 6666", "3 x 1001", "30 made up"}
                                     << QStringList{"10 made up"};
        QTest::newRow("the defaults")
            << hospitaldb::kMaxRefusalsPerEmployee << hospitaldb::kMaxRefusals
            << QStringList{"3 x 1001", "520 x 6666"}
            << QStringList{"3 x 1001", QStringLiteral("%1 x 6666").arg(hospitaldb::kMaxRefusalsPerEmployee)};
    }
    void theRefusalsKeptAreBounded() {
        QFETCH(int, perEmployee);
        QFETCH(int, inAll);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, kept);
        if (!onPostgreSQL()) QSKIP("the server keeps the refusals");
        db::Connection& owner = tdb->owner();
        hospitaldb::clearPasswordChecks(owner);
        const QString policy = QStringLiteral("UPDATE %1 SET MaxRefusalsPerEmployee = ?, MaxRefusals = ?")
                                   .arg(hospitaldb::kPasswordCheckPolicy);
        owner.execute(policy, {perEmployee, inAll});
        const auto restore = qScopeGuard([&] {
            owner.execute(policy, {hospitaldb::kMaxRefusalsPerEmployee, hospitaldb::kMaxRefusals});
            hospitaldb::clearPasswordChecks(owner);
        });
        auto workstation = db::Connection::open(tdb->settings());
        const QString salt = QStringLiteral("00112233445566778899aabbccddeeff");
        const QString proof = hospitaldb::passwordProof(salt, QStringLiteral("a guess"));
        int madeUp = 0;
        for (const QString& what : asked) {
            const QStringList words = what.split(QLatin1Char(' '));
            for (int i = 0; i < words[0].toInt(); ++i) {
                const QString employee = words[1] == QLatin1String("x")
                                             ? words[2]
                                             : QStringLiteral("M%1").arg(madeUp++, 4, 10, QLatin1Char('0'));
                workstation->scalar(QStringLiteral("SELECT Attempt FROM %1(?, '15', 0, ?, ?, NULL)")
                                        .arg(hospitaldb::kPasswordAttemptFunction),
                                    {employee, salt, proof});
            }
        }
        // The refusals kept, oldest first, in runs: "N x NUMBER", made-up
        // numbers together.
        QStringList runs;
        QString last;
        int count = 0;
        owner.forEach(
            QStringLiteral("SELECT Employee FROM %1 ORDER BY Seq").arg(hospitaldb::kPasswordCheckRefusals),
            {}, [&](const db::Row& r) {
                const QString who = r.text(0).startsWith(QLatin1Char('M')) ? QString() : r.text(0);
                if (count > 0 && who != last) {
                    runs << (last.isEmpty() ? QStringLiteral("%1 made up").arg(count)
                                            : QStringLiteral("%1 x %2").arg(count).arg(last));
                    count = 0;
                }
                last = who;
                ++count;
            });
        if (count > 0)
            runs << (last.isEmpty() ? QStringLiteral("%1 made up").arg(count)
                                    : QStringLiteral("%1 x %2").arg(count).arg(last));
        QCOMPARE(runs, kept);
        // The newest of the made-up numbers are those kept.
        if (madeUp > 0 && kept.last().endsWith(QLatin1String("made up")))
            QCOMPARE(owner
                         .scalar(QStringLiteral("SELECT max(Employee) FROM %1 WHERE Employee LIKE 'M%'")
                                     .arg(hospitaldb::kPasswordCheckRefusals))
                         .toString(),
                     QStringLiteral("M%1").arg(madeUp - 1, 4, 10, QLatin1Char('0')));
    }

    // However many rows a flood left, a check reads about as many as
    // after a small one: the first half and the answer of a check of the
    // flooded number, each in a transaction of its own that is rolled
    // back, read the same rows (the server's own counts of the rows its
    // scans fetched, for the transaction) after 3,000 rows as after 600
    // (more than either half removes, and than the refusals kept of one
    // number).  The flood is written by the owner.
    void aCheckReadsABoundedNumberOfRows_data() {
        QTest::addColumn<QString>("flood");
        QTest::newRow("one number's checks never answered") << "unanswered";
        QTest::newRow("one number's wrong answers, its run going on") << "wrong";
        QTest::newRow("one number's refusals past its bound") << "refusals";
        QTest::newRow("made-up numbers past their time") << "made up";
    }
    void aCheckReadsABoundedNumberOfRows() {
        QFETCH(QString, flood);
        if (!onPostgreSQL()) QSKIP("the server keeps the checks");
        db::Connection& owner = tdb->owner();
        const auto clear = qScopeGuard([&] { hospitaldb::clearPasswordChecks(owner); });
        const QString salt = QStringLiteral("00112233445566778899aabbccddeeff");
        const QString proof = hospitaldb::passwordProof(salt, QStringLiteral("a guess"));
        // The flood: `rows` checks of 6666 (or of made-up numbers), with
        // their refusals; for "refusals", only refusals.
        const auto write = [&](int rows) {
            hospitaldb::clearPasswordChecks(owner);
            const bool madeUp = flood == QLatin1String("made up");
            const QString answer = flood == QLatin1String("wrong") || madeUp ? QStringLiteral("'wrong'")
                                                                             : QStringLiteral("NULL");
            // Made-up numbers' checks are past their time; 6666's still count.
            const QString issued = madeUp ? QStringLiteral("now() - interval '1 hour'")
                                          : QStringLiteral("now() - interval '1 minute'");
            const QString expires = madeUp || flood == QLatin1String("unanswered")
                                        ? QStringLiteral("(%1) + interval '15 minutes'").arg(issued)
                                        : QStringLiteral("NULL");
            if (flood != QLatin1String("refusals"))
                owner.execute(QStringLiteral(
                                  "INSERT INTO %1 (Attempt, Employee, Departments, Supervisors, Salt, Proof, "
                                  "TxId, Issued, Answer, Expires) "
                                  "SELECT md5(i::text) || md5((-i)::text), %2, '15', 0, NULL, NULL, "
                                  "pg_current_xact_id(), %3, %4, %5 FROM generate_series(1, ?) i")
                                  .arg(hospitaldb::kPasswordCheckAttempts,
                                       madeUp ? QStringLiteral("'M' || i") : QStringLiteral("'6666'"), issued,
                                       answer, expires),
                              {rows});
            owner.execute(QStringLiteral("INSERT INTO %1 (RefusedAt, Employee, Workstation, Reason) "
                                         "SELECT %2, %3, 'pharmacy/PHARM-WS-09', 'waiting' "
                                         "FROM generate_series(1, ?) i")
                              .arg(hospitaldb::kPasswordCheckRefusals,
                                   madeUp ? QStringLiteral("now() - interval '40 days'")
                                          : QStringLiteral("now() - interval '1 minute'"),
                                   madeUp ? QStringLiteral("'M' || i") : QStringLiteral("'6666'")),
                          {rows});
            owner.execute(QStringLiteral("ANALYZE %1, %2")
                              .arg(hospitaldb::kPasswordCheckAttempts, hospitaldb::kPasswordCheckRefusals));
        };
        // The rows the scans of `statement` fetched, rolled back.  The
        // session's counts are handed to the server first: until then
        // they hold earlier transactions' too.
        const auto read = [&](const QString& statement, const db::Params& params) {
            owner.execute(QStringLiteral("SELECT pg_stat_force_next_flush()"));
            db::Transaction tx(owner);
            owner.query(statement, params);
            const int fetched = owner
                                    .scalar(QStringLiteral(
                                        "SELECT COALESCE(SUM(seq_tup_read + COALESCE(idx_tup_fetch, 0)), 0) "
                                        "FROM pg_stat_xact_user_tables WHERE schemaname = 'password'"))
                                    .toInt();
            tx.rollback();
            return fetched;
        };
        const QString ask = QStringLiteral("SELECT Attempt FROM %1('6666', '15', 0, ?, ?, NULL)")
                                .arg(hospitaldb::kPasswordAttemptFunction);
        const auto halves = [&](int rows) {
            write(rows);
            const int first = read(ask, {salt, proof});
            // The answer of a check asked before (a first half of its own).
            const QString token = owner.scalar(ask, {salt, proof}).toString();
            const int answer =
                token.isEmpty()
                    ? 0
                    : read(QStringLiteral("SELECT * FROM %1(?)").arg(hospitaldb::kPasswordCheckFunction),
                           {token});
            return std::pair{first, answer};
        };
        const auto [firstSmall, answerSmall] = halves(600);
        const auto [firstLarge, answerLarge] = halves(3000);
        QVERIFY2(firstLarge <= firstSmall + 10,
                 qPrintable(QStringLiteral("first half: %1 rows after 600, %2 after 3,000")
                                .arg(firstSmall)
                                .arg(firstLarge)));
        // An answer removes up to 100 old rows of each kind, which the
        // server may rather find by reading a table this small whole: the
        // answer is compared where the flood is of the number it answers.
        if (flood != QLatin1String("made up"))
            QVERIFY2(answerLarge <= answerSmall + 10,
                     qPrintable(QStringLiteral("answer: %1 rows after 600, %2 after 3,000")
                                    .arg(answerSmall)
                                    .arg(answerLarge)));
    }

    // The old rows removed are not passed over by the first halves that
    // follow: the pages a first half reads (checks answered wrong past their
    // time on file, spread over the table, with their refusals past the
    // policy's days and the bound in all) are about as many after old rows
    // went as before.  An answer removes the newest past their time, many at
    // once; first halves the oldest, a few each, and the index entries of
    // what they removed stay until the server's vacuum (held off here), at
    // the front of the indexes every first half reads.
    void aFirstHalfReadsNoMoreAfterOldRowsGo_data() {
        QTest::addColumn<int>("firstHalves");  // between the two counts; none: an answer
        QTest::newRow("after an answer") << 0;
        QTest::newRow("after first halves that removed 4,000 rows of each kind") << 1000;
    }
    void aFirstHalfReadsNoMoreAfterOldRowsGo() {
        QFETCH(int, firstHalves);
        if (!onPostgreSQL()) QSKIP("the server keeps the checks");
        db::Connection& owner = tdb->owner();
        const QString tables = QStringLiteral("%1, %2").arg(hospitaldb::kPasswordCheckAttempts,
                                                            hospitaldb::kPasswordCheckRefusals);
        const QString policy =
            QStringLiteral("UPDATE %1 SET MaxRefusals = ?").arg(hospitaldb::kPasswordCheckPolicy);
        const auto clear = qScopeGuard([&] {
            hospitaldb::clearPasswordChecks(owner);
            owner.execute(policy, {hospitaldb::kMaxRefusals});
            for (const QString& table : tables.split(QStringLiteral(", ")))
                owner.execute(QStringLiteral("ALTER TABLE %1 RESET (autovacuum_enabled)").arg(table));
        });
        hospitaldb::clearPasswordChecks(owner);
        owner.execute(policy, {1000});
        for (const QString& table : tables.split(QStringLiteral(", ")))
            owner.execute(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(table));
        // 20,000 checks answered wrong, their times spread over two days in
        // no order of the table's, with their refusals, 40 days older: as
        // many as the server reads through their indexes.
        owner.execute(
            QStringLiteral("INSERT INTO %1 (Attempt, Employee, Departments, Supervisors, TxId, Issued, "
                           "Answer, Expires) "
                           "SELECT md5(i::text) || md5((-i)::text), 'M' || i, '15', 0, "
                           "pg_current_xact_id(), t, 'wrong', t + interval '15 minutes' "
                           "FROM generate_series(1, 20000) i, LATERAL (SELECT now() - interval "
                           "'1 hour' - ((i * 7919) % 20011) * interval '10 seconds' AS t) w")
                .arg(hospitaldb::kPasswordCheckAttempts));
        owner.execute(QStringLiteral("INSERT INTO %1 (RefusedAt, Employee, Workstation, Reason, Attempt) "
                                     "SELECT Issued - interval '40 days', Employee, 'pharmacy/PHARM-WS-09', "
                                     "'wrong password', Attempt FROM %2")
                          .arg(hospitaldb::kPasswordCheckRefusals, hospitaldb::kPasswordCheckAttempts));
        owner.execute(QStringLiteral("VACUUM ANALYZE %1").arg(tables));
        const QString salt = QStringLiteral("00112233445566778899aabbccddeeff");
        const QString proof = hospitaldb::passwordProof(salt, QStringLiteral("a guess"));
        const QString ask = QStringLiteral("SELECT Attempt FROM %1(?, '15', 0, ?, ?, NULL)")
                                .arg(hospitaldb::kPasswordAttemptFunction);
        int asked = 0;
        const auto firstHalf = [&] {
            return owner.scalar(ask, {QStringLiteral("NOBODY%1").arg(++asked), salt, proof}).toString();
        };
        // The pages a first half reads, rolled back: what EXPLAIN tells of
        // it, asked through a function of the session's own, which binds
        // the values.  The fewest of three: one first half in 64 starts its
        // removals at the front of the indexes, whatever came before.
        owner.execute(
            QStringLiteral(
                "CREATE OR REPLACE FUNCTION pg_temp.first_half_plan(who text, salt text, proof text) "
                "RETURNS text LANGUAGE plpgsql AS $fn$ DECLARE plan text; BEGIN EXECUTE "
                "'EXPLAIN (ANALYZE, BUFFERS, FORMAT JSON) SELECT Attempt FROM %1($1, ''15'', 0, $2, $3, "
                "NULL)' INTO plan USING who, salt, proof; RETURN plan; END $fn$")
                .arg(hospitaldb::kPasswordAttemptFunction));
        const auto pages = [&] {
            int fewest = std::numeric_limits<int>::max();
            for (int i = 0; i < 3; ++i) {
                db::Transaction tx(owner);
                const QString plan = owner
                                         .scalar(QStringLiteral("SELECT pg_temp.first_half_plan(?, ?, ?)"),
                                                 {QStringLiteral("NOBODY%1").arg(++asked), salt, proof})
                                         .toString();
                tx.rollback();
                const QJsonObject top = QJsonDocument::fromJson(plan.toUtf8())
                                            .array()
                                            .at(0)
                                            .toObject()
                                            .value(QStringLiteral("Plan"))
                                            .toObject();
                fewest = std::min(fewest, top.value(QStringLiteral("Shared Hit Blocks")).toInt() +
                                              top.value(QStringLiteral("Shared Read Blocks")).toInt());
            }
            return fewest;
        };
        const auto oldChecks = [&] {
            return owner
                .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Issued < now() - interval '30 minutes'")
                            .arg(hospitaldb::kPasswordCheckAttempts))
                .toInt();
        };
        firstHalf();
        const int before = pages();
        if (firstHalves == 0) {
            // A check asked and answered, which removes many old rows.
            const QString token = firstHalf();
            QVERIFY(!token.isEmpty());
            owner.query(QStringLiteral("SELECT * FROM %1(?)").arg(hospitaldb::kPasswordCheckFunction),
                        {token});
            QVERIFY2(oldChecks() < 20000 - 90, "the answer removed no old checks");
        } else {
            for (int i = 0; i < firstHalves; ++i) firstHalf();
            QVERIFY2(oldChecks() < 20000 - 3 * firstHalves, "the first halves removed no old checks");
        }
        const int after = pages();
        QVERIFY2(before > 0, "no pages counted");
        QVERIFY2(
            after <= before + 20,
            qPrintable(QStringLiteral("a first half read %1 pages before, %2 after").arg(before).arg(after)));
    }

    // Where the first halves' removals last ended is only where the next
    // ones start: old rows left below it (a removal rolled back, or rows
    // written later with older times than those removed) still go as first
    // halves come, one in a few starting at the front.  Checks answered
    // wrong past their time, refusals past the bound in all.
    void rowsLeftBehindAMarkStillGo_data() {
        QTest::addColumn<QString>("left");
        QTest::newRow("a removal rolled back") << "rolled back";
        QTest::newRow("checks written later, older") << "written";
    }
    void rowsLeftBehindAMarkStillGo() {
        QFETCH(QString, left);
        if (!onPostgreSQL()) QSKIP("the server keeps the checks");
        db::Connection& owner = tdb->owner();
        const QString policy =
            QStringLiteral("UPDATE %1 SET MaxRefusals = ?").arg(hospitaldb::kPasswordCheckPolicy);
        const auto clear = qScopeGuard([&] {
            hospitaldb::clearPasswordChecks(owner);
            owner.execute(policy, {hospitaldb::kMaxRefusals});
        });
        hospitaldb::clearPasswordChecks(owner);
        owner.execute(policy, {10});
        // 40 old checks of made-up numbers, minutes apart, with their
        // refusals (of an hour ago: within their days); `from` minutes
        // further back.
        const auto write = [&](int count, int from) {
            owner.execute(QStringLiteral(
                              "INSERT INTO %1 (Attempt, Employee, Departments, Supervisors, TxId, Issued, "
                              "Answer, Expires) "
                              "SELECT md5(i::text || ?) || md5((-i)::text), 'OLD' || ? || '-' || i, '15', 0, "
                              "pg_current_xact_id(), t, 'wrong', t + interval '15 minutes' "
                              "FROM generate_series(1, ?) i, LATERAL (SELECT now() - interval '1 hour' - "
                              "(? + i) * interval '1 minute' AS t) w")
                              .arg(hospitaldb::kPasswordCheckAttempts),
                          {from, from, count, from});
            owner.execute(
                QStringLiteral("INSERT INTO %1 (RefusedAt, Employee, Workstation, Reason, Attempt) "
                               "SELECT a.Issued, a.Employee, 'pharmacy/PHARM-WS-09', 'wrong password', "
                               "a.Attempt FROM %2 a WHERE a.Employee LIKE 'OLD' || ? || '-%'")
                    .arg(hospitaldb::kPasswordCheckRefusals, hospitaldb::kPasswordCheckAttempts),
                {from});
        };
        write(40, 0);
        auto workstation = db::Connection::open(tdb->settings());
        const QString salt = QStringLiteral("00112233445566778899aabbccddeeff");
        const QString proof = hospitaldb::passwordProof(salt, QStringLiteral("a guess"));
        int asked = 0;
        const auto firstHalf = [&] {
            workstation->scalar(QStringLiteral("SELECT Attempt FROM %1(?, '15', 0, ?, ?, NULL)")
                                    .arg(hospitaldb::kPasswordAttemptFunction),
                                {QStringLiteral("NOBODY%1").arg(++asked), salt, proof});
        };
        const auto old = [&](const QString& table) {
            return owner
                .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Employee LIKE 'OLD%'").arg(table))
                .toInt();
        };
        if (left == QLatin1String("rolled back")) {
            db::Transaction tx(*workstation);
            firstHalf();
            tx.rollback();
            QCOMPARE(old(hospitaldb::kPasswordCheckAttempts), 40);
            QCOMPARE(old(hospitaldb::kPasswordCheckRefusals), 40);
        } else {
            firstHalf();
            write(4, 100);
        }
        // Ten first halves take what lies past the marks.
        for (int i = 0; i < 10; ++i) firstHalf();
        QVERIFY(old(hospitaldb::kPasswordCheckAttempts) <= 4);
        // The rest go within a thousand more: one first half in 64 starts
        // at the front (a thousand all start at the marks once in some
        // seven million runs).
        for (int i = 0; i < 1000 &&
                        old(hospitaldb::kPasswordCheckAttempts) + old(hospitaldb::kPasswordCheckRefusals) > 0;
             i += 50)
            for (int j = 0; j < 50; ++j) firstHalf();
        QCOMPARE(old(hospitaldb::kPasswordCheckAttempts), 0);
        QCOMPARE(old(hospitaldb::kPasswordCheckRefusals), 0);
    }

    // Each check's token begins with the time it was asked, so that tokens
    // grow in the order checks are asked (a new one filed at the end of
    // their index), and goes on with 64 random hex digits.
    void tokensGrowInTheOrderAsked() {
        if (!onPostgreSQL()) QSKIP("the server keeps the checks");
        db::Connection& owner = tdb->owner();
        const auto clear = qScopeGuard([&] { hospitaldb::clearPasswordChecks(owner); });
        const QString salt = QStringLiteral("00112233445566778899aabbccddeeff");
        const QString proof = hospitaldb::passwordProof(salt, QStringLiteral("a guess"));
        QStringList tokens;
        for (int i = 0; i < 20; ++i)
            tokens << owner
                          .scalar(QStringLiteral("SELECT Attempt FROM %1(?, '15', 0, ?, ?, NULL)")
                                      .arg(hospitaldb::kPasswordAttemptFunction),
                                  {QStringLiteral("NOBODY%1").arg(i), salt, proof})
                          .toString();
        const QRegularExpression shape(QStringLiteral("^[0-9a-f]{80}$"));
        QSet<QString> randomParts;
        for (int i = 0; i < tokens.size(); ++i) {
            QVERIFY2(shape.match(tokens.at(i)).hasMatch(), qPrintable(tokens.at(i)));
            if (i > 0)
                QVERIFY2(tokens.at(i - 1) < tokens.at(i), qPrintable(tokens.at(i - 1) + " " + tokens.at(i)));
            randomParts << tokens.at(i).mid(16);
        }
        QCOMPARE(randomParts.size(), tokens.size());
        // The time is the server's, in microseconds since 1970.
        const qint64 asked = tokens.last().left(16).toLongLong(nullptr, 16);
        const qint64 now =
            owner.scalar(QStringLiteral("SELECT (extract(epoch FROM clock_timestamp()) * 1000000)::bigint"))
                .toLongLong();
        QVERIFY2(asked <= now && now - asked < 60LL * 1000000, qPrintable(QString::number(now - asked)));
    }

    // A check another session cancels (any workstation may cancel the
    // statements of the others) is told as not checked, in its own words,
    // and counts as no wrong password: cancelled in its first half nothing
    // is on file; in its second it is asked again and counts as what was
    // typed.  Only a check cancelled each time it is asked stays on file
    // unanswered, counted as such, and the wait it brings says so.  The
    // owner holds the refusals while the half to cancel runs, so that it
    // waits; another workstation cancels what waits.
    void aCancelledCheckIsToldAndNotCounted_data() {
        QTest::addColumn<QString>("half");  // the half that is cancelled
        QTest::addColumn<int>("cancels");   // how many times
        QTest::addColumn<QString>("told");  // "1001" logged on, or the message
        QTest::addColumn<QStringList>("refusals");
        const QString notChecked = QStringLiteral(
            "The password of employee 1001 was not checked: another session cancelled the check at the "
            "hospital "
            "database.  It does not count as a wrong password.  Please type the password again.");
        const QString eachTime = QStringLiteral(
            "The password of employee 1001 was not checked: another session cancelled the check at the "
            "hospital "
            "database each time it was asked.  A check left without its answer counts as a wrong password "
            "until "
            "its time is over, so ask the EDP staff to find the session that cancels the program's "
            "statements.");
        QTest::newRow("first half") << "first" << 1 << notChecked << QStringList();
        QTest::newRow("second half, once") << "second" << 1 << "1001" << QStringList();
        QTest::newRow("second half, twice") << "second" << 2 << "1001" << QStringList();
        QTest::newRow("second half, each time") << "second" << 99 << eachTime << QStringList{"not answered"};
    }
    void aCancelledCheckIsToldAndNotCounted() {
        QFETCH(QString, half);
        QFETCH(int, cancels);
        QFETCH(QString, told);
        QFETCH(QStringList, refusals);
        if (!onPostgreSQL()) QSKIP("a session of the server cancelled");
        RawSession owner(tdb->ownerSettings());
        const int blocker = owner.run(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        const QString cancelledHalf = half == QLatin1String("first") ? hospitaldb::kPasswordAttemptFunction
                                                                     : hospitaldb::kPasswordCheckFunction;
        // Five checks, each with the right password: were a cancelled check
        // a wrong password, the sixth would find the employee waiting.
        for (int check = 0; check < (told == QLatin1String("1001") ? 6 : 1); ++check) {
            int left = cancels;
            bool holding = false;
            const auto release = [&] {
                if (holding) owner.run(QStringLiteral("ROLLBACK"));
                holding = false;
            };
            c().setStatementObserver([&](const QString& sql, const db::Params&) {
                const bool cancelHere = sql.contains(cancelledHalf) && left > 0;
                if (cancelHere && !holding) {
                    owner.run(QStringLiteral("BEGIN"));
                    owner.run(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE")
                                  .arg(hospitaldb::kPasswordCheckRefusals));
                    holding = true;
                }
                if (cancelHere)
                    --left;
                else
                    release();
            });
            Canceller canceller(tdb->settings(), blocker);
            const QString answer = whoLogsOn(c(), QStringLiteral("1001"), QStringLiteral("PHARMA"));
            c().setStatementObserver(nullptr);
            release();
            QVERIFY2(canceller.stop() > 0, qPrintable(answer));
            QCOMPARE(answer, told);
        }
        QCOMPARE(refusalsOf(QStringLiteral("1001")), refusals);
        // Five checks cancelled each time: the wait they bring names them.
        if (cancels < 99) return;
        auto workstation = db::Connection::open(tdb->settings());
        for (int i = 0; i < 4; ++i)
            QVERIFY(!askCheck(*workstation, QStringLiteral("1001"), QStringLiteral("X")).isEmpty());
        QCOMPARE(whoLogsOn(c(), QStringLiteral("1001"), QStringLiteral("PHARMA")), kMustWaitUnanswered);
    }

    // A check whose answer the connection lost (a relay cuts the connection
    // once the server has answered, as a network or a server dying just
    // then would) gives the answer of the password typed, never "not
    // correct" for a right one: asked again on the session opened anew, the
    // check has its answer on file already and gives none, so it is asked
    // anew, the lost one counting as what it was.  The log-on, the lock
    // screen's check (the password in any case) and the supervisor's prompt
    // alike.  Lost again, it says that the connection was lost and to press
    // OK again.
    void aCheckWhoseAnswerIsLostIsAskedAnew_data() {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("departments");
        QTest::addColumn<bool>("supervisors");
        QTest::addColumn<bool>("anyCase");
        QTest::addColumn<int>("lost");      // answers lost in a row
        QTest::addColumn<QString>("told");  // who is let in, "nobody", or the message
        QTest::addColumn<QStringList>("refusals");
        const QString lostTwice = QStringLiteral(
            "The connection to the hospital database was lost as the password of employee 1001 was being "
            "checked, and the answer with it.  Please press OK again to have the password checked.");
        QTest::newRow("log-on, the right password") << "1001"
                                                    << "PHARMA"
                                                    << "15" << false << false << 1 << "1001" << QStringList();
        QTest::newRow("log-on, a wrong password")
            << "1001"
            << "PHARMB"
            << "15" << false << false << 1 << "nobody" << QStringList{"wrong password", "wrong password"};
        QTest::newRow("lock screen, in small letters")
            << "1001"
            << "pharma"
            << "15" << false << true << 1 << "1001" << QStringList();
        QTest::newRow("supervisor's prompt") << "2001"
                                             << "SUPER"
                                             << "15,00" << true << false << 1 << "2001" << QStringList();
        QTest::newRow("log-on, the answer lost twice")
            << "1001"
            << "PHARMA"
            << "15" << false << false << 2 << lostTwice << QStringList();
    }
    void aCheckWhoseAnswerIsLostIsAskedAnew() {
        QFETCH(QString, employee);
        QFETCH(QString, password);
        QFETCH(QString, departments);
        QFETCH(bool, supervisors);
        QFETCH(bool, anyCase);
        QFETCH(int, lost);
        QFETCH(QString, told);
        QFETCH(QStringList, refusals);
        if (!onPostgreSQL()) QSKIP("a connection to the server cut");
        tdb->owner().execute(
            QStringLiteral("UPDATE password.tbpasswordmain SET Right_Code1 = 'A', Right_Code2 = 'S' "
                           "WHERE EmployeeId = '2001'"));
        CuttingProxy proxy(tdb->settings().host, tdb->settings().port);
        db::ConnectionSettings via = tdb->settings();
        via.host = QStringLiteral("127.0.0.1");
        via.port = proxy.port();
        auto w = db::Connection::open(via);
        int left = lost;
        w->setStatementObserver([&](const QString& sql, const db::Params&) {
            if (sql.contains(hospitaldb::kPasswordCheckFunction) && left-- > 0)
                proxy.cutAfterAnswerTo("SELECT Answer, WaitSeconds");
        });
        db::Recordset rows;
        const auto [message, number] = failureOf([&] {
            rows = LogOnDialog::PasswordRows(*w, {employee, departments, supervisors, anyCase}, password,
                                             TestDatabase::cipherKey(), TestDatabase::cipherSeed());
        });
        QCOMPARE(proxy.cuts(), lost);
        const QString answer = number       ? message
                               : rows.eof() ? QStringLiteral("nobody")
                                            : rows.text(QStringLiteral("EmployeeId"));
        QCOMPARE(answer, told);
        if (number) QCOMPARE(number, dbErrPasswordUnchecked);
        QCOMPARE(refusalsOf(employee), refusals);
    }

    // A workstation's transaction left open half-way through a check holds
    // nothing another check waits for: the log-on and the supervisor's
    // prompt at other workstations are answered at once (a check that
    // waited for a lock would end, after the functions' lock timeout, with
    // no answer).
    void anOpenTransactionStallsNoOtherCheck_data() {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("first half") << "first half" << QString();
        QTest::newRow("first half, old checks to forget") << "old checks" << QString();
        QTest::newRow("second half") << "second half" << QString();
        // Four wrong passwords and the check whose answer the open
        // transaction holds.
        QTest::newRow("the wait begun") << "wait begun" << kMustWaitUnanswered;
    }
    void anOpenTransactionStallsNoOtherCheck() {
        QFETCH(QString, held);
        QFETCH(QString, refusal);
        if (!onPostgreSQL()) QSKIP("the owner's functions on the server");
        tdb->owner().execute(
            QStringLiteral("UPDATE password.tbpasswordmain SET Right_Code1 = 'A', Right_Code2 = 'S' WHERE "
                           "EmployeeId = '2001'"));
        auto workstation = db::Connection::open(tdb->settings());
        const auto check = [&](const LogOnDialog::PasswordQuery& query, const QString& password) {
            return LogOnDialog::PasswordRows(c(), query, password, TestDatabase::cipherKey(),
                                             TestDatabase::cipherSeed());
        };
        // What another workstation is told: the employees whose password it
        // is, or the message.
        const auto answer = [&](const LogOnDialog::PasswordQuery& query, const QString& password) {
            QString told;
            try {
                db::Recordset rs = check(query, password);
                for (; !rs.eof(); rs.moveNext())
                    told += rs.text(QStringLiteral("EmployeeId")) + QLatin1Char(' ');
            } catch (const AppError& e) {
                told = e.description();
            }
            return told.trimmed();
        };
        const LogOnDialog::PasswordQuery logOn{QStringLiteral("1001"), QStringLiteral("15"), false, false};
        QString token;
        if (held == QLatin1String("old checks")) {
            // Checks answered an hour ago, which the next check removes.
            QCOMPARE(check(logOn, QStringLiteral("PHARMA")).recordCount(), 1);
            QCOMPARE(
                check({QStringLiteral("2001"), QStringLiteral("15"), false, false}, QStringLiteral("SUPER"))
                    .recordCount(),
                1);
            tdb->owner().execute(QStringLiteral("UPDATE %1 SET Issued = Issued - interval '1 hour'")
                                     .arg(hospitaldb::kPasswordCheckAttempts));
            tdb->owner().execute(QStringLiteral("UPDATE %1 SET Cleared = Cleared - interval '2 days'")
                                     .arg(hospitaldb::kPasswordCheckClears));
        }
        if (held == QLatin1String("wait begun"))
            for (int i = 0; i < 4; ++i)
                QCOMPARE(check(logOn, QStringLiteral("WRONG%1").arg(i)).recordCount(), 0);
        if (held == QLatin1String("second half") || held == QLatin1String("wait begun"))
            token = askCheck(*workstation, QStringLiteral("1001"), QStringLiteral("WRONG"));
        db::Transaction tx(*workstation);
        if (token.isEmpty()) {
            for (const QString& employee : {QStringLiteral("1001"), QStringLiteral("2001")})
                QVERIFY(!askCheck(*workstation, employee, QStringLiteral("WRONG")).isEmpty());
        } else {
            QCOMPARE(answerCheck(*workstation, token).text(QStringLiteral("Answer")),
                     QStringLiteral("wrong"));
        }
        if (held == QLatin1String("old checks"))
            QCOMPARE(
                tdb->owner()
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Issued < now() - interval '1 hour'")
                                .arg(hospitaldb::kPasswordCheckAttempts))
                    .toInt(),
                2);
        // Another workstation's log-on, and a supervisor's approval.
        QCOMPARE(answer(logOn, QStringLiteral("PHARMA")),
                 refusal.isEmpty() ? QStringLiteral("1001") : refusal);
        QCOMPARE(
            answer({QStringLiteral("2001"), QStringLiteral("15,00"), true, false}, QStringLiteral("SUPER")),
            QStringLiteral("2001"));
        tx.rollback();
    }

    // A role's defaults, which the program role may change for every
    // workstation (a timeout that cuts every check, a read-only or
    // serialisable default, the values of a failed statement in the
    // server's log), change nothing of a session of the program's: it gives
    // the settings it relies on as it connects.
    void roleDefaultsChangeNoCheck() {
        if (!onPostgreSQL()) QSKIP("PostgreSQL's role defaults");
        if (tdb->programRole().isEmpty()) QSKIP("the tests run as the owner role");
        const QStringList settings = {
            QStringLiteral("statement_timeout = '30ms'"),
            QStringLiteral("lock_timeout = '1ms'"),
            QStringLiteral("idle_in_transaction_session_timeout = '20ms'"),
            QStringLiteral("tcp_keepalives_idle = 7200"),
            QStringLiteral("tcp_user_timeout = 0"),
            QStringLiteral("default_transaction_read_only = on"),
            QStringLiteral("default_transaction_isolation = 'serializable'"),
            QStringLiteral("log_parameter_max_length_on_error = -1"),
            QStringLiteral("debug_print_plan = on"),
        };
        const ProgramRoleDefaults defaults(*tdb, settings);
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT array_length(s.setconfig, 1) FROM pg_db_role_setting s "
                                      "JOIN pg_roles r ON r.oid = s.setrole WHERE r.rolname = current_user"))
                .toInt(),
            int(settings.size()));
        auto workstation = db::Connection::open(tdb->settings());
        const auto logsOn = [&](const QString& password) {
            return whoLogsOn(*workstation, QStringLiteral("1001"), password);
        };
        QCOMPARE(logsOn(QStringLiteral("PHARMA")), QStringLiteral("1001"));
        QCOMPARE(logsOn(QStringLiteral("PHARMX")), QStringLiteral("nobody"));
        // The sessions of the program and of its password checks.
        for (const bool apart : {false, true}) {
            const auto show = [&](const QString& name) {
                const QString sql = QStringLiteral("SELECT current_setting('%1')").arg(name);
                return (apart ? workstation->queryApart(sql) : workstation->query(sql))
                    .value(0, 0)
                    .toString();
            };
            QCOMPARE(show(QStringLiteral("log_parameter_max_length_on_error")), QStringLiteral("0"));
            QCOMPARE(show(QStringLiteral("debug_print_plan")), QStringLiteral("off"));
            QCOMPARE(show(QStringLiteral("transaction_read_only")), QStringLiteral("off"));
            QCOMPARE(show(QStringLiteral("transaction_isolation")), QStringLiteral("read committed"));
            // The program's own bounds of a lock wait, of a transaction's
            // wait between statements and of a silent workstation.
            QCOMPARE(show(QStringLiteral("lock_timeout")), QStringLiteral("15s"));
            QCOMPARE(show(QStringLiteral("idle_in_transaction_session_timeout")), QStringLiteral("10s"));
            // (A session through the server's socket has no TCP to probe.)
            const QString host = tdb->settings().host;
            if (host.isEmpty() || host.startsWith(QLatin1Char('/'))) continue;
            QCOMPARE(show(QStringLiteral("tcp_keepalives_idle")), QStringLiteral("10"));
            QCOMPARE(show(QStringLiteral("tcp_keepalives_interval")), QStringLiteral("5"));
            QCOMPARE(show(QStringLiteral("tcp_keepalives_count")), QStringLiteral("3"));
            QCOMPARE(show(QStringLiteral("tcp_user_timeout")), QStringLiteral("30000"));
        }
        // A save's transaction writes, and waits between its statements.
        {
            db::Transaction tx(*workstation);
            workstation->execute(
                QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('9', 1)"));
            // Longer than the role's idle time in a transaction.
            QTest::qWait(100);
            workstation->execute(QStringLiteral("UPDATE Inventory.tbPharmaSwitch SET KeyValue = 2"));
            tx.commit();
        }
        // The log-on window logs on.
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA")));
        Messages messages;
        const auto u = showLogOn();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(u->Connected());
    }

    // A password file found damaged at the log-on ends the log-on at once
    // (and with it the start-up) after the plain message: nobody types on
    // into damaged databases.
    void aDamagedPasswordFileEndsTheLogOn() {
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("the files of a SQLite data folder");
        const int page = c().scalar(QStringLiteral("SELECT rootpage FROM password.sqlite_master "
                                                   "WHERE name = 'tbpasswordmain'"))
                             .toInt();
        QTemporaryDir copy;
        const QString folder = tdb->settings().dataFolder;
        for (const QString& f : QDir(folder).entryList({QStringLiteral("*.db")}, QDir::Files))
            QVERIFY(QFile::copy(QDir(folder).filePath(f), copy.filePath(f)));
        QVERIFY(storage::damagePages(copy.filePath(QStringLiteral("password.db")), page, page));
        db::ConnectionSettings settings = tdb->settings();
        settings.dataFolder = copy.path();
        settings.save(settingsPath());
        bool stayedOpen = false;
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), [&](ui::Form& f) {
            logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA"))(f);
            stayedOpen = f.isVisible();
            if (stayedOpen) click(f, QStringLiteral("cmdCancel"));
        });
        QStringList shown;
        ui::setMsgBoxHandler([&](const ui::MsgBoxCall& call) {
            shown << call.prompt;
            return int(ui::vbOK);
        });
        SessionUser u;
        u.PasswordDeptCode = QStringLiteral("15");
        u.OnDamagedFile = [&](const QString& message) { shown << message; };
        u.ShowMain();
        ui::setMsgBoxHandler(nullptr);
        VERIFY_MODALS(modals);
        QVERIFY(!stayedOpen);
        QVERIFY(!u.Connected());
        QVERIFY(!shown.isEmpty());
        QVERIFY2(shown.first().startsWith(
                     QStringLiteral("The database file %1 is damaged.")
                         .arg(QDir(copy.path()).absoluteFilePath(QStringLiteral("password.db")))),
                 qPrintable(shown.join(QLatin1Char('\n'))));
    }

    void anAbandonedLogOnLeavesNoConnection_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Esc") << true;
    }
    void anAbandonedLogOnLeavesNoConnection() {
        QFETCH(bool, escape);
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), [escape](ui::Form& f) {
            if (escape)
                pressKey(f, QStringLiteral("txtEmployeeID"), Qt::Key_Escape);
            else
                click(f, QStringLiteral("cmdCancel"));
        });
        Messages messages;
        SessionUser u;
        u.ShowMain();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(!u.Connected());
    }

    // What keeps the session from starting is told in plain words: settings
    // that cannot be read before the log-on window (there is nothing to log
    // on to); databases that cannot be opened or are of another version when
    // the log-on first needs them, at OK, which then ends the log-on.  A
    // log-on given up never needed them and tells nothing.
    void whatKeepsTheSessionFromStartingIsShown_data() {
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("hands");  // at the log-on: "OK", "Cancel", "" (not shown)
        // Where it happened, for the error log: the box is the program's.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("words");
        QTest::newRow("no settings file")
            << 0 << "" << QStringLiteral("ConnectionSettings.load") << QStringLiteral("does not exist");
        QTest::newRow("settings without cipher")
            << 1 << "" << QStringLiteral("ConnectionSettings.load") << QStringLiteral("password cipher");
        QTest::newRow("no databases there") << 2 << "OK" << QStringLiteral("Connection.open") << QString();
        QTest::newRow("another schema version")
            << 3 << "OK" << QStringLiteral("Connection.open") << QStringLiteral("schema version");
        QTest::newRow("another schema version, log-on given up") << 3 << "Cancel" << QString() << QString();
        QTest::newRow("no server there")
            << 4 << "OK" << QStringLiteral("Connection.open") << QStringLiteral("cannot be reached");
    }
    void whatKeepsTheSessionFromStartingIsShown() {
        QFETCH(int, problem);
        QFETCH(QString, hands);
        QFETCH(QString, source);
        QFETCH(QString, words);
        SessionUser u;
        u.PasswordDeptCode = QStringLiteral("15");
        ErrorLog log;
        switch (problem) {
            case 0:
                QFile::remove(settingsPath());
                break;
            case 1: {
                db::ConnectionSettings s = tdb->settings();
                s.cipherKey.clear();
                s.save(settingsPath());
                break;
            }
            case 2:
                tdb->emptyPlace().save(settingsPath());
                u.RequiredSchemaVersion = hospitaldb::kSchemaVersion;
                break;
            case 3:
                u.RequiredSchemaVersion = 999;
                break;
            case 4: {
                // A PostgreSQL server that is not running: nothing listens
                // on the port.
                db::ConnectionSettings s = tdb->settings();
                s.backend = db::Backend::PostgreSQL;
                s.host = QStringLiteral("127.0.0.1");
                s.port = 1;
                s.databaseName = QStringLiteral("hospital");
                s.user = QStringLiteral("pharmacy");
                s.save(settingsPath());
                break;
            }
        }
        Messages messages;
        Modals modals;
        bool stayedOpen = false;
        if (!hands.isEmpty())
            modals.on(QStringLiteral("frmLogOn"), [&](ui::Form& f) {
                if (hands == QLatin1String("Cancel")) {
                    click(f, QStringLiteral("cmdCancel"));
                    return;
                }
                logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA"))(f);
                stayedOpen = f.isVisible();
                if (stayedOpen) click(f, QStringLiteral("cmdCancel"));
            });
        u.ShowMain();
        VERIFY_MODALS(modals);
        QCOMPARE(modals.shown().isEmpty(), hands.isEmpty());
        QVERIFY(!stayedOpen);
        QVERIFY(!u.Connected());
        if (source.isEmpty()) {
            QVERIFY(messages.shown().isEmpty());
            return;
        }
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().title, ui::programTitle());
        QVERIFY2(log.names(source), qPrintable(log.lines().join(QLatin1Char('\n'))));
        QCOMPARE(messages.shown().first().icon(), int(ui::vbCritical));
        QVERIFY2(messages.shown().first().prompt.contains(words),
                 qPrintable(messages.shown().first().prompt));
    }

    // A PostgreSQL server that takes the connection and never answers (hung,
    // overloaded, or behind a firewall that swallows its answers) holds up
    // nothing typed into the log-on window: keys typed as it shows come
    // while the connection is still being asked for.  OK then tries the
    // opening for itself and tells, once it has waited the connect timeout,
    // that the server did not answer the log-on; the log-on ends.
    void aServerThatNeverAnswersHoldsUpNoKey() {
        struct ShortTimeout {
            ShortTimeout() { db::Connection::setConnectTimeout(2); }
            ~ShortTimeout() { db::Connection::setConnectTimeout(10); }
        } shortTimeout;
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QList<QTcpSocket*> taken;  // never answered
        bool given = false;        // a connection the program gave up
        QObject::connect(&silent, &QTcpServer::newConnection, [&] {
            while (QTcpSocket* socket = silent.nextPendingConnection()) {
                taken << socket;
                QObject::connect(socket, &QTcpSocket::disconnected, [&] { given = true; });
            }
        });
        db::ConnectionSettings s = tdb->settings();
        s.backend = db::Backend::PostgreSQL;
        s.host = QStringLiteral("127.0.0.1");
        s.port = silent.serverPort();
        s.databaseName = QStringLiteral("hospital");
        s.user = QStringLiteral("pharmacy");
        s.password.clear();
        s.save(settingsPath());
        Messages messages;
        Modals modals;
        QString typed;
        bool askedWhenTyped = false;
        modals.on(QStringLiteral("frmLogOn"), [&](ui::Form& f) {
            // Drawn: the connection is asked for.
            f.window()->repaint();
            QTRY_VERIFY_WITH_TIMEOUT(!taken.isEmpty(), 5000);
            auto* id = f.control<QLineEdit>(QStringLiteral("txtEmployeeID"));
            id->setFocus();
            for (const QChar ch : QStringLiteral("1001")) {
                const int key = Qt::Key_0 + ch.digitValue();
                QCoreApplication::postEvent(id, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, ch));
                QCoreApplication::postEvent(id, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, ch));
            }
            QTRY_COMPARE_WITH_TIMEOUT(id->text(), QStringLiteral("1001"), 5000);
            typed = id->text();
            // A connection given up is seen at the next events.
            QTest::qWait(100);
            askedWhenTyped = !given;
            logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA"))(f);
        });
        SessionUser u;
        u.PasswordDeptCode = QStringLiteral("15");
        u.ShowMain();
        VERIFY_MODALS(modals);
        QCOMPARE(typed, QStringLiteral("1001"));
        QVERIFY2(askedWhenTyped, "the keys came only once the connection was given up");
        QVERIFY(!u.Connected());
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().title, ui::programTitle());
        QCOMPARE(messages.shown().first().icon(), int(ui::vbCritical));
        QVERIFY2(messages.shown().first().prompt.startsWith(
                     QStringLiteral(
                         "The PostgreSQL server 127.0.0.1:%1 (database hospital) took the connection but "
                         "did not answer the log-on within 2 seconds: ")
                         .arg(silent.serverPort())),
                 qPrintable(messages.shown().first().prompt));
    }

    // The log-on window does not wait for the connection: making the window
    // opens nothing; once it has been drawn the connection is opened while
    // the user types, once; OK pressed before that opens it then.
    void theLogOnWindowShowsBeforeTheConnection_data() {
        QTest::addColumn<bool>("waitForIt");
        QTest::newRow("opened while the user types") << true;
        QTest::newRow("OK first") << false;
    }
    void theLogOnWindowShowsBeforeTheConnection() {
        QFETCH(bool, waitForIt);
        int opened = 0;
        LogOnDialog dialog(
            [&]() -> db::Connection& {
                ++opened;
                return c();
            },
            QStringLiteral("15"), TestDatabase::cipherKey(), TestDatabase::cipherSeed());
        dialog.Load();
        QCOMPARE(opened, 0);
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), [&](ui::Form& f) {
            if (waitForIt) {
                f.window()->repaint();
                QTRY_COMPARE(opened, 1);
            }
            logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA"))(f);
        });
        ui::ShowModal(dialog);
        VERIFY_MODALS(modals);
        QVERIFY(dialog.LoggedOn);
        QCOMPARE(dialog.LoggedOn->employeeCode, QStringLiteral("1001"));
        QVERIFY(opened >= 1);
    }

    // OK without an open connection checks the opening for itself and
    // waits for that check (the window taking keys meanwhile): a check made
    // while the user typed that failed, before OK or while it waits, is
    // never told as OK's, and OK opens once a check has gone through; only
    // OK's own failure is told, and ends the log-on.  What the user gave at
    // OK is checked, whatever is typed while OK waits.  Esc while OK waits
    // closes the window; a check that ends later does nothing.
    void okTellsOnlyWhatItsOwnAttemptMet_data() {
        QTest::addColumn<QString>("before");  // the check made while the user typed: pending, failed, passed
        QTest::addColumn<QStringList>("during");  // what happens while OK waits, in order
        QTest::addColumn<bool>("loggedOn");
        QTest::addColumn<bool>("toldOks");  // OK's own failure told
        QTest::addColumn<int>("checks");    // checks asked
        QTest::addColumn<int>("opened");    // connections opened
        QTest::newRow("the first check failed: OK tries again")
            << "failed" << QStringList{"type", "OK's passes"} << true << false << 2 << 1;
        QTest::newRow("the first check fails while OK waits")
            << "pending" << QStringList{"first fails", "type", "OK's passes"} << true << false << 2 << 1;
        QTest::newRow("the first check passes while OK waits")
            << "pending" << QStringList{"first passes"} << true << false << 2 << 1;
        QTest::newRow("OK's own check fails")
            << "failed" << QStringList{"OK's fails"} << false << true << 2 << 0;
        QTest::newRow("both fail, OK's is told")
            << "pending" << QStringList{"first fails", "OK's fails"} << false << true << 2 << 0;
        QTest::newRow("the first check passed: open at OK")
            << "passed" << QStringList{} << true << false << 1 << 1;
        QTest::newRow("OK again while OK waits")
            << "pending" << QStringList{"OK", "OK's passes"} << true << false << 2 << 1;
        QTest::newRow("Esc while OK waits")
            << "failed" << QStringList{"type", "Esc", "OK's passes"} << false << false << 2 << 0;
    }
    void okTellsOnlyWhatItsOwnAttemptMet() {
        QFETCH(QString, before);
        QFETCH(QStringList, during);
        QFETCH(bool, loggedOn);
        QFETCH(bool, toldOks);
        QFETCH(int, checks);
        QFETCH(int, opened);
        // Checks that end when the test says, never once the window is gone
        // (as db::Connection::checkOpening).
        struct Asked {
            QPointer<QObject> context;
            db::Connection::OpeningChecked done;
        };
        QList<Asked> asked;
        const auto end = [&](qsizetype check, const std::optional<AppError>& failure) {
            const Asked a = asked.value(check);
            if (a.context) a.done(failure);
        };
        const AppError firstFailure(
            QStringLiteral("Connection.open"),
            QStringLiteral("The server did not answer the check made while the user typed."));
        const AppError oksFailure(QStringLiteral("Connection.open"),
                                  QStringLiteral("The server did not answer OK's own check."));
        bool open = false;
        int openings = 0;
        LogOnDialog dialog(
            [&]() -> db::Connection& {
                if (!std::exchange(open, true)) ++openings;
                return c();
            },
            QStringLiteral("15"), TestDatabase::cipherKey(), TestDatabase::cipherSeed(),
            [&](QObject* context, db::Connection::OpeningChecked done) {
                asked << Asked{context, std::move(done)};
            });
        Messages messages;
        if (toldOks) messages.expect(oksFailure.description(), ui::vbCritical, ui::programTitle());
        bool typedShows = true;
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), [&](ui::Form& f) {
            f.window()->repaint();
            QTRY_COMPARE(asked.size(), 1);
            if (before != QLatin1String("pending"))
                end(0,
                    before == QLatin1String("failed") ? std::optional<AppError>(firstFailure) : std::nullopt);
            typeInto(f, QStringLiteral("txtEmployeeID"), QStringLiteral("1001"));
            typeInto(f, QStringLiteral("txtPassword"), QStringLiteral("PHARMA"));
            // One event at a time, each from the window's events, as they
            // come while OK waits.
            auto happen = std::make_shared<std::function<void(qsizetype)>>();
            *happen = [&, happen = std::weak_ptr(happen)](qsizetype next) {
                const QString& event = during.at(next);
                if (event == QLatin1String("first fails")) end(0, firstFailure);
                if (event == QLatin1String("first passes")) end(0, std::nullopt);
                if (event == QLatin1String("OK's fails")) end(asked.size() - 1, oksFailure);
                if (event == QLatin1String("OK's passes")) end(asked.size() - 1, std::nullopt);
                if (event == QLatin1String("OK")) click(f, QStringLiteral("cmdOK"));
                if (event == QLatin1String("Esc")) pressKey(f, QStringLiteral("txtPassword"), Qt::Key_Escape);
                if (event == QLatin1String("type")) {
                    auto* password = f.control<QLineEdit>(QStringLiteral("txtPassword"));
                    QTest::keyClicks(password, QStringLiteral("9"));
                    typedShows = password->text() == QLatin1String("PHARMA9");
                }
                if (next + 1 < during.size() && f.window())
                    QTimer::singleShot(0, f.window(),
                                       [happen = happen.lock(), next] { (*happen)(next + 1); });
            };
            if (!during.isEmpty()) QTimer::singleShot(0, f.window(), [happen] { (*happen)(0); });
            click(f, QStringLiteral("cmdOK"));
        });
        ui::ShowModal(dialog);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(typedShows);
        QCOMPARE(bool(dialog.LoggedOn), loggedOn);
        QCOMPARE(asked.size(), checks);
        QCOMPARE(openings, opened);
    }

    // An opening that failed while the user typed (here the data folder,
    // not there yet) is not told at OK: OK opens anew, and logs on once the
    // databases are there.
    void okOpensAnewAfterAFailedOpening() {
        if (tdb->settings().backend != db::Backend::SQLite)
            QSKIP("a SQLite data folder (tst_serveropening: PostgreSQL)");
        QTemporaryDir later;
        db::ConnectionSettings settings = tdb->settings();
        settings.dataFolder = later.filePath(QStringLiteral("data"));
        settings.save(settingsPath());
        Messages messages;
        Modals modals;
        bool attempted = false;
        modals.on(QStringLiteral("frmLogOn"), [&](ui::Form& f) {
            f.window()->repaint();
            QTRY_VERIFY(attempted);
            QTest::qWait(50);
            QVERIFY(QDir().mkpath(settings.dataFolder));
            const QDir folder(tdb->settings().dataFolder);
            for (const QString& file : folder.entryList({QStringLiteral("*.db")}, QDir::Files))
                QVERIFY(QFile::copy(folder.filePath(file), QDir(settings.dataFolder).filePath(file)));
            logOnAs(QStringLiteral("1001"), QStringLiteral("PHARMA"))(f);
        });
        SessionUser u;
        u.PasswordDeptCode = QStringLiteral("15");
        u.WhileLoggingOn = [&] { attempted = true; };
        u.ShowMain();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(u.Connected());
        QCOMPARE(u.sqlconnection().settings().dataFolder, settings.dataFolder);
    }

    // ---- The family libraries.

    void librariesConnectToTheOpenConnectionOfTheirString() {
        DrugCatalog drug;
        QVERIFY(!drug.isConnected());
        QVERIFY(!drug.InitConnect(QStringLiteral("Provider=sqlite;Data Source=/nowhere")));
        QVERIFY(!drug.isConnected());
        QVERIFY(drug.InitConnect(c().connectionString()));
        QVERIFY(drug.isConnected());
        QCOMPARE(FamilyLibrary::connectLog(), (QStringList{QStringLiteral("DrugCatalogLib.DrugCatalog"),
                                                           QStringLiteral("DrugCatalogLib.DrugCatalog")}));
    }

    void aTestCanMakeTheKthConnectFail() {
        FamilyLibrary::failConnectAt(2);
        DrugPicker brand(DrugPicker::Mode::ByBrand);
        DrugPicker generic(DrugPicker::Mode::ByGeneric);
        DispenserLookup dispensers;
        QVERIFY(brand.InitConnection(c().connectionString()));
        QVERIFY(!generic.InitConnection(c().connectionString()));
        QVERIFY(!generic.isConnected());
        QVERIFY(dispensers.InitConnection(c().connectionString()));
        QCOMPARE(FamilyLibrary::connectLog(),
                 (QStringList{QStringLiteral("DrugPickerLib.DrugPicker"),
                              QStringLiteral("GenericDrugPickerLib.GenericDrugPicker"),
                              QStringLiteral("DispenserLib.DispenserLookup")}));
    }

    void aLibraryWhoseConnectionClosedSaysSo() {
        auto other = hospitaldb::create(tdb->emptyPlace());
        DispenserLookup lookup;
        QVERIFY(lookup.InitConnection(other->connectionString()));
        QVERIFY(!lookup.Search(QStringLiteral("1002")));
        other.reset();
        try {
            lookup.Search(QStringLiteral("1002"));
            QFAIL("the connection is gone");
        } catch (const AppError& e) {
            QCOMPARE(e.description(),
                     QStringLiteral("DispenserLib.DispenserLookup is not connected to the database."));
        }
    }

    void dispenserLookupKeepsTheLastFoundOnAMiss() {
        c().execute(
            QStringLiteral("INSERT INTO Build_File.tbPharmaDispenser (Code, DispenserName) VALUES "
                           "('1002', 'Ana C. Dela Cruz'), ('1003', 'Ramon B. Villanueva')"));
        DispenserLookup lookup;
        QVERIFY(lookup.InitConnection(c().connectionString()));
        QVERIFY(lookup.Search(QStringLiteral("1003")));
        QCOMPARE(lookup.Code, QStringLiteral("1003"));
        QCOMPARE(lookup.DispenserName, QStringLiteral("Ramon B. Villanueva"));
        QVERIFY(!lookup.Search(QStringLiteral("Ramon")));
        QVERIFY(!lookup.Search(QStringLiteral(" 1002")));
        QCOMPARE(lookup.Code, QStringLiteral("1003"));
        QCOMPARE(lookup.DispenserName, QStringLiteral("Ramon B. Villanueva"));
    }

    void dispenserPickerListsMatchesAndReturnsTheChosenCode() {
        c().execute(
            QStringLiteral("INSERT INTO Build_File.tbPharmaDispenser (Code, DispenserName) VALUES "
                           "('1002', 'Ana C. Dela Cruz'), ('1003', 'Ramon B. Villanueva'), "
                           "('1004', 'Liza M. Bautista')"));
        DispenserPicker picker;
        QVERIFY(picker.InitConnection(c().connectionString()));
        Modals modals;
        modals.on(QStringLiteral("frmDispenserList"), [](ui::Form& f) {
            auto* list = f.control<QTableWidget>(QStringLiteral("flexList"));
            // Code or name, without regard to case.
            QCOMPARE(list->rowCount(), 2);
            QCOMPARE(list->horizontalHeaderItem(1)->text(), QStringLiteral("Name"));
            QCOMPARE(list->item(0, 1)->text(), QStringLiteral("Ana C. Dela Cruz"));
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("BAUT"));
            QCOMPARE(list->rowCount(), 1);
            pressKey(f, QStringLiteral("txtSearch"), Qt::Key_Return);
        });
        QCOMPARE(picker.ShowList(QStringLiteral("LA")), QStringLiteral("1004"));
        modals.on(QStringLiteral("frmDispenserList"),
                  [](ui::Form& f) { pressKey(f, QStringLiteral("txtSearch"), Qt::Key_Escape); });
        QCOMPARE(picker.ShowList(), QString());
        VERIFY_MODALS(modals);
    }

    // Typed "%" and "_" match themselves in the dispenser picker's search.
    void dispenserPickerTakesWildcardsAsTyped_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("rows");
        QTest::newRow("percent") << "%" << 0;
        QTest::newRow("underscore") << "_" << 1;
        QTest::newRow("underscore in a code") << "0_2" << 1;
        QTest::newRow("plain") << "002" << 1;
    }
    void dispenserPickerTakesWildcardsAsTyped() {
        QFETCH(QString, search);
        QFETCH(int, rows);
        c().execute(
            QStringLiteral("INSERT INTO Build_File.tbPharmaDispenser (Code, DispenserName) VALUES "
                           "('1002', 'Ana C. Dela Cruz'), ('10_2', 'Relief Staff')"));
        DispenserPicker picker;
        QVERIFY(picker.InitConnection(c().connectionString()));
        Modals modals;
        modals.on(QStringLiteral("frmDispenserList"), [&](ui::Form& f) {
            auto* list = f.control<QTableWidget>(QStringLiteral("flexList"));
            typeInto(f, QStringLiteral("txtSearch"), search);
            QCOMPARE(list->rowCount(), rows);
            pressKey(f, QStringLiteral("txtSearch"), Qt::Key_Escape);
        });
        picker.ShowList();
        VERIFY_MODALS(modals);
    }

    void optionsAreTheWorkstationsOwn() {
        PharmacyOptions options;
        QCOMPARE(QFileInfo(PharmacyOptions::storePath()).dir(), QFileInfo(settingsPath()).dir());
        QVERIFY(!options.Load());
        QCOMPARE(options.RefreshRate(), PharmacyOptions::kDefaultRefreshRate);
        QCOMPARE(options.SCDiscount(), PharmacyOptions::kDefaultSCDiscount);
        qint16 refresh = 12;
        qint16 discount = 25;
        options.Save(refresh, discount);
        QCOMPARE(refresh, qint16(12));
        PharmacyOptions again;
        QVERIFY(again.Load());
        QCOMPARE(again.RefreshRate(), qint16(12));
        QCOMPARE(again.SCDiscount(), qint16(25));
    }
};

PHARMACY_TEST_MAIN(TestLibraries)
#include "tst_libraries.moc"
