#include "platform/libraries/DispenserPicker.h"

#include "platform/db/Connection.h"
#include "platform/libraries/PickListDialog.h"

QString DispenserPicker::ShowList(const QString& search) {
    db::Connection& c = db();
    PickListDialog list(
        QStringLiteral("frmDispenserList"), QStringLiteral("Dispensers"), [&c](const QString& text) {
            const QString like = QLatin1Char('%') + text.trimmed() + QLatin1Char('%');
            return c.query(QStringLiteral("SELECT Code AS \"Code\", DispenserName AS \"Name\" "
                                          "FROM Build_File.tbPharmaDispenser "
                                          "WHERE upper(Code) LIKE upper(?) "
                                          "OR upper(DispenserName) LIKE upper(?) "
                                          "ORDER BY DispenserName, Code"),
                           {like, like});
        });
    list.Search = search;
    return list.pick();
}
