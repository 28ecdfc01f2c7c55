// Prints what the month's income report costs over the aggregate query it
// needs, on a stock card of 2,000,000 lines spread over a year: the monthly
// in-patient income summary (one line a day of March) opened from its report
// file, filled and laid out as the viewer shows it, and printed to the PDF
// spool, against the same statement run bare through QSqlQuery with the
// values the program binds; each side in turns with the bare one, the
// ratios the medians of the pairs' ratios.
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

const char* kReport = "MonthlyInPatientIncomeReportSummary.rpt";

void run(db::Connection& c, const char* label, const QString& reportPath, int rows) {
    QElapsedTimer filling;
    filling.start();
    bench::addStockCardYear(c, rows);
    std::printf("%-10s %d stock-card lines written in %.1f s\n", label, rows, filling.elapsed() / 1000.0);

    auto open = [&] {
        auto report = reports::Application(c).OpenReport(reportPath);
        report->parameter(QStringLiteral("@STRSTARTDATE")).SetCurrentValue(QStringLiteral("03/01/2026"));
        report->parameter(QStringLiteral("@STRENDDATE"))
            .SetCurrentValue(QStringLiteral("03/31/2026 23:59:59.99"));
        report->parameter(QStringLiteral("@LOCATIONID")).SetCurrentValue(QStringLiteral("20"));
        report->parameter(QStringLiteral("HOSPITALNAME"))
            .SetCurrentValue(QStringLiteral("San Isidro General Hospital"));
        return report;
    };

    // The report's own statement, with the values the runtime binds.
    const QString sql = open()->definition().data.sql;
    const QList<QPair<QString, QString>> bound = open()->definition().data.sqlParameters;
    // Prepared once, as the program's connection keeps its statements.
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.prepare(sql)) std::printf("bare query not prepared: %s\n", qPrintable(q.lastError().text()));
    const auto bare = [&] {
        int i = 0;
        for (const auto& p : bound) {
            QVariant v;
            if (p.first == QLatin1String("@STRSTARTDATE"))
                v = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
            else if (p.first == QLatin1String("@STRENDDATE"))
                v = QDateTime(QDate(2026, 4, 1), QTime(0, 0));
            else
                v = QStringLiteral("20");
            // As the program binds a date.
            q.bindValue(i++, bench::BareSave::boundAs(v));
        }
        if (!q.exec()) std::printf("bare query failed: %s\n", qPrintable(q.lastError().text()));
        const int n = q.record().count();
        qint64 count = 0;
        while (q.next())
            for (int k = 0; k < n; ++k) count += q.value(k).isValid();
        q.finish();
        if (count == 0) std::puts("no rows?");
    };
    int days = 0;
    const bench::Pairs shownPairs = bench::interleaved(
        7,
        [&] {
            auto report = open();
            days = 0;
            for (const reports::SheetRow& r : report->document().sheet)
                days += r.kind == reports::SheetRow::Detail;
        },
        bare);
    const bench::Pairs printedPairs = bench::interleaved(
        7, [&] { open()->PrintOut(); }, bare);
    const double shown = shownPairs.ours, printed = printedPairs.ours;
    std::printf(
        "%-10s month's in-patient income summary (%d days): shown %.1f ms, printed to PDF %.1f ms; "
        "bare aggregate query %.1f ms; ratio shown %.2f, printed %.2f (aim <= 1.20)\n",
        label, days, shown, printed, shownPairs.plain, shownPairs.ratio, printedPairs.ratio);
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
    const QString reportPath = QDir(reports).filePath(QString::fromLatin1(kReport));
    try {
        QTemporaryDir dir;
        {
            auto c = hospitaldb::create(bench::sqliteSettings(dir.path()));
            run(*c, "sqlite", reportPath, rows);
        }
        if (pg.isEmpty()) {
            std::puts("postgresql: skipped (give --pg \"host=... dbname=... user=...\" or PHARMACY_TEST_PG)");
            return 0;
        }
        bench::onScratchPostgres(pg, dir.path() + QStringLiteral("/spool"),
                                 [&](db::Connection& c) { run(c, "postgresql", reportPath, rows); });
    } catch (const AppError& e) {
        std::fprintf(stderr, "bench_income: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
