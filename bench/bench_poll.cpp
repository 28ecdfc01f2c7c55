// Prints what the main window's poll for pending requests costs as the
// request history grows: every 10 seconds each workstation asks whether
// in-patients, out-patients and the emergency room have open requests, and
// how many patients wait (the checks Peedy's timer makes).  The poll is
// timed (the median of 200, in turns with the bare query) with 10,000,
// 100,000 and 1,000,000 request lines,
// nearly all of them closed and 50 open, on SQLite and on PostgreSQL,
// beside the bare indexed query that finds one open line; the poll from a
// window's thread, as the main window makes it (bench::WindowApplication).
// The poll at 1,000,000 lines must stay within twice its time at 10,000.
//
// Usage: bench_poll [--pg "host=... dbname=... user=..."]   (or PHARMACY_TEST_PG)
//        [--sizes 10000,100000,1000000]
// A PostgreSQL run makes a database of its own through that connection and
// drops it at the end.  Exit status 1 when the poll does not stay flat.

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "bench/BenchSupport.h"
#include "bench/BenchWindow.h"
#include "hospitaldb/Database.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"

namespace {

constexpr int kPolls = 200;
constexpr int kOpenLines = 50;

// Wards, the emergency room, the patients the open requests are for, and
// the open requests themselves.
void seedWork(db::Connection& c) {
    db::Transaction tx(c);
    c.execute(QStringLiteral("INSERT INTO Inventory.tbHospitalInfo (isSeparateER) VALUES (1)"));
    for (const auto& [id, name, er] :
         {std::tuple{"2W", "2nd Floor West Wing", 0}, std::tuple{"ER", "Emergency Room", 1}})
        c.execute(
            QStringLiteral("INSERT INTO Build_File.tbCoStation (StationID, Station, Status, IsEmergencyRoom) "
                           "VALUES (?, ?, 'A', ?)"),
            {QString::fromLatin1(id), QString::fromLatin1(name), er});
    c.execute(QStringLiteral("INSERT INTO Inventory.tbInvMaster (ItemID) VALUES ('PARA500')"));
    const QString line = QStringLiteral(
        "INSERT INTO Station.tbNurseCommunicationFile (RequestNum, IDNum, ItemID, Quantity, StationID, "
        "DepartmentID, PatientType, RecordStatus) VALUES (?, ?, 'PARA500', 10, ?, 'PH', ?, ?)");
    const QVariant open[] = {QVariant(), QStringLiteral(""), QStringLiteral(" ")};
    for (int i = 0; i < kOpenLines; ++i) {
        const bool admission = i < 30;
        const QString id = admission ? QStringLiteral("2600%1").arg(i, 4, 10, QLatin1Char('0'))
                                     : QStringLiteral("2600%1B").arg(i, 4, 10, QLatin1Char('0'));
        c.execute(
            admission
                ? QStringLiteral("INSERT INTO Patient_Data.tbPatient (IDNum, HospNum) VALUES (?, ?)")
                : QStringLiteral("INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum) VALUES (?, ?)"),
            {id, QStringLiteral("H") + id});
        c.execute(line,
                  {QStringLiteral("OPEN%1").arg(i), id, i >= 45 ? QStringLiteral("ER") : QStringLiteral("2W"),
                   admission ? QStringLiteral("I") : QStringLiteral("O"), open[i % 3]});
    }
    tx.commit();
}

// Closed request lines numbered from `from` to `to`, written by the
// database itself in one statement.
void addHistory(db::Connection& c, qint64 from, qint64 to) {
    db::Transaction tx(c);
    c.execute(
        QStringLiteral(
            "INSERT INTO Station.tbNurseCommunicationFile (RequestNum, IDNum, ItemID, Quantity, StationID, "
            "DepartmentID, PatientType, RecordStatus) "
            "WITH RECURSIVE n(i) AS (SELECT CAST(? AS INTEGER) UNION ALL SELECT i + 1 FROM n WHERE i < "
            "CAST(? AS INTEGER)) "
            "SELECT 'H' || i, '25' || (i % 9000), 'PARA500', 1, CASE WHEN i % 10 = 0 THEN 'ER' ELSE '2W' "
            "END, "
            "CASE WHEN i % 7 = 0 THEN 'LB' ELSE 'PH' END, CASE WHEN i % 3 = 0 THEN 'O' ELSE 'I' END, "
            "CASE WHEN i % 5 = 0 THEN 'C' ELSE 'P' END FROM n"),
        {from, to});
    tx.commit();
    c.execute(QStringLiteral("ANALYZE Station.tbNurseCommunicationFile"));
}

// One poll: what Peedy's check asks, through the program's procedures.
void poll(db::Connection& c) {
    const QString dept = QStringLiteral("PH");
    for (const char* procedure :
         {"Inventory..PharmaCsr_Check_Communication_In", "Inventory..PharmaCsr_Check_Communication_In_Count",
          "Inventory..PharmaCsr_Check_Communication_Out",
          "Inventory..PharmaCsr_Check_Communication_Out_Count",
          "Inventory..PharmaCsr_Check_Communication_Out_ER"}) {
        db::Recordset rs = c.call(QString::fromLatin1(procedure), {dept});
        if (rs.eof()) std::puts("a check found nothing?");
    }
}

bool run(db::Connection& c, const char* label, const QList<qint64>& sizes) {
    seedWork(c);
    QSqlQuery bare(c.database());
    bare.setForwardOnly(true);
    bare.prepare(
        QStringLiteral("SELECT IDNum FROM Station.tbNurseCommunicationFile WHERE DepartmentID = ? AND "
                       "RecordStatus IS NULL LIMIT 1"));
    qint64 rows = kOpenLines;
    double first = 0;
    double last = 0;
    for (const qint64 size : sizes) {
        if (size > rows) addHistory(c, rows + 1, size);
        rows = std::max(rows, size);
        poll(c);  // warm
        const bench::Pairs p = bench::interleaved(
            kPolls, [&] { poll(c); },
            [&] {
                bare.bindValue(0, QStringLiteral("PH"));
                if (!bare.exec() || !bare.next()) std::puts("the bare query found nothing?");
                bare.finish();
            });
        const double pollMs = p.ours, bareMs = p.plain;
        std::printf("%-10s %9lld request rows: poll %7.3f ms, bare indexed query %7.3f ms, ratio %5.1f\n",
                    label, static_cast<long long>(rows), pollMs, bareMs, pollMs / bareMs);
        if (first == 0) first = pollMs;
        last = pollMs;
    }
    const double growth = last / first;
    const bool flat = growth <= 2.0;
    std::printf("%-10s poll at the largest size / at the smallest: %.2f (must be <= 2.00): %s\n", label,
                growth, flat ? "ok" : "TOO SLOW");
    return flat;
}

}  // namespace

int main(int argc, char** argv) {
    bench::WindowApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString pg = bench::postgresArgument(args);
    const QList<qint64> sizes = bench::sizesArgument(args, {10000, 100000, 1000000});
    hospitaldb::registerProcedures();
    bool flat = true;
    try {
        {
            QTemporaryDir dir;
            auto c = hospitaldb::create(bench::sqliteSettings(dir.path()));
            flat = run(*c, "sqlite", sizes) && flat;
        }
        if (pg.isEmpty()) {
            std::puts("postgresql: skipped (give --pg \"host=... dbname=... user=...\" or PHARMACY_TEST_PG)");
            return flat ? 0 : 1;
        }
        bench::onScratchPostgres(pg, QString(),
                                 [&](db::Connection& c) { flat = run(c, "postgresql", sizes) && flat; });
    } catch (const AppError& e) {
        std::fprintf(stderr, "bench_poll: %s\n", qPrintable(e.description()));
        return 1;
    }
    return flat ? 0 : 1;
}
