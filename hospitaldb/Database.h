#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/Connection.h"

namespace hospitaldb {

// True when the place the settings name already holds hospital databases
// (whatever their version).
bool exists(const db::ConnectionSettings& settings);

// Creates the hospital databases the settings name, with every table and
// index of this program's schema, then runs `fill` (the demo data, say) in
// the same transaction.  Nothing is left behind when anything fails: the
// files or schemas made so far are removed and the error is thrown again.
// Refuses a place that already holds databases.
//
// On SQLite the files are made in a folder of their own inside the data
// folder and moved into place once complete, readable and writable by their
// owner only from the start; what a creation that was killed left there is
// removed by the next one.  On PostgreSQL the schemas belong to the role of
// the settings (the owner role), and it all runs in one transaction.
std::unique_ptr<db::Connection> create(const db::ConnectionSettings& settings,
                                       const std::function<void(db::Connection&)>& fill = {});

// Opens existing databases and checks that they are of this program's
// schema version and hold every table of it.
std::unique_ptr<db::Connection> open(const db::ConnectionSettings& settings);

// Throws AppError naming the tables of the schema that the databases lack
// (a file left empty, a schema dropped in part).
void verify(db::Connection& connection);

// Gathers the planner's statistics of every table of the hospital, as a
// server that keeps them has them: after a fill the planner knows the
// tables' sizes at once, not only after the server's next automatic
// analysis.  On PostgreSQL the hospital's own tables by name (a bare
// ANALYZE also walks the server's shared catalogues, which only a superuser
// may, and warns of each); on SQLite each database file.
void analyze(db::Connection& connection);

// Registers every stored procedure the program calls (idempotent).
void registerProcedures();

// Runs `f`; a right the role lacks is told with what to do: where the
// hospital databases belong to another role (the settings are a
// workstation's), run it with their owner's settings; otherwise, with the
// statement that needed the right (statements carry no values, so nothing
// secret shows), that the role must own the database.
void explainingRights(db::Connection& connection, const std::function<void()>& f);

// ---- PostgreSQL roles.
//
// An installation has two roles: the owner role, which owns the database and
// its six schemas and runs "pharmacy-db" (init, demo, grant, add-employee),
// and the program role, under which every workstation connects.  The program
// role reads and writes the rows of the hospital databases, reads the
// password table but its password column (it checks a password through
// kPasswordAttemptFunction and kPasswordCheckFunction) and the schema
// version, and has no right on the tables' definitions (it cannot create,
// alter, drop or empty a table).

// Whether `role` is a name the grants accept: lower-case letters, digits and
// "_", starting with a letter or "_" (how PostgreSQL folds unquoted names).
bool isRoleName(const QString& role);

// The owner's functions that tell the program role whether an employee's
// password matches, without letting it read the password column (see the
// procedure password.dbo.Pharma_CheckPassword).  A check has two halves,
// each its own transaction: kPasswordAttemptFunction puts the proof on file
// (and refuses an employee who must wait), kPasswordCheckFunction answers
// it.  Neither waits for a lock another session's transaction can hold.
// Made with the databases on PostgreSQL; the program role gets EXECUTE on
// the two and nothing else of them.
inline const QString kPasswordAttemptFunction = QStringLiteral("password.pharmacy_password_attempt");
inline const QString kPasswordCheckFunction = QStringLiteral("password.pharmacy_check_password");
// The owner's tables, which the program role can neither read nor write:
// the policy (one row: MaxFailures, WaitSeconds, KeepRefusalDays); every
// check asked (Employee in capitals, Answer and WaitUntil once answered,
// Expires when it is removed, whoever it names: a check never answered
// counts as a wrong password until then, one answered wrong until its run
// ends, or until then when no employee has the number it names); what
// ended an employee's run of wrong passwords (Employee, Cleared, Reason:
// 'right password', 'wait over', 'unlocked'); and every refusal (RefusedAt,
// Employee, Workstation, ClientAddress, Reason: 'not answered' until the
// check's answer settles it as 'wrong password' or 'waiting'), removed
// once KeepRefusalDays old.
inline const QString kPasswordCheckPolicy = QStringLiteral("password.pharmacy_password_policy");
inline const QString kPasswordCheckAttempts = QStringLiteral("password.pharmacy_password_attempts");
inline const QString kPasswordCheckClears = QStringLiteral("password.pharmacy_password_clears");
inline const QString kPasswordCheckRefusals = QStringLiteral("password.pharmacy_password_refusals");
// Where the first halves' removals last ended (sequences: the microseconds
// since 1970 of the last check removed past its time and of the last refusal
// removed past its days, and the Seq of the last refusal removed past the
// bound in all); 0 where none was.
inline const QString kPasswordCheckMarkExpires = QStringLiteral("password.pharmacy_password_mark_expires");
inline const QString kPasswordCheckMarkRefused = QStringLiteral("password.pharmacy_password_mark_refused");
inline const QString kPasswordCheckMarkSeq = QStringLiteral("password.pharmacy_password_mark_seq");
// How many days a refusal is kept when the owner has not said otherwise.
inline constexpr int kKeepRefusalDays = 30;
// How many refusals are kept at most when the owner has not said otherwise:
// only those among the last kMaxRefusals noted, and an employee number's
// newest kMaxRefusalsPerEmployee; the oldest go first.
inline constexpr int kMaxRefusals = 50000;
inline constexpr int kMaxRefusalsPerEmployee = 500;

// Makes the owner's password check (the two functions above, what they use
// and the tables of the failure limit) as this program has it, on new
// databases and on those of an earlier schema version alike: the functions
// named "pharmacy_..." in the password database are made anew, the tables
// made where they are missing and their rows kept (version 24's count of
// wrong passwords in a row, and its waits, carried into checks on file,
// which keep them now).  Runs in the caller's transaction; nothing on
// SQLite, where the program checks passwords itself.  A change of the check
// changes what this makes, and its upgrade step calls it again.
void installPasswordCheck(db::Connection& owner);

// What a password check sends instead of the password: a slow derivation of
// the secret (the password's cipher, or its capitals for a check in any
// case) under a random salt, the SHA-256 of salt and secret hashed
// kPasswordProofRounds times in all, in hex.  The server derives the same
// from the stored password; a value seen on its way costs as many hashes
// per guessed password.
inline constexpr int kPasswordProofRounds = 100000;
QString passwordProof(const QString& salt, const QString& secret);

// Empties what the failure limit keeps, the refusals noted included (the
// owner's connection): every employee may try again at once.  The checks'
// removals start again at the front of their indexes, so that rows written
// next with times of the past are removed as they come.
void clearPasswordChecks(db::Connection& owner);

// Lets the employee (the number in any letter case) try a password again
// at once: ends their wait and their run of wrong passwords (the owner's
// connection, PostgreSQL).  Returns the employee's numbers as the password
// table stores them; throws AppError when it holds no such employee.
QStringList unlockPasswordChecks(db::Connection& owner, const QString& employee);

// Grants the program role its rights, run as the owner role on the
// databases it created; tables created later by the owner get the same
// rights.  Refuses SQLite (its files are guarded by their modes), a bad role
// name and the owner role itself.
void grantProgramRole(db::Connection& owner, const QString& role);

// ---- The owner's changes, whatever becomes of the answer to their COMMIT.

// Runs `change` in one transaction of `owner` and commits it.  On
// PostgreSQL a connection lost on the way (above all as the COMMIT is
// answered, when the change may well be on file) is settled before it is
// told: once the lost session has ended, the server is asked whether that
// transaction committed, which nobody else's can tell.  On file: the lost
// answer notice says so, and it returns as a commit does.  Not on file, or
// the server out of reach so that it is not known: AppError
// (dbErrConnectionLost) saying which, and that the command is safe to run
// again.  Inside a caller's transaction, or on SQLite (whose COMMIT is
// answered within the process), a plain commit.
void commitSettled(db::Connection& owner, const std::function<void()>& change);
// Tells that a change whose COMMIT's answer was lost is on file all the
// same (pharmacy-db prints it before what the command made).  Empty: none.
using LostAnswerNotice = std::function<void(const QString& message)>;
void setLostAnswerNotice(LostAnswerNotice notice);

// ---- Employees.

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

}  // namespace hospitaldb
