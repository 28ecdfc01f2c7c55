#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// What the pharmacy takes back of its cash sales: the quantity of each sold
// line already taken back, and the cash credit advices.
void addCashAdjustmentTables(Schema& s) {
    // QtyReturned: how much of the sold line came back, by a credit advice or
    // a replacement.  A line is credited or replaced only while it stays
    // within the quantity sold; the saves test it in the same statement that
    // raises it, so two workstations cannot both take the last unit back.
    s.existing(QStringLiteral("Inventory"), QStringLiteral("tbPharmaCashStockCard"))
        .dbl(QStringLiteral("QtyReturned"))
        .notNull()
        .defaultValue(QStringLiteral("0"))
        // The cash sales one dispenser made in a period (the dispenser's
        // reports).
        .index({QStringLiteral("UserID"), QStringLiteral("TransDate")});
    // QtyCredited: how much of a line that a replacement gave (a cash line of
    // the stock card that is no sale's own) came back, by credit advices or
    // a later replacement, as QtyReturned counts it of a sold line; NULL
    // while nothing did.  Raised, as QtyReturned is, only while it stays
    // within the quantity given.
    s.existing(QStringLiteral("Inventory"), QStringLiteral("tbInvStockcard"))
        .dbl(QStringLiteral("QtyCredited"));

    // One row per credited line of a cash credit advice ("PH57"): the
    // receipt the line was paid on, the buyer, the item, its unit price, the
    // quantity returned and the amount, who made it and when.  CashLineID is
    // the sold line credited (Inventory.tbPharmaCashStockCard), StockCardID the
    // line a replacement gave that was credited (Inventory.tbInvStockcard).
    // Shift is the work shift of the session that made the advice, so that a
    // report of one shift counts it there; advices made before it was kept
    // have none.
    s.table(QStringLiteral("Billing"), QStringLiteral("tbCashCreditAdvise"))
        .identity(QStringLiteral("CreditAdviseID"))
        .text(QStringLiteral("DeptCode"), 2)
        .text(QStringLiteral("AdviseNo"), 20)
        .text(QStringLiteral("ORNumber"), 20)
        .text(QStringLiteral("Payee"), 100)
        .text(QStringLiteral("ItemID"), 20)
        .money(QStringLiteral("UnitPrice"))
        .dbl(QStringLiteral("Quantity"))
        .money(QStringLiteral("Amount"))
        .text(QStringLiteral("UserID"), 15)
        .integer(QStringLiteral("CashLineID"))
        .dateTime(QStringLiteral("TransDate"))
        .integer(QStringLiteral("StockCardID"))
        .smallInt(QStringLiteral("Shift"))
        .index({QStringLiteral("ORNumber"), QStringLiteral("AdviseNo")})
        .index({QStringLiteral("AdviseNo")})
        // The cash-sales reports: whether a sold line taken back was credited
        // (an advice names it) or replaced, and the advices of a day or a
        // period.
        .index({QStringLiteral("CashLineID")})
        .index({QStringLiteral("DeptCode"), QStringLiteral("TransDate")})
        // ... and whether a line a replacement gave was credited.
        .index({QStringLiteral("StockCardID")});
}

}  // namespace hospitaldb::tables
