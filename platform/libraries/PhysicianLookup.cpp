#include "platform/libraries/PhysicianLookup.h"

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"

bool PhysicianLookup::Search(const QString& code) {
    const QString typed = vb::Trim(code);
    if (typed.isEmpty()) return false;
    db::Recordset rs = db().query(
        QStringLiteral("SELECT DoctorID, LastName, FirstName, MiddleName FROM Build_File.tbCoDoctor WHERE %1")
            .arg(db::codeEquals(QStringLiteral("DoctorID"))),
        {typed});
    if (rs.eof()) return false;
    DoctorCode = db::storedCode(rs.field(QStringLiteral("DoctorID")));
    QString name = rs.text(QStringLiteral("FirstName"));
    const QString middle = vb::Trim(rs.text(QStringLiteral("MiddleName")));
    if (!middle.isEmpty()) name += QLatin1Char(' ') + middle.left(1) + QLatin1Char('.');
    DoctorName = vb::Trim(name + QLatin1Char(' ') + rs.text(QStringLiteral("LastName")));
    return true;
}
