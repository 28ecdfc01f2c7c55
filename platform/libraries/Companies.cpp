#include "platform/db/Connection.h"
#include "platform/libraries/CompanyAccount.h"
#include "platform/libraries/CompanyPicker.h"
#include "platform/libraries/PatientRecordText.h"
#include "platform/libraries/PickListDialog.h"

bool CompanyAccount::Lookup(const QString& code, const QString& key) {
    const QString account = vb::Trim(code);
    if (account.isEmpty() || !key.isEmpty()) return false;
    db::Connection& c = db();
    db::Recordset rs = c.query(QStringLiteral("SELECT AccountNum, Company FROM Build_File.tbCoCompany "
                                              "WHERE upper(AccountNum) = upper(?)"),
                               {account});
    if (!rs.eof()) {
        AccountCode = rs.text(QStringLiteral("AccountNum"));
        AccountName = rs.text(QStringLiteral("Company"));
        return true;
    }
    // A patient charged on his own account.  Hospital numbers are digits:
    // the key finds them as typed.
    rs = c.query(QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName FROM Patient_Data.tbMaster "
                                "WHERE HospNum = ?"),
                 {account});
    if (rs.eof()) return false;
    AccountCode = rs.text(QStringLiteral("HospNum"));
    AccountName =
        patientrecord::personName(rs.text(QStringLiteral("LastName")), rs.text(QStringLiteral("FirstName")),
                                  rs.text(QStringLiteral("MiddleName")));
    return true;
}

QString CompanyPicker::ShowList(const QString& search) {
    db::Connection& c = db();
    PickListDialog list(
        QStringLiteral("frmCompanyList"), QStringLiteral("Company Accounts"), [&c](const QString& text) {
            const QString like = PickListDialog::prefixPattern(text);
            return c.query(QStringLiteral("SELECT AccountNum AS \"Account\", Company AS \"Company\" FROM "
                                          "Build_File.tbCoCompany WHERE upper(AccountNum) LIKE upper(?) "
                                          "ESCAPE '\\' OR upper(Company) LIKE upper(?) ESCAPE '\\' "
                                          "ORDER BY Company"),
                           {like, like});
        });
    list.Search = search.trimmed();
    return list.pick();
}
