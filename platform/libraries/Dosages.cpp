/*
 * Serves the dosage look-up and the dosage picker from Build_File.tbCoDosage. GetInfo reads one
 * dosage into the object's fields, while ShowList gives a dialog the query to fill its list with.
 */
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/DosageLookup.h"
#include "platform/libraries/DosagePicker.h"
#include "platform/libraries/PickListDialog.h"

bool DosageLookup::GetInfo(const QString& code) {
    const QString typed = vb::Trim(code);
    if (typed.isEmpty()) return false;
    db::Recordset rs =
        db().query(QStringLiteral("SELECT DosageID, Frequency FROM Build_File.tbCoDosage WHERE %1")
                       .arg(db::codeEquals(QStringLiteral("DosageID"))),
                   {typed});
    // Leaving before the fields are assigned is what keeps the dosage found earlier.
    if (rs.eof()) return false;
    DosageID = db::storedCode(rs.field(QStringLiteral("DosageID")));
    // A missing frequency becomes an empty text, so it stays apart from a stored 0.
    Frequency =
        rs.isNull(QStringLiteral("Frequency")) ? QString() : vb::CStr(rs.number(QStringLiteral("Frequency")));
    return true;
}

QString DosagePicker::ShowList() {
    db::Connection& c = db();
    PickListDialog list(
        QStringLiteral("frmDosageList"), QStringLiteral("Dosages"), [&c](const QString& text) {
            // One pattern is bound twice, for the code and for the meaning; either may start with
            // the typed text.
            const QString like = db::prefixPattern(text.trimmed());
            return c.query(
                QStringLiteral("SELECT DosageID AS \"Code\", Dosage AS \"Dosage\", Frequency AS "
                               "\"Frequency\" FROM Build_File.tbCoDosage WHERE %1 OR %2 ORDER BY DosageID")
                    .arg(db::startsWith(c.dialect(), QStringLiteral("DosageID")),
                         db::startsWith(c.dialect(), QStringLiteral("Dosage"))),
                {like, like});
        });
    return list.pick();
}
