/*
 * Saves a credit memo or an adjustment slip through one shared path, post, which the two public
 * functions enter with their Kind. Values are checked before the save opens; inside it the reads
 * are queued, sent together and judged, and only then are the writes issued. A line that gives
 * back too much can be found at two points: from the reads, where the result is simply returned,
 * or by the check among the writes, where an exception leaves db::save and is turned into the same
 * outcome. The remaining functions look up saved lines, word the messages and fill the printed
 * slip.
 */
#include "returns/ReturnPosting.h"

#include <QMap>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Save.h"
#include "platform/db/ValueCheck.h"
#include "posting/ChargeSlipPosting.h"

namespace returns {

namespace {

// Picks the number series, the stock-card codes and the wording; the order of the writes is the
// same for both.
enum class Kind { CreditMemo, AdjustmentSlip };

// The quantities are figures typed to a few decimals; a line that gives
// back exactly what is left must pass.
constexpr double kTolerance = 1e-9;

// Called twice for each posted entry: with an empty number for the value check, then with the
// number taken. Building both here keeps what was checked the same as what is posted, the number
// aside.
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
    // An adjustment slip leaves these three fields at the defaults of StockCardPosting, as an
    // in-patient leaves patientType below.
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

// Whether the save closes the patient's late-charge permit: an in-patient
// who was discharged and reopened for late charges, an out-patient visit
// open for them.
SaveAnswer<bool> lateChargesOpen(db::Save& save, const ReturnSaveRules& rules, const ReturnDocument& d) {
    if (d.screen == ReturnScreen::OutPatient) return rules.hasOPLateCharges(save, d.patientId);
    // Both questions are queued whatever the first one's answer will be, since no answer exists
    // until the reads are sent.
    const SaveAnswer<bool> discharged = rules.isDischarged(save, d.patientId);
    const SaveAnswer<bool> allowed = rules.isIPChargeAllowed(save, d.patientId);
    // Put together later, when the save calls it; calling discharged() here would come before
    // sendReads. The two answers are captured by value because they must outlive this function.
    return [discharged, allowed] { return discharged() && allowed(); };
}

// The one form of the key in the maps of this save. Trimming makes two lines that differ only in
// outer blanks share one balance.
SlipItem slipItemOf(const ReturnEntry& e) {
    return {vb::Trim(e.chargeSlip), vb::Trim(e.code)};
}

// The first of the entries that gives back more than its slip's item has
// left, the entries before it taken off first: its line and what was
// left for it.
std::optional<std::pair<int, double>> firstBeyond(const QList<ReturnEntry>& entries, LeftToGiveBack left) {
    // The map came in by value, so the amounts taken off here never reach the caller. With 5 left
    // and two lines of 3, the first leaves 2 and the second is returned with its row and 2.
    for (const ReturnEntry& e : entries) {
        // A pair missing from the map is inserted with 0, so an item the slip never issued has
        // nothing to give back.
        double& rest = left[slipItemOf(e)];
        // The tolerance can let the balance sink a hair below 0; max keeps a negative figure out
        // of the message.
        if (e.quantity > rest + kTolerance) return std::make_pair(e.row, std::max(0.0, rest));
        rest -= e.quantity;
    }
    return std::nullopt;
}

// A save refused because a line gives back more than is left now (another
// workstation took part of it back between the save's reads and its
// writes): told as the save's outcome.
struct Beyond {
    int row;
    double left;
};

// The check's refusal, once the save was rolled back: what is left now
// tells the line (Beyond).  Should every line fit again, the save runs
// again from its reads.
[[noreturn]] void tellBeyond(const QList<ReturnEntry>& found, const LeftToGiveBack& leftNow) {
    const auto beyond = firstBeyond(found, leftNow);
    if (!beyond) throw db::SaveRestart{};
    // Thrown rather than returned, so that it passes out through db::save to the catch in post.
    throw Beyond{beyond->first, beyond->second};
}

// The save's body may run more than once, because tellBeyond can ask for a restart. What it
// gathers is therefore built afresh inside it, and result is overwritten on each run, not added
// to.
ReturnPostingResult post(Kind kind, db::Connection& c, const ReturnSaveRules& rules,
                         const ReturnDocument& d) {
    // Every value first: a refused one throws with nothing written.
    for (const ReturnEntry& e : d.entries) posting::CheckStockCardLine(stockCardLine(kind, d, e, QString()));
    // Static, so each table's check is built on the first post and reused by the later ones.
    static const db::ValueCheck print(QStringLiteral("Inventory.tbPharmaCMPrint"));
    static const db::ValueCheck card(QStringLiteral("Inventory.tbInvStockcard"));
    print.text(QStringLiteral("remarks"), QStringLiteral("Remarks"), d.remarks);
    card.text(QStringLiteral("approver"), QStringLiteral("VerifyID"), d.approver);
    // No save is opened for an empty document; the default result already says NothingPosted.
    if (d.entries.isEmpty()) return ReturnPostingResult();

    const bool memo = kind == Kind::CreditMemo;
    const bool out = d.screen == ReturnScreen::OutPatient;
    QStringList codes;
    QList<SlipItem> slipItems;
    for (const ReturnEntry& e : d.entries) {
        codes << e.code;
        // Each pair is asked for once, however many lines share it; firstBeyond then draws those
        // lines from the one balance.
        if (!slipItems.contains(slipItemOf(e))) slipItems << slipItemOf(e);
    }
    ReturnPostingResult result;
    try {
        return db::save(c, [&](db::Save& save) {
            // Its first round trip: what it reads.
            const SaveAnswer<QSet<QString>> itemsFound = rules.itemsAt(save, codes, d.locationId);
            const SaveAnswer<LeftToGiveBack> leftRead = rules.readLeft(save, d.patientId, slipItems);
            const SaveAnswer<bool> closesLateCharges = lateChargesOpen(save, rules, d);
            // Named before the reads are sent so that the counter travels with them; the number
            // itself is taken further down, among the writes.
            db::Save::Numbers& numbers = save.numbers(rules.counter(memo));
            // The answers above can be called from here on, not earlier.
            save.sendReads();

            ReturnPostingResult posted;
            QList<ReturnEntry> found;
            const QSet<QString> items = itemsFound();
            for (const ReturnEntry& e : d.entries) {
                // Compared with the code exactly as it was asked for, untrimmed, because itemsAt
                // answers with the codes as given.
                if (items.contains(e.code))
                    found << e;
                else
                    posted.skippedRows << e.row;
            }
            // Keeps the skipped rows outside the body, where the catch below needs them if the
            // check among the writes refuses.
            result = posted;
            // Nothing is written (the save ends without its COMMIT).
            if (found.isEmpty()) return posted;
            // Skipped entries are not in found, so they use up nothing of a balance. This return
            // also comes before any write or number.
            if (const auto beyond = firstBeyond(found, leftRead())) {
                posted.outcome = ReturnPostingResult::Outcome::MoreThanIssued;
                posted.refusedRow = beyond->first;
                posted.left = beyond->second;
                return posted;
            }
            double total = 0;
            LeftToGiveBack returned;
            for (const ReturnEntry& e : found) {
                total += e.amount;
                // Summed per slip and item, since the check among the writes compares whole
                // balances: lines of 3 and 1 of one item ask for 4.
                returned[slipItemOf(e)] += e.quantity;
            }
            save.describe(
                memo ? QStringLiteral("credit memo") : QStringLiteral("adjustment slip"),
                QStringLiteral("%1 of %2 for %3")
                    .arg(memo ? QStringLiteral("a credit memo") : QStringLiteral("an adjustment slip"),
                         d.patientId, vb::Format(total, QStringLiteral("#,##0.00"))));

            // Its second: its writes and COMMIT.  The number first.
            const QString number = vb::Trim(save.take(numbers).first());
            // The staged rows are looked up by the number the screen showed, which need not be the
            // number just taken.
            if (d.printSave) rules.eraseStaged(c, d.employeeCode, d.patientId, d.numberShown);
            // Each slip's item still has what the save gives back of it.
            LeftToGiveBack least = returned;
            // The same tolerance as in firstBeyond, so both checks agree: for 3 given back the
            // balance must not be below 3 less 1e-9.
            for (double& q : least) q -= kTolerance;
            // The count of slip items that fall short must be 0; any other count runs the handler.
            // The handler copies found and slipItems so that it does not depend on the body's own
            // variables when the answer arrives.
            rules.checkLeft(c, d.patientId, least,
                            db::Expect::rows(
                                0,
                                [&c, &rules, &d, found, slipItems](qint64) {
                                    tellBeyond(found, rules.leftNow(c, d.patientId, slipItems));
                                },
                                QStringLiteral("what is left to give back")));
            QVariantList lines;
            for (const ReturnEntry& e : found) lines << stockCardLine(kind, d, e, number).values();
            // Must come before the updates below: they find the new rows by the number these lines
            // carry.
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
            // The answer came with the reads, so asking it here costs no further trip.
            if (closesLateCharges())
                db::Pipeline::write(
                    c,
                    out ? QStringLiteral("UPDATE Patient_Data.tbOutPatient SET LateCharges = 0 "
                                         "WHERE IDNum = ?")
                        : QStringLiteral("UPDATE Patient_Data.tbPatient SET LateCharges = 0 "
                                         "WHERE IDNum = ?"),
                    {d.patientId});
            // One update marks all lines of the document, as they share its number. Empty remarks
            // leave the rows as they were posted.
            if (!d.remarks.isEmpty()) {
                db::Pipeline::write(
                    c,
                    QStringLiteral("UPDATE Inventory.tbInvStockcard SET Remarks = ? WHERE CreditMemoNum = ?"),
                    {d.remarks, number});
                // RefNum holds the document's number in this table, whereas on the stock card it
                // holds the charge slip.
                db::Pipeline::write(
                    c, QStringLiteral("UPDATE Inventory.tbPharmaCMPrint SET Remarks = ? WHERE RefNum = ?"),
                    {d.remarks, number});
            }
            save.commit();
            // Set after the commit, so a commit that throws cannot leave a result that says
            // Posted.
            posted.outcome = ReturnPostingResult::Outcome::Posted;
            posted.number = number;
            return posted;
        });
    } catch (const Beyond& beyond) {
        // Nothing of the save stays, the number included.
        result.outcome = ReturnPostingResult::Outcome::MoreThanIssued;
        // The skipped rows stored by the last run of the body stay in the result beside the
        // refusal.
        result.refusedRow = beyond.row;
        result.left = beyond.left;
        return result;
    }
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

// Finds documents of both kinds, whatever the column's name suggests, because stockCardLine stores
// the number there for either. Only the presence of a row counts; the amount is not used.
bool isSaveInStockcard(db::Connection& c, const QString& CreditMemoNum, const QString& patientId) {
    return !c.query(QStringLiteral("SELECT Amount FROM Inventory.tbInvStockcard WHERE CreditMemoNum = ? "
                                   "AND IdNum = ? LIMIT 1"),
                    {vb::Trim(CreditMemoNum), vb::Trim(patientId)})
                .eof();
}

// All four values go into a single arg call, so a percent sign and digit inside a code or slip is
// not taken for a placeholder.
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

// Any mode other than 1 gives the adjustment slip, the same split as between the two posting
// functions.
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
    // Goes in between ADMNUM and HOSPNUM, which makes eleven values in-patient against ten
    // out-patient. The 2 depends on the order of the list above.
    if (screen == ReturnScreen::InPatient) values.insert(2, {QStringLiteral("ROOM"), vb::Trim(h.room)});
    return values;
}

}  // namespace returns
