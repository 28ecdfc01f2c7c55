#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// What reaches the pharmacy's small work queues besides the nurse requests:
// the medicines the stations send back under a credit memo, and the
// medicine packages that the hospital's package-request system asks for.
void addWorkQueueTables(Schema& s) {
    // One row per item a station sent back under a credit memo.  The
    // station fills the memo; the pharmacy confirms that it received it:
    // RecordStatus Null or '' while unconfirmed, "C" once confirmed, with
    // ProcessDate and ProcessBy.  The lists read a day of returns.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaCommunication"))
        .identity(QStringLiteral("CommunicationID"))
        .text(QStringLiteral("CreditMemo"), 20)
        .notNull()
        .text(QStringLiteral("ItemID"), 20)
        .notNull()
        .text(QStringLiteral("IdNum"), 20)
        .text(QStringLiteral("HospNum"), 20)
        // The charge slip the item was issued under.
        .text(QStringLiteral("ChargeSlip"), 20)
        .dbl(QStringLiteral("QtyIssued"))
        .dbl(QStringLiteral("QtyReturned"))
        .money(QStringLiteral("Amount"))
        .text(QStringLiteral("StationID"), 10)
        .dateTime(QStringLiteral("ReturnDate"))
        .text(QStringLiteral("ReturnedBy"), 80)
        .text(QStringLiteral("RecordStatus"), 1)
        .dateTime(QStringLiteral("ProcessDate"))
        .text(QStringLiteral("ProcessBy"), 15)
        .index({QStringLiteral("CreditMemo"), QStringLiteral("ItemID")})
        .index({QStringLiteral("ReturnDate")})
        .index({QStringLiteral("RecordStatus")});

    // One package request, keyed by the charge slip the package system gave
    // it.  RecordStatus Null or '' while pending, "P" once the pharmacy
    // processed it (ProcessDate, ProcessBy).
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaPackageRequest"))
        .text(QStringLiteral("ChargeSlip"), 20)
        .notNull()
        .text(QStringLiteral("RevenueID"), 2)
        .notNull()
        .text(QStringLiteral("PackageNum"), 20)
        .text(QStringLiteral("PackageName"), 100)
        .text(QStringLiteral("HospNum"), 20)
        .text(QStringLiteral("IdNum"), 20)
        .text(QStringLiteral("AccountNum"), 20)
        .dateTime(QStringLiteral("RequestDate"))
        .text(QStringLiteral("RequestedBy"), 80)
        .text(QStringLiteral("RecordStatus"), 1)
        .dateTime(QStringLiteral("ProcessDate"))
        .text(QStringLiteral("ProcessBy"), 15)
        .key({QStringLiteral("ChargeSlip")})
        .index({QStringLiteral("RevenueID"), QStringLiteral("RequestDate")})
        .index({QStringLiteral("RecordStatus")});

    // The items of a package request, with their state as the request's.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaPackageRequestDetail"))
        .text(QStringLiteral("ChargeSlip"), 20)
        .notNull()
        .text(QStringLiteral("ItemID"), 20)
        .notNull()
        .dbl(QStringLiteral("Quantity"))
        .money(QStringLiteral("Amount"))
        .text(QStringLiteral("RecordStatus"), 1)
        .key({QStringLiteral("ChargeSlip"), QStringLiteral("ItemID")});
}

}  // namespace hospitaldb::tables
