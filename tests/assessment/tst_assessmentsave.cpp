// Saving a counter assessment without the screen, on both backends: the
// number of each series (seeded, skipped past numbers already saved,
// typed), the line records and the slip's print rows it writes, the
// preview that takes no number, a failure half-way that leaves nothing, and
// workstations saving at once that never share a number.

#include <QSemaphore>
#include <QSet>
#include <QTest>
#include <QThread>
#include <cmath>
#include <limits>

#include "assessment/AssessmentSave.h"
#include "assessment/CashSale.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "tests/support/CuttingProxy.h"
#include "tests/support/ImpossibleFigures.h"
#include "tests/support/TestSupport.h"

using namespace assessment;
using testsupport::TestDatabase;

namespace {

// A walk-in's two lines with an empty row between them, at the cash
// discount of the check-box form.
AssessmentLines sale() {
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

DiscountContext cashClass() {
    DiscountContext d;
    d.typeA = true;
    d.typeAClass = QStringLiteral("CZ-CASH DISCOUNT");
    d.typeAPercent = QStringLiteral("10.00");
    d.option = DiscountOption::Cash;
    return d;
}

AssessmentHeader walkIn(const QString& approver = QStringLiteral("1001")) {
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

SaveOptions automatic(bool print = true) {
    SaveOptions o;
    o.print = print;
    return o;
}

}  // namespace

class TestAssessmentSave : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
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
        tdb = std::make_unique<TestDatabase>();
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

    // ---- The automatic series.

    void theAutomaticSeries_data() {
        QTest::addColumn<QVariant>("stored");  // invalid: no counters row
        QTest::addColumn<QStringList>("onFile");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("next");
        QTest::newRow("at 41") << QVariant(41) << QStringList{} << "PH41" << 42;
        // 0: the series starts after the highest number on file, whatever
        // its width or department.
        QTest::newRow("0, seeded") << QVariant(0) << QStringList{"PH00000120", "PH99"} << "PH121" << 122;
        QTest::newRow("0, another department's number counts")
            << QVariant(0) << QStringList{"PH00000120", "XX500"} << "PH501" << 502;
        QTest::newRow("0, nothing on file") << QVariant(0) << QStringList{} << "PH1" << 2;
        QTest::newRow("0, numbers without digits") << QVariant(0) << QStringList{"PH-A1", "PH"} << "PH1" << 2;
        QTest::newRow("Null, seeded")
            << QVariant(QMetaType(QMetaType::Int)) << QStringList{"PH7"} << "PH8" << 9;
        QTest::newRow("no row, seeded") << QVariant() << QStringList{"PH7"} << "PH8" << 9;
        // A number typed on a pre-numbered slip is taken: the series goes
        // past it.
        QTest::newRow("a number taken in its other form")
            << QVariant(42) << QStringList{"PH00000042"} << "PH43" << 44;
    }
    void theAutomaticSeries() {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, onFile);
        QFETCH(QString, number);
        QFETCH(int, next);
        setCounters(stored);
        for (const QString& n : onFile) saved(n, n.startsWith(QLatin1String("XX")) ? "XX" : "PH");
        const SaveResult r = SaveAssessment(c(), sale(), cashClass(), walkIn(), automatic());
        QVERIFY(r.saved);
        QCOMPARE(r.number, number);
        QCOMPARE(r.nextTypedNumber, QString());
        QCOMPARE(counter("AssessmentNum").toInt(), next);
        QCOMPARE(count(QStringLiteral("Billing.tbAssessmentNum")), 1);
        // The other counters of the row stay.
        if (stored.isValid()) {
            QCOMPARE(counter("PreNumberAssessment").toInt(), 57);
            QCOMPARE(counter("CMAdviseNum").toInt(), 7);
        }
        QCOMPARE(refNums(), QStringList{number});
    }

    // ---- What a save writes.

    void theLinesAndTheSlipsRows() {
        AssessmentHeader h = walkIn(QStringLiteral("2001"));
        h.scNumber = QStringLiteral("SC-0042");
        const SaveResult r = SaveAssessment(c(), sale(), cashClass(), h, automatic());
        QCOMPARE(r.number, QStringLiteral("PH41"));
        db::Recordset rs = c().query(QStringLiteral(
            "SELECT RefNum, RevenueID, PatientName, ItemID, Quantity, Amount, UserID, IdNum, "
            "HospNum, DoctorID, UnitPrice, Discount, DiscountRate, DiscountClass, CheckerID, "
            "SCNumber, CardNum, Shift, AssessDate, Status, HostID FROM Billing.tbCashAssessment "
            "ORDER BY AssessmentLineID"));
        QStringList lines;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList f;
            for (const char* col :
                 {"RefNum", "RevenueID", "PatientName", "ItemID", "Quantity", "Amount", "UserID", "IdNum",
                  "HospNum", "DoctorID", "UnitPrice", "Discount", "DiscountRate", "DiscountClass",
                  "CheckerID", "SCNumber", "CardNum", "Shift", "Status"})
                f << rs.text(QLatin1String(col));
            QCOMPARE(vb::fromDb(rs.field(QStringLiteral("AssessDate"))), testsupport::fixedNow());
            QCOMPARE(rs.text(QStringLiteral("HostID")), c().hostId().value_or(QString()));
            lines << f.join(QLatin1Char('|'));
        }
        // In grid order; the approving supervisor as the user.
        QCOMPARE(lines,
                 (QStringList{"PH41|PH|Villanueva, Carmen S.|AMOX500|2|21.15|2001|ASSESS|CASH|D0012|11.75|"
                              "2.35|10|CZ-CASH DISCOUNT|1001|SC-0042||1|",
                              "PH41|PH|Villanueva, Carmen S.|PARA500|10|18|2001|ASSESS|CASH|D0012|2|2|10|"
                              "CZ-CASH DISCOUNT|1001|SC-0042||1|"}));
        // The slip's rows: under the approver and the buyer "CASH", the
        // description with the item's generic name.
        db::Recordset p = c().query(QStringLiteral(
            "SELECT UserID, RefNum, IdNum, Description, Quantity, Amount, UnitPrice, Discount, "
            "DiscountType FROM Inventory.tbPharmaChargePrint ORDER BY PrintID"));
        QStringList rows;
        for (; !p.eof(); p.moveNext()) {
            QStringList f;
            for (const char* col : {"UserID", "RefNum", "IdNum", "Description", "Quantity", "Amount",
                                    "UnitPrice", "Discount", "DiscountType"})
                f << p.text(QLatin1String(col));
            rows << f.join(QLatin1Char('|'));
        }
        QCOMPARE(rows, (QStringList{
                           "2001|PH41|CASH|AMOX500 - Amoxicillin 500 mg capsule Amoxicillin|2|21.15|"
                           "11.75|2.35|10",
                           "2001|PH41|CASH|PARA500 - Paracetamol 500 mg tablet Paracetamol|10|18|2|2|10"}));
        // The assessment is unpaid: the main window's list of today shows it.
        db::Recordset unpaid = c().call(QStringLiteral("Inventory.dbo.Pharma_AssessmentList"), {1});
        QCOMPARE(unpaid.recordCount(), 1);
        QCOMPARE(unpaid.field(0).toString(), QStringLiteral("PH41"));
        QCOMPARE(unpaid.field(5).toString(), QStringLiteral("39.15"));
    }

    // Save without printing stages no slip.
    void savingWithoutPrintingStagesNothing() {
        SaveAssessment(c(), sale(), cashClass(), walkIn(), automatic(false));
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 2);
        QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint")), 0);
    }

    // ---- The pre-numbered slips.

    // Numbers typed by hand, saved by the series: the slip's number without
    // its zeros, and the next slip's number for the box.
    void theSeriesWhileNumbersAreTyped() {
        SaveOptions o = automatic();
        o.preNumbered = true;
        const SaveResult r = SaveAssessment(c(), sale(), cashClass(), walkIn(), o);
        QCOMPARE(r.number, QStringLiteral("PH57"));
        QCOMPARE(r.nextTypedNumber, QStringLiteral("PH00000058"));
        QCOMPARE(counter("PreNumberAssessment").toInt(), 58);
        QCOMPARE(counter("AssessmentNum").toInt(), 41);
        // The typed form of the number is the same number.
        QVERIFY(CheckSlipExists(c(), QStringLiteral("PH00000057")));
        QVERIFY(!CheckSlipExists(c(), QStringLiteral("PH00000058")));
    }

    void aTypedNumber_data() {
        QTest::addColumn<QString>("onFile");  // saved before
        QTest::addColumn<bool>("saves");
        QTest::newRow("free") << "" << true;
        QTest::newRow("taken") << "PH00000057" << false;
        QTest::newRow("taken in its short form") << "PH57" << false;
        QTest::newRow("taken by another department") << "XX57" << true;
    }
    void aTypedNumber() {
        QFETCH(QString, onFile);
        QFETCH(bool, saves);
        if (!onFile.isEmpty()) saved(onFile, onFile.left(2));
        SaveOptions o = automatic();
        o.kind = SaveKind::Typed;
        o.preNumbered = true;
        o.typedNumber = QStringLiteral("PH00000057");
        const SaveResult r = SaveAssessment(c(), sale(), cashClass(), walkIn(), o);
        QCOMPARE(r.saved, saves);
        if (saves) {
            QCOMPARE(r.number, QStringLiteral("PH00000057"));
            QCOMPARE(r.nextTypedNumber, QStringLiteral("PH00000058"));
            QCOMPARE(refNums(), QStringList{"PH00000057"});
            QCOMPARE(counter("PreNumberAssessment").toInt(), 58);
            QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint"), QStringLiteral("RefNum = ?"),
                           {QStringLiteral("PH00000057")}),
                     2);
            // The typed number's save sends 23 values: no GSIS number.
            QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment"), QStringLiteral("GSISNum IS NULL")),
                     2 + int(!onFile.isEmpty()));
        } else {
            QCOMPARE(r.refusal->prompt, kNumberTaken);
            QCOMPARE(r.refusal->title, QStringLiteral("Message"));
            QCOMPARE(refNums(), QStringList{});
            QCOMPARE(counter("PreNumberAssessment").toInt(), 57);
            QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint")), 0);
        }
    }

    // ---- The preview.

    void thePreviewTakesNoNumber_data() {
        QTest::addColumn<bool>("preNumbered");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("number");
        QTest::newRow("automatic") << false << QVariant(41) << "PH41";
        QTest::newRow("seeding") << false << QVariant(0) << "PH121";
        QTest::newRow("numbers typed by hand") << true << QVariant(41) << "PH57";
    }
    void thePreviewTakesNoNumber() {
        QFETCH(bool, preNumbered);
        QFETCH(QVariant, stored);
        QFETCH(QString, number);
        setCounters(stored);
        saved(QStringLiteral("PH00000120"));
        SaveOptions o;
        o.preview = true;
        o.preNumbered = preNumbered;
        // Previewed again, by another supervisor: the rows are not doubled.
        for (const char* approver : {"2001", "2001", "2002"}) {
            const SaveResult r =
                SaveAssessment(c(), sale(), cashClass(), walkIn(QString::fromLatin1(approver)), o);
            QCOMPARE(r.number, number);
        }
        QCOMPARE(counter("AssessmentNum"), stored);
        QCOMPARE(counter("PreNumberAssessment").toInt(), 57);
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 1);
        QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint")), 0);
        QCOMPARE(
            count(QStringLiteral("Inventory.tbPharmaChargePrintDump"), QStringLiteral("UserID = '2002'")), 2);
        QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrintDump")), 2);
        // The preview's report reads them by number and buyer.
        db::Recordset shown =
            c().call(QStringLiteral("Inventory.Pharma_SlipPreviewLines"), {number, QStringLiteral("CASH")});
        QCOMPARE(shown.recordCount(), 2);
    }

    // ---- Failures.

    // The answer to the save's COMMIT lost, and the server out of reach:
    // whether the assessment is on file is not known, and the pharmacist is
    // sent to look for it by its buyer, amount and time, not by its number,
    // which the next assessment takes when this one was not kept.
    void anAssessmentWhoseOutcomeIsNotKnownIsToldByWhatItHolds() {
        if (testsupport::backend() != db::Backend::PostgreSQL)
            QSKIP("an answer lost on its way from a server");
        setCounters(41);
        const QString message =
            testsupport::unknownOutcomeOf(tdb->settings(), [](db::Connection& workstation) {
                SaveAssessment(workstation, sale(), cashClass(), walkIn(), automatic());
            });
        QCOMPARE(message, testsupport::unknownOutcomeText(
                              QStringLiteral("an assessment of Villanueva, Carmen S. for 39.15")));
    }

    // A line record that fails half-way: nothing of the save stays, the
    // counter included, and the next save takes the same number.
    void aFailureHalfWayLeavesNothing() {
        int calls = 0;
        db::ProcedureRegistry::add(
            QStringLiteral("Inventory.dbo.Pharma_GlobalAssess"), [&calls](db::ProcCall& call) {
                if (++calls == 2) throw AppError(QString(), QStringLiteral("disk full"));
                call.db.execute(
                    QStringLiteral("INSERT INTO Billing.tbCashAssessment (RefNum, RevenueID, ItemID) "
                                   "VALUES (?, 'PH', ?)"),
                    {call.text(0), call.text(2)});
            });
        try {
            SaveAssessment(c(), sale(), cashClass(), walkIn(), automatic());
            QFAIL("the save did not fail");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("frmCashEntry.SaveAssessment"));
            QCOMPARE(e.description(), QStringLiteral("disk full"));
        }
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 0);
        QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint")), 0);
        QCOMPARE(counter("AssessmentNum").toInt(), 41);
        hospitaldb::procs::registerAll();
        QCOMPARE(SaveAssessment(c(), sale(), cashClass(), walkIn(), automatic()).number,
                 QStringLiteral("PH41"));
    }

    // An item's classification, nothing for an unknown item, and a failure
    // raised under the procedure's own name.
    void anItemsClassification() {
        QCOMPARE(cashsale::GetItemClassificationID(c(), QStringLiteral("AMOX500")), QStringLiteral("A"));
        QCOMPARE(cashsale::GetItemClassificationID(c(), QStringLiteral("NOSUCH")), QString());
        db::ProcedureRegistry::add(
            QStringLiteral("Inventory.Pharma_GetDrugItemClassificationID"),
            [](db::ProcCall&) { throw AppError(QString(), QStringLiteral("no server")); });
        try {
            cashsale::GetItemClassificationID(c(), QStringLiteral("AMOX500"));
            QFAIL("the look-up did not fail");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("mdlMain.GetItemClassificationID"));
            QCOMPARE(e.description(), QStringLiteral("no server"));
        }
    }

    // The line record refuses a call of the wrong size and a value that
    // does not fit its column, rather than keeping a part of it.
    void theLineRecordRefusesWhatDoesNotFit() {
        const QVariantList values =
            LineRecord(QStringLiteral("PH41"), walkIn(), sale().line(1), cashClass(), SaveKind::Automatic)
                .values(SaveKind::Automatic);
        QCOMPARE(values.size(), 25);
        QCOMPARE(testsupport::failureOf([&] {
                     c().call(QStringLiteral("Inventory..Pharma_GlobalAssess"), values.mid(0, 24));
                 }).first,
                 QStringLiteral("Pharma_GlobalAssess takes 23 or 25 values; it was given 24."));
        AssessmentHeader h = walkIn();
        h.doctorId = QStringLiteral("D0012-OF-THE-OLD-CLINIC");
        QCOMPARE(
            testsupport::failureOf([&] { SaveAssessment(c(), sale(), cashClass(), h, automatic()); }).first,
            QStringLiteral("The doctor's code cannot be saved: \"D0012-OF-THE-OLD-CLINIC\" is 23 characters "
                           "long; it can hold at most 20."));
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 0);
        QCOMPARE(counter("AssessmentNum").toInt(), 41);
        // The procedure itself refuses the same, in the same words.
        QVariantList tooLong = values;
        tooLong[10] = QStringLiteral("D0012-OF-THE-OLD-CLINIC");
        QCOMPARE(
            testsupport::failureOf([&] {
                c().call(QStringLiteral("Inventory..Pharma_GlobalAssess"), tooLong);
            }).first,
            QStringLiteral("The doctor's code cannot be saved: \"D0012-OF-THE-OLD-CLINIC\" is 23 characters "
                           "long; it can hold at most 20."));
    }

    // The line record reads the discount rate as the figure its list's text
    // is written as ("12.50%", " 7 "; empty is none), or as the number it
    // is given, and keeps it only as a per cent from none to 100: Val once
    // kept "1d3" as 1000, "&H64" as 100 and "1.#INF" as 1.
    void theLineRecordReadsItsRateAsAFigure_data() {
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<QString>("refusal");  // empty: kept
        QTest::addColumn<double>("kept");
        const QString notANumber =
            QStringLiteral("The discount rate cannot be saved: it is not a number (NaN).");
        QTest::newRow("20.00") << QVariant(QStringLiteral("20.00")) << QString() << 20.0;
        QTest::newRow("12.50%") << QVariant(QStringLiteral("12.50%")) << QString() << 12.5;
        QTest::newRow(" 7 ") << QVariant(QStringLiteral(" 7 ")) << QString() << 7.0;
        QTest::newRow("empty") << QVariant(QString()) << QString() << 0.0;
        QTest::newRow("100") << QVariant(QStringLiteral("100")) << QString() << 100.0;
        QTest::newRow("a number") << QVariant(15.5) << QString() << 15.5;
        QTest::newRow("1d3") << QVariant(QStringLiteral("1d3")) << notANumber << 0.0;
        QTest::newRow("&H64") << QVariant(QStringLiteral("&H64")) << notANumber << 0.0;
        QTest::newRow("1.#INF") << QVariant(QStringLiteral("1.#INF")) << notANumber << 0.0;
        QTest::newRow("-5") << QVariant(QStringLiteral("-5")) << notANumber << 0.0;
        QTest::newRow("1,000")
            << QVariant(QStringLiteral("1,000"))
            << "The discount rate cannot be saved: 1000 is more than it may be (at most 100)." << 0.0;
        QTest::newRow("150 as a number")
            << QVariant(150.0)
            << "The discount rate cannot be saved: 150 is more than it may be (at most 100)." << 0.0;
    }
    void theLineRecordReadsItsRateAsAFigure() {
        QFETCH(QVariant, rate);
        QFETCH(QString, refusal);
        QFETCH(double, kept);
        QVariantList values =
            LineRecord(QStringLiteral("PH41"), walkIn(), sale().line(1), cashClass(), SaveKind::Automatic)
                .values(SaveKind::Automatic);
        values[13] = rate;
        const QString failure = testsupport::failureOf([&] {
                                    c().call(QStringLiteral("Inventory..Pharma_GlobalAssess"), values);
                                }).first;
        QCOMPARE(failure, refusal.isEmpty() ? QStringLiteral("<no error>") : refusal);
        if (!refusal.isEmpty()) {
            QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 0);
            return;
        }
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT DiscountRate FROM Billing.tbCashAssessment WHERE RefNum = ?"),
                       {QStringLiteral("PH41")})
                .toDouble(),
            kept);
    }

    // A second line or a header the assessment cannot keep is refused
    // before anything is written, the number included, in the same words on
    // both backends.
    void impossibleValuesAreRefused_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("shift");
        const QString buyer = walkIn().buyerName;
        QTest::newRow("negative quantity")
            << -5.0 << 18.0 << buyer << "The quantity cannot be saved: it is below zero (-5)." << 1;
        // What the screen cannot type: a quantity of more than five digits
        // or of none, a shift the hospital does not have.
        QTest::newRow("quantity 1e15")
            << 1e15 << 18.0 << buyer
            << "The quantity cannot be saved: 1e+15 is more than it may be (at most "
               "99999)."
            << 1;
        QTest::newRow("quantity 1e308")
            << 1e308 << 18.0 << buyer
            << "The quantity cannot be saved: 1e+308 is more than it may be (at most "
               "99999)."
            << 1;
        QTest::newRow("quantity 2^31")
            << 2147483648.0 << 18.0 << buyer
            << "The quantity cannot be saved: 2147483648 is more than it may be (at "
               "most 99999)."
            << 1;
        QTest::newRow("quantity 0")
            << 0.0 << 18.0 << buyer
            << "The quantity cannot be saved: 0 is less than it may be (at least 0.0001)." << 1;
        QTest::newRow("quantity -0.0") << -0.0 << 18.0 << buyer
                                       << "The quantity cannot be saved: 0 is less than it may be (at least "
                                          "0.0001)."
                                       << 1;
        QTest::newRow("quantity 1e-9")
            << 1e-9 << 18.0 << buyer
            << "The quantity cannot be saved: 1e-09 is less than it may be (at least "
               "0.0001)."
            << 1;
        QTest::newRow("shift 0") << 10.0 << 18.0 << buyer
                                 << "The shift cannot be saved: 0 is less than it may be (at least 1)." << 0;
        QTest::newRow("shift 4") << 10.0 << 18.0 << buyer
                                 << "The shift cannot be saved: 4 is more than it may be (at most 3)." << 4;
        QTest::newRow("shift 40000") << 10.0 << 18.0 << buyer
                                     << "The shift cannot be saved: 40000 is more than it may be (at most 3)."
                                     << 40000;
        QTest::newRow("buyer holding a NUL") << 10.0 << 18.0 << QStringLiteral("CASH") + QChar(u'\0')
                                             << "The buyer's name cannot be saved: it holds a character that "
                                                "cannot be stored (a NUL character)."
                                             << 1;
        QTest::newRow("NaN quantity") << std::nan("") << 18.0 << buyer
                                      << "The quantity cannot be saved: it is not a number (NaN)." << 1;
        QTest::newRow("infinite amount") << 10.0 << std::numeric_limits<double>::infinity() << buyer
                                         << "The amount cannot be saved: it is infinite (inf)." << 1;
        QTest::newRow("amount beyond money")
            << 10.0 << 1e16 << buyer
            << "The amount cannot be saved: 1e+16 is more than it may be (at most 9999999999.99)." << 1;
        // Money the assessment grid cannot show.
        for (const auto& [name, amount, why] : testsupport::impossibleMoney())
            QTest::addRow("amount %s", name)
                << 10.0 << amount << buyer << QStringLiteral("The amount cannot be saved: ") + why << 1;
        QTest::newRow("buyer ten thousand long")
            << 10.0 << 18.0 << QString(10003, QLatin1Char('b'))
            << "The buyer's name cannot be saved: \"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb...\" is 10003 "
               "characters long; it can hold at most 80."
            << 1;
    }
    void impossibleValuesAreRefused() {
        QFETCH(double, quantity);
        QFETCH(double, amount);
        QFETCH(QString, buyer);
        QFETCH(QString, message);
        QFETCH(int, shift);
        AssessmentLines lines = sale();
        lines.line(3).quantity = quantity;
        lines.line(3).amount = amount;
        AssessmentHeader h = walkIn();
        h.buyerName = buyer;
        if (shift != 1) h.shift = shift;
        QCOMPARE(
            testsupport::failureOf([&] { SaveAssessment(c(), lines, cashClass(), h, automatic()); }).first,
            message);
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 0);
        QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint")), 0);
        QCOMPARE(counter("AssessmentNum").toInt(), 41);
    }

    // Every price and discount a line keeps is money the grid can show; the
    // figures at its edges are kept.
    void pricesAndDiscountsAreBoundedAsTheGridBoundsThem_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("message");
        for (const QString& field :
             {QStringLiteral("unit price"), QStringLiteral("discount"), QStringLiteral("fixed price")}) {
            for (const auto& [name, value, why] : testsupport::impossibleMoney()) {
                // The unit price is kept to the cent: a fraction of one is 0.
                if (field == QLatin1String("unit price") && std::fabs(value) < 0.005) continue;
                QTest::newRow(qPrintable(field + QLatin1Char(' ') + QLatin1String(name)))
                    << field << value << QStringLiteral("The %1 cannot be saved: ").arg(field) + why;
            }
            for (const auto& [name, value] : testsupport::possibleMoney())
                QTest::newRow(qPrintable(field + QLatin1Char(' ') + QLatin1String(name)))
                    << field << value << QString();
        }
    }
    void pricesAndDiscountsAreBoundedAsTheGridBoundsThem() {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(QString, message);
        AssessmentLines lines = sale();
        AssessmentLine& l = lines.line(3);
        if (field == QLatin1String("unit price"))
            l.unitPrice = value;
        else if (field == QLatin1String("discount"))
            l.discount = value;
        else
            l.fixedPrice = value;
        const auto saved =
            testsupport::failureOf([&] { SaveAssessment(c(), lines, cashClass(), walkIn(), automatic()); });
        if (message.isEmpty()) {
            QCOMPARE(saved.second, 0);
            QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 2);
            return;
        }
        QCOMPARE(saved.first, message);
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 0);
        QCOMPARE(counter("AssessmentNum").toInt(), 41);
    }

    // A transcribed order: the line under the order's reference, the order
    // marked assessed.
    // Every rate a line records is a per cent from none to 100 (the
    // manufacturer's amount, which is money, aside), whichever discount it
    // comes from, refused in words naming it before it becomes the text the
    // line keeps (a typed save once kept infinity as rate 1 and refused NaN
    // as "below zero (-1)"); none and all of it are kept.
    void ratesArePerCents_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("message");
        const QStringList sources{QStringLiteral("cash"),         QStringLiteral("cash, typed number"),
                                  QStringLiteral("employee"),     QStringLiteral("senior citizen"),
                                  QStringLiteral("GSIS member"),  QStringLiteral("GSIS dependent"),
                                  QStringLiteral("others' list"), QStringLiteral("check-box list"),
                                  QStringLiteral("card"),         QStringLiteral("manufacturer's per cent")};
        for (const QString& source : sources) {
            const bool card =
                source == QLatin1String("card") || source.startsWith(QLatin1String("manufacturer"));
            const bool listed = source.endsWith(QLatin1String("list"));
            const QString field = card ? QStringLiteral("card rate") : QStringLiteral("discount rate");
            for (const auto& [name, value, why] : testsupport::impossiblePercents()) {
                // A list gives the figure's text ("-1", "nan", "inf"): one
                // that is no plain figure is refused as it stands.
                const QString text = QString::number(value);
                const QString reason = listed && !(std::isfinite(value) && value >= 0)
                                           ? QStringLiteral("\"%1\" is not a figure.").arg(text)
                                           : why;
                QTest::addRow("%s %s", qPrintable(source), name)
                    << source << value << QStringLiteral("The %1 cannot be saved: ").arg(field) + reason;
            }
            for (const auto& [name, value] : testsupport::possiblePercents())
                QTest::addRow("%s %s", qPrintable(source), name) << source << value << QString();
        }
        // The manufacturer's amount is money.
        for (const auto& [name, value, why] : testsupport::impossibleMoney())
            if (value > 0 || std::isnan(value))
                QTest::addRow("manufacturer's amount %s", name)
                    << QStringLiteral("manufacturer's amount") << value
                    << QStringLiteral("The card rate cannot be saved: ") + why;
        QTest::newRow("manufacturer's amount 150")
            << QStringLiteral("manufacturer's amount") << 150.0 << QString();
    }
    void ratesArePerCents() {
        QFETCH(QString, source);
        QFETCH(double, value);
        QFETCH(QString, message);
        AssessmentLines lines = sale();
        AssessmentLine& l = lines.line(3);
        DiscountContext d;
        d.pharmaOptDiscountType = true;
        SaveOptions o = automatic();
        QString column = QStringLiteral("DiscountRate");
        if (source.startsWith(QLatin1String("cash"))) {
            d.option = DiscountOption::Cash;
            d.discCash = value;
            if (source.endsWith(QLatin1String("typed number"))) {
                o.kind = SaveKind::Typed;
                o.preNumbered = true;
                o.typedNumber = QStringLiteral("PH00000057");
            }
        } else if (source == QLatin1String("employee")) {
            d.option = DiscountOption::Employee;
            d.discEmployee = value;
        } else if (source == QLatin1String("senior citizen")) {
            d.option = DiscountOption::SeniorCitizen;
            d.discSenior = value;
        } else if (source.startsWith(QLatin1String("GSIS"))) {
            d.clientName = QStringLiteral("QIV");
            const bool member = source.endsWith(QLatin1String("member"));
            d.option = member ? DiscountOption::Employee : DiscountOption::Manufacturer;
            (member ? d.gsisMemberRate : d.gsisDependentRate) = value;
        } else if (source == QLatin1String("others' list")) {
            d.clientName = QStringLiteral("QIV");
            d.option = DiscountOption::Others;
            d.othersClass = QStringLiteral("ZZ-OTHERS");
            d.othersPercent = QString::number(value);
        } else if (source == QLatin1String("check-box list")) {
            d = cashClass();
            d.typeAPercent = QString::number(value);
        } else {
            d.option = source == QLatin1String("card") ? DiscountOption::Cards : DiscountOption::Manufacturer;
            if (source == QLatin1String("card"))
                l.cardPercent = value;
            else if (source.endsWith(QLatin1String("per cent")))
                l.manuPercent = value;
            else
                l.manuAmount = value;
            column = QStringLiteral("CardRate");
        }
        const auto saved = testsupport::failureOf([&] { SaveAssessment(c(), lines, d, walkIn(), o); });
        if (message.isEmpty()) {
            QCOMPARE(saved.second, 0);
            QCOMPARE(c().scalar(QStringLiteral("SELECT %1 FROM Billing.tbCashAssessment WHERE ItemID = "
                                               "'PARA500'")
                                    .arg(column))
                         .toDouble(),
                     value);
            return;
        }
        QCOMPARE(saved.first, message);
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 0);
        QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint")), 0);
        QCOMPARE(counter("AssessmentNum").toInt(), 41);
        QCOMPARE(counter("PreNumberAssessment").toInt(), 57);
    }

    // A percent a list gives (the Discount box's, the Others percent) is
    // read as the figure it is written as, or the save is refused, naming
    // it, before a number is taken: VB's Val once saved "1.#INF" as 1,
    // "Infinity" as 0, "1,000" as 1 and "&H64" as 100.  The save of a typed
    // number and client QIV's Others as the check-box form; the Others
    // percent of the other clients, which lines are discounted at though no
    // rate is recorded, too.
    void listedPercentTexts_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");  // empty: saved
        QTest::addColumn<double>("rate");      // the rate recorded
        const auto notAFigure = [](const QString& text) {
            return QStringLiteral("The discount rate cannot be saved: \"%1\" is not a figure.").arg(text);
        };
        const QString more = QStringLiteral(
            "The discount rate cannot be saved: %1 is more than it may be "
            "(at most 100).");
        const QStringList sources{QStringLiteral("check-box list"),
                                  QStringLiteral("check-box list, typed number"),
                                  QStringLiteral("QIV others' list"), QStringLiteral("others' list")};
        for (const QString& source : sources) {
            // The other clients' Others records no rate.
            const bool recorded = source != QLatin1String("others' list");
            const auto add = [&](const char* name, const QString& text, const QString& message, double rate) {
                QTest::addRow("%s: %s", qPrintable(source), name)
                    << source << text << message << (recorded ? rate : 0.0);
            };
            add("1.#INF", QStringLiteral("1.#INF"), notAFigure(QStringLiteral("1.#INF")), 0);
            add("Infinity", QStringLiteral("Infinity"), notAFigure(QStringLiteral("Infinity")), 0);
            add("&H64", QStringLiteral("&H64"), notAFigure(QStringLiteral("&H64")), 0);
            add("1e2", QStringLiteral("1e2"), notAFigure(QStringLiteral("1e2")), 0);
            add("-5", QStringLiteral("-5"), notAFigure(QStringLiteral("-5")), 0);
            add("12.5.0", QStringLiteral("12.5.0"), notAFigure(QStringLiteral("12.5.0")), 0);
            add("1,5", QStringLiteral("1,5"), notAFigure(QStringLiteral("1,5")), 0);
            // Grouped in threes, a thousand: more than any rate.
            add("1,000", QStringLiteral("1,000"), more.arg(QStringLiteral("1000")), 0);
            add("100.01%", QStringLiteral("100.01%"), more.arg(QStringLiteral("100.01")), 0);
            add("12.50%", QStringLiteral("12.50%"), QString(), 12.5);
            add("a blank and 7.00", QStringLiteral(" 7.00 "), QString(), 7);
            add("100", QStringLiteral("100"), QString(), 100);
            add(".5", QStringLiteral(".5"), QString(), 0.5);
        }
    }
    void listedPercentTexts() {
        QFETCH(QString, source);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(double, rate);
        DiscountContext d;
        SaveOptions o = automatic();
        if (source.startsWith(QLatin1String("check-box list"))) {
            d = cashClass();
            d.typeAPercent = text;
            if (source.endsWith(QLatin1String("typed number"))) {
                o.kind = SaveKind::Typed;
                o.preNumbered = true;
                o.typedNumber = QStringLiteral("PH00000057");
            }
        } else {
            d.clientName = source.startsWith(QLatin1String("QIV")) ? QStringLiteral("QIV") : QString();
            d.pharmaOptDiscountType = true;
            d.option = DiscountOption::Others;
            d.othersClass = QStringLiteral("ZZ-OTHERS");
            d.othersPercent = text;
        }
        const auto saved = testsupport::failureOf([&] { SaveAssessment(c(), sale(), d, walkIn(), o); });
        if (!message.isEmpty()) {
            QCOMPARE(saved.first, message);
            QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 0);
            QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint")), 0);
            QCOMPARE(counter("AssessmentNum").toInt(), 41);
            QCOMPARE(counter("PreNumberAssessment").toInt(), 57);
            return;
        }
        QCOMPARE(saved.second, 0);
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 2);
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT DiscountRate FROM Billing.tbCashAssessment WHERE ItemID = ?"),
                       {QStringLiteral("PARA500")})
                .toDouble(),
            rate);
    }

    void aTranscribedOrder() {
        c().execute(
            QStringLiteral("UPDATE Inventory.tbInvPrescription SET isAssessed = ? WHERE RequestNum = ?"),
            {false, QStringLiteral("T2600021")});
        AssessmentLines lines = MakeAssessmentLines();
        lines.line(1) = sale().line(1);
        lines.line(1).requestNum = QStringLiteral("T2600021");
        AssessmentHeader h = walkIn();
        h.transNote = true;
        h.referenceNumber = QStringLiteral("TN-0001");
        const SaveResult r = SaveAssessment(c(), lines, cashClass(), h, automatic(false));
        QCOMPARE(r.number, QStringLiteral("PH41"));
        QCOMPARE(refNums(), QStringList{"TN-0001"});
        QCOMPARE(c().scalar(QStringLiteral("SELECT RequestNum FROM Billing.tbCashAssessment")).toString(),
                 QStringLiteral("T2600021"));
        QCOMPARE(
            count(QStringLiteral("Inventory.tbInvPrescription"), QStringLiteral("isAssessed = ?"), {true}),
            count(QStringLiteral("Inventory.tbInvPrescription"), QStringLiteral("RequestNum = ?"),
                  {QStringLiteral("T2600021")}));
    }

    // ---- Workstations saving at once.

    void workstationsSavingAtOnce() {
        // One save first: the procedures' names are resolved once, before
        // the workstations run.
        QCOMPARE(SaveAssessment(c(), sale(), cashClass(), walkIn(), automatic()).number,
                 QStringLiteral("PH41"));
        constexpr int kWorkstations = 4;
        constexpr int kSaves = 8;
        const db::ConnectionSettings settings = tdb->settings();
        QList<QStringList> numbers(kWorkstations);
        QStringList failures;
        QMutex failuresLock;
        std::vector<std::unique_ptr<QThread>> threads;
        QSemaphore ready;
        QSemaphore go;
        for (int w = 0; w < kWorkstations; ++w) {
            threads.emplace_back(QThread::create([&, w] {
                try {
                    std::unique_ptr<db::Connection> ws = db::Connection::open(settings);
                    ws->setHostId(QStringLiteral("PHARM-WS-%1").arg(w + 1));
                    ws->setClock([] { return testsupport::fixedNow(); });
                    ready.release();
                    go.acquire();
                    for (int s = 0; s < kSaves; ++s)
                        numbers[w] << SaveAssessment(*ws, sale(), cashClass(), walkIn(), automatic()).number;
                } catch (const AppError& e) {
                    QMutexLocker lock(&failuresLock);
                    failures << e.description();
                    ready.release();
                }
            }));
            threads.back()->start();
        }
        ready.acquire(kWorkstations);
        go.release(kWorkstations);
        for (auto& t : threads) QVERIFY(t->wait(240000));
        QCOMPARE(failures, QStringList());
        QSet<QString> all;
        for (const QStringList& n : numbers) {
            QCOMPARE(n.size(), kSaves);
            for (const QString& number : n) all.insert(number);
        }
        // Every number once, none skipped, each with its own two lines and
        // its own slip rows.
        QSet<QString> expected;
        for (int i = 42; i < 42 + kWorkstations * kSaves; ++i) expected.insert(QStringLiteral("PH%1").arg(i));
        QCOMPARE(all, expected);
        QCOMPARE(counter("AssessmentNum").toInt(), 42 + kWorkstations * kSaves);
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 2 * (kWorkstations * kSaves + 1));
        QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint")), 2 * (kWorkstations * kSaves + 1));
    }
};

PHARMACY_TEST_MAIN(TestAssessmentSave)
#include "tst_assessmentsave.moc"
