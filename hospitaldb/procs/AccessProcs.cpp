#include "hospitaldb/Database.h"
#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Like.h"

namespace hospitaldb::procs {

void registerAccessProcs() {
    // An employee's password row in one department: the enciphered password
    // (exactly as stored), the name, the rights text, and what the current
    // user component keeps of a user (position, user-rights dialog).  The
    // employee number is compared without regard to case, as the server did.
    db::ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_GetPassword"), [](db::ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral(
                "SELECT EmployeeId, Password, Name, Rights, Position, CanUserSettings "
                "FROM password.tbpasswordmain WHERE upper(EmployeeId) = upper(?) AND departmentid = ? "
                "ORDER BY EmployeeId"),
            {key(call, 0), key(call, 1)});
    });

    // The employees of the pharmacy whose number begins with, or whose name
    // holds, the text; every one of them for an empty text.
    db::ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_SearchEmployee"), [](db::ProcCall& call) {
        const QString text = vb::Trim(call.text(0));
        call.result = call.db.query(QStringLiteral("SELECT EmployeeId AS \"Employee Code\", Name AS \"Name\" "
                                                   "FROM password.tbpasswordmain WHERE departmentid = '15' "
                                                   "AND (upper(EmployeeId) LIKE upper(?) ESCAPE '\\' "
                                                   "OR upper(COALESCE(Name, '')) LIKE upper(?) ESCAPE '\\') "
                                                   "ORDER BY 2, 1"),
                                    {db::likePrefix(text), db::likeContains(text)});
    });

    // Leaves the employee's row of rights with the nine values given (0 or
    // 1 each, in the dialog's order).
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
            call.db.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaUserSettings AS t (EmployeeID, %1) "
                                           "VALUES (?%2) ON CONFLICT (EmployeeID) DO UPDATE SET %3")
                                .arg(columns.join(QStringLiteral(", ")),
                                     QStringLiteral(", ?").repeated(int(columns.size())),
                                     updates.join(QStringLiteral(", "))),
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
