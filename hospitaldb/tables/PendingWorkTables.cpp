#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// Work that waits for the pharmacy besides the nurse requests: medicines the
// stations sent back, and the package requests of the outside package
// system.
void addPendingWorkTables(Schema& s) {
    // Credit-memo lines of medicines a station returned, one row per item of
    // a credit memo.  RecordStatus Null or '' until the pharmacy confirms
    // the memo's medicines were received, "C" from then on (ProcessDate,
    // ProcessBy).
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaCommunication"))
        .text(QStringLiteral("CreditMemo"), 20)
        .notNull()
        .text(QStringLiteral("ItemID"), 20)
        .notNull()
        .text(QStringLiteral("IDNum"), 20)
        .text(QStringLiteral("PatientName"), 80)
        .text(QStringLiteral("ChargeSlip"), 20)
        .text(QStringLiteral("Description"), 200)
        .dbl(QStringLiteral("QtyIssued"))
        .dbl(QStringLiteral("QtyReturned"))
        .money(QStringLiteral("Amount"))
        .text(QStringLiteral("StationID"), 10)
        .dateTime(QStringLiteral("ReturnedDate"))
        .text(QStringLiteral("ReturnedBy"), 80)
        .text(QStringLiteral("RecordStatus"), 1)
        .dateTime(QStringLiteral("ProcessDate"))
        .text(QStringLiteral("ProcessBy"), 15)
        .key({QStringLiteral("CreditMemo"), QStringLiteral("ItemID")})
        .index({QStringLiteral("RecordStatus")})
        .index({QStringLiteral("ReturnedDate")});

    // Package requests, one row per request (keyed by its charge slip),
    // addressed to a department.  Pending while ProcessDate is Null.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaPackageRequest"))
        .text(QStringLiteral("ChargeSlip"), 20)
        .notNull()
        .text(QStringLiteral("DepartmentID"), 2)
        .text(QStringLiteral("HospNum"), 20)
        .text(QStringLiteral("IDNum"), 20)
        .text(QStringLiteral("PatientName"), 80)
        .text(QStringLiteral("Company"), 80)
        .dateTime(QStringLiteral("TransDate"))
        .dateTime(QStringLiteral("ProcessDate"))
        .text(QStringLiteral("ProcessBy"), 15)
        .key({QStringLiteral("ChargeSlip")})
        .index({QStringLiteral("DepartmentID"), QStringLiteral("TransDate")});

    // The items of a package request.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaPackageRequestDetail"))
        .text(QStringLiteral("ChargeSlip"), 20)
        .notNull()
        .text(QStringLiteral("ItemID"), 20)
        .notNull()
        .text(QStringLiteral("ItemName"), 200)
        .dbl(QStringLiteral("Quantity"))
        .money(QStringLiteral("Amount"))
        .text(QStringLiteral("Status"), 20)
        .key({QStringLiteral("ChargeSlip"), QStringLiteral("ItemID")});
}

}  // namespace hospitaldb::tables
