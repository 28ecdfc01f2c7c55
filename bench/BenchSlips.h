#pragma once

// Items of the benches' own and an out-patient slip of them, for the
// benches that time a charge save.

#include <QString>

#include "platform/db/Connection.h"
#include "posting/ManualChargePosting.h"

namespace bench {

// The code of bench item i: `prefix` and four digits ("B0007").
inline QString itemCode(const QString& prefix, int i) {
    return prefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
}

// `count` tablets coded by itemCode(prefix, i), each with `stock` on hand
// at the pharmacy (location 20) at 12.50.
inline void addItems(db::Connection& c, const QString& prefix, int count, qint64 stock) {
    db::Transaction tx(c);
    for (int i = 0; i < count; ++i) {
        c.execute(QStringLiteral("INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, Description, Status) "
                                 "VALUES (?, ?, '500 mg', 0)"),
                  {itemCode(prefix, i), QStringLiteral("Item %1").arg(i)});
        c.execute(QStringLiteral("INSERT INTO Inventory.tbInvent (ItemID, LocationID, StockOnHand, "
                                 "SellingPriceIn, SellingPriceOut) VALUES (?, '20', ?, 12.5, 12.5)"),
                  {itemCode(prefix, i), stock});
    }
    tx.commit();
}

// An out-patient slip of 2 of each of those items, TID.
inline posting::ChargeLines outPatientSlip(const QString& prefix, int count) {
    posting::ChargeLines lines = posting::MakeChargeLines(posting::ChargeScreen::OutPatient, count);
    for (int i = 0; i < count; ++i) {
        posting::ChargeLine& l = lines.line(i + 1);
        l.code = itemCode(prefix, i);
        l.dosage = QStringLiteral("TID");
        l.stock = 1000;
        l.unitPrice = 12.5;
        l.quantity = 2;
        l.amount = 25;
    }
    return lines;
}

}  // namespace bench
