// One month of the pharmacy's cash with everything that takes cash back, on
// the demo hospital, made through the screens' own saves:
//   02/27 receipt F sold (AMOX500 4 = 50.00), replaced on 03/02 by PARA500 8 = 18.00;
//   03/10 receipt PH00004503 of the demo (sold 03/09: AMOX500 10 = 125.00, PARA500 20 = 45.00)
//         replaced by LOSA50 4 = 53.00 and PARA500 10 = 22.50;
//   03/10 a cash credit advice for 3 of the 10 LOSA50 of PH00004504 (39.75);
//   03/31 receipt Y sold (PARA500 20 = 45.00), replaced on 04/01 by AMOX500 2 = 25.00.
// Every document counts on its own day at its own amount: March takes in the
// demo's sales and Y, less 32.00 and 94.50 of corrections and 39.75 of
// returns; February keeps F as sold, April has Y's correction.  Every
// report that shows the cash says so, as the cash tables add up by SQL; a
// credit advice is printed as one, never as a receipt, nor counted among
// them.

#include <QTest>
#include <functional>

#include "core/mdlMain.h"
#include "platform/db/Connection.h"
#include "reports/frmView.h"
#include "tests/reports/ReportWindow.h"
#include "tests/reports/TakenBack.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

QDateTime on(int month, int day, int hour) {
    return QDateTime(QDate(2026, month, day), QTime(hour, 0));
}

// March as the date-range dialog hands it over (the income summaries in
// their new format).
void march(frmView& v) {
    v.StartDate = QStringLiteral("03/01/2026");
    v.EndDate = QStringLiteral("03/31/2026");
    v.Shift = QString();
    v.ReportType = 1;
}

// A figure of a report: the `at`th figure (-1 the last) of the last line
// beginning with `label`.
struct Figure {
    int number;
    const char* client;  // the installation's client (the income summary's sequence)
    const char* label;
    int at;
};

}  // namespace

Q_DECLARE_METATYPE(Figure)

class TestCashMonth : public QObject {
    Q_OBJECT

    TestDatabase db_;
    std::unique_ptr<Session> session_;
    QMap<QString, reportwindow::Shown> shown_;  // by report and client
    double marchBefore_ = 0, februaryBefore_ = 0;

    db::Connection& c() { return db_.connection(); }

    double bySql(int month, int day, int days) {
        const QDate from(2026, month, day);
        return takenback::cashBySql(c(), from, from.addDays(days));
    }

    // Report `number` of March as the window prints it, laid out; the
    // income summary prepared first by the client's own sequence.
    const reportwindow::Shown& printed(int number, const QString& client = QString()) {
        const QString key = QStringLiteral("%1 %2").arg(number).arg(client);
        if (!shown_.contains(key)) {
            const QStringList sequence = client == QLatin1String("KVLH")
                                             ? QStringList{"Inventory.dbo.PharmaIncomeSummary_Delete_Ver1",
                                                           "Inventory.dbo.PharmaIncomeSummary_Load_Ver1",
                                                           "Inventory.dbo.PharmaIncomeSummary_Load_Two_Ver1"}
                                             : QStringList{"Inventory..Pharma_IncomeSummaryDeleteCash",
                                                           "Inventory..PharmaIncomeSummary_Delete",
                                                           "Inventory..PharmaIncomeSummary_Load"};
            for (const QString& p : sequence) {
                if (p.contains(QLatin1String("Load")))
                    c().call(p, {QStringLiteral("03/01/2026"), QStringLiteral("03/31/2026")});
                else
                    c().call(p);
            }
            mdlMain::gClientName = client;
            shown_[key] = reportwindow::showAndPrint(db_.spoolFolder(), number, march, true, true);
            mdlMain::gClientName.clear();
        }
        return shown_[key];
    }

    double figure(const Figure& f) {
        const reportwindow::Shown& s = printed(f.number, QString::fromLatin1(f.client));
        const QList<double> figures = reportwindow::figuresOf(s.text, QString::fromLatin1(f.label));
        if (figures.isEmpty()) return qQNaN();
        return f.at < 0 ? figures.last() : figures.value(f.at, qQNaN());
    }

private Q_SLOTS:
    void initTestCase() {
        db_.reset();
        db_.loadDemo();
        session_ = std::make_unique<Session>(db_);
        mdlMain::gHospitalName = QStringLiteral("San Isidro General Hospital");
        mdlMain::gHospitalAddress = QStringLiteral("1180 Rizal Avenue, Sta. Cruz, Manila");
        marchBefore_ = bySql(3, 1, 31);
        februaryBefore_ = bySql(2, 1, 28);
        using takenback::Item;
        const QString f = takenback::sell(c(), on(2, 27, 10), {{"AMOX500", 4, 50.00}});
        takenback::replace(c(), on(3, 2, 9), f, {{"PARA500", 8, 18.00}});
        takenback::replace(c(), on(3, 10, 9), QStringLiteral("PH00004503"),
                           {{"LOSA50", 4, 53.00}, {"PARA500", 10, 22.50}});
        QCOMPARE(takenback::credit(c(), on(3, 10, 11), QStringLiteral("PH00004504"), "LOSA50", 3),
                 QStringLiteral("PH1"));
        const QString y = takenback::sell(c(), on(3, 31, 16), {{"PARA500", 20, 45.00}});
        takenback::replace(c(), on(4, 1, 9), y, {{"AMOX500", 2, 25.00}});
    }

    void cleanupTestCase() { session_.reset(); }

    // What the cash tables add up to, by day and by month, against the
    // documents worked out by hand: a day once past keeps its figure.
    void theCashTablesByHand() {
        QCOMPARE(bySql(3, 1, 31), marchBefore_ + 45.00 - 32.00 - 94.50 - 39.75);
        QCOMPARE(bySql(3, 10, 1), -134.25);
        QCOMPARE(bySql(3, 2, 1), -32.00);
        QCOMPARE(bySql(3, 31, 1), 45.00);
        QCOMPARE(bySql(2, 1, 28), februaryBefore_ + 50.00);
        QCOMPARE(bySql(4, 1, 1), -20.00);
    }

    // Each report's figure for March, its 10th and its returns and
    // corrections, against the cash tables.
    void everyReportAgrees_data() {
        QTest::addColumn<Figure>("figure");
        QTest::addColumn<double>("expected");  // NaN: the month's total by SQL
        const double total = qQNaN();
        const auto row = [](const char* name, Figure f, double expected) {
            QTest::newRow(name) << f << expected;
        };
        row("6 cash sales, net", {6, "", "Total CASH SALES", -1}, total);
        row("6 returns", {6, "", "Total CASH SALES", 2}, 39.75);
        row("6 adjustments", {6, "", "Total CASH SALES", 3}, 126.50);
        row("6 transcription returns", {6, "", "Transcription Sales", 2}, 39.75);
        row("61 cash sales, net", {61, "KVLH", "Net CASH SALES", -1}, total);
        row("61 less returns", {61, "KVLH", "Net CASH SALES", 1}, 39.75);
        row("61 less corrections", {61, "KVLH", "Net CASH SALES", 2}, 126.50);
        row("29 month", {29, "", "TOTAL CASH SALES", -1}, total);
        row("29 the 10th", {29, "", "Total for Tuesday, March 10, 2026", -1}, -134.25);
        row("29 the 2nd", {29, "", "Total for Monday, March 2, 2026", -1}, -32.00);
        row("29 the 31st", {29, "", "Total for Tuesday, March 31, 2026", -1}, 45.00);
        row("38 month, every shift", {38, "", "TOTAL CASH SALES", -1}, total);
        row("50 month", {50, "", "TOTAL CASH SALES", -1}, total);
        row("50 the advice", {50, "", "Total of Credit Advice No. PH1", -1}, -39.75);
        row("50 the replacement", {50, "", "Total of Replacement of PH00004503", -1}, -94.50);
        row("48 month", {48, "", "TOTAL", -1}, total);
        row("48 returns", {48, "", "TOTAL", 3}, 39.75);
        row("48 corrections", {48, "", "TOTAL", 4}, 126.50);
        row("48 the 10th", {48, "", "03/10/2026", -1}, -134.25);
        row("48 the 10th's receipts", {48, "", "03/10/2026", 0}, 0);
        row("48 the 31st's receipts", {48, "", "03/31/2026", 0}, 1);
        row("51 month", {51, "", "TOTAL", -1}, total);
        row("31 month", {31, "", "TOTAL", -1}, total);
        row("31 returns", {31, "", "TOTAL", 3}, 39.75);
        row("31 corrections", {31, "", "TOTAL", 4}, 126.50);
        row("31 the 10th", {31, "", "03/10/2026", -1}, -134.25);
        row("31 the 2nd", {31, "", "03/02/2026", -1}, -32.00);
        row("65 month's cash", {65, "", "TOTAL", 2}, total);
        row("65 the 10th's cash", {65, "", "03/10/2026", 2}, -134.25);
        row("65 the 31st's cash", {65, "", "03/31/2026", 2}, 45.00);
        row("47 the 31st's cash receipts", {47, "", "03/31/2026", 2}, 1);
    }

    void everyReportAgrees() {
        QFETCH(Figure, figure);
        QFETCH(double, expected);
        if (qIsNaN(expected)) expected = bySql(3, 1, 31);
        const reportwindow::Shown& s = printed(figure.number, QString::fromLatin1(figure.client));
        QVERIFY2(s.modalsOk, qPrintable(s.modalsReport));
        const double got = this->figure(figure);
        QVERIFY2(
            qAbs(got - expected) < 0.005,
            qPrintable(QStringLiteral("%1 printed, %2 expected:\n%3").arg(got).arg(expected).arg(s.text)));
    }

    // The receipts of the month are the sales' (48's count against the
    // cash tables', 47's on the day of the replacement and the advice); the
    // output by shift takes in what the side-by-side income does.
    void countsAndTotalsMeet() {
        const int receipts =
            c().scalar(QStringLiteral(
                           "SELECT COUNT(*) FROM (SELECT ORNumber AS Receipt FROM Billing.tbCashAssessment "
                           "WHERE RevenueID = 'PH' AND COALESCE(Status, '') <> 'R' AND PaidDate >= ? AND "
                           "PaidDate < ? UNION SELECT CISlip FROM Inventory.tbPharmaCashStockCard WHERE "
                           "TransDate >= ? AND TransDate < ?) r"),
                       {on(3, 1, 0), on(4, 1, 0), on(3, 1, 0), on(4, 1, 0)})
                .toInt();
        QCOMPARE(figure({48, "", "TOTAL", 0}), double(receipts));
        QCOMPARE(figure({67, "", "TOTAL", -1}), figure({65, "", "TOTAL", -1}));
        // The replacement's and the advice's day issues no receipt.
        const QList<double> tenth = reportwindow::figuresOf(printed(47).text, QStringLiteral("03/10/2026"));
        QVERIFY2(tenth.isEmpty() || tenth.value(2) == 0, qPrintable(printed(47).text));
    }

    // The advice is printed under its own label and number, never as a
    // receipt; the replacement under its receipt.
    void anAdviceIsNoReceipt_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("never");
        QTest::newRow("29") << 29 << QStringList{"Credit Advice PH1 PH00004504", "Replacement PH00004503"}
                            << QStringList{"O.R. PH1 "};
        QTest::newRow("38") << 38 << QStringList{"Credit Advice PH1 PH00004504", "Replacement PH00004503"}
                            << QStringList{"O.R. PH1 "};
        QTest::newRow("50") << 50
                            << QStringList{"Credit Advice No. PH1 (O.R. No. PH00004504)",
                                           "Total of Credit Advice No. PH1",
                                           "Replacement of O.R. No. PH00004503", "O.R. No. PH00004503"}
                            << QStringList{"O.R. No. PH1 ", "Total of PH1 "};
    }

    void anAdviceIsNoReceipt() {
        QFETCH(int, number);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, never);
        const reportwindow::Shown& s = this->printed(number);
        for (const QString& e : printed)
            QVERIFY2(s.printed.contains(e), qPrintable(e + QLatin1Char('\n') + s.printed));
        for (const QString& e : never)
            QVERIFY2(!s.printed.contains(e), qPrintable(e + QLatin1Char('\n') + s.printed));
    }

    // February keeps the receipt replaced in March as it was sold; April
    // shows the replacement of March's last receipt.
    void theMonthsAround_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::newRow("February") << "02/01/2026"
                                  << "02/28/2026" << 2 << 28;
        QTest::newRow("April 1") << "04/01/2026"
                                 << "04/01/2026" << 4 << 1;
    }

    void theMonthsAround() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, month);
        QFETCH(int, days);
        const double expected = bySql(month, 1, days);
        for (int number : {29, 48, 31}) {
            const reportwindow::Shown s = reportwindow::showAndPrint(
                db_.spoolFolder(), number,
                [&](frmView& v) {
                    v.StartDate = from;
                    v.EndDate = to;
                    v.Shift = QString();
                },
                false, true);
            const QList<double> f = reportwindow::figuresOf(
                s.text, number == 29 ? QStringLiteral("TOTAL CASH SALES") : QStringLiteral("TOTAL"));
            QVERIFY2(
                !f.isEmpty() && qAbs(f.last() - expected) < 0.005,
                qPrintable(
                    QStringLiteral("report %1, %2 expected:\n%3").arg(number).arg(expected).arg(s.text)));
        }
    }
};

PHARMACY_TEST_MAIN(TestCashMonth)
#include "tst_cashmonth.moc"
