#pragma once

#include <QString>
#include <functional>

namespace db {
class Connection;
}

// The document counters of the drug library (Drug.Chargeslip): the next
// credit-memo number ("CM000106") and the next adjustment-slip number
// ("AS000045").  Both series are stored on the stock card in one column, so
// their prefixes keep them apart.  Reading a number does not advance it; the
// saving screens advance the counter once the number is theirs.
//
// A counter that was never advanced stands at 1.
class DocumentCounters {
public:
    explicit DocumentCounters(std::function<db::Connection&()> connection)
        : connection_(std::move(connection)) {}

    QString CurrentCreditMemo();
    QString CurrentAdjustmentSlip();
    void UpdateCreditMemo();
    void UpdateAdjustmentSlip();

    // Inside a save's transaction: holds the counter's row until the save
    // ends, so that two workstations saving at once take their numbers one
    // after the other.  Call it before the first read of the save.
    void HoldCreditMemo();
    void HoldAdjustmentSlip();

    static QString creditMemoText(qint64 counter);
    static QString adjustmentSlipText(qint64 counter);

private:
    QString current(const QString& counter, QString (*text)(qint64));
    void update(const QString& counter);
    void hold(const QString& counter);
    void ensure(const QString& counter);

    std::function<db::Connection&()> connection_;
};
