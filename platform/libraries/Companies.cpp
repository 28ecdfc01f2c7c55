/*
 * Finds and lists charge accounts, both narrowed by the same translation of a kind key into an SQL
 * condition. The look-up tries the company table first and, only without a key, the patient
 * master; the picker hands its dialog a query over the company table alone. A key the translation
 * does not know ends either one before it asks the database.
 */
#include <optional>

#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/CompanyAccount.h"
#include "platform/libraries/CompanyPicker.h"
#include "platform/libraries/PatientRecordText.h"
#include "platform/libraries/PickListDialog.h"

namespace {

// The condition on Build_File.tbCoCompany of a kind of account, or nothing
// for a kind the family does not know.
std::optional<QString> accountsOfKind(const QString& key) {
    // A condition true for every row lets both queries join it with AND without a special case.
    // Keys are compared exactly, so "y" or " Y" is an unknown kind, not an empty one.
    if (key.isEmpty()) return QStringLiteral("1 = 1");
    if (key == QLatin1String("Y")) return QStringLiteral("Class = 'S'");
    if (key == QLatin1String("FB")) return QStringLiteral("Class = 'F'");
    return std::nullopt;
}

}  // namespace

bool CompanyAccount::Lookup(const QString& code, const QString& key) {
    const QString account = vb::Trim(code);
    const std::optional<QString> kind = accountsOfKind(key);
    // Leaves before any member is set, so the account found earlier still stands.
    if (account.isEmpty() || !kind) return false;
    db::Connection& c = db();
    db::Recordset rs =
        c.query(QStringLiteral("SELECT AccountNum, Company FROM Build_File.tbCoCompany WHERE %1 AND %2")
                    .arg(db::codeEquals(QStringLiteral("AccountNum")), *kind),
                {account});
    if (!rs.eof()) {
        AccountCode = db::storedCode(rs.field(QStringLiteral("AccountNum")));
        AccountName = rs.text(QStringLiteral("Company"));
        DateEmployed.clear();
        return true;
    }
    // Any account (no key) may also be a patient charged on his own account.
    if (!key.isEmpty()) return false;
    // Reached only when no company account has the code, so a code found in both tables answers
    // the company.
    rs = c.query(QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName FROM Patient_Data.tbMaster "
                                "WHERE %1")
                     .arg(db::codeEquals(QStringLiteral("HospNum"))),
                 {account});
    if (rs.eof()) return false;
    AccountCode = db::storedCode(rs.field(QStringLiteral("HospNum")));
    DateEmployed.clear();
    AccountName =
        patientrecord::personName(rs.text(QStringLiteral("LastName")), rs.text(QStringLiteral("FirstName")),
                                  rs.text(QStringLiteral("MiddleName")));
    return true;
}

QString CompanyPicker::ShowList(const QString& search, const QString& filter) {
    const std::optional<QString> kind = accountsOfKind(filter);
    if (!kind) return QString();
    db::Connection& c = db();
    PickListDialog list(
        QStringLiteral("frmCompanyList"), QStringLiteral("Company Accounts"),
        [&c, kind](const QString& text) {
            // One pattern serves both columns and is bound twice, once for the account code and
            // once for the company name.
            const QString like = db::prefixPattern(text.trimmed());
            return c.query(QStringLiteral("SELECT AccountNum AS \"Account\", Company AS \"Company\" FROM "
                                          "Build_File.tbCoCompany WHERE %1 AND (%2 OR %3) ORDER BY Company")
                               .arg(*kind, db::startsWith(c.dialect(), QStringLiteral("AccountNum")),
                                    db::startsWith(c.dialect(), QStringLiteral("Company"))),
                           {like, like});
        });
    list.Search = search.trimmed();
    return list.pick();
}
