#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

// The cashier's series of the transcription sales, where the demo's earlier
// receipts leave off: the next official receipt PH00004513 (the cash sales
// and paid assessments of the demo carry PH00004501 to PH00004512), the
// next medicine invoice PH514 and the next non-medicine invoice SC319.  The
// transcribed orders the sales take up are the records' (fillRecords):
// admission 26001001 has two waiting, 26001007 and 26001005 one each.
void fillCashSales(db::Connection& c, const Options&) {
    const QString sql =
        QStringLiteral("INSERT INTO Inventory.tbPharmaCounter (CounterName, CounterValue) VALUES (?, ?)");
    c.execute(sql, {QStringLiteral("CashReceipt"), 4513});
    c.execute(sql, {QStringLiteral("CashMedicine"), 514});
    c.execute(sql, {QStringLiteral("CashNonMedicine"), 319});
}

}  // namespace hospitaldb::demo
