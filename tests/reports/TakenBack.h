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
    double amount;
};

// A walk-in buyer's sale of `items` on one receipt: its number.
inline QString sell(db::Connection& c, const QDateTime& when, const QList<Item>& items,
                    const QString& buyer = QStringLiteral("Ramos, Lito C.")) {
    QList<cashsales::CashSaleLine> lines;
    for (const Item& i : items) {
        cashsales::CashSaleLine l;
        l.code = QString::fromLatin1(i.code);
        l.classification = QStringLiteral("A");
        l.quantity = i.quantity;
        l.amount = i.amount;
        lines << l;
    }
    cashsales::CashSaleHeader h;
    h.patientName = buyer;
    h.employeeCode = QStringLiteral("1001");
    h.locationId = QStringLiteral("20");
    h.cashReportDate = when.date().toString(QStringLiteral("MM/dd/yyyy"));
    h.shift = 1;
    return at(c, when, [&] { return cashsales::SaveCashSale(c, lines, h).first().number; });
}

// Replaces every line left of `receipt` with `items`, in shift 2.
inline void replace(db::Connection& c, const QDateTime& when, const QString& receipt,
                    const QList<Item>& items) {
    QList<cashsales::ReplacementLine> lines(cashsales::kReplacementLines);
    for (int i = 0; i < items.size(); ++i) {
        lines[i].code = QString::fromLatin1(items[i].code);
        lines[i].quantity = items[i].quantity;
        lines[i].amount = items[i].amount;
    }
    at(c, when, [&] {
        cashsales::SaveReplacement(c, cashsales::ProductsToReplace(c, receipt), lines,
                                   cashsales::ReplacementHeader{QStringLiteral("1001"), 2});
    });
}

// A credit advice for `quantity` of the line of `item` on `receipt`, at the
// price it sold for: the advice's number.
inline QString credit(db::Connection& c, const QDateTime& when, const QString& receipt, const char* item,
                      double quantity) {
    const db::Recordset line =
        c.query(QStringLiteral(
                    "SELECT CashLineID, Quantity, Amount, PatientName FROM Inventory.tbPharmaCashStockCard "
                    "WHERE CISlip = ? AND ItemID = ? ORDER BY CashLineID LIMIT 1"),
                {receipt, QString::fromLatin1(item)});
    cashsales::AdviceLine l;
    l.receipt = receipt;
    l.lineId = line.field(QStringLiteral("CashLineID")).toLongLong();
    l.code = QString::fromLatin1(item);
    l.qtyIssued = line.number(QStringLiteral("Quantity"));
    l.balance = line.number(QStringLiteral("Quantity"));
    l.unitPrice = line.number(QStringLiteral("Amount")) / line.number(QStringLiteral("Quantity"));
    l.quantity = quantity;
    l.amount = quantity * *l.unitPrice;
    const QString payee = line.text(QStringLiteral("PatientName"));
    return at(c, when, [&] { return cashsales::SaveCreditAdvice(c, {l}, payee, QStringLiteral("1001")); });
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

}  // namespace takenback
