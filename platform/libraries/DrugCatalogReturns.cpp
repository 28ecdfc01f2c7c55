// The drug library's members that taking medicines back uses: what was
// issued to a patient, and the stock-card posting.

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DrugCatalog.h"

double DrugRecord::QuantityIssued(const QString& idnum, const QString& code) {
    const QVariant sum = catalog_.db().scalar(
        QStringLiteral("SELECT SUM(Quantity) FROM Inventory.tbInvStockcard WHERE IdNum = ? AND ItemID = ? "
                       "AND COALESCE(DocKind, 0) NOT IN (2, 3)"),
        {vb::Trim(idnum), vb::Trim(code)});
    return sum.isNull() ? 0 : sum.toDouble();
}

void DrugRecord::AppendStockCard(const StockCardPosting& line) {
    catalog_.db().call(QStringLiteral("Inventory.Drug_AppendStockCard"), line.values());
}
