#include "posting/ChargeSlipPosting.h"

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Retry.h"

namespace posting {

QString PostChargeSlip(db::Connection& c, const ChargeSlipPosting& slip) {
    if (c.transactionDepth() > 0)
        throw AppError(QString(), QStringLiteral("A charge slip is posted in a transaction of its own."));
    return db::retryOnConflict(c, [&] {
        db::Transaction tx(c);
        QString number;
        if (!slip.lines.isEmpty()) {
            if (slip.ownNumber) number = slip.ownNumber();
            if (number.isEmpty()) number = db::claimNumber(c, slip.counter, slip.isUsed);
            c.noteDocument(number);
        }
        for (int i = 0; i < slip.lines.size(); ++i) {
            StockCardPosting line = slip.lines.at(i);
            line.refNum = number;
            c.call(kAppendStockCard, line.values());
            if (slip.afterLine) slip.afterLine(i, number);
            if (!slip.approver.isEmpty() || slip.emptyApprover)
                c.execute(
                    QStringLiteral(
                        "UPDATE Inventory.tbInvStockcard SET VerifyID = ? WHERE RefNum = ? AND ItemID = ?"),
                    {slip.approver.isEmpty() ? QStringLiteral("") : slip.approver, number, line.itemId});
        }
        if (slip.afterLines) slip.afterLines(number);
        tx.commit();
        return number;
    });
}

QString ChangedSlipNumberMessage(const QString& shown, const QString& posted) {
    const QString before = vb::Trim(shown), after = vb::Trim(posted);
    if (before.isEmpty() || after.isEmpty() || before == after) return QString();
    if (vb::IsNumeric(before) && vb::IsNumeric(after) && vb::Val(before) == vb::Val(after)) return QString();
    return QStringLiteral("Charge slip # %1 was taken by another workstation.  These lines were saved under "
                          "charge slip # %2.")
        .arg(before, after);
}

}  // namespace posting
