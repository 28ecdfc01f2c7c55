// Opening the session on a PostgreSQL server that does not play along: one
// that stops answering at a step of the opening (a relay of the tests' own
// holds its answers), one that cannot be reached, one whose program role was
// given settings that act as a session starts, or another password.  The
// log-on window takes every key and Esc whatever the server does, OK tries
// again for itself, and what failed is told in the program's words.  Runs on
// the tests' own server (its superuser, log-ons with a password); the cases
// without a server run on both backends.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <optional>
#include <thread>

#include "hospitaldb/Schema.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/libraries/LogOnDialog.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/ServerWaitView.h"
#include "tests/core/AccessFixture.h"
#include "tests/support/CuttingProxy.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"
#include "tests/support/WindowTimer.h"

using namespace testsupport;
using Step = CuttingProxy::Step;

namespace {

bool onPostgreSQL() {
    return backend() == db::Backend::PostgreSQL;
}

// Seconds an opening waits for the server in these tests.
constexpr int kLimit = 2;

const QString kProgramPassword = QStringLiteral("Program-pw-1");

// Lets the program run (its events, its threads) until `done` holds, for
// ten seconds at most; whether it held.
bool runUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 10000) return false;
        QTest::qWait(10);
    }
    return true;
}

// Keys as the system hands them to the window: queued, taken when the
// window's thread next runs its events.
void postKeys(QWidget* to, const QString& text) {
    for (const QChar ch : text) {
        const int key = ch.isDigit() ? Qt::Key_0 + ch.digitValue() : ch.toUpper().unicode();
        QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, ch));
        QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, ch));
    }
}

// What the check of the opening told, once it has.
std::optional<AppError> checkedOpening(const db::ConnectionSettings& settings) {
    QObject context;
    QEventLoop wait;
    std::optional<AppError> failure;
    bool told = false;
    db::Connection::checkOpening(settings, &context, [&](const std::optional<AppError>& f) {
        failure = f;
        told = true;
        wait.quit();
    });
    if (!told) wait.exec();
    return failure;
}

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
    // What the server tells when the opening stopped at a stage.
    QString stalled(int port, const QString& stage) const {
        return QStringLiteral("The PostgreSQL server 127.0.0.1:%1 (database %2) %3")
            .arg(port)
            .arg(tdb->settings().databaseName, QString(stage).replace(QStringLiteral("%1"), role()));
    }

    // The log-on window as the start-up shows it, with `settings`; `hands`
    // play the user.
    std::unique_ptr<SessionUser> showLogOn(const db::ConnectionSettings& settings, Modals::Hands hands,
                                           int schemaVersion = 0) {
        settings.save(settingsPath());
        Modals modals;
        modals.on(QStringLiteral("frmLogOn"), std::move(hands));
        auto u = std::make_unique<SessionUser>();
        u->PasswordDeptCode = QStringLiteral("15");
        u->RequiredSchemaVersion = schemaVersion;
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

    // ---- A server that stops answering.

    // The opening stops at each of its steps in turn: the check says where,
    // in its own words, once its time is up, and gives the connection up;
    // an opening that is let through passes.
    void anOpeningThatStallsIsToldWhereItStopped_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<QByteArray>("statement");
        QTest::addColumn<QString>("stage");  // empty: it passes
        const QString noLogOn =
            QStringLiteral("took the connection but did not answer the log-on within 2 seconds");
        const QString noSession = QStringLiteral(
            "accepted the log-on of the role %1 but did not open its session within 2 seconds");
        const QString noStatement = QStringLiteral(
            "opened the session of the role %1 but did not answer its first statements within 2 seconds");
        QTest::newRow("nothing stops") << int(Step::None) << QByteArray() << QString();
        QTest::newRow("no answer at all") << int(Step::Answer) << QByteArray() << noLogOn;
        QTest::newRow("no answer to the log-on") << int(Step::LogOn) << QByteArray() << noLogOn;
        QTest::newRow("no answer to the password") << int(Step::Password) << QByteArray() << noLogOn;
        QTest::newRow("nothing after the log-on") << int(Step::AfterLogOn) << QByteArray() << noSession;
        QTest::newRow("never ready") << int(Step::Ready) << QByteArray() << noSession;
        // What the driver sends first, and the session's own first statement.
        for (const char* statement : {"SELECT version()", "SELECT '\\\\' x", "SET CLIENT_ENCODING",
                                      "SET DATESTYLE", "SET bytea_output", "SELECT pg_backend_pid()"})
            QTest::newRow(statement) << int(Step::Statement) << QByteArray(statement) << noStatement;
    }
    void anOpeningThatStallsIsToldWhereItStopped() {
        QFETCH(int, step);
        QFETCH(QByteArray, statement);
        QFETCH(QString, stage);
        REQUIRE_PRIVATE_SERVER();
        CuttingProxy relay(QStringLiteral("127.0.0.1"), server->port);
        relay.stallOpeningAt(Step(step), statement);
        const std::optional<AppError> failure = checkedOpening(overTcp(relay.port()));
        if (stage.isEmpty()) {
            QVERIFY2(!failure, qPrintable(failure ? failure->description() : QString()));
            QCOMPARE(relay.stalled(), 0);
            return;
        }
        QVERIFY(failure);
        QCOMPARE(failure->source(), QStringLiteral("Connection.open"));
        QVERIFY2(failure->description().startsWith(stalled(relay.port(), stage) +
                                                   QStringLiteral(": it is stopped or overloaded")),
                 qPrintable(failure->description()));
        QCOMPARE(relay.stalled(), 1);
        QVERIFY(runUntil([&] { return relay.givenUp() == 1; }));
    }

    // What the check tries is what opening the connection sends: the
    // statements of Qt's driver and the session's first one, in order.
    void theCheckTriesWhatTheOpeningSends() {
        REQUIRE_PRIVATE_SERVER();
        CuttingProxy relay(QStringLiteral("127.0.0.1"), server->port);
        relay.stallOpeningAt(Step::None);
        const auto opened = db::Connection::open(overTcp(relay.port()));
        const QList<QByteArray> sent = relay.queries(0);
        QVERIFY(!checkedOpening(overTcp(relay.port())));
        QVERIFY(runUntil([&] { return relay.connections() == 2; }));
        QCOMPARE(relay.queries(1), sent);
        QVERIFY2(sent.size() >= 5 && sent.last().startsWith("SELECT pg_backend_pid()"),
                 sent.join('\n').constData());
    }

    // Whatever step the server stops answering at, the log-on window takes
    // the keys typed while the opening is held there, before OK and while OK
    // waits; OK then tells, once the time is up, where the server stopped,
    // and the log-on ends.  Esc while OK waits closes the window at once.
    void aServerThatStopsAnsweringHoldsUpNoKey_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<QByteArray>("statement");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("escape");
        const QString noLogOn =
            QStringLiteral("took the connection but did not answer the log-on within 2 seconds");
        const QString noSession = QStringLiteral(
            "accepted the log-on of the role %1 but did not open its session within 2 seconds");
        const QString noStatement = QStringLiteral(
            "opened the session of the role %1 but did not answer its first statements within 2 seconds");
        QTest::newRow("no answer to the password") << int(Step::Password) << QByteArray() << noLogOn << false;
        QTest::newRow("nothing after the log-on")
            << int(Step::AfterLogOn) << QByteArray() << noSession << false;
        QTest::newRow("the driver's statement")
            << int(Step::Statement) << QByteArray("SET CLIENT_ENCODING") << noStatement << false;
        QTest::newRow("the session's own statement")
            << int(Step::Statement) << QByteArray("SELECT pg_backend_pid()") << noStatement << false;
        QTest::newRow("nothing after the log-on, Esc")
            << int(Step::AfterLogOn) << QByteArray() << QString() << true;
        QTest::newRow("the driver's statement, Esc")
            << int(Step::Statement) << QByteArray("SELECT version()") << QString() << true;
    }
    void aServerThatStopsAnsweringHoldsUpNoKey() {
        QFETCH(int, step);
        QFETCH(QByteArray, statement);
        QFETCH(QString, stage);
        QFETCH(bool, escape);
        REQUIRE_PRIVATE_SERVER();
        CuttingProxy relay(QStringLiteral("127.0.0.1"), server->port);
        relay.stallOpeningAt(Step(step), statement);
        Messages messages;
        bool heldAtPaint = false, typedWhileHeld = false, heldAtOk = false, typedWhileOkWaits = false,
             escapedWhileHeld = false, closed = false;
        const auto u = showLogOn(overTcp(relay.port()), [&](ui::Form& f) {
            // Drawn: the opening is checked, and held at its step.
            f.window()->repaint();
            heldAtPaint = runUntil([&] { return relay.stalled() == 1; });
            auto* id = f.control<QLineEdit>(QStringLiteral("txtEmployeeID"));
            auto* password = f.control<QLineEdit>(QStringLiteral("txtPassword"));
            id->setFocus();
            postKeys(id, QStringLiteral("1001"));
            typedWhileHeld =
                runUntil([&] { return id->text() == QLatin1String("1001"); }) && relay.givenUp() == 0;
            password->setFocus();
            postKeys(password, QStringLiteral("PHARMA"));
            QVERIFY(runUntil([&] { return password->text() == QLatin1String("PHARMA"); }));
            QTimer::singleShot(0, f.window(), [&] {
                // OK waits: its own attempt is held too.
                heldAtOk = runUntil([&] { return relay.stalled() == 2; });
                postKeys(password, QStringLiteral("9"));
                typedWhileOkWaits = runUntil([&] { return password->text() == QLatin1String("PHARMA9"); }) &&
                                    relay.givenUp() < 2 && messages.shown().isEmpty();
                if (!escape) return;
                pressKey(f, QStringLiteral("txtPassword"), Qt::Key_Escape);
                escapedWhileHeld = relay.givenUp() < 2;
            });
            click(f, QStringLiteral("cmdOK"));
            closed = !f.isVisible();
        });
        QVERIFY(heldAtPaint);
        QVERIFY2(typedWhileHeld, "the keys came only once the opening was given up");
        QVERIFY(heldAtOk);
        QVERIFY2(typedWhileOkWaits, "the keys came only once OK had done waiting");
        QVERIFY(closed);
        QVERIFY(!u->Connected());
        if (escape) {
            QVERIFY(escapedWhileHeld);
            QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.prompts().join(QLatin1Char('\n'))));
            return;
        }
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().title, ui::programTitle());
        QCOMPARE(messages.shown().first().icon(), int(ui::vbCritical));
        QVERIFY2(messages.shown().first().prompt.startsWith(stalled(relay.port(), stage)),
                 qPrintable(messages.shown().first().prompt));
        verifyProgramWords(messages.shown().first().prompt);
    }

    // ---- The log-on window's own opening.

    // The user at the log-on window, a hand of its own timing it: keys are
    // typed into the employee number from the moment the window is drawn,
    // and once `ready` holds (a step the server reached), OK is pressed with
    // the employee's number and password.  Returns when the window has
    // closed; the hand's times are in `hand`.
    void logOnTimed(ui::Form& f, std::unique_ptr<WindowTimer>& hand, const std::function<bool()>& ready,
                    WindowTimer::Clock::time_point& pressed) {
        auto* id = f.control<QLineEdit>(QStringLiteral("txtEmployeeID"));
        auto* password = f.control<QLineEdit>(QStringLiteral("txtPassword"));
        id->setFocus();
        hand = std::make_unique<WindowTimer>(id, f.control<QStatusBar>(QStringLiteral("sbrLogOn")), true);
        std::atomic<bool> closed{false};
        std::thread presser([&] {
            const auto began = WindowTimer::now();
            while (!ready() && !closed && WindowTimer::now() - began < std::chrono::seconds(20))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            pressed = WindowTimer::now();
            QMetaObject::invokeMethod(
                qApp,
                [&f, id = QPointer<QLineEdit>(id), password = QPointer<QLineEdit>(password)] {
                    if (!id || !password) return;
                    id->setText(QStringLiteral("1001"));
                    password->setText(QStringLiteral("PHARMA"));
                    click(f, QStringLiteral("cmdOK"));
                },
                Qt::QueuedConnection);
        });
        f.window()->repaint();
        QElapsedTimer waited;
        waited.start();
        while (f.isVisible() && waited.elapsed() < 60000) QTest::qWait(10);
        closed = true;
        presser.join();
    }

    // A check of the opening goes through, and the opening made right after
    // it is held at a step, the schema check's statements among them (or a
    // server answers every packet late, or an upgrade holds the record of
    // the schema version): the window shows each key typed at once while the
    // opening waits, and while OK waits, and says that it waits for the
    // server; OK pressed meanwhile waits for that opening, no longer, and
    // tells where the server stopped, in the check's words, within the
    // opening's time, or logs on.
    void theLogOnWindowNeverWaitsOnTheServer_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<QByteArray>("statement");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("told");  // empty: logged on
        const QString noSession = QStringLiteral(
            "accepted the log-on of the role %1 but did not open its session within 2 seconds");
        const QString noStatement = QStringLiteral(
            "opened the session of the role %1 but did not answer its first statements within 2 seconds");
        QTest::newRow("nothing after the log-on")
            << int(Step::AfterLogOn) << QByteArray() << 0 << false << noSession;
        QTest::newRow("the driver's first statement")
            << int(Step::Statement) << QByteArray("SELECT version()") << 0 << false << noStatement;
        QTest::newRow("the session's own statement")
            << int(Step::Statement) << QByteArray("SELECT pg_backend_pid()") << 0 << false << noStatement;
        QTest::newRow("the schema check's first statement")
            << int(Step::Statement) << QByteArray("SET lock_timeout") << 0 << false << noStatement;
        QTest::newRow("an upgrade holds the schema record")
            << int(Step::None) << QByteArray() << 0 << true
            << QStringLiteral("The hospital databases are being upgraded");
        QTest::newRow("every packet 20 ms late")
            << int(Step::None) << QByteArray() << 20 << false << QString();
        QTest::newRow("every packet 100 ms late")
            << int(Step::None) << QByteArray() << 100 << false << QString();
    }
    void theLogOnWindowNeverWaitsOnTheServer() {
        QFETCH(int, step);
        QFETCH(QByteArray, statement);
        QFETCH(int, delayMs);
        QFETCH(bool, locked);
        QFETCH(QString, told);
        REQUIRE_PRIVATE_SERVER();
        CuttingProxy relay(QStringLiteral("127.0.0.1"), server->port);
        // The check made when the window is drawn passes; what follows stops.
        relay.stallOpeningAt(Step(step), statement, 1);
        relay.delayAnswers(delayMs);
        // A slow server takes longer than the tests' 2 seconds to open.
        if (delayMs) db::Connection::setConnectTimeout(20);
        struct Limit {
            ~Limit() { db::Connection::setConnectTimeout(kLimit); }
        } limit;
        std::optional<db::Transaction> upgrade;
        if (locked) {
            upgrade.emplace(tdb->owner());
            tdb->owner().execute(
                QStringLiteral("LOCK TABLE Inventory.pharmacy_schema IN ACCESS EXCLUSIVE MODE"));
        }
        Messages messages;
        std::unique_ptr<WindowTimer> hand;
        WindowTimer::Clock::time_point pressed;
        const auto began = WindowTimer::now();
        const auto u = showLogOn(
            overTcp(relay.port()),
            [&](ui::Form& f) {
                logOnTimed(
                    f, hand,
                    [&] { return locked || delayMs ? relay.connections() >= 2 : relay.stalled() >= 1; },
                    pressed);
            },
            hospitaldb::kSchemaVersion);
        const auto ended = WindowTimer::now();
        hand->stop();
        upgrade.reset();

        QVERIFY(!hand->keys().isEmpty());
        for (const WindowTimer::Key& k : hand->keys())
            if (k.typed < ended - std::chrono::milliseconds(200)) QVERIFY(k.wasShown);
        qInfo("the slowest key shown while logging on: %lld ms (%lld ms after OK)",
              hand->worstKeyMs(began, ended), hand->worstKeyMs(pressed, ended));
        // Far less than any wait for the server (2 seconds here).
        QVERIFY(hand->worstKeyMs(began, ended) < 1000);
        if (told.isEmpty()) {
            VERIFY_MESSAGES(messages);
            QVERIFY(u->Connected());
            QCOMPARE(u->EmployeeCode(), QStringLiteral("1001"));
            return;
        }
        QVERIFY(!u->Connected());
        QCOMPARE(messages.shown().size(), 1);
        const QString prompt = messages.shown().first().prompt;
        QVERIFY2(prompt.startsWith(locked ? told : stalled(relay.port(), told)), qPrintable(prompt));
        verifyProgramWords(prompt);
        // OK waited for the opening that was held, and for nothing more:
        // no try of its own after it (the check, then the opening).
        qInfo("told %lld ms after OK",
              qint64(std::chrono::duration_cast<std::chrono::milliseconds>(ended - pressed).count()));
        QCOMPARE(relay.connections(), 2);
        QCOMPARE(relay.stalled(), locked ? 0 : 1);
        // Meanwhile the window said that it waits for the server.
        bool toldWait = false;
        for (const WindowTimer::Answer& a : hand->answers())
            toldWait =
                toldWait || (a.asked > pressed && a.answered < ended && a.message == ui::kServerWaitText);
        QVERIFY(toldWait);
    }

    // The log-on held at a step that has a time of its own: a password check
    // whose answer the server gave and that never comes back (the relay
    // holds it, as a network that stopped passing the server's packets),
    // the schema check's first statement, the opening after the log-on.
    // Without Esc, the window says that it waits, and once the check's
    // time is over the check is made anew and logs on, never "not
    // correct".  Esc meanwhile ends the log-on at once, whatever it waits
    // for: the start-up goes on (to say that nobody logged on) without
    // waiting for the server's time, and the connection held is let go.
    void escEndsTheLogOnAtOnceWhateverItWaitsFor_data() {
        QTest::addColumn<int>("step");  // where the opening after the check stops
        QTest::addColumn<QByteArray>("statement");
        QTest::addColumn<QByteArray>("held");  // the statement whose answer is held
        QTest::addColumn<int>("limit");        // the connect timeout
        QTest::addColumn<bool>("escape");
        QTest::newRow("the password check's answer held")
            << int(Step::None) << QByteArray() << QByteArray("pharmacy_check_password") << kLimit << false;
        QTest::newRow("the password check's answer held, Esc")
            << int(Step::None) << QByteArray() << QByteArray("pharmacy_check_password") << kLimit << true;
        QTest::newRow("the schema check's first statement held, Esc")
            << int(Step::Statement) << QByteArray("SET lock_timeout") << QByteArray() << kLimit << true;
        QTest::newRow("the opening held after the log-on, Esc")
            << int(Step::AfterLogOn) << QByteArray() << QByteArray() << 10 << true;
    }
    void escEndsTheLogOnAtOnceWhateverItWaitsFor() {
        QFETCH(int, step);
        QFETCH(QByteArray, statement);
        QFETCH(QByteArray, held);
        QFETCH(int, limit);
        QFETCH(bool, escape);
        REQUIRE_PRIVATE_SERVER();
        CuttingProxy relay(QStringLiteral("127.0.0.1"), server->port);
        relay.stallOpeningAt(Step(step), statement, 1);
        if (!held.isEmpty()) relay.holdAt(held, true);
        db::Connection::setConnectTimeout(limit);
        struct Limit {
            ~Limit() { db::Connection::setConnectTimeout(kLimit); }
        } restore;
        Messages messages;
        std::unique_ptr<WindowTimer> hand;
        std::optional<WindowTimer::Clock::time_point> escaped;
        WindowTimer::Clock::time_point pressed;
        std::thread escaper;
        const auto u = showLogOn(
            overTcp(relay.port()),
            [&](ui::Form& f) {
                auto* id = f.control<QLineEdit>(QStringLiteral("txtEmployeeID"));
                f.window()->repaint();
                typeInto(f, QStringLiteral("txtEmployeeID"), QStringLiteral("1001"));
                typeInto(f, QStringLiteral("txtPassword"), QStringLiteral("PHARMA"));
                hand = std::make_unique<WindowTimer>(id, f.control<QStatusBar>(QStringLiteral("sbrLogOn")),
                                                     true);
                // Esc, from a hand of its own, a moment after the server
                // stopped answering.
                if (escape)
                    escaper = std::thread([&, form = QPointer<QWidget>(f.window())] {
                        const auto began = WindowTimer::now();
                        while (relay.stalled() == 0 && WindowTimer::now() - began < std::chrono::seconds(20))
                            std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        std::this_thread::sleep_for(std::chrono::milliseconds(600));
                        QMetaObject::invokeMethod(
                            qApp,
                            [&, form] {
                                if (!form) return;
                                escaped = WindowTimer::now();
                                pressKey(f, QStringLiteral("txtPassword"), Qt::Key_Escape);
                            },
                            Qt::QueuedConnection);
                    });
                pressed = WindowTimer::now();
                click(f, QStringLiteral("cmdOK"));
            },
            hospitaldb::kSchemaVersion);
        const auto returned = WindowTimer::now();
        if (escaper.joinable()) escaper.join();
        hand->stop();
        QVERIFY(relay.stalled() >= 1);
        if (escape) {
            QVERIFY(escaped);
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(returned - *escaped);
            qInfo("the log-on ended %lld ms after Esc", qint64(took.count()));
            // At once, not at the end of the step's time (the connect
            // timeout, or the statement's bound and its grace).
            QVERIFY2(took < std::chrono::milliseconds(1500), qPrintable(QString::number(took.count())));
            QVERIFY(!u->Connected());
            QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.prompts().join(QLatin1Char('\n'))));
            QVERIFY(runUntil([&] { return relay.givenUp() == relay.stalled(); }));
            return;
        }
        VERIFY_MESSAGES(messages);
        QVERIFY(u->Connected());
        QCOMPARE(u->EmployeeCode(), QStringLiteral("1001"));
        qInfo("logged on %lld s after OK",
              qint64(std::chrono::duration_cast<std::chrono::seconds>(returned - pressed).count()));
        bool toldWait = false;
        for (const WindowTimer::Answer& a : hand->answers())
            toldWait = toldWait || (a.asked > pressed + std::chrono::seconds(1) && a.answered < returned &&
                                    a.message == ui::kServerWaitText);
        QVERIFY(toldWait);
    }

    // pharmacy-db against a server that stops answering: every command
    // ends, an opening that stalls told in the log-on window's words (at the
    // connect timeout, 10 seconds), a statement left unanswered as a lost
    // connection once the command timeout (30 seconds, and the grace for
    // the server's own answer) has passed.
    void pharmacyDbEndsWhateverTheServerDoes_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<QByteArray>("held");  // a statement once the session is open
        QTest::addColumn<QString>("told");
        QTest::newRow("accepts the log-on, then nothing")
            << int(Step::AfterLogOn) << QByteArray()
            << QStringLiteral(
                   "accepted the log-on of the role %1 but did not open its session within 10 seconds");
        QTest::newRow("opens the session, then nothing")
            << int(Step::None) << QByteArray("pg_tables")
            << QStringLiteral(
                   "The connection to the hospital database was interrupted and has been restored.");
    }
    void pharmacyDbEndsWhateverTheServerDoes() {
        QFETCH(int, step);
        QFETCH(QByteArray, held);
        QFETCH(QString, told);
        REQUIRE_PRIVATE_SERVER();
        CuttingProxy relay(QStringLiteral("127.0.0.1"), server->port);
        relay.stallOpeningAt(Step(step));
        if (!held.isEmpty()) relay.holdAt(held);
        overTcp(relay.port()).save(settingsPath());
        QElapsedTimer took;
        took.start();
        const ToolRun tool =
            runProgram(QStringLiteral(PHARMACY_DB_TOOL),
                       {QStringLiteral("--settings"), settingsPath(), QStringLiteral("check")});
        QCOMPARE(tool.exitCode, 1);
        QCOMPARE(relay.stalled(), 1);
        const QString expected = held.isEmpty() ? stalled(relay.port(), told) : QString(told);
        QVERIFY2(tool.output.contains(expected), qPrintable(tool.output));
        QVERIFY2(!tool.output.contains(QLatin1String("did not answer within")), qPrintable(tool.output));
        verifyProgramWords(tool.output);
        qInfo("pharmacy-db check ended after %lld ms", took.elapsed());
    }

    // Once the server answers again, OK opens a connection of its own and
    // logs on, whether the attempt made while the user typed has given up
    // already or is still held: what that attempt met is never told.
    void okAfterAStallTriesAgain_data() {
        QTest::addColumn<bool>("givenUp");
        QTest::newRow("the stalled attempt gave up") << true;
        QTest::newRow("the stalled attempt is still held") << false;
    }
    void okAfterAStallTriesAgain() {
        QFETCH(bool, givenUp);
        REQUIRE_PRIVATE_SERVER();
        CuttingProxy relay(QStringLiteral("127.0.0.1"), server->port);
        relay.stallOpeningAt(Step::AfterLogOn);
        Messages messages;
        bool held = false, gaveUp = false;
        int before = 0;
        const auto u = showLogOn(overTcp(relay.port()), [&](ui::Form& f) {
            f.window()->repaint();
            held = runUntil([&] { return relay.stalled() == 1; });
            if (givenUp) gaveUp = runUntil([&] { return relay.givenUp() == 1; });
            relay.stallOpeningAt(Step::None);
            before = relay.connections();
            typeInto(f, QStringLiteral("txtEmployeeID"), QStringLiteral("1001"));
            typeInto(f, QStringLiteral("txtPassword"), QStringLiteral("PHARMA"));
            click(f, QStringLiteral("cmdOK"));
        });
        QVERIFY(held);
        QCOMPARE(gaveUp, givenUp);
        VERIFY_MESSAGES(messages);
        QVERIFY(u->Connected());
        QCOMPARE(u->EmployeeCode(), QStringLiteral("1001"));
        QVERIFY2(relay.connections() > before, "OK did not try again");
    }

    // ---- Servers that cannot be reached, told in the program's words.

    // Opening the connection and checking the opening tell the same, in the
    // program's words: no server there, a name the network does not know
    // (the server's address is unknown), and a server that takes the
    // connection and never answers.
    void anUnreachableServerIsToldInTheProgramsWords_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");         // 0: a listener that never answers
        QTest::addColumn<QString>("opened");   // what opening the connection tells
        QTest::addColumn<QString>("checked");  // what the check tells
        const QString nothing = QStringLiteral(
            "cannot be reached: nothing takes connections there (no server runs at that address and port, or "
            "it takes none from the network).");
        QTest::newRow("nothing listens") << "127.0.0.1" << 1 << nothing << nothing;
        const QString unknown = QStringLiteral(
            "cannot be reached: the name nosuch-pharmacy-host.invalid is not known on the network, so the "
            "server's address is unknown.");
        QTest::newRow("a name not known") << "nosuch-pharmacy-host.invalid" << 5432 << unknown << unknown;
        const QString silent = QStringLiteral(
            "took the connection but did not answer the log-on within 2 seconds: it is stopped or "
            "overloaded");
        QTest::newRow("never answers") << "127.0.0.1" << 0 << silent << silent;
    }
    void anUnreachableServerIsToldInTheProgramsWords() {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, opened);
        QFETCH(QString, checked);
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
        const std::optional<AppError> whyCheck = checkedOpening(s);
        QVERIFY(whyCheck);
        QVERIFY2(whyCheck->description().startsWith(at + checked), qPrintable(whyCheck->description()));
        verifyProgramWords(whyCheck->description());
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
        const std::optional<AppError> checked = checkedOpening(s);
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
            QVERIFY2(!checked, qPrintable(checked->description()));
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
        for (const QString& message : {why, checked ? checked->description() : QString()}) {
            QVERIFY2(message.startsWith(told) && message.endsWith(remedy), qPrintable(message));
            verifyProgramWords(message);
        }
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
        const std::optional<AppError> checked = checkedOpening(s);
        Messages messages;
        const auto u = showLogOn(s, [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtEmployeeID"), QStringLiteral("1001"));
            typeInto(f, QStringLiteral("txtPassword"), QStringLiteral("PHARMA"));
            click(f, QStringLiteral("cmdOK"));
        });
        for (const QString& message : {why, checked ? checked->description() : QString()}) {
            QVERIFY2(message.startsWith(refused + QString(remedy).replace(QStringLiteral("%1"), role())),
                     qPrintable(message));
            QVERIFY2(!message.contains(QLatin1String("Changed-pw-2")) && !message.contains(kProgramPassword),
                     qPrintable(message));
            verifyProgramWords(message);
        }
        QVERIFY(!u->Connected());
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().prompt, why);
        // Put back, the workstation logs on as it is.
        if (!changed) return;
        tdb->owner().execute(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(role(), kProgramPassword));
        QVERIFY(!checkedOpening(s));
        QVERIFY(db::Connection::open(s));
    }
};

PHARMACY_PRIVATE_PG_TEST_MAIN(TestServerOpening)
#include "tst_serveropening.moc"
