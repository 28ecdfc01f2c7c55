#include "platform/libraries/DrugPicker.h"

#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/PickListDialog.h"

QString DrugPicker::ShowList() {
    if (mode_ == Mode::ByBrand) return ShowList(QString());
    db::Connection& c = db();
    PickListDialog list(
        QStringLiteral("frmDrugList"), QStringLiteral("Generic Names"), [&c](const QString& text) {
            const QString like = db::prefixPattern(text.trimmed());
            return c.query(QStringLiteral("SELECT GenericID AS \"Code\", GenericName AS \"Generic Name\" "
                                          "FROM Inventory.tbInvGeneric WHERE %1 OR %2 ORDER BY GenericName "
                                          "LIMIT %3")
                               .arg(db::startsWith(c.dialect(), QStringLiteral("GenericName")),
                                    db::startsWith(c.dialect(), QStringLiteral("GenericID")))
                               .arg(kListRows),
                           {like, like});
        });
    return list.pick();
}

QString DrugPicker::ShowList(const QString& search, const QVariant&, const QString* location,
                             const QString& genericCode) {
    db::Connection& c = db();
    const QString at = location ? location->trimmed() : DrugRecord::defaultLocation();
    const QString generic = genericCode.trimmed();
    PickListDialog list(
        QStringLiteral("frmDrugList"), QStringLiteral("Drugs"), [&c, at, generic](const QString& text) {
            const QString like = db::prefixPattern(text.trimmed());
            return c.query(
                QStringLiteral("SELECT m.ItemID AS \"Code\", m.ItemName AS \"Drug Name\", m.Description AS "
                               "\"Description\", i.StockOnHand AS \"Stock\" FROM Inventory.tbInvMaster m "
                               "JOIN Inventory.tbInvent i ON i.ItemID = m.ItemID AND i.LocationID = ? "
                               "WHERE COALESCE(m.Status, 0) <> 1 AND (COALESCE(?, '') = '' OR %1) AND "
                               "(%2 OR %3) ORDER BY m.ItemName, m.Description LIMIT %4")
                    .arg(db::codeEquals(QStringLiteral("m.GenericID")),
                         db::startsWith(c.dialect(), QStringLiteral("m.ItemName")),
                         db::startsWith(c.dialect(), QStringLiteral("m.ItemID")))
                    .arg(kListRows),
                {at, generic, generic, like, like});
        });
    list.Search = search.trimmed();
    return list.pick();
}
