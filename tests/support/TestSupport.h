#pragma once

#include <QApplication>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/Connection.h"
#include "platform/ui/Captions.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"

namespace testsupport {

// The backend this run tests on: PHARMACY_TEST_BACKEND ("sqlite", the
// default, or "postgresql").  PostgreSQL runs need PHARMACY_TEST_PG, a libpq
// connection string of a role that may create databases.
db::Backend backend();
bool backendAvailable();
QString backendLabel();

// A fresh set of hospital databases with the whole schema, for one test
// program: a temporary folder on SQLite, a database of its own on
// PostgreSQL (dropped at the end).  reset() empties every table between
// cases; fixtures fill it.
//
// On PostgreSQL the databases are created by the role of PHARMACY_TEST_PG,
// which owns them, and the session works as the program role, with the
// rights an installation gives it (hospitaldb::grantProgramRole): the role
// named by PHARMACY_TEST_PG_ROLE, else "pharmacy_program".  A server without
// that role (and an owner that may not create it) runs the tests as the
// owner, with a warning.
class TestDatabase {
public:
    // On the backend this run tests on, or on `other` (a test that compares
    // the two backends opens the second beside the first).
    explicit TestDatabase(std::optional<db::Backend> other = std::nullopt);
    ~TestDatabase();
    // The session's connection (the program role's).
    db::Connection& connection() { return *connection_; }
    // The owner role's connection, for what the program may not do: rows of
    // the password table, tables of a test's own, renaming a table away.
    // On SQLite, and without a program role, the session's connection.
    db::Connection& owner() { return owner_ ? *owner_ : *connection_; }
    // The session's settings; ownerSettings() those of the owner role.
    const db::ConnectionSettings& settings() const { return settings_; }
    const db::ConnectionSettings& ownerSettings() const { return ownerSettings_; }
    // The program role the session works as; empty on SQLite and when the
    // tests run as the owner.
    QString programRole() const { return programRole_; }
    // Empties every table and puts the clock back to the fixed test time.
    void reset();
    // The demo hospital (what "pharmacy-db demo --scale N --setup NAME"
    // creates).
    void loadDemo(int scale = 1, const QString& setup = {});
    // Settings of a new, empty place for hospital databases (a folder on
    // SQLite, an empty database on PostgreSQL, under the owner role),
    // cleaned up with this object.  PostgreSQL: `templateDatabase` (a
    // database nobody is connected to) makes it a copy of that one.
    db::ConnectionSettings emptyPlace(const QString& templateDatabase = QString());
    // Removes a place emptyPlace() made, at once (a test that makes many).
    void dropPlace(const db::ConnectionSettings& place);

    // Folder where printing goes (a PDF per print job).
    QString spoolFolder() const { return spool_.path(); }

    // The cipher of the test installation.
    static QString cipherKey() { return QStringLiteral("TESTCIPHERKEY"); }
    static int cipherSeed() { return 77; }

private:
    db::ConnectionSettings settings_;
    db::ConnectionSettings ownerSettings_;
    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Connection> owner_;
    QString programRole_;
    QTemporaryDir folder_;
    QTemporaryDir spool_;
    QString pgAdmin_;
    QString pgDatabase_;
    QStringList extraPgDatabases_;
    QList<std::shared_ptr<QTemporaryDir>> extraFolders_;
};

// Defaults the program role gives itself in the test's database (ALTER ROLE
// ... IN DATABASE ... SET "statement_timeout = '30ms'"), as any session of
// the program role may do for every workstation; sessions opened from then
// on start with them.  Taken back when it goes.  PostgreSQL with a program
// role only.
class ProgramRoleDefaults {
public:
    ProgramRoleDefaults(TestDatabase& database, const QStringList& settings);
    ~ProgramRoleDefaults();
    ProgramRoleDefaults(const ProgramRoleDefaults&) = delete;
    ProgramRoleDefaults& operator=(const ProgramRoleDefaults&) = delete;

private:
    db::Connection& c_;
    QString scope_;
};

// How the server planned a list shown again and again: `show` runs twelve
// times on a workstation's session of its own (on the test's clock), and
// each prepared statement of that session whose text is LIKE `pattern`
// gives "C custom, G kept" (the runs planned for their values, and those
// that ran a plan kept for any value).  PostgreSQL only.
QStringList plansOfShowing(TestDatabase& database, const QString& pattern,
                           const std::function<void(db::Connection&)>& show);

// A logged-on session on a test database: the current user holds the test
// database's connection and the session values are those of a start-up on
// the main pharmacy.  Ending it puts the session state and every window
// back to their start.
class Session {
public:
    explicit Session(TestDatabase& database, const QString& employeeCode = QStringLiteral("1001"),
                     const QString& employeeName = QStringLiteral("Maria L. Santos"),
                     const QString& position = QStringLiteral("Pharmacist"));
    ~Session();
};

// The fixed "now" of every test: Monday 2026-03-09 10:15:00.
QDateTime fixedNow();

// Another workstation on the test database: a connection of its own, as
// the session's role, under the workstation name given, on the fixed "now".
// Opened (and to be closed) on the calling thread.
std::unique_ptr<db::Connection> anotherWorkstation(const TestDatabase& database,
                                                   const QString& hostId = QStringLiteral("WS-TEST-02"));

// The description and number of the AppError `f` throws; "<no error>" and 0
// when it throws none.
std::pair<QString, int> failureOf(const std::function<void()>& f);

// True when the statement, run with its values, reads `index` of `schema`
// (on SQLite, by its plan; on PostgreSQL, as run with sequential scans off,
// since a test's small tables would be read whole anyway).
bool readsIndex(db::Connection& c, const QString& sql, const db::Params& params, const QString& schema,
                const QString& index);

// Answers message boxes as a user would, and records every box shown.
// Expected boxes are answered in order; a box nobody expected is recorded as
// a problem (answered Cancel/No/OK so the program goes on) and fails the test
// at verify().
class Messages {
public:
    Messages();
    ~Messages();
    // The next box must show `prompt` (exactly); answer it with `answer`.
    Messages& expect(const QString& prompt, int answer = ui::vbOK);
    // Like expect, and check its style (buttons + icon) and title too.
    Messages& expect(const QString& prompt, int style, const QString& title, int answer = ui::vbOK);
    // Runs `look` as each box shows, before it is answered: what the screen
    // behind the box shows then.
    Messages& whileShown(std::function<void(const ui::MsgBoxCall&)> look);
    const QList<ui::MsgBoxCall>& shown() const { return shown_; }
    QStringList prompts() const;
    // True when every expected box came, in order, and no other.
    bool ok() const { return problems_.isEmpty() && pending_.isEmpty(); }
    QString report() const;
    void clear();

private:
    struct Expected {
        QString prompt;
        int answer;
        bool checkStyle;
        int style;
        QString title;
    };
    int answer(const ui::MsgBoxCall& call);
    QList<Expected> pending_;
    std::function<void(const ui::MsgBoxCall&)> look_;
    QList<ui::MsgBoxCall> shown_;
    QStringList problems_;
};

#define VERIFY_MESSAGES(m) QVERIFY2((m).ok(), qPrintable((m).report()))

// A box shown while no Messages (or handler of a test's own) answers it
// fails the running test with its text, and is answered as Messages answers
// a box it did not expect, so that the test ends with the message as its
// failure instead of waiting for a user who is not there.  PHARMACY_TEST_MAIN
// installs it; a Messages puts it back when it goes.
void failOnUnansweredBoxes();
// The failures it gave in this run, oldest first.
const QStringList& unansweredBoxes();

// While one lives, boxes are shown as the program shows them, for the tests
// of the box itself (a timer of theirs answers it).
class RealMessageBoxes {
public:
    RealMessageBoxes();
    ~RealMessageBoxes();
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;
};

// Plays the user's hands on modal windows: each showing of the named window
// runs the next hands queued for it.  A modal window that nobody expected,
// or that the hands leave open, is closed and recorded as a problem.
class Modals {
public:
    using Hands = std::function<void(ui::Form&)>;
    Modals();
    ~Modals();
    Modals& on(const QString& formName, Hands hands);
    QStringList shown() const { return shown_; }
    bool ok() const { return problems_.isEmpty() && pendingCount() == 0; }
    QString report() const;

private:
    int pendingCount() const;
    void handle(ui::Form& form);
    QList<QPair<QString, Hands>> queue_;
    QStringList shown_;
    QStringList problems_;
};

#define VERIFY_MODALS(m) QVERIFY2((m).ok(), qPrintable((m).report()))

// Hands for a window: find controls by objectName and use them.
QWidget* find(ui::Form& form, const QString& name);
void click(ui::Form& form, const QString& name);
void typeInto(ui::Form& form, const QString& name, const QString& text);
void pressKey(ui::Form& form, const QString& name, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);

// Keys typed faster than the window follows: each goes to whatever has the
// focus when it comes, and nothing the window posted in between (deferred
// moves, focus changes) runs before the caller lets it; "\n" is Enter.
inline void typeQuickly(const QString& keys) {
    for (const QChar ch : keys) {
        QWidget* w = QApplication::focusWidget();
        if (!w) w = QApplication::activeWindow();
        if (ch == QLatin1Char('\n'))
            QTest::keyClick(w, Qt::Key_Return);
        else
            QTest::keyClick(w, ch.toLatin1());
    }
}

}  // namespace testsupport

// Test main: a QApplication (offscreen by CTest's environment), then the
// test class.  A PostgreSQL run without a server is skipped (exit 77).
#define PHARMACY_TEST_MAIN(TestClass)                    \
    int main(int argc, char** argv) {                    \
        QApplication app(argc, argv);                    \
        ui::useProgramFont();                            \
        testsupport::failOnUnansweredBoxes();            \
        if (!testsupport::backendAvailable()) return 77; \
        TestClass tc;                                    \
        QTEST_SET_MAIN_SOURCE_PATH                       \
        return QTest::qExec(&tc, argc, argv);            \
    }
