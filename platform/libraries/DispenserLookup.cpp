/*
 * Finds a dispenser with one query on the code, passed as a bound value and untrimmed, and fills
 * the two public fields from the row.
 */
#include "platform/libraries/DispenserLookup.h"

#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"

bool DispenserLookup::Search(const QString& code) {
    db::Recordset rs =
        db().query(QStringLiteral("SELECT Code, DispenserName FROM Build_File.tbPharmaDispenser WHERE %1")
                       .arg(db::codeEquals(QStringLiteral("Code"))),
                   {code});
    if (rs.eof()) return false;
    Code = db::storedCode(rs.field(QStringLiteral("Code")));
    DispenserName = rs.text(QStringLiteral("DispenserName"));
    return true;
}
