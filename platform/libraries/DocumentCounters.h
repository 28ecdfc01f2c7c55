#pragma once

#include <QString>
#include <functional>

#include "platform/db/NumberCounter.h"

namespace db {
class Connection;
}

// The document counters of the drug library (Drug.Chargeslip): the next
// dispensing charge-slip number ("0012100", the slip of every charge but
// client XEF's, which numbers its slips per user), the next credit-memo
// number ("CM000106") and the next adjustment-slip number ("AS000045"), one
// row each of Inventory.tbPharmaCounter.  Credit memos and adjustment slips
// are stored on the stock card in one column, so their prefixes keep them
// apart.  Reading a number does not advance it.  A save takes its number
// on the series' counter (creditMemoCounter(), adjustmentSlipCounter():
// db::Save::numbers and take, or db::claimNumber), which moves the counter
// past it; a number a stock-card line already carries is passed over.
//
// A counter that was never advanced stands at 1.
// A charge slip's number is taken once a stock-card line carries it.
inline const QString kChargeSlipUsedSql =
    QStringLiteral("SELECT IdNum FROM Inventory.tbInvStockcard WHERE RefNum = ? LIMIT 1");

class DocumentCounters {
public:
    explicit DocumentCounters(std::function<db::Connection&()> connection)
        : connection_(std::move(connection)) {}

    QString CurrentDispensingChargeSlip();
    QString CurrentCreditMemo();
    QString CurrentAdjustmentSlip();
    void UpdateDispensingChargeSlip();
    void UpdateCreditMemo();
    void UpdateAdjustmentSlip();

    static db::NumberCounter dispensingChargeSlipCounter();
    static db::NumberCounter creditMemoCounter();
    static db::NumberCounter adjustmentSlipCounter();

private:
    QString current(const db::NumberCounter& counter);
    void update(const db::NumberCounter& counter);

    std::function<db::Connection&()> connection_;
};
