#pragma once

// What a save costs a workstation far from its server, as the benches of
// the saves print it on PostgreSQL: its round trips, the first save of a
// session and a later one, and its time on a link of a set delay against
// the same statements sent in one text.

#include <QList>
#include <QString>
#include <cstdio>
#include <functional>
#include <memory>

#include "bench/BenchSupport.h"
#include "bench/DelayedLink.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"

namespace bench {

// A save of a number of lines on a connection, as a bench makes it;
// answers the number it was saved under.
using SaveOfLines = std::function<QString(db::Connection& c, int lines)>;

// What a save needs on a connection of its own beside the bench's: the
// session the screens save in, opened on it and closed again.
struct SessionOn {
    std::function<void(db::Connection&)> open = [](db::Connection&) {};
    std::function<void()> close = [] {};
};

// The most round trips a save may take, and the delay of the link a save
// is timed on with its aim: at most this many times its statements sent in
// one text (one round trip, where the save needs two).
inline constexpr int kMostRoundTrips = 2;
inline constexpr int kLinkDelayMs = 100;
inline constexpr double kLinkAim = 2.2;
inline constexpr int kLinkPairs = 15;

// Prints the round trips of a save of each of `sizes` lines: the first on
// a session opened for it, then a later one on that session, counted on
// the link (the times the program waited for the server, a statement the
// driver prepared first counting twice) and by the program
// (db::Pipeline::RoundTrips) beside; true when each is at most
// kMostRoundTrips and the first takes what the later one takes (and on
// SQLite, which has no network, where nothing is printed).
inline bool printRoundTrips(const char* label, db::Connection& c, DelayedLink& link, const QList<int>& sizes,
                            const SessionOn& session, const SaveOfLines& save) {
    if (c.dialect().isSQLite()) return true;
    link.setDelay(0);
    bool allOk = true;
    for (const int lines : sizes) {
        struct Trips {
            int link = 0, counted = 0;
        };
        std::unique_ptr<db::Connection> far = db::Connection::open(link.through(c.settings()));
        session.open(*far);
        const auto trips = [&] {
            const int before = link.waits();
            const db::Pipeline::RoundTrips counted(*far);
            save(*far, lines);
            return Trips{link.waits() - before, counted.count()};
        };
        const Trips first = trips(), later = trips();
        session.close();
        far.reset();
        const bool ok = first.link == later.link && later.link <= kMostRoundTrips;
        allOk = allOk && ok;
        std::printf(
            "%-10s round trips of a save of %d lines: the first of a session %d, a later one %d (the program "
            "counts %d and %d) (aim: the same, at most %d): %s\n",
            label, lines, first.link, later.link, first.counted, later.counted, kMostRoundTrips,
            ok ? "ok" : "TOO MANY");
    }
    return allOk;
}

// Times a save of `lines` lines on a link whose answers come kLinkDelayMs
// late, against the same statements (those it sent on a save caught
// before, but for its token) sent as one text on the same session, as psql
// sends what it is given with -c, each under its own number (`claimOf`
// makes the claim of the caught save's number, as BareSave takes it;
// `written` answers the lines saved under a number, to check that the text
// saves what the save does).  The two in turns, kLinkPairs times, the
// ratio the median of the pairs'; true when within kLinkAim (and on
// SQLite, where nothing is printed).
inline bool printOnLink(const char* label, db::Connection& c, DelayedLink& link, int lines,
                        const SessionOn& session, const SaveOfLines& save,
                        const std::function<Claim(const QString& number)>& claimOf,
                        const std::function<int(db::Connection&, const QString& number)>& written) {
    if (c.dialect().isSQLite()) return true;
    link.setDelay(0);
    std::unique_ptr<db::Connection> far = db::Connection::open(link.through(c.settings()));
    session.open(*far);
    save(*far, lines);
    QString number;
    const QList<Sent> sent = sentBy(*far, [&] { number = save(*far, lines); });
    // Every statement it sent is the text's (but the token, which BareSave
    // leaves out), sent on a session of its own, as psql's.
    std::unique_ptr<db::Connection> psql = db::Connection::open(link.through(c.settings()));
    BareSave bare(*psql, sent, {{"a statement of the save", QStringLiteral("."), 0}}, claimOf(number));
    BareSave::OneText next = bare.oneText();
    bare.send(next);
    if (written(*far, next.number) != lines)
        throw AppError(QString(),
                       QStringLiteral("the text of the save's statements did not save its %1 lines "
                                      "under %2")
                           .arg(lines)
                           .arg(next.number));
    next = bare.oneText();
    link.setDelay(kLinkDelayMs);
    const Turns turns(kLinkPairs, {[&] { save(*far, lines); }, [&] { bare.send(next); }},
                      [&](int) { next = bare.oneText(); });
    link.setDelay(0);
    session.close();
    const Pairs p = turns.pair(0, 1);
    const bool ok = p.ratio <= kLinkAim;
    std::printf(
        "%-10s on a link %d ms from the server, a save of %d lines %7.1f ms, its statements sent in one text "
        "%7.1f ms, ratio %.2f (aim <= %.2f): %s\n",
        label, kLinkDelayMs, lines, p.ours, p.plain, p.ratio, kLinkAim, ok ? "ok" : "TOO SLOW");
    return ok;
}

}  // namespace bench
