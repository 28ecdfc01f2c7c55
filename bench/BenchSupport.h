#pragma once

// What the benchmark programs share: the best of several timed runs, two
// or more sides timed in turns, what the bounded wait costs, the
// settings of a scratch SQLite hospital, the PostgreSQL server to use and a
// scratch hospital of its own there, a year of stock-card history, and a
// save's bare statements.

#include <libpq-fe.h>
#include <sys/resource.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "hospitaldb/Database.h"
#include "hospitaldb/demo/Demo.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/db/LibPq.h"
#include "platform/db/Pipeline.h"
#include "platform/db/ServerWait.h"

namespace bench {

// The fastest of `runs` runs of f, in milliseconds (the least disturbed by
// whatever else the machine does).
template <class F>
double bestOf(int runs, F&& f) {
    double best = 1e100;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// One timed run of f, in milliseconds.
template <class F>
double timed(F&& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Pairs {
    double ours = 0;   // ms, median
    double plain = 0;  // ms, median
    double ratio = 0;  // median of the pairs' ratios
};

// Several sides run in turns, `rounds` times: each round begins with
// another side, and each n rounds (n sides) go the other way round than the
// n before, so that a busy machine weighs on every side alike.  `settle`,
// when given, runs untimed after each run with the side's index: what a
// side leaves working in the background once its time is taken (a report's
// pages counted after its first is shown) is let finish there, as it would
// while its user looks, rather than weigh on the runs after it.
//
// `more` runs further rounds of the same sides (the same number of them),
// as they are then: on sessions opened anew, say.  Their times join the
// others', and the order of the rounds goes on where it was.  Each call's
// rounds are a block of their own, for `ratioOfBlocks`.
class Turns {
public:
    Turns() = default;
    Turns(int rounds, const std::vector<std::function<void()>>& sides,
          const std::function<void(int side)>& settle = {}) {
        more(rounds, sides, settle);
    }
    void more(int rounds, const std::vector<std::function<void()>>& sides,
              const std::function<void(int side)>& settle = {}) {
        if (times_.empty()) times_.resize(sides.size());
        blocks_.push_back(times_.front().size());
        const int n = int(sides.size());
        for (int i = 0; i < rounds; ++i, ++round_)
            for (int k = 0; k < n; ++k) {
                const int side = round_ / n % 2 ? (round_ + n - k) % n : (round_ + k) % n;
                times_[std::size_t(side)].push_back(timed(sides[std::size_t(side)]));
                if (settle) settle(side);
            }
    }
    // The side's median, in milliseconds.
    double median(int side) const { return bench::median(times_.at(std::size_t(side))); }
    // The median of the rounds' ratios of side `a` to side `b`.
    double ratio(int a, int b) const {
        std::vector<double> r;
        const std::vector<double>& x = times_.at(std::size_t(a));
        const std::vector<double>& y = times_.at(std::size_t(b));
        for (std::size_t i = 0; i < x.size(); ++i) r.push_back(y[i] > 0 ? x[i] / y[i] : 0);
        return bench::median(r);
    }
    Pairs pair(int a, int b) const { return {median(a), median(b), ratio(a, b)}; }
    // The ratio of side `a` to side `b` where each block of rounds (each
    // call of `more`) ran on its own sessions: within a block, the ratio of
    // the two sides' medians; over the blocks, their geometric mean.  A
    // session's server process keeps the processor it was given for the
    // whole block, a fast one or a slow one (a few rows' list took 0.2-0.5 ms
    // on one and 0.7-1.2 ms on the other, whole blocks long), so the block,
    // not the round, is what is drawn again each time; and the blocks'
    // ratios gather at both ends, where a median would take one end or the
    // other by the luck of the draw and their mean does not.
    double ratioOfBlocks(int a, int b) const {
        const std::vector<double>& x = times_.at(std::size_t(a));
        const std::vector<double>& y = times_.at(std::size_t(b));
        double logs = 0;
        int counted = 0;
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            const std::size_t from = blocks_[i], to = i + 1 < blocks_.size() ? blocks_[i + 1] : x.size();
            const double mx =
                bench::median(std::vector<double>(x.begin() + long(from), x.begin() + long(to)));
            const double my =
                bench::median(std::vector<double>(y.begin() + long(from), y.begin() + long(to)));
            if (mx <= 0 || my <= 0) continue;
            logs += std::log(mx / my);
            ++counted;
        }
        return counted ? std::exp(logs / counted) : 0;
    }

private:
    std::vector<std::vector<double>> times_;
    std::vector<std::size_t> blocks_;  // where each call of `more` began in times_
    int round_ = 0;
};

// Runs two sides in turns, each pair in the other order than the one
// before (the plain side first), so that a busy machine weighs on both
// alike; the pairs' ratios are compared, not the sides' separate bests.
// `settleOurs`, when given, runs untimed after each run of ours (Turns).
template <class Ours, class Plain>
Pairs interleaved(int pairs, Ours&& ours, Plain&& plain, const std::function<void()>& settleOurs = {}) {
    const Turns turns(pairs, {std::function<void()>(plain), std::function<void()>(ours)},
                      settleOurs ? std::function<void(int)>([&](int side) {
                          if (side == 1) settleOurs();
                      })
                                 : std::function<void(int)>());
    return turns.pair(1, 0);
}

// What running `f` costs beside its time: the context switches of the
// whole process (each of its threads put to sleep or pushed off its
// processor) and the calls it handed to the bounded wait's worker.
struct Switches {
    long contextSwitches = 0;
    int handedOver = 0;
};
template <class F>
Switches switchesOf(F&& f) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const int handed = db::ServerWait::handedOver();
    f();
    getrusage(RUSAGE_SELF, &after);
    return {after.ru_nvcsw + after.ru_nivcsw - before.ru_nvcsw - before.ru_nivcsw,
            db::ServerWait::handedOver() - handed};
}

// `f` with the calls it makes from the window's thread run where they are,
// without the bounded wait (db::ServerWait::InPlace).
template <class F>
std::function<void()> inPlace(F f) {
    return [f] {
        const db::ServerWait::InPlace here;
        f();
    };
}

// What one run of `f` switches from the window's thread, and with its
// calls run in place.
struct WaitSwitches {
    Switches window, inPlace;
};
template <class F>
WaitSwitches waitSwitches(F f) {
    return {switchesOf(f), switchesOf(inPlace(f))};
}

// What the bounded wait costs a save or a list (`p`: the work from the
// window's thread against the same work with the calls run in place,
// db::ServerWait::InPlace; `s`: what a run of each side switched); true
// when it is within `aim`.
inline bool printWait(const char* label, const Pairs& p, double aim, const WaitSwitches& s) {
    const bool ok = p.ratio <= aim;
    std::printf(
        "%-10s   the bounded wait: from the window's thread %7.3f ms, the same calls run in place %7.3f ms, "
        "ratio %.3f (aim <= %.2f): %s\n",
        label, p.ours, p.plain, p.ratio, aim, ok ? "ok" : "TOO SLOW");
    std::printf("%-10s   (a run: %d calls handed to another thread; %ld context switches, in place %ld)\n",
                label, s.window.handedOver, s.window.contextSwitches, s.inPlace.contextSwitches);
    return ok;
}

// The most the bounded wait may cost a save or a list: its calls from the
// window's thread against the same calls run in place.
inline constexpr double kWaitAim = 1.05;

// A SQLite hospital in `folder`, printing to a spool folder beside it.
inline db::ConnectionSettings sqliteSettings(const QString& folder) {
    db::ConnectionSettings s;
    s.backend = db::Backend::SQLite;
    s.dataFolder = folder + QStringLiteral("/data");
    s.spoolFolder = folder + QStringLiteral("/spool");
    return s;
}

// The server the command line names after --pg, else PHARMACY_TEST_PG.
inline QString postgresArgument(const QStringList& args) {
    const int at = int(args.indexOf(QStringLiteral("--pg")));
    if (at >= 0 && at + 1 < args.size()) return args.at(at + 1);
    return qEnvironmentVariable("PHARMACY_TEST_PG");
}

// The sizes the command line lists after --sizes ("0,10000,100000"), else
// `sizes`.
inline QList<qint64> sizesArgument(const QStringList& args, QList<qint64> sizes) {
    const int at = int(args.indexOf(QStringLiteral("--sizes")));
    if (at < 0 || at + 1 >= args.size()) return sizes;
    sizes.clear();
    for (const QString& size : args.at(at + 1).split(QLatin1Char(','))) sizes << size.toLongLong();
    return sizes;
}

// Runs `run` on a hospital of its own on the PostgreSQL server `conninfo`
// names (printing to `spoolFolder` when one is given), filled by `fill`
// when it is made; the database is dropped afterwards, also when `run`
// fails.  A second hospital beside the first has a `tag` of its own
// ("beside"), which ends its name.
template <class F>
void onScratchPostgres(const QString& conninfo, const QString& spoolFolder, F&& run,
                       const std::function<void(db::Connection&)>& fill = {}, const QString& tag = {}) {
    const db::ConnectionSettings admin = db::ConnectionSettings::fromPostgresConnInfo(conninfo);
    const QString name = QStringLiteral("pharmacy_bench_%1").arg(QCoreApplication::applicationPid()) +
                         (tag.isEmpty() ? QString() : QLatin1Char('_') + tag);
    auto server = db::Connection::open(admin);
    server->database().exec(QStringLiteral("CREATE DATABASE %1").arg(name));
    struct Drop {
        db::Connection& server;
        const QString& name;
        // FORCE ends the sessions a bench left open, but fails when the
        // server's own maintenance is at work in the database (the role may
        // not end it); the plain drop then stops that maintenance itself.
        ~Drop() {
            const QSqlQuery forced =
                server.database().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
            if (!forced.lastError().isValid()) return;
            const QSqlQuery plain =
                server.database().exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
            if (plain.lastError().isValid())
                std::fprintf(stderr, "bench: the database %s is left on the server: %s\n", qPrintable(name),
                             qPrintable(plain.lastError().text()));
        }
    } drop{*server, name};
    db::ConnectionSettings s = admin;
    s.databaseName = name;
    s.spoolFolder = spoolFolder;
    auto c = hospitaldb::create(s, fill);
    run(*c);
}

// Inserts `rows` rows made by the database itself, i numbered from 0: `insert`
// is the INSERT up to its SELECT, `select` the SELECT of row i, in which %1
// stands for one of 400 item codes ("GEN00007") and %2 for a time of the
// year 2026, spread over its days and hours.
inline void insertGenerated(db::Connection& c, int rows, const QString& insert, const QString& select) {
    db::Transaction tx(c);
    if (c.dialect().isSQLite()) {
        c.execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                .arg(rows - 1) +
            insert +
            select.arg(QStringLiteral("printf('GEN%05d', i % 400)"),
                       QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || (i % 365) || "
                                      "' days', '+' || ((i / 365) % 24) || ' hours')")) +
            QStringLiteral("FROM n"));
    } else {
        c.execute(
            insert +
            select.arg(QStringLiteral("'GEN' || lpad((i % 400)::text, 5, '0')"),
                       QStringLiteral("TIMESTAMP '2026-01-01 00:00:00' + (i % 365) * INTERVAL '1 day' + "
                                      "((i / 365) % 24) * INTERVAL '1 hour'")) +
            QStringLiteral("FROM generate_series(0, %1) AS g(i)").arg(rows - 1));
    }
    tx.commit();
}

// Adds `rows` lines of stock-card history spread over the year 2026: a
// third of them out-patient lines, one in fifty a return and one in
// ninety-seven a correction, one in ten at the satellite, shifts in turn,
// 20,000 patients, 400 items, four lines a slip, posted by `dispensers`
// dispensers in turn ("1001" and "D1", "D2"...).  The table is ANALYZEd
// afterwards, as a hospital's server keeps it.
inline void addStockCardYear(db::Connection& c, int rows, int dispensers = 1) {
    const QString turn =
        QStringLiteral("((i / 365) % ") + QString::number(std::max(dispensers, 1)) + QStringLiteral(")");
    insertGenerated(
        c, rows,
        QStringLiteral("INSERT INTO Inventory.tbInvStockcard (HospNum, IdNum, ItemID, TransDate, RefNum, "
                       "CreditMemoNum, Quantity, Amount, UserID, LocationID, Shift, PatientType, DocKind) "),
        QStringLiteral(
            "SELECT 'H' || (i % 20000), 'A' || (i % 20000), %1, %2, 'C' || (i / 4), CASE WHEN i % 50 = 0 "
            "THEN 'CM' || i WHEN i % 97 = 0 THEN 'AS' || i END, (i % 9) + 1, ((i % 9) + 1) * 12.5, CASE "
            "WHEN ") +
            turn + QStringLiteral(" = 0 THEN '1001' ELSE 'D' || ") + turn +
            QStringLiteral(
                " END, CASE WHEN i % 10 = 0 THEN '186' ELSE '20' END, (i % 3) + 1, CASE WHEN i % 3 = 0 THEN "
                "'O' END, CASE WHEN i % 50 = 0 THEN 2 WHEN i % 97 = 0 THEN 3 ELSE 0 END "));
    c.execute(QStringLiteral("ANALYZE Inventory.tbInvStockcard"));
}

// The password cipher of the benchmarks' hospitals.
inline const QString kCipherKey = QStringLiteral("BENCHCIPHERKEY");
inline constexpr int kCipherSeed = 137;

// The demo hospital, with the growing tables at `scale`: a fill for
// hospitaldb::create.
inline std::function<void(db::Connection&)> demoHospital(int scale) {
    return [scale](db::Connection& c) { hospitaldb::demo::fill(c, {scale, kCipherKey, kCipherSeed, {}}); };
}

// Runs measure(connection, label) on the demo hospital at scale 10, made
// anew on SQLite ("sqlite") and, when the command line or PHARMACY_TEST_PG
// names a server, on PostgreSQL ("postgresql"); measure answers whether
// its aims were met.  Answers the bench's exit status: 1 when an aim was
// missed or the bench failed (told as `program`'s).
template <class F>
int onDemoHospitals(const QStringList& args, const char* program, F&& measure) {
    const QString pg = postgresArgument(args);
    bool ok = true;
    try {
        {
            QTemporaryDir dir;
            auto c = hospitaldb::create(sqliteSettings(dir.path()), demoHospital(10));
            ok = measure(*c, "sqlite") && ok;
        }
        if (!pg.isEmpty())
            onScratchPostgres(
                pg, QString(), [&](db::Connection& p) { ok = measure(p, "postgresql") && ok; },
                demoHospital(10));
        else
            std::puts("postgresql: skipped (give --pg \"host=... dbname=... user=...\" or PHARMACY_TEST_PG)");
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s: %s\n", program, qPrintable(e.description()));
        return 1;
    }
    return ok ? 0 : 1;
}

// ---- A save against its bare statements.
//
// The bare side of a save's benchmark sends the work the save must do,
// which the benchmark declares (its number claimed, each line written...),
// with the program's own statements and values: caught from a save of the
// program, each statement with values prepared once on the same session,
// bound as the program binds them (dates as their stored text, flags as 0
// and 1), each one without values run as its text (as the program runs
// BEGIN), every row read.  What the program sends beyond that work, other
// than the save token's two statements, shows as extra.

// A statement as the program sent it.
struct Sent {
    QString sql;
    db::Params params;
    // The round trip it went in (db::Pipeline::RoundTrips): statements of
    // one went to the server together.
    int trip = 0;
};

// The statements `f` sends on `c`.
template <class F>
QList<Sent> sentBy(db::Connection& c, F&& f) {
    QList<Sent> sent;
    const db::Pipeline::RoundTrips trips(c);
    c.setStatementObserver([&sent, &trips](const QString& sql, const db::Params& params) {
        sent << Sent{sql, params, trips.count()};
    });
    struct Stop {
        db::Connection& c;
        ~Stop() { c.setStatementObserver({}); }
    } stop{c};
    f();
    return sent;
}

// A value in the form the program's connection binds it: a date as its
// stored text, a flag as 0 or 1.
inline QVariant boundAs(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QDateTime:
            return vb::dbDateTime(v.toDateTime());
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::Bool:
            return v.toBool() ? 1 : 0;
        default:
            return v;
    }
}

// Statements of the program sent again bare through QSqlQuery on the same
// session, as a plain program would: each statement with values prepared
// once (prepare()) and bound as the program binds them, each one without
// values run as its text (as the program runs BEGIN), every row read.
class BareStatements {
public:
    explicit BareStatements(db::Connection& c) : d_(c.database()), plain_(newQuery()) {}
    ~BareStatements() { qDeleteAll(prepared_); }
    BareStatements(const BareStatements&) = delete;
    BareStatements& operator=(const BareStatements&) = delete;

    // Prepares `sql` now, once, when it takes values.
    void prepare(const QString& sql, const db::Params& values) {
        if (values.isEmpty() || prepared_.contains(sql)) return;
        std::unique_ptr<QSqlQuery> q = newQuery();
        if (!q->prepare(sql))
            throw AppError(QString(), QStringLiteral("bare statement: ") + q->lastError().text());
        prepared_.insert(sql, q.release());
    }
    // Sends one statement (prepared before when it takes values); its rows
    // are left for the caller to read (readAll).
    QSqlQuery& send(const QString& sql, const db::Params& values) {
        QSqlQuery* q = plain_.get();
        bool ran;
        if (values.isEmpty()) {
            ran = q->exec(sql);
        } else {
            q = prepared_.value(sql);
            for (int i = 0; i < values.size(); ++i) q->bindValue(i, boundAs(values.at(i)));
            ran = q->exec();
        }
        if (!ran) throw AppError(QString(), QStringLiteral("bare statement: ") + q->lastError().text());
        return *q;
    }
    // Sends statements together in one round trip, as a save whose
    // statements go together sends them (PostgreSQL's pipeline mode, each
    // statement with its values as text, through libpq on the same
    // session); the first column of the first row of the one numbered
    // `answering` (from 0; -1: the last), when it reads.
    QVariant sendTogether(const QList<QPair<QString, db::Params>>& statements, int answering = -1) {
        if (answering < 0) answering = int(statements.size()) - 1;
        const db::LibPq& pl = db::LibPq::get();
        const QVariant handle = d_.driver()->handle();
        PGconn* conn = *static_cast<PGconn* const*>(handle.constData());
        std::vector<QByteArray> texts;
        std::vector<std::vector<QByteArray>> values(statements.size());
        std::vector<std::vector<const char*>> pointers(statements.size());
        for (qsizetype i = 0; i < statements.size(); ++i) {
            texts.push_back(db::numberedMarks(statements.at(i).first));
            for (const QVariant& v : statements.at(i).second)
                values[i].push_back(boundAs(v).toString().toUtf8());
            for (size_t k = 0; k < values[i].size(); ++k)
                pointers[i].push_back(isNull(statements.at(i).second.at(k)) ? nullptr
                                                                            : values[i][k].constData());
        }
        QVariant first;
        QString why;
        // What Qt's driver left of the statement before (the end of its
        // answer, which the driver takes only when it runs another).
        while (PGresult* r = pl.getResult(conn)) pl.clear(r);
        bool failed = !pl.enterPipelineMode(conn);
        for (qsizetype i = 0; i < statements.size() && !failed; ++i)
            failed = !pl.sendQueryParams(conn, texts[i].constData(), int(pointers[i].size()), nullptr,
                                         pointers[i].data(), nullptr, nullptr, 0);
        failed = failed || !pl.pipelineSync(conn);
        if (failed) why = QString::fromUtf8(pl.errorMessage(conn)).trimmed();
        for (qsizetype i = 0; i < statements.size() && !failed; ++i) {
            PGresult* r = pl.getResult(conn);
            // A read may come row by row: the single-row mode Qt's driver
            // asks for its own forward-only reads stays with the session's
            // next one.
            const ExecStatusType status = pl.resultStatus(r);
            const bool rows = status == PGRES_TUPLES_OK || status == PGRES_SINGLE_TUPLE;
            if (status != PGRES_COMMAND_OK && !rows) {
                failed = true;
                const char* m = r ? pl.resultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
                why = QStringLiteral("%1 (%2)").arg(QString::fromUtf8(m ? m : pl.errorMessage(conn)),
                                                    statements.at(i).first.left(60));
            }
            if (i == answering && rows && pl.ntuples(r) > 0) first = QString::fromUtf8(pl.getvalue(r, 0, 0));
            pl.clear(r);
            while (PGresult* rest = pl.getResult(conn)) pl.clear(rest);
        }
        while (PGresult* r = pl.getResult(conn)) {
            const bool synced = pl.resultStatus(r) == PGRES_PIPELINE_SYNC;
            pl.clear(r);
            if (synced) break;
        }
        pl.exitPipelineMode(conn);
        if (failed) throw AppError(QString(), QStringLiteral("bare statements sent together failed: ") + why);
        return first;
    }
    // Sends `text` as one query, as psql sends what it is given with -c
    // (its statements one after another, their values written in): one
    // round trip, on the same session.
    void sendText(const QByteArray& text) {
        const db::LibPq& pl = db::LibPq::get();
        PGconn* conn = *static_cast<PGconn* const*>(d_.driver()->handle().constData());
        while (PGresult* r = pl.getResult(conn)) pl.clear(r);
        QString why;
        if (!pl.sendQuery(conn, text.constData())) why = QString::fromUtf8(pl.errorMessage(conn)).trimmed();
        while (PGresult* r = pl.getResult(conn)) {
            if (why.isEmpty() && pl.resultStatus(r) != PGRES_COMMAND_OK &&
                pl.resultStatus(r) != PGRES_TUPLES_OK) {
                const char* m = pl.resultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
                why = QString::fromUtf8(m ? m : pl.errorMessage(conn));
            }
            pl.clear(r);
        }
        if (!why.isEmpty())
            throw AppError(QString(), QStringLiteral("the statements sent as one text failed: ") + why);
    }
    // Reads every row left, each of its values, and lets the statement go.
    void readAll(QSqlQuery& q) {
        if (q.isSelect()) {
            const int n = q.record().count();
            qint64 seen = 0;
            while (q.next())
                for (int i = 0; i < n; ++i) seen += q.value(i).isValid();
            sink_ += seen;
        }
        q.finish();
    }
    // Prepares every statement of `sent`, to send them all with sendAll.
    void prepareAll(const QList<Sent>& sent) {
        for (const Sent& s : sent) prepare(s.sql, s.params);
    }
    void sendAll(const QList<Sent>& sent) {
        for (const Sent& s : sent) readAll(send(s.sql, s.params));
    }

    // Null as Qt's driver binds it: a null text too.
    static bool isNull(const QVariant& v) {
        return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull());
    }

private:
    std::unique_ptr<QSqlQuery> newQuery() const {
        auto q = std::make_unique<QSqlQuery>(d_);
        q->setForwardOnly(true);
        q->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        return q;
    }

    QSqlDatabase d_;
    std::unique_ptr<QSqlQuery> plain_;
    QHash<QString, QSqlQuery*> prepared_;
    qint64 sink_ = 0;
};

// One kind of statement of a save's work: found by its text (a regular
// expression), `count` of them a save (0: one or more).
struct Work {
    const char* what;
    QString pattern;
    int count = 1;
};

// The document number a save claims from a counter row.  The bare side
// claims its own each time: it reads the counter as the save did and binds
// the number it read wherever the caught save bound the one it claimed (in
// each of the texts `texts` gives of a counter value), and the counter's
// values in the counter's own statements.
struct Claim {
    QString counterTable;                            // "Inventory.tbPharmaCounter"
    std::function<QStringList(qint64 value)> texts;  // the number's texts for a counter value
    qint64 claimed = 0;                              // the value the caught save claimed
};

// The values of the caught save's statements as another run binds them:
// that run's number wherever the caught save bound the one it claimed, and
// the counter's values in the counter's own statements (as numbers, or as
// the text the counter's row was read as).
class Renumbering {
public:
    explicit Renumbering(const Claim& claim) : claim_(claim) {}
    // The counter as this run read it.
    void counterAt(qint64 value) {
        texts_.clear();
        values_.clear();
        const QStringList before = claim_.texts(claim_.claimed), now = claim_.texts(value);
        for (int i = 0; i < before.size(); ++i) texts_.insert(before.at(i), now.value(i));
        number_ = now.value(0);
        values_.insert(QString::number(claim_.claimed), value);
        values_.insert(QString::number(claim_.claimed + 1), value + 1);
    }
    // The number this run claims.
    const QString& number() const { return number_; }
    // A statement's values for this run (`onCounter`: a statement of the
    // counter's own); `values` itself where nothing changes.
    db::Params operator()(const db::Params& values, bool onCounter) const {
        db::Params renamed;
        for (int i = 0; i < values.size() && !texts_.isEmpty(); ++i) {
            const QVariant v = renumbered(values.at(i), onCounter);
            if (v == values.at(i)) continue;
            if (renamed.isEmpty()) renamed = values;
            renamed[i] = v;
        }
        return renamed.isEmpty() ? values : renamed;
    }

private:
    QVariant renumbered(const QVariant& v, bool onCounter) const {
        const bool text = v.typeId() == QMetaType::QString;
        if (onCounter && (text || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)) {
            const auto it = values_.constFind(v.toString());
            if (it != values_.cend()) return text ? QVariant(it->toString()) : *it;
        }
        if (!text) return v;
        const QString given = v.toString();
        const auto it = texts_.constFind(given);
        if (it != texts_.cend()) return *it;
        // Rows of values bound as arrays (db::Rows): the number in each.
        if (!given.startsWith(QLatin1Char('{'))) return v;
        QString array = given;
        for (auto t = texts_.cbegin(); t != texts_.cend(); ++t)
            array.replace(QLatin1Char('"') + t.key() + QLatin1Char('"'),
                          QLatin1Char('"') + t.value().toString() + QLatin1Char('"'));
        return array == given ? v : QVariant(array);
    }

    Claim claim_;
    QHash<QString, QVariant> texts_, values_;  // the caught save's -> this run's
    QString number_;
};

class BareSave {
public:
    BareSave(db::Connection& c, const QList<Sent>& sent, const QList<Work>& work, Claim claim)
        : bare_(c), claim_(std::move(claim)) {
        static const QRegularExpression token(QRegularExpression::escape(db::kSaveOutcomeTable),
                                              QRegularExpression::CaseInsensitiveOption);
        QList<QRegularExpression> patterns;
        for (const Work& w : work)
            patterns << QRegularExpression(w.pattern, QRegularExpression::CaseInsensitiveOption |
                                                          QRegularExpression::DotMatchesEverythingOption);
        QList<int> found(work.size(), 0);
        QHash<QString, int> extra;
        saveStatements_ = int(sent.size());
        bool counterRead = false;
        const QRegularExpression counter(
            QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(claim_.counterTable)),
            QRegularExpression::CaseInsensitiveOption);
        for (const Sent& s : sent) {
            if (token.match(s.sql).hasMatch()) {
                ++tokenStatements_;
                continue;
            }
            int kind = -1;
            for (int i = 0; i < work.size() && kind < 0; ++i)
                if (patterns[i].match(s.sql).hasMatch() && (work[i].count == 0 || found[i] < work[i].count))
                    kind = i;
            if (kind < 0) {
                ++extra[s.sql.simplified().left(90)];
                continue;
            }
            ++found[kind];
            Statement st;
            st.sql = s.sql;
            st.values = s.params;
            st.trip = s.trip;
            st.onCounter = counter.match(s.sql).hasMatch();
            st.readsCounter = !counterRead && st.onCounter &&
                              s.sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
            counterRead = counterRead || st.readsCounter;
            bare_.prepare(st.sql, st.values);
            statements_ << st;
        }
        for (int i = 0; i < work.size(); ++i)
            if ((work[i].count > 0 && found[i] != work[i].count) || (work[i].count == 0 && found[i] == 0))
                missing_ << QStringLiteral("%1 (%2 of %3)")
                                .arg(QString::fromLatin1(work[i].what))
                                .arg(found[i])
                                .arg(work[i].count);
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            extra_ << QStringLiteral("%1 x %2").arg(it.value()).arg(it.key());
        if (!counterRead)
            throw AppError(QString(),
                           QStringLiteral("the save read no counter of %1").arg(claim_.counterTable));
    }
    BareSave(const BareSave&) = delete;
    BareSave& operator=(const BareSave&) = delete;

    // What the save sent, what the bare side sends, the save token's.
    int saveStatements() const { return saveStatements_; }
    int bareStatements() const { return int(statements_.size()); }
    int tokenStatements() const { return tokenStatements_; }
    // The statements the save sent beyond its work ("3 x SELECT ..."), and
    // the work it did not send as declared.
    const QStringList& extra() const { return extra_; }
    const QStringList& missing() const { return missing_; }

    // A value the save works out from what it read (a whole number): bound
    // as `now` from here on where the caught save bound `caught`.
    void rebind(qint64 caught, qint64 now) { rebound_.insert(caught, now); }

    // Sends the work once; answers the number it claimed.
    QString run() {
        Renumbering renumbering(claim_);
        const auto bound = [&](const Statement& s) {
            db::Params values = renumbering(s.values, s.onCounter);
            for (QVariant& v : values)
                if (v.typeId() == QMetaType::LongLong && rebound_.contains(v.toLongLong()))
                    v = rebound_.value(v.toLongLong());
            return values;
        };
        for (qsizetype at = 0; at < statements_.size();) {
            // The statements the save sent in one round trip.
            qsizetype end = at + 1;
            while (end < statements_.size() && statements_.at(end).trip == statements_.at(at).trip) ++end;
            if (end - at > 1) {
                QList<QPair<QString, db::Params>> together;
                int counterAt = -1;
                for (qsizetype i = at; i < end; ++i) {
                    together.append({statements_.at(i).sql, bound(statements_.at(i))});
                    if (statements_.at(i).readsCounter) counterAt = int(i - at);
                }
                const QVariant read = bare_.sendTogether(together, counterAt);
                if (counterAt >= 0) renumbering.counterAt(read.isNull() ? claim_.claimed : read.toLongLong());
                at = end;
                continue;
            }
            const Statement& s = statements_.at(at++);
            QSqlQuery& q = bare_.send(s.sql, bound(s));
            if (s.readsCounter) renumbering.counterAt(q.next() ? q.value(0).toLongLong() : claim_.claimed);
            bare_.readAll(q);
        }
        return renumbering.number();
    }

    // The work as one text, each value written into its statement, as psql
    // sends the statements given with -c: one round trip.  Under the number
    // the counter gives next, read now (not part of the text).
    struct OneText {
        QByteArray text;
        QString number;
    };
    OneText oneText() {
        Renumbering renumbering(claim_);
        for (const Statement& s : statements_)
            if (s.readsCounter) {
                QSqlQuery& q = bare_.send(s.sql, s.values);
                renumbering.counterAt(q.next() ? q.value(0).toLongLong() : claim_.claimed);
                bare_.readAll(q);
                break;
            }
        QStringList texts;
        for (const Statement& s : statements_) texts << withValues(s.sql, renumbering(s.values, s.onCounter));
        return {texts.join(QStringLiteral(";\n")).toUtf8(), renumbering.number()};
    }
    // Sends such a text.
    void send(const OneText& one) { bare_.sendText(one.text); }

private:
    struct Statement {
        QString sql;
        db::Params values;
        bool onCounter = false;
        bool readsCounter = false;
        int trip = 0;
    };
    // `sql` with each of its marks replaced by its value as a literal, in
    // the text the program binds it as (Null, or its text quoted: the server
    // reads it as the type the statement gives its place, as it reads a
    // value bound).  The marks found as the protocol numbers them
    // (db::numberedMarks: "$1", "$2"... outside quoted text).
    static QString withValues(const QString& sql, const db::Params& values) {
        const QString numbered = QString::fromUtf8(db::numberedMarks(sql));
        QString out;
        qsizetype from = 0;
        for (qsizetype k = 0; k < values.size(); ++k) {
            const QString mark = QLatin1Char('$') + QString::number(k + 1);
            qsizetype at = numbered.indexOf(mark, from);
            while (at >= 0 && at + mark.size() < numbered.size() && numbered.at(at + mark.size()).isDigit())
                at = numbered.indexOf(mark, at + 1);
            if (at < 0) break;
            const QVariant& v = values.at(k);
            QString literal = QStringLiteral("NULL");
            if (!BareStatements::isNull(v)) {
                literal = boundAs(v).toString();
                literal = QLatin1Char('\'') + literal.replace(QLatin1Char('\''), QStringLiteral("''")) +
                          QLatin1Char('\'');
            }
            out += QStringView(numbered).mid(from, at - from);
            out += literal;
            from = at + mark.size();
        }
        out += QStringView(numbered).mid(from);
        return out;
    }

    BareStatements bare_;
    Claim claim_;
    QHash<qint64, qint64> rebound_;
    QList<Statement> statements_;
    int saveStatements_ = 0;
    int tokenStatements_ = 0;
    QStringList extra_, missing_;
};

// Sends a save's work bare once and checks that it wrote the save's `lines`
// lines under the number it claimed into `table`; answers that number.
inline QString runBareOnce(db::Connection& c, BareSave& bare, const QString& table, int lines) {
    const QString number = bare.run();
    const int written =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RefNum = ?").arg(table), {number}).toInt();
    if (written != lines)
        throw AppError(
            QString(),
            QStringLiteral("the bare side wrote %1 lines of %2 under %3").arg(written).arg(table, number));
    return number;
}

// The round trips of one save of `shorter` lines and of one of `longer`
// (`save` of a count of lines), on PostgreSQL: printed with whether they are
// the same and at most `most`; true then (and on SQLite, which has no
// network and where nothing is printed).
inline bool printRoundTrips(const char* label, db::Connection& c, int shorter, int longer,
                            const std::function<void(int lines)>& save, int most = 4) {
    if (c.dialect().isSQLite()) return true;
    const auto trips = [&](int lines) {
        const db::Pipeline::RoundTrips counted(c);
        save(lines);
        return counted.count();
    };
    const int a = trips(shorter), b = trips(longer);
    const bool ok = a == b && b <= most;
    std::printf("%-10s round trips of one save: %d lines %d, %d lines %d (aim: the same, at most %d): %s\n",
                label, shorter, a, longer, b, most, ok ? "ok" : "TOO MANY");
    return ok;
}

// Prints a save's figures against its work bare (`p`: the save as ours) and
// what it sent beyond that work; true when it is within `aim` and sends the
// work and the save token's 2 statements, no more.
inline bool printSave(const char* label, const QString& what, const Pairs& p, const BareSave& bare,
                      double aim) {
    const bool fewest = bare.extra().isEmpty() && bare.missing().isEmpty() && bare.tokenStatements() == 2 &&
                        bare.saveStatements() == bare.bareStatements() + 2;
    const bool ok = fewest && p.ratio <= aim;
    std::printf(
        "%-10s %s: save %7.3f ms, its work bare %7.3f ms, ratio %.2f (aim <= %.2f); statements: save %d, "
        "bare "
        "%d + the save token's 2 = %d: %s\n",
        label, qPrintable(what), p.ours, p.plain, p.ratio, aim, bare.saveStatements(), bare.bareStatements(),
        bare.bareStatements() + 2,
        ok       ? "ok"
        : fewest ? "TOO SLOW"
                 : "TOO MANY STATEMENTS");
    for (const QString& s : bare.extra()) std::printf("%-10s   beyond its work: %s\n", label, qPrintable(s));
    for (const QString& s : bare.missing())
        std::printf("%-10s   work not sent as such: %s\n", label, qPrintable(s));
    return ok;
}

}  // namespace bench
