/*
 * Shows the pharmacy staff in a pick list and answers what the user picks. The dialog gets a query
 * that takes the search text and looks for it in code and name alike.
 */
#include "platform/libraries/DispenserPicker.h"

#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/PickListDialog.h"

QString DispenserPicker::ShowList(const QString& search) {
    db::Connection& c = db();
    PickListDialog list(
        QStringLiteral("frmDispenserList"), QStringLiteral("Dispensers"), [&c](const QString& text) {
            // The pharmacy's staff is a short list: the text is looked for
            // anywhere in the code or the name.
            const QString like = db::containsPattern(text.trimmed());
            // The one pattern is bound twice, for the code and for the name; dispensers of the
            // same name are put in order by code.
            return c.query(QStringLiteral("SELECT Code AS \"Code\", DispenserName AS \"Name\" "
                                          "FROM Build_File.tbPharmaDispenser WHERE %1 OR %2 "
                                          "ORDER BY DispenserName, Code")
                               .arg(db::contains(c.dialect(), QStringLiteral("Code")),
                                    db::contains(c.dialect(), QStringLiteral("DispenserName"))),
                           {like, like});
        });
    list.Search = search;
    return list.pick();
}
