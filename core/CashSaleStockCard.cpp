#include "core/CashSaleStockCard.h"

#include "platform/db/Connection.h"

namespace mdlMain {

QVariantList CashSaleStockCard::values() const {
    return {revenueCode,
            hospNum,
            idNum,
            itemId,
            transDate,
            revenueCode2,
            receiptNum,
            quantity,
            qtyIssued,
            amount,
            userId,
            remarks,
            cashMark,
            transType,
            encoder,
            locationId,
            targetLocationId,
            QStringLiteral("OP"),
            value19,
            requestNum,
            patientType,
            value22,
            sourceKind,
            discountLabel,
            discounted,
            patientName,
            invoiceRef,
            cashReportDate,
            shift,
            senior,
            discount,
            value32,
            doctorName};
}

void AppendStockCard(db::Connection& c, const CashSaleStockCard& line) {
    c.call(QStringLiteral("Inventory.dbo.Drug_AddStockCard"), line.values());
}

}  // namespace mdlMain
