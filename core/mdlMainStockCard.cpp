// The stock card as the saving screens meet it outside the drug library:
// the cash-sale posting, the used-number checks with the number protocol,
// and the cancelling of request lines.

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/ui/MsgBox.h"

namespace mdlMain {

namespace {

bool hasRow(const db::Recordset& rs) {
    return rs.recordCount() > 0;
}

QString takeNumber(const char* name, bool (*isUsed)(const QString&), const db::NumberCounter& counter) {
    return db::sourced(QStringLiteral("mdlMain.") + QLatin1String(name),
                       [&] { return db::claimNumber(Db(), counter, isUsed); });
}

}  // namespace

void AppendStockCard(const CashSaleStockCard& l) {
    db::sourced(QStringLiteral("mdlMain.AppendStockCard"), [&] { AppendStockCard(Db(), l); });
}

bool IsChargeSlipUsed(const QString& RefNum) {
    const QString number = vb::Trim(RefNum);
    // Client XEF numbers slips per user and keeps its own check.
    if (gClientName == QLatin1String("XEF"))
        return hasRow(Db().call(QStringLiteral("Inventory.sp_Pharma_Validate_Chargeslip"), {number}));
    return hasRow(Db().query(
        QStringLiteral("SELECT IdNum FROM Inventory.tbInvStockcard WHERE RefNum = ? LIMIT 1"), {number}));
}

bool IsCreditMemoUsed(const QString& CMNum) {
    return hasRow(Db().query(
        QStringLiteral("SELECT IdNum FROM Inventory.tbInvStockcard WHERE CreditMemoNum = ? LIMIT 1"),
        {vb::Trim(CMNum)}));
}

QString TakeChargeSlipNumber(const db::NumberCounter& counter) {
    return takeNumber("TakeChargeSlipNumber", IsChargeSlipUsed, counter);
}

QString TakeCreditMemoNumber(const db::NumberCounter& counter) {
    return takeNumber("TakeCreditMemoNumber", IsCreditMemoUsed, counter);
}

CancelOutcome CancelNursingRequest(const QString& patient, const QString& department, const QString& item,
                                   const QString& user, qint16 kind, const QString& requestNumber) {
    // The kind goes with every call: a take-home screen of any client must
    // reach the take-home line, not a nurse request of the same item.
    QVariantList values{patient, department, item, user, int(kind)};
    if (!vb::Trim(requestNumber).isEmpty()) values.append(vb::Trim(requestNumber));
    try {
        const db::Recordset rs = Db().call(QStringLiteral("Inventory.Pharma_CancelNursingRequest"), values);
        return rs.recordCount() > 0 && rs.number(QStringLiteral("Cancelled")) > 0
                   ? CancelOutcome::Cancelled
                   : CancelOutcome::NothingOpen;
    } catch (const AppError& e) {
        ui::MsgBox(e.description(), ui::vbOKOnly, QStringLiteral("Message"));
        return CancelOutcome::Failed;
    }
}

}  // namespace mdlMain
