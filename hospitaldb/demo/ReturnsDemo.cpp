#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

// The credit-memo and adjustment-slip counters stand past the numbers the
// posted medicines of fillPostedMedicines already carry (CM000105,
// AS000044).  The issued lines there and in fillPostings are what the
// return screens take back: Juan Dela Cruz's slip 0012001 (26001001), Rosario
// Fernandez's losartan (26002002B, open for late charges) and Eduardo
// Ramos's antibiotics of today (26002001B).
void fillReturns(db::Connection& c, const Options&) {
    c.execute(QStringLiteral(
                  "INSERT INTO Inventory.tbPharmaCounter (CounterName, CounterValue) VALUES (?, ?), (?, ?)"),
              {QStringLiteral("CreditMemo"), 106, QStringLiteral("AdjustmentSlip"), 45});
}

}  // namespace hospitaldb::demo
