#include <QDateTime>

#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

// The employees of the demo hospital for the employee medicines screen:
// the personnel roster (Castillo has a visit today, 26002006B; Mercado and
// Salazar have none and are registered from the employees' list; Pascual
// is charged to a company that is no employees' account, so she cannot be
// registered), the account of the employees' fringe benefits, and the
// employees' charges checked against their accounts' credit limits.
void fillEmployees(db::Connection& c, const Options&) {
    c.execute(QStringLiteral("UPDATE Inventory.tbHospitalInfo SET isEmpCreditLimit = 1"));
    c.execute(QStringLiteral("INSERT INTO Build_File.tbCoCompany (AccountNum, Company, Address, Class, "
                             "CreditLimit, OutPrice) VALUES (?, ?, ?, 'F', ?, 0)"),
              {QStringLiteral("FB-SIGH"), QStringLiteral("SIGH Employees - Fringe Benefits"),
               QStringLiteral("1180 Rizal Avenue, Sta. Cruz, Manila"), 20000});

    const QString personSql = QStringLiteral(
        "INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, "
        "MasterAccountCode) VALUES (?, ?, ?, ?, ?, ?, ?)");
    c.execute(personSql, {"00104535", "Salazar", "Ricardo", "Dizon", "M",
                          QDateTime(QDate(1983, 4, 17), QTime(0, 0)), "EMP-RF"});
    c.execute(personSql, {"00104536", "Pascual", "Gloria", "Medina", "F",
                          QDateTime(QDate(1974, 9, 2), QTime(0, 0)), "C-PRC"});

    struct Employee {
        const char* id;
        const char* hospNum;
        const char* last;
        const char* first;
        const char* middle;
        const char* account;
        int year;
    };
    const Employee employees[] = {
        {"E-0101", "00104531", "Castillo", "Miguel", "Navarro", "EMP-RF", 2012},
        {"E-0102", "00104534", "Mercado", "Erlinda", "Santos", "EMP-MED", 2008},
        {"E-0103", "00104535", "Salazar", "Ricardo", "Dizon", "EMP-RF", 2019},
        {"E-0104", "00104536", "Pascual", "Gloria", "Medina", "C-PRC", 2015},
    };
    for (const Employee& e : employees)
        c.execute(
            QStringLiteral("INSERT INTO Build_File.tbCoEmployee (EmployeeID, HospNum, LastName, FirstName, "
                           "MiddleName, AccountNum, DateEmployed) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(e.id), QString::fromLatin1(e.hospNum), QString::fromLatin1(e.last),
             QString::fromLatin1(e.first), QString::fromLatin1(e.middle), QString::fromLatin1(e.account),
             QDateTime(QDate(e.year, 6, 1), QTime(0, 0))});
}

}  // namespace hospitaldb::demo
