// Opening the session on a PostgreSQL server that does not play along: one
// that cannot be reached, one whose program role was given settings that act
// as a session starts, or another password.  What failed is told in the
// program's words.  Runs on the tests' own server (its superuser, log-ons
// with a password); the cases without a server run on both backends.

#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/libraries/LogOnDialog.h"
#include "platform/libraries/SessionUser.h"
#include "tests/core/AccessFixture.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

using namespace testsupport;

namespace {

bool onPostgreSQL() {
    return backend() == db::Backend::PostgreSQL;
}

// Seconds an opening waits for the server in these tests.
constexpr int kLimit = 2;

const QString kProgramPassword = QStringLiteral("Program-pw-1");

// Why opening a connection failed; empty when it opened.
QString openFailure(const db::ConnectionSettings& settings) {
    try {
        db::Connection::open(settings);
        return QString();
    } catch (const AppError& e) {
        return e.description();
    }
}

// libpq's own words, which no message shows.
void verifyProgramWords(const QString& message) {
    for (const char* words : {"timeout expired", "Connection refused", "could not translate",
                              "Is the server running", "connection to server", "FATAL", "No such file"})
        QVERIFY2(!message.contains(QLatin1String(words)), qPrintable(message));
}

}  // namespace

// The server of the tests' own, with the program role: the cases that need
// a PostgreSQL server skip on SQLite.
#define REQUIRE_PRIVATE_SERVER()                                        \
    do {                                                                \
        if (!onPostgreSQL()) QSKIP("a PostgreSQL server's opening");    \
        QVERIFY2(!role().isEmpty(), "the tests run as the owner role"); \
    } while (false)

class TestServerOpening : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::optional<PrivateServer> server;
    QTemporaryDir config;

    QString settingsPath() const { return config.filePath(QStringLiteral("pharmacy.ini")); }
    QString role() const { return tdb->programRole(); }
    // The program role's settings over the network, where it logs on with
    // its password, through `port` (a relay's, else the server's).
    db::ConnectionSettings overTcp(int port = 0) const {
        db::ConnectionSettings s = tdb->settings();
        s.host = QStringLiteral("127.0.0.1");
        s.port = port ? port : server->port;
        s.password = kProgramPassword;
        return s;
    }
    // The log-on window as the start-up shows it, with `settings`; `hands`
    // play the user.
    std::unique_ptr<SessionUser> showLogOn(const db::ConnectionSettings& settings, Modals::Hands hands) {
        settings.save(settingsPath());
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), std::move(hands));
        auto u = std::make_unique<SessionUser>();
        u->PasswordDeptCode = QStringLiteral("15");
        u->ShowMain();
        [&] { VERIFY_MODALS(modals); }();
        return u;
    }

private Q_SLOTS:
    void initTestCase() {
        db::Connection::setConnectTimeout(kLimit);
        qputenv("PHARMACY_SETTINGS", settingsPath().toUtf8());
        tdb = std::make_unique<TestDatabase>();
        if (!onPostgreSQL()) return;
        QString why;
        server = privateServer(&why);
        QVERIFY2(server, qPrintable(why));
        if (role().isEmpty()) return;
        tdb->owner().execute(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(role(), kProgramPassword));
    }
    void init() {
        tdb->reset();
        accessfixture::addEmployee(tdb->owner(), QStringLiteral("1001"), QStringLiteral("15"),
                                   QStringLiteral("PHARMA"), QStringLiteral("Maria L. Santos"), QString(),
                                   QString());
    }
    void cleanupTestCase() {
        if (tdb && onPostgreSQL() && !role().isEmpty())
            tdb->owner().execute(QStringLiteral("ALTER ROLE %1 PASSWORD NULL").arg(role()));
        tdb.reset();
        qunsetenv("PHARMACY_SETTINGS");
    }

    // ---- Servers that cannot be reached, told in the program's words.

    // Opening the connection tells in the program's words: no server there,
    // a name the network does not know (the server's address is unknown),
    // and a server that takes the connection and never answers.
    void anUnreachableServerIsToldInTheProgramsWords_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");        // 0: a listener that never answers
        QTest::addColumn<QString>("opened");  // what opening the connection tells
        const QString nothing = QStringLiteral(
            "cannot be reached: nothing takes connections there (no server runs at that address and port, or "
            "it takes none from the network).");
        QTest::newRow("nothing listens") << "127.0.0.1" << 1 << nothing;
        const QString unknown = QStringLiteral(
            "cannot be reached: the name nosuch-pharmacy-host.invalid is not known on the network, so the "
            "server's address is unknown.");
        QTest::newRow("a name not known") << "nosuch-pharmacy-host.invalid" << 5432 << unknown;
        QTest::newRow("never answers")
            << "127.0.0.1" << 0
            << QStringLiteral("did not answer within 2 seconds: it is stopped or overloaded");
    }
    void anUnreachableServerIsToldInTheProgramsWords() {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, opened);
        QTcpServer silent;
        if (port == 0) {
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            port = silent.serverPort();
        }
        db::ConnectionSettings s;
        s.backend = db::Backend::PostgreSQL;
        s.host = host;
        s.port = port;
        s.databaseName = QStringLiteral("hospital");
        s.user = QStringLiteral("pharmacy");
        const QString at =
            QStringLiteral("The PostgreSQL server %1:%2 (database hospital) ").arg(host).arg(port);
        const QString whyOpen = openFailure(s);
        QVERIFY2(whyOpen.startsWith(at + opened), qPrintable(whyOpen));
        verifyProgramWords(whyOpen);
    }

    // ---- What the program role's settings and password do.

    // Settings that act as a session starts: a library that every session
    // of the role loads (local_preload_libraries), which the program role
    // may give itself, for every database or for the hospital's, opens as
    // ever, for the workstation's program and for pharmacy-db; one that
    // only the server's superuser may give (session_preload_libraries) and
    // that no session can undo refuses the session, which is told as the
    // role's settings, with the remedy.
    void settingsThatActAsTheSessionStarts_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("bySuperuser");
        QTest::addColumn<bool>("opens");
        QTest::newRow("local_preload_libraries, the role's")
            << "ALTER ROLE %1 SET local_preload_libraries = 'nosuch_pharmacy_lib'" << false << true;
        QTest::newRow("local_preload_libraries, the role's in the database")
            << "ALTER ROLE %1 IN DATABASE %2 SET local_preload_libraries = 'nosuch_pharmacy_lib'" << false
            << true;
        QTest::newRow("session_preload_libraries, the superuser's")
            << "ALTER ROLE %1 IN DATABASE %2 SET session_preload_libraries = 'nosuch_pharmacy_lib'" << true
            << false;
    }
    void settingsThatActAsTheSessionStarts() {
        QFETCH(QString, setting);
        QFETCH(bool, bySuperuser);
        QFETCH(bool, opens);
        REQUIRE_PRIVATE_SERVER();
        const QString database = tdb->settings().databaseName;
        (bySuperuser ? tdb->owner() : tdb->connection())
            .execute(QString(setting)
                         .replace(QStringLiteral("%1"), role())
                         .replace(QStringLiteral("%2"), database));
        struct Reset {
            TestDatabase& tdb;
            QString role, database;
            ~Reset() {
                tdb.owner().execute(QStringLiteral("ALTER ROLE %1 RESET ALL").arg(role));
                tdb.owner().execute(
                    QStringLiteral("ALTER ROLE %1 IN DATABASE %2 RESET ALL").arg(role, database));
            }
        } reset{*tdb, role(), database};

        const db::ConnectionSettings s = overTcp();
        const QString remedy =
            QStringLiteral(
                "removes the role's with ALTER ROLE %1 RESET ALL and ALTER ROLE %1 IN DATABASE %2 RESET ALL.")
                .arg(role(), database);
        const QString why = openFailure(s);
        s.save(settingsPath());
        const ToolRun tool =
            runProgram(QStringLiteral(PHARMACY_DB_TOOL),
                       {QStringLiteral("--settings"), settingsPath(), QStringLiteral("check")});
        Messages messages;
        const auto u = showLogOn(s, [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtEmployeeID"), QStringLiteral("1001"));
            typeInto(f, QStringLiteral("txtPassword"), QStringLiteral("PHARMA"));
            click(f, QStringLiteral("cmdOK"));
        });
        if (opens) {
            QVERIFY2(why.isEmpty(), qPrintable(why));
            QVERIFY2(tool.exitCode == 0, qPrintable(tool.output));
            VERIFY_MESSAGES(messages);
            QVERIFY(u->Connected());
            return;
        }
        const QString told =
            QStringLiteral(
                "The PostgreSQL server 127.0.0.1:%1 took the log-on of the role %2 but refused "
                "its session: a setting given to the role (or to the database %3) loads a "
                "library into every session as it starts, and the library \"nosuch_pharmacy_lib\" "
                "cannot be loaded.")
                .arg(server->port)
                .arg(role(), database);
        QVERIFY2(why.startsWith(told) && why.endsWith(remedy), qPrintable(why));
        verifyProgramWords(why);
        QCOMPARE(tool.exitCode, 1);
        QVERIFY2(tool.output.contains(remedy), qPrintable(tool.output));
        QVERIFY(!u->Connected());
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().prompt, why);
    }

    // A program role whose password was changed (any session of the role
    // may change it) or that the settings give none is told with what puts
    // it right: the server's superuser puts the password back, or the
    // workstation is given the password.
    void aRefusedPasswordIsToldWithTheRemedy_data() {
        QTest::addColumn<bool>("changed");  // else: no password in the settings
        QTest::addColumn<QString>("remedy");
        QTest::newRow("changed by a workstation")
            << true
            << "When the role's password was changed (any workstation may change it), the server's superuser "
               "puts "
               "back the one the workstations' settings hold, with ALTER ROLE %1 PASSWORD '...'";
        QTest::newRow("none in the settings")
            << false
            << "This workstation's settings give no password for the role (nor does ~/.pgpass): give it with "
               "\"pharmacy-db configure --force --password -\".";
    }
    void aRefusedPasswordIsToldWithTheRemedy() {
        QFETCH(bool, changed);
        QFETCH(QString, remedy);
        REQUIRE_PRIVATE_SERVER();
        db::ConnectionSettings s = overTcp();
        if (changed)
            tdb->connection().execute(QStringLiteral("ALTER ROLE %1 PASSWORD 'Changed-pw-2'").arg(role()));
        else
            s.password.clear();
        struct PutBack {
            TestDatabase& tdb;
            QString role;
            ~PutBack() {
                tdb.owner().execute(
                    QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(role, kProgramPassword));
            }
        } putBack{*tdb, role()};
        const QString refused =
            QStringLiteral(
                "The PostgreSQL server 127.0.0.1:%1 refused the log-on of the role %2 to the database "
                "%3: the password is missing or wrong.  ")
                .arg(server->port)
                .arg(role(), s.databaseName);
        const QString why = openFailure(s);
        Messages messages;
        const auto u = showLogOn(s, [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtEmployeeID"), QStringLiteral("1001"));
            typeInto(f, QStringLiteral("txtPassword"), QStringLiteral("PHARMA"));
            click(f, QStringLiteral("cmdOK"));
        });
        QVERIFY2(why.startsWith(refused + QString(remedy).replace(QStringLiteral("%1"), role())),
                 qPrintable(why));
        QVERIFY2(!why.contains(QLatin1String("Changed-pw-2")) && !why.contains(kProgramPassword),
                 qPrintable(why));
        verifyProgramWords(why);
        QVERIFY(!u->Connected());
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().prompt, why);
        // Put back, the workstation logs on as it is.
        if (!changed) return;
        tdb->owner().execute(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(role(), kProgramPassword));
        QVERIFY(db::Connection::open(s));
    }
};

PHARMACY_PRIVATE_PG_TEST_MAIN(TestServerOpening)
#include "tst_serveropening.moc"
