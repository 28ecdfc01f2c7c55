// Prints what reports of a period cost over the query each runs, on a stock
// card of 2,000,000 lines spread over a year and posted by twenty dispensers,
// with a year of cash sales beside it (100,000 lines, some receipts replaced
// or credited): the monthly in-patient income summary (one line a day of
// March), one drug's lines of the month, one dispenser's day and month, the
// cash sales of a day and of the month, and the month's two cash logbooks,
// each opened from its report file and filled with the values its window
// hands it.  The bare query is the same statement run through QSqlQuery with
// the values the program binds, prepared once.  Each side first runs its
// statement past the server's choice of plan (PostgreSQL plans a prepared
// statement afresh for its first five runs, then may keep a generic plan),
// so that the pairs time the plan each keeps.
//
// Each report is shown as the report window shows it (its first page laid
// out as its rows are read) against the bare query and the layout of one
// page, and printed to the PDF spool against the bare query and a plain
// QPdfWriter drawing of the same pages (bench/BenchReports.h); each side in
// turns with its bare one, the ratios the medians of the pairs' ratios,
// with their aims.  Exit status 1 when one is missed.
// Usage: bench_income [--pg "host=... dbname=... user=..."]   (or PHARMACY_TEST_PG)
//        [--rows N]   (2,000,000 by default)

#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "bench/BenchReports.h"
#include "bench/BenchSupport.h"
#include "bench/BenchWindow.h"
#include "hospitaldb/Database.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/reports/Report.h"

namespace {

// Runs of each side before the pairs, past PostgreSQL's choice of plan
// (after five custom plans), and the pairs timed.
constexpr int kWarmRuns = 6;
constexpr int kPairs = 15;

// The reports timed, each with the values its window hands it: the month's
// in-patient income summary and the month's cash sales by day (a line a
// day), four that list lines in a total order (one drug's consumption and
// one dispenser's day line by line, the day's cash sales, and one
// dispenser's month a line per drug, some hundreds of drugs), and the two
// logbooks.
struct Timed {
    const char* file;
    const char* what;
    QList<QPair<const char*, const char*>> values;
};
const QList<Timed>& timedReports() {
    static const QList<Timed> list = {
        {"MonthlyInPatientIncomeReportSummary.rpt",
         "month's in-patient income summary",
         {{"@STRSTARTDATE", "03/01/2026"}, {"@STRENDDATE", "03/31/2026 23:59:59.99"}, {"@LOCATIONID", "20"}}},
        {"DrugConsumptionReportZJV.rpt",
         "month's lines of one drug",
         {{"@STARTDATE", "03/01/2026"}, {"@ENDDATE", "03/31/2026"}, {"@ITEMID", "GEN00007"}}},
        {"PostedByDispenser.rpt",
         "one dispenser's day",
         {{"@STRTRANSDATE", "03/09/2026"}, {"@STRDISPENSERCODE", "1001"}, {"@SHIFT", "2"}}},
        {"DrugDistributionReport_User.rpt",
         "one dispenser's month by drug",
         {{"@STARTDATE", "03/01/2026"}, {"@ENDDATE", "03/31/2026"}, {"@USERID", "1001"}}},
        {"CashdailySales.rpt",
         "day's cash sales",
         {{"@STARTDATE", "03/09/2026"}, {"@ENDDATE", "03/09/2026"}}},
        {"CashDailySalesSummary.rpt",
         "month's cash sales by day",
         {{"@STARTDATE", "03/01/2026"}, {"@ENDDATE", "03/31/2026"}}},
        // The logbooks: few lines of the month's cash are theirs, but every
        // line is read to find them.
        {"Pharma_SCReport.rpt",
         "month's senior citizens' logbook",
         {{"@STARTDATE", "03/01/2026"}, {"@ENDDATE", "03/31/2026"}}},
        {"ReportCashPharmacyWithDiscount.rpt",
         "month's discount logbook",
         {{"@StartDate", "03/01/2026"}, {"@EndDate", "03/31/2026"}}},
    };
    return list;
}

// A year of cash sales of transcribed orders beside it: 50,000 receipts of
// two lines, each line on the stock card and among the receipts' cash-sale
// lines, as the cash sale saves them.  One receipt in 500 was replaced the
// next day (its lines taken back, another item sent out under it) and one
// in 700 had a unit of each line credited two days later.
void fillCash(db::Connection& c) {
    const bool sqlite = c.dialect().isSQLite();
    const int lines = 100000;
    const QString numbers =
        sqlite ? QStringLiteral(
                     "(WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                     "SELECT i FROM n) g")
                     .arg(lines - 1)
               : QStringLiteral("generate_series(0, %1) AS g(i)").arg(lines - 1);
    const QString soldAt =
        sqlite ? QStringLiteral(
                     "strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || ((i / 2) % 365) || ' days', "
                     "'+' || (8 + (i / 730) % 10) || ' hours')")
               : QStringLiteral(
                     "TIMESTAMP '2026-01-01 00:00:00' + ((i / 2) % 365) * INTERVAL '1 day' + "
                     "(8 + (i / 730) % 10) * INTERVAL '1 hour'");
    const auto later = [&](int days) {
        return sqlite ? QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', TransDate, '+%1 days')").arg(days)
                      : QStringLiteral("TransDate + INTERVAL '%1 days'").arg(days);
    };
    const QString receipt = QStringLiteral("CAST(SUBSTR(CISlip, 3) AS INTEGER)");
    const QString cardLine = QStringLiteral(
        "INSERT INTO Inventory.tbInvStockcard (HospNum, IdNum, CashIDnum, ItemID, TransDate, RefNum, "
        "Quantity, "
        "QtyIssued, Amount, UserID, LocationID, Shift, PatientType, TransType) ");
    db::Transaction tx(c);
    c.execute(cardLine +
              QStringLiteral("SELECT 'CASH', 'CASH', 'CASH', 'GEN00' || (100 + i % 300), %1, "
                             "'OR' || (100000 + i / 2), (i % 5) + 1, (i % 5) + 1, ((i % 5) + 1) * 10, "
                             "'1001', '20', (i % 3) + 1, 'O', 'D' FROM %2")
                  .arg(soldAt, numbers));
    c.execute(QStringLiteral(
        "INSERT INTO Inventory.tbPharmaCashStockCard (StockCardID, CISlip, InvoiceRef, ItemID, Quantity, "
        "Amount, "
        "Discount, PatientName, Shift, UserID, LocationID, TransDate) SELECT StockCardID, RefNum, 'PH' || "
        "StockCardID, ItemID, Quantity, Amount, 0, 'Buyer ' || RefNum, Shift, UserID, LocationID, TransDate "
        "FROM Inventory.tbInvStockcard WHERE CashIDnum IS NOT NULL ORDER BY StockCardID"));
    // The replaced receipts: each line back, and what went out in its place.
    c.execute(
        QStringLiteral("UPDATE Inventory.tbPharmaCashStockCard SET QtyReturned = Quantity WHERE %1 % 500 = 7")
            .arg(receipt));
    c.execute(cardLine +
              QStringLiteral("SELECT 'CASH', 'CASH', 'CASH', ItemID, %1, CISlip, -Quantity, -Quantity, "
                             "-Amount, '1001', '20', Shift, 'O', NULL FROM "
                             "Inventory.tbPharmaCashStockCard WHERE QtyReturned > 0")
                  .arg(later(1)));
    c.execute(cardLine + QStringLiteral("SELECT 'CASH', 'CASH', 'CASH', 'GEN00399', %1, CISlip, Quantity, "
                                        "Quantity, Amount, '1001', '20', Shift, 'O', NULL FROM "
                                        "Inventory.tbPharmaCashStockCard WHERE QtyReturned > 0")
                             .arg(later(1)));
    // The credited ones, each in the shift of its sale.
    c.execute(QStringLiteral("UPDATE Inventory.tbPharmaCashStockCard SET QtyReturned = 1 WHERE %1 % 700 = 3")
                  .arg(receipt));
    c.execute(
        QStringLiteral(
            "INSERT INTO Billing.tbCashCreditAdvise (DeptCode, AdviseNo, ORNumber, Payee, ItemID, UnitPrice, "
            "Quantity, Amount, UserID, CashLineID, TransDate, Shift) SELECT 'PH', 'PH' || CashLineID, "
            "CISlip, PatientName, ItemID, Amount / Quantity, 1, Amount / Quantity, '1001', CashLineID, %1, "
            "Shift FROM "
            "Inventory.tbPharmaCashStockCard WHERE %2 % 700 = 3")
            .arg(later(2), receipt));
    tx.commit();
}

// The server's planner knows the tables' figures, as its automatic analysis
// soon gives them; SQLite plans without figures, as the program's databases
// have none.
void analyze(db::Connection& c) {
    if (c.dialect().isSQLite()) return;
    for (const char* table :
         {"Inventory.tbInvStockcard", "Inventory.tbPharmaCashStockCard", "Billing.tbCashCreditAdvise"})
        c.execute(QStringLiteral("ANALYZE ") + QLatin1String(table));
}

bool time(db::Connection& c, const char* label, const QString& reports, const Timed& t) {
    auto open = [&] {
        auto report = reports::Application(c).OpenReport(QDir(reports).filePath(QString::fromLatin1(t.file)));
        for (const auto& [name, value] : t.values)
            report->parameter(QString::fromLatin1(name)).SetCurrentValue(QString::fromLatin1(value));
        for (reports::ParameterField& p : report->ParameterFields())
            if (p.ParameterFieldName() == QLatin1String("HOSPITALNAME"))
                p.SetCurrentValue(QStringLiteral("San Isidro General Hospital"));
        return report;
    };

    // The report's own statement, with the values the runtime binds.
    const reports::Report::Statement statement = open()->statement();
    // Prepared once, as the program's connection keeps its statements.
    bench::BareStatements statements(c);
    statements.prepare(statement.sql, statement.values);
    const auto bare = [&] { statements.readAll(statements.send(statement.sql, statement.values)); };
    const bench::ReportFigures f = bench::timeReport(c, open, bare, kWarmRuns, kPairs);
    bench::printReportFigures(label, QString::fromLatin1(t.what), f);
    return f.ok();
}

bool run(db::Connection& c, const char* label, const QString& reports, int rows) {
    QElapsedTimer filling;
    filling.start();
    bench::addStockCardYear(c, rows, 20);
    fillCash(c);
    analyze(c);
    std::printf("%-10s %d stock-card lines and a year of cash sales written in %.1f s\n", label, rows,
                filling.elapsed() / 1000.0);
    bool ok = true;
    for (const Timed& t : timedReports()) ok = time(c, label, reports, t) && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // A window's application: the reports are shown in the report viewer,
    // their statements waited for as a window waits for them.
    bench::WindowApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString pg = bench::postgresArgument(args);
    int rows = 2000000;
    if (const int at = int(args.indexOf(QStringLiteral("--rows"))); at >= 0 && at + 1 < args.size())
        rows = std::max(1000, args.at(at + 1).toInt());
    QString reports = qEnvironmentVariable("PHARMACY_REPORTS_DIR");
    if (reports.isEmpty()) reports = QStringLiteral(PHARMACY_SOURCE_REPORTS);
    bool ok = true;
    try {
        QTemporaryDir dir;
        {
            auto c = hospitaldb::create(bench::sqliteSettings(dir.path()));
            ok = run(*c, "sqlite", reports, rows) && ok;
        }
        if (pg.isEmpty()) {
            std::puts("postgresql: skipped (give --pg \"host=... dbname=... user=...\" or PHARMACY_TEST_PG)");
            return ok ? 0 : 1;
        }
        bench::onScratchPostgres(pg, dir.path() + QStringLiteral("/spool"),
                                 [&](db::Connection& c) { ok = run(c, "postgresql", reports, rows) && ok; });
    } catch (const AppError& e) {
        std::fprintf(stderr, "bench_income: %s\n", qPrintable(e.description()));
        return 1;
    }
    return ok ? 0 : 1;
}
