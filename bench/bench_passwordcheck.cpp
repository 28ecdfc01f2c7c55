// Prints what a password check costs on PostgreSQL as abandoned checks pile
// up: checks whose first half was asked and whose second never was (a
// workstation that asks and goes away, employee numbers made up), from an
// hour to a week old, 0, 10,000 and 100,000 of them.  At each size the
// first half alone (which puts a check on file and removes old rows) and a
// whole check with the right password (both halves, the proof derived on
// each side) are timed, the median of 30 each, and the rows left after them
// counted.  The first half at the largest size must stay within twice its
// time at 10,000, whatever old rows it finds.
//
// Usage: bench_passwordcheck [--pg "host=... dbname=... user=..."]   (or PHARMACY_TEST_PG)
//        [--sizes 0,10000,100000]
// It makes a database of its own through that connection and drops it at
// the end.  Exit status 1 when the first half does not stay flat.  SQLite
// keeps no checks: the program compares the password itself.

#include <QCoreApplication>
#include <QRandomGenerator>
#include <vector>

#include "bench/BenchSupport.h"
#include "hospitaldb/Database.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"

namespace {

constexpr int kChecks = 30;

// `count` checks asked and never answered, for employee numbers nobody has,
// spread over the week before an hour ago: rows as the first half leaves
// them, written by the database itself.
void abandonChecks(db::Connection& c, int count) {
    db::Transaction tx(c);
    c.execute(QStringLiteral("DELETE FROM %1").arg(hospitaldb::kPasswordCheckAttempts));
    c.execute(QStringLiteral("DELETE FROM %1").arg(hospitaldb::kPasswordCheckRefusals));
    c.execute(QStringLiteral("DELETE FROM %1").arg(hospitaldb::kPasswordCheckClears));
    c.execute(
        QStringLiteral(
            "INSERT INTO %1 (Attempt, Employee, Departments, Supervisors, Salt, Proof, TxId, Issued, "
            "Expires) "
            "SELECT md5(i::text) || md5((-i)::text), 'M' || i, '15', 0, md5(i::text), md5((i * 7)::text), "
            "pg_current_xact_id(), t, t + interval '15 minutes' "
            "FROM generate_series(1, ?) i, LATERAL (SELECT now() - interval '1 hour' - "
            "(i % 10080) * interval '1 minute' AS t) w")
            .arg(hospitaldb::kPasswordCheckAttempts),
        {count});
    c.execute(
        QStringLiteral("INSERT INTO %1 (RefusedAt, Employee, Workstation, Reason, Attempt) "
                       "SELECT Issued, Employee, 'pharmacy/PHARM-WS-09', 'not answered', Attempt FROM %2")
            .arg(hospitaldb::kPasswordCheckRefusals, hospitaldb::kPasswordCheckAttempts));
    tx.commit();
    c.execute(QStringLiteral("ANALYZE %1, %2")
                  .arg(hospitaldb::kPasswordCheckAttempts, hospitaldb::kPasswordCheckRefusals));
}

bool run(db::Connection& c, const QList<qint64>& sizes) {
    hospitaldb::Employee e;
    e.id = QStringLiteral("1001");
    e.name = QStringLiteral("Maria L. Santos");
    e.password = QStringLiteral("PHARMA");
    hospitaldb::addEmployee(c, e, bench::kCipherKey, bench::kCipherSeed);
    const QString salt = QStringLiteral("00112233445566778899aabbccddeeff");
    const QString proof = hospitaldb::passwordProof(salt, QStringLiteral("not the password"));
    const auto firstHalf = [&] {
        const db::Recordset rs = c.queryApart(
            QStringLiteral("SELECT Attempt FROM %1(?, '15', 0, ?, ?, NULL)")
                .arg(hospitaldb::kPasswordAttemptFunction),
            {QStringLiteral("BENCH%1").arg(QRandomGenerator::global()->generate()), salt, proof});
        if (rs.eof() || rs.isNull(QStringLiteral("Attempt"))) std::puts("the first half gave no token?");
    };
    const auto wholeCheck = [&] {
        const db::Recordset rs = c.call(QStringLiteral("password.dbo.Pharma_CheckPassword"),
                                        {QStringLiteral("1001"), QStringLiteral("15"), 0, 0,
                                         QStringLiteral("PHARMA"), bench::kCipherKey, bench::kCipherSeed});
        if (rs.recordCount() != 1) std::puts("the right password was not taken?");
    };
    double atTenThousand = 0;
    double atLargest = 0;
    for (const qint64 size : sizes) {
        abandonChecks(c, int(size));
        std::vector<double> first, whole;
        for (int i = 0; i < kChecks; ++i) {
            first.push_back(bench::timed(firstHalf));
            whole.push_back(bench::timed(wholeCheck));
        }
        const int left =
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(hospitaldb::kPasswordCheckAttempts))
                .toInt();
        std::printf(
            "postgresql %7lld abandoned checks: first half %7.2f ms, whole check %7.2f ms "
            "(median of %d); %d checks on file after them\n",
            static_cast<long long>(size), bench::median(first), bench::median(whole), kChecks, left);
        if (size == 10000) atTenThousand = bench::median(first);
        atLargest = bench::median(first);
    }
    if (atTenThousand == 0) return true;
    const double growth = atLargest / atTenThousand;
    const bool flat = growth <= 2.0;
    std::printf("postgresql first half at the largest size / at 10,000: %.2f (must be <= 2.00): %s\n", growth,
                flat ? "ok" : "TOO SLOW");
    return flat;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString pg = bench::postgresArgument(args);
    const QList<qint64> sizes = bench::sizesArgument(args, {0, 10000, 100000});
    if (pg.isEmpty()) {
        std::puts("postgresql: skipped (give --pg \"host=... dbname=... user=...\" or PHARMACY_TEST_PG)");
        return 0;
    }
    hospitaldb::registerProcedures();
    bool flat = true;
    try {
        bench::onScratchPostgres(pg, QString(), [&](db::Connection& c) { flat = run(c, sizes); });
    } catch (const AppError& e) {
        std::fprintf(stderr, "bench_passwordcheck: %s\n", qPrintable(e.description()));
        return 1;
    }
    return flat ? 0 : 1;
}
