#pragma once

// A network link of a set delay between the benches and a PostgreSQL
// server, as a workstation far from its server has one: a relay on
// 127.0.0.1 that passes what the program sends at once and each piece of
// the server's answers `delay` milliseconds after it came (the pieces do
// not wait on one another, as packets on a long line do not), so that each
// time the program waits for the server costs it the delay once.  It also
// counts those times, read from the program's messages as they pass: each
// query sent whole (what psql sends, or BEGIN), and each end of statements
// sent with their values apart (the driver preparing a statement, running
// it, or a save's statements sent together), which the server answers
// before the program goes on.
//
//     bench::DelayedLink link(settings.host, settings.port);
//     link.setDelay(100);
//     auto far = db::Connection::open(link.through(settings));
//     const int before = link.waits();
//     ... a save on *far ...
//     std::printf("%d round trips\n", link.waits() - before);

#include <QString>
#include <memory>

#include "platform/db/ConnectionSettings.h"

namespace bench {

class DelayedLink {
public:
    // Relays to the server at host:port (TCP; "" or "localhost" is
    // 127.0.0.1), passing answers at once until setDelay says otherwise.
    DelayedLink(const QString& host, int port);
    ~DelayedLink();
    DelayedLink(const DelayedLink&) = delete;
    DelayedLink& operator=(const DelayedLink&) = delete;

    // The settings of a connection over the link: `settings` with the
    // link's address.
    db::ConnectionSettings through(const db::ConnectionSettings& settings) const;
    // Each piece of an answer passed `ms` milliseconds after it came, from
    // now on.
    void setDelay(int ms);
    // The times programs on the link waited for the server so far (see
    // above), over all its connections.
    int waits() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace bench
