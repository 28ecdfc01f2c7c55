/*
 * Fills the discount table with five fixed rates, one INSERT for each.
 */
#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

// The discount rates the charge screens offer.
void fillChargeEntry(db::Connection& c, const Options&) {
    struct Rate {
        double discount;
        int typeA;
        int typeB;
        const char* code;
    };
    // The code alone does not identify a rate: CF stands at 5, 10 and 25, told apart by the
    // discount. The rows for 10 and 20 set both type flags.
    const Rate rates[] = {
        {1.12, 1, 0, "VT"}, {5, 0, 1, "CF"}, {10, 1, 1, "CF"}, {20, 1, 1, "SC"}, {25, 0, 1, "CF"},
    };
    for (const Rate& r : rates)
        c.execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaDiscounts (Discount, TypeA, TypeB, DiscountCode) "
                           "VALUES (?, ?, ?, ?)"),
            {r.discount, r.typeA, r.typeB, QString::fromLatin1(r.code)});
}

}  // namespace hospitaldb::demo
