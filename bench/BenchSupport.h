#pragma once

// What the benchmark programs share: the best of several timed runs, the
// settings of a scratch SQLite hospital, and the PostgreSQL server to use.

#include <QDateTime>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>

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

}  // namespace bench
