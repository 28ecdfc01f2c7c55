/*
 * Lets the user pick a doctor from a modal list and returns the chosen code. The dialog calls the
 * query given here once on loading and again at each edit of the search box.
 */
#include "platform/libraries/PhysicianPicker.h"

#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/PickListDialog.h"

QString PhysicianPicker::ShowList(const QString& search) {
    db::Connection& c = db();
    PickListDialog list(
        QStringLiteral("frmDoctorList"), QStringLiteral("Doctors"), [&c](const QString& text) {
            // The hospital's doctors are a short list: the text is looked for
            // anywhere in the code or the name.
            const QString like = db::containsPattern(text.trimmed());
            // One pattern is bound three times, once for each column tested. DoctorID ends the
            // sort order so that doctors of the same name keep a fixed order.
            return c.query(
                QStringLiteral("SELECT DoctorID AS \"Code\", LastName AS \"Last Name\", FirstName AS "
                               "\"First Name\", Specialty AS \"Specialty\" FROM Build_File.tbCoDoctor "
                               "WHERE %1 OR %2 OR %3 ORDER BY LastName, FirstName, DoctorID")
                    .arg(db::contains(c.dialect(), QStringLiteral("DoctorID")),
                         db::contains(c.dialect(), QStringLiteral("LastName")),
                         db::contains(c.dialect(), QStringLiteral("FirstName"))),
                {like, like, like});
        });
    list.Search = search;
    return list.pick();
}
