#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

class QEventLoop;
class QLineEdit;
class QStatusBar;

// The current-user component's own log-on window ("frmLogOn"): employee
// number and password, checked against the hospital's password table.  A
// wrong pair is refused with one message that does not tell which of the two
// was wrong; after kMaxTries wrong pairs the window closes without a user.
//
// The window does not wait for the connection: it is opened once the window
// has been drawn and a check of its whole opening, made off the window's
// thread, has just gone through, while the user types; or at OK when that
// comes first.  Every wait on the server (the checks, the opening itself and
// OK's password check) is made off the window's thread, the window painting
// and taking every key meanwhile, Esc included (db::ServerWait), and its
// status bar saying so once a wait takes longer than a moment.  OK pressed
// while the connection opens waits for that opening: it goes on once it is
// open, with what was typed at OK, or tells why it failed.  OK without an
// open connection, and none being opened, checks the opening anew and
// waits for it, at most the connect timeout.  Closed meanwhile (Esc,
// Cancel), it ends the waits at once.  A
// connection that cannot be opened (no server, a database of another
// version, a damaged file) is told at OK, the first moment the log-on needs
// it, from OK's own attempt, and the window then closes without a user.
class LogOnDialog : public ui::Form {
public:
    // The row of the employee who logged on.
    struct User {
        QString employeeCode;
        QString name;
        QString position;
        bool canUserSettings = false;
    };

    static constexpr int kMaxTries = 3;

    // Opens the connection the log-on checks against (and the session will
    // keep), or gives it again once open; throws AppError when it cannot be
    // opened, each time it is asked.
    using OpenConnection = std::function<db::Connection&()>;
    // Checks off the window's thread whether the connection can be opened
    // now, and tells on the window's thread, within the connect timeout
    // (db::Connection::checkOpening); none: the connection is opened as
    // soon as the window is drawn, and at OK, without a check.
    using CheckOpening = std::function<void(QObject* context, db::Connection::OpeningChecked done)>;
    LogOnDialog(OpenConnection open, QString deptCode, QString cipherKey, int cipherSeed,
                CheckOpening checkOpening = {});
    // Checks against a connection that is open already.
    LogOnDialog(db::Connection& connection, QString deptCode, QString cipherKey, int cipherSeed);
    ~LogOnDialog() override;
    QString formName() const override { return QStringLiteral("frmLogOn"); }

    // The connection the log-on checks against, opened now when it is not
    // yet; throws AppError when it cannot be opened.
    db::Connection& connection() const { return open_(); }

    // Set when a user logged on; empty when the window was closed otherwise.
    std::optional<User> LoggedOn;
    int FailedTries = 0;

    // The check itself: the employee's row of department `deptCode` whose
    // stored (enciphered) password is the cipher of `password`.  The number
    // may be typed in any letter case; the user's employeeCode is the number
    // as stored.  The typed password never reaches a statement or a log.
    static std::optional<User> CheckPassword(db::Connection& connection, const QString& deptCode,
                                             const QString& employeeId, const QString& password,
                                             const QString& cipherKey, int cipherSeed);

    // Every password check of the program (log-on, lock screen, approvals)
    // comes here: the password-table rows of `employeeId` in `departments`
    // ("15,00") whose password is `password` (its letters compared in any
    // case when `anyCase`, else exactly as the cipher wrote it), of
    // supervisors only when `supervisorsOnly`, the pharmacy's department
    // first: EmployeeId (as stored), departmentid, Name, Position, Rights,
    // CanUserSettings.  On PostgreSQL the program role never reads a stored
    // password: the server compares (password.dbo.Pharma_CheckPassword).
    struct PasswordQuery {
        QString employeeId;
        QString departments;
        bool supervisorsOnly = false;
        bool anyCase = false;
    };
    static db::Recordset PasswordRows(db::Connection& connection, const PasswordQuery& query,
                                      const QString& password, const QString& cipherKey, int cipherSeed);

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Unload(bool& cancel) override;
    bool Form_KeyDown(QKeyEvent* event) override;
    // Sees the window drawn for the first time.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdOK_Click();
    void okClick(const QString& employeeId, const QString& password);
    // Opens the connection once the window is on the screen and a check of
    // the opening has gone through; what fails is not told (OK tries
    // again).
    void openWhileTyping();
    // Starts a check of the opening; its number.
    int checkOpening();
    void openingChecked(int check, const std::optional<AppError>& failure);
    // OK's own check: waits for it, the window painting and taking keys;
    // false when the window was closed meanwhile.  okFailure_ then holds
    // why the check failed, if it did.
    bool awaitOpening();

    OpenConnection open_;
    CheckOpening checkOpening_;
    bool openAsked_ = false;
    // open_ has given the connection.
    bool opened_ = false;
    // open_ runs for a check that went through (the window taking keys
    // meanwhile), and OK was pressed meanwhile: OK goes on once it is open.
    bool opening_ = false;
    // The employee number and password OK was pressed with meanwhile.
    std::optional<std::pair<QString, QString>> okPending_;
    // OK's own work runs (the window taking keys meanwhile).
    bool okBusy_ = false;
    int checks_ = 0;
    // The check OK waits for (0: none), and its failure.
    int okCheck_ = 0;
    std::optional<AppError> okFailure_;
    QEventLoop* okWait_ = nullptr;
    QString deptCode_;
    QString cipherKey_;
    int cipherSeed_;
    QLineEdit* txtEmployeeID = nullptr;
    QLineEdit* txtPassword = nullptr;
    QStatusBar* sbrLogOn = nullptr;
};
