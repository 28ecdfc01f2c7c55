#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// The drug library's document counters: one row per series, its next
// number ("CreditMemo", "AdjustmentSlip").  A save holds its series' row
// from the moment it takes a number until it ends.
void addReturnTables(Schema& s) {
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaCounter"))
        .text(QStringLiteral("CounterName"), 20)
        .notNull()
        .bigInt(QStringLiteral("CounterValue"))
        .notNull()
        .key({QStringLiteral("CounterName")});
}

}  // namespace hospitaldb::tables
