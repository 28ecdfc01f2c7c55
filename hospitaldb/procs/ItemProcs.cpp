// Price lists, card discounts and item attributes.

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"

namespace hospitaldb::procs {

namespace {

// A price list kept on the item's row at a location; no row when the item
// has no price on that list there.
void priceList(db::ProcCall& call, const QString& column) {
    call.result =
        call.db.query(QStringLiteral("SELECT %1 FROM Inventory.tbInvent WHERE ItemID = ? AND LocationID = ? "
                                     "AND %1 IS NOT NULL")
                          .arg(column),
                      {key(call, 0), key(call, 1)});
}

}  // namespace

void registerItemProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // The GSIS members' price of the item at the location.  The hospital
    // keeps the members' list only: the third value (1, member) is the only
    // one the program sends.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetGSISAmount"), [](ProcCall& call) {
        if (call.count() > 2 && call.integer(2) != 1) return;
        priceList(call, QStringLiteral("GSISAmount"));
    });
    ProcedureRegistry::add(QStringLiteral("Inventory.PharmaCSR_GetTeskariPrice"),
                           [](ProcCall& call) { priceList(call, QStringLiteral("TeskariPrice")); });
    ProcedureRegistry::add(QStringLiteral("Inventory.PharmaCSR_GetHMOPrice"),
                           [](ProcCall& call) { priceList(call, QStringLiteral("HMOPrice")); });

    // The item's classification ("A", "B", "C" are medicines).
    ProcedureRegistry::add(
        QStringLiteral("Inventory.Pharma_GetDrugItemClassificationID"), [](ProcCall& call) {
            call.result = call.db.query(
                QStringLiteral(
                    "SELECT ClassID AS \"ItemClassificationID\" FROM Inventory.tbInvMaster WHERE ItemID = ?"),
                {key(call, 0)});
        });

    // The discount (per cent) a card of the type gives on the item.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetDiscountInfo"), [](ProcCall& call) {
        int type = 0;
        if (!cardType(call, 2, &type)) return;
        call.result =
            call.db.query(QStringLiteral("SELECT COALESCE(Discount, 0) AS Discount FROM "
                                         "Inventory.tbPharmaCardItem WHERE CardTypeID = ? AND ItemID = ?"),
                          {type, key(call, 1)});
    });

    // The quantity of the item the card may still buy this calendar month:
    // the card type's monthly allowance less what was assessed under the
    // card this month (revoked assessments not counted); 0 when used up.
    ProcedureRegistry::add(QStringLiteral("Inventory.sp_Pharma_CountPurchasedItem"), [](ProcCall& call) {
        int type = 0;
        if (!cardType(call, 2, &type)) return;
        const QString card = key(call, 0), item = key(call, 1);
        db::Recordset allowance =
            call.db.query(QStringLiteral("SELECT COALESCE(MonthlyLimit, 0) AS MonthlyLimit FROM "
                                         "Inventory.tbPharmaCardItem WHERE CardTypeID = ? AND "
                                         "ItemID = ?"),
                          {type, item});
        if (allowance.recordCount() == 0) return;
        const QDate today = call.now().date();
        const QDate first(today.year(), today.month(), 1);
        const QVariant bought = call.db.scalar(
            QStringLiteral(
                "SELECT COALESCE(SUM(Quantity), 0) FROM Billing.tbCashAssessment WHERE CardNum = ? AND "
                "ItemID = ? AND AssessDate >= ? AND AssessDate < ? AND COALESCE(Status, '') <> 'R'"),
            {card, item, dayStart(first), dayStart(first.addMonths(1))});
        const double left = allowance.number(QStringLiteral("MonthlyLimit")) - bought.toDouble();
        call.result = oneRow({QStringLiteral("Quantity")}, {left > 0 ? left : 0.0});
    });

    // The colour class ("1" to "5") of an antibiotic; no row for an item
    // that is none.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetAntiBioticClass"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT AntiBioticClassID FROM Inventory.tbInvMaster WHERE ItemID = ? "
                           "AND COALESCE(AntiBioticClassID, '') <> ''"),
            {key(call, 0)});
    });
}

}  // namespace hospitaldb::procs
