#pragma once

#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/db/Connection.h"

// The current-user component ("SessionLib.SessionUser"): logs the user on
// with a dialog of its own against the hospital's password table and owns
// the session's one database connection.  Its identity members keep the
// user who logged on at start-up.
class SessionUser {
public:
    SessionUser();
    ~SessionUser();

    // Department whose password rows may log on ("15", the pharmacy).
    QString PasswordDeptCode;

    // Runs the log-on: reads the program's settings file
    // (db::ConnectionSettings::defaultPath()) and shows the log-on window
    // (LogOnDialog); once the window is on the screen and a check of the
    // opening made off the window's thread has gone through, it opens the
    // connection the settings name (a server that does not answer, before
    // or after the log-on, holds up nothing the user types), checks that
    // the databases are of RequiredSchemaVersion and begins the check of
    // the files for damage.
    // Returns when the log-on has ended, whether or not a user logged on;
    // Connected() tells.  What went wrong on the way is shown to the user
    // and leaves the component unconnected: no settings at once, without
    // the window; no database or another schema version at OK, which then
    // closes the window.
    void ShowMain();

    // True when a user is logged on and the connection is open.
    bool Connected() const;
    // True when a user is logged on over a connection, open or lost for the
    // moment (its next statement tries to reopen it and says why not).
    bool LoggedOn() const;
    db::Connection& sqlconnection();

    QString EmployeeCode() const { return employeeCode_; }
    QString EmployeeName() const { return employeeName_; }
    QString Position() const { return position_; }
    // May the user open the user-rights dialog?
    bool checkusersettings() const { return canUserSettings_; }

    // Report log-on.  Reports read through the session's own connection, so
    // no server password is kept or handed out: ServerPassword() is empty.
    QString ServerName() const;
    QString UserID() const;
    QString ServerPassword() const { return QString(); }

    // ---- Our own members.

    // The schema version the program needs of the databases; 0 = not checked.
    int RequiredSchemaVersion = 0;
    // What the session needs only once the log-on checks a password, done
    // once, before the connection is opened (while the user types, or at
    // OK when that comes first).
    std::function<void()> WhileLoggingOn;
    // Told when a file of the databases the log-on opened is found damaged
    // (db::Connection::startIntegrityCheck): by default the message, then
    // the program ends at once with exit code 1.
    std::function<void(const QString& message)> OnDamagedFile;

    // Makes `connection` the session's connection (owned, or borrowed from
    // a test fixture).
    void adopt(std::unique_ptr<db::Connection> connection);
    void borrow(db::Connection& connection);
    // Sets who is logged on (the log-on dialog; tests).
    void setIdentity(const QString& code, const QString& name, const QString& position, bool canUserSettings);
    // Another employee took the session over at the lock screen: what the
    // session records from now on names that employee.
    void switchIdentity(const QString& code, const QString& name);

private:
    // A save of the session's told as not known to be on file is settled
    // as soon as the server answers again (db::Connection::settleOutcome),
    // looked at every few seconds; whether a server that went away answers
    // again is asked off the window's thread, so that one still silent
    // holds nothing up.
    void settleOutcomes();
    std::unique_ptr<QTimer> settling_;
    bool checking_ = false;

    std::unique_ptr<db::Connection> owned_;
    db::Connection* connection_ = nullptr;
    QString employeeCode_;
    QString employeeName_;
    QString position_;
    bool canUserSettings_ = false;
};
