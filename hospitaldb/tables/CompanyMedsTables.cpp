#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// The company-medicine record: one row for each line charged to a client
// company's patient on the company screens, with the list cost, the unit
// price it was charged at and the mark-up typed for the slip (as the
// pharmacist typed it).  The company's billing reads it by slip.
void addCompanyMedsTables(Schema& s) {
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaCompanyMeds"))
        .identity(QStringLiteral("CompanyMedsID"))
        .text(QStringLiteral("RefNum"), 20)
        .text(QStringLiteral("HospNum"), 20)
        .text(QStringLiteral("IdNum"), 20)
        .text(QStringLiteral("ItemID"), 20)
        .money(QStringLiteral("UnitPrice"))
        .dbl(QStringLiteral("Quantity"))
        .money(QStringLiteral("Amount"))
        .text(QStringLiteral("MarkUp"), 20)
        .money(QStringLiteral("ListCost"))
        .index({QStringLiteral("RefNum")});
}

}  // namespace hospitaldb::tables
