/*
 * Looks up one doctor by code and keeps the stored code and the plain name in the object's public
 * fields. The code goes to the query as given.
 */
#include "platform/libraries/PhysicianLookup.h"

#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/PatientRecordText.h"

bool PhysicianLookup::Search(const QString& code) {
    db::Recordset rs = db().query(
        QStringLiteral("SELECT DoctorID, LastName, FirstName, MiddleName FROM Build_File.tbCoDoctor WHERE %1")
            .arg(db::codeEquals(QStringLiteral("DoctorID"))),
        {code});
    // Leaves before either field is touched, so the doctor found earlier stays.
    if (rs.eof()) return false;
    DoctorCode = db::storedCode(rs.field(QStringLiteral("DoctorID")));
    DoctorName = patientrecord::doctorPlainName(rs.text(QStringLiteral("LastName")),
                                                rs.text(QStringLiteral("FirstName")),
                                                rs.text(QStringLiteral("MiddleName")));
    return true;
}
