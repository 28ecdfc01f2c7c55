#include "platform/libraries/DispenserLookup.h"

#include "platform/db/Connection.h"

bool DispenserLookup::Search(const QString& code) {
    db::Recordset rs =
        db().query(QStringLiteral("SELECT Code, DispenserName FROM Build_File.tbPharmaDispenser "
                                  "WHERE Code = ?"),
                   {code});
    if (rs.eof()) return false;
    Code = rs.text(QStringLiteral("Code"));
    DispenserName = rs.text(QStringLiteral("DispenserName"));
    return true;
}
