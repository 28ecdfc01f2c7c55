/*
 * Answers for doctors in two ways: a look-up by exact code that fills the object's fields, and a
 * modal list that returns the code picked. Both read the same doctor table, but only the list
 * leaves out doctors by their status.
 */
#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/PatientRecordText.h"
#include "platform/libraries/PhysicianLookup.h"
#include "platform/libraries/PhysicianPicker.h"
#include "platform/libraries/PickListDialog.h"

bool PhysicianLookup::Search(const QString& code) {
    const QString typed = vb::Trim(code);
    // A blank code is a miss without asking the database, and the doctor held before stays.
    if (typed.isEmpty()) return false;
    db::Recordset rs = db().query(QStringLiteral("SELECT DoctorID, LastName, FirstName, MiddleName "
                                                 "FROM Build_File.tbCoDoctor WHERE %1")
                                      .arg(db::codeEquals(QStringLiteral("DoctorID"))),
                                  {typed});
    if (rs.eof()) return false;
    // The code as the table has it, which may differ from the typed one in letter case.
    DoctorCode = db::storedCode(rs.field(QStringLiteral("DoctorID")));
    DoctorName = patientrecord::doctorPlainName(rs.text(QStringLiteral("LastName")),
                                                rs.text(QStringLiteral("FirstName")),
                                                rs.text(QStringLiteral("MiddleName")));
    return true;
}

QString PhysicianPicker::ShowList(const QString& search) {
    db::Connection& c = db();
    PickListDialog list(
        QStringLiteral("frmDoctorList"), QStringLiteral("Doctors"), [&c](const QString& text) {
            // The text must begin the last name or the code; text from the middle of a name finds
            // nothing.
            const QString like = db::prefixPattern(text.trimmed());
            // A doctor without a status counts as 'A' and is listed. At most 200 rows come back,
            // the first by name, so a later doctor shows only once more text is typed.
            return c.query(
                QStringLiteral("SELECT DoctorID AS \"Code\", LastName AS \"Last Name\", FirstName AS "
                               "\"First Name\", Specialty AS \"Specialty\" FROM Build_File.tbCoDoctor "
                               "WHERE COALESCE(Status, 'A') = 'A' AND (%1 OR %2) ORDER BY LastName, "
                               "FirstName LIMIT 200")
                    .arg(db::startsWith(c.dialect(), QStringLiteral("LastName")),
                         db::startsWith(c.dialect(), QStringLiteral("DoctorID"))),
                {like, like});
        });
    // Trimmed here for the search box as well; the query trims again because later text comes
    // straight from typing.
    list.Search = search.trimmed();
    return list.pick();
}
