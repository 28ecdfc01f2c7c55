#pragma once

// What the tests of the supervisor prompt, the lock screen and the settings
// dialogs share: employees in the password table, a table taken away for a
// while (to make the database fail), and a record of messages whose text the
// database writes.

#include <QList>
#include <QString>
#include <QVariant>

#include "hospitaldb/Database.h"
#include "platform/base/PasswordCipher.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/TestSupport.h"

namespace accessfixture {

// One row of the password table; the password is enciphered with the test
// installation's cipher (a null password is stored as Null).
inline void addEmployee(db::Connection& c, const QString& id, const QString& department,
                        const QVariant& password, const QString& name, const QString& rightCode1,
                        const QString& rightCode2, const QString& rights = QString(),
                        bool canUserSettings = false,
                        const QString& position = QStringLiteral("Pharmacist")) {
    const QVariant stored = password.isNull()
                                ? QVariant()
                                : QVariant(modEncryption::PasswordCipher(
                                      QStringLiteral("E"), testsupport::TestDatabase::cipherKey(),
                                      password.toString(), testsupport::TestDatabase::cipherSeed()));
    c.execute(
        QStringLiteral("INSERT INTO password.tbpasswordmain (EmployeeId, departmentid, Password, Name, "
                       "Position, Rights, Right_Code1, Right_Code2, CanUserSettings) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, department, stored, name, position, rights, rightCode1, rightCode2, canUserSettings ? 1 : 0});
}

// The employee has typed too many wrong passwords: the server answers no
// check of theirs for five minutes (PostgreSQL, as the owner).
inline void lockOut(db::Connection& owner, const QString& id) {
    owner.execute(
        QStringLiteral("INSERT INTO %1 (Attempt, Employee, TxId, Issued, Answer, WaitUntil) "
                       "VALUES (gen_random_uuid()::text, upper(rtrim(?)), pg_current_xact_id(), now(), "
                       "'wrong', now() + interval '300 seconds')")
            .arg(hospitaldb::kPasswordCheckAttempts),
        {id});
}

// What the log-on, the lock screen and the supervisor prompt then say.
inline QString mustWaitMessage(const QString& id) {
    return QStringLiteral(
               "Too many wrong passwords were typed for employee %1.  The employee must wait 5 minutes "
               "before the password can be tried again.")
        .arg(id);
}

// The title of what a prompt shows when the database fails under a password
// check: the program's, on both backends (the procedure that met the
// failure goes to the error log).
inline QString checkFailureTitle(const QString&) {
    return ui::programTitle();
}

// The plain words of a check the server did not answer.
inline QString uncheckedMessage(const QString& id) {
    return QStringLiteral(
               "The password of employee %1 could not be checked: the hospital database did not answer in "
               "time.  Please try again in a moment; if this message comes again, ask the EDP staff to check "
               "the database.")
        .arg(id);
}

// While it lives, `schema.table` is renamed away, so every statement on it
// fails as a database failure would.
class TableOutage {
public:
    TableOutage(db::Connection& c, const QString& schema, const QString& table)
        : c_(c), schema_(schema), table_(table) {
        c_.execute(QStringLiteral("ALTER TABLE %1.%2 RENAME TO %2_gone").arg(schema_, table_));
    }
    ~TableOutage() { c_.execute(QStringLiteral("ALTER TABLE %1.%2_gone RENAME TO %2").arg(schema_, table_)); }

private:
    db::Connection& c_;
    QString schema_;
    QString table_;
};

// Records every message and answers it with `answer` (for messages that
// carry the database's own text, which differs between backends).
class MessageLog {
public:
    explicit MessageLog(int answer = ui::vbOK) {
        ui::setMsgBoxHandler([this, answer](const ui::MsgBoxCall& call) {
            shown << call;
            return answer;
        });
    }
    ~MessageLog() { ui::setMsgBoxHandler({}); }
    QList<ui::MsgBoxCall> shown;
};

}  // namespace accessfixture
