#include <QElapsedTimer>
#include <QRandomGenerator>
#include <limits>
#include <optional>

#include "hospitaldb/Database.h"
#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/base/PasswordCipher.h"
#include "platform/base/PlainFigure.h"
#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"
#include "platform/db/ValueCheck.h"

namespace hospitaldb::procs {

namespace {

// How long a wait lasts, in words.
QString span(int seconds) {
    const int minutes = (seconds + 59) / 60;
    return seconds < 60   ? QStringLiteral("%1 seconds").arg(seconds)
           : minutes == 1 ? QStringLiteral("1 minute")
                          : QStringLiteral("%1 minutes").arg(minutes);
}

// What the log-on, the lock screen and the approvals say of an employee who
// typed too many wrong passwords: before the check...  When checks without
// their answer on file (cancelled, cut off with their session, or being
// answered in a transaction still open) are among those counted, the words
// say so: nobody may have typed a wrong password.
QString mustWait(const QString& employee, int seconds, int unanswered) {
    return (unanswered > 0
                ? QStringLiteral(
                      "Too many password checks of employee %1 in a row were wrong or have no answer on "
                      "file (cancelled, cut off with their connection, or still being answered).  The "
                      "employee must wait %2 before the password can be tried again.")
                : QStringLiteral(
                      "Too many wrong passwords were typed for employee %1.  The employee must wait %2 "
                      "before the password can be tried again."))
        .arg(employee, span(seconds));
}

// ... and at the last wrong password allowed, which begins the wait.
QString waitBegun(const QString& employee, int seconds, int unanswered) {
    return (unanswered > 0
                ? QStringLiteral(
                      "The password is not correct, and with the checks of employee %1 before it that "
                      "were wrong or have no answer on file (cancelled, cut off with their connection, "
                      "or still being answered), it was the last allowed in a row.  The employee must "
                      "now wait %2 before the password can be tried again.")
                : QStringLiteral(
                      "The password is not correct, and it was the last wrong password allowed in a "
                      "row for employee %1.  The employee must now wait %2 before the password can be "
                      "tried again."))
        .arg(employee, span(seconds));
}

// A check the database did not answer: said plainly, never in the server's
// words (a cancelled statement, a lock that was not given in time).
QString unchecked(const QString& employee) {
    return QStringLiteral(
               "The password of employee %1 could not be checked: the hospital database did not answer in "
               "time.  Please try again in a moment; if this message comes again, ask the EDP staff to "
               "check the database.")
        .arg(employee);
}

// A check another session cancelled (any session of the program's role may
// cancel the statements of the others): before anything was on file, or
// answered when asked again...
QString cancelled(const QString& employee) {
    return QStringLiteral(
               "The password of employee %1 was not checked: another session cancelled the check at the "
               "hospital database.  It does not count as a wrong password.  Please type the password again.")
        .arg(employee);
}

// ... or cancelled each time it was asked: on file without its answer, it
// counts as any check never answered does.
QString cancelledEachTime(const QString& employee) {
    return QStringLiteral(
               "The password of employee %1 was not checked: another session cancelled the check at the "
               "hospital database each time it was asked.  A check left without its answer counts as a wrong "
               "password until its time is over, so ask the EDP staff to find the session that cancels the "
               "program's statements.")
        .arg(employee);
}

// A salt of its own for each check.
QString randomSalt() {
    QByteArray random(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), 4);
    return QString::fromLatin1(random.toHex());
}

// How many times the second half of a check is asked when another session
// cancels it.
constexpr int kAnswerAsked = 3;

// Whether the statement of the checks' session that failed with `e` after
// `ranMs` was cancelled by another session (pg_cancel_backend), not cut by
// the session's own statement timeout, which fails the same way.
bool cancelledByAnother(db::Connection& c, const AppError& e, qint64 ranMs) {
    constexpr int kQueryCanceled = 57014;  // SQLSTATE 57014
    if (e.number() != kQueryCanceled) return false;
    try {
        const qint64 timeoutMs =
            c.queryApart(QStringLiteral("SELECT setting FROM pg_settings WHERE name = 'statement_timeout'"))
                .value(0, 0)
                .toLongLong();
        return timeoutMs <= 0 || ranMs < timeoutMs - 100;
    } catch (const AppError&) {
        return false;
    }
}

// A check whose answer the connection lost twice over: asked again on the
// session opened anew, the check had its answer already, and so gave none.
QString answerLost(const QString& employee) {
    return QStringLiteral(
               "The connection to the hospital database was lost as the password of employee %1 was being "
               "checked, and the answer with it.  Please press OK again to have the password checked.")
        .arg(employee);
}

// The owner's two halves of a password check on PostgreSQL (see below); the
// rows of the employee when the password is right, nothing when the check
// gave no answer.  A second half another session cancels is asked again
// under the same token, which is still unanswered: the check then counts as
// what was typed, not as a check never answered.
std::optional<db::Recordset> checkOnceOnServer(db::Connection& c, const QStringList& columns,
                                               const QString& employee, const QStringList& departments,
                                               bool supervisors, const QString& salt, const QString& proof,
                                               const QVariant& cipherKey) {
    QElapsedTimer ran;
    ran.start();
    db::Recordset attempt;
    try {
        attempt = c.queryApart(
            QStringLiteral("SELECT Attempt, WaitSeconds, Unanswered FROM %1(?, ?, ?, ?, ?, ?)")
                .arg(kPasswordAttemptFunction),
            {employee, departments.join(QLatin1Char(',')), supervisors ? 1 : 0, salt, proof, cipherKey});
    } catch (const AppError& e) {
        // Nothing of it is on file.
        if (cancelledByAnother(c, e, ran.elapsed()))
            throw AppError(QString(), cancelled(employee), dbErrPasswordUnchecked);
        throw;
    }
    const int wait = attempt.eof() ? 0 : attempt.field(QStringLiteral("WaitSeconds")).toInt();
    if (wait > 0)
        throw AppError(QString(),
                       mustWait(employee, wait, attempt.field(QStringLiteral("Unanswered")).toInt()),
                       dbErrTooManyTries);
    db::RecordsetBuilder rows(columns);
    if (attempt.eof() || attempt.isNull(QStringLiteral("Attempt"))) return rows.finish();
    db::Recordset answer;
    for (int asked = 1;; ++asked) {
        ran.restart();
        try {
            answer = c.queryApart(QStringLiteral("SELECT Answer, WaitSeconds, Unanswered, %1 FROM %2(?)")
                                      .arg(columns.join(QStringLiteral(", ")), kPasswordCheckFunction),
                                  {attempt.field(QStringLiteral("Attempt"))});
            break;
        } catch (const AppError& e) {
            if (!cancelledByAnother(c, e, ran.elapsed())) throw;
            if (asked == kAnswerAsked)
                throw AppError(QString(), cancelledEachTime(employee), dbErrPasswordUnchecked);
        }
    }
    // Every answer has a row.  None: the check was answered already, its
    // answer lost with the connection, and asked again on the new session
    // (Connection::queryApart); or it is past its time.
    if (answer.recordCount() == 0) return std::nullopt;
    for (int row = 0; row < answer.recordCount(); ++row) {
        const QString verdict = answer.value(row, 0).toString();
        const int seconds = answer.value(row, 1).toInt();
        const int unanswered = answer.value(row, 2).toInt();
        if (verdict == QLatin1String("waiting"))
            throw AppError(QString(), mustWait(employee, seconds, unanswered), dbErrTooManyTries);
        if (verdict == QLatin1String("wrong") && seconds > 0)
            throw AppError(QString(), waitBegun(employee, seconds, unanswered), dbErrTooManyTries);
        if (verdict != QLatin1String("right")) continue;
        for (int i = 0; i < columns.size(); ++i) rows << answer.value(row, i + 3);
    }
    return rows.finish();
}

// The check, asked anew once when its answer was lost: the password typed
// is checked again as any check is (the lost one counts as what it was),
// and a lost answer is never taken for a wrong password.
db::Recordset checkOnServer(db::Connection& c, const QStringList& columns, const QString& employee,
                            const QStringList& departments, bool supervisors, const QString& secret,
                            const QVariant& cipherKey) {
    try {
        for (int asked = 1; asked <= 2; ++asked) {
            const QString salt = randomSalt();
            if (std::optional<db::Recordset> rows =
                    checkOnceOnServer(c, columns, employee, departments, supervisors, salt,
                                      passwordProof(salt, secret), cipherKey))
                return *rows;
        }
        throw AppError(QString(), answerLost(employee), dbErrPasswordUnchecked);
    } catch (const AppError& e) {
        if (e.number() == dbErrTooManyTries || e.number() == dbErrConnectionLost ||
            e.number() == dbErrPasswordUnchecked)
            throw;
        throw AppError(QString(), unchecked(employee), dbErrPasswordUnchecked);
    }
}

}  // namespace

void registerAccessProcs() {
    // The password-table rows of an employee whose password is the one
    // typed, and nothing of the password itself: EmployeeId (as stored),
    // departmentid, Name, Position, Rights, CanUserSettings, the pharmacy's
    // department first (departments in descending order, then the
    // employee number).  Values: the employee number (compared as the
    // server compared codes), the departments ("15,00"), 1 for supervisors
    // only (Right_Code1 "A" and Right_Code2 "S"), 1 to compare the
    // password's letters in any case (else as the cipher wrote it), the
    // typed password, and the installation's cipher key and chaining
    // value.  A row without a password lets nobody in.
    //
    // On PostgreSQL the program role cannot read the password column: the
    // owner's functions compare on the server, in two halves each its own
    // transaction, on a session of the connection's own whose values no
    // other session sees (Connection::queryApart).  They receive a proof,
    // never the password: a slow derivation (passwordProof) under a random
    // salt of the typed password's cipher (or, in any case, of its capitals,
    // the function deciphering the stored text with the cipher key, which
    // every workstation's settings hold anyway).  An employee who must wait
    // after too many wrong passwords, and the last wrong password allowed,
    // which begins the wait: dbErrTooManyTries, saying how long.  A check
    // the server did not answer, or that another session cancelled:
    // dbErrPasswordUnchecked, saying which.  A check whose answer the
    // connection lost is asked anew once, never told as a wrong password:
    // lost again, dbErrPasswordUnchecked says so.  On SQLite the
    // file is the owner's, and the program compares.
    db::ProcedureRegistry::add(QStringLiteral("password.dbo.Pharma_CheckPassword"), [](db::ProcCall& call) {
        const QString employee = key(call, 0);
        const QStringList departments = call.text(1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        const bool supervisors = call.number(2) != 0;
        const bool anyCase = call.number(3) != 0;
        const QString typed = call.text(4);
        const QString cipherKey = call.text(5);
        const int cipherSeed = int(call.integer(6));
        const QStringList columns = {QStringLiteral("EmployeeId"), QStringLiteral("departmentid"),
                                     QStringLiteral("Name"),       QStringLiteral("Position"),
                                     QStringLiteral("Rights"),     QStringLiteral("CanUserSettings")};
        db::Connection::QuietTrace quiet(call.db);
        if (employee.isEmpty() || typed.isEmpty() || departments.isEmpty()) {
            call.result = db::RecordsetBuilder(columns).finish();
            return;
        }
        if (!call.db.dialect().isSQLite()) {
            // The session's own connection first: a server that restarted
            // or went away under it is told as at any statement, and the
            // session that will carry on after the log-on is reopened.
            call.db.scalar(QStringLiteral("SELECT 1"));
            const QString secret =
                anyCase ? typed.toUpper()
                        : modEncryption::PasswordCipher(QStringLiteral("E"), cipherKey, typed, cipherSeed);
            call.result =
                checkOnServer(call.db, columns, employee, departments, supervisors, secret,
                              anyCase ? QVariant(cipherKey) : QVariant(QMetaType::fromType<QString>()));
            return;
        }
        QStringList marks;
        db::Params values{employee};
        for (const QString& d : departments) {
            marks << QStringLiteral("?");
            values << d;
        }
        const db::Recordset rs = call.db.query(
            QStringLiteral(
                "SELECT %1, Password FROM password.tbpasswordmain WHERE %2 AND departmentid IN (%3)%4 "
                "ORDER BY departmentid DESC, EmployeeId")
                .arg(
                    columns.join(QStringLiteral(", ")), db::codeEquals(QStringLiteral("EmployeeId")),
                    marks.join(QStringLiteral(", ")),
                    supervisors ? QStringLiteral(" AND Right_Code1 = 'A' AND Right_Code2 = 'S'") : QString()),
            values);
        const QString enciphered =
            modEncryption::PasswordCipher(QStringLiteral("E"), cipherKey, typed, cipherSeed);
        db::RecordsetBuilder out(columns);
        for (int row = 0; row < rs.recordCount(); ++row) {
            const QString stored = rs.value(row, int(columns.size())).toString();
            if (stored.isEmpty()) continue;
            const bool same =
                anyCase ? modEncryption::SameSecret(modEncryption::PasswordCipher(
                                                        QStringLiteral("D"), cipherKey, stored, cipherSeed)
                                                        .toUpper(),
                                                    typed.toUpper())
                        : modEncryption::SameSecret(enciphered, stored);
            if (!same) continue;
            for (int i = 0; i < columns.size(); ++i) out << rs.value(row, i);
        }
        call.result = out.finish();
    });

    // The employees of the pharmacy whose number begins with, or whose name
    // holds, the text (letter case aside; "%" and "_" are themselves); every
    // one of them for an empty text.  The pharmacy's staff is a short list.
    db::ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_SearchEmployee"), [](db::ProcCall& call) {
        const QString text = vb::Trim(call.text(0));
        const db::Dialect& d = call.db.dialect();
        call.result = call.db.query(
            QStringLiteral("SELECT EmployeeId AS \"Employee Code\", Name AS \"Name\" "
                           "FROM password.tbpasswordmain WHERE departmentid = '15' AND (%1 OR %2) "
                           "ORDER BY 2, 1")
                .arg(db::startsWith(d, QStringLiteral("EmployeeId")),
                     db::contains(d, QStringLiteral("COALESCE(Name, '')"))),
            {db::prefixPattern(text), db::containsPattern(text)});
    });

    // Leaves the employee's row of rights with the nine values given (0 or
    // 1 each, in the dialog's order).  The row is the employee's whatever the
    // case its code was stored in (one row per employee, as the server kept
    // them); a new row takes the code as given.
    db::ProcedureRegistry::add(
        QStringLiteral("Inventory.dbo.Pharma_SaveEmployeeSettings"), [](db::ProcCall& call) {
            const QString employee = key(call, 0);
            if (employee.isEmpty())
                throw AppError(QString(), QStringLiteral("No employee was given whose rights to save."));
            // The nine values come in the order of the rights' columns.
            const QStringList& columns = rightNames();
            QStringList updates;
            db::Params values{employee};
            for (int i = 0; i < columns.size(); ++i) {
                updates << QStringLiteral("%1 = excluded.%1").arg(columns[i]);
                values << (call.number(i + 1) != 0 ? 1 : 0);
            }
            call.db.execute(
                QStringLiteral("INSERT INTO Inventory.tbPharmaUserSettings AS t (EmployeeID, %1) "
                               "VALUES (?%2) ON CONFLICT (%4) DO UPDATE SET %3")
                    .arg(columns.join(QStringLiteral(", ")),
                         QStringLiteral(", ?").repeated(int(columns.size())),
                         updates.join(QStringLiteral(", ")), db::codeKey(QStringLiteral("EmployeeID"))),
                values);
        });

    // Leaves the one row of hospital-wide discount percentages with the
    // four values given: cash, employee, senior citizen, VAT.  Each is a
    // per cent from none to 100, given as a number or as a figure written
    // plainly; anything else is refused, named, and the row stays as it was.
    db::ProcedureRegistry::add(
        QStringLiteral("Inventory.dbo.Pharma_InsertDiscountType"), [](db::ProcCall& call) {
            static const char* const fields[] = {"cash discount", "employee discount",
                                                 "senior citizen discount", "VAT rate"};
            db::Params rates;
            for (int i = 0; i < 4; ++i) {
                const QVariant given = call.arg(i);
                const QString field = QString::fromLatin1(fields[i]);
                bool isNumber = false;
                double rate = given.typeId() == QMetaType::QString ? 0 : given.toDouble(&isNumber);
                if (!isNumber) {
                    // Text that is no figure written plainly ("1e308", "1d3")
                    // is told as such, quoted, as the rates window tells it.
                    const std::optional<double> figure = vb::PlainFigure(given.toString());
                    if (!figure)
                        throw AppError(QString(),
                                       QStringLiteral("The %1 cannot be saved: %2 is not a figure.")
                                           .arg(field, quoteTyped(given.toString().trimmed())));
                    rate = *figure;
                }
                db::checkFigure(field, rate, db::Bounds{0, 100});
                rates << rate;
            }
            db::Transaction tx(call.db);
            call.db.execute(QStringLiteral("DELETE FROM Inventory.tbPharmaDiscountType"));
            call.db.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaDiscountType (Cash, Employee, "
                                           "SeniorCitizen, VAT) VALUES (?, ?, ?, ?)"),
                            rates);
            tx.commit();
        });
}

}  // namespace hospitaldb::procs
