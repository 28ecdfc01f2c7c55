// Prints what reports of a period cost over the query each runs, on a stock
// card of 2,000,000 lines spread over a year: the monthly in-patient income
// summary (one line a day of March), one drug's lines of the month and one
// dispenser's day, each opened from its report file, filled and laid out as
// the viewer shows it, and printed to the PDF spool, against the same
// statement run bare through QSqlQuery with the values the program binds,
// prepared once; each side in turns with the bare one, the ratios the
// medians of the pairs' ratios.
// Usage: bench_income [--pg "host=... dbname=... user=..."]   (or PHARMACY_TEST_PG)
//        [--rows N]   (2,000,000 by default)

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "bench/BenchSupport.h"
#include "hospitaldb/Database.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/reports/Report.h"

namespace {

// The reports timed, each with the values its window hands it: the month's
// in-patient income summary (one line a day), and two that list the
// period's lines one by one in a total order (one drug's consumption, one
// dispenser's day).
struct Timed {
    const char* file;
    const char* what;
    QList<QPair<const char*, const char*>> values;
    // An aggregate of the period prints a few lines: the report should cost
    // little more than its query.  A listing's cost is its lines' layout.
    bool aggregate = false;
};
const QList<Timed>& timedReports() {
    static const QList<Timed> list = {
        {"MonthlyInPatientIncomeReportSummary.rpt",
         "month's in-patient income summary",
         {{"@STRSTARTDATE", "03/01/2026"}, {"@STRENDDATE", "03/31/2026 23:59:59.99"}, {"@LOCATIONID", "20"}},
         true},
        {"DrugConsumptionReportZJV.rpt",
         "month's lines of one drug",
         {{"@STARTDATE", "03/01/2026"}, {"@ENDDATE", "03/31/2026"}, {"@ITEMID", "GEN00007"}}},
        {"PostedByDispenser.rpt",
         "one dispenser's day",
         {{"@STRTRANSDATE", "03/09/2026"}, {"@STRDISPENSERCODE", "1001"}, {"@SHIFT", "2"}}},
    };
    return list;
}

void time(db::Connection& c, const char* label, const QString& reports, const Timed& t) {
    auto open = [&] {
        auto report = reports::Application(c).OpenReport(QDir(reports).filePath(QString::fromLatin1(t.file)));
        for (const auto& [name, value] : t.values)
            report->parameter(QString::fromLatin1(name)).SetCurrentValue(QString::fromLatin1(value));
        report->parameter(QStringLiteral("HOSPITALNAME"))
            .SetCurrentValue(QStringLiteral("San Isidro General Hospital"));
        return report;
    };

    // The report's own statement, with the values the runtime binds.
    const reports::Report::Statement statement = open()->statement();
    // Prepared once, as the program's connection keeps its statements.
    bench::BareStatements statements(c);
    statements.prepare(statement.sql, statement.values);
    const auto bare = [&] { statements.readAll(statements.send(statement.sql, statement.values)); };
    int lines = 0;
    const bench::Pairs shownPairs = bench::interleaved(
        7,
        [&] {
            auto r = open();
            lines = 0;
            for (const reports::SheetRow& row : r->document().sheet)
                lines += row.kind == reports::SheetRow::Detail;
        },
        bare);
    const bench::Pairs printedPairs = bench::interleaved(
        7, [&] { open()->PrintOut(); }, bare);
    std::printf(
        "%-10s %s (%d lines): shown %.1f ms, printed to PDF %.1f ms; bare query %.1f ms; "
        "ratio shown %.2f, printed %.2f%s\n",
        label, t.what, lines, shownPairs.ours, printedPairs.ours, shownPairs.plain, shownPairs.ratio,
        printedPairs.ratio, t.aggregate ? " (aim <= 1.20)" : "");
}

void run(db::Connection& c, const char* label, const QString& reports, int rows) {
    QElapsedTimer filling;
    filling.start();
    bench::addStockCardYear(c, rows);
    std::printf("%-10s %d stock-card lines written in %.1f s\n", label, rows, filling.elapsed() / 1000.0);
    for (const Timed& t : timedReports()) time(c, label, reports, t);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString pg = bench::postgresArgument(args);
    int rows = 2000000;
    if (const int at = int(args.indexOf(QStringLiteral("--rows"))); at >= 0 && at + 1 < args.size())
        rows = std::max(1000, args.at(at + 1).toInt());
    QString reports = qEnvironmentVariable("PHARMACY_REPORTS_DIR");
    if (reports.isEmpty()) reports = QStringLiteral(PHARMACY_SOURCE_REPORTS);
    try {
        QTemporaryDir dir;
        {
            auto c = hospitaldb::create(bench::sqliteSettings(dir.path()));
            run(*c, "sqlite", reports, rows);
        }
        if (pg.isEmpty()) {
            std::puts("postgresql: skipped (give --pg \"host=... dbname=... user=...\" or PHARMACY_TEST_PG)");
            return 0;
        }
        bench::onScratchPostgres(pg, dir.path() + QStringLiteral("/spool"),
                                 [&](db::Connection& c) { run(c, "postgresql", reports, rows); });
    } catch (const AppError& e) {
        std::fprintf(stderr, "bench_income: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
