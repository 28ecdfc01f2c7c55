#pragma once

// The saves the tests of a workstation cut part-way through its save make,
// each through the function its screen saves with: a charge slip, a cash
// sale's official receipt, a counter assessment and a credit advice.  Used
// by the test (the workstations of its own process) and by cut_workstation
// (a workstation in a process of its own), so that both save alike.
//
// Each kind's rows are made on an emptied hospital (the ward of the cash
// sale tests, with the kind's own counter), and each save takes the next
// number of its series: `first` on that hospital, then `second`.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "assessment/AssessmentSave.h"
#include "cashsales/CashAdjustments.h"
#include "cashsales/CashReceipts.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DocumentCounters.h"
#include "posting/ChargeSlipPosting.h"
#include "tests/cashsales/CashSaleFixture.h"

namespace cutsaves {

struct Kind {
    // How the rows of the tests name it, and how the program's messages
    // name the document ("Nothing of this <word> was kept").
    QString name;
    QString word;
    // The kind's rows, on an emptied hospital.
    std::function<void(db::Connection&)> prepare;
    // One document saved from `c`'s workstation; its number.
    std::function<QString(db::Connection&)> save;
    // The numbers of the kind's documents on file, in order.
    std::function<QStringList(db::Connection&)> onFile;
    QString first, second;
};

namespace detail {

inline QStringList column(db::Connection& c, const QString& sql) {
    QStringList out;
    for (db::Recordset rs = c.query(sql); !rs.eof(); rs.moveNext()) out << rs.field(0).toString().trimmed();
    return out;
}

inline cashsales::CashSaleLine sold(const char* code, double quantity, double amount) {
    cashsales::CashSaleLine l;
    l.code = QString::fromLatin1(code);
    l.classification = QStringLiteral("A");
    l.quantity = quantity;
    l.amount = amount;
    return l;
}

inline StockCardPosting issued(const char* item, double quantity, const QString& host) {
    StockCardPosting p;
    p.idNum = cashsalefixture::kAdmission;
    p.hospNum = cashsalefixture::kHospNum;
    p.itemId = QString::fromLatin1(item);
    p.transDate = QDateTime(QDate(2026, 3, 9), QTime(10, 15));
    p.quantity = quantity;
    p.amount = quantity * 15;
    p.locationId = QStringLiteral("20");
    p.shift = 1;
    p.hostId = host;
    return p;
}

inline void assessmentCounters(db::Connection& c) {
    c.execute(
        QStringLiteral("INSERT INTO Billing.tbAssessmentNum (AssessmentNum, PreNumberAssessment, "
                       "CMAdviseNum) VALUES (41, 57, 7)"));
}

}  // namespace detail

inline QList<Kind> kinds() {
    using namespace detail;
    QList<Kind> out;
    out << Kind{QStringLiteral("charge slip"),
                QStringLiteral("charge slip"),
                [](db::Connection& c) {
                    cashsalefixture::fillWard(c);
                    c.execute(
                        QStringLiteral("INSERT INTO Inventory.tbPharmaCounter (CounterName, "
                                       "CounterValue) VALUES ('DispensingChargeSlip', 12101)"));
                },
                [](db::Connection& c) {
                    posting::ChargeSlipPosting slip;
                    slip.counter = DocumentCounters::dispensingChargeSlipCounter();
                    const QString host = c.hostId().value_or(QString());
                    slip.lines = {issued("AMOX500", 2, host), issued("PARA500", 1, host)};
                    return posting::PostChargeSlip(c, slip);
                },
                [](db::Connection& c) {
                    return column(c, QStringLiteral("SELECT DISTINCT RefNum FROM Inventory.tbInvStockcard "
                                                    "ORDER BY RefNum"));
                },
                QStringLiteral("0012101"),
                QStringLiteral("0012102")};
    out << Kind{QStringLiteral("cash sale"),
                QStringLiteral("official receipt"),
                [](db::Connection& c) { cashsalefixture::fillWard(c); },
                [](db::Connection& c) {
                    return cashsales::SaveCashSale(c, {sold("AMOX500", 1, 15.00)}, cashsalefixture::buyer())
                        .first()
                        .number;
                },
                [](db::Connection& c) {
                    return column(
                        c, QStringLiteral("SELECT DISTINCT CISlip FROM Inventory.tbPharmaCashStockCard "
                                          "ORDER BY CISlip"));
                },
                QStringLiteral("PH00000501"),
                QStringLiteral("PH00000502")};
    out << Kind{QStringLiteral("assessment"),
                QStringLiteral("assessment"),
                [](db::Connection& c) {
                    cashsalefixture::fillWard(c);
                    assessmentCounters(c);
                },
                [](db::Connection& c) {
                    assessment::AssessmentLines lines = assessment::MakeAssessmentLines();
                    assessment::AssessmentLine& l = lines.line(1);
                    l.code = QStringLiteral("AMOX500");
                    l.description = QStringLiteral("Amoxicillin 500 mg capsule");
                    l.quantity = 2;
                    l.unitPrice = 15;
                    l.amount = 30;
                    l.grossAmount = 30;
                    assessment::AssessmentHeader h;
                    h.buyerName = QStringLiteral("Villanueva, Carmen S.");
                    h.patientId = QStringLiteral("ASSESS");
                    h.hospNum = QStringLiteral("CASH");
                    h.checkerId = QStringLiteral("1001");
                    h.approver = QStringLiteral("1001");
                    h.shift = 1;
                    return assessment::SaveAssessment(c, lines, assessment::DiscountContext(), h,
                                                      assessment::SaveOptions())
                        .number;
                },
                [](db::Connection& c) {
                    return column(c, QStringLiteral("SELECT DISTINCT RefNum FROM Billing.tbCashAssessment "
                                                    "ORDER BY RefNum"));
                },
                QStringLiteral("PH41"),
                QStringLiteral("PH42")};
    out << Kind{
        QStringLiteral("credit advice"),
        QStringLiteral("advice"),
        [](db::Connection& c) {
            cashsalefixture::fillWard(c);
            assessmentCounters(c);
            // The receipt whose amoxicillin comes back.
            cashsales::SaveCashSale(c, {sold("AMOX500", 10, 150.00)}, cashsalefixture::buyer());
        },
        [](db::Connection& c) {
            const db::Recordset sold =
                c.query(QStringLiteral("SELECT CISlip, CashLineID FROM Inventory.tbPharmaCashStockCard WHERE "
                                       "ItemID = 'AMOX500' ORDER BY CashLineID"));
            cashsales::AdviceLine l;
            l.receipt = sold.text(QStringLiteral("CISlip"));
            l.lineId = sold.field(QStringLiteral("CashLineID")).toLongLong();
            l.code = QStringLiteral("AMOX500");
            l.qtyIssued = 10;
            l.balance = 10;
            l.unitPrice = 15;
            l.quantity = 1;
            l.amount = 15;
            return cashsales::SaveCreditAdvice(c, {l}, QStringLiteral("Dizon"), QStringLiteral("1001"), 1);
        },
        [](db::Connection& c) {
            return column(c, QStringLiteral("SELECT DISTINCT AdviseNo FROM Billing.tbCashCreditAdvise "
                                            "ORDER BY AdviseNo"));
        },
        QStringLiteral("PH7"),
        QStringLiteral("PH8")};
    return out;
}

inline std::optional<Kind> kindNamed(const QString& name) {
    for (const Kind& k : kinds())
        if (k.name == name) return k;
    return std::nullopt;
}

}  // namespace cutsaves
