#pragma once

// What the tests of a counter assessment's save share: a walk-in's sale at
// the cash discount of the check-box form and the save's options, and a
// case on the demo hospital whose assessments and slip rows are emptied and
// whose counters stand at 41 (the series) and 57 (the typed numbers) before
// each case.

#include <QObject>
#include <QTest>
#include <memory>

#include "assessment/AssessmentSave.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"
#include "tests/support/TestSupport.h"

namespace assessmentsave {

using namespace assessment;

// A walk-in's two lines with an empty row between them, at the cash
// discount of the check-box form.
inline AssessmentLines sale() {
    AssessmentLines lines = MakeAssessmentLines();
    AssessmentLine& a = lines.line(1);
    a.code = QStringLiteral("AMOX500");
    a.description = QStringLiteral("Amoxicillin 500 mg capsule");
    a.quantity = 2;
    a.unitPrice = 11.75;
    a.amount = 21.15;
    a.grossAmount = 23.5;
    a.discount = 2.35;
    a.discounted = true;
    AssessmentLine& p = lines.line(3);
    p.code = QStringLiteral("PARA500");
    p.description = QStringLiteral("Paracetamol 500 mg tablet");
    p.quantity = 10;
    p.unitPrice = 2;
    p.amount = 18;
    p.grossAmount = 20;
    p.discount = 2;
    p.discounted = true;
    return lines;
}

inline DiscountContext cashClass() {
    DiscountContext d;
    d.typeA = true;
    d.typeAClass = QStringLiteral("CZ-CASH DISCOUNT");
    d.typeAPercent = QStringLiteral("10.00");
    d.option = DiscountOption::Cash;
    return d;
}

inline AssessmentHeader walkIn(const QString& approver = QStringLiteral("1001")) {
    AssessmentHeader h;
    h.buyerName = QStringLiteral("Villanueva, Carmen S.");
    h.patientId = QStringLiteral("ASSESS");
    h.hospNum = QStringLiteral("CASH");
    h.doctorId = QStringLiteral("D0012");
    h.checkerId = QStringLiteral("1001");
    h.shift = 1;
    h.approver = approver;
    return h;
}

inline SaveOptions automatic(bool print = true) {
    SaveOptions o;
    o.print = print;
    return o;
}

}  // namespace assessmentsave

class AssessmentSaveCase : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<testsupport::TestDatabase> tdb;
    db::Connection& c() { return tdb->connection(); }

    // The counters row: no row when `automaticNumber` is invalid.
    void setCounters(const QVariant& automaticNumber, int preNumbered = 57) {
        c().execute(QStringLiteral("DELETE FROM Billing.tbAssessmentNum"));
        if (automaticNumber.isValid())
            c().execute(
                QStringLiteral("INSERT INTO Billing.tbAssessmentNum (AssessmentNum, PreNumberAssessment, "
                               "CMAdviseNum) VALUES (?, ?, 7)"),
                {automaticNumber, preNumbered});
    }
    QVariant counter(const char* column) {
        return c().scalar(
            QStringLiteral("SELECT %1 FROM Billing.tbAssessmentNum").arg(QLatin1String(column)));
    }
    void saved(const QString& number, const QString& revenue = QStringLiteral("PH")) {
        c().execute(
            QStringLiteral("INSERT INTO Billing.tbCashAssessment (RefNum, RevenueID, ItemID, Quantity, "
                           "Amount, AssessDate) VALUES (?, ?, 'ASA80', 1, 1, ?)"),
            {number, revenue, QDateTime(QDate(2026, 1, 5), QTime(9, 0))});
    }
    int count(const QString& table, const QString& where = QString(), const db::Params& p = {}) {
        return c()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                        .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                    p)
            .toInt();
    }
    QStringList refNums() {
        QStringList out;
        db::Recordset rs = c().query(
            QStringLiteral("SELECT DISTINCT RefNum FROM Billing.tbCashAssessment WHERE ItemID <> 'ASA80' "
                           "ORDER BY RefNum"));
        for (; !rs.eof(); rs.moveNext()) out << rs.text(QStringLiteral("RefNum"));
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        tdb = std::make_unique<testsupport::TestDatabase>();
        tdb->loadDemo();
    }
    void init() {
        for (const char* t : {"Billing.tbCashAssessment", "Inventory.tbPharmaChargePrint",
                              "Inventory.tbPharmaChargePrintDump"})
            c().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        setCounters(41);
    }
    void cleanup() { hospitaldb::procs::registerAll(); }
    void cleanupTestCase() { tdb.reset(); }
};
