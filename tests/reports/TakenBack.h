#pragma once

// What the pharmacy takes back of a paid receipt, done as the screens do it
// (their saves), at a moment of the test's choosing: a sale, a replacement
// (Replace Medicine) and a cash credit advice.

#include <QDateTime>

#include "cashsales/CashAdjustments.h"
#include "cashsales/CashReceipts.h"
#include "platform/db/Connection.h"
#include "tests/support/TestSupport.h"

namespace takenback {

// Runs `f` with the connection's clock at `when`, then puts the tests'
// fixed "now" back.
template <typename F>
auto at(db::Connection& c, const QDateTime& when, F f) {
    c.setClock([when] { return when; });
    struct Back {
        db::Connection& c;
        ~Back() { c.setClock(testsupport::fixedNow); }
    } back{c};
    return f();
}

struct Item {
    const char* code;
    double quantity;
    double amount;  // what the line sold for, after its discount
    double discount = 0;
};

// A walk-in buyer's sale of `items` on one receipt: its number.  A
// `senior` buyer's sale is under the senior-citizen discount of 20 %.
inline QString sell(db::Connection& c, const QDateTime& when, const QList<Item>& items,
                    const QString& buyer = QStringLiteral("Ramos, Lito C."), bool senior = false) {
    QList<cashsales::CashSaleLine> lines;
    for (const Item& i : items) {
        cashsales::CashSaleLine l;
        l.code = QString::fromLatin1(i.code);
        l.classification = QStringLiteral("A");
        l.quantity = i.quantity;
        l.amount = i.amount;
        if (i.discount != 0) {
            l.discount = i.discount;
            l.discounted = true;
        }
        lines << l;
    }
    cashsales::CashSaleHeader h;
    h.senior = senior;
    if (senior) h.discountRate = 20;
    h.patientName = buyer;
    h.employeeCode = QStringLiteral("1001");
    h.locationId = QStringLiteral("20");
    h.cashReportDate = when.date().toString(QStringLiteral("MM/dd/yyyy"));
    h.shift = 1;
    return at(c, when, [&] { return cashsales::SaveCashSale(c, lines, h).first().number; });
}

// Replaces every line left of `receipt` with `items`, in shift 2; with a
// `rate`, the items' amounts are before the type A discount of that rate,
// which Apply then takes off them.
inline void replace(db::Connection& c, const QDateTime& when, const QString& receipt,
                    const QList<Item>& items, double rate = 0) {
    QList<cashsales::ReplacementLine> lines(cashsales::kReplacementLines);
    for (int i = 0; i < items.size(); ++i) {
        lines[i].code = QString::fromLatin1(items[i].code);
        lines[i].quantity = items[i].quantity;
        lines[i].amount = items[i].amount;
    }
    if (rate > 0) cashsales::ApplyReplacementDiscount(lines, rate);
    at(c, when, [&] {
        cashsales::SaveReplacement(c, cashsales::ProductsToReplace(c, receipt), lines,
                                   cashsales::ReplacementHeader{QStringLiteral("1001"), 2});
    });
}

// A credit advice for `quantity` of the first line of `item` on `receipt`
// that has as much left, picked as the receipt-line picker offers them (the
// lines sold, then those replacements gave), at the price it went for, made
// in `shift`: the advice's number.
inline QString credit(db::Connection& c, const QDateTime& when, const QString& receipt, const char* item,
                      double quantity, int shift = 1) {
    db::Recordset line =
        c.call(QStringLiteral("Inventory.Pharma_LoadORDetails"), {receipt, QStringLiteral("PH")});
    while (!line.eof() && (line.text(QStringLiteral("Code")) != QLatin1String(item) ||
                           line.number(QStringLiteral("Balance")) < quantity))
        line.moveNext();
    if (line.eof()) return QString();
    cashsales::AdviceLine l;
    l.receipt = receipt;
    l.lineId = line.field(QStringLiteral("CashLineID")).toLongLong();
    l.givenLineId = line.field(QStringLiteral("StockCardID")).toLongLong();
    l.code = QString::fromLatin1(item);
    l.qtyIssued = line.number(QStringLiteral("Quantity"));
    l.balance = line.number(QStringLiteral("Balance"));
    l.unitPrice = line.number(QStringLiteral("UniPrice"));
    l.quantity = quantity;
    l.amount = quantity * *l.unitPrice;
    const QString payee =
        c.scalar(
             QStringLiteral("SELECT MIN(PatientName) FROM Inventory.tbPharmaCashStockCard WHERE CISlip = ?"),
             {receipt})
            .toString();
    return at(c, when,
              [&] { return cashsales::SaveCreditAdvice(c, {l}, payee, QStringLiteral("1001"), shift); });
}

// What the days [from, to) took in, added up straight from the cash tables:
// the counter assessments paid and the transcription sales made in them,
// the replacements' stock-card lines (the cash lines no sale owns) posted in
// them, less the credit advices given in them.
inline double cashBySql(db::Connection& c, const QDate& from, const QDate& to) {
    const QDateTime start(from, QTime(0, 0)), end(to, QTime(0, 0));
    const auto sum = [&](const char* sql) {
        return c.scalar(QString::fromLatin1(sql), {start, end}).toDouble();
    };
    return sum("SELECT COALESCE(SUM(Amount), 0) FROM Billing.tbCashAssessment WHERE RevenueID = 'PH' AND "
               "COALESCE(Status, '') <> 'R' AND PaidDate >= ? AND PaidDate < ?") +
           sum("SELECT COALESCE(SUM(Amount), 0) FROM Inventory.tbPharmaCashStockCard WHERE TransDate >= ? "
               "AND "
               "TransDate < ?") +
           sum("SELECT COALESCE(SUM(s.Amount), 0) FROM Inventory.tbInvStockcard s WHERE s.TransDate >= ? AND "
               "s.TransDate < ? AND s.CashIDnum IS NOT NULL AND s.StockCardID NOT IN (SELECT StockCardID "
               "FROM "
               "Inventory.tbPharmaCashStockCard WHERE StockCardID IS NOT NULL)") -
           sum("SELECT COALESCE(SUM(Amount), 0) FROM Billing.tbCashCreditAdvise WHERE DeptCode = 'PH' AND "
               "TransDate >= ? AND TransDate < ?");
}

// What the day took in in work shift `shift` (0: in every shift), added up
// straight from the cash tables by the same rule; with a `user`, only the
// cash documents that user made (the transcription sales, replacements
// and credit advices: the dispenser's reports) and the patients' lines the
// user posted on the stock card (charges, less returns and corrections).
inline double cashOfShiftBySql(db::Connection& c, const QDate& day, int shift,
                               const QString& user = QString()) {
    const QDateTime start(day, QTime(0, 0)), end(day.addDays(1), QTime(0, 0));
    const auto sum = [&](QString sql, const char* shiftColumn, const char* userColumn) {
        QVariantList values{start, end};
        if (shift != 0) {
            sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(shiftColumn));
            values << shift;
        }
        if (!user.isEmpty()) {
            sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(userColumn));
            values << user;
        }
        return c.scalar(sql, values).toDouble();
    };
    double total =
        sum(QStringLiteral(
                "SELECT COALESCE(SUM(Amount), 0) FROM Inventory.tbPharmaCashStockCard WHERE TransDate "
                ">= ? AND TransDate < ?"),
            "Shift", "UserID") +
        sum(QStringLiteral(
                "SELECT COALESCE(SUM(s.Amount), 0) FROM Inventory.tbInvStockcard s WHERE s.TransDate >= "
                "? AND s.TransDate < ? AND s.CashIDnum IS NOT NULL AND s.StockCardID NOT IN (SELECT "
                "StockCardID FROM Inventory.tbPharmaCashStockCard WHERE StockCardID IS NOT NULL)"),
            "s.Shift", "s.UserID") -
        sum(QStringLiteral(
                "SELECT COALESCE(SUM(Amount), 0) FROM Billing.tbCashCreditAdvise WHERE DeptCode = 'PH' "
                "AND TransDate >= ? AND TransDate < ?"),
            "Shift", "UserID");
    if (user.isEmpty())
        total += sum(
            QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM Billing.tbCashAssessment WHERE RevenueID "
                           "= 'PH' AND COALESCE(Status, '') <> 'R' AND PaidDate >= ? AND PaidDate < ?"),
            "Shift", "UserID");
    else
        total += sum(
            QStringLiteral("SELECT COALESCE(SUM(CASE WHEN DocKind IN (2, 3) THEN -Amount ELSE Amount "
                           "END), 0) FROM Inventory.tbInvStockcard WHERE TransDate >= ? AND TransDate < ? "
                           "AND CashIDnum IS NULL"),
            "Shift", "UserID");
    return total;
}

}  // namespace takenback

namespace takenback {

// The cash of the days [from, to) as the cash reports break it down, added
// up straight from the cash tables: the gross of the sales (counter
// assessments paid, transcription sales made) before their discounts, every
// discount given (the sales' and the replacements'), the returns (credit
// advices) and the corrections (the replacements' stock-card lines: what
// they took back at minus what it sold for, what they gave before its
// discount); the net re-adds them.
struct CashFigures {
    double gross = 0, discounts = 0, returns = 0, corrections = 0;
    double replacementDiscounts = 0;  // of the discounts, those the replacements gave
    double net() const { return gross - discounts - returns + corrections; }
};

inline CashFigures cashFiguresBySql(db::Connection& c, const QDate& from, const QDate& to) {
    const QDateTime start(from, QTime(0, 0)), end(to, QTime(0, 0));
    const auto sum = [&](const QString& sql) { return c.scalar(sql, {start, end}).toDouble(); };
    const char* counter =
        "FROM Billing.tbCashAssessment WHERE RevenueID = 'PH' AND COALESCE(Status, '') <> 'R' AND PaidDate "
        ">= ? "
        "AND PaidDate < ?";
    const char* sold = "FROM Inventory.tbPharmaCashStockCard WHERE TransDate >= ? AND TransDate < ?";
    const char* replaced =
        "FROM Inventory.tbInvStockcard s WHERE s.TransDate >= ? AND s.TransDate < ? AND s.CashIDnum IS NOT "
        "NULL "
        "AND s.StockCardID NOT IN (SELECT StockCardID FROM Inventory.tbPharmaCashStockCard WHERE StockCardID "
        "IS "
        "NOT NULL)";
    const auto of = [](const char* what, const char* from) {
        return QString::fromLatin1(what) + QLatin1Char(' ') + QString::fromLatin1(from);
    };
    CashFigures f;
    f.gross = sum(of("SELECT COALESCE(SUM(Amount + COALESCE(Discount, 0)), 0)", counter)) +
              sum(of("SELECT COALESCE(SUM(Amount + COALESCE(Discount, 0)), 0)", sold));
    f.discounts = sum(of("SELECT COALESCE(SUM(COALESCE(Discount, 0)), 0)", counter)) +
                  sum(of("SELECT COALESCE(SUM(COALESCE(Discount, 0)), 0)", sold)) +
                  sum(of("SELECT COALESCE(SUM(COALESCE(s.Discount, 0)), 0)", replaced));
    f.returns =
        sum(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM Billing.tbCashCreditAdvise WHERE DeptCode = "
                           "'PH' AND TransDate >= ? "
                           "AND TransDate < ?"));
    f.corrections = sum(of("SELECT COALESCE(SUM(s.Amount + COALESCE(s.Discount, 0)), 0)", replaced));
    f.replacementDiscounts = sum(of("SELECT COALESCE(SUM(COALESCE(s.Discount, 0)), 0)", replaced));
    return f;
}

// A discount logbook of the days [from, to) added up straight from the cash
// tables: the lines it lists before their discounts (gross), their
// discounts, what came back of them (below zero: what a replacement took
// back at what it sold for, what an advice paid back) and the net, which
// re-adds them; and the number of sales' lines among them.  The seniors'
// logbook lists a senior citizen's receipts (counter assessments with a
// senior-citizen number, transcription sales marked senior) with what
// replacements gave and took back under them and the advices on them; the
// discounts' logbook the lines sold or given with a discount, a
// replacement's taking back of an item its receipt sold (or a replacement
// gave under it) with a discount,
// and the advices on a line (sold or given) that carried one.
struct Logbook {
    double gross = 0, discounts = 0, takenBack = 0;
    int purchases = 0;
    double net() const { return gross - discounts + takenBack; }
};

inline Logbook logbookBySql(db::Connection& c, const QDate& from, const QDate& to, bool seniors) {
    const QDateTime start(from, QTime(0, 0)), end(to, QTime(0, 0));
    const auto sum = [&](const QString& sql) { return c.scalar(sql, {start, end}).toDouble(); };
    const QString counter =
        QStringLiteral(
            "FROM Billing.tbCashAssessment WHERE RevenueID = 'PH' AND COALESCE(Status, '') <> 'R' AND "
            "PaidDate >= ? AND PaidDate < ? AND ") +
        (seniors ? QStringLiteral("COALESCE(SCNumber, '') <> ''")
                 : QStringLiteral("COALESCE(Discount, 0) <> 0"));
    const QString sold =
        QStringLiteral(
            "FROM Inventory.tbPharmaCashStockCard WHERE TransDate >= ? AND TransDate < ? "
            "AND ") +
        (seniors ? QStringLiteral("IsSenior = 1") : QStringLiteral("COALESCE(Discount, 0) <> 0"));
    // The stock card's cash lines that no sale owns: the replacements'.
    const QString replacement = QStringLiteral(
        "FROM Inventory.tbInvStockcard s WHERE s.TransDate >= ? AND s.TransDate < ? AND s.CashIDnum IS NOT "
        "NULL AND "
        "s.StockCardID NOT IN (SELECT StockCardID FROM Inventory.tbPharmaCashStockCard WHERE StockCardID IS "
        "NOT "
        "NULL) AND ");
    const QString seniorReceipt =
        QStringLiteral("IN (SELECT CISlip FROM Inventory.tbPharmaCashStockCard WHERE IsSenior = 1)");
    const QString given = replacement + QStringLiteral("s.Quantity > 0 AND ") +
                          (seniors ? QStringLiteral("s.RefNum ") + seniorReceipt
                                   : QStringLiteral("COALESCE(s.Discount, 0) <> 0"));
    const QString takenBack =
        replacement + QStringLiteral("s.Quantity < 0 AND ") +
        (seniors ? QStringLiteral("s.RefNum ") + seniorReceipt
                 : QStringLiteral(
                       "(EXISTS (SELECT 1 FROM Inventory.tbPharmaCashStockCard p WHERE p.CISlip = s.RefNum "
                       "AND p.ItemID = s.ItemID AND COALESCE(p.Discount, 0) <> 0) OR EXISTS (SELECT 1 FROM "
                       "Inventory.tbInvStockcard g WHERE g.RefNum = s.RefNum AND g.ItemID = s.ItemID AND "
                       "g.CashIDnum IS NOT NULL AND g.Quantity > 0 AND COALESCE(g.Discount, 0) <> 0))"));
    const QString advices =
        QStringLiteral(
            "FROM Billing.tbCashCreditAdvise ca WHERE ca.DeptCode = 'PH' AND ca.TransDate >= ? AND "
            "ca.TransDate < ? AND ") +
        (seniors ? QStringLiteral("ca.ORNumber ") + seniorReceipt
                 : QStringLiteral(
                       "(ca.CashLineID IN (SELECT CashLineID FROM Inventory.tbPharmaCashStockCard WHERE "
                       "COALESCE(Discount, 0) <> 0) OR ca.StockCardID IN (SELECT StockCardID FROM "
                       "Inventory.tbInvStockcard WHERE COALESCE(Discount, 0) <> 0))"));
    Logbook b;
    const QString gross = QStringLiteral("SELECT COALESCE(SUM(Amount + COALESCE(Discount, 0)), 0) ");
    const QString discount = QStringLiteral("SELECT COALESCE(SUM(COALESCE(Discount, 0)), 0) ");
    b.gross = sum(gross + counter) + sum(gross + sold) + sum(gross + given);
    b.discounts = sum(discount + counter) + sum(discount + sold) + sum(discount + given);
    b.takenBack = sum(QStringLiteral("SELECT COALESCE(SUM(s.Amount), 0) ") + takenBack) -
                  sum(QStringLiteral("SELECT COALESCE(SUM(ca.Amount), 0) ") + advices);
    b.purchases = int(sum(QStringLiteral("SELECT COUNT(*) ") + counter) +
                      sum(QStringLiteral("SELECT COUNT(*) ") + sold));
    return b;
}

}  // namespace takenback
