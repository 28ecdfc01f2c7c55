#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// Items, their stock and prices per location, and the stock card.  Item
// codes are 20 wide everywhere: the charge grids take codes of up to 20
// characters.
void addInventoryTables(Schema& s) {
    // One row per item.  ClassID "A", "B", "C" are medicines; Status 1 is
    // an inactive item.  MedicareType holds both kinds of code the program
    // reads: "N" not covered by Medicare, "3" a supply.  GenericID is the
    // number the generic pickers answer; it never looks like an item code.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbInvMaster"))
        .text(QStringLiteral("ItemID"), 20)
        .notNull()
        .text(QStringLiteral("ItemName"), 100)
        .text(QStringLiteral("Description"), 200)
        .text(QStringLiteral("GenericID"), 20)
        .text(QStringLiteral("Barcode"), 30)
        .text(QStringLiteral("ClassID"), 2)
        .smallInt(QStringLiteral("Status"))
        .flag(QStringLiteral("IsSeniorDiscounted"))
        .flag(QStringLiteral("isMDRP"))
        .text(QStringLiteral("MedicareType"), 1)
        .money(QStringLiteral("ListCost"))
        .text(QStringLiteral("AntiBioticClassID"), 2)
        .text(QStringLiteral("OralOrInjectible"), 1)
        .text(QStringLiteral("SupplierID"), 10)
        .key({QStringLiteral("ItemID")})
        .codeKey(QStringLiteral("ItemID"))
        .codeIndex(QStringLiteral("Barcode"))
        .codeIndex(QStringLiteral("GenericID"))
        // The drug pickers search by the start of the name or the code.
        .prefixIndex(QStringLiteral("ItemName"), {QStringLiteral("Description")})
        .prefixIndex(QStringLiteral("ItemID"));

    // An item at a location: "20" main pharmacy, "186" satellite.  The fixed
    // prices and the price lists (GSIS members, foundation, HMO) are kept at
    // the main pharmacy, where every look-up reads them.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbInvent"))
        .text(QStringLiteral("ItemID"), 20)
        .notNull()
        .text(QStringLiteral("LocationID"), 10)
        .notNull()
        .dbl(QStringLiteral("StockOnHand"))
        .money(QStringLiteral("SellingPriceIn"))
        .money(QStringLiteral("SellingPriceOut"))
        .money(QStringLiteral("AverageCost"))
        .money(QStringLiteral("RateA"))
        .money(QStringLiteral("RateB"))
        .dbl(QStringLiteral("MarkupIn"))
        .dbl(QStringLiteral("MarkupOut"))
        .money(QStringLiteral("FixedPrice"))
        .money(QStringLiteral("FixedCharge"))
        .money(QStringLiteral("FixedEmp"))
        .money(QStringLiteral("GSISAmount"))
        .money(QStringLiteral("TeskariPrice"))
        .money(QStringLiteral("HMOPrice"))
        .key({QStringLiteral("ItemID"), QStringLiteral("LocationID")});

    // The stock card: one row per posted line, charges, returns,
    // corrections, unit doses, take-home medicines and cash sales alike.
    // RefNum is the charge slip (for a return line the slip the item was
    // issued under; for a cash sale the receipt); CreditMemoNum carries the
    // credit-memo and adjustment-slip numbers, which therefore never share a
    // text.  Quantity and Amount are kept as posted; DocKind (2 credit memo,
    // 3 adjustment) tells returned and adjusted lines from issued ones.
    // The posting stores every value it is given in a column of its own, so
    // no column changes meaning with the caller.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbInvStockcard"))
        .identity(QStringLiteral("StockCardID"))
        .text(QStringLiteral("HospNum"), 20)
        .text(QStringLiteral("IdNum"), 20)
        .text(QStringLiteral("ItemID"), 20)
        .notNull()
        .dateTime(QStringLiteral("TransDate"))
        .notNull()
        .text(QStringLiteral("RefNum"), 20)
        .dbl(QStringLiteral("Quantity"))
        .dbl(QStringLiteral("QtyIssued"))
        .money(QStringLiteral("Amount"))
        .money(QStringLiteral("UnitPrice"))
        .text(QStringLiteral("UserID"), 15)
        .text(QStringLiteral("DosageID"), 10)
        .text(QStringLiteral("DoctorID"), 20)
        .text(QStringLiteral("LocationID"), 10)
        .text(QStringLiteral("TargetLocationID"), 10)
        .text(QStringLiteral("RoomID"), 20)
        // The patient's station when the line was posted (slips print it).
        .text(QStringLiteral("StationID"), 10)
        .smallInt(QStringLiteral("Shift"))
        .text(QStringLiteral("DeptCode1"), 5)
        .text(QStringLiteral("DeptCode2"), 5)
        .text(QStringLiteral("TransCode"), 5)
        .text(QStringLiteral("TransType"), 5)
        .text(QStringLiteral("Remarks"))
        .text(QStringLiteral("RequestNum"), 20)
        .text(QStringLiteral("PatientType"), 1)
        // 1 nurse request or take-home, 2 unit dose.
        .smallInt(QStringLiteral("SourceKind"))
        .smallInt(QStringLiteral("DocKind"))
        .text(QStringLiteral("CreditMemoNum"), 20)
        .money(QStringLiteral("Discount"))
        .dbl(QStringLiteral("DiscountType"))
        // The item code the line was requested under, when a substitute was
        // issued.
        .text(QStringLiteral("OrigItemID"), 20)
        .text(QStringLiteral("ReceivedBy"), 15)
        .text(QStringLiteral("HostID"), 64)
        .text(QStringLiteral("AccountNum"), 20)
        .text(QStringLiteral("VerifyID"), 15)
        .flag(QStringLiteral("isDirectTransaction"))
        .text(QStringLiteral("CashIDnum"), 20)
        .index({QStringLiteral("RefNum"), QStringLiteral("ItemID")})
        .index({QStringLiteral("CreditMemoNum")})
        .index({QStringLiteral("IdNum"), QStringLiteral("ItemID"), QStringLiteral("TransDate")})
        .index({QStringLiteral("AccountNum"), QStringLiteral("TransDate")})
        // The period reports read a day, a month or a range of days.
        .index({QStringLiteral("TransDate")})
        // ... and one drug's lines of a period (its consumption and
        // distribution).
        .index({QStringLiteral("ItemID"), QStringLiteral("TransDate")})
        // ... and one dispenser's (the medicines posted by a dispenser, a
        // dispenser's distribution by drug).
        .index({QStringLiteral("UserID"), QStringLiteral("TransDate")})
        // ... and the returns (the medicines brought back in a month).
        .partialIndex({QStringLiteral("TransDate")}, QStringLiteral("DocKind = 2"))
        // ... and the cash lines (the replacements the cash reports count on
        // their day).
        .partialIndex({QStringLiteral("TransDate")}, QStringLiteral("CashIDnum IS NOT NULL"));

    // One row per document saved on a connection, written in the save's own
    // transaction under a token of its own: when the answer to the save's
    // COMMIT is lost with the connection, the token found afterwards says
    // the save landed (db::Transaction).  A connection removes its previous
    // row at its next save, so the table keeps about one row per
    // workstation.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbSaveOutcome"))
        .text(QStringLiteral("Token"), 36)
        .notNull()
        .text(QStringLiteral("Document"), 200)
        .text(QStringLiteral("HostID"), 64)
        .dateTime(QStringLiteral("SavedAt"))
        .key({QStringLiteral("Token")});
}

}  // namespace hospitaldb::tables
