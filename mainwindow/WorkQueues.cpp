/*
 * Reads and updates the discharge, credit memo and package request queues through the caller's
 * connection and keeps nothing between calls. Most functions pass their arguments by position to a
 * stored procedure, so their order must match the procedure's parameters. Credit memo confirmation
 * uses SQL of its own, inside a transaction, because it has to detect a memo that somebody else
 * has already taken.
 */
#include "mainwindow/WorkQueues.h"

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"

namespace mainwindow {

// ---- Discharge notices.

db::Recordset LoadDischargeNotices(db::Connection& c) {
    return c.call(QStringLiteral("INVENTORY..Pharma_LoadDischargeNotice"), {kPharmacy});
}

bool HasPendingRequests(db::Connection& c, const QString& IDNum) {
    const db::Recordset rs =
        c.call(QStringLiteral("Inventory..Pharma_CheckWithPending"), {vb::Trim(IDNum), kPharmacy});
    // No row means nothing pending; the count is tested first so that Total is read only from a
    // row that exists.
    return rs.recordCount() > 0 && rs.number(QStringLiteral("Total")) > 0;
}

db::Recordset LoadDischargeNoticePatient(db::Connection& c, const QString& IDNum) {
    return c.call(QStringLiteral("Inventory..Pharma_LoadDischargeNoticePatient"), {IDNum, kPharmacy});
}

// Each apostrophe becomes a backquote, so "patient's" is stored as "patient`s"; the length stays
// the same.
QString ClearanceRemarks(const QString& typed) {
    QString stored = typed;
    stored.replace(QLatin1Char('\''), QLatin1Char('`'));
    return stored;
}

// Converts the remarks itself, so callers pass them as typed. Converting twice would change
// nothing more.
void ClearPatientForDischarge(db::Connection& c, const QString& admission, const QString& employee,
                              const QString& typedRemarks) {
    c.call(QStringLiteral("Inventory..Pharma_ClearPatientForDischarge"),
           {admission, kPharmacy, employee, ClearanceRemarks(typedRemarks)});
}

// A value that yields no valid date gives an empty text.
QString GeneralDate(const QVariant& stored) {
    const QDateTime d = vb::fromDb(stored);
    return d.isValid() ? vb::FormatDate(d, QStringLiteral("General Date")) : QString();
}

// ---- Credit memos.

QString CreditMemoListTitle(int kind) {
    switch (kind) {
        case UnconfirmedMemos:
            return QStringLiteral("List of Unreturned Credit Memo by Station");
        case ConfirmedMemos:
            return QStringLiteral("List of Returned Credit Memo by Station");
        default:
            return QStringLiteral("Daily List of Credit Memo by Station");
    }
}

// The one day fills both the third and the fourth parameter.
db::Recordset CreditMemoLines(db::Connection& c, int kind, const QString& forDate, const QString& search) {
    return c.call(QStringLiteral("Inventory..Pharma_CreditMemoCommunication"),
                  {QString::number(kind), search, forDate, forDate});
}

// COALESCE makes a NULL status count as open; a plain comparison with '' would miss it. The answer
// can be outdated by the time the memo is confirmed, so ConfirmCreditMemo tests the status again.
bool IsUnconfirmedLine(db::Connection& c, const QString& creditMemo, const QString& itemId) {
    return c.query(
                QStringLiteral("SELECT CreditMemo FROM Inventory.tbPharmaCommunication WHERE CreditMemo = ? "
                               "AND ItemID = ? AND COALESCE(RecordStatus, '') = ''"),
                {creditMemo, itemId})
               .recordCount() > 0;
}

void ConfirmCreditMemo(db::Connection& c, const QString& creditMemo, const QString& employee) {
    // Receiving a memo confirms all of its lines together, each once.
    db::Transaction tx(c);
    // The status test is part of the UPDATE, so a line confirmed earlier keeps its first date and
    // employee. A memo with three open lines gives 3 here.
    const int confirmed = c.execute(
        QStringLiteral("UPDATE Inventory.tbPharmaCommunication SET RecordStatus = 'C', ProcessDate = ?, "
                       "ProcessBy = ? WHERE CreditMemo = ? AND COALESCE(RecordStatus, '') = ''"),
        {c.serverNow(), employee, creditMemo});
    // Zero means no open line was left. The latest confirmation is read to name who did it;
    // without a row or a name the message leaves out both employee and date. The exception leaves
    // before the commit.
    if (confirmed == 0) {
        const db::Recordset done =
            c.query(QStringLiteral(
                        "SELECT ProcessBy, ProcessDate FROM Inventory.tbPharmaCommunication WHERE CreditMemo "
                        "= ? ORDER BY ProcessDate DESC LIMIT 1"),
                    {creditMemo});
        const QString by = done.eof() ? QString() : vb::Trim(done.text(QStringLiteral("ProcessBy")));
        throw AppError(
            QString(),
            by.isEmpty() ? QStringLiteral("Credit memo %1 was already confirmed.").arg(creditMemo)
                         : QStringLiteral("Credit memo %1 was already confirmed by %2 on %3.")
                               .arg(creditMemo, by,
                                    vb::dateTimeText(vb::fromDb(done.field(QStringLiteral("ProcessDate"))))),
            dbErrWorkTaken);
    }
    tx.commit();
}

// Memo CM1, item 25, description Gauze gives "(CM1) 25-Gauze", with the rest on a second line.
QString AlreadyConfirmedMessage(const QString& creditMemo, const QString& itemId,
                                const QString& description) {
    return QStringLiteral("(") + creditMemo + QStringLiteral(") ") + itemId + QLatin1Char('-') + description +
           QStringLiteral(" \nis already confirmed.");
}

// ---- Package requests.

db::Recordset PackageRequestHeaders(db::Connection& c, const QString& day, const QString& pendingFlag,
                                    const QString& search) {
    return c.call(QStringLiteral("Pharma_GetVZRPRequest_Header"), {kPharmacy, day, pendingFlag, search});
}

db::Recordset PackageRequestDetails(db::Connection& c, const QString& chargeSlip,
                                    const QString& pendingFlag) {
    return c.call(QStringLiteral("Pharma_GetVZRPRequest_Details"), {chargeSlip, pendingFlag});
}

void ProcessPackageRequest(db::Connection& c, const QString& chargeSlip, const QString& employee) {
    c.call(QStringLiteral("Inventory..Pharma_GetVZRPRequest_Process"), {chargeSlip, employee, kPharmacy});
}

}  // namespace mainwindow
