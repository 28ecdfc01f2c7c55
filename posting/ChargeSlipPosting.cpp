#include "posting/ChargeSlipPosting.h"

#include <QRegularExpression>
#include <tuple>

#include "core/PostedFigures.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Retry.h"

namespace posting {

QString PostChargeSlip(db::Connection& c, const ChargeSlipPosting& slip) {
    for (const StockCardPosting& line : slip.lines) CheckStockCardLine(line, slip.sign);
    static const db::ValueCheck card(QStringLiteral("Inventory.tbInvStockcard"));
    card.text(QStringLiteral("approver"), QStringLiteral("VerifyID"), slip.approver);
    // A save of several slips is known by its first.
    const bool partOfSave = c.transactionDepth() > 0;
    const auto post = [&] {
        QString number;
        if (!slip.lines.isEmpty()) {
            if (slip.kind.isEmpty() && slip.description.isEmpty()) {
                double total = 0;
                for (const StockCardPosting& line : slip.lines) total += line.amount;
                c.describeSave(
                    QStringLiteral("charge slip"),
                    QStringLiteral("a charge slip of %1 for %2")
                        .arg(slip.lines.first().idNum, vb::Format(total, QStringLiteral("#,##0.00"))),
                    !partOfSave);
            } else {
                c.describeSave(slip.kind, slip.description, !partOfSave);
            }
            // The waiting work first (its rows are the slip's own), then the
            // number; the counter row held before both, so that saves of the
            // series take their turns there (db::holdCounter), all in one
            // round trip, and held from there to the COMMIT.
            if (slip.claim && !slip.ownNumber) db::holdCounter(c, slip.counter);
            if (slip.claim) slip.claim();
            if (slip.ownNumber) number = slip.ownNumber();
            if (number.isEmpty()) number = db::claimNumber(c, slip.counter, slip.isUsed);
            c.noteDocument(number, !partOfSave);
        }
        if (!slip.lines.isEmpty()) {
            QVariantList values;
            for (StockCardPosting line : slip.lines) {
                line.refNum = number;
                values << line.values();
            }
            c.call(kAppendStockCards, values);
        }
        for (int i = 0; i < slip.lines.size(); ++i) {
            if (slip.afterLine) slip.afterLine(i, number);
            if (!slip.approver.isEmpty() || slip.emptyApprover)
                db::Pipeline::write(
                    c,
                    QStringLiteral(
                        "UPDATE Inventory.tbInvStockcard SET VerifyID = ? WHERE RefNum = ? AND ItemID = ?"),
                    {slip.approver.isEmpty() ? QStringLiteral("") : slip.approver, number,
                     slip.lines.at(i).itemId});
        }
        if (slip.afterLines) slip.afterLines(number);
        return number;
    };
    if (partOfSave) return post();
    return db::retryOnConflict(c, [&] {
        db::Pipeline together(c);
        db::Transaction tx(c);
        const QString number = post();
        tx.commit();
        return number;
    });
}

namespace {

// "PH00000057" as the series' letters, the number and what follows it;
// nothing when the text holds no digits between letters.
std::optional<std::tuple<QString, qint64, QString>> numberParts(const QString& text) {
    static const QRegularExpression parts(QStringLiteral("^(\\D*)(\\d{1,18})(\\D*)$"));
    const QRegularExpressionMatch m = parts.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return std::make_tuple(m.captured(1), m.captured(2).toLongLong(), m.captured(3));
}

}  // namespace

QString ChangedNumberMessage(const QString& document, const QString& shown, const QString& posted) {
    const QString before = vb::Trim(shown), after = vb::Trim(posted);
    if (before.isEmpty() || before == kNumberAtNextSave || after.isEmpty() || before == after)
        return QString();
    const auto a = numberParts(before), b = numberParts(after);
    if (a && b && *a == *b) return QString();
    return QStringLiteral("%1 # %2 was taken by another workstation.  These lines were saved under %3 # %4.")
        .arg(document, before, document.toLower(), after);
}

QString ChangedSlipNumberMessage(const QString& shown, const QString& posted) {
    return ChangedNumberMessage(QStringLiteral("Charge slip"), shown, posted);
}

QString SavedUnderSlipMessage(const QString& posted) {
    return QStringLiteral("These lines were saved under charge slip # %1.").arg(vb::Trim(posted));
}

void LogStockChoice(db::Connection& c, const QString& choice, const QString& itemCode,
                    const QString& quantity, const QString& stock, const QString& employee) {
    if (choice.isEmpty()) return;
    c.call(QStringLiteral("Inventory..sp_Pharma_LogChoice"), {choice, itemCode, quantity, stock, employee});
}

double DiscountTaken(bool discounted, double amountBefore, double charged) {
    if (!discounted || amountBefore <= charged) return 0;
    return vb::RoundFormat(amountBefore - charged, 2);
}

void CheckStockCardLine(const StockCardPosting& p, db::Sign sign) {
    static const db::ValueCheck card(QStringLiteral("Inventory.tbInvStockcard"));
    const db::Bounds& quantity =
        sign == db::Sign::Any ? mdlMain::kLineQuantityEitherSign : mdlMain::kLineQuantity;
    // A returned or corrected line carries what its charge slip issued of
    // the item, which is a line's quantity; any other line carries none, or
    // its own quantity (a replacement's).
    const bool takesBack = p.docKind == 2 || p.docKind == 3;
    db::Bounds issued = quantity;
    issued.orZero = !takesBack;
    const db::Bounds& money = mdlMain::MoneyBounds(sign);
    mdlMain::CheckShift(p.shift);
    card.number(QStringLiteral("quantity"), QStringLiteral("Quantity"), p.quantity, quantity)
        .number(QStringLiteral("quantity issued"), QStringLiteral("QtyIssued"), p.qtyIssued, issued)
        .number(QStringLiteral("amount"), QStringLiteral("Amount"), p.amount, money)
        .number(QStringLiteral("discount"), QStringLiteral("Discount"), p.discount, money);
    // The posting keeps the unit price beside the amount.
    if (p.quantity != 0)
        card.number(QStringLiteral("unit price"), QStringLiteral("UnitPrice"), p.amount / p.quantity,
                    mdlMain::kUnitPriceOfLine);
    card.text(QStringLiteral("hospital number"), QStringLiteral("HospNum"), p.hospNum)
        .text(QStringLiteral("admission or visit number"), QStringLiteral("IdNum"), p.idNum)
        .text(QStringLiteral("item code"), QStringLiteral("ItemID"), p.itemId)
        .text(QStringLiteral("slip number"), QStringLiteral("RefNum"), p.refNum)
        .text(QStringLiteral("employee code"), QStringLiteral("UserID"), p.userId)
        .text(QStringLiteral("dosage"), QStringLiteral("DosageID"), p.dosageId)
        .text(QStringLiteral("doctor"), QStringLiteral("DoctorID"), p.doctorId)
        .text(QStringLiteral("location"), QStringLiteral("LocationID"), p.locationId)
        .text(QStringLiteral("target location"), QStringLiteral("TargetLocationID"), p.targetLocationId)
        .text(QStringLiteral("room"), QStringLiteral("RoomID"), p.roomId)
        .text(QStringLiteral("department code"), QStringLiteral("DeptCode1"), p.deptCode1)
        .text(QStringLiteral("department code"), QStringLiteral("DeptCode2"), p.deptCode2)
        .text(QStringLiteral("transaction code"), QStringLiteral("TransCode"), p.transCode)
        .text(QStringLiteral("transaction type"), QStringLiteral("TransType"), p.transType)
        .text(QStringLiteral("remarks"), QStringLiteral("Remarks"), p.remarks)
        .text(QStringLiteral("request number"), QStringLiteral("RequestNum"), p.requestNum)
        .text(QStringLiteral("patient type"), QStringLiteral("PatientType"), p.patientType)
        .text(QStringLiteral("credit memo number"), QStringLiteral("CreditMemoNum"), p.creditMemoNum)
        .text(QStringLiteral("requested item code"), QStringLiteral("OrigItemID"), p.origItemId)
        .text(QStringLiteral("received-by code"), QStringLiteral("ReceivedBy"), p.receivedBy)
        .text(QStringLiteral("workstation"), QStringLiteral("HostID"), p.hostId)
        .text(QStringLiteral("account number"), QStringLiteral("AccountNum"), p.accountNum);
}

}  // namespace posting
