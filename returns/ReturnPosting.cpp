#include "returns/ReturnPosting.h"

#include <QMap>
#include <QStringList>
#include <algorithm>

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Retry.h"
#include "platform/db/ValueCheck.h"
#include "posting/ChargeSlipPosting.h"

namespace returns {

namespace {

enum class Kind { CreditMemo, AdjustmentSlip };

// The quantities are figures typed to a few decimals; a line that gives
// back exactly what is left must pass.
constexpr double kTolerance = 1e-9;

StockCardPosting stockCardLine(Kind kind, const ReturnDocument& d, const ReturnEntry& e,
                               const QString& number) {
    const bool out = d.screen == ReturnScreen::OutPatient;
    const bool memo = kind == Kind::CreditMemo;
    StockCardPosting p;
    p.hospNum = d.hospitalNumber;
    p.idNum = d.patientId;
    p.itemId = e.code;
    p.transDate = d.now;
    p.refNum = vb::Trim(e.chargeSlip);
    p.quantity = e.quantity;
    p.qtyIssued = e.qtyIssued;
    p.amount = e.amount;
    p.userId = d.employeeCode;
    p.doctorId = vb::Trim(d.doctorCode);
    p.locationId = d.locationId;
    p.roomId = out ? QStringLiteral("OPD") : d.roomNumber;
    p.shift = d.shift;
    if (memo) {
        p.deptCode1 = QStringLiteral("PC");
        p.deptCode2 = QStringLiteral("PC");
        p.transType = QStringLiteral("C");
    }
    if (out) p.patientType = QStringLiteral("O");
    p.docKind = memo ? 2 : 3;
    p.creditMemoNum = number;
    p.receivedBy = d.receivedBy;
    p.hostId = d.hostId;
    return p;
}

// The closing of the patient's late-charge permit: an in-patient who was
// discharged and reopened for late charges, an out-patient visit open for
// them.
void resetLateCharges(db::Connection& c, const ReturnSaveRules& rules, const ReturnDocument& d) {
    if (d.screen == ReturnScreen::InPatient) {
        if (rules.isDischarged(d.patientId) && rules.isIPChargeAllowed(d.patientId))
            db::Pipeline::write(
                c, QStringLiteral("UPDATE Patient_Data.tbPatient SET LateCharges = 0 WHERE IDNum = ?"),
                {d.patientId});
    } else if (rules.hasOPLateCharges(d.patientId)) {
        db::Pipeline::write(
            c, QStringLiteral("UPDATE Patient_Data.tbOutPatient SET LateCharges = 0 WHERE IDNum = ?"),
            {d.patientId});
    }
}

ReturnPostingResult post(Kind kind, db::Connection& c, const ReturnSaveRules& rules,
                         const ReturnDocument& d) {
    // Every value first: a refused one throws with nothing written.
    for (const ReturnEntry& e : d.entries) posting::CheckStockCardLine(stockCardLine(kind, d, e, QString()));
    static const db::ValueCheck print(QStringLiteral("Inventory.tbPharmaCMPrint"));
    static const db::ValueCheck card(QStringLiteral("Inventory.tbInvStockcard"));
    print.text(QStringLiteral("remarks"), QStringLiteral("Remarks"), d.remarks);
    card.text(QStringLiteral("approver"), QStringLiteral("VerifyID"), d.approver);
    ReturnPostingResult result;
    QList<ReturnEntry> found;
    for (const ReturnEntry& e : d.entries) {
        if (rules.holdsItem(e.code, d.locationId))
            found << e;
        else
            result.skippedRows << e.row;
    }
    if (found.isEmpty()) return result;

    const bool memo = kind == Kind::CreditMemo;
    const bool out = d.screen == ReturnScreen::OutPatient;
    return db::retryOnConflict(c, [&] {
        ReturnPostingResult posted = result;
        // Its statements sent together (db::Pipeline.h).
        db::Pipeline together(c);
        db::Transaction tx(c);
        double total = 0;
        for (const ReturnEntry& e : found) total += e.amount;
        c.describeSave(memo ? QStringLiteral("credit memo") : QStringLiteral("adjustment slip"),
                       QStringLiteral("%1 of %2 for %3")
                           .arg(memo ? QStringLiteral("a credit memo") : QStringLiteral("an adjustment slip"),
                                d.patientId, vb::Format(total, QStringLiteral("#,##0.00"))));
        // What each slip's item may still give back, its issued lines held
        // in one order by every save so that two saves never wait on each
        // other.
        QMap<QPair<QString, QString>, double> left;
        for (const ReturnEntry& e : found) left.insert({vb::Trim(e.chargeSlip), vb::Trim(e.code)}, 0);
        if (rules.holdAllReturnable) {
            left = rules.holdAllReturnable(d.patientId, left.keys());
        } else {
            for (auto it = left.begin(); it != left.end(); ++it)
                it.value() = rules.holdReturnable(d.patientId, it.key().first, it.key().second);
        }
        for (const ReturnEntry& e : found) {
            double& rest = left[{vb::Trim(e.chargeSlip), vb::Trim(e.code)}];
            if (e.quantity > rest + kTolerance) {
                // Nothing of the save stays, the number included.
                posted.outcome = ReturnPostingResult::Outcome::MoreThanIssued;
                posted.refusedRow = e.row;
                posted.left = std::max(0.0, rest);
                return posted;
            }
            rest -= e.quantity;
        }
        // Then the number: the series' counter, which every other return of
        // the series needs, is held from here to the COMMIT.
        const QString number = vb::Trim(rules.takeNumber(memo));

        QVariantList lines;
        for (const ReturnEntry& e : found) lines << stockCardLine(kind, d, e, number).values();
        c.call(posting::kAppendStockCards, lines);
        // The in-patient screen records an approver only when there is
        // one; the out-patient screen writes what it has.
        for (const ReturnEntry& e : found)
            if (out || !d.approver.isEmpty())
                db::Pipeline::write(
                    c,
                    QStringLiteral("UPDATE Inventory.tbInvStockcard SET VerifyID = ? WHERE RefNum = ? "
                                   "AND ItemID = ? AND CreditMemoNum = ?"),
                    {d.approver, vb::Trim(e.chargeSlip), vb::Trim(e.code), number});
        resetLateCharges(c, rules, d);
        if (!d.remarks.isEmpty()) {
            db::Pipeline::write(
                c, QStringLiteral("UPDATE Inventory.tbInvStockcard SET Remarks = ? WHERE CreditMemoNum = ?"),
                {d.remarks, number});
            db::Pipeline::write(
                c, QStringLiteral("UPDATE Inventory.tbPharmaCMPrint SET Remarks = ? WHERE RefNum = ?"),
                {d.remarks, number});
        }
        tx.commit();
        posted.outcome = ReturnPostingResult::Outcome::Posted;
        posted.number = number;
        return posted;
    });
}

}  // namespace

ReturnPostingResult PostCreditMemo(db::Connection& c, const ReturnSaveRules& rules,
                                   const ReturnDocument& document) {
    return post(Kind::CreditMemo, c, rules, document);
}

ReturnPostingResult PostAdjustmentSlip(db::Connection& c, const ReturnSaveRules& rules,
                                       const ReturnDocument& document) {
    return post(Kind::AdjustmentSlip, c, rules, document);
}

bool isSaveInStockcard(db::Connection& c, const QString& CreditMemoNum, const QString& patientId) {
    return !c.query(QStringLiteral("SELECT Amount FROM Inventory.tbInvStockcard WHERE CreditMemoNum = ? "
                                   "AND IdNum = ? LIMIT 1"),
                    {vb::Trim(CreditMemoNum), vb::Trim(patientId)})
                .eof();
}

QString LeftToGiveBackMessage(int row, double left, const QString& code, const QString& chargeSlip) {
    return QStringLiteral(
               "Line %1: only %2 of %3 under charge slip %4 is left to give back; the rest was "
               "already returned or corrected.")
        .arg(QString::number(row), vb::CStr(left), vb::Trim(code), vb::Trim(chargeSlip));
}

QString SkippedLinesMessage(const QList<int>& rows) {
    QStringList lines;
    for (int r : rows) lines << QString::number(r);
    return QStringLiteral(
               "The items of these lines are not found at this location and were not saved: "
               "line ") +
           lines.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString ReturnSlipFile(ReturnScreen screen, qint16 mode) {
    if (screen == ReturnScreen::InPatient)
        return mode == 1 ? QStringLiteral("CMSlip.rpt") : QStringLiteral("AdjustSlip.rpt");
    return mode == 1 ? QStringLiteral("OPDCMSlip.rpt") : QStringLiteral("OPDAdjustSlip.rpt");
}

QList<QPair<QString, QVariant>> ReturnSlipValues(ReturnScreen screen, const ReturnSlipHeader& h) {
    QList<QPair<QString, QVariant>> values{
        {QStringLiteral("NAME"), vb::Trim(h.name)},
        {QStringLiteral("ADMNUM"), vb::Trim(h.patientId)},
        {QStringLiteral("HOSPNUM"), vb::Trim(h.hospitalNumber)},
        {QStringLiteral("RECEIVED"), vb::Trim(h.employeeName)},
        {QStringLiteral("ENCODER"), vb::Trim(h.employeeName)},
        {QStringLiteral("INPUTUSERID"), vb::Trim(h.hostId)},
        {QStringLiteral("REFNUM"), vb::Trim(h.number)},
        {QStringLiteral("HOSPITALNAME"), h.hospitalName},
        {QStringLiteral("HOSPITALADDRESS"), h.hospitalAddress},
        {QStringLiteral("POSITION"), h.position},
    };
    if (screen == ReturnScreen::InPatient) values.insert(2, {QStringLiteral("ROOM"), vb::Trim(h.room)});
    return values;
}

}  // namespace returns
