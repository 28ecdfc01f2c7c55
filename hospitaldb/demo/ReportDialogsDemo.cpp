#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

// The business classes of the hospital's charge accounts, with the
// employees' accounts in a class of their own for the employee medicines
// report, and the supplier of the items.
void fillReportDialogs(db::Connection& c, const Options&) {
    struct BusinessClass {
        const char* code;
        const char* description;
        int medicine;
        const char* accounts[3];
    };
    const BusinessClass classes[] = {
        {"01", "Hospital Employees", 1, {"EMP-RF", "EMP-MED", nullptr}},
        {"02", "Corporate Accounts", 1, {"C-MERALCO", "C-SMC", nullptr}},
        {"03", "Health Maintenance Organizations", 0, {"HMO-MAXI", "HMO-INTEL", nullptr}},
        {"04", "Charitable Institutions", 1, {"C-PRC", nullptr, nullptr}},
    };
    for (const BusinessClass& bc : classes) {
        c.execute(QStringLiteral("INSERT INTO Build_File.tbCoBusinessClass (Code, Description, isMedicine) "
                                 "VALUES (?, ?, ?)"),
                  {QString::fromLatin1(bc.code), QString::fromLatin1(bc.description), bc.medicine});
        for (const char* account : bc.accounts)
            if (account)
                c.execute(QStringLiteral(
                              "UPDATE Build_File.tbCoCompany SET BusinessClass = ? WHERE AccountNum = ?"),
                          {QString::fromLatin1(bc.code), QString::fromLatin1(account)});
    }

    c.execute(QStringLiteral("INSERT INTO Build_File.tbCoSupplier (SupplierID, SupplierName) VALUES (?, ?)"),
              {QStringLiteral("SUP-014"), QStringLiteral("Metro Drug Distribution, Inc.")});
}

}  // namespace hospitaldb::demo
