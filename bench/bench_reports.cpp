// Prints what a long tabular report costs: 5,000 lines in groups with
// totals, read through the session connection, laid out and written as a
// PDF to the spool folder, as a time per page; and the report shown and
// printed against their bare work, with their aims (bench/BenchReports.h).
// Exit status 1 when one is missed.
// Usage: bench_reports [--pg "host=... dbname=... user=..."]   (or PHARMACY_TEST_PG; runs
//        offscreen; SQLite in a temporary folder, PostgreSQL in a database of its own)

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/BenchReports.h"
#include "bench/BenchSupport.h"
#include "bench/BenchWindow.h"
#include "hospitaldb/Database.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/reports/Report.h"

namespace {

// Each run fills a fresh table, writes the report definition to a file and opens it from there,
// first to time printing alone and then to set the report beside its own SQL sent directly. Only
// that second comparison decides the result; the time per page is printed for reading. The program
// goes through this on SQLite and then, when a connection is given, on PostgreSQL, and one missed
// aim on either makes the exit status 1.
constexpr int kLines = 5000;
// Divides kLines exactly, giving 5000 / 25 = 200 slips; the group count printed later relies on
// that, as the integer division would drop a last, partly filled slip.
constexpr int kLinesPerSlip = 25;

// The query sorts by Slip first, so the lines of one group arrive together and each slip gets one
// header and one total. The field names must match the columns of the table made in run().
const char* kReport = R"(<report title="Bench: Lines by Slip">
  <page size="A4" margin="12"/>
  <font size="8"/>
  <parameters><parameter name="HOSPITALNAME" default="San Isidro General Hospital"/></parameters>
  <data><query>SELECT Slip, ItemID, ItemName, Quantity, Amount, TransDate FROM Inventory.benchReportLines
                ORDER BY Slip, ItemID</query></data>
  <pageHeader>
    <text align="center" bold="yes" size="11">{?HOSPITALNAME}</text>
    <row><cell>{#TITLE}</cell><cell align="right">Page {#PAGE} of {#PAGES}</cell></row>
  </pageHeader>
  <columns>
    <column field="TransDate" heading="Date" width="34" format="mm/dd/yyyy hh:nn AMPM"/>
    <column field="ItemID" heading="Code" width="22"/>
    <column field="ItemName" heading="Description" wrap="yes"/>
    <column field="Quantity" heading="Qty" width="16" align="right"/>
    <column field="Amount" heading="Amount" width="26" align="right" format="#,##0.00" sum="yes"/>
  </columns>
  <group field="Slip">
    <header><text bold="yes">Charge slip {Slip}</text></header>
    <footer><totals label="Slip total"/></footer>
  </group>
  <reportFooter><totals label="Grand total"/></reportFooter>
</report>)";

// Needs a database without benchReportLines, since the table is created unconditionally and left
// in place.
bool run(db::Connection& c, const char* label, const QString& folder) {
    c.execute(
        QStringLiteral("CREATE TABLE Inventory.benchReportLines (Slip VARCHAR(10), ItemID VARCHAR(10), "
                       "ItemName VARCHAR(80), Quantity DOUBLE PRECISION, Amount NUMERIC(19,4), "
                       "TransDate TIMESTAMP)"));
    {
        db::Transaction tx(c);
        const QDateTime when(QDate(2026, 3, 1), QTime(8, 0));
        for (int i = 0; i < kLines; ++i)
            c.execute(QStringLiteral("INSERT INTO Inventory.benchReportLines VALUES (?, ?, ?, ?, ?, ?)"),
                      {QStringLiteral("C%1").arg(i / kLinesPerSlip, 7, 10, QLatin1Char('0')),
                       QStringLiteral("IT%1").arg(i % 997, 5, 10, QLatin1Char('0')),
                       QStringLiteral("Paracetamol 500 mg tablet, box of 100, lot %1").arg(i),
                       double(i % 9 + 1), (i % 1000) * 1.25, when.addSecs(i * 60)});
        tx.commit();
    }
    QFile f(folder + QStringLiteral("/Bench.rpt"));
    f.open(QIODevice::WriteOnly);
    f.write(kReport);
    // Closing flushes the text to disk before the report is opened by file name.
    f.close();

    double best = 1e100;
    int pages = 0;
    for (int run = 0; run < 3; ++run) {
        // A new report each round, opened before the timer starts, so only PrintOut() is measured;
        // the fastest of the three rounds counts.
        auto report = reports::Application(c).OpenReport(f.fileName());
        QElapsedTimer t;
        t.start();
        report->PrintOut();
        best = std::min(best, t.nsecsElapsed() / 1e6);
        pages = report->document().pageCount();
    }
    std::printf("%-10s tabular report of %d lines in %d groups to PDF: %d pages, %.1f ms, %.2f ms per page\n",
                label, kLines, kLines / kLinesPerSlip, pages, best, best / pages);

    // Shown and printed against their bare work, as bench_income judges them.
    const auto open = [&] { return reports::Application(c).OpenReport(f.fileName()); };
    // Copied from a report opened just for this, so the bare side runs the same SQL with the same
    // values.
    const reports::Report::Statement statement = open()->statement();
    bench::BareStatements statements(c);
    statements.prepare(statement.sql, statement.values);
    const auto bare = [&] { statements.readAll(statements.send(statement.sql, statement.values)); };
    const bench::ReportFigures figures = bench::timeReport(c, open, bare, 3, 11);
    bench::printReportFigures(label, QStringLiteral("tabular report"), figures);
    return figures.ok();
}

}  // namespace

int main(int argc, char** argv) {
    bench::WindowApplication app(argc, argv);
    const QString pg = bench::postgresArgument(app.arguments());
    bool ok = true;
    try {
        QTemporaryDir dir;
        {
            auto c = hospitaldb::create(bench::sqliteSettings(dir.path()));
            // run() stands left of && so that it is executed whatever ok already holds; an earlier
            // miss still stays in the result.
            ok = run(*c, "sqlite", dir.path()) && ok;
        }
        if (pg.isEmpty()) {
            std::puts("postgresql: skipped (give --pg \"host=... dbname=... user=...\" or PHARMACY_TEST_PG)");
            return ok ? 0 : 1;
        }
        bench::onScratchPostgres(pg, dir.path() + QStringLiteral("/spool"),
                                 [&](db::Connection& c) { ok = run(c, "postgresql", dir.path()) && ok; });
    } catch (const AppError& e) {
        std::fprintf(stderr, "bench_reports: %s\n", qPrintable(e.description()));
        return 1;
    }
    return ok ? 0 : 1;
}
