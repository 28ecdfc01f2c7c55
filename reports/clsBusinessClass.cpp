/*
 * Finds a business class by code or description and keeps its code and description in the record.
 * SearchBusinessClass() runs Search() on the text, takes a lone match or lets the user pick from a
 * list, and passes the code to LoadBusinessClass(), which reads the row and fills the fields. For
 * a class searched by code, only that load checks that it covers medicines.
 */
#include "reports/clsBusinessClass.h"

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/PickListDialog.h"
#include "platform/ui/MsgBox.h"

void clsBusinessClass::clear() {
    Code.clear();
    Description.clear();
}

bool clsBusinessClass::LoadBusinessClass(const QString& code) {
    const QString wanted = vb::Trim(code);
    if (!Code.isEmpty() && wanted == Code) return true;
    if (wanted.isEmpty()) {
        clear();
        return true;
    }
    try {
        const db::Recordset rs = mdlMain::Db().query(
            QStringLiteral("SELECT Code, Description FROM Build_File.tbCoBusinessClass WHERE Code = ? AND "
                           "isMedicine = 1"),
            {wanted});
        if (rs.eof()) {
            clear();
            return false;
        }
        // The fields are written only once a row has been found, so a query that throws leaves the
        // earlier class in place.
        Code = rs.text(QStringLiteral("Code"));
        Description = rs.text(QStringLiteral("Description"));
        return true;
    } catch (const AppError&) {
        return false;
    }
}

db::Recordset clsBusinessClass::Search(const QString& text) {
    db::Connection& c = mdlMain::Db();
    const QString columns = QStringLiteral(
        "SELECT Code AS \"Code\", Description AS \"Description\" FROM "
        "Build_File.tbCoBusinessClass WHERE ");
    // A code is matched whole, whether or not its class covers medicines;
    // a description by its start.
    if (vb::IsNumeric(text.left(2)))
        return c.query(
            columns + db::codeEquals(QStringLiteral("Code")) + QStringLiteral(" ORDER BY Description"),
            {vb::Trim(text)});
    // Typing "Ba" asks for the medicine classes whose description begins with "Ba".
    return c.query(columns + QStringLiteral("isMedicine = 1 AND ") +
                       db::startsWith(c.dialect(), QStringLiteral("Description")) +
                       QStringLiteral(" ORDER BY Description"),
                   {db::prefixPattern(vb::Trim(text))});
}

bool clsBusinessClass::SearchBusinessClass(const QString& text) {
    QString chosen;
    try {
        const db::Recordset rs = Search(text);
        // No match and several matches both leave the code empty, which opens the list below.
        if (rs.recordCount() == 1) chosen = rs.text(QStringLiteral("Code"));
    } catch (const AppError& e) {
        // The list opens all the same, for another search.
        ui::MsgBox(e.description());
    }
    if (chosen.isEmpty()) {
        PickListDialog list(QStringLiteral("frmLookup"), QStringLiteral("Business Class"),
                            [](const QString& typed) { return Search(typed); });
        list.Search = vb::Trim(text);
        chosen = list.pick();
    }
    if (chosen.isEmpty()) return false;
    // A code search does not filter on isMedicine, so a class chosen that way can still be refused
    // here, and the record is then emptied.
    return LoadBusinessClass(chosen);
}
