#include "platform/libraries/DrugPicker.h"

#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/PickListDialog.h"

namespace {

// "The code or the name starts with the text" (letter case aside, typed
// wildcards themselves), through the two prefix indexes; no condition for
// an empty text, which every row matches.  Its values: searchedFor().
QString codeOrName(const db::Dialect& d, bool searched, const QString& code, const QString& name) {
    if (!searched) return QString();
    return QStringLiteral(" AND (%1 OR %2)").arg(db::startsWith(d, name), db::startsWith(d, code));
}

void searchedFor(const QString& text, db::Params& params) {
    if (text.isEmpty()) return;
    const QString pattern = db::prefixPattern(text);
    params << pattern << pattern;
}

}  // namespace

db::Recordset DrugPicker::findGenerics(db::Connection& c, const QString& search) {
    const auto statement = [](bool searched) {
        return db::StatementText([searched](const db::Dialect& d) {
            return QStringLiteral(
                       "SELECT GenericID AS \"Code\", GenericName AS \"Generic Name\" "
                       "FROM Inventory.tbInvGeneric WHERE 1 = 1%1 ORDER BY %2, GenericID LIMIT %3")
                .arg(codeOrName(d, searched, QStringLiteral("GenericID"), QStringLiteral("GenericName")),
                     db::prefixOrder(d, QStringLiteral("GenericName")))
                .arg(kListRows);
        });
    };
    // Every list, then a search.
    static const db::StatementText kSql[] = {statement(false), statement(true)};
    const QString text = search.trimmed();
    db::Params params;
    searchedFor(text, params);
    return c.query(kSql[!text.isEmpty()](c.dialect()), params);
}

db::Recordset DrugPicker::findItems(db::Connection& c, const QString& search, const QString& location,
                                    const QString& genericCode) {
    // The items first, in the order of the name's prefix index, so that the
    // first page is read and not the whole formulary (SQLite keeps a CROSS
    // JOIN's order as written; a server with statistics plans it as any
    // join).
    const auto statement = [](bool ofGeneric, bool searched) {
        return db::StatementText([=](const db::Dialect& d) {
            const QString where =
                (ofGeneric ? QStringLiteral(" AND ") + db::codeEquals(QStringLiteral("m.GenericID"))
                           : QString()) +
                codeOrName(d, searched, QStringLiteral("m.ItemID"), QStringLiteral("m.ItemName"));
            return QStringLiteral(
                       "SELECT m.ItemID AS \"Code\", m.ItemName AS \"Drug Name\", m.Description AS "
                       "\"Description\", i.StockOnHand AS \"Stock\" FROM Inventory.tbInvMaster m "
                       "CROSS JOIN Inventory.tbInvent i WHERE i.ItemID = m.ItemID AND i.LocationID = ? "
                       "AND COALESCE(m.Status, 0) <> 1%1 ORDER BY %2, m.Description, m.ItemID LIMIT %3")
                .arg(where, db::prefixOrder(d, QStringLiteral("m.ItemName")))
                .arg(kListRows);
        });
    };
    // [of one generic][searched]
    static const db::StatementText kSql[2][2] = {{statement(false, false), statement(false, true)},
                                                 {statement(true, false), statement(true, true)}};
    const QString text = search.trimmed();
    db::Params params{location};
    if (!genericCode.isEmpty()) params << genericCode;
    searchedFor(text, params);
    return c.query(kSql[!genericCode.isEmpty()][!text.isEmpty()](c.dialect()), params);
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
