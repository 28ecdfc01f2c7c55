// One month of the pharmacy's cash with everything that takes cash back, on
// the demo hospital, made through the screens' own saves:
//   02/27 receipt F sold (AMOX500 4 = 50.00), replaced on 03/02 by PARA500 8 = 18.00;
//   03/10 receipt PH00004503 of the demo (sold 03/09: AMOX500 10 = 125.00, PARA500 20 = 45.00)
//         replaced by LOSA50 4 = 53.00 and PARA500 10 = 22.50;
//   03/10 a cash credit advice PH1 for 3 of the 10 LOSA50 of PH00004504 (39.75);
//   03/13 the senior citizen's PH00004502 (sold 03/09: AMLO5 30 = 255.00 less 51.00) replaced
//         by LOSA50 10 = 132.50 less a 20 % discount of 26.50;
//   03/14 an advice PH3 for 2 of those 10 LOSA50 (at 10.60: 21.20);
//   03/16 receipt G sold (PARA500 20 = 45.00), replaced on 03/17 by AMOX500 4 = 50.00 less
//         20 % (10.00): before its discount the replacement gives more than it takes back;
//   03/20 an advice PH2 for 2 of the 4 LOSA50 that PH00004503's replacement gave (26.50);
//   03/24 the 7 LOSA50 left of PH00004504 replaced by PARA500 40 = 90.00;
//   03/31 receipt Y sold (PARA500 20 = 45.00), replaced on 04/01 by AMOX500 2 = 25.00;
//   04/06 a senior citizen's receipt S sold (AMLO5 10 = 85.00 less 17.00, PARA500 20 = 45.00
//         less 9.00), credited on 04/07 for 4 AMLO5 (PH4, 27.20), the rest replaced on 04/08
//         by LOSA50 4 = 53.00 less 20 %.
// Every document counts on its own day at its own amount: March adds 90.00
// of sales, 36.50 of discounts, 87.45 of returns and -195.75 of corrections;
// February keeps F as sold, April has Y's correction.  Every report that
// shows the cash gives its gross, discounts, returns, corrections and net
// as the cash tables add them up by SQL; a credit advice is printed as one,
// never as a receipt, nor counted among them; the discount logs list the
// replacements' discounts, and what came back of what they list.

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

// What a report's figure is, and the period it stands for.
enum class Kind { Gross, Discounts, Returns, Corrections, Net, Count, ReplacementDiscounts };

// A figure of a report: the `at`th figure (-1 the last; `plus`, when not
// kNone, adds the figure at that place) of the last line beginning with
// `label`; it stands for `kind` of the month, or of March `day`.
constexpr int kNone = -100;
struct Figure {
    int number;
    const char* client;  // the installation's client (the income summary's sequence)
    const char* label;
    int at;
    Kind kind = Kind::Net;
    int day = 0;
    int plus = kNone;
};

double of(const takenback::CashFigures& f, Kind kind) {
    switch (kind) {
        case Kind::Gross:
            return f.gross;
        case Kind::Discounts:
            return f.discounts;
        case Kind::Returns:
            return f.returns;
        case Kind::Corrections:
            return f.corrections;
        case Kind::ReplacementDiscounts:
            return f.replacementDiscounts;
        case Kind::Net:
        case Kind::Count:
            break;
    }
    return f.net();
}

}  // namespace

Q_DECLARE_METATYPE(Figure)

class TestCashMonth : public QObject {
    Q_OBJECT

    TestDatabase db_;
    std::unique_ptr<Session> session_;
    QMap<QString, reportwindow::Shown> shown_;  // by report and client
    takenback::CashFigures marchBefore_, februaryBefore_;
    QString senior_;  // the senior's receipt of April

    db::Connection& c() { return db_.connection(); }

    takenback::CashFigures bySql(int month, int day, int days) {
        const QDate from(2026, month, day);
        return takenback::cashFiguresBySql(c(), from, from.addDays(days));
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
        const auto at = [&](int i) {
            return i < 0 ? figures.value(figures.size() + i, qQNaN()) : figures.value(i, qQNaN());
        };
        return at(f.at) + (f.plus == kNone ? 0.0 : at(f.plus));
    }

    // A report of the days `from` to `to` as the window prints it.
    reportwindow::Shown printedFor(int number, const QString& from, const QString& to) {
        return reportwindow::showAndPrint(
            db_.spoolFolder(), number,
            [&](frmView& v) {
                v.StartDate = from;
                v.EndDate = to;
                v.Shift = QString();
            },
            true, true);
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
        takenback::replace(c(), on(3, 13, 10), QStringLiteral("PH00004502"), {{"LOSA50", 10, 132.50}}, 20);
        const QString g = takenback::sell(c(), on(3, 16, 10), {{"PARA500", 20, 45.00}});
        takenback::replace(c(), on(3, 17, 10), g, {{"AMOX500", 4, 50.00}}, 20);
        // What PH00004503's replacement gave comes back in part.
        QCOMPARE(takenback::credit(c(), on(3, 20, 10), QStringLiteral("PH00004503"), "LOSA50", 2),
                 QStringLiteral("PH2"));
        // What PH1 left of PH00004504 is exchanged.
        takenback::replace(c(), on(3, 24, 10), QStringLiteral("PH00004504"), {{"PARA500", 40, 90.00}});
        const QString y = takenback::sell(c(), on(3, 31, 16), {{"PARA500", 20, 45.00}});
        takenback::replace(c(), on(4, 1, 9), y, {{"AMOX500", 2, 25.00}});
        // What the senior's exchange gave comes back in part.
        QCOMPARE(takenback::credit(c(), on(3, 14, 10), QStringLiteral("PH00004502"), "LOSA50", 2),
                 QStringLiteral("PH3"));
        // A senior's receipt credited in part, the rest exchanged.
        senior_ =
            takenback::sell(c(), on(4, 6, 10), {{"AMLO5", 10, 68.00, 17.00}, {"PARA500", 20, 36.00, 9.00}},
                            QStringLiteral("Bautista, Felicidad R."), true);
        QCOMPARE(takenback::credit(c(), on(4, 7, 10), senior_, "AMLO5", 4), QStringLiteral("PH4"));
        takenback::replace(c(), on(4, 8, 10), senior_, {{"LOSA50", 4, 53.00}}, 20);
    }

    void cleanupTestCase() { session_.reset(); }

    // What the cash tables add up to, by day and by month, against the
    // documents worked out by hand: a day once past keeps its figures.
    void theCashTablesByHand_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("days");
        // What the documents add to the days' figures.
        QTest::addColumn<double>("gross");
        QTest::addColumn<double>("discounts");
        QTest::addColumn<double>("returns");
        QTest::addColumn<double>("corrections");
        QTest::newRow("March") << 3 << 1 << 31 << 90.00 << 36.50 << 87.45 << -195.75;
        QTest::newRow("the 2nd") << 3 << 2 << 1 << 0.0 << 0.0 << 0.0 << -32.00;
        QTest::newRow("the 10th") << 3 << 10 << 1 << 0.0 << 0.0 << 39.75 << -94.50;
        QTest::newRow("the 13th, discounted") << 3 << 13 << 1 << 0.0 << 26.50 << 0.0 << -71.50;
        QTest::newRow("the 14th, what the senior was given credited")
            << 3 << 14 << 1 << 0.0 << 0.0 << 21.20 << 0.0;
        QTest::newRow("the 17th, gives more") << 3 << 17 << 1 << 0.0 << 10.00 << 0.0 << 5.00;
        QTest::newRow("the 20th, what was given credited") << 3 << 20 << 1 << 0.0 << 0.0 << 26.50 << 0.0;
        QTest::newRow("the 24th, the rest replaced") << 3 << 24 << 1 << 0.0 << 0.0 << 0.0 << -2.75;
        QTest::newRow("the 31st") << 3 << 31 << 1 << 45.00 << 0.0 << 0.0 << 0.0;
        QTest::newRow("February") << 2 << 1 << 28 << 50.00 << 0.0 << 0.0 << 0.0;
        QTest::newRow("April 1") << 4 << 1 << 1 << 0.0 << 0.0 << 0.0 << -20.00;
    }
    void theCashTablesByHand() {
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(int, days);
        QFETCH(double, gross);
        QFETCH(double, discounts);
        QFETCH(double, returns);
        QFETCH(double, corrections);
        takenback::CashFigures before;
        if (month == 3 && days == 31) before = marchBefore_;
        if (month == 2) before = februaryBefore_;
        const takenback::CashFigures f = bySql(month, day, days);
        QCOMPARE(f.gross - before.gross, gross);
        QCOMPARE(f.discounts - before.discounts, discounts);
        QCOMPARE(f.returns - before.returns, returns);
        QCOMPARE(f.corrections - before.corrections, corrections);
        QCOMPARE(f.net() - before.net(), gross - discounts - returns + corrections);
        QCOMPARE(f.net(),
                 takenback::cashBySql(c(), QDate(2026, month, day), QDate(2026, month, day).addDays(days)));
    }

    // Each report's gross, discounts, returns, corrections and net of March
    // and of its days with a replacement, against the cash tables.
    void everyReportAgrees_data() {
        QTest::addColumn<Figure>("figure");
        QTest::addColumn<double>("expected");  // NaN: the cash tables' figure
        const double bySql = qQNaN();
        const auto row = [](const char* name, Figure f, double expected) {
            QTest::newRow(name) << f << expected;
        };
        using K = Kind;
        row("6 gross", {6, "", "Total CASH SALES", 1, K::Gross}, bySql);
        row("6 returns", {6, "", "Total CASH SALES", 2, K::Returns}, bySql);
        row("6 corrections", {6, "", "Total CASH SALES", 3, K::Corrections}, bySql);
        row("6 discounts", {6, "", "Total CASH SALES", 4, K::Discounts}, bySql);
        row("6 net", {6, "", "Total CASH SALES", -1}, bySql);
        row("6 transcription returns", {6, "", "Transcription Sales", 2}, 87.45);
        row("6 transcription corrections", {6, "", "Transcription Sales", 3}, -195.75);
        row("61 gross", {61, "KVLH", "Net CASH SALES", 0, K::Gross}, bySql);
        row("61 returns", {61, "KVLH", "Net CASH SALES", 1, K::Returns}, bySql);
        row("61 corrections", {61, "KVLH", "Net CASH SALES", 2, K::Corrections}, bySql);
        row("61 discounts", {61, "KVLH", "Net CASH SALES", 3, K::Discounts}, bySql);
        row("61 net", {61, "KVLH", "Net CASH SALES", -1}, bySql);
        row("29 discounts", {29, "", "TOTAL CASH SALES", 0, K::Discounts}, bySql);
        row("29 net", {29, "", "TOTAL CASH SALES", -1}, bySql);
        row("29 the 10th", {29, "", "Total for Tuesday, March 10, 2026", -1, K::Net, 10}, bySql);
        row("29 the 13th's discount", {29, "", "Total for Friday, March 13, 2026", 0, K::Discounts, 13},
            bySql);
        row("29 the 13th", {29, "", "Total for Friday, March 13, 2026", -1, K::Net, 13}, bySql);
        row("29 the 31st", {29, "", "Total for Tuesday, March 31, 2026", -1, K::Net, 31}, bySql);
        row("38 discounts, every shift", {38, "", "TOTAL CASH SALES", 0, K::Discounts}, bySql);
        row("38 net, every shift", {38, "", "TOTAL CASH SALES", -1}, bySql);
        row("50 discounts", {50, "", "TOTAL CASH SALES", 0, K::Discounts}, bySql);
        row("50 net", {50, "", "TOTAL CASH SALES", -1}, bySql);
        row("50 the advice on what was given", {50, "", "Total of Credit Advice No. PH2", -1}, -26.50);
        row("50 the discounted replacement", {50, "", "Total of Replacement of PH00004502", -1}, -98.00);
        row("50 its discount", {50, "", "Total of Replacement of PH00004502", 0}, 26.50);
        row("48 gross", {48, "", "TOTAL", 1, K::Gross}, bySql);
        row("48 discounts", {48, "", "TOTAL", 2, K::Discounts}, bySql);
        row("48 returns", {48, "", "TOTAL", 3, K::Returns}, bySql);
        row("48 corrections", {48, "", "TOTAL", -2, K::Corrections}, bySql);
        row("48 net", {48, "", "TOTAL", -1}, bySql);
        row("48 the 10th", {48, "", "03/10/2026", -1, K::Net, 10}, bySql);
        row("48 the 10th's receipts", {48, "", "03/10/2026", 0, K::Count}, 0);
        row("48 the 13th's discounts", {48, "", "03/13/2026", 2, K::Discounts, 13}, bySql);
        row("48 the 13th's corrections", {48, "", "03/13/2026", -2, K::Corrections, 13}, bySql);
        row("48 the 17th's corrections, added", {48, "", "03/17/2026", -2, K::Corrections, 17}, 5.00);
        // A replacement's discount reads beside its corrections, on a day
        // with no sale, and is among the discounts.
        row("48 the 13th's gross, no sale", {48, "", "03/13/2026", 1, K::Gross, 13}, 0.00);
        row("48 the 13th's discount, the replacement's",
            {48, "", "03/13/2026", -3, K::ReplacementDiscounts, 13}, 26.50);
        row("48 replacements' discounts", {48, "", "TOTAL", -3, K::ReplacementDiscounts}, bySql);
        row("48 the 31st's receipts", {48, "", "03/31/2026", 0, K::Count}, 1);
        row("51 gross", {51, "", "TOTAL", 0, K::Gross}, bySql);
        row("51 discounts", {51, "", "TOTAL", 1, K::Discounts}, bySql);
        row("51 returns", {51, "", "TOTAL", 2, K::Returns}, bySql);
        row("51 corrections", {51, "", "TOTAL", -2, K::Corrections}, bySql);
        row("51 replacements' discounts", {51, "", "TOTAL", -3, K::ReplacementDiscounts}, bySql);
        // Losartan: none sold with a discount; the 26.50 is the discount of
        // the ten the senior's replacement gave, priced under corrections.
        row("51 losartan's discounts", {51, "", "LOSA50", -5}, 26.50);
        row("51 losartan's discount, the replacement's", {51, "", "LOSA50", -3}, 26.50);
        row("51 net", {51, "", "TOTAL", -1}, bySql);
        // The senior's amlodipine as sold, its replacement's corrections
        // beside it.
        row("51 amlodipine's quantity sold", {51, "", "AMLO5", -7}, 30);
        row("51 amlodipine's gross", {51, "", "AMLO5", -6}, 255.00);
        row("51 amlodipine's discount", {51, "", "AMLO5", -5}, 51.00);
        row("51 amlodipine's discount, none the replacement's", {51, "", "AMLO5", -3}, 0.00);
        row("51 amlodipine's corrections", {51, "", "AMLO5", -2}, -204.00);
        row("51 amlodipine's net", {51, "", "AMLO5", -1}, 0.00);
        row("31 gross", {31, "", "TOTAL", 0, K::Gross, 0, 1}, bySql);
        row("31 discounts", {31, "", "TOTAL", 2, K::Discounts}, bySql);
        row("31 returns", {31, "", "TOTAL", 3, K::Returns}, bySql);
        row("31 corrections", {31, "", "TOTAL", -2, K::Corrections}, bySql);
        row("31 replacements' discounts", {31, "", "TOTAL", -3, K::ReplacementDiscounts}, bySql);
        row("31 the 13th's discount, the replacement's",
            {31, "", "03/13/2026", -3, K::ReplacementDiscounts, 13}, 26.50);
        row("31 net", {31, "", "TOTAL", -1}, bySql);
        row("31 the 13th's corrections", {31, "", "03/13/2026", -2, K::Corrections, 13}, bySql);
        row("31 the 17th's corrections, added", {31, "", "03/17/2026", -2, K::Corrections, 17}, 5.00);
        row("31 the 2nd", {31, "", "03/02/2026", -1, K::Net, 2}, bySql);
        row("33 discounts", {33, "", "TOTAL", 1, K::Discounts}, bySql);
        row("65 month's cash", {65, "", "TOTAL", 2}, bySql);
        row("65 the 10th's cash", {65, "", "03/10/2026", 2, K::Net, 10}, bySql);
        row("65 the 13th's cash", {65, "", "03/13/2026", 2, K::Net, 13}, bySql);
        row("47 the 31st's cash receipts", {47, "", "03/31/2026", 2, K::Count}, 1);
    }

    void everyReportAgrees() {
        QFETCH(Figure, figure);
        QFETCH(double, expected);
        if (qIsNaN(expected))
            expected = of(figure.day ? bySql(3, figure.day, 1) : bySql(3, 1, 31), figure.kind);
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
    // receipt; the replacement under its receipt, with the discount it gave.
    void anAdviceIsNoReceipt_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("never");
        QTest::newRow("29") << 29
                            << QStringList{"Credit Advice PH1 PH00004504", "Replacement PH00004503",
                                           "Credit Advice PH2 PH00004503",
                                           "Replacement PH00004502 PH513 Aguilar, Remedios Cruz Losartan "
                                           "potassium 50 mg tablet 10 26.50 106.00"}
                            << QStringList{"O.R. PH1 ", "O.R. PH2 "};
        QTest::newRow("38") << 38 << QStringList{"Credit Advice PH1 PH00004504", "Replacement PH00004503"}
                            << QStringList{"O.R. PH1 "};
        QTest::newRow("50") << 50
                            << QStringList{"Credit Advice No. PH1 (O.R. No. PH00004504)",
                                           "Total of Credit Advice No. PH1",
                                           "Credit Advice No. PH2 (O.R. No. PH00004503)",
                                           "Replacement of O.R. No. PH00004503", "O.R. No. PH00004503"}
                            << QStringList{"O.R. No. PH1 ", "Total of PH1 ", "O.R. No. PH2 "};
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

    // Report 50 lists a receipt's documents as they came, the sale first:
    // an advice before the later replacement that took the rest back, a
    // replacement before the later advice on what it gave.  (Once every
    // replacement came before every advice.)
    void aReceiptsDocumentsInTheirOrder_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("an advice, then a replacement")
            << 3
            << QStringList{"Credit Advice No. PH1 (O.R. No. PH00004504)",
                           "Replacement of O.R. No. PH00004504"};
        QTest::newRow("a replacement, then an advice")
            << 3
            << QStringList{"Replacement of O.R. No. PH00004503",
                           "Credit Advice No. PH2 (O.R. No. PH00004503)"};
        QTest::newRow("a sale, an advice, a replacement")
            << 4
            << QStringList{"O.R. No. " + senior_, "Credit Advice No. PH4 (O.R. No. " + senior_ + ")",
                           "Replacement of O.R. No. " + senior_};
    }
    void aReceiptsDocumentsInTheirOrder() {
        QFETCH(int, month);
        QFETCH(QStringList, titles);
        const QDate from(2026, month, 1);
        const reportwindow::Shown s =
            printedFor(50, from.toString(QStringLiteral("MM/dd/yyyy")),
                       from.addMonths(1).addDays(-1).toString(QStringLiteral("MM/dd/yyyy")));
        QVERIFY2(s.modalsOk, qPrintable(s.modalsReport));
        qsizetype at = -1;
        for (const QString& title : titles) {
            const qsizetype next = s.printed.indexOf(title);
            QVERIFY2(next > at, qPrintable(title + QLatin1Char('\n') + s.printed));
            at = next;
        }
    }

    // The discount logs list what the replacements gave with a discount:
    // the cash discounts (33) both replacements' lines, the senior
    // citizens' logbook (62) the senior's, and its total is the seniors'
    // discounts of the month by the cash tables.
    void theDiscountLogsListTheReplacements() {
        const QString discounts = printed(33).printed, seniors = printed(62).printed;
        for (const QString& line :
             {QStringLiteral(
                  "Replacement PH00004502 Aguilar, Remedios Cruz Losartan potassium 50 mg tablet 10 "
                  "132.50 26.50 106.00"),
              QStringLiteral("Amoxicillin 500 mg capsule 4 50.00 10.00 40.00")})
            QVERIFY2(discounts.contains(line), qPrintable(line + QLatin1Char('\n') + discounts));
        QVERIFY2(seniors.contains(QStringLiteral("Replacement PH00004502 Aguilar, Remedios Cruz")) &&
                     seniors.contains(QStringLiteral("10 132.50 26.50 106.00")) &&
                     seniors.contains(QStringLiteral("Amlodipine 5 mg tablet 30 255.00 51.00 204.00")),
                 qPrintable(seniors));
        QVERIFY2(!seniors.contains(QStringLiteral("Amoxicillin 500 mg capsule 4 50.00")),
                 qPrintable(seniors));
        const QDateTime from = on(3, 1, 0), to = on(4, 1, 0);
        const double bySql =
            c().scalar(
                   QStringLiteral("SELECT COALESCE(SUM(Discount), 0) FROM Billing.tbCashAssessment WHERE "
                                  "RevenueID = 'PH' AND COALESCE(Status, '') <> 'R' AND COALESCE(SCNumber, "
                                  "'') <> '' AND PaidDate >= ? AND PaidDate < ?"),
                   {from, to})
                .toDouble() +
            c().scalar(
                   QStringLiteral("SELECT COALESCE(SUM(Discount), 0) FROM Inventory.tbPharmaCashStockCard "
                                  "WHERE IsSenior = 1 AND TransDate >= ? AND TransDate < ?"),
                   {from, to})
                .toDouble() +
            c().scalar(
                   QStringLiteral("SELECT COALESCE(SUM(s.Discount), 0) FROM Inventory.tbInvStockcard s WHERE "
                                  "s.CashIDnum IS NOT NULL AND s.Quantity > 0 AND s.TransDate >= ? AND "
                                  "s.TransDate < ? AND s.RefNum IN (SELECT CISlip FROM "
                                  "Inventory.tbPharmaCashStockCard WHERE IsSenior = 1) AND s.StockCardID NOT "
                                  "IN (SELECT StockCardID FROM Inventory.tbPharmaCashStockCard WHERE "
                                  "StockCardID IS NOT NULL)"),
                   {from, to})
                .toDouble();
        QVERIFY(bySql >= 77.50);
        const QList<double> total = reportwindow::figuresOf(printed(62).text, QStringLiteral("TOTAL"));
        QVERIFY2(qAbs(total.value(1) - bySql) < 0.005, qPrintable(printed(62).text));
    }

    // The logbooks show what came back of what they list, each on a line
    // of its own under Taken Back, so that a buyer's net is what the buyer
    // paid in the end, the discounts stay those the other reports count,
    // and the seniors' purchases are the sales' lines: in March the
    // senior's whole exchange of PH00004502 and the advice on what it gave;
    // in April the senior's receipt credited in part, the rest exchanged.
    // Each total against the cash tables by SQL.
    void theLogbooksShowWhatCameBack_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("month");
        QTest::addColumn<QStringList>("lines");
        // Each on one line, its description whole beside its figures.
        const QStringList march{
            "Replacement PH00004502 Aguilar, Remedios Cruz Amlodipine 5 mg tablet -30 -204.00 -204.00",
            "Replacement PH00004502 Aguilar, Remedios Cruz Losartan potassium 50 mg tablet 10 132.50 26.50 "
            "106.00",
            "Credit Advice PH3 PH00004502 Aguilar, Remedios Cruz Losartan potassium 50 mg tablet -2 -21.20 "
            "-21.20"};
        const QStringList april{"Credit Advice PH4", "Amlodipine 5 mg tablet -4 -27.20 -27.20", "Replacement",
                                "Amlodipine 5 mg tablet -6 -40.80 -40.80",
                                "Bautista, Felicidad R. Paracetamol 500 mg tablet -20 -36.00 -36.00"};
        QTest::newRow("62, March: a whole exchange and a credit") << 62 << 3 << march;
        QTest::newRow("33, March: a whole exchange and a credit") << 33 << 3 << march;
        QTest::newRow("62, April: a credit and a partial exchange") << 62 << 4 << april;
        QTest::newRow("33, April: a credit and a partial exchange") << 33 << 4 << april;
    }

    void theLogbooksShowWhatCameBack() {
        QFETCH(int, number);
        QFETCH(int, month);
        QFETCH(QStringList, lines);
        const QDate from(2026, month, 1), to = from.addMonths(1);
        const reportwindow::Shown s = printedFor(number, from.toString(QStringLiteral("MM/dd/yyyy")),
                                                 to.addDays(-1).toString(QStringLiteral("MM/dd/yyyy")));
        QVERIFY2(s.modalsOk, qPrintable(s.modalsReport));
        for (const QString& line : lines)
            QVERIFY2(s.printed.contains(line), qPrintable(line + QLatin1Char('\n') + s.printed));
        const takenback::Logbook expected = takenback::logbookBySql(c(), from, to, number == 62);
        const QList<double> total = reportwindow::figuresOf(s.text, QStringLiteral("TOTAL"));
        const QList<double> figures{expected.gross, expected.discounts, expected.takenBack, expected.net()};
        QVERIFY2(total.size() == 4, qPrintable(s.text));
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qAbs(total[i] - figures[i]) < 0.005,
                     qPrintable(QStringLiteral("figure %1: %2 printed, %3 expected\n%4")
                                    .arg(i)
                                    .arg(total[i])
                                    .arg(figures[i])
                                    .arg(s.text)));
        // The month's discounts of the seniors' and the discounted lines
        // are the discounts the cash reports count (every discount of the
        // month is on a discounted line).
        if (number == 33) {
            const double all = bySql(month, 1, from.daysInMonth()).discounts;
            QVERIFY2(qAbs(total[1] - all) < 0.005, qPrintable(s.text));
        }
        if (number == 62)
            QVERIFY2(s.printed.contains(QStringLiteral("Purchases: %1").arg(expected.purchases)),
                     qPrintable(QString::number(expected.purchases) + QLatin1Char('\n') + s.printed));
        // April's senior paid in the end what the losartan she kept cost.
        if (number == 62 && month == 4) {
            const double kept =
                c().scalar(QStringLiteral("SELECT Amount FROM Inventory.tbInvStockcard WHERE RefNum = ? AND "
                                          "ItemID = 'LOSA50' AND Quantity > 0 AND CashIDnum IS NOT NULL"),
                           {senior_})
                    .toDouble();
            QVERIFY(kept > 0);
            QVERIFY2(qAbs(total[3] - kept) < 0.005, qPrintable(s.text));
        }
    }

    // An adjustment slip's correction reads with one sign in the
    // dispenser's distribution report (20) and the issuance report (66):
    // as it changes the net.  1001 corrected three amoxicillin capsules of
    // an out-patient's slip on 03/09.
    void oneSignForAnAdjustment() {
        const QString day = QStringLiteral("03/09/2026");
        const double corrected =
            c().scalar(
                   QStringLiteral("SELECT COALESCE(SUM(Quantity), 0) FROM Inventory.tbInvStockcard WHERE "
                                  "DocKind = 3 AND ItemID = 'AMOX500' AND UserID = '1001' AND TransDate >= ? "
                                  "AND TransDate < ?"),
                   {on(3, 9, 0), on(3, 10, 0)})
                .toDouble();
        QCOMPARE(corrected, 3.0);
        const reportwindow::Shown distribution = reportwindow::showAndPrint(
            db_.spoolFolder(), 20,
            [&](frmView& v) {
                v.DispenserCode = QStringLiteral("1001");
                v.StartDate = day;
                v.EndDate = day;
                v.Shift = QString();
            },
            true, true);
        const reportwindow::Shown issuance = printedFor(66, day, day);
        for (const reportwindow::Shown* s : {&distribution, &issuance}) {
            QVERIFY2(s->printed.contains(QLatin1String("Corrections (+/-)")), qPrintable(s->printed));
            QVERIFY2(!s->printed.contains(QLatin1String("Adjusted")), qPrintable(s->printed));
            // Issued, Returned, Corrections (+/-), Net Qty, Amount.
            const QList<double> amox = reportwindow::figuresOf(s->text, QStringLiteral("AMOX500"));
            QVERIFY2(amox.value(amox.size() - 3) == -corrected, qPrintable(s->text));
        }
    }

    // A correction reads in one wording wherever it is printed, signed as
    // it changes the total: the 17th's adds 5.00, the 13th's takes 71.50.
    void oneWordingForTheCorrections_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("client");
        QTest::newRow("6") << 6 << QString();
        QTest::newRow("61") << 61 << QStringLiteral("KVLH");
        QTest::newRow("48") << 48 << QString();
        QTest::newRow("31") << 31 << QString();
        QTest::newRow("51") << 51 << QString();
    }
    void oneWordingForTheCorrections() {
        QFETCH(int, number);
        QFETCH(QString, client);
        const QString text = printed(number, client).printed;
        QVERIFY2(text.contains(QLatin1String("Corrections (+/-)")), qPrintable(text));
        for (const char* other : {"Less Corrections", "Adjustments", "Add Corrections"})
            QVERIFY2(!text.contains(QLatin1String(other)),
                     qPrintable(QLatin1String(other) + QLatin1Char('\n') + text));
    }

    // The Dispenser Report of 1001, who made every document of the month
    // after the demo's own: each day's cash as the cash tables add it up,
    // the advices among it at minus their amounts; a report of one shift
    // counts an advice in the shift it was made in (the 10th's PH1 of 39.75
    // in shift 1, where it is all 1001 made that day; the replacement in
    // shift 2); over a range, by drug, the same cash.
    void theDispenserReports_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("days");  // 1: report 11 of the day, else 20 of the days
        QTest::addColumn<QString>("shift");
        QTest::addColumn<double>("leftOut");  // what the shift leaves out of the day's cash
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("the 10th")
            << 10 << 1 << QString() << 0.0
            << QStringList{
                   "PH1 Credit Advice CASH Garcia, Ernesto L. Losartan potassium 50 mg tablet -3 -39.75",
                   "PH00004503 Replacement CASH", "Losartan potassium 50 mg tablet 4 53.00"};
        QTest::newRow("the 10th, shift 2, no advice")
            << 10 << 1 << QStringLiteral("2") << 39.75 << QStringList{};
        QTest::newRow("the 10th, shift 1, the advice alone")
            << 10 << 1 << QStringLiteral("1") << 94.50
            << QStringList{
                   "PH1 Credit Advice CASH Garcia, Ernesto L. Losartan potassium 50 mg tablet -3 -39.75"};
        QTest::newRow("the 13th, discounted")
            << 13 << 1 << QString() << 0.0 << QStringList{"Losartan potassium 50 mg tablet 10 106.00"};
        QTest::newRow("the 20th, what was given credited")
            << 20 << 1 << QString() << 0.0
            << QStringList{"PH2 Credit Advice CASH", "Losartan potassium 50 mg tablet -2 -26.50"};
        QTest::newRow("the 24th, the rest replaced") << 24 << 1 << QString() << 0.0 << QStringList{};
        // Losartan: 7 credited back (PH1, PH2, PH3); 4 and 10 given by
        // replacements, 7 taken back by one: corrections of 7; what was
        // given less what came back nets to PH3's 21.20 paid back.
        QTest::newRow("the 10th to the 31st, by drug")
            << 10 << 22 << QString() << 0.0
            << QStringList{"LOSA50 Losartan potassium 50 mg tablet 0 7 7 0 -21.20"};
    }

    void theDispenserReports() {
        QFETCH(int, day);
        QFETCH(int, days);
        QFETCH(QString, shift);
        QFETCH(double, leftOut);
        QFETCH(QStringList, printed);
        const QDate first(2026, 3, day), last = first.addDays(days - 1);
        const reportwindow::Shown s = reportwindow::showAndPrint(
            db_.spoolFolder(), days == 1 ? 11 : 20,
            [&](frmView& v) {
                v.DispenserCode = QStringLiteral("1001");
                v.ReportDate = QDateTime(first, QTime(0, 0));
                v.StartDate = first.toString(QStringLiteral("MM/dd/yyyy"));
                v.EndDate = last.toString(QStringLiteral("MM/dd/yyyy"));
                v.Shift = shift;
            },
            true, true);
        QVERIFY2(s.modalsOk, qPrintable(s.modalsReport));
        const double expected = bySql(3, day, days).net() + leftOut;
        const QList<double> total = reportwindow::figuresOf(s.text, QStringLiteral("TOTAL"));
        QVERIFY2(!total.isEmpty() && qAbs(total.last() - expected) < 0.005,
                 qPrintable(QStringLiteral("%1 expected:\n%2").arg(expected).arg(s.text)));
        for (const QString& e : printed)
            QVERIFY2(s.printed.contains(e), qPrintable(e + QLatin1Char('\n') + s.printed));
    }

    // February keeps the receipt replaced in March as it was sold; April
    // shows the replacement of March's last receipt, with no sale: its
    // gross stays nothing in every report, the item exchanged a
    // correction of its own.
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
        const takenback::CashFigures expected = bySql(month, 1, days);
        struct Read {
            int number;
            const char* label;
            int gross, corrections;  // the figures' places on the line; kNone none
        };
        for (const Read& r : {Read{29, "TOTAL CASH SALES", kNone, kNone}, Read{48, "TOTAL", 1, -2},
                              Read{31, "TOTAL", kNone, -2}, Read{51, "TOTAL", 0, -2}}) {
            const reportwindow::Shown s = printedFor(r.number, from, to);
            const QList<double> f = reportwindow::figuresOf(s.text, QString::fromLatin1(r.label));
            const auto near = [](double a, double b) { return qAbs(a - b) < 0.005; };
            QVERIFY2(!f.isEmpty() && near(f.last(), expected.net()) &&
                         (r.gross == kNone || near(f.value(r.gross), expected.gross)) &&
                         (r.corrections == kNone ||
                          near(f.value(r.corrections < 0 ? f.size() + r.corrections : r.corrections),
                               expected.corrections)),
                     qPrintable(QStringLiteral("report %1, %2 %3 %4 expected:\n%5")
                                    .arg(r.number)
                                    .arg(expected.gross)
                                    .arg(expected.corrections)
                                    .arg(expected.net())
                                    .arg(s.text)));
            if (r.number == 51 && month == 4) {
                // Nothing sold on the day: the paracetamol taken back and the
                // amoxicillin given are corrections, never a gross below zero.
                const QList<double> para = reportwindow::figuresOf(s.text, QStringLiteral("PARA500"));
                QVERIFY2(para.mid(para.size() - 7) == (QList<double>{0, 0, 0, 0, 0, -45.00, -45.00}),
                         qPrintable(s.text));
                const QList<double> amox = reportwindow::figuresOf(s.text, QStringLiteral("AMOX500"));
                QVERIFY2(amox.mid(amox.size() - 7) == (QList<double>{0, 0, 0, 0, 0, 25.00, 25.00}),
                         qPrintable(s.text));
            }
        }
    }
};

PHARMACY_TEST_MAIN(TestCashMonth)
#include "tst_cashmonth.moc"
