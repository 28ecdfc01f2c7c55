#include "cashsales/CashAdjustments.h"

#include <algorithm>

#include "assessment/CashSale.h"
#include "cashsales/CashSaleLine.h"
#include "core/PostedFigures.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Save.h"
#include "platform/db/ValueCheck.h"
#include "platform/libraries/StockCardPosting.h"
#include "posting/ChargeSlipPosting.h"

namespace cashsales {

namespace {

constexpr double kQuarter = 0.25;
// Quantities are compared to the thousandth: a sold line's balance is a
// difference of doubles.
constexpr double kQuantityTolerance = 0.0005;

const QString kLineTotalFormat = QStringLiteral("##,###,##0.00");

QString lineNumber(int row) {
    return QLatin1Char(' ') + QString::number(row);
}

// Raises the quantity credited of a sold line (`lineId`) or of a line a
// replacement gave (`givenLineId`), only while it stays within the quantity
// sold or given, sent with the save's next statements (db::Pipeline);
// `refused` runs when the line refused it.
void credit(db::Connection& c, qint64 lineId, qint64 givenLineId, double quantity,
            const std::function<void()>& refused) {
    const db::Expect check = db::Expect::rows(
        1, [refused](qint64) { refused(); }, QStringLiteral("a line credited"));
    if (lineId == 0 && givenLineId != 0) {
        db::Pipeline::write(
            c,
            QStringLiteral("UPDATE Inventory.tbInvStockcard SET QtyCredited = COALESCE(QtyCredited, "
                           "0) + ? WHERE StockCardID = ? AND CashIDnum IS NOT NULL AND Quantity > 0 "
                           "AND COALESCE(QtyCredited, 0) + ? <= Quantity + ?"),
            {quantity, givenLineId, quantity, kQuantityTolerance}, check);
        return;
    }
    db::Pipeline::write(
        c,
        QStringLiteral("UPDATE Inventory.tbPharmaCashStockCard SET QtyReturned = QtyReturned + ? "
                       "WHERE CashLineID = ? AND QtyReturned + ? <= Quantity + ?"),
        {quantity, lineId, quantity, kQuantityTolerance}, check);
}

// Takes back the rest of a sold line (or of a line a replacement gave),
// only while what came back of it is still what the replacement's look-up
// saw, sent with the save's next statements (db::Pipeline); `refused` runs
// when it is not.
void takeBackRest(db::Connection& c, const PaidLine& l, const std::function<void()>& refused) {
    const db::Expect check = db::Expect::rows(
        1, [refused](qint64) { refused(); }, QStringLiteral("a line taken back"));
    if (l.lineId == 0 && l.givenLineId != 0) {
        db::Pipeline::write(c,
                            QStringLiteral("UPDATE Inventory.tbInvStockcard SET QtyCredited = Quantity WHERE "
                                           "StockCardID = ? AND COALESCE(QtyCredited, 0) < Quantity AND "
                                           "COALESCE(QtyCredited, 0) >= ? AND COALESCE(QtyCredited, 0) <= ?"),
                            {l.givenLineId, l.returned - kQuantityTolerance, l.returned + kQuantityTolerance},
                            check);
        return;
    }
    db::Pipeline::write(
        c,
        QStringLiteral("UPDATE Inventory.tbPharmaCashStockCard SET QtyReturned = Quantity WHERE "
                       "CashLineID = ? AND QtyReturned < Quantity AND QtyReturned >= ? AND "
                       "QtyReturned <= ?"),
        {l.lineId, l.returned - kQuantityTolerance, l.returned + kQuantityTolerance}, check);
}

// A refusal found inside a transaction: it rolls the save back and is
// answered to the screen as an AppError with the message and number.
struct Refused {
    QString message;
    int number = 0;
};

}  // namespace

QString TakenBackMessage(db::Connection& c, const QString& receipt, qint64 lineId, qint64 givenLineId) {
    const bool given = lineId == 0 && givenLineId != 0;
    const db::Recordset line =
        given
            ? c.query(QStringLiteral("SELECT ItemID, Quantity, COALESCE(QtyCredited, 0) AS QtyReturned FROM "
                                     "Inventory.tbInvStockcard WHERE StockCardID = ?"),
                      {givenLineId})
            : c.query(
                  QStringLiteral("SELECT ItemID, Quantity, QtyReturned FROM Inventory.tbPharmaCashStockCard "
                                 "WHERE CashLineID = ?"),
                  {lineId});
    const QString item = line.eof() ? QString() : vb::Trim(line.text(QStringLiteral("ItemID")));
    const QString byLine = given ? QStringLiteral("StockCardID") : QStringLiteral("CashLineID");
    const QVariant key = given ? givenLineId : lineId;
    const db::Recordset advice = c.query(
        QStringLiteral("SELECT AdviseNo FROM Billing.tbCashCreditAdvise WHERE ORNumber = ? AND %1 = ? "
                       "ORDER BY CreditAdviseID DESC LIMIT 1")
            .arg(byLine),
        {vb::Trim(receipt), key});
    const double returned = line.eof() ? 0.0 : line.number(QStringLiteral("QtyReturned"));
    // What the advices credited of the line; a replacement took the rest.
    const double credited =
        c.scalar(
             QStringLiteral("SELECT COALESCE(SUM(Quantity), 0) FROM Billing.tbCashCreditAdvise WHERE %1 = ?")
                 .arg(byLine),
             {key})
            .toDouble();
    if (advice.eof() || returned - credited > kQuantityTolerance)
        return QStringLiteral("%1 of receipt %2 was already replaced.").arg(item, vb::Trim(receipt));
    const double left = line.eof() ? 0.0 : std::max(0.0, line.number(QStringLiteral("Quantity")) - returned);
    return QStringLiteral(
               "%1 of receipt %2 was already returned under credit advice %3: %4 of it is left to "
               "take back.")
        .arg(item, vb::Trim(receipt), vb::Trim(advice.text(QStringLiteral("AdviseNo"))), vb::CStr(left));
}

// ---- The medicine replacement.

PaidReceipt ProductsToReplace(db::Connection& c, const QString& receipt) {
    return db::sourced(QStringLiteral("frmCashReplace.GetItemToReplace"), [&] {
        PaidReceipt r;
        r.rows = c.call(QStringLiteral("Inventory.Pharma_GetProductToReplace"), {receipt});
        for (r.rows.moveFirst(); !r.rows.eof(); r.rows.moveNext()) {
            if (r.lines.isEmpty()) {
                r.refNum = r.rows.text(QStringLiteral("REFNUM"));
                r.paymentFrom = r.rows.text(QStringLiteral("PaymentFrom"));
            }
            PaidLine l;
            l.lineId = r.rows.field(QStringLiteral("CashLineID")).toLongLong();
            l.givenLineId = r.rows.field(QStringLiteral("StockCardID")).toLongLong();
            l.itemId = r.rows.text(QStringLiteral("Code"));
            l.description = r.rows.text(QStringLiteral("Description"));
            l.quantity = r.rows.field(QStringLiteral("Quantity")).toDouble();
            l.amount = vb::RoundFormat(r.rows.field(QStringLiteral("Amount")).toDouble(), 2);
            l.returned = r.rows.field(QStringLiteral("QtyReturned")).toDouble();
            l.doctorId = r.rows.text(QStringLiteral("DoctorID"));
            l.hospNum = r.rows.text(QStringLiteral("HospNum"));
            l.idNum = r.rows.text(QStringLiteral("IdNum"));
            r.lines.append(l);
        }
        r.rows.moveFirst();
        return r;
    });
}

bool ReceiptSold(db::Connection& c, const QString& receipt) {
    return db::sourced(QStringLiteral("frmCashReplace.GetItemToReplace"), [&] {
        return !c.query(
                     QStringLiteral("SELECT CashLineID FROM Inventory.tbPharmaCashStockCard WHERE CISlip = ? "
                                    "LIMIT 1"),
                     {vb::Trim(receipt).toUpper()})
                    .eof();
    });
}

QString ReceiptTotalText(const QList<PaidLine>& lines) {
    double sum = 0;
    for (const PaidLine& l : lines) sum += l.amount;
    return vb::Format(vb::RoundFormat(sum, 2), QStringLiteral("########0.00"));
}

void ReplacementLine::dropDiscount() {
    discounted = false;
    discount.reset();
    undiscounted.reset();
}

ReplacementLines::ReplacementLines()
    : LineTable<ReplacementLine>(
          kReplacementLines,
          {posting::noCell<ReplacementLine>(), posting::textCell(&ReplacementLine::code),
           posting::textCell(&ReplacementLine::description),
           posting::figureCell(&ReplacementLine::unitPrice, QStringLiteral("######0.00")),
           posting::figureCell(&ReplacementLine::quantity), posting::figureCell(&ReplacementLine::stock),
           // Money to the cent, as every grid shows it (225.00, not 225).
           posting::figureCell(&ReplacementLine::amount, kPriceFormat),
           posting::textCell(&ReplacementLine::remarks), posting::figureCell(&ReplacementLine::catalogPrice),
           posting::markCell(&ReplacementLine::discounted, QStringLiteral("*")),
           posting::figureCell(&ReplacementLine::discount, kDiscountFormat),
           posting::noCell<ReplacementLine>(), posting::noCell<ReplacementLine>(),
           posting::noCell<ReplacementLine>(), posting::noCell<ReplacementLine>(),
           posting::noCell<ReplacementLine>()},
          [](const ReplacementLine& l) {
              return !vb::Trim(l.code).isEmpty() && posting::num(l.quantity) > 0;
          }) {}

QString ReplacementLines::cellText(int row, int col) const {
    if (col == 0) return lineNumber(row);
    return LineTable<ReplacementLine>::cellText(row, col);
}

posting::EntryLayout ReplacementLayout() {
    posting::EntryLayout l = CashEntryLayout(kReplacementFormat, kReplacementLines, 16);
    l.columns[6] = {{0, 2, 16}, false, posting::EditorKind::Plain, 0, posting::KeyFilter::Locked};
    l.lastEditColumn = 6;
    return l;
}

double ReplacementAmount(double price, double quantity) {
    const double cents = vb::Val(vb::Format(price * quantity, QStringLiteral("#########0.00")));
    return cashsale::RoundPrice(cents, kQuarter);
}

void ApplyReplacementDiscount(QList<ReplacementLine>& lines, double rate) {
    for (ReplacementLine& l : lines) {
        const double base = l.undiscounted ? *l.undiscounted : posting::num(l.amount);
        if (base <= 0) continue;
        const double d = cashsale::RoundPrice(rate / 100.0 * base, kQuarter);
        const double net =
            cashsale::RoundPrice(base - vb::Val(vb::Format(d, QStringLiteral("#####0.00"))), kQuarter);
        l.undiscounted = base;
        l.amount = vb::RoundFormat(net, 2);
        l.discount = vb::RoundFormat(d, 2);
        l.discounted = true;
    }
}

QString ReplacementTotal(const QList<ReplacementLine>& lines) {
    return posting::TotalCharges(lines, kLineTotalFormat);
}

QString ReplacementDiscountTotal(const QList<ReplacementLine>& lines) {
    return posting::TotalDiscount(lines, kLineTotalFormat);
}

PostedReplacement SaveReplacement(db::Connection& c, const PaidReceipt& receipt,
                                  const QList<ReplacementLine>& lines, const ReplacementHeader& h) {
    if (!receipt.found()) throw AppError(QString(), kNothingToReplace);
    mdlMain::CheckShift(h.shift);
    const PaidLine& first = receipt.lines.first();
    posting::ChargeSlipPosting slip;
    slip.ownNumber = [&] { return vb::Trim(receipt.refNum); };
    slip.kind = QStringLiteral("replacement");
    slip.description = QStringLiteral("the replacement of receipt %1").arg(vb::Trim(receipt.refNum));
    const QDateTime now = c.serverNow();
    const auto common = [&](StockCardPosting& p) {
        p.transDate = now;
        p.userId = h.employeeCode;
        p.locationId = kMainPharmacy;  // always the main pharmacy, whatever the workstation
        p.roomId = QStringLiteral("OPD");
        p.shift = qint16(h.shift);
        p.patientType = QStringLiteral("O");
    };
    // The receipt's lines come back as the sale negated: quantity and amount
    // below zero, so the stock returns and every sum over the stock card
    // nets the sale out.  Of a line credited in part, the rest comes back at
    // what it sold for less what the advices paid back.
    for (const PaidLine& l : receipt.lines) {
        StockCardPosting p;
        common(p);
        p.hospNum = l.hospNum;
        p.idNum = l.idNum;
        p.itemId = l.itemId;
        p.quantity = -l.quantity;
        p.qtyIssued = -l.quantity;
        p.amount = -l.amount;
        p.doctorId = l.doctorId;
        p.deptCode1 = QStringLiteral("PH");
        p.deptCode2 = QStringLiteral("PH");
        slip.lines.append(p);
    }
    // The replacement lines go out under the receipt's patient and doctor.
    for (const ReplacementLine& l : lines) {
        if (l.code.isEmpty()) continue;
        StockCardPosting p;
        common(p);
        p.hospNum = first.hospNum;
        p.idNum = first.idNum;
        p.itemId = l.code;
        p.quantity = posting::num(l.quantity);
        p.qtyIssued = p.quantity;
        p.amount = posting::num(l.amount);
        p.doctorId = first.doctorId;
        // The type A discount stays with the line, where the cash reports
        // read a line's discount.
        if (l.discounted) p.discount = posting::num(l.discount);
        // What goes out is never below zero, whatever the slip's
        // taken-back lines are.
        posting::CheckStockCardLine(p);
        slip.lines.append(p);
    }
    slip.sign = db::Sign::Any;
    // The receipt's lines taken back first, while they are as the look-up
    // saw them.
    slip.claim = [&] {
        for (const PaidLine& l : receipt.lines)
            takeBackRest(c, l, [&c, &receipt, &l] {
                throw Refused{TakenBackMessage(c, receipt.refNum, l.lineId, l.givenLineId), dbErrWorkTaken};
            });
    };
    // The lines the replacement marks, answered with its COMMIT.
    std::shared_ptr<const db::Recordset> marked;
    slip.afterLines = [&](const QString& number) {
        // The replacement's lines are cash lines of the receipt, as the
        // sale's are: never out-patient income.  The lines not yet marked
        // are this replacement's, and no earlier one's.
        marked = db::Pipeline::later(
            c,
            QStringLiteral("UPDATE Inventory.tbInvStockcard SET CashIDnum = IdNum WHERE RefNum = ? AND "
                           "TransType IS NULL AND CashIDnum IS NULL RETURNING StockCardID"),
            {number});
    };
    try {
        posting::PostChargeSlip(c, slip);
    } catch (const Refused& r) {
        throw AppError(QString(), r.message, r.number);
    }
    PostedReplacement posted;
    for (int row = 0; marked && row < marked->recordCount(); ++row) {
        const qint64 line = marked->value(row, 0).toLongLong();
        posted.firstLine = posted.firstLine == 0 ? line : std::min(posted.firstLine, line);
        posted.lastLine = std::max(posted.lastLine, line);
    }
    return posted;
}

// ---- The cash credit advice.

AdviceLines::AdviceLines()
    : LineTable<AdviceLine>(
          kAdviceLines,
          {posting::textCell(&AdviceLine::receipt), posting::textCell(&AdviceLine::code),
           posting::textCell(&AdviceLine::description), posting::figureCell(&AdviceLine::qtyIssued),
           posting::figureCell(&AdviceLine::quantity),
           // The receipt's price shown to the cent (the line keeps it as
           // the receipt has it, and saves it so).
           posting::figureCell(&AdviceLine::unitPrice, QStringLiteral("######0.00")),
           posting::figureCell(&AdviceLine::balance),
           posting::figureCell(&AdviceLine::amount, kAdviceAmountFormat)},
          [](const AdviceLine& l) {
              return posting::num(l.quantity) > 0 && !vb::Trim(l.receipt).isEmpty() &&
                     !vb::Trim(l.code).isEmpty();
          }) {}

posting::EntryLayout AdviceLayout() {
    using posting::EditorKind;
    using posting::EntryColumn;
    using posting::KeyFilter;
    posting::EntryLayout l;
    l.formatString = kAdviceFormat;
    l.lines = kAdviceLines;
    // Narrower than the hospital's old grid for the receipt's number and
    // the figures, so that every column shows whole beside the grid's scroll
    // bar, the amount above all.
    const int widths[] = {1300, 900, 2800, 1100, 1000, 1300, 1000, 1300};
    QList<EntryColumn> columns(8);
    for (int i = 0; i < 8; ++i) {
        columns[i].width = posting::ColumnWidth::fixed(widths[i]);
        columns[i].exempt = true;
    }
    columns[1].exempt = false;
    columns[1].editor = EditorKind::LookupButton;
    columns[1].filter = KeyFilter::Locked;
    columns[4].exempt = false;
    columns[4].editor = EditorKind::Spinner;
    columns[4].maxLength = 5;
    columns[4].filter = KeyFilter::Number;
    l.columns = columns;
    l.fixedCols = 0;
    l.lastEditColumn = 4;
    l.homeStopColumn = 1;
    return l;
}

ReceiptToCredit FindReceiptToCredit(db::Connection& c, const QString& typed) {
    return db::sourced(QStringLiteral("frmReturnCash.GetItemToReplace"), [&] {
        const db::Recordset rs = c.query(
            QStringLiteral("SELECT CISlip, PatientName FROM Inventory.tbPharmaCashStockCard WHERE CISlip = ? "
                           "ORDER BY CashLineID LIMIT 1"),
            {vb::Trim(typed).toUpper()});
        if (rs.eof()) return ReceiptToCredit{};
        return ReceiptToCredit{rs.text(QStringLiteral("CISlip")), rs.text(QStringLiteral("PatientName"))};
    });
}

bool AdviceLine::sameLine(const AdviceLine& other) const {
    return (lineId != 0 && other.lineId == lineId) ||
           (lineId == 0 && givenLineId != 0 && other.lineId == 0 && other.givenLineId == givenLineId);
}

QString CheckAdviceQuantity(const QList<AdviceLine>& lines, int row, double quantity) {
    if (row < 1 || row > lines.size()) return QString();
    const AdviceLine& line = lines.at(row - 1);
    if (quantity == 0) return kZeroQuantity;
    double others = 0;
    for (int i = 0; i < lines.size(); ++i)
        if (i != row - 1 && line.sameLine(lines.at(i))) others += posting::num(lines.at(i).quantity);
    const double left = line.balance ? *line.balance : posting::num(line.qtyIssued);
    if (quantity > posting::num(line.qtyIssued) + kQuantityTolerance ||
        others + quantity > left + kQuantityTolerance)
        return kOverIssued;
    return QString();
}

QString AdviceQuantityRefusal(db::Connection& c, const QList<AdviceLine>& lines, int row, double quantity) {
    const QString refusal = CheckAdviceQuantity(lines, row, quantity);
    if (refusal != kOverIssued) return refusal;
    const AdviceLine& line = lines.at(row - 1);
    const double issued = posting::num(line.qtyIssued);
    const double left = line.balance ? *line.balance : issued;
    // Within what was sold or given but beyond what is left of it: the line
    // came back, and the pharmacist is told how.
    if (quantity <= issued + kQuantityTolerance && quantity > left + kQuantityTolerance &&
        left < issued - kQuantityTolerance)
        return db::sourced(QStringLiteral("frmReturnCash.txtEntry_DblClick"),
                           [&] { return TakenBackMessage(c, line.receipt, line.lineId, line.givenLineId); });
    return refusal;
}

db::NumberCounter AdviceSeries() {
    db::NumberCounter n;
    n.table = QStringLiteral("Billing.tbAssessmentNum");
    n.valueColumn = QStringLiteral("CMAdviseNum");
    n.kind = QStringLiteral("advice");
    n.firstValue = 1;
    n.format = [](qint64 v) { return QStringLiteral("PH") + QString::number(v); };
    return n;
}

namespace {

// How the pharmacist tells the advice apart without its number.
QString adviceDescription(const QList<AdviceLine>& lines) {
    QString receipt;
    double total = 0;
    for (const AdviceLine& l : lines) {
        if (l.code.isEmpty()) continue;
        if (receipt.isEmpty()) receipt = vb::Trim(l.receipt);
        total += posting::num(l.amount);
    }
    return QStringLiteral("an advice of receipt %1 for %2")
        .arg(receipt, vb::Format(total, QStringLiteral("#,##0.00")));
}

// The advice's values, before anything is written.
void checkAdvice(const QList<AdviceLine>& lines, const QString& payee, const QString& actingUser) {
    static const db::ValueCheck advice(QStringLiteral("Billing.tbCashCreditAdvise"));
    advice.text(QStringLiteral("payee"), QStringLiteral("Payee"), vb::Trim(payee))
        .text(QStringLiteral("employee code"), QStringLiteral("UserID"), vb::Trim(actingUser));
    for (const AdviceLine& l : lines) {
        if (l.code.isEmpty()) continue;
        // A quantity of none in the screen's own words.
        if (posting::num(l.quantity) == 0) throw AppError(QString(), kZeroQuantity);
        advice
            .number(QStringLiteral("quantity"), QStringLiteral("Quantity"), posting::num(l.quantity),
                    mdlMain::kLineQuantity)
            .number(QStringLiteral("unit price"), QStringLiteral("UnitPrice"), posting::num(l.unitPrice),
                    mdlMain::kMoney)
            .number(QStringLiteral("amount"), QStringLiteral("Amount"), posting::num(l.amount),
                    mdlMain::kMoney)
            .text(QStringLiteral("receipt number"), QStringLiteral("ORNumber"), vb::Trim(l.receipt))
            .text(QStringLiteral("item code"), QStringLiteral("ItemID"), vb::Trim(l.code));
    }
}

}  // namespace

QString SaveCreditAdvice(db::Connection& c, const QList<AdviceLine>& lines, const QString& payee,
                         const QString& actingUser, int shift) {
    checkAdvice(lines, payee, actingUser);
    mdlMain::CheckShift(shift);
    // The advice's own rows never take back more of a line than the screen
    // showed left of it.
    for (int row = 1; row <= lines.size(); ++row) {
        if (lines.at(row - 1).code.isEmpty()) continue;
        const QString refusal = CheckAdviceQuantity(lines, row, posting::num(lines.at(row - 1).quantity));
        if (!refusal.isEmpty()) throw AppError(QString(), refusal);
    }
    const db::NumberCounter series = AdviceSeries();
    try {
        // A wait for the counter held past the lock wait is told as the
        // advice numbers held (db::Save).
        return db::sourced(QStringLiteral("frmReturnCash.SaveCreditAdvise"), [&] {
            return db::save(c, [&](db::Save& save) {
                save.describe(QStringLiteral("advice"), adviceDescription(lines));
                // What it reads: where the advice counter stands.
                db::Save::Numbers& advices = save.numbers(series);
                save.sendReads();

                // What it writes: the advice's number first, so that the
                // advices take their turns at their counter; then what came
                // back of each line raised, only while it stays within what
                // was sold or given, and the advice's rows.
                const QString advice = save.take(advices).first();
                for (const AdviceLine& l : lines) {
                    if (l.code.isEmpty()) continue;
                    // Less is left than the screen showed: another
                    // workstation took some back meanwhile.
                    credit(c, l.lineId, l.givenLineId, posting::num(l.quantity), [&c, &l] {
                        throw Refused{TakenBackMessage(c, l.receipt, l.lineId, l.givenLineId),
                                      dbErrWorkTaken};
                    });
                }
                for (const AdviceLine& l : lines) {
                    if (l.code.isEmpty()) continue;
                    c.call(
                        QStringLiteral("Billing.spCash_SaveCMAdvise"),
                        {QStringLiteral("PH"), advice, l.receipt, payee, l.code,
                         posting::FigureText(l.unitPrice), posting::FigureText(l.quantity),
                         posting::FigureText(l.amount, kAdviceAmountFormat), actingUser,
                         l.lineId != 0 ? QVariant(l.lineId) : QVariant(),
                         l.lineId == 0 && l.givenLineId != 0 ? QVariant(l.givenLineId) : QVariant(), shift});
                }
                save.commit();
                return advice;
            });
        });
    } catch (const Refused& r) {
        throw AppError(QString(), r.message, r.number);
    }
}

QList<AdviceLine> LinesLeftToCredit(db::Connection& c, QList<AdviceLine> lines) {
    for (AdviceLine& l : lines) {
        if (l.code.isEmpty() || (l.lineId == 0 && l.givenLineId == 0)) continue;
        const db::Recordset rs =
            l.lineId != 0
                ? c.query(QStringLiteral("SELECT Quantity - QtyReturned AS LeftOver FROM "
                                         "Inventory.tbPharmaCashStockCard WHERE CashLineID = ?"),
                          {l.lineId})
                : c.query(QStringLiteral("SELECT Quantity - COALESCE(QtyCredited, 0) AS LeftOver FROM "
                                         "Inventory.tbInvStockcard WHERE StockCardID = ?"),
                          {l.givenLineId});
        if (!rs.eof()) l.balance = std::max(0.0, rs.number(QStringLiteral("LeftOver")));
    }
    return lines;
}

bool AdviceOnFile(db::Connection& c, const QString& receipt, const QString& adviceNo) {
    return db::sourced(QStringLiteral("frmReturnCash.isSaveInStockcard"), [&] {
        return c.query(QStringLiteral("SELECT Amount FROM Billing.tbCashCreditAdvise WHERE ORNumber = ? AND "
                                      "AdviseNo = ? LIMIT 1"),
                       {vb::Trim(receipt), vb::Trim(adviceNo)})
                   .recordCount() > 0;
    });
}

}  // namespace cashsales
