#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// What the main window's work queues read besides the requests: the
// standing unit-dose orders of the admitted patients and the pharmacist's
// prescription mark on an admission.
void addMainWindowTables(Schema& s) {
    // Standing unit-dose orders, one row per item a station ordered for an
    // admission.  RecordStatus Null or '' while the order stands, "R" once it
    // was discontinued (DiscDate, DiscBy).  Orders stay after discharge; the
    // lists ask for admitted patients.
    s.table(QStringLiteral("Station"), QStringLiteral("tbNurseUnitDose"))
        .text(QStringLiteral("OrderNum"), 20)
        .notNull()
        .text(QStringLiteral("IdNum"), 20)
        .notNull()
        .text(QStringLiteral("ItemID"), 20)
        .notNull()
        .text(QStringLiteral("DosageID"), 10)
        .dbl(QStringLiteral("Quantity"))
        .money(QStringLiteral("Amount"))
        .text(QStringLiteral("Remark"))
        .text(QStringLiteral("StationID"), 10)
        .dateTime(QStringLiteral("OrderDate"))
        .text(QStringLiteral("OrderedBy"), 80)
        .text(QStringLiteral("RecordStatus"), 1)
        .dateTime(QStringLiteral("DiscDate"))
        .text(QStringLiteral("DiscBy"), 15)
        .key({QStringLiteral("OrderNum")})
        .index({QStringLiteral("IdNum"), QStringLiteral("ItemID")});

    // The prescription (Rx) mark the pharmacist puts on an admission: a row
    // while the mark is on.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaRx"))
        .text(QStringLiteral("IdNum"), 20)
        .notNull()
        .text(QStringLiteral("MarkedBy"), 15)
        .dateTime(QStringLiteral("MarkDate"))
        .key({QStringLiteral("IdNum")});
}

}  // namespace hospitaldb::tables
