#include "platform/libraries/DocumentCounters.h"

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"

namespace {

const QString kCreditMemo = QStringLiteral("CreditMemo");
const QString kAdjustmentSlip = QStringLiteral("AdjustmentSlip");

}  // namespace

QString DocumentCounters::creditMemoText(qint64 counter) {
    return QStringLiteral("CM") + vb::Format(double(counter), QStringLiteral("000000"));
}

QString DocumentCounters::adjustmentSlipText(qint64 counter) {
    return QStringLiteral("AS") + vb::Format(double(counter), QStringLiteral("000000"));
}

QString DocumentCounters::CurrentCreditMemo() {
    return current(kCreditMemo, &DocumentCounters::creditMemoText);
}

QString DocumentCounters::CurrentAdjustmentSlip() {
    return current(kAdjustmentSlip, &DocumentCounters::adjustmentSlipText);
}

void DocumentCounters::UpdateCreditMemo() {
    update(kCreditMemo);
}

void DocumentCounters::UpdateAdjustmentSlip() {
    update(kAdjustmentSlip);
}

void DocumentCounters::HoldCreditMemo() {
    hold(kCreditMemo);
}

void DocumentCounters::HoldAdjustmentSlip() {
    hold(kAdjustmentSlip);
}

QString DocumentCounters::current(const QString& counter, QString (*text)(qint64)) {
    const QVariant value = connection_().scalar(
        QStringLiteral("SELECT CounterValue FROM Inventory.tbPharmaCounter WHERE CounterName = ?"),
        {counter});
    return text(value.isNull() ? 1 : value.toLongLong());
}

void DocumentCounters::ensure(const QString& counter) {
    connection_().execute(QStringLiteral("INSERT INTO Inventory.tbPharmaCounter (CounterName, CounterValue) "
                                         "VALUES (?, 1) ON CONFLICT DO NOTHING"),
                          {counter});
}

void DocumentCounters::update(const QString& counter) {
    db::Connection& c = connection_();
    db::Transaction tx(c);
    ensure(counter);
    c.execute(QStringLiteral("UPDATE Inventory.tbPharmaCounter SET CounterValue = CounterValue + 1 "
                             "WHERE CounterName = ?"),
              {counter});
    tx.commit();
}

void DocumentCounters::hold(const QString& counter) {
    db::Connection& c = connection_();
    ensure(counter);
    c.query(QStringLiteral("SELECT CounterValue FROM Inventory.tbPharmaCounter WHERE CounterName = ?") +
                c.dialect().forUpdate(),
            {counter});
}
