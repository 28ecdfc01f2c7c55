#include "platform/libraries/DrugPicker.h"

#include "platform/db/Connection.h"
#include "platform/db/Like.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/PickListDialog.h"

QString DrugPicker::ShowList() {
    if (mode_ == Mode::ByBrand) return ShowList(QString());
    db::Connection& c = db();
    PickListDialog list(
        QStringLiteral("frmDrugList"), QStringLiteral("Generic Names"), [&c](const QString& text) {
            const QString like = db::likePrefix(text.trimmed());
            return c.query(
                QStringLiteral("SELECT GenericID AS \"Code\", GenericName AS \"Generic Name\" "
                               "FROM Inventory.tbInvGeneric WHERE upper(GenericName) LIKE upper(?) "
                               "ESCAPE '\\' OR GenericID LIKE ? ESCAPE '\\' ORDER BY GenericName LIMIT %1")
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
            const QString like = db::likePrefix(text.trimmed());
            return c.query(
                QStringLiteral(
                    "SELECT m.ItemID AS \"Code\", m.ItemName AS \"Drug Name\", m.Description AS "
                    "\"Description\", i.StockOnHand AS \"Stock\" FROM Inventory.tbInvMaster m "
                    "JOIN Inventory.tbInvent i ON i.ItemID = m.ItemID AND i.LocationID = ? "
                    "WHERE COALESCE(m.Status, 0) <> 1 AND (COALESCE(?, '') = '' OR m.GenericID = ?) AND "
                    "(upper(m.ItemName) LIKE upper(?) ESCAPE '\\' OR upper(m.ItemID) LIKE "
                    "upper(?) ESCAPE '\\') ORDER BY m.ItemName, m.Description LIMIT %1")
                    .arg(kListRows),
                {at, generic, generic, like, like});
        });
    list.Search = search.trimmed();
    return list.pick();
}
