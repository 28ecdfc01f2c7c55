/*
 * Turns one cash-sale line into the argument list of the stock-card procedure, checks its figures
 * and texts, and sends it. AppendStockCard checks nothing itself, so a caller runs
 * CheckCashSaleLine first, on each line of a sale before posting the first, if a refused line is
 * to leave nothing written. The connection is the caller's, and the call joins whatever
 * transaction is open on it.
 */
#include "core/CashSaleStockCard.h"

#include "core/PostedFigures.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/ValueCheck.h"

namespace mdlMain {

QVariantList CashSaleStockCard::values() const {
    // The values go by position, not by name: two neighbouring texts swapped here would still
    // compile, and each would reach the other's parameter.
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

void CheckCashSaleLine(const CashSaleStockCard& l) {
    static const db::ValueCheck line(QStringLiteral("Inventory.tbPharmaCashStockCard"));
    CheckShift(l.shift);
    line.number(QStringLiteral("quantity"), QStringLiteral("Quantity"), l.quantity, kLineQuantity)
        .number(QStringLiteral("amount"), QStringLiteral("Amount"), l.amount, kMoney)
        .number(QStringLiteral("discount"), QStringLiteral("Discount"), vb::Val(l.discount), kMoney)
        .text(QStringLiteral("buyer's name"), QStringLiteral("PatientName"), l.patientName)
        .text(QStringLiteral("doctor's name"), QStringLiteral("DoctorName"), l.doctorName)
        .text(QStringLiteral("discount label"), QStringLiteral("DiscountLabel"), l.discountLabel)
        .text(QStringLiteral("item code"), QStringLiteral("ItemID"), vb::Trim(l.itemId))
        .text(QStringLiteral("request number"), QStringLiteral("RequestNum"), vb::Trim(l.requestNum))
        .text(QStringLiteral("employee code"), QStringLiteral("UserID"), vb::Trim(l.userId))
        .text(QStringLiteral("location"), QStringLiteral("LocationID"), vb::Trim(l.locationId));
    static const db::ValueCheck card(QStringLiteral("Inventory.tbInvStockcard"));
    // The issued quantity takes the line's limits but may also be none: 0 passes here, while the
    // sold quantity above has to be at least 0.0001.
    db::Bounds issued = kLineQuantity;
    issued.orZero = true;
    card.number(QStringLiteral("quantity issued"), QStringLiteral("QtyIssued"), l.qtyIssued, issued)
        .text(QStringLiteral("remarks"), QStringLiteral("Remarks"), l.remarks);
    // The quotient can break the money limit when both figures pass: an amount of 5,000,000,000
    // for a quantity of 0.25 gives a unit price of 20,000,000,000, which is refused. The test for
    // zero keeps the division defined.
    if (l.quantity != 0)
        card.number(QStringLiteral("unit price"), QStringLiteral("UnitPrice"), l.amount / l.quantity,
                    kUnitPriceOfLine);
    // The cash day is kept as a date: a day that cannot be read would be
    // stored as none.
    if (!vb::parseDateText(l.cashReportDate).isValid())
        throw AppError(QString(), notADateMessage(QStringLiteral("cash report date"), l.cashReportDate));
}

void AppendStockCard(db::Connection& c, const CashSaleStockCard& line) {
    c.call(QStringLiteral("Inventory.dbo.Drug_AddStockCard"), line.values());
}

}  // namespace mdlMain
