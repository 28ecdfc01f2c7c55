// A day's cash by work shift, on the demo hospital and at twenty times its
// size (a month of a real hospital), through the screens' own saves: on
// March 11 the dispenser 1001 credits one losartan of PH00004504 at 10:30
// in shift 1 (PH1, 13.25), replaces PH00004503 in shift 2 and credits two
// of the losartan that replacement gave at 22:00 in shift 3 (PH2).  Every
// report that prints by shift counts each advice in the shift it was made
// in: the dispenser's day (11) and period (20), the day's cash sales of a
// shift (38) and the output by shift (67).  So the shifts of the day add
// up to the day, each as the cash tables add it up by SQL, and a shift in
// which the dispenser made only an advice lists it.

#include <QTest>

#include "core/mdlMain.h"
#include "platform/db/Connection.h"
#include "reports/frmView.h"
#include "tests/reports/ReportWindow.h"
#include "tests/reports/TakenBack.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

const QDate kDay(2026, 3, 11);
const QString kDispenser = QStringLiteral("1001");

// The figure a report prints for the day (and shift): 11's and 20's
// TOTAL (the amount, the last figure), 38's TOTAL CASH SALES.  A report
// with no line prints no total: nothing.
double printedTotal(const reportwindow::Shown& s, int number) {
    const QList<double> f = reportwindow::figuresOf(
        s.text, number == 38 ? QStringLiteral("TOTAL CASH SALES") : QStringLiteral("TOTAL"));
    return f.isEmpty() ? 0.0 : f.last();
}

}  // namespace

class TestCashShifts : public QObject {
    Q_OBJECT

    TestDatabase db_;
    std::unique_ptr<Session> session_;

    db::Connection& c() { return db_.connection(); }

    // The demo at `scale` with the day's three documents.
    void prepare(int scale) {
        session_.reset();
        db_.reset();
        db_.loadDemo(scale);
        session_ = std::make_unique<Session>(db_);
        mdlMain::gHospitalName = QStringLiteral("San Isidro General Hospital");
        const auto at = [](int hour, int minute) { return QDateTime(kDay, QTime(hour, minute)); };
        QCOMPARE(takenback::credit(c(), at(10, 30), QStringLiteral("PH00004504"), "LOSA50", 1, 1),
                 QStringLiteral("PH1"));
        takenback::replace(c(), at(14, 0), QStringLiteral("PH00004503"), {{"LOSA50", 4, 53.00}});
        QCOMPARE(takenback::credit(c(), at(22, 0), QStringLiteral("PH00004503"), "LOSA50", 2, 3),
                 QStringLiteral("PH2"));
    }

    reportwindow::Shown print(int number, const QString& shift) {
        return reportwindow::showAndPrint(
            db_.spoolFolder(), number,
            [&](frmView& v) {
                v.DispenserCode = kDispenser;
                v.ReportDate = QDateTime(kDay, QTime(0, 0));
                v.StartDate = kDay.toString(QStringLiteral("MM/dd/yyyy"));
                v.EndDate = v.StartDate;
                v.Shift = shift;
            },
            true, true);
    }

private Q_SLOTS:
    void cleanupTestCase() { session_.reset(); }

    void theShiftsOfADayAddUpToTheDay_data() {
        QTest::addColumn<int>("scale");
        QTest::newRow("the demo") << 1;
        QTest::newRow("twenty times the demo") << 20;
    }

    void theShiftsOfADayAddUpToTheDay() {
        QFETCH(int, scale);
        prepare(scale);
        // The advices keep the shift they were made in.
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT Shift FROM Billing.tbCashCreditAdvise WHERE AdviseNo = 'PH1'"))
                .toInt(),
            1);
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT Shift FROM Billing.tbCashCreditAdvise WHERE AdviseNo = 'PH2'"))
                .toInt(),
            3);
        for (int number : {11, 20, 38}) {
            const QString user = number == 38 ? QString() : kDispenser;
            double shifts = 0;
            for (int shift = 0; shift <= 3; ++shift) {
                const reportwindow::Shown s = print(number, shift ? QString::number(shift) : QString());
                QVERIFY2(s.modalsOk, qPrintable(s.modalsReport));
                const double got = printedTotal(s, number);
                const double expected = takenback::cashOfShiftBySql(c(), kDay, shift, user);
                QVERIFY2(qAbs(got - expected) < 0.005,
                         qPrintable(QStringLiteral("report %1, shift %2: %3 printed, %4 expected:\n%5")
                                        .arg(number)
                                        .arg(shift)
                                        .arg(got)
                                        .arg(expected)
                                        .arg(s.text)));
                if (shift == 0) continue;
                shifts += got;
                // The dispenser made an advice in shifts 1 and 3: listed
                // there, never "No lines posted".
                const bool advice = shift != 2;
                const QString number_ = shift == 1 ? QStringLiteral("PH1") : QStringLiteral("PH2");
                if (number == 11 && advice)
                    QVERIFY2(s.printed.contains(number_ + QLatin1String(" Credit Advice CASH")) &&
                                 !s.printed.contains(QLatin1String("No lines posted")),
                             qPrintable(s.printed));
                if (number == 20 && advice)
                    QVERIFY2(s.printed.contains(QLatin1String("LOSA50 Losartan potassium 50 mg tablet")) &&
                                 !s.printed.contains(QLatin1String("No lines posted")),
                             qPrintable(s.printed));
                if (number == 38)
                    QVERIFY2(s.printed.contains(QStringLiteral("Credit Advice %1").arg(number_)) == advice,
                             qPrintable(s.printed));
            }
            const double day = takenback::cashOfShiftBySql(c(), kDay, 0, user);
            QVERIFY2(qAbs(shifts - day) < 0.005,
                     qPrintable(QStringLiteral("report %1: the shifts add up to %2, the day is %3")
                                    .arg(number)
                                    .arg(shifts)
                                    .arg(day)));
        }
        // The output by shift: each shift's charges and cash, the three the
        // day's total, nothing left without a shift.
        const reportwindow::Shown output = print(67, QString());
        const QList<double> row =
            reportwindow::figuresOf(output.text, kDay.toString(QStringLiteral("MM/dd/yyyy")));
        QVERIFY2(row.size() == 6, qPrintable(output.text));
        for (int shift = 1; shift <= 3; ++shift) {
            const double charges =
                c().scalar(
                       QStringLiteral("SELECT COALESCE(SUM(CASE WHEN DocKind IN (2, 3) THEN -Amount ELSE "
                                      "Amount END), 0) FROM Inventory.tbInvStockcard WHERE TransDate >= ? "
                                      "AND TransDate < ? AND CashIDnum IS NULL AND Shift = ?"),
                       {QDateTime(kDay, QTime(0, 0)), QDateTime(kDay.addDays(1), QTime(0, 0)), shift})
                    .toDouble();
            QVERIFY2(qAbs(row[shift] - charges - takenback::cashOfShiftBySql(c(), kDay, shift)) < 0.005,
                     qPrintable(QStringLiteral("shift %1:\n%2").arg(shift).arg(output.text)));
        }
        QVERIFY2(qAbs(row[1] + row[2] + row[3] - row[5]) < 0.005 && row[4] == 0, qPrintable(output.text));
    }
};

PHARMACY_TEST_MAIN(TestCashShifts)
#include "tst_cashshifts.moc"
