#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/CompanyAccount.h"
#include "platform/libraries/CompanyPicker.h"
#include "platform/libraries/PatientRecordText.h"
#include "platform/libraries/PickListDialog.h"

bool CompanyAccount::Lookup(const QString& code, const QString& key) {
    const QString account = vb::Trim(code);
    if (account.isEmpty() || !key.isEmpty()) return false;
    db::Connection& c = db();
    db::Recordset rs =
        c.query(QStringLiteral("SELECT AccountNum, Company FROM Build_File.tbCoCompany WHERE %1")
                    .arg(db::codeEquals(QStringLiteral("AccountNum"))),
                {account});
    if (!rs.eof()) {
        AccountCode = db::storedCode(rs.field(QStringLiteral("AccountNum")));
        AccountName = rs.text(QStringLiteral("Company"));
        return true;
    }
    // A patient charged on his own account.
    rs = c.query(QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName FROM Patient_Data.tbMaster "
                                "WHERE %1")
                     .arg(db::codeEquals(QStringLiteral("HospNum"))),
                 {account});
    if (rs.eof()) return false;
    AccountCode = db::storedCode(rs.field(QStringLiteral("HospNum")));
    AccountName =
        patientrecord::personName(rs.text(QStringLiteral("LastName")), rs.text(QStringLiteral("FirstName")),
                                  rs.text(QStringLiteral("MiddleName")));
    return true;
}

QString CompanyPicker::ShowList(const QString& search) {
    db::Connection& c = db();
    PickListDialog list(
        QStringLiteral("frmCompanyList"), QStringLiteral("Company Accounts"), [&c](const QString& text) {
            const QString like = db::prefixPattern(text.trimmed());
            return c.query(QStringLiteral("SELECT AccountNum AS \"Account\", Company AS \"Company\" FROM "
                                          "Build_File.tbCoCompany WHERE %1 OR %2 ORDER BY Company")
                               .arg(db::startsWith(c.dialect(), QStringLiteral("AccountNum")),
                                    db::startsWith(c.dialect(), QStringLiteral("Company"))),
                           {like, like});
        });
    list.Search = search.trimmed();
    return list.pick();
}
