#include "platform/libraries/DrugPicker.h"

#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/PickListDialog.h"

namespace {

// "The code or the name starts with the text" (letter case aside, typed
// wildcards themselves), through the two prefix indexes; no condition for
// an empty text, which every row matches.
QString codeOrName(const db::Dialect& d, const QString& text, const QString& code, const QString& name,
                   db::Params& params) {
    if (text.isEmpty()) return QString();
    params << db::prefixPattern(text) << db::prefixPattern(text);
    return QStringLiteral(" AND (%1 OR %2)").arg(db::startsWith(d, name), db::startsWith(d, code));
}

}  // namespace

db::Recordset DrugPicker::findGenerics(db::Connection& c, const QString& search) {
    db::Params params;
    const QString where = codeOrName(c.dialect(), search.trimmed(), QStringLiteral("GenericID"),
                                     QStringLiteral("GenericName"), params);
    return c.query(QStringLiteral("SELECT GenericID AS \"Code\", GenericName AS \"Generic Name\" "
                                  "FROM Inventory.tbInvGeneric WHERE 1 = 1%1 ORDER BY %2, GenericID LIMIT %3")
                       .arg(where, db::prefixOrder(c.dialect(), QStringLiteral("GenericName")))
                       .arg(kListRows),
                   params);
}

db::Recordset DrugPicker::findItems(db::Connection& c, const QString& search, const QString& location,
                                    const QString& genericCode) {
    db::Params params{location};
    QString where;
    if (!genericCode.isEmpty()) {
        where = QStringLiteral(" AND ") + db::codeEquals(QStringLiteral("m.GenericID"));
        params << genericCode;
    }
    where += codeOrName(c.dialect(), search.trimmed(), QStringLiteral("m.ItemID"),
                        QStringLiteral("m.ItemName"), params);
    // The items first, in the order of the name's prefix index, so that the
    // first page is read and not the whole formulary (SQLite keeps a CROSS
    // JOIN's order as written; a server with statistics plans it as any
    // join).
    return c.query(
        QStringLiteral("SELECT m.ItemID AS \"Code\", m.ItemName AS \"Drug Name\", m.Description AS "
                       "\"Description\", i.StockOnHand AS \"Stock\" FROM Inventory.tbInvMaster m "
                       "CROSS JOIN Inventory.tbInvent i WHERE i.ItemID = m.ItemID AND i.LocationID = ? "
                       "AND COALESCE(m.Status, 0) <> 1%1 ORDER BY %2, m.Description, m.ItemID LIMIT %3")
            .arg(where, db::prefixOrder(c.dialect(), QStringLiteral("m.ItemName")))
            .arg(kListRows),
        params);
}

QString DrugPicker::ShowList() {
    if (mode_ == Mode::ByBrand) return ShowList(QString());
    db::Connection& c = db();
    PickListDialog list(QStringLiteral("frmDrugList"), QStringLiteral("Generic Names"),
                        [&c](const QString& text) { return findGenerics(c, text); });
    return list.pick();
}

QString DrugPicker::ShowList(const QString& search, const QVariant&, const QString* location,
                             const QString& genericCode) {
    db::Connection& c = db();
    const QString at = location ? location->trimmed() : DrugRecord::defaultLocation();
    const QString generic = genericCode.trimmed();
    PickListDialog list(QStringLiteral("frmDrugList"), QStringLiteral("Drugs"),
                        [&c, at, generic](const QString& text) { return findItems(c, text, at, generic); });
    list.Search = search.trimmed();
    return list.pick();
}
