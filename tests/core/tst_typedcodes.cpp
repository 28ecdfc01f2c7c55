// Employee numbers typed in any letter case at the log-on, the lock screen
// and the supervisor prompt: who is found, and the number the session then
// carries and writes, which is always the number as the password table
// stores it.

#include <QTemporaryDir>
#include <QTest>

#include "core/frmDeletePassword.h"
#include "core/frmLogOff.h"
#include "core/mdlMain.h"
#include "platform/libraries/SessionUser.h"
#include "tests/core/AccessFixture.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace accessfixture;
using namespace mdlMain;

namespace {

// The screens an employee number is typed into.
enum class Screen { LogOn, LockScreen, SupervisorPrompt };

// The Rx mark of an admission records who set it (the session's employee).
QString markedBy(db::Connection& c) {
    // The admission is the same one that the log-on and lock screen cases pass to Pharma_RxOn, so
    // the value read back is the employee that call wrote. Change the number in all three places
    // together.
    return c
        .scalar(QStringLiteral("SELECT MarkedBy FROM Inventory.tbPharmaRx WHERE IdNum = ?"),
                {QStringLiteral("26001001")})
        .toString();
}

}  // namespace

// One database serves the whole run, while the session and its four employees are set up again
// before each data row. The single test covers three screens with eight typed numbers each, 24
// rows in all.
class TestTypedCodes : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Built on *tdb, so it has to go first: cleanup() drops it after each row, before
    // cleanupTestCase() drops the database.
    std::unique_ptr<Session> session;
    // Holds the settings file that PHARMACY_SETTINGS points to. The directory is deleted with this
    // object, so it is a member and not a local of initTestCase().
    QTemporaryDir config;
    db::Connection& c() { return tdb->connection(); }

private Q_SLOTS:
    void initTestCase() {
        tdb = std::make_unique<TestDatabase>();
        // The current-user component opens the session's connection from
        // the settings file.
        const QString ini = config.filePath(QStringLiteral("pharmacy.ini"));
        tdb->settings().save(ini);
        // The variable holds for the whole process, which is why cleanupTestCase() takes it away
        // again. It is set only after the file has been saved.
        qputenv("PHARMACY_SETTINGS", ini.toLocal8Bit());
    }
    void init() {
        // Qt Test calls init() before every data row. The same four employees are added each time,
        // so this step must come before them.
        tdb->reset();
        session = std::make_unique<Session>(*tdb);
        addEmployee(tdb->owner(), QStringLiteral("1001"), QStringLiteral("15"), QStringLiteral("PHARMA"),
                    QStringLiteral("Maria L. Santos"), QString(), QString(), QStringLiteral("A"));
        // Supervisors all, so that each may approve as well as log on.
        addEmployee(tdb->owner(), QStringLiteral("ph05"), QStringLiteral("15"), QStringLiteral("ASSIST"),
                    QStringLiteral("Carmela V. Lim"), QStringLiteral("A"), QStringLiteral("S"),
                    QStringLiteral("A"));
        // Stored with two trailing blanks, yet the session is expected to carry SV07 without them.
        addEmployee(tdb->owner(), QStringLiteral("SV07  "), QStringLiteral("15"), QStringLiteral("ASSIST"),
                    QStringLiteral("Lorna T. Garcia"), QStringLiteral("A"), QStringLiteral("S"),
                    QStringLiteral("AS"));
        // The underscore matters: in an SQL LIKE pattern it stands for any one character, so this
        // number shows whether a search compares text or matches patterns.
        addEmployee(tdb->owner(), QStringLiteral("Rx_1"), QStringLiteral("15"), QStringLiteral("ASSIST"),
                    QStringLiteral("Danilo R. Cruz"), QStringLiteral("A"), QStringLiteral("S"),
                    QStringLiteral("A"));
    }
    // Without this, the assignment in init() would build the next Session while the old one still
    // existed, because the old object is destroyed only after the new one has been made.
    void cleanup() { session.reset(); }
    void cleanupTestCase() {
        tdb.reset();
        qunsetenv("PHARMACY_SETTINGS");
    }

    // Crosses every screen with every case, giving row names such as "lock screen: mixed". The
    // screen travels as an int, which needs no metatype registration, and the test casts it back.
    void theNumberIsFoundWhateverTheCaseTyped_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("carried");  // empty: refused
        struct Case {
            const char* name;
            const char* typed;
            const char* carried;
        };
        // The last three must be refused. RX%1 would find Rx_1 if the typed text were used as a
        // LIKE pattern, and RXA1 would if the stored number were. PH5 shows that no zero is filled
        // in to make ph05.
        const Case cases[] = {
            {"as stored", "ph05", "ph05"},
            {"in capitals", "PH05", "ph05"},
            {"mixed", "Ph05", "ph05"},
            {"stored in capitals with trailing blanks", " sv07 ", "SV07"},
            {"underscore in the number", "rX_1", "Rx_1"},
            {"percent for the underscore", "RX%1", ""},
            {"a letter for the underscore", "RXA1", ""},
            {"a shorter number", "PH5", ""},
        };
        const QPair<Screen, const char*> screens[] = {{Screen::LogOn, "log-on"},
                                                      {Screen::LockScreen, "lock screen"},
                                                      {Screen::SupervisorPrompt, "supervisor prompt"}};
        for (const auto& s : screens)
            for (const Case& k : cases)
                QTest::addRow("%s: %s", s.second, k.name)
                    << int(s.first) << QString::fromLatin1(k.typed) << QString::fromLatin1(k.carried);
    }
    void theNumberIsFoundWhateverTheCaseTyped() {
        QFETCH(int, screen);
        QFETCH(QString, typed);
        QFETCH(QString, carried);
        const bool found = !carried.isEmpty();
        Modals modals;
        Messages messages;
        // The right password for ph05, SV07 and Rx_1 alike, so a refusal can only come from the
        // number.
        const QString password = QStringLiteral("ASSIST");
        switch (Screen(screen)) {
            case Screen::LogOn: {
                if (!found)
                    messages.expect(QStringLiteral(
                        "The employee number or the password is not correct.  Please try again."));
                // ShowMain() does not return while the log-on is open, so the handler that fills
                // it in is registered first. A refused log-on stays open, and Cancel is what ends
                // it.
                modals.on(QStringLiteral("frmLogOn"), [&](ui::Form& f) {
                    typeInto(f, QStringLiteral("txtEmployeeID"), typed);
                    typeInto(f, QStringLiteral("txtPassword"), password);
                    click(f, QStringLiteral("cmdOK"));
                    if (!found) click(f, QStringLiteral("cmdCancel"));
                });
                SessionUser user;
                // The same department code that init() gives the employees.
                user.PasswordDeptCode = QStringLiteral("15");
                user.ShowMain();
                VERIFY_MODALS(modals);
                VERIFY_MESSAGES(messages);
                QCOMPARE(user.Connected(), found);
                // A refused user is not connected, so there is no number to compare and no
                // connection to write through.
                if (!found) return;
                QCOMPARE(user.EmployeeCode(), carried);
                // What the session writes names the employee as stored.
                user.sqlconnection().call(QStringLiteral("Inventory.dbo.Pharma_RxOn"),
                                          {QStringLiteral("26001001")});
                // The mark was written through the user's own connection and is read here through
                // the fixture's, so the write must also be visible outside the session that made
                // it.
                QCOMPARE(markedBy(c()), carried);
                break;
            }
            case Screen::LockScreen: {
                if (!found) messages.expect(QStringLiteral("Invalid identification entry!"));
                modals.on(QStringLiteral("frmLogOff"), [&](ui::Form& f) {
                    typeInto(f, QStringLiteral("txtEmplNo"), typed);
                    typeInto(f, QStringLiteral("txtPassword"), password);
                    click(f, QStringLiteral("Image1(0)"));
                    // This screen is not cancelled after a refusal. The handler unlocks it with
                    // Maria's number and her own password, PHARMA, so that ShowModal() returns,
                    // and one refusal message is expected.
                    if (!found) {
                        typeInto(f, QStringLiteral("txtEmplNo"), QStringLiteral("1001"));
                        typeInto(f, QStringLiteral("txtPassword"), QStringLiteral("PHARMA"));
                        click(f, QStringLiteral("Image1(0)"));
                    }
                });
                ui::ShowModal(frmLogOff::instance());
                VERIFY_MODALS(modals);
                VERIFY_MESSAGES(messages);
                // After a refusal the session belongs to whoever unlocked the screen in the end,
                // 1001. The global code, the user object and the Rx mark must all agree on it.
                const QString code = found ? carried : QStringLiteral("1001");
                QCOMPARE(gEmployeeCode, code);
                QCOMPARE(gUser->EmployeeCode(), code);
                Db().call(QStringLiteral("Inventory.dbo.Pharma_RxOn"), {QStringLiteral("26001001")});
                QCOMPARE(markedBy(c()), code);
                break;
            }
            case Screen::SupervisorPrompt: {
                if (!found) messages.expect(QStringLiteral("Password not valid!"));
                modals.on(QStringLiteral("frmDeletePassword"), [&](ui::Form& f) {
                    typeInto(f, QStringLiteral("txtUserID"), typed);
                    typeInto(f, QStringLiteral("txtPassword"), password);
                    click(f, QStringLiteral("cmdEnter"));
                    // Escape closes the prompt after a refusal, so Ask() returns without an
                    // approval.
                    if (!found) pressKey(f, QStringLiteral("txtPassword"), Qt::Key_Escape);
                });
                const auto approval = frmDeletePassword::Ask(frmDeletePassword::Purpose::SaveValidation);
                VERIFY_MODALS(modals);
                VERIFY_MESSAGES(messages);
                QCOMPARE(approval.approved, found);
                // For a refused row carried is empty, so the same comparison also checks that no
                // approver is named. VerifyID on the shared form must give the same answer.
                QCOMPARE(approval.approver, carried);
                QCOMPARE(frmDeletePassword::instance().VerifyID, carried);
                // Approving hands nothing over: the session stays Maria's.
                QCOMPARE(gEmployeeCode, QStringLiteral("1001"));
                break;
            }
        }
    }
};

PHARMACY_TEST_MAIN(TestTypedCodes)
#include "tst_typedcodes.moc"
