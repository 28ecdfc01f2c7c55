#pragma once

// What the benchmark programs share: the best of several timed runs, two
// sides timed in turns, the settings of a scratch SQLite hospital, the
// PostgreSQL server to use and a scratch hospital of its own there.

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "hospitaldb/Database.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionSettings.h"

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

// Runs two sides in turns, each pair in the other order than the one
// before, so that a busy machine weighs on both alike; the pairs' ratios
// are compared, not the sides' separate bests.
template <class Ours, class Plain>
Pairs interleaved(int pairs, Ours&& ours, Plain&& plain) {
    std::vector<double> a, b, r;
    for (int i = 0; i < pairs; ++i) {
        double x, y;
        if (i % 2) {
            x = timed(ours);
            y = timed(plain);
        } else {
            y = timed(plain);
            x = timed(ours);
        }
        a.push_back(x);
        b.push_back(y);
        r.push_back(y > 0 ? x / y : 0);
    }
    return {median(a), median(b), median(r)};
}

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

// Runs `run` on a hospital of its own on the PostgreSQL server `conninfo`
// names (printing to `spoolFolder` when one is given); the database is
// dropped afterwards, also when `run` fails.
template <class F>
void onScratchPostgres(const QString& conninfo, const QString& spoolFolder, F&& run) {
    const db::ConnectionSettings admin = db::ConnectionSettings::fromPostgresConnInfo(conninfo);
    const QString name = QStringLiteral("pharmacy_bench_%1").arg(QCoreApplication::applicationPid());
    auto server = db::Connection::open(admin);
    server->database().exec(QStringLiteral("CREATE DATABASE %1").arg(name));
    struct Drop {
        db::Connection& server;
        const QString& name;
        ~Drop() {
            server.database().exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        }
    } drop{*server, name};
    db::ConnectionSettings s = admin;
    s.databaseName = name;
    s.spoolFolder = spoolFolder;
    auto c = hospitaldb::create(s);
    run(*c);
}

}  // namespace bench
