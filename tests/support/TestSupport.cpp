/*
 * Gives the tests a hospital database of their own on SQLite or PostgreSQL, a logged-on session
 * over it, and scripted hands for the windows and message boxes that would otherwise wait for a
 * user. Session works on the connection of a TestDatabase, which therefore has to outlive it. On
 * PostgreSQL the owner connection builds, empties and fills the tables, while the tests' own
 * connection has the program role's rights where that role can be had. Messages and Modals hook
 * into ui while they live and collect differences for report() instead of stopping the test.
 */
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "hospitaldb/Database.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/demo/Demo.h"
#include "platform/base/AppError.h"
#include "platform/libraries/SessionUser.h"

namespace testsupport {

db::Backend backend() {
    // Letter case does not matter, but the word must be whole: "PostgreSQL" selects the server,
    // while "postgres", like an unset variable, runs on SQLite.
    return qEnvironmentVariable("PHARMACY_TEST_BACKEND")
                       .compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0
               ? db::Backend::PostgreSQL
               : db::Backend::SQLite;
}

bool backendAvailable() {
    if (backend() == db::Backend::SQLite) return true;
    // Only asks whether a connection text was given. A server that is named but cannot be reached
    // ends the program later, in the TestDatabase constructor.
    return !qEnvironmentVariableIsEmpty("PHARMACY_TEST_PG");
}

QString backendLabel() {
    return db::backendName(backend());
}

QDateTime fixedNow() {
    // testrows::day() counts from this date: day(0) is 9 March 10:00, a quarter of an hour before
    // this now, and day(-1) the same hour on 8 March. Moving it moves all rows dated that way.
    return QDateTime(QDate(2026, 3, 9), QTime(10, 15, 0));
}

std::unique_ptr<db::Connection> anotherWorkstation(const TestDatabase& database, const QString& hostId) {
    // Opens the same database under the same user as the test's connection, but as a session of
    // its own, so it sees only what the other has committed.
    std::unique_ptr<db::Connection> ws = db::Connection::open(database.settings());
    ws->setHostId(hostId);
    ws->setClock(fixedNow);
    return ws;
}

std::pair<QString, int> failureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        return {e.description(), e.number()};
    }
    return {QStringLiteral("<no error>"), 0};
}

bool readsIndex(db::Connection& c, const QString& sql, const db::Params& params, const QString& schema,
                const QString& index) {
    if (c.dialect().isSQLite()) {
        // EXPLAIN QUERY PLAN does not run the statement. The last column of each plan row is its
        // description, which names the index a step uses.
        const db::Recordset plan = c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
        for (int r = 0; r < plan.recordCount(); ++r)
            if (plan.value(r, plan.fieldCount() - 1).toString().contains(index, Qt::CaseInsensitive))
                return true;
        return false;
    }
    // The tables are small: without sequential scans the planner shows
    // whether an index serves the statement at all.
    db::Transaction tx(c);
    // LOCAL keeps the setting to this transaction, so later statements on the connection are
    // planned as usual.
    c.execute(QStringLiteral("SET LOCAL enable_seqscan = off"));
    // The statement has to run, not just be explained: the count read next is of the index scans
    // made in this transaction. Both must therefore stay inside it.
    c.query(sql, params);
    // Unquoted names are stored in lower case, so a schema "Inventory" and an index "IX_Card" are
    // looked up as "inventory.ix_card". A name the server does not know gives Null, which reads as
    // 0 and so as false.
    return c.scalar(QStringLiteral("SELECT pg_stat_get_xact_numscans(to_regclass(?))"),
                    {(schema + QLatin1Char('.') + index).toLower()})
               .toInt() > 0;
}

// ---------------------------------------------------------------------------

TestDatabase::TestDatabase(std::optional<db::Backend> other) {
    hospitaldb::registerProcedures();
    settings_.cipherKey = cipherKey();
    settings_.cipherSeed = cipherSeed();
    settings_.workstation = QStringLiteral("WS-TEST-01");
    settings_.spoolFolder = spool_.path();
    // An explicit `other` wins over the environment, so one test program can have a database of
    // either kind.
    if (other.value_or(backend()) == db::Backend::SQLite) {
        settings_.backend = db::Backend::SQLite;
        settings_.dataFolder = folder_.path() + QStringLiteral("/data");
        ownerSettings_ = settings_;
        connection_ = hospitaldb::create(settings_);
    } else {
        // A database of this test program's own, made through an admin
        // connection and dropped at the end.
        const db::ConnectionSettings admin =
            db::ConnectionSettings::fromPostgresConnInfo(qEnvironmentVariable("PHARMACY_TEST_PG"));
        // The process number and the last five digits of the clock keep test programs on one
        // server apart: process 4321 at a time ending in 1234567 ms gives pharmacy_t4321_34567.
        pgDatabase_ = QStringLiteral("pharmacy_t%1_%2")
                          .arg(QCoreApplication::applicationPid())
                          .arg(QDateTime::currentMSecsSinceEpoch() % 100000);
        // The admin connection stays registered and open under this name after the block below;
        // emptyPlace(), dropPlace() and the destructor fetch it by the name.
        pgAdmin_ = QStringLiteral("pharmacy-test-admin");
        {
            QSqlDatabase a = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), pgAdmin_);
            a.setHostName(admin.host);
            a.setPort(admin.port);
            a.setDatabaseName(admin.databaseName);
            a.setUserName(admin.user);
            a.setPassword(admin.password);
            if (!a.open())
                qFatal("cannot reach the test PostgreSQL server: %s", qPrintable(a.lastError().text()));
            QSqlQuery q(a);
            if (!q.exec(QStringLiteral("CREATE DATABASE %1").arg(pgDatabase_)))
                qFatal("cannot create the test database: %s", qPrintable(q.lastError().text()));
        }
        settings_.backend = db::Backend::PostgreSQL;
        settings_.host = admin.host;
        settings_.port = admin.port;
        settings_.user = admin.user;
        settings_.password = admin.password;
        settings_.databaseName = pgDatabase_;
        // Copied before the user is changed to the program role further down, so emptyPlace()
        // hands out settings with the owner's rights.
        ownerSettings_ = settings_;
        owner_ = hospitaldb::create(ownerSettings_);

        // The session works as the program role, with an installation's
        // rights.
        QString role = qEnvironmentVariable("PHARMACY_TEST_PG_ROLE");
        if (role.isEmpty()) role = QStringLiteral("pharmacy_program");
        // CREATE ROLE takes no bound value, so the name becomes part of the statement's text and
        // must have the form of a role name.
        if (!hospitaldb::isRoleName(role))
            qFatal("PHARMACY_TEST_PG_ROLE is not a role name: %s", qPrintable(role));
        bool known = owner_->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), {role})
                         .toInt() > 0;
        if (!known) {
            try {
                owner_->execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
                known = true;
            } catch (const AppError&) {
                // The owner may not create roles.
            }
        }
        // When the admin user is itself the wanted role there is nothing to grant, and the owner's
        // connection serves the tests too.
        if (known && role != admin.user) {
            hospitaldb::grantProgramRole(*owner_, role);
            settings_.user = role;
            settings_.password = qEnvironmentVariable("PHARMACY_TEST_PG_ROLE_PASSWORD");
            connection_ = db::Connection::open(settings_);
            programRole_ = role;
        } else {
            static bool warned = false;
            if (!warned)
                qWarning(
                    "The PostgreSQL server has no role %s and %s may not create it: the tests run as the "
                    "owner role.  Create it (CREATE ROLE %s LOGIN) to run them as the program does.",
                    qPrintable(role), qPrintable(admin.user), qPrintable(role));
            warned = true;
            // Leaves owner_ null, as it is on SQLite. Code that goes through both connections has
            // to skip it then.
            connection_ = std::move(owner_);
        }
    }
    // Both connections get the same fixed time, so what the owner writes and what the tests read
    // agree on today.
    connection_->setClock([] { return fixedNow(); });
    if (owner_) owner_->setClock([] { return fixedNow(); });
}

TestDatabase::~TestDatabase() {
    // Both sessions are closed before the drop, as PostgreSQL keeps a database that is in use. On
    // SQLite pgDatabase_ is empty and nothing more is done here.
    connection_.reset();
    owner_.reset();
    if (!pgDatabase_.isEmpty()) {
        {
            QSqlDatabase a = QSqlDatabase::database(pgAdmin_);
            // The server may have been restarted since (a test of that).
            if (!QSqlQuery(a).exec(QStringLiteral("SELECT 1"))) {
                a.close();
                a.open();
            }
            QSqlQuery q(a);
            // A session the test has closed may still be ending on the
            // server, and the owner may not end the program role's
            // (insufficient privilege, or the database still in use): the
            // drop is tried again until it has gone.
            const auto sessionEnding = [&q] {
                const QString state = q.lastError().nativeErrorCode();
                return state == QLatin1String("42501") || state == QLatin1String("55006");
            };
            // The scratch databases go first, then the test's own. Each name has its own bound of
            // 5 seconds, so two scratch databases can take up to 15 seconds in all. An error other
            // than the two above ends the tries for that name at once.
            for (const QString& name : extraPgDatabases_ + QStringList{pgDatabase_}) {
                const QDeadlineTimer bound(5000);
                while (!q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)) &&
                       sessionEnding() && !bound.hasExpired())
                    QThread::msleep(20);
            }
        }
        // Comes after the block, because Qt wants no QSqlDatabase or QSqlQuery left on a
        // connection when it is removed.
        QSqlDatabase::removeDatabase(pgAdmin_);
    }
}

db::ConnectionSettings TestDatabase::emptyPlace(const QString& templateDatabase) {
    db::ConnectionSettings s = ownerSettings_;
    if (s.backend == db::Backend::SQLite) {
        // The list shares ownership of the temporary folder, which keeps it on disk after this
        // call. Its "data" folder is only named here, not made, and a template is ignored on
        // SQLite.
        auto dir = std::make_shared<QTemporaryDir>();
        extraFolders_ << dir;
        s.dataFolder = dir->path() + QStringLiteral("/data");
        return s;
    }
    s.databaseName = pgDatabase_ + QStringLiteral("_x%1").arg(extraPgDatabases_.size() + 1);
    QSqlQuery q(QSqlDatabase::database(pgAdmin_));
    // Runs on the admin connection because CREATE DATABASE may not stand in a transaction. A
    // template is copied whole, and PostgreSQL refuses that while another session is connected to
    // it.
    if (!q.exec(QStringLiteral("CREATE DATABASE %1").arg(s.databaseName) +
                (templateDatabase.isEmpty() ? QString() : QStringLiteral(" TEMPLATE ") + templateDatabase)))
        qFatal("cannot create a scratch database: %s", qPrintable(q.lastError().text()));
    extraPgDatabases_ << s.databaseName;
    return s;
}

void TestDatabase::dropPlace(const db::ConnectionSettings& place) {
    if (place.backend == db::Backend::SQLite) {
        QDir(place.dataFolder).removeRecursively();
        return;
    }
    // Only a database that emptyPlace() made and that is still listed is dropped; for other names
    // the call does nothing. Taking it off the list also spares the destructor a second drop.
    if (!extraPgDatabases_.removeAll(place.databaseName)) return;
    QSqlQuery q(QSqlDatabase::database(pgAdmin_));
    const QDeadlineTimer bound(5000);
    while (!q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(place.databaseName)) &&
           !bound.hasExpired())
        QThread::msleep(20);
}

void TestDatabase::reset() {
    // A test may have moved the clock or changed the workstation's name; both are put back before
    // a statement runs. Where the tests run as the owner there is only one connection to visit.
    for (db::Connection* c : {connection_.get(), owner_.get()}) {
        if (!c) continue;
        c->setClock([] { return fixedNow(); });
        c->setHostId(settings_.workstation);
    }
    // A test that restarted the server left both connections to find that
    // out: they do it here, once, not in the next test's first statement.
    for (db::Connection* c : {connection_.get(), owner_.get()}) {
        if (!c) continue;
        try {
            c->scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaSwitch"));
        } catch (const AppError& e) {
            // Only a lost connection is expected here. Another error means the database itself is
            // in trouble, and it is passed on to the test.
            if (e.number() != dbErrConnectionLost) throw;
        }
    }
    // Emptying a table is the owner's right.
    db::Connection& o = owner();
    // Tables and password checks are emptied in one transaction, so another session sees either
    // the old rows or none.
    db::Transaction tx(o);
    hospitaldb::Schema::instance().clear(o);
    hospitaldb::clearPasswordChecks(o);
    tx.commit();
}

void TestDatabase::loadDemo(int scale, const QString& setup) {
    // The demo's employees go into the password table: the owner's to write.
    db::Connection& o = owner();
    db::Transaction tx(o);
    hospitaldb::demo::fill(o, {scale, cipherKey(), cipherSeed(), setup});
    // Committed before the analysis, so that the statistics are gathered from rows that are there
    // for every session.
    tx.commit();
    // The server plans by what it last knew of the tables (empty, for a
    // database just made), until its own analysis comes round: a month's
    // report over the demo's history planned for empty tables ran past the
    // statement's bound on a busy machine.  "pharmacy-db demo" does the same.
    if (!o.dialect().isSQLite()) hospitaldb::analyze(o);
}

ProgramRoleDefaults::ProgramRoleDefaults(TestDatabase& database, const QStringList& settings)
    : c_(database.connection()),
      scope_(QStringLiteral("ALTER ROLE %1 IN DATABASE %2 ")
                 .arg(database.programRole(), database.settings().databaseName)) {
    // PostgreSQL applies such defaults when a session begins. The connection used here keeps its
    // old values; a test must open a new one, as anotherWorkstation() does, to meet them.
    for (const QString& setting : settings) c_.execute(scope_ + QStringLiteral("SET ") + setting);
}

ProgramRoleDefaults::~ProgramRoleDefaults() {
    // Takes back all defaults of this role in this database, including any set before this object
    // was made.
    c_.execute(scope_ + QStringLiteral("RESET ALL"));
}

QStringList plansOfShowing(TestDatabase& database, const QString& pattern,
                           const std::function<void(db::Connection&)>& show) {
    auto workstation = db::Connection::open(database.settings());
    // The time is read once and then stands still, so all the showings ask with the same moment.
    workstation->setClock([now = database.connection().serverNow()] { return now; });
    // PostgreSQL plans a prepared statement afresh for its first five runs and only then may keep
    // a general plan. Twelve showings go well past that: a statement run once in each gives "5
    // custom, 7 kept" when the plan is kept and "12 custom, 0 kept" when it is not.
    for (int shown = 0; shown < 12; ++shown) show(*workstation);
    // The view lists only the prepared statements of the session that asks, so the question has to
    // go through `workstation` itself.
    db::Recordset plans = workstation->query(
        QStringLiteral(
            "SELECT custom_plans, generic_plans FROM pg_prepared_statements WHERE statement LIKE ?"),
        {pattern});
    QStringList out;
    for (; !plans.eof(); plans.moveNext())
        out << QStringLiteral("%1 custom, %2 kept")
                   .arg(plans.text(QStringLiteral("custom_plans")),
                        plans.text(QStringLiteral("generic_plans")));
    return out;
}

// ---------------------------------------------------------------------------

Session::Session(TestDatabase& database, const QString& employeeCode, const QString& employeeName,
                 const QString& position) {
    // Clears what an earlier session left before the new values are set; done later, it would undo
    // them.
    mdlMain::resetSessionState();
    mdlMain::gUser = std::make_unique<SessionUser>();
    mdlMain::gUser->borrow(database.connection());
    mdlMain::gUser->PasswordDeptCode = QStringLiteral("15");
    mdlMain::gUser->setIdentity(employeeCode, employeeName, position, true);
    mdlMain::gEmployeeCode = employeeCode;
    mdlMain::gEmployeeName = employeeName;
    mdlMain::gPosition = position;
    mdlMain::gHostID = database.connection().hostId().value_or(QString());
    mdlMain::gLocationID = QStringLiteral("20");
    mdlMain::gReportPath = qEnvironmentVariable("PHARMACY_REPORTS_DIR");
    mdlMain::gClientReportPath = mdlMain::gReportPath + QLatin1Char('/');
    // The shift chosen at log-on; what a session posts carries it.
    frmShift::instance().Shift = 1;
}

Session::~Session() {
    // The windows are taken down first, while gUser and the session's values are still there for
    // them.
    ui::resetAllInstances();
    mdlMain::resetSessionState();
    mdlMain::gUser.reset();
}

// ---------------------------------------------------------------------------

namespace {

// What a user in a hurry answers: the box's No, Cancel or OK.
int cautiousAnswer(const ui::MsgBoxCall& call) {
    // A Yes/No box has no Cancel, so No is its way out. The same answers serve Messages when a box
    // does not match what was expected.
    switch (call.buttons()) {
        case ui::vbYesNo:
            return ui::vbNo;
        case ui::vbOKCancel:
        case ui::vbYesNoCancel:
            return ui::vbCancel;
        default:
            return ui::vbOK;
    }
}

QStringList& unanswered() {
    // One list for the whole program, which grows with each unanswered box and is not emptied
    // here.
    static QStringList boxes;
    return boxes;
}

}  // namespace

void failOnUnansweredBoxes() {
    ui::setMsgBoxHandler([](const ui::MsgBoxCall& call) {
        const QString why = QStringLiteral("a message box nobody answers: \"%1\" (title \"%2\")")
                                .arg(call.prompt, call.title);
        // The box is noted as well as failed, so it can still be found through unansweredBoxes().
        // An answer is returned all the same, because the code that showed the box waits for one.
        unanswered() << why;
        QTest::qFail(qPrintable(why), __FILE__, __LINE__);
        return cautiousAnswer(call);
    });
}

const QStringList& unansweredBoxes() {
    return unanswered();
}

RealMessageBoxes::RealMessageBoxes() {
    ui::setMsgBoxHandler({});
}

RealMessageBoxes::~RealMessageBoxes() {
    // Puts back the failing handler, not whichever was set before. A test that wants scripted
    // answers afterwards makes a new Messages.
    failOnUnansweredBoxes();
}

Messages::Messages() {
    // The handler holds this object's address, so the destructor replaces it before the members
    // go.
    ui::setMsgBoxHandler([this](const ui::MsgBoxCall& call) { return answer(call); });
}

Messages::~Messages() {
    failOnUnansweredBoxes();
}

Messages& Messages::expect(const QString& prompt, int answer) {
    pending_.append(Expected{prompt, answer, false, 0, QString()});
    return *this;
}

Messages& Messages::expect(const QString& prompt, int style, const QString& title, int answer) {
    pending_.append(Expected{prompt, answer, true, style, title});
    return *this;
}

Messages& Messages::whileShown(std::function<void(const ui::MsgBoxCall&)> look) {
    look_ = std::move(look);
    return *this;
}

QStringList Messages::prompts() const {
    QStringList out;
    for (const auto& c : shown_) out << c.prompt;
    return out;
}

void Messages::clear() {
    // Forgets expectations, boxes and problems, but keeps the function given to whileShown().
    pending_.clear();
    shown_.clear();
    problems_.clear();
}

int Messages::answer(const ui::MsgBoxCall& call) {
    shown_.append(call);
    // Called for every box, expected or not, before an answer is chosen.
    if (look_) look_(call);
    const int fallback = cautiousAnswer(call);
    if (pending_.isEmpty()) {
        problems_ << QStringLiteral("unexpected message \"%1\" (title \"%2\")").arg(call.prompt, call.title);
        return fallback;
    }
    // Expectations are used up strictly in order, even by a box that does not match. With A and B
    // expected and X, A, B shown, X uses up A, A is held against B, and B finds nothing left: one
    // extra box makes three problems.
    const Expected e = pending_.takeFirst();
    if (e.prompt != call.prompt) {
        problems_ << QStringLiteral("expected message \"%1\" but got \"%2\"").arg(e.prompt, call.prompt);
        return fallback;
    }
    // A wrong style or title is noted, but the scripted answer still stands, so the test goes on
    // along its intended path.
    if (e.checkStyle && (e.style != call.style || e.title != call.title))
        problems_ << QStringLiteral(
                         "message \"%1\": expected style %2 title \"%3\", got style %4 title \"%5\"")
                         .arg(call.prompt)
                         .arg(e.style)
                         .arg(e.title)
                         .arg(call.style)
                         .arg(call.title);
    return e.answer;
}

QString Messages::report() const {
    QStringList lines = problems_;
    for (const auto& e : pending_)
        lines << QStringLiteral("expected message never shown: \"%1\"").arg(e.prompt);
    // This line is there even when all went well, so an empty report is no sign of success.
    lines << QStringLiteral("shown: [%1]").arg(prompts().join(QStringLiteral("] [")));
    return lines.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------------------

Modals::Modals() {
    ui::setModalHandler([this](ui::Form& f) { handle(f); });
}

Modals::~Modals() {
    ui::setModalHandler({});
}

Modals& Modals::on(const QString& formName, Hands hands) {
    queue_.append({formName, std::move(hands)});
    return *this;
}

int Modals::pendingCount() const {
    return int(queue_.size());
}

void Modals::handle(ui::Form& form) {
    const QString name = form.formName();
    shown_ << name;
    // Takes the first entry with this name, wherever it stands: different windows may open in
    // another order than announced, while entries for the same window are used in the order given.
    for (int i = 0; i < queue_.size(); ++i) {
        if (queue_[i].first != name) continue;
        // Taken out of the queue before it runs, since the hands may open another window, which
        // comes back into this method and changes the queue.
        Hands hands = queue_.takeAt(i).second;
        // The hands begin as a user's do, once the window is the active one:
        // the system tells the activation of a window shown in its own time
        // (and gives it back to a window once a prompt over it has closed,
        // as the desktop does and the offscreen one does not), and until
        // then keys go to the window that was active before.
        if (QWidget* w = form.window();
            w && w->isVisible() && !w->isActiveWindow() && QApplication::activeModalWidget() == w) {
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w))
                problems_ << QStringLiteral("window %1 never became the active window").arg(name);
            // The wait above lets events run, and one of them may have closed the window. Its
            // hands are then dropped unused, with the problem noted.
            if (!form.isVisible()) {
                problems_ << QStringLiteral("window %1 closed before its hands began").arg(name);
                return;
            }
        }
        hands(form);
        if (form.isVisible()) {
            // Hands that leave the window open must close it themselves later
            // (a nested modal, say); give them a moment, then close it.
            QPointer<ui::Form> guard(&form);
            QTimer::singleShot(3000, [this, guard, name] {
                if (guard && guard->isVisible()) {
                    problems_ << QStringLiteral("window %1 was left open").arg(name);
                    // Unload may be refused or may take the form with it, so the guard is asked
                    // again before hiding.
                    guard->Unload(ui::vbFormCode);
                    if (guard && guard->isVisible()) guard->Hide();
                }
            });
        }
        return;
    }
    problems_ << QStringLiteral("unexpected window %1").arg(name);
    // An unexpected window must not stay up, or the code that opened it would wait for a user.
    // Hiding is the way out when the form refuses to unload.
    if (!form.Unload(ui::vbFormCode)) form.Hide();
}

QString Modals::report() const {
    QStringList lines = problems_;
    for (const auto& q : queue_) lines << QStringLiteral("expected window never shown: %1").arg(q.first);
    lines << QStringLiteral("shown: %1").arg(shown_.join(QStringLiteral(", ")));
    return lines.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------------------

QWidget* find(ui::Form& form, const QString& name) {
    QWidget* w = form.control<QWidget>(name);
    // The form's own window can be asked for by its name too, which lets a test send keys to the
    // form as a whole.
    if (!w && form.window() && form.window()->objectName() == name) w = form.window();
    if (!w) qWarning("no control %s on %s", qPrintable(name), qPrintable(form.formName()));
    return w;
}

void click(ui::Form& form, const QString& name) {
    QWidget* w = find(form, name);
    if (!w) return;
    // A button's click() works without the pointer and does nothing on a disabled button. Other
    // widgets get a mouse click at their centre.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->click();
    else
        QTest::mouseClick(w, Qt::LeftButton);
}

void typeInto(ui::Form& form, const QString& name, const QString& text) {
    QWidget* w = find(form, name);
    if (!w) return;
    w->setFocus();
    // Only a line edit is emptied first; in other widgets the text is added to what they hold. The
    // keys are sent one by one, so validators and key handlers see each of them.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    QTest::keyClicks(w, text);
}

void pressKey(ui::Form& form, const QString& name, Qt::Key key, Qt::KeyboardModifiers mods) {
    QWidget* w = find(form, name);
    if (!w) return;
    // Focus is moved first, so leaving the previous field has its effects before the key arrives.
    w->setFocus();
    QTest::keyClick(w, key, mods);
}

}  // namespace testsupport
