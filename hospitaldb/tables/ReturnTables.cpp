#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// The drug library's document counters: one row per series, its next
// number ("CreditMemo", "AdjustmentSlip"; Null or a missing row: 1).  A
// save holds its series' row from the moment it takes a number until it
// ends (db::claimNumber).
void addReturnTables(Schema& s) {
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaCounter"))
        .text(QStringLiteral("CounterName"), 20)
        .notNull()
        .bigInt(QStringLiteral("CounterValue"))
        .key({QStringLiteral("CounterName")});
}

}  // namespace hospitaldb::tables
