#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/Connection.h"

namespace hospitaldb {

// ---- The password check on PostgreSQL.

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

// What the program role may run of the password check (`role` an
// identifier as SQL writes it), as grantProgramRole gives it.
QStringList passwordCheckGrants(const QString& role);

}  // namespace hospitaldb
