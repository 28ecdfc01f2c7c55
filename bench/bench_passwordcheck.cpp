// Prints what a password check costs on PostgreSQL as abandoned checks pile
// up: checks whose first half was asked and whose second never was (a
// workstation that asks and goes away, employee numbers made up), from an
// hour to a week old, 0, 10,000 and 100,000 of them.  At each size the
// first half alone (which puts a check on file and removes old rows) and a
// whole check with the right password (both halves, the proof derived on
// each side) are timed, the median of 30 each, and the rows left after them
// counted; in turns with the same on a second hospital beside it that has
// none, so that both are timed on the machine as it is then, in five rounds
// of sessions of their own.  The first half at the largest size must stay
// within 1.3 times its time at none beside it, whatever old rows it finds.
//
// Then a flood: checks of employee numbers nobody has, each answered wrong,
// and the refusals they noted (some of them of an employee number kept
// waiting), 100,000 of each, moved back past the time they are kept for.
// The same two timings, in turns with the same on the hospital beside,
// which has none, in rounds of sessions as above, while on each hospital
// --load N other sessions (2 by default) ask first halves of made-up
// numbers without a pause, as busy workstations would; then checks are
// asked and answered (of made-up numbers, as the flood's were) until the
// flood's rows are gone, and how many it took is printed with what the
// tables hold then.  The first half with the flood must stay within twice
// its time beside it without one (under 2, the median of the pairs'
// ratios), and the flood must be gone within one check for every 50 of its
// rows (a first half removes a few old rows, an answer many).
//
// Last, the refusals kept after a flood of first halves never answered
// (--refusals N of them, half of one employee number, half of numbers made
// up), under the policy's bounds set to a tenth of N in all and 500 per
// employee number: the refusals kept then, and the first half's time at the
// start and at the end of the flood.  They must be within the bounds.
//
// Usage: bench_passwordcheck [--pg "host=... dbname=... user=..."]   (or PHARMACY_TEST_PG)
//        [--sizes 0,10000,100000] [--flood 100000] [--refusals 20000] [--load 2]
// It makes a database of its own through that connection and drops it at
// the end.  Exit status 1 when the first half does not stay flat, or the
// flood stays.  SQLite keeps no checks: the program compares the password
// itself.

#include <QCoreApplication>
#include <QRandomGenerator>
#include <atomic>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "hospitaldb/Database.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"

namespace {

constexpr int kChecks = 30;
// The rounds of sessions they are timed in, and the checks each session
// asks first, untimed.
constexpr int kRounds = 5;
constexpr int kWarmUp = 4;

// `count` checks asked and never answered, for employee numbers nobody has,
// spread over the week before an hour ago: rows as the first half leaves
// them (a token of the time asked, then random digits), written by the
// database itself.
void abandonChecks(db::Connection& c, int count) {
    db::Transaction tx(c);
    hospitaldb::clearPasswordChecks(c);
    c.execute(
        QStringLiteral(
            "INSERT INTO %1 (Attempt, Employee, Departments, Supervisors, Salt, Proof, TxId, Issued, "
            "Expires) "
            "SELECT lpad(to_hex((extract(epoch FROM t) * 1000000)::bigint), 16, '0') || md5(i::text) || "
            "md5((-i)::text), 'M' || i, '15', 0, md5(i::text), md5((i * 7)::text), "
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
    // Rows that old have been vacuumed by the server long since: without
    // it the first halves would time the first reading of rows just
    // written, and the server's own vacuum working beside them.
    c.execute(QStringLiteral("VACUUM ANALYZE %1, %2")
                  .arg(hospitaldb::kPasswordCheckAttempts, hospitaldb::kPasswordCheckRefusals));
}

// The rows of the checks' tables: checks on file, ends of runs, refusals.
struct Rows {
    qint64 checks = 0, clears = 0, refusals = 0;
    qint64 most() const { return std::max({checks, clears, refusals}); }
};

// What the tables hold; with `olderThan` ("1 day") only their rows at least
// that old.
Rows rowsOf(db::Connection& c, const QString& olderThan = QString()) {
    const auto count = [&](const QString& table, const QString& time) {
        return c
            .scalar(olderThan.isEmpty()
                        ? QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)
                        : QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 < now() - CAST(? AS interval)")
                              .arg(table, time),
                    olderThan.isEmpty() ? db::Params{} : db::Params{olderThan})
            .toLongLong();
    };
    return {count(hospitaldb::kPasswordCheckAttempts, QStringLiteral("Issued")),
            count(hospitaldb::kPasswordCheckClears, QStringLiteral("Cleared")),
            count(hospitaldb::kPasswordCheckRefusals, QStringLiteral("RefusedAt"))};
}

// What a workstation that tries employee numbers nobody has leaves: about
// `count` checks answered wrong, each with its refusal, and the refusals of
// a made-up number kept waiting.  A sample is asked through the functions
// themselves (so the rows are what they leave) and copied under other
// numbers; then everything is moved back 31 days, past the time any of it
// is kept for.
void floodChecks(db::Connection& c, int count, const QString& salt, const QString& proof) {
    hospitaldb::clearPasswordChecks(c);
    if (count <= 0) return;
    const auto ask = [&](const QString& employee) {
        const db::Recordset rs = c.queryApart(QStringLiteral("SELECT Attempt FROM %1(?, '15', 0, ?, ?, NULL)")
                                                  .arg(hospitaldb::kPasswordAttemptFunction),
                                              {employee, salt, proof});
        if (!rs.eof() && !rs.isNull(QStringLiteral("Attempt")))
            c.queryApart(QStringLiteral("SELECT Answer FROM %1(?)").arg(hospitaldb::kPasswordCheckFunction),
                         {rs.text(QStringLiteral("Attempt"))});
    };
    for (int i = 0; i < 190; ++i) ask(QStringLiteral("FLOOD%1").arg(i));
    for (int i = 0; i < 10; ++i) ask(QStringLiteral("FLOODWAIT"));
    const qint64 sample = rowsOf(c).refusals;
    const qint64 copies = std::max<qint64>(0, count / sample - 1);
    // Copy k is asked k seconds before its sample, and the copies are
    // written in the order of their times, as a flood from a workstation
    // comes: one check after another, no two at the same time.  Rows
    // that shared a time (copied hundreds of times over) would sit in one
    // entry of each index by time, which the server marks removed only
    // once all of its rows are: every first half would pass over all the
    // rows of the entry removed before it, as no real flood makes it.  A
    // copy's token begins with its own time, as the first half writes it.
    const QString earlier = QStringLiteral("k * interval '1 second'");
    const QString token = QStringLiteral(
        "lpad(to_hex(('x' || left(%1, 16))::bit(64)::bigint - k * 1000000), 16, '0') || md5(%1 || k) || "
        "md5(k || %1)");
    db::Transaction tx(c);
    c.execute(
        QStringLiteral("INSERT INTO %1 (Attempt, Employee, Departments, Supervisors, Salt, Proof, "
                       "CipherKey, TxId, Issued, Answer, WaitUntil, Expires) "
                       "SELECT %2, a.Employee || '-' || k, a.Departments, a.Supervisors, a.Salt, a.Proof, "
                       "a.CipherKey, a.TxId, a.Issued - %3, a.Answer, a.WaitUntil - %3, a.Expires - %3 "
                       "FROM %1 a, generate_series(1, ?) k ORDER BY a.Issued - %3")
            .arg(hospitaldb::kPasswordCheckAttempts, token.arg(QStringLiteral("a.Attempt")), earlier),
        {copies});
    c.execute(QStringLiteral("INSERT INTO %1 (Employee, Cleared, Seen, Writer, Reason) "
                             "SELECT c.Employee || '-' || k, c.Cleared - %2, c.Seen, c.Writer, c.Reason "
                             "FROM %1 c, generate_series(1, ?) k ORDER BY c.Cleared - %2")
                  .arg(hospitaldb::kPasswordCheckClears, earlier),
              {copies});
    c.execute(
        QStringLiteral("INSERT INTO %1 (RefusedAt, Employee, Workstation, ClientAddress, Reason, Attempt) "
                       "SELECT r.RefusedAt - %3, r.Employee || '-' || k, r.Workstation, r.ClientAddress, "
                       "r.Reason, CASE WHEN r.Attempt IS NOT NULL THEN %2 END "
                       "FROM %1 r, generate_series(1, ?) k ORDER BY r.RefusedAt - %3")
            .arg(hospitaldb::kPasswordCheckRefusals, token.arg(QStringLiteral("r.Attempt")), earlier),
        {copies});
    const QString back = QStringLiteral("interval '31 days'");
    c.execute(QStringLiteral("UPDATE %1 SET Issued = Issued - %2, WaitUntil = WaitUntil - %2, "
                             "Expires = Expires - %2")
                  .arg(hospitaldb::kPasswordCheckAttempts, back));
    c.execute(
        QStringLiteral("UPDATE %1 SET Cleared = Cleared - %2").arg(hospitaldb::kPasswordCheckClears, back));
    c.execute(QStringLiteral("UPDATE %1 SET RefusedAt = RefusedAt - %2")
                  .arg(hospitaldb::kPasswordCheckRefusals, back));
    tx.commit();
    // Vacuumed as rows a month old are (see abandonChecks).
    c.execute(QStringLiteral("VACUUM ANALYZE %1, %2, %3")
                  .arg(hospitaldb::kPasswordCheckAttempts, hospitaldb::kPasswordCheckClears,
                       hospitaldb::kPasswordCheckRefusals));
}

// The refusals kept after `count` first halves never answered, half of them
// of one employee number, under bounds of count / 10 in all and 500 per
// employee number; true when they are within them.
bool boundedRefusals(db::Connection& c, int count, const QString& salt, const QString& proof) {
    hospitaldb::clearPasswordChecks(c);
    const int inAll = std::max(1, count / 10);
    const int perEmployee = 500;
    c.execute(QStringLiteral("UPDATE %1 SET MaxRefusals = ?, MaxRefusalsPerEmployee = ?")
                  .arg(hospitaldb::kPasswordCheckPolicy),
              {inAll, perEmployee});
    const auto ask = [&](const QString& employee) {
        c.queryApart(QStringLiteral("SELECT Attempt FROM %1(?, '15', 0, ?, ?, NULL)")
                         .arg(hospitaldb::kPasswordAttemptFunction),
                     {employee, salt, proof});
    };
    std::vector<double> first, last;
    for (int i = 0; i < count; ++i) {
        const QString employee = i % 2 ? QStringLiteral("FLOODONE") : QStringLiteral("FLOOD%1").arg(i);
        const double took = bench::timed([&] { ask(employee); });
        if (i < 200) first.push_back(took);
        if (i >= count - 200) last.push_back(took);
    }
    const auto refusals = [&](const QString& where) {
        return c
            .scalar(
                QStringLiteral("SELECT COUNT(*) FROM %1 %2").arg(hospitaldb::kPasswordCheckRefusals, where))
            .toLongLong();
    };
    const qint64 all = refusals(QString());
    const qint64 one = refusals(QStringLiteral("WHERE Employee = 'FLOODONE'"));
    const bool within = all <= inAll && one <= perEmployee;
    std::printf(
        "postgresql refusals after a flood of %d first halves never answered (half of one number): %lld kept "
        "(bound %d), %lld of the one number (bound %d); first half %.2f ms at its start, %.2f ms at its "
        "end (medians of 200): %s\n",
        count, static_cast<long long>(all), inAll, static_cast<long long>(one), perEmployee,
        bench::median(first), bench::median(last), within ? "ok" : "NOT WITHIN THE BOUNDS");
    c.execute(QStringLiteral("UPDATE %1 SET MaxRefusals = ?, MaxRefusalsPerEmployee = ?")
                  .arg(hospitaldb::kPasswordCheckPolicy),
              {hospitaldb::kMaxRefusals, hospitaldb::kMaxRefusalsPerEmployee});
    return within;
}

// Sessions of their own that ask first halves of made-up numbers, each
// on a thread of its own, without a pause, while this lives.
class Load {
public:
    Load(const db::ConnectionSettings& settings, int sessions, const QString& salt, const QString& proof) {
        for (int i = 0; i < sessions; ++i)
            threads_.emplace_back([this, settings, salt, proof, i] {
                try {
                    auto c = db::Connection::open(settings);
                    for (int n = 0; !stop_; ++n)
                        c->queryApart(QStringLiteral("SELECT Attempt FROM %1(?, '15', 0, ?, ?, NULL)")
                                          .arg(hospitaldb::kPasswordAttemptFunction),
                                      {QStringLiteral("LOAD%1-%2").arg(i).arg(n), salt, proof});
                } catch (const AppError& e) {
                    std::fprintf(stderr, "bench_passwordcheck: a load session: %s\n",
                                 qPrintable(e.description()));
                }
            });
    }
    ~Load() {
        stop_ = true;
        for (std::thread& t : threads_) t.join();
    }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

bool run(db::Connection& c, db::Connection& beside, const QList<qint64>& sizes, int floodSize,
         int refusalFlood, int load) {
    hospitaldb::Employee e;
    e.id = QStringLiteral("1001");
    e.name = QStringLiteral("Maria L. Santos");
    e.password = QStringLiteral("PHARMA");
    hospitaldb::addEmployee(c, e, bench::kCipherKey, bench::kCipherSeed);
    hospitaldb::addEmployee(beside, e, bench::kCipherKey, bench::kCipherSeed);
    const QString salt = QStringLiteral("00112233445566778899aabbccddeeff");
    const QString proof = hospitaldb::passwordProof(salt, QStringLiteral("not the password"));
    const auto firstHalfOn = [&](db::Connection& on) {
        const db::Recordset rs = on.queryApart(
            QStringLiteral("SELECT Attempt FROM %1(?, '15', 0, ?, ?, NULL)")
                .arg(hospitaldb::kPasswordAttemptFunction),
            {QStringLiteral("BENCH%1").arg(QRandomGenerator::global()->generate()), salt, proof});
        if (rs.eof() || rs.isNull(QStringLiteral("Attempt"))) std::puts("the first half gave no token?");
    };
    // A check of a made-up number, answered.
    const auto wrongCheck = [&] {
        const db::Recordset rs = c.queryApart(
            QStringLiteral("SELECT Attempt FROM %1(?, '15', 0, ?, ?, NULL)")
                .arg(hospitaldb::kPasswordAttemptFunction),
            {QStringLiteral("AFTER%1").arg(QRandomGenerator::global()->generate()), salt, proof});
        if (!rs.eof() && !rs.isNull(QStringLiteral("Attempt")))
            c.queryApart(QStringLiteral("SELECT Answer FROM %1(?)").arg(hospitaldb::kPasswordCheckFunction),
                         {rs.text(QStringLiteral("Attempt"))});
    };
    const auto wholeCheckOn = [&](db::Connection& on) {
        const db::Recordset rs = on.call(QStringLiteral("password.dbo.Pharma_CheckPassword"),
                                         {QStringLiteral("1001"), QStringLiteral("15"), 0, 0,
                                          QStringLiteral("PHARMA"), bench::kCipherKey, bench::kCipherSeed});
        if (rs.recordCount() != 1) std::puts("the right password was not taken?");
    };
    // The first halves here in turns with the same beside (bench::Turns),
    // in rounds of sessions opened anew: the server's process for a session
    // runs on whichever processor the system gives it, and they need not
    // all be as fast (one may run at a third of another's speed for a
    // while), so neither side keeps one for all its checks.  A new
    // session's first checks (its plans made) are not timed.  A whole check
    // follows each first half on its side.  What comes of it: the first
    // halves' pairs here / beside, and the whole checks here and beside.
    struct Timed {
        bench::Pairs first;
        std::vector<double> whole, wholeBeside;
    };
    const auto inTurns = [&] {
        Timed t;
        bench::Turns turns;
        for (int round = 0; round < kRounds; ++round) {
            auto here = db::Connection::open(c.settings());
            auto there = db::Connection::open(beside.settings());
            for (int i = 0; i < kWarmUp; ++i) {
                firstHalfOn(*here);
                firstHalfOn(*there);
            }
            turns.more(
                kChecks / kRounds, {[&] { firstHalfOn(*there); }, [&] { firstHalfOn(*here); }},
                [&](int side) {
                    db::Connection& on = side ? *here : *there;
                    (side ? t.whole : t.wholeBeside).push_back(bench::timed([&] { wholeCheckOn(on); }));
                });
        }
        t.first = turns.pair(1, 0);
        return t;
    };
    double atNone = 0;
    double atLargest = 0;
    for (const qint64 size : sizes) {
        abandonChecks(c, int(size));
        abandonChecks(beside, 0);
        const Timed checks = inTurns();
        const bench::Pairs& first = checks.first;
        const std::vector<double>& whole = checks.whole;
        const std::vector<double>& wholeBeside = checks.wholeBeside;
        const int left =
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(hospitaldb::kPasswordCheckAttempts))
                .toInt();
        std::printf(
            "postgresql %7lld abandoned checks: first half %7.2f ms, whole check %7.2f ms; beside them at "
            "none %7.2f ms and %7.2f ms (medians of %d); %d checks on file after them\n",
            static_cast<long long>(size), first.ours, bench::median(whole), first.plain,
            bench::median(wholeBeside), kChecks, left);
        atNone = first.plain;
        atLargest = first.ours;
    }
    bool flat = true;
    if (atNone > 0) {
        const double growth = atLargest / atNone;
        flat = growth <= 1.3;
        std::printf(
            "postgresql first half at the largest size / at none beside it: %.2f (must be <= 1.30): %s\n",
            growth, flat ? "ok" : "TOO SLOW");
    }
    const bool bounded = refusalFlood <= 0 || boundedRefusals(c, refusalFlood, salt, proof);
    if (floodSize <= 0) return flat && bounded;

    // The flood here, in turns with the same checks beside, which has none
    // (as above): each hospital with `load` busy sessions of its own.
    floodChecks(beside, 0, salt, proof);
    floodChecks(c, floodSize, salt, proof);
    const Rows flooded = rowsOf(c);
    const Rows none = rowsOf(beside);
    Timed underFlood;
    {
        Load busy(c.settings(), load, salt, proof);
        Load busyBeside(beside.settings(), load, salt, proof);
        underFlood = inTurns();
    }
    const auto print = [&](const Rows& rows, double first, const std::vector<double>& whole) {
        std::printf(
            "postgresql flood of %7lld wrong checks of made-up numbers, %7lld refusals, past their time, %d "
            "sessions busy beside: first half %7.2f ms, whole check %7.2f ms (median of %d)\n",
            static_cast<long long>(rows.checks), static_cast<long long>(rows.refusals), load, first,
            bench::median(whole), kChecks);
    };
    print(none, underFlood.first.plain, underFlood.wholeBeside);
    print(flooded, underFlood.first.ours, underFlood.whole);
    // Checks until the flood's rows are gone, at most one for every 50 of
    // the largest kind's rows.
    const Rows flood = rowsOf(c, QStringLiteral("1 day"));
    const qint64 allowed = flood.most() / 50 + 50;
    qint64 asked = 0;
    Rows left = flood;
    const double took = bench::timed([&] {
        while (left.most() > 0 && asked < allowed) {
            for (int i = 0; i < 50; ++i) wrongCheck();
            asked += 50;
            left = rowsOf(c, QStringLiteral("1 day"));
        }
    });
    const Rows now = rowsOf(c);
    const bool gone = left.most() == 0;
    if (gone)
        std::printf(
            "postgresql the flood's rows were gone after %lld checks (%.1f s); the tables then held "
            "%lld checks, %lld ends of runs and %lld refusals, those checks' own\n",
            static_cast<long long>(asked), took / 1000, static_cast<long long>(now.checks),
            static_cast<long long>(now.clears), static_cast<long long>(now.refusals));
    else
        std::printf(
            "postgresql after %lld checks (%.1f s) the flood left %lld checks, %lld ends of runs and "
            "%lld refusals: THE TABLES DO NOT RETURN TO THEIR SIZE\n",
            static_cast<long long>(asked), took / 1000, static_cast<long long>(left.checks),
            static_cast<long long>(left.clears), static_cast<long long>(left.refusals));
    // The median of the pairs' ratios.
    const double growth = underFlood.first.ratio;
    const bool same = growth < 2.0;
    std::printf("postgresql first half with the flood / without: %.2f (must be under 2.00): %s\n", growth,
                same ? "ok" : "TOO SLOW");
    return flat && same && gone && bounded;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString pg = bench::postgresArgument(args);
    const QList<qint64> sizes = bench::sizesArgument(args, {0, 10000, 100000});
    int flood = 100000;
    if (const int at = int(args.indexOf(QStringLiteral("--flood"))); at >= 0 && at + 1 < args.size())
        flood = args.at(at + 1).toInt();
    int refusals = 20000;
    int load = 2;
    if (const int at = int(args.indexOf(QStringLiteral("--load"))); at >= 0 && at + 1 < args.size())
        load = std::max(0, args.at(at + 1).toInt());
    if (const int at = int(args.indexOf(QStringLiteral("--refusals"))); at >= 0 && at + 1 < args.size())
        refusals = args.at(at + 1).toInt();
    if (pg.isEmpty()) {
        std::puts("postgresql: skipped (give --pg \"host=... dbname=... user=...\" or PHARMACY_TEST_PG)");
        return 0;
    }
    hospitaldb::registerProcedures();
    bool flat = true;
    try {
        bench::onScratchPostgres(pg, QString(), [&](db::Connection& c) {
            bench::onScratchPostgres(
                pg, QString(),
                [&](db::Connection& beside) { flat = run(c, beside, sizes, flood, refusals, load); }, {},
                QStringLiteral("beside"));
        });
    } catch (const AppError& e) {
        std::fprintf(stderr, "bench_passwordcheck: %s\n", qPrintable(e.description()));
        return 1;
    }
    return flat ? 0 : 1;
}
