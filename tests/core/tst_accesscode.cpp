// The supervisor access-code prompt: who may approve, its two heights, its
// keys, the answers it leaves, that no typed text can change what the check
// asks the database, and the cipher with the installation's key.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/frmDeletePassword.h"
#include "core/mdlMain.h"
#include "core/modEncryption.h"
#include "platform/base/VbValues.h"
#include "tests/core/AccessFixture.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace accessfixture;
using namespace mdlMain;

namespace {

// Drives the modal access-code prompt through its own widgets and checks what it leaves behind. A
// test queues a handler in Modals and the boxes it expects in Messages, then calls Ask; the
// handler types and clicks while the prompt is up, and Ask returns once the prompt has closed.
// Handlers and expectations therefore have to be in place before Ask, and VERIFY_MODALS and
// VERIFY_MESSAGES come after it. The prompt is one shared instance whose OKCharge and VerifyID
// outlive a showing, so tests compare them with the answer Ask returned. The last test leaves the
// prompt aside and checks the cipher against the stored password.
QString boxText(ui::Form& f, const char* name) {
    return f.control<QLineEdit>(QString::fromLatin1(name))->text();
}

// Returns a handler instead of acting at once, so it can be handed to Modals::on as it is, or
// called inside a longer handler as signIn(id, password)(f). The strings are captured by value
// because the handler runs later, when the prompt is shown.
Modals::Hands signIn(const QString& id, const QString& password) {
    return [id, password](ui::Form& f) {
        typeInto(f, QStringLiteral("txtUserID"), id);
        typeInto(f, QStringLiteral("txtPassword"), password);
        click(f, QStringLiteral("cmdEnter"));
    };
}

}  // namespace

// QTest runs the private slots by name: a slot ending in _data supplies the rows for the slot of
// the same name without the ending. init and cleanup run around every row, so no row sees
// employees or failure counts left by another.
class TestAccessCode : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Built on *tdb and declared after it, so that it is also destroyed before it.
    std::unique_ptr<Session> session;
    db::Connection& c() { return tdb->connection(); }

private Q_SLOTS:
    // The database is set up once for the class; init then merely resets it, before the session is
    // built on it.
    void initTestCase() { tdb = std::make_unique<TestDatabase>(); }
    void init() {
        tdb->reset();
        session = std::make_unique<Session>(*tdb);
        // Supervisors of the pharmacy and of department 00; employees who
        // lack a right code or belong to another department.
        addEmployee(tdb->owner(), QStringLiteral("2001"), QStringLiteral("15"), QStringLiteral("SUPER"),
                    QStringLiteral("Jose P. Reyes"), QStringLiteral("A"), QStringLiteral("S"));
        // Department 00 is accepted beside the pharmacy's own department 15, as the row
        // "department 00 supervisor" expects.
        addEmployee(tdb->owner(), QStringLiteral("3001"), QStringLiteral("00"), QStringLiteral("CHIEF"),
                    QStringLiteral("Lorna T. Garcia"), QStringLiteral("A"), QStringLiteral("S"));
        // Right department and a valid password but neither right code, so a refusal can come from
        // the codes alone.
        addEmployee(tdb->owner(), QStringLiteral("1001"), QStringLiteral("15"), QStringLiteral("PHARMA"),
                    QStringLiteral("Maria L. Santos"), QString(), QString());
        // Has code A without S: a check that settled for one of the two codes would let this
        // employee approve.
        addEmployee(tdb->owner(), QStringLiteral("1002"), QStringLiteral("15"), QStringLiteral("HALF"),
                    QStringLiteral("Ana C. Dela Cruz"), QStringLiteral("A"), QString());
        // Holds both codes and a valid password, so that department 20 is the one reason left for
        // refusing.
        addEmployee(tdb->owner(), QStringLiteral("4001"), QStringLiteral("20"), QStringLiteral("NURSE"),
                    QStringLiteral("Rosa M. Bautista"), QStringLiteral("A"), QStringLiteral("S"));
        // Capitals in the identity and mixed case in the password let the rows below change the
        // case of one while the other stays exact.
        addEmployee(tdb->owner(), QStringLiteral("SV-07"), QStringLiteral("15"), QStringLiteral("Mixed9"),
                    QStringLiteral("Carlo D. Lim"), QStringLiteral("A"), QStringLiteral("S"));
    }
    void cleanup() { session.reset(); }
    void cleanupTestCase() { tdb.reset(); }

    void whoMayApprove_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("approver");  // empty: refused
        QTest::newRow("pharmacy supervisor") << "2001"
                                             << "SUPER"
                                             << "2001";
        QTest::newRow("department 00 supervisor") << "3001"
                                                  << "CHIEF"
                                                  << "3001";
        // The blanks are dropped for the check, and the approver comes back as the bare 2001.
        QTest::newRow("blanks around the identity") << "  2001  "
                                                    << "SUPER"
                                                    << "2001";
        QTest::newRow("blanks around the password") << "2001"
                                                    << " SUPER "
                                                    << "2001";
        // The approver is recorded as the password table has him.
        QTest::newRow("identity in other case") << "sv-07"
                                                << "Mixed9"
                                                << "SV-07";
        QTest::newRow("wrong password") << "2001"
                                        << "SUPPER"
                                        << "";
        // The counterpart of the row "identity in other case": the identity matches whatever its
        // case, while Mixed9 typed as MIXED9 is refused.
        QTest::newRow("password in other case") << "SV-07"
                                                << "MIXED9"
                                                << "";
        QTest::newRow("no right codes") << "1001"
                                        << "PHARMA"
                                        << "";
        QTest::newRow("right code A only") << "1002"
                                           << "HALF"
                                           << "";
        QTest::newRow("other department") << "4001"
                                          << "NURSE"
                                          << "";
        // SUPER is a valid password, but of 2001. A check that looked for the password without
        // tying it to the identity would wrongly approve here.
        QTest::newRow("unknown identity") << "9999"
                                          << "SUPER"
                                          << "";
        // Empty boxes get the same message as a wrong password; there is no separate prompt to
        // fill them in.
        QTest::newRow("empty boxes") << ""
                                     << ""
                                     << "";
        // If the typed text became part of the statement, its quote would end the literal and
        // '1'='1' would hold for any row. As a plain value it matches no employee, so an ordinary
        // refusal is expected.
        QTest::newRow("identity that closes the quote") << "x' or '1'='1"
                                                        << "x' or '1'='1"
                                                        << "";
        // Two dashes start a comment in SQL. Pasted into the statement, this text would leave the
        // test for 2001 and cut off whatever followed it, the password included.
        QTest::newRow("identity that comments out the password") << "2001' --"
                                                                 << "anything"
                                                                 << "";
        // The identity is a real one here, so this row covers the password's way into the check,
        // as the two rows above cover the identity's.
        QTest::newRow("password that closes the quote") << "2001"
                                                        << "' or '1'='1"
                                                        << "";
    }
    // An empty approver selects the refusal path, with one expected message and a handler that has
    // to close the prompt itself. Otherwise signing in closes the prompt and no message may
    // appear.
    void whoMayApprove() {
        QFETCH(QString, id);
        QFETCH(QString, password);
        QFETCH(QString, approver);
        Modals modals;
        Messages messages;
        if (approver.isEmpty()) {
            messages.expect(QStringLiteral("Password not valid!"), ui::vbInformation, ui::programTitle());
            modals.on(QStringLiteral("frmDeletePassword"), [&](ui::Form& f) {
                signIn(id, password)(f);
                // Refused: the prompt stays for another try, with both boxes
                // as typed and the password box in focus.
                QVERIFY(f.isVisible());
                QCOMPARE(boxText(f, "txtUserID"), id);
                QCOMPARE(boxText(f, "txtPassword"), password);
                QCOMPARE(f.window()->focusWidget(), find(f, QStringLiteral("txtPassword")));
                QVERIFY(!frmDeletePassword::instance().OKCharge);
                // A refusal leaves the prompt open, so without Esc the modal call in Ask would not
                // return.
                pressKey(f, QStringLiteral("txtPassword"), Qt::Key_Escape);
            });
        } else {
            modals.on(QStringLiteral("frmDeletePassword"), signIn(id, password));
        }
        const auto approval = frmDeletePassword::Ask(frmDeletePassword::Purpose::SaveValidation);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(approval.approved, !approver.isEmpty());
        QCOMPARE(approval.approver, approver);
        // The shared instance must tell the same story as the returned value, and still does after
        // the prompt has been unloaded.
        QCOMPARE(frmDeletePassword::instance().OKCharge, !approver.isEmpty());
        QCOMPARE(frmDeletePassword::instance().VerifyID, approver);
        QVERIFY(!frmDeletePassword::instance().isLoaded());
        // Asks the check directly, without the prompt. The texts are trimmed here first, and a
        // refusal, which carries no value, becomes an empty string; QString compares null and
        // empty as equal, so it matches the "" of the refused rows.
        QCOMPARE(frmDeletePassword::CheckPassword(vb::Trim(id), vb::Trim(password)).value_or(QString()),
                 approver);
    }

    // A supervisor who typed too many wrong passwords is told to wait; the
    // prompt stays for another supervisor.
    void aSupervisorWhoMustWaitIsToldSo() {
        // QSKIP leaves the test function, so nothing below runs on another backend.
        if (tdb->settings().backend != db::Backend::PostgreSQL) QSKIP("the server keeps the failure limit");
        // Has to come before the prompt is shown: the password typed below is the right one, and
        // the wait must win over it.
        lockOut(tdb->owner(), QStringLiteral("2001"));
        Modals modals;
        Messages messages;
        // The wait message replaces "Password not valid!" and carries the exclamation style where
        // a plain refusal has the information style.
        messages.expect(mustWaitMessage(QStringLiteral("2001")), ui::vbExclamation, ui::programTitle());
        modals.on(QStringLiteral("frmDeletePassword"), [](ui::Form& f) {
            signIn(QStringLiteral("2001"), QStringLiteral("SUPER"))(f);
            QVERIFY(f.isVisible());
            QVERIFY(!frmDeletePassword::instance().OKCharge);
            pressKey(f, QStringLiteral("txtPassword"), Qt::Key_Escape);
        });
        const auto approval = frmDeletePassword::Ask(frmDeletePassword::Purpose::SaveValidation);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(!approval);
    }

    // Retypes the password alone, relying on the identity still standing in its box after the
    // refusal. A refused password stays in the box too, so typeInto has to replace the text: WRONG
    // followed by SUPER would be refused again.
    void aSecondTryAfterARefusalIsApproved() {
        Modals modals;
        Messages messages;
        messages.expect(QStringLiteral("Password not valid!"));
        modals.on(QStringLiteral("frmDeletePassword"), [](ui::Form& f) {
            signIn(QStringLiteral("2001"), QStringLiteral("WRONG"))(f);
            typeInto(f, QStringLiteral("txtPassword"), QStringLiteral("SUPER"));
            pressKey(f, QStringLiteral("txtPassword"), Qt::Key_Return);
        });
        const auto approval = frmDeletePassword::Ask(frmDeletePassword::Purpose::BilledPatient);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(approval);
        QCOMPARE(approval.approver, QStringLiteral("2001"));
    }

    // Heights are in twips, 1/1440 of an inch, and go through ui::twips before they are compared
    // with the window. The purpose travels as an int, which QTest can store without a registered
    // type, and is cast back for Ask.
    void theTwoHeights_data() {
        QTest::addColumn<int>("purpose");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("noticeShown");
        QTest::newRow("billed patient") << int(frmDeletePassword::Purpose::BilledPatient) << 3660 << true;
        QTest::newRow("save validation") << int(frmDeletePassword::Purpose::SaveValidation) << 2400 << false;
    }
    void theTwoHeights() {
        QFETCH(int, purpose);
        QFETCH(int, height);
        QFETCH(bool, noticeShown);
        Modals modals;
        modals.on(QStringLiteral("frmDeletePassword"), [&](ui::Form& f) {
            QCOMPARE(f.window()->height(), ui::twips(height));
            QCOMPARE(f.window()->width(), ui::twips(3690));
            // The notice is on screen only when the window reaches down to it.
            QLabel* notice = f.control<QLabel>(QStringLiteral("Label1"));
            // The label's place is worked out in window coordinates. In the low window that
            // rectangle lies outside the window's own, so the two do not intersect, although the
            // label still exists and keeps its text.
            const QRect inWindow(notice->mapTo(f.window(), QPoint(0, 0)), notice->size());
            QCOMPARE(f.window()->rect().intersects(inWindow), noticeShown);
            QVERIFY(notice->text().startsWith(QStringLiteral("* Patients account was already discharged")));
            // The OK button is there at either height.
            QVERIFY(f.window()->rect().contains(find(f, QStringLiteral("cmdEnter"))->geometry()));
            pressKey(f, QStringLiteral("txtUserID"), Qt::Key_Escape);
        });
        frmDeletePassword::Ask(frmDeletePassword::Purpose(purpose));
        VERIFY_MODALS(modals);
    }

    // No message is expected, so if Return in the identity box ran the check with the password
    // still empty, the refusal it raised would fail the test.
    void enterMovesOnThenChecks() {
        Modals modals;
        Messages messages;
        modals.on(QStringLiteral("frmDeletePassword"), [](ui::Form& f) {
            QCOMPARE(f.window()->focusWidget(), find(f, QStringLiteral("txtUserID")));
            typeInto(f, QStringLiteral("txtUserID"), QStringLiteral("3001"));
            // Enter in the identity box only moves on: nothing is checked.
            pressKey(f, QStringLiteral("txtUserID"), Qt::Key_Return);
            QVERIFY(f.isVisible());
            QCOMPARE(f.window()->focusWidget(), find(f, QStringLiteral("txtPassword")));
            // Types into whatever holds the focus instead of naming the box, which shows that the
            // move took effect for the keyboard.
            QTest::keyClicks(f.window()->focusWidget(), QStringLiteral("CHIEF"));
            // Key_Enter is the key of the numeric pad and Key_Return the main one; the prompt has
            // to take both.
            pressKey(f, QStringLiteral("txtPassword"), Qt::Key_Enter);
        });
        const auto approval = frmDeletePassword::Ask(frmDeletePassword::Purpose::SaveValidation);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(approval.approver, QStringLiteral("3001"));
    }

    void escapeInEitherBoxLeavesItUnapproved_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("identity box") << "txtUserID";
        QTest::newRow("password box") << "txtPassword";
    }
    // Shows the prompt twice on the same instance: first to leave an approval behind, then to see
    // that it does not survive into a showing that ends with Esc.
    void escapeInEitherBoxLeavesItUnapproved() {
        QFETCH(QString, box);
        frmDeletePassword& prompt = frmDeletePassword::instance();
        // An approval of an earlier action ...
        Modals modals;
        modals.on(QStringLiteral("frmDeletePassword"),
                  signIn(QStringLiteral("2001"), QStringLiteral("SUPER")));
        QVERIFY(frmDeletePassword::Ask(frmDeletePassword::Purpose::SaveValidation));
        QCOMPARE(prompt.VerifyID, QStringLiteral("2001"));
        // ... is gone as soon as the prompt shows again, and Esc leaves none.
        modals.on(QStringLiteral("frmDeletePassword"), [&](ui::Form& f) {
            // Checked before anything is typed: the old answer must go when the prompt appears,
            // not when the next check runs, or Esc would leave the earlier approval standing.
            QVERIFY(!prompt.OKCharge);
            QCOMPARE(prompt.VerifyID, QString());
            QCOMPARE(boxText(f, "txtUserID"), QString());
            // A valid pair is typed, so Esc is the one thing that can keep this from being
            // approved.
            typeInto(f, QStringLiteral("txtUserID"), QStringLiteral("2001"));
            typeInto(f, QStringLiteral("txtPassword"), QStringLiteral("SUPER"));
            pressKey(f, box, Qt::Key_Escape);
        });
        const auto approval = frmDeletePassword::Ask(frmDeletePassword::Purpose::SaveValidation);
        VERIFY_MODALS(modals);
        QVERIFY(!approval);
        QCOMPARE(approval.approver, QString());
        QVERIFY(!prompt.OKCharge);
        QCOMPARE(prompt.VerifyID, QString());
        QVERIFY(!prompt.isLoaded());
    }

    // ClearApproval must empty both fields without another showing, so that one approval does not
    // carry over to a later action.
    void anApprovalCanBeForgotten() {
        Modals modals;
        modals.on(QStringLiteral("frmDeletePassword"),
                  signIn(QStringLiteral("2001"), QStringLiteral("SUPER")));
        QVERIFY(frmDeletePassword::Ask(frmDeletePassword::Purpose::SaveValidation));
        frmDeletePassword::instance().ClearApproval();
        QVERIFY(!frmDeletePassword::instance().OKCharge);
        QCOMPARE(frmDeletePassword::instance().VerifyID, QString());
    }

    // The inner block limits the outage: the objects in it end at its closing brace, before OK is
    // clicked again. That second click types nothing, so it also shows that a failed check leaves
    // both boxes filled.
    void aDatabaseFailureIsReportedAndTheCheckCanBeRepeated() {
        Modals modals;
        modals.on(QStringLiteral("frmDeletePassword"), [this](ui::Form& f) {
            {
                MessageLog log;
                TableOutage outage(tdb->owner(), QStringLiteral("password"),
                                   QStringLiteral("tbpasswordmain"));
                signIn(QStringLiteral("2001"), QStringLiteral("SUPER"))(f);
                // One failure gives one box, whose title names the procedure that failed.
                QCOMPARE(log.shown.size(), 1);
                QCOMPARE(log.shown[0].title,
                         checkFailureTitle(QStringLiteral("frmDeletePassword.cmdEnter_Click")));
                // The exact wording is compared on PostgreSQL alone; for another backend it is
                // enough that the box has some text.
                if (backend() == db::Backend::PostgreSQL)
                    QCOMPARE(log.shown[0].prompt, uncheckedMessage(QStringLiteral("2001")));
                QVERIFY(!log.shown[0].prompt.isEmpty());
            }
            QVERIFY(f.isVisible());
            QVERIFY(!frmDeletePassword::instance().OKCharge);
            // Once the database answers again, OK approves.
            click(f, QStringLiteral("cmdEnter"));
        });
        const auto approval = frmDeletePassword::Ask(frmDeletePassword::Purpose::SaveValidation);
        VERIFY_MODALS(modals);
        QCOMPARE(approval.approver, QStringLiteral("2001"));
    }

    void theControlsAsDesigned() {
        Modals modals;
        modals.on(QStringLiteral("frmDeletePassword"), [](ui::Form& f) {
            // The headings form a control array, so the index is part of the control's name, as in
            // lblHeading(2).
            auto label = [&](int i) {
                return f.control<QLabel>(QStringLiteral("lblHeading(%1)").arg(i))->text();
            };
            QCOMPARE(label(0), QStringLiteral("Access Code Entry"));
            QCOMPARE(label(1), QStringLiteral("Please sign in to validate user..."));
            QCOMPARE(label(2), QStringLiteral("User Code / ID"));
            QCOMPARE(label(3), QStringLiteral("User Password"));
            QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtPassword"))->echoMode(), QLineEdit::Password);
            QVERIFY(f.control<QLineEdit>(QStringLiteral("txtUserID"))->font().bold());
            // Without the title hint the window asks for no title bar.
            QVERIFY(!(f.window()->windowFlags() & Qt::WindowTitleHint));
            pressKey(f, QStringLiteral("txtUserID"), Qt::Key_Escape);
        });
        frmDeletePassword::Ask(frmDeletePassword::Purpose::BilledPatient);
        VERIFY_MODALS(modals);
    }

    void theSessionCipherUsesTheInstallationsKey() {
        // This form takes neither key nor seed, so it has to use those the session set up; the
        // comparison below passes both explicitly and must give the same text.
        const QString cipher = modEncryption::PasswordCipher(QStringLiteral("E"), QStringLiteral("SUPER"));
        QCOMPARE(cipher, modEncryption::PasswordCipher(QStringLiteral("E"), TestDatabase::cipherKey(),
                                                       QStringLiteral("SUPER"), TestDatabase::cipherSeed()));
        // A fixed text catches a change that would alter both forms alike and so slip past the
        // comparison above. Passwords already stored would no longer match after such a change.
        QCOMPARE(cipher, QStringLiteral("4DF4 F C 514"));
        // "D" must undo "E" under the same session key.
        QCOMPARE(modEncryption::PasswordCipher(QStringLiteral("D"), cipher), QStringLiteral("SUPER"));
        // The stored passwords are the owner's to read.
        QCOMPARE(tdb->owner()
                     .scalar(QStringLiteral(
                         "SELECT Password FROM password.tbpasswordmain WHERE EmployeeId = '2001'"))
                     .toString(),
                 cipher);
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same file.
PHARMACY_TEST_MAIN(TestAccessCode)
#include "tst_accesscode.moc"
