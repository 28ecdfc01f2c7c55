/*
 * Describes the pharmacy's document number series as db::NumberCounter values, and reads or
 * advances the counters behind them. A public method builds the description of its series and
 * hands it to current() or update(), which take the table, column and key names for their SQL from
 * it, so a series is defined in one place. Reading writes nothing: until the counter is advanced,
 * a second reader gets the same number.
 */
#include "platform/libraries/DocumentCounters.h"

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"

namespace {

db::NumberCounter series(const QString& name, const QString& prefix, const QString& kind) {
    db::NumberCounter n;
    n.kind = kind;
    n.table = QStringLiteral("Inventory.tbPharmaCounter");
    n.valueColumn = QStringLiteral("CounterValue");
    n.keyColumn = QStringLiteral("CounterName");
    n.key = name;
    n.firstValue = 1;
    // The prefix is captured by value because the function outlives this call. With prefix "CM"
    // the value 106 becomes "CM000106".
    n.format = [prefix](qint64 value) {
        return prefix + vb::Format(double(value), QStringLiteral("000000"));
    };
    // Credit memos and adjustment slips share the stock card's column.
    n.usedSql = QStringLiteral("SELECT IdNum FROM Inventory.tbInvStockcard WHERE CreditMemoNum = ? LIMIT 1");
    return n;
}

// Credit memos and adjustment slips share the stock card's one column: a
// number is taken once a line carries it, whichever document it is.
const QString kCreditMemoUsed =
    QStringLiteral("SELECT IdNum FROM Inventory.tbInvStockcard WHERE CreditMemoNum = ? LIMIT 1");

}  // namespace

// Seven digits, no prefix: the numbers the hospital's slips have always
// carried.
db::NumberCounter DocumentCounters::dispensingChargeSlipCounter() {
    db::NumberCounter n =
        series(QStringLiteral("DispensingChargeSlip"), QString(), QStringLiteral("charge slip"));
    // Replaces the six-digit format that series() set: 12100 becomes "0012100".
    n.format = [](qint64 value) { return vb::Format(double(value), QStringLiteral("0000000")); };
    // A charge slip's number stands in RefNum, so the check on CreditMemoNum that series() set
    // must be replaced as well.
    n.usedSql = kChargeSlipUsedSql;
    return n;
}

db::NumberCounter DocumentCounters::creditMemoCounter() {
    db::NumberCounter n =
        series(QStringLiteral("CreditMemo"), QStringLiteral("CM"), QStringLiteral("credit memo"));
    n.usedSql = kCreditMemoUsed;
    return n;
}

db::NumberCounter DocumentCounters::adjustmentSlipCounter() {
    db::NumberCounter n =
        series(QStringLiteral("AdjustmentSlip"), QStringLiteral("AS"), QStringLiteral("adjustment slip"));
    n.usedSql = kCreditMemoUsed;
    return n;
}

QString DocumentCounters::CurrentDispensingChargeSlip() {
    return current(dispensingChargeSlipCounter());
}

QString DocumentCounters::CurrentCreditMemo() {
    return current(creditMemoCounter());
}

QString DocumentCounters::CurrentAdjustmentSlip() {
    return current(adjustmentSlipCounter());
}

void DocumentCounters::UpdateDispensingChargeSlip() {
    update(dispensingChargeSlipCounter());
}

void DocumentCounters::UpdateCreditMemo() {
    update(creditMemoCounter());
}

void DocumentCounters::UpdateAdjustmentSlip() {
    update(adjustmentSlipCounter());
}

QString DocumentCounters::current(const db::NumberCounter& n) {
    // A null answer counts as firstValue, and a smaller stored value is raised to it: null or 0
    // gives 1, 106 gives 106.
    const QVariant value = connection_().scalar(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(n.valueColumn, n.table, n.keyColumn), {n.key});
    return n.text(value.isNull() ? n.firstValue : qMax(value.toLongLong(), n.firstValue));
}

void DocumentCounters::update(const db::NumberCounter& n) {
    db::Connection& c = connection_();
    db::Transaction tx(c);
    // Makes sure the UPDATE below has a row to change. An existing row is left as it is, and a new
    // one holds NULL, which current() reads as the first value.
    c.execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, NULL) ON CONFLICT (%2) DO NOTHING")
                  .arg(n.table, n.keyColumn, n.valueColumn),
              {n.key});
    // A NULL counter goes from 1 to 2, past the number current() showed for it; 106 goes to 107.
    // The database does the sum, so no value read earlier is written back.
    c.execute(QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, ?) + 1 WHERE %3 = ?")
                  .arg(n.table, n.valueColumn, n.keyColumn),
              {n.firstValue, n.key});
    tx.commit();
}
