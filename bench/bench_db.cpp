// Prints what the data layer costs over plain Qt SQL, on each backend (each
// side timed in turns with the other, the ratio a median of pairs):
//  - filling a Recordset with 100,000 rows against a bare QSqlQuery loop,
//    and reading the first 412, 1,000 and 5,000 of them (a report's or a
//    list's rows);
//  - calling a registered procedure against running its statement directly,
//    and against the same calls run in place: what the bounded wait for the
//    server (db::ServerWait) costs a statement.
// Both run from a window's thread, as the program's windows call them
// (bench::WindowApplication).
// Usage: bench_db [--pg "host=... dbname=... user=..."]   (or PHARMACY_TEST_PG)
// Exit status 1 when a figure misses its aim.

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/BenchWindow.h"
#include "hospitaldb/Database.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"

namespace {

constexpr int kRows = 100000;
// Calls are timed in many short pairs: a call lasts a few microseconds, and
// a busy machine weighs on a long stretch of one side more than the other's.
constexpr int kCalls = 500;
constexpr int kCallPairs = 41;

// True when every figure is within its aim.
bool run(db::Connection& c, const char* label) {
    c.execute(
        QStringLiteral("CREATE TABLE Inventory.benchRows (ItemID VARCHAR(20), Description VARCHAR(100), "
                       "Quantity DOUBLE PRECISION, Amount NUMERIC(19,4), TransDate TIMESTAMP, UserID "
                       "VARCHAR(15))"));
    {
        db::Transaction tx(c);
        const QString insert = QStringLiteral("INSERT INTO Inventory.benchRows VALUES (?, ?, ?, ?, ?, ?)");
        const QDateTime when(QDate(2026, 1, 1), QTime(8, 0));
        for (int i = 0; i < kRows; ++i)
            c.execute(insert, {QStringLiteral("IT%1").arg(i % 5000, 5, 10, QLatin1Char('0')),
                               QStringLiteral("Paracetamol 500 mg tablet lot %1").arg(i), double(i % 7) + 0.5,
                               (i % 1000) * 1.25, when.addSecs(i), QStringLiteral("1001")});
        tx.commit();
    }
    c.execute(c.dialect().isSQLite()
                  ? QStringLiteral("CREATE INDEX Inventory.benchRowsItem ON benchRows (ItemID)")
                  : QStringLiteral("CREATE INDEX benchRowsItem ON Inventory.benchRows (ItemID)"));
    c.execute(QStringLiteral("ANALYZE Inventory.benchRows"));
    const QString all = QStringLiteral(
        "SELECT ItemID, Description, Quantity, Amount, TransDate, UserID FROM "
        "Inventory.benchRows");

    const bench::Pairs fill = bench::interleaved(
        9,
        [&] {
            db::Recordset rs = c.query(all);
            if (rs.recordCount() != kRows) std::puts("row count differs");
        },
        [&] {
            QSqlQuery q(c.database());
            q.setForwardOnly(true);
            q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
            q.exec(all);
            const int n = q.record().count();
            qint64 count = 0;
            while (q.next())
                for (int i = 0; i < n; ++i) count += q.value(i).isValid();
            if (count == 0) std::puts("no rows?");
        });

    // The read alone, of as many rows as a report or a list reads, against
    // the bare loop the other benchmarks' bare sides read with.
    const QString some = all + QStringLiteral(" LIMIT ?");
    QSqlQuery bareSome(c.database());
    bareSome.setForwardOnly(true);
    bareSome.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    bareSome.prepare(some);
    std::vector<std::pair<int, bench::Pairs>> reads;
    for (const int rows : {412, 1000, 5000})
        reads.emplace_back(rows, bench::interleaved(
                                     41, [&] { db::Recordset rs = c.query(some, {rows}); },
                                     [&] {
                                         bareSome.bindValue(0, rows);
                                         bareSome.exec();
                                         const int n = bareSome.record().count();
                                         qint64 count = 0;
                                         while (bareSome.next())
                                             for (int i = 0; i < n; ++i) count += bareSome.value(i).isValid();
                                         bareSome.finish();
                                         if (count == 0) std::puts("no rows?");
                                     }));

    const QString one = QStringLiteral(
        "SELECT Description, Amount FROM Inventory.benchRows WHERE ItemID = ? "
        "AND Quantity = ?");
    db::ProcedureRegistry::add(QStringLiteral("Inventory..Bench_Lookup"), [&](db::ProcCall& call) {
        call.result = call.db.query(one, {call.text(0), call.number(1)});
    });
    // The bare side reads each value of the row, as a recordset holds them.
    QSqlQuery direct(c.database());
    direct.setForwardOnly(true);
    direct.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    direct.prepare(one);
    const auto callAll = [&] {
        for (int i = 0; i < kCalls; ++i) {
            db::Recordset rs =
                c.call(QStringLiteral("Inventory.dbo.Bench_Lookup"),
                       {QStringLiteral("IT%1").arg(i % 5000, 5, 10, QLatin1Char('0')), double(i % 7) + 0.5});
            if (!rs.eof()) rs.field(0);
        }
    };
    const auto runDirectly = [&] {
        for (int i = 0; i < kCalls; ++i) {
            direct.bindValue(0, QStringLiteral("IT%1").arg(i % 5000, 5, 10, QLatin1Char('0')));
            direct.bindValue(1, double(i % 7) + 0.5);
            direct.exec();
            while (direct.next())
                for (int c = 0; c < 2; ++c) direct.value(c);
        }
    };
    const bench::Turns turns(kCallPairs, {callAll, runDirectly, bench::inPlace(callAll)});
    const bench::Pairs calls = turns.pair(0, 1);
    direct.finish();

    const auto verdict = [](bool ok) { return ok ? "ok" : "TOO SLOW"; };
    const bool filled = fill.ratio <= 1.30;
    std::printf(
        "%-10s recordset fill of %d rows: %8.1f ms, bare QSqlQuery loop %8.1f ms, ratio %.2f (aim <= 1.30): "
        "%s\n",
        label, kRows, fill.ours, fill.plain, fill.ratio, verdict(filled));
    for (const auto& [rows, read] : reads)
        std::printf(
            "%-10s   read of %d rows into a recordset: %6.2f ms, bare QSqlQuery loop %6.2f ms, ratio %.2f\n",
            label, rows, read.ours, read.plain, read.ratio);
    const bool called = calls.ratio <= 1.10;
    std::printf(
        "%-10s %d procedure calls:        %8.1f ms, statement run directly %6.1f ms, ratio %.2f (aim <= "
        "1.10): %s\n",
        label, kCalls, calls.ours, calls.plain, calls.ratio, verdict(called));
    const bench::Pairs wait = turns.pair(0, 2);
    const bench::WaitSwitches switched = bench::waitSwitches(callAll);
    const bool waited = wait.ratio <= bench::kWaitAim;
    std::printf(
        "%-10s   the bounded wait: %8.1f ms, the same calls run in place %6.1f ms, ratio %.3f (aim <= %.2f): "
        "%s; a call: %.2f us more, %.2f calls handed over, %.2f context switches (in place %.2f)\n",
        label, wait.ours, wait.plain, wait.ratio, bench::kWaitAim, verdict(waited),
        (wait.ours - wait.plain) * 1000 / kCalls, double(switched.window.handedOver) / kCalls,
        double(switched.window.contextSwitches) / kCalls, double(switched.inPlace.contextSwitches) / kCalls);
    std::printf(
        "%-10s (medians of 9 interleaved pairs and of %d rounds in turns; the ratio is the median of the "
        "rounds' ratios)\n",
        label, kCallPairs);
    c.execute(QStringLiteral("DROP TABLE Inventory.benchRows"));
    return filled && called && waited;
}

}  // namespace

int main(int argc, char** argv) {
    bench::WindowApplication app(argc, argv);
    const QString pg = bench::postgresArgument(app.arguments());
    try {
        QTemporaryDir dir;
        db::ConnectionSettings s;
        s.backend = db::Backend::SQLite;
        s.dataFolder = dir.path();
        auto c = hospitaldb::create(s);
        bool ok = run(*c, "sqlite");
        if (!pg.isEmpty()) {
            auto p = db::Connection::open(db::ConnectionSettings::fromPostgresConnInfo(pg));
            p->execute(QStringLiteral("CREATE SCHEMA IF NOT EXISTS inventory"));
            p->execute(QStringLiteral("DROP TABLE IF EXISTS inventory.benchrows"));
            ok = run(*p, "postgresql") && ok;
        } else {
            std::puts("postgresql: skipped (give --pg \"host=... dbname=... user=...\" or PHARMACY_TEST_PG)");
        }
        return ok ? 0 : 1;
    } catch (const AppError& e) {
        std::fprintf(stderr, "bench_db: %s\n", qPrintable(e.description()));
        return 1;
    }
}
