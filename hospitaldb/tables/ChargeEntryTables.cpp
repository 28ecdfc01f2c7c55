#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// What the manual charge screens read beside the item master.
void addChargeEntryTables(Schema& s) {
    // The rates of the discount lists of the charge screens: a rate may be
    // in the type A list, the type B list or both.  The type A rates other
    // than 20 are divisors (1.12 takes the 12% tax share off a price).
    // DiscountCode is the revenue-code prefix of the discount class.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaDiscounts"))
        .money(QStringLiteral("Discount"))
        .flag(QStringLiteral("TypeA"))
        .notNull()
        .defaultValue(QStringLiteral("0"))
        .flag(QStringLiteral("TypeB"))
        .notNull()
        .defaultValue(QStringLiteral("0"))
        .text(QStringLiteral("DiscountCode"), 2);
}

}  // namespace hospitaldb::tables
