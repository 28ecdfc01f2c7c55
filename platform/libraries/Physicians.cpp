#include "platform/db/Connection.h"
#include "platform/libraries/PatientRecordText.h"
#include "platform/libraries/PhysicianLookup.h"
#include "platform/libraries/PhysicianPicker.h"
#include "platform/libraries/PickListDialog.h"

bool PhysicianLookup::Search(const QString& code) {
    const QString key = vb::Trim(code);
    if (key.isEmpty()) return false;
    db::Recordset rs =
        db().query(QStringLiteral("SELECT DoctorID, LastName, FirstName, MiddleName "
                                  "FROM Build_File.tbCoDoctor WHERE upper(DoctorID) = upper(?)"),
                   {key});
    if (rs.eof()) return false;
    DoctorCode = rs.text(QStringLiteral("DoctorID"));
    DoctorName = patientrecord::doctorPlainName(rs.text(QStringLiteral("LastName")),
                                                rs.text(QStringLiteral("FirstName")),
                                                rs.text(QStringLiteral("MiddleName")));
    return true;
}

QString PhysicianPicker::ShowList(const QString& search) {
    db::Connection& c = db();
    PickListDialog list(
        QStringLiteral("frmDoctorList"), QStringLiteral("Doctors"), [&c](const QString& text) {
            const QString like = PickListDialog::prefixPattern(text);
            return c.query(
                QStringLiteral(
                    "SELECT DoctorID AS \"Code\", LastName AS \"Last Name\", FirstName AS "
                    "\"First Name\", Specialty AS \"Specialty\" FROM Build_File.tbCoDoctor "
                    "WHERE COALESCE(Status, 'A') = 'A' AND (upper(LastName) LIKE upper(?) ESCAPE '\\' "
                    "OR upper(DoctorID) LIKE upper(?) ESCAPE '\\') ORDER BY LastName, FirstName"),
                {like, like});
        });
    list.Search = search.trimmed();
    return list.pick();
}
