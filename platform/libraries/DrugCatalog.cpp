#include "platform/libraries/DrugCatalog.h"

#include "platform/db/Connection.h"

bool DrugRecord::SearchDrug(const QString& code) {
    return SearchDrug(code, defaultLocation());
}

bool DrugRecord::SearchDrug(const QString& code, const QString& location) {
    db::Recordset rs = catalog_.db().query(
        QStringLiteral("SELECT m.ItemID, m.ItemName, m.Description, m.Status, m.IsSeniorDiscounted, "
                       "m.OralOrInjectible, m.Barcode, g.GenericName, i.StockOnHand, i.SellingPriceIn, "
                       "i.SellingPriceOut, i.AverageCost, i.RateA, i.RateB, i.MarkupIn, i.MarkupOut "
                       "FROM Inventory.tbInvMaster m JOIN Inventory.tbInvent i ON i.ItemID = m.ItemID "
                       "LEFT JOIN Inventory.tbInvGeneric g ON g.GenericID = m.GenericID "
                       "WHERE m.ItemID = ? AND i.LocationID = ?"),
        {code.trimmed(), location.trimmed()});
    if (rs.eof()) return false;
    DrugCode = rs.text(QStringLiteral("ItemID"));
    DrugName = rs.text(QStringLiteral("ItemName"));
    Description = rs.text(QStringLiteral("Description"));
    GenericName = rs.text(QStringLiteral("GenericName"));
    OralOrInjectible = rs.text(QStringLiteral("OralOrInjectible"));
    Status = rs.number(QStringLiteral("Status")) == 1 ? 1 : 0;
    SeniorCitizenDiscounted = rs.number(QStringLiteral("IsSeniorDiscounted")) != 0;
    Invent.StockOnHand = rs.number(QStringLiteral("StockOnHand"));
    Invent.SellingPriceIn = rs.number(QStringLiteral("SellingPriceIn"));
    Invent.SellingPriceOut = rs.number(QStringLiteral("SellingPriceOut"));
    Invent.AverageCost = rs.number(QStringLiteral("AverageCost"));
    Invent.RateA = rs.number(QStringLiteral("RateA"));
    Invent.RateB = rs.number(QStringLiteral("RateB"));
    Invent.MarkupIn = rs.number(QStringLiteral("MarkupIn"));
    Invent.MarkupOut = rs.number(QStringLiteral("MarkupOut"));
    Invent.barCode = rs.text(QStringLiteral("Barcode"));
    return true;
}
