#include "hospitaldb/Database.h"
#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"

namespace hospitaldb::procs {

void registerAccessProcs() {
    // An employee's password row in one department: the enciphered password
    // (exactly as stored), the name, the rights text, and what the current
    // user component keeps of a user (position, user-rights dialog), and
    // the employee number as stored.  The number is compared as the server
    // compared it, letter case and trailing blanks aside.
    db::ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_GetPassword"), [](db::ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT EmployeeId, Password, Name, Rights, Position, CanUserSettings "
                           "FROM password.tbpasswordmain WHERE %1 AND departmentid = ? ORDER BY EmployeeId")
                .arg(db::codeEquals(QStringLiteral("EmployeeId"))),
            {key(call, 0), key(call, 1)});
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
    // four values given: cash, employee, senior citizen, VAT.
    db::ProcedureRegistry::add(
        QStringLiteral("Inventory.dbo.Pharma_InsertDiscountType"), [](db::ProcCall& call) {
            db::Transaction tx(call.db);
            call.db.execute(QStringLiteral("DELETE FROM Inventory.tbPharmaDiscountType"));
            call.db.execute(
                QStringLiteral("INSERT INTO Inventory.tbPharmaDiscountType (Cash, Employee, "
                               "SeniorCitizen, VAT) VALUES (?, ?, ?, ?)"),
                {vb::Val(call.text(0)), vb::Val(call.text(1)), vb::Val(call.text(2)), vb::Val(call.text(3))});
            tx.commit();
        });
}

}  // namespace hospitaldb::procs
