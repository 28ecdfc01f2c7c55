#pragma once

#include <QStringList>
#include <optional>

#include "platform/db/Connection.h"

namespace hospitaldb {

// The longest employee number and password the log-on, the lock screen and
// the supervisor's prompt take (their boxes stop there).
inline constexpr int kLogOnTextLength = 15;
// Why the log-on cannot take `text` as an employee number (`password`
// false) or a password, in words that never show a password; empty when it
// can: 1 to kLogOnTextLength characters, each a letter A to Z or a to z, a
// digit, a blank or a sign of the keyboard (the characters every check
// compares alike, in capitals too, on both backends), with no blank at
// either end (the lock screen and the supervisor's prompt take them off).
QString logOnTextRefusal(const QString& text, bool password);

// What the owner tells of an employee.  Only what is given changes; what is
// not given is kept as the tables hold it (a new employee needs a password,
// and a name unless the dispensers' list has one, and is a pharmacist
// without rights unless told otherwise).
struct Employee {
    QString id;  // employee number, in any letter case
    std::optional<QString> name;
    std::optional<QString> position;
    std::optional<QString> password;
    // May approve saves and open the user-rights dialog; sees the income
    // summary.
    std::optional<bool> supervisor;
    // The columns of Inventory.tbPharmaUserSettings to set ("canUnitDose");
    // the others are cleared.
    std::optional<QStringList> rights;
};

// The nine rights a user may hold, as their columns are named.
const QStringList& rightNames();

// What addEmployee did: the employee as the tables now hold them, and what
// it changed and kept, in words ("the password", "the position (Chief
// Pharmacist)").
struct EmployeeEntered {
    QString id;          // as stored
    bool added = false;  // new to the password table
    QString name;
    QString position;
    bool supervisor = false;
    QStringList rights;
    QStringList changed;
    QStringList kept;
    // The supervisors left once a supervisor was made none; -1 otherwise.
    int supervisorsLeft = -1;
};

// Enters the employee, or changes what is given of them, in every table
// that names or lists an employee: the password table (the pharmacy's
// department, 15, the one the log-on reads; the password enciphered with
// the installation's cipher), the pharmacy's user rights and the
// dispensers' list, which slips, reports and the dispenser pickers read
// (kept naming the employee as the password table does).  The number is
// found whatever its letter case, and the form stored is kept.  Throws
// AppError for a number or password the log-on cannot take, a new employee
// without name or password, a name or position longer than its column and
// an unknown right; a failure leaves every table as it was.  Runs in the
// caller's transaction, or in one of its own (commitSettled).
EmployeeEntered addEmployee(db::Connection& connection, const Employee& employee, const QString& cipherKey,
                            int cipherSeed);

// Whether the employee logs on with `password` as the program asks it: at
// the log-on window, at the lock screen and, for a supervisor, at the
// supervisor's prompt.  Empty when each takes it, else which does not.
// Throws AppError as the check does (an employee who must wait after too
// many wrong passwords).
QString logOnCheck(db::Connection& connection, const QString& employee, const QString& password,
                   bool supervisor, const QString& cipherKey, int cipherSeed);

// Lets the employee (the number in any letter case) try a password again
// at once: ends their wait and their run of wrong passwords (the owner's
// connection, PostgreSQL).  Returns the employee's numbers as the password
// table stores them; throws AppError when it holds no such employee.
QStringList unlockPasswordChecks(db::Connection& owner, const QString& employee);

}  // namespace hospitaldb
