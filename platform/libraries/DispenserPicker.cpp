#include "platform/libraries/DispenserPicker.h"

#include "platform/db/Connection.h"
#include "platform/db/Like.h"
#include "platform/libraries/PickListDialog.h"

QString DispenserPicker::ShowList(const QString& search) {
    db::Connection& c = db();
    PickListDialog list(
        QStringLiteral("frmDispenserList"), QStringLiteral("Dispensers"), [&c](const QString& text) {
            const QString like = db::likeContains(text.trimmed());
            return c.query(QStringLiteral("SELECT Code AS \"Code\", DispenserName AS \"Name\" "
                                          "FROM Build_File.tbPharmaDispenser "
                                          "WHERE upper(Code) LIKE upper(?) ESCAPE '\\' "
                                          "OR upper(DispenserName) LIKE upper(?) ESCAPE '\\' "
                                          "ORDER BY DispenserName, Code"),
                           {like, like});
        });
    list.Search = search;
    return list.pick();
}
