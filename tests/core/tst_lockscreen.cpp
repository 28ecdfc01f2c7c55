// The lock screen: its refusals, the log-on that hands the session over to
// the employee who logged on (with that employee's identity and right to the
// user-rights dialog), the exit, and the ways out it does not offer.

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "core/frmLogOff.h"
#include "core/mdlMain.h"
#include "platform/libraries/SessionUser.h"
#include "tests/core/AccessFixture.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace accessfixture;
using namespace mdlMain;

namespace {

// Drives the modal lock screen by typing and clicking, then checks who owns the session
// afterwards. A test queues its handler, calls ShowModal, and the handler has to end in a log-on
// or a confirmed exit, since the screen closes in no other way. The result is read from two sides:
// Entered and Rights on the shared form instance, and the employee held by the globals, gUser and
// the connection, which have to change together or not at all. That instance lives on between
// tests, so some tests set or check its fields to show that a showing starts afresh.
QLineEdit* box(ui::Form& f, const char* name) {
    return f.control<QLineEdit>(QString::fromLatin1(name));
}

// Types both boxes and clicks the button without checking the outcome, so it serves for refusals
// and successes alike. It may be called again in the same showing, because the new text has to
// take the place of the old.
void logOn(ui::Form& f, const QString& employee, const QString& password) {
    typeInto(f, QStringLiteral("txtEmplNo"), employee);
    typeInto(f, QStringLiteral("txtPassword"), password);
    click(f, QStringLiteral("Image1(0)"));
}

}  // namespace

// init rebuilds the employees and the session before every test and data row, and leaves Maria,
// 1001, signed in. A takeover in one test is therefore gone before the next begins.
class TestLockScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<Session> session;
    db::Connection& c() { return tdb->connection(); }

    // The session before the lock screen, as start-up left it.
    void expectSessionOfMaria() {
        // The identity is kept in several places: the globals, gUser and the database connection.
        // Checking them together catches a log-on that changed some and left others.
        QCOMPARE(gEmployeeCode, QStringLiteral("1001"));
        QCOMPARE(gEmployeeName, QStringLiteral("Maria L. Santos"));
        QCOMPARE(gUser->EmployeeCode(), QStringLiteral("1001"));
        QCOMPARE(c().employeeCode(), QStringLiteral("1001"));
    }

private Q_SLOTS:
    void initTestCase() { tdb = std::make_unique<TestDatabase>(); }
    void init() {
        tdb->reset();
        session = std::make_unique<Session>(*tdb);
        // The session's user may not open the user-rights dialog.
        gUser->setIdentity(QStringLiteral("1001"), QStringLiteral("Maria L. Santos"),
                           QStringLiteral("Pharmacist"), false);
        // Maria's password is needed even though the session is already hers: she has to log on
        // like anyone else to leave the lock screen.
        addEmployee(tdb->owner(), QStringLiteral("1001"), QStringLiteral("15"), QStringLiteral("PHARMA"),
                    QStringLiteral("Maria L. Santos"), QString(), QString(), QStringLiteral("A"));
        // Differs from Maria in rights, in access to the user-rights dialog and in position, so a
        // takeover can be told apart field by field.
        addEmployee(tdb->owner(), QStringLiteral("2001"), QStringLiteral("15"), QStringLiteral("SUPER"),
                    QStringLiteral("Jose P. Reyes"), QStringLiteral("A"), QStringLiteral("S"),
                    QStringLiteral("AS"), true, QStringLiteral("Chief Pharmacist"));
        // Rights and password are in order, but department 20 is the only one she has, which is
        // reason enough to refuse.
        addEmployee(tdb->owner(), QStringLiteral("4001"), QStringLiteral("20"), QStringLiteral("NURSE"),
                    QStringLiteral("Rosa M. Bautista"), QStringLiteral("A"), QStringLiteral("S"),
                    QStringLiteral("AS"));
        // Identity and password are stored in small letters while the screen types capitals, so
        // this employee can log on only if both are compared without case.
        addEmployee(tdb->owner(), QStringLiteral("ph07"), QStringLiteral("15"), QStringLiteral("relief"),
                    QStringLiteral("Carlo D. Lim"), QString(), QString(), QStringLiteral("A"));
        // A null password, not an empty one: the row exists but must lead to the ordinary refusal
        // and not to an error.
        addEmployee(tdb->owner(), QStringLiteral("1009"), QStringLiteral("15"), QVariant(),
                    QStringLiteral("No Password"), QString(), QString(), QStringLiteral("AS"));
    }
    void cleanup() { session.reset(); }
    void cleanupTestCase() { tdb.reset(); }

    void refusalsLeaveTheSessionAlone_data() {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("style");
        const int info = ui::vbInformation, warn = ui::vbExclamation;
        QTest::newRow("no employee number") << ""
                                            << "SUPER"
                                            << "You have not entered your Employee # yet." << info;
        // Blanks count as no number at all and get the same message as an empty box.
        QTest::newRow("blanks for a number") << "   "
                                             << "SUPER"
                                             << "You have not entered your Employee # yet." << info;
        QTest::newRow("no password") << "2001"
                                     << ""
                                     << "You have not entered your password." << info;
        QTest::newRow("unknown employee") << "9999"
                                          << "SUPER"
                                          << "Invalid identification entry!" << warn;
        // An unknown employee, a wrong password and a foreign department share one message, so the
        // screen does not tell which entry was at fault.
        QTest::newRow("wrong password") << "2001"
                                        << "SUPPER"
                                        << "Invalid identification entry!" << warn;
        QTest::newRow("another department only") << "4001"
                                                 << "NURSE"
                                                 << "Invalid identification entry!" << warn;
        QTest::newRow("row without a password") << "1009"
                                                << "X"
                                                << "Invalid identification entry!" << warn;
        // Taken as part of a statement, the quote would end the literal and make the condition
        // true. As a value it is simply an unknown number.
        QTest::newRow("quote in the number") << "2001' OR '1'='1"
                                             << "SUPER"
                                             << "Invalid identification entry!" << warn;
        // Too many wrong passwords were typed for the employee, who is told
        // to wait (the server keeps the limit).
        QTest::newRow("employee who must wait") << "2001"
                                                << "SUPER" << mustWaitMessage(QStringLiteral("2001")) << warn;
    }
    void refusalsLeaveTheSessionAlone() {
        QFETCH(QString, employee);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(int, style);
        // The wait row is recognised by its message, which saves a column. The lock-out has to be
        // made here and not in the _data slot, because init resets the database after the rows are
        // built.
        const bool mustWait = message == mustWaitMessage(employee);
        if (mustWait) {
            if (tdb->settings().backend != db::Backend::PostgreSQL)
                QSKIP("the server keeps the failure limit");
            lockOut(tdb->owner(), employee);
        }
        Messages messages;
        // The wait message comes under the program's title, the screen's own refusals under
        // "MESSAGE".
        messages.expect(message, style, mustWait ? ui::programTitle() : QStringLiteral("MESSAGE"));
        Modals modals;
        modals.on(QStringLiteral("frmLogOff"), [&](ui::Form& f) {
            logOn(f, employee, password);
            // The lock screen stays with the number typed; a password it
            // refused is cleared (one that was not looked at stays).
            QVERIFY(f.isVisible());
            // The text is compared in capitals but untrimmed: three blanks typed as a number are
            // still three blanks in the box.
            QCOMPARE(box(f, "txtEmplNo")->text(), employee.toUpper());
            const bool refused = message == QLatin1String("Invalid identification entry!");
            // Just the identification refusal clears the password. With a missing number or a wait
            // it stays, in capitals: SUPER is still there after "You have not entered your
            // Employee # yet."
            QCOMPARE(box(f, "txtPassword")->text(), refused ? QString() : password.toUpper());
            expectSessionOfMaria();
            // The right password lets the user in after all.
            logOn(f, QStringLiteral("1001"), QStringLiteral("PHARMA"));
        });
        ui::ShowModal(frmLogOff::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(frmLogOff::instance().Entered);
        QCOMPARE(frmLogOff::instance().Rights, QStringLiteral("A"));
        QVERIFY(!frmLogOff::instance().isLoaded());
    }

    void anotherEmployeeTakesTheSessionOver() {
        Modals modals;
        // The blanks around 2001 must not reach the session, which is compared with the bare
        // number below.
        modals.on(QStringLiteral("frmLogOff"),
                  [](ui::Form& f) { logOn(f, QStringLiteral(" 2001 "), QStringLiteral("SUPER")); });
        Messages messages;
        ui::ShowModal(frmLogOff::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(frmLogOff::instance().Entered);
        QCOMPARE(frmLogOff::instance().Rights, QStringLiteral("AS"));
        // What the session records from now on names Jose ...
        QCOMPARE(gEmployeeCode, QStringLiteral("2001"));
        QCOMPARE(gEmployeeName, QStringLiteral("Jose P. Reyes"));
        QCOMPARE(gUser->EmployeeCode(), QStringLiteral("2001"));
        QCOMPARE(gUser->EmployeeName(), QStringLiteral("Jose P. Reyes"));
        QCOMPARE(c().employeeCode(), QStringLiteral("2001"));
        // ... with his right to the user-rights dialog ...
        QVERIFY(gUser->checkusersettings());
        // ... while the position and the shift's session stay.
        QCOMPARE(gPosition, QStringLiteral("Pharmacist"));
        QCOMPARE(gUser->Position(), QStringLiteral("Pharmacist"));
        QVERIFY(!gSkipExitPrompt);

        // And back: Maria does not get Jose's right to the dialog.
        modals.on(QStringLiteral("frmLogOff"),
                  [](ui::Form& f) { logOn(f, QStringLiteral("1001"), QStringLiteral("PHARMA")); });
        ui::ShowModal(frmLogOff::instance());
        VERIFY_MODALS(modals);
        expectSessionOfMaria();
        QVERIFY(!gUser->checkusersettings());
        QCOMPARE(frmLogOff::instance().Rights, QStringLiteral("A"));
    }

    void typingIsInCapitalsAndComparedWithoutCase() {
        Modals modals;
        modals.on(QStringLiteral("frmLogOff"), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtEmplNo"), QStringLiteral("ph07"));
            QCOMPARE(box(f, "txtEmplNo")->text(), QStringLiteral("PH07"));
            // Letters with Alt (no control of the lock screen has a key)
            // type nothing.
            for (Qt::Key stray : {Qt::Key_R, Qt::Key_G})
                QTest::keyClick(box(f, "txtEmplNo"), stray, Qt::AltModifier);
            QCOMPARE(box(f, "txtEmplNo")->text(), QStringLiteral("PH07"));
            typeInto(f, QStringLiteral("txtPassword"), QStringLiteral("Relief"));
            // RELIEF in the box has to match the stored "relief".
            QCOMPARE(box(f, "txtPassword")->text(), QStringLiteral("RELIEF"));
            QCOMPARE(box(f, "txtPassword")->echoMode(), QLineEdit::Password);
            click(f, QStringLiteral("Image1(0)"));
        });
        Messages messages;
        ui::ShowModal(frmLogOff::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(frmLogOff::instance().Entered);
        // The session carries the number as the password table stores it.
        QCOMPARE(gEmployeeCode, QStringLiteral("ph07"));
        QCOMPARE(gEmployeeName, QStringLiteral("Carlo D. Lim"));
    }

    void enterMovesOnAndLogsOnFromThePassword() {
        Modals modals;
        modals.on(QStringLiteral("frmLogOff"), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtEmplNo"), QStringLiteral("2001"));
            // Return in the number box moves the focus without trying to log on; an attempt with
            // the password still empty would raise a message, and none is expected.
            QTest::keyClick(box(f, "txtEmplNo"), Qt::Key_Return);
            QVERIFY(f.isVisible());
            QCOMPARE(f.window()->focusWidget(), box(f, "txtPassword"));
            // Small letters are typed here, so logging on by key goes through the same change to
            // capitals as the click does.
            QTest::keyClicks(box(f, "txtPassword"), QStringLiteral("super"));
            QTest::keyClick(box(f, "txtPassword"), Qt::Key_Return);
        });
        Messages messages;
        ui::ShowModal(frmLogOff::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(frmLogOff::instance().Entered);
        QCOMPARE(gEmployeeCode, QStringLiteral("2001"));
    }

    void exitAsksFirst_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("click on the animation") << "animation";
    }
    void exitAsksFirst() {
        QFETCH(QString, how);
        // Set to true beforehand, so that the checks mean something: answering No must leave it
        // true, and answering Yes must turn it false.
        frmLogOff::instance().Entered = true;
        Messages messages;
        const QString question = QStringLiteral("Are you sure to exit this program?");
        // Leaving ends what the screens under the lock held: No is the default.
        const int style = ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2;
        // The two expectations are answered in order, No to the first attempt and Yes to the
        // second.
        messages.expect(question, style, QStringLiteral("MESSAGE"), ui::vbNo);
        messages.expect(question, style, QStringLiteral("MESSAGE"), ui::vbYes);
        Modals modals;
        modals.on(QStringLiteral("frmLogOff"), [&](ui::Form& f) {
            // Both ways out go through this one lambda, so Esc and the click are held to the same
            // question and the same results.
            auto leave = [&] {
                if (how == QLatin1String("Esc"))
                    pressKey(f, QStringLiteral("txtEmplNo"), Qt::Key_Escape);
                else
                    click(f, QStringLiteral("Animation1"));
            };
            leave();
            // No: nothing changes.
            QVERIFY(f.isVisible());
            QVERIFY(!gSkipExitPrompt);
            QVERIFY(frmLogOff::instance().Entered);
            leave();
        });
        ui::ShowModal(frmLogOff::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(!frmLogOff::instance().Entered);
        // Set by the confirmed exit; the check after No showed it still false.
        QVERIFY(gSkipExitPrompt);
        QVERIFY(!frmLogOff::instance().isLoaded());
        // Leaving does not touch the identity, so the session is still Maria's while the program
        // closes.
        expectSessionOfMaria();
        // Empty even though earlier tests left rights on this same instance, so a showing that
        // ends without a log-on must not keep old ones.
        QCOMPARE(frmLogOff::instance().Rights, QString());
    }

    void noOtherWayOut() {
        Modals modals;
        modals.on(QStringLiteral("frmLogOff"), [](ui::Form& f) {
            // The window manager's close is refused.
            QVERIFY(!f.window()->close());
            QVERIFY(f.isVisible());
            QVERIFY(!(f.window()->windowFlags() & Qt::WindowTitleHint));
            // With the close refused, a log-on is what lets ShowModal return.
            logOn(f, QStringLiteral("1001"), QStringLiteral("PHARMA"));
        });
        ui::ShowModal(frmLogOff::instance());
        VERIFY_MODALS(modals);
        QVERIFY(frmLogOff::instance().Entered);
    }

    void theButtonLightsUnderTheMouse() {
        Modals modals;
        modals.on(QStringLiteral("frmLogOff"), [](ui::Form& f) {
            QWidget* normal = find(f, QStringLiteral("Image1(0)"));
            QWidget* lit = find(f, QStringLiteral("Image1(1)"));
            // The button is two pictures in the same place, and lighting it means showing one and
            // hiding the other. With unequal geometry it would seem to jump under the mouse.
            QCOMPARE(lit->geometry(), normal->geometry());
            QVERIFY(normal->isVisible() && !lit->isVisible());
            auto moveOver = [](QWidget* w) {
                // The event is sent straight to the widget, so the test does not depend on where
                // the real pointer is.
                QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(w, &e);
            };
            moveOver(normal);
            QVERIFY(lit->isVisible() && !normal->isVisible());
            // A move over the window itself is what puts the light out again.
            moveOver(f.window());
            QVERIFY(normal->isVisible() && !lit->isVisible());
            // Lit once more, because the click below is meant for the lit picture, which is hidden
            // until the mouse is over the button.
            moveOver(normal);
            // A click on the lit button logs on too.
            typeInto(f, QStringLiteral("txtEmplNo"), QStringLiteral("1001"));
            typeInto(f, QStringLiteral("txtPassword"), QStringLiteral("PHARMA"));
            click(f, QStringLiteral("Image1(1)"));
        });
        ui::ShowModal(frmLogOff::instance());
        VERIFY_MODALS(modals);
        QVERIFY(frmLogOff::instance().Entered);
    }

    // Two handlers are queued for two showings and used in that order. The first logs on after a
    // refusal, so the second would find both a number and a password if the boxes were not
    // emptied.
    void eachShowingStartsEmpty() {
        Modals modals;
        Messages messages;
        messages.expect(QStringLiteral("Invalid identification entry!"));
        modals.on(QStringLiteral("frmLogOff"), [](ui::Form& f) {
            logOn(f, QStringLiteral("2001"), QStringLiteral("NOPE"));
            logOn(f, QStringLiteral("2001"), QStringLiteral("SUPER"));
        });
        modals.on(QStringLiteral("frmLogOff"), [](ui::Form& f) {
            QCOMPARE(box(f, "txtEmplNo")->text(), QString());
            QCOMPARE(box(f, "txtPassword")->text(), QString());
            logOn(f, QStringLiteral("1001"), QStringLiteral("PHARMA"));
        });
        ui::ShowModal(frmLogOff::instance());
        ui::ShowModal(frmLogOff::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
    }

    // The block ends the outage before the second attempt. That attempt is a bare click with
    // nothing retyped, so a failed check, unlike a refused password, has to leave both boxes as
    // they were.
    void aDatabaseFailureIsReportedAndChangesNothing() {
        Modals modals;
        modals.on(QStringLiteral("frmLogOff"), [this](ui::Form& f) {
            {
                MessageLog log;
                TableOutage outage(tdb->owner(), QStringLiteral("password"),
                                   QStringLiteral("tbpasswordmain"));
                logOn(f, QStringLiteral("2001"), QStringLiteral("SUPER"));
                // One box per failure, titled with the procedure that failed; its wording is
                // compared on PostgreSQL alone.
                QCOMPARE(log.shown.size(), 1);
                QCOMPARE(log.shown[0].title, checkFailureTitle(QStringLiteral("frmLogOff.AllowEntry")));
                if (backend() == db::Backend::PostgreSQL)
                    QCOMPARE(log.shown[0].prompt, uncheckedMessage(QStringLiteral("2001")));
            }
            QVERIFY(f.isVisible());
            // A check that could not be made must not change the session, in whole or in part.
            expectSessionOfMaria();
            QCOMPARE(frmLogOff::instance().Rights, QString());
            click(f, QStringLiteral("Image1(0)"));
        });
        ui::ShowModal(frmLogOff::instance());
        VERIFY_MODALS(modals);
        QCOMPARE(gEmployeeCode, QStringLiteral("2001"));
    }
};

PHARMACY_TEST_MAIN(TestLockScreen)
#include "tst_lockscreen.moc"
