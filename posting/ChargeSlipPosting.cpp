/*
 * Posts charge slips to the stock card in one save and words the messages about the numbers they
 * got. PostChargeSlips checks the slips first, then opens the save, registers the counters it
 * needs through SlipsOfSave, sends the reads, writes the slips and commits. That order matters:
 * the counters must be registered before the reads go out, and numbers must be taken before lines
 * can carry them. The message functions work only on the numbers shown before the save and those
 * returned by it.
 */
#include "posting/ChargeSlipPosting.h"

#include <QRegularExpression>
#include <tuple>

#include "core/PostedFigures.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"

namespace posting {

// Runs over all slips before anything is written, so a value is checked before the save takes any
// number. The approver is checked apart from the lines because it is written by a later UPDATE.
void CheckChargeSlips(const QList<ChargeSlipPosting>& slips) {
    static const db::ValueCheck card(QStringLiteral("Inventory.tbInvStockcard"));
    for (const ChargeSlipPosting& slip : slips) {
        for (const StockCardPosting& line : slip.lines) CheckStockCardLine(line, slip.sign);
        card.text(QStringLiteral("approver"), QStringLiteral("VerifyID"), slip.approver);
    }
}

namespace {

// What the save posts, as its messages name it: by default a charge slip
// of the lines' patient for their amount.
std::pair<QString, QString> description(const ChargeSlipPosting& slip) {
    // A caller that sets either text gets both back as they are, even if the other is empty. The
    // default below reads the first line, so it needs a slip with lines.
    if (!slip.kind.isEmpty() || !slip.description.isEmpty()) return {slip.kind, slip.description};
    double total = 0;
    for (const StockCardPosting& line : slip.lines) total += line.amount;
    return {QStringLiteral("charge slip"),
            QStringLiteral("a charge slip of %1 for %2")
                .arg(slip.lines.first().idNum, vb::Format(total, QStringLiteral("#,##0.00")))};
}

// The people of `slip` charged before they have a visit, by hospital
// number, each once.
QStringList newVisits(const ChargeSlipPosting& slip) {
    // Keeps the order of first appearance. The write counts these people in one pass and hands out
    // visit numbers in another, and both rely on getting the same list.
    QStringList people;
    for (const StockCardPosting& line : slip.lines)
        if (line.idNum == kNewVisitPatient && !people.contains(line.hospNum)) people << line.hospNum;
    return people;
}

}  // namespace

// Only registers the counters, so it has to run before the save sends its reads. A counter that is
// not registered leaves its pointer null, which the write tests before taking numbers.
SlipsOfSave::SlipsOfSave(db::Save& save, const db::NumberCounter& counter, bool newVisits) : save_(save) {
    // Slips that all go under numbers of their own (the replacement's, the
    // receipt's) read no counter.
    if (!counter.table.isEmpty()) numbers_ = &save_.numbers(counter);
    if (newVisits) visits_ = &save_.numbers(outPatientVisitCounter());
}

// Writes the slips in the order given and returns one number per slip, at the same index. A slip
// without lines takes no number and returns an empty one, but its claim and its closing step still
// run. The commit is left to the caller.
QStringList SlipsOfSave::write(const QList<ChargeSlipPosting>& slips) {
    db::Connection& c = save_.connection();
    // Each slip's own number, where it has one; the others take the
    // series'.
    QStringList own;
    // With three slips of which the second has its own number, count becomes 2 and the series
    // gives numbers to the first and third.
    int count = 0, visitCount = 0;
    for (const ChargeSlipPosting& slip : slips) {
        // The slip is asked for its number once and the answer kept, since the counting here and
        // the writing below must agree. An empty answer sends the slip to the series.
        own << (!slip.lines.isEmpty() && slip.ownNumber ? slip.ownNumber() : QString());
        if (!slip.lines.isEmpty() && own.last().isEmpty()) ++count;
        if (!slip.lines.isEmpty()) visitCount += int(newVisits(slip).size());
    }
    // Happens when the constructor was told there are no new visits though a line has one. It
    // stops before any number is taken.
    if (visitCount > 0 && !visits_)
        throw AppError(QString(),
                       QStringLiteral("A charge slip of a person without a visit was saved without "
                                      "the visit's number."));
    // A save of several slips is known by its first.
    for (const ChargeSlipPosting& slip : slips)
        if (!slip.lines.isEmpty()) {
            const auto [kind, text] = description(slip);
            save_.describe(kind, text);
            break;
        }
    // The counters first, so that saves of one series take their turns
    // there and never wait on each other over the rows they take.
    if (count > 0 && !numbers_)
        throw AppError(QString(),
                       QStringLiteral("A charge slip without a number of its own was saved without "
                                      "its series."));
    // All numbers are taken in one go; nextNumber and nextVisit then walk through them as slips
    // and people come up.
    const QStringList taken = count > 0 ? save_.take(*numbers_, count) : QStringList();
    const QStringList visits = visitCount > 0 ? save_.take(*visits_, visitCount) : QStringList();
    qsizetype nextNumber = 0, nextVisit = 0;
    QStringList numbers;
    for (qsizetype i = 0; i < slips.size(); ++i) {
        const ChargeSlipPosting& slip = slips.at(i);
        QString number = own.at(i);
        // Moves on only for slips that take from the series, by the same condition that was
        // counted above; if the two differed, the list would run out or leave numbers unused.
        if (number.isEmpty() && !slip.lines.isEmpty()) number = taken.at(nextNumber++);
        // Comes before the slip's lines are written.
        if (slip.claim) slip.claim();
        if (!slip.lines.isEmpty()) {
            c.noteDocument(number, false);
            // Each new person's visit number is kept on the connection under the person and this
            // slip's number, before the lines go out. The lines themselves still carry the
            // new-visit marker. Somebody on two slips is counted, and gets a visit number, on
            // each.
            for (const QString& person : newVisits(slip))
                c.keep(drawnVisitKey(person, number), visits.at(nextVisit++));
            QVariantList values;
            // The line is copied so that the number goes on the posted values and the caller's
            // slip stays as it was.
            for (StockCardPosting line : slip.lines) {
                line.refNum = number;
                values << line.values();
            }
            // One call carries the values of all lines of the slip, one line after the other.
            c.call(kAppendStockCards, values);
        }
        // Runs after the lines are appended, because the UPDATE finds its rows by slip number and
        // item. Two lines of the same item match the same rows and write the same approver twice.
        // With emptyApprover set, an empty text that is not a null string is written.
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
        // Also called for a slip without lines, with an empty number.
        if (slip.afterLines) slip.afterLines(number);
        numbers << number;
    }
    return numbers;
}

// All slips without a number of their own draw from the first slip's counter, so slips of
// different series must not be passed together.
QStringList PostChargeSlips(db::Connection& c, const QList<ChargeSlipPosting>& slips) {
    if (slips.isEmpty()) return {};
    CheckChargeSlips(slips);
    bool newVisit = false;
    // Found out beforehand because the visit counter has to be registered when SlipsOfSave is
    // built.
    for (const ChargeSlipPosting& slip : slips) newVisit = newVisit || !newVisits(slip).isEmpty();
    return db::save(c, [&](db::Save& save) {
        // Its first round trip: the series' counter.
        SlipsOfSave posting(save, slips.first().counter, newVisit);
        save.sendReads();
        // Its second: the numbers, the slips' claims and lines, the COMMIT.
        const QStringList numbers = posting.write(slips);
        // The numbers are handed back only after the commit, so the caller never shows one from a
        // save that failed before it.
        save.commit();
        return numbers;
    });
}

// The result has one entry per slip, so there is a first one here.
QString PostChargeSlip(db::Connection& c, const ChargeSlipPosting& slip) {
    return PostChargeSlips(c, {slip}).first();
}

namespace {

// "PH00000057" as the series' letters, the number and what follows it;
// nothing when the text holds no digits between letters.
std::optional<std::tuple<QString, qint64, QString>> numberParts(const QString& text) {
    // At most 18 digits, so the number fits a qint64. A text with two groups of digits, such as
    // 12-34, does not match.
    static const QRegularExpression parts(QStringLiteral("^(\\D*)(\\d{1,18})(\\D*)$"));
    const QRegularExpressionMatch m = parts.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return std::make_tuple(m.captured(1), m.captured(2).toLongLong(), m.captured(3));
}

}  // namespace

// Returns an empty text when there is nothing to tell: no number was shown, only the placeholder
// was shown, none was posted, or the number is the same.
QString ChangedNumberMessage(const QString& document, const QString& shown, const QString& posted) {
    const QString before = vb::Trim(shown), after = vb::Trim(posted);
    if (before.isEmpty() || before == kNumberAtNextSave || after.isEmpty() || before == after)
        return QString();
    const auto a = numberParts(before), b = numberParts(after);
    // Compares the parts and not the text, so PH00000057 and PH57 count as the same number. If
    // either text cannot be split, the difference in text already found stands as a change.
    if (a && b && *a == *b) return QString();
    return QStringLiteral("%1 # %2 was taken by another workstation.  These lines were saved under %3 # %4.")
        .arg(document, before, document.toLower(), after);
}

QString ChangedSlipNumberMessage(const QString& shown, const QString& posted) {
    return ChangedNumberMessage(QStringLiteral("Charge slip"), shown, posted);
}

namespace {

// "charge slip # 0012106", or "charge slips # 0012106 and # 0012107".
QString slipsNamed(const QStringList& slips) {
    // Needs at least one number. Three come out as: charge slips # 1, # 2 and # 3.
    if (slips.size() == 1) return QStringLiteral("charge slip # ") + slips.first();
    QStringList named;
    for (const QString& s : slips) named << QStringLiteral("# ") + s;
    const QString last = named.takeLast();
    return QStringLiteral("charge slips %1 and %2").arg(named.join(QStringLiteral(", ")), last);
}

QStringList trimmed(const QStringList& slips) {
    QStringList out;
    for (const QString& s : slips)
        if (!vb::Trim(s).isEmpty()) out << vb::Trim(s);
    return out;
}

}  // namespace

// Only the first posted slip is compared with the number shown. When that one is unchanged nothing
// is said, even if further slips were saved; when it changed, all of them are named.
QString ChangedSlipNumbersMessage(const QString& shown, const QStringList& posted) {
    const QStringList slips = trimmed(posted);
    if (slips.isEmpty()) return QString();
    const QString first = ChangedSlipNumberMessage(shown, slips.first());
    if (first.isEmpty() || slips.size() == 1) return first;
    return QStringLiteral(
               "Charge slip # %1 was taken by another workstation.  These lines were saved under %2.")
        .arg(vb::Trim(shown), slipsNamed(slips));
}

QString SavedUnderSlipMessage(const QString& posted) {
    return SavedUnderSlipsMessage({posted});
}

QString SavedUnderSlipsMessage(const QStringList& posted) {
    return QStringLiteral("These lines were saved under %1.").arg(slipsNamed(trimmed(posted)));
}

void LogStockChoice(db::Connection& c, const QString& choice, const QString& itemCode,
                    const QString& quantity, const QString& stock, const QString& employee) {
    // No answer at the stock prompt means there is nothing to log.
    if (choice.isEmpty()) return;
    c.call(QStringLiteral("Inventory..sp_Pharma_LogChoice"), {choice, itemCode, quantity, stock, employee});
}

// Never negative: a line charged at or above its earlier amount has no discount. 100 before and 90
// charged gives 10.
double DiscountTaken(bool discounted, double amountBefore, double charged) {
    if (!discounted || amountBefore <= charged) return 0;
    return vb::RoundFormat(amountBefore - charged, 2);
}

// Checks one line's shift, figures and texts against the limits of the stock card's columns. The
// sign decides whether negative quantities and amounts are let through. Through PostChargeSlips it
// runs before the slip has its number, so the slip number checked is the one the caller put on the
// line.
void CheckStockCardLine(const StockCardPosting& p, db::Sign sign) {
    static const db::ValueCheck card(QStringLiteral("Inventory.tbInvStockcard"));
    const db::Bounds& quantity =
        sign == db::Sign::Any ? mdlMain::kLineQuantityEitherSign : mdlMain::kLineQuantity;
    // A returned or corrected line carries what its charge slip issued of
    // the item, which is a line's quantity; any other line carries none, or
    // its own quantity (a replacement's).
    const bool takesBack = p.docKind == 2 || p.docKind == 3;
    db::Bounds issued = quantity;
    // Document kinds 2 and 3 must carry an issued quantity; for the other kinds 0 is accepted as
    // well.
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
    // The two department codes share one label and are told apart by their column name.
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
