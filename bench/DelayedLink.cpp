/*
 * Runs a single-threaded TCP relay driven by poll. The constructor resolves the server, opens a
 * listening socket on a free loopback port and starts the thread, which then owns every relayed
 * connection. Bytes from the program are counted by waitsIn and forwarded in the same round, while
 * bytes from the server queue in `held` until their due time and then move to toClient. The
 * caller's thread shares only two atomics with the running loop, the delay and the count. The
 * destructor stops the loop through a pipe and joins it before closing what it polls.
 */
#include "bench/DelayedLink.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <deque>
#include <list>
#include <thread>
#include <vector>

#include "platform/base/AppError.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// The codes of the requests a client may send before its start-up message
// (encryption asked for), which the server answers with one byte.
constexpr quint32 kSslRequest = 80877103;
constexpr quint32 kGssRequest = 80877104;

// Needs four bytes from `at` on. The cast to quint8 keeps bytes above 127 from being
// sign-extended; 00 00 01 02 gives 258.
quint32 bigEndian(const QByteArray& bytes, qsizetype at) {
    quint32 v = 0;
    for (qsizetype i = at; i < at + 4; ++i) v = (v << 8) | quint8(bytes.at(i));
    return v;
}

// A blocking socket could stall every link, since one thread serves them all. TCP_NODELAY keeps
// small messages from being held back by the kernel, which would add to the set delay.
void nonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// One connection relayed: what waits to go each way, the answers held
// back, and where the reading of the program's messages stands.
struct Relayed {
    int client = -1, server = -1;
    QByteArray toServer, toClient;
    // Due time and bytes, in order of arrival. Only the front is examined, so after the delay is
    // lowered a new piece still waits behind older ones and the stream keeps its order.
    std::deque<std::pair<Clock::time_point, QByteArray>> held;
    QByteArray unread;     // the start of a message not yet whole
    qsizetype skip = 0;    // what is left of a message being passed over
    bool started = false;  // the untyped start-up messages are behind
    bool gone = false;

    // Counts the waits among `bytes`, the program's next ones.
    int waitsIn(const char* bytes, qsizetype n) {
        int waits = 0;
        qsizetype at = 0;
        while (at < n) {
            // The parse state outlives the call, so a message split over several reads is still
            // counted once, and a body is passed over without being copied.
            if (skip > 0) {
                const qsizetype passed = std::min(skip, n - at);
                skip -= passed;
                at += passed;
                continue;
            }
            unread.append(bytes[at++]);
            if (!started) {
                // Start-up messages have no type byte: four bytes of length, which include
                // themselves, then a four-byte code. An encryption request is 8 long, so nothing
                // is skipped and another untyped message is expected.
                if (unread.size() < 8) continue;
                const quint32 length = bigEndian(unread, 0);
                const quint32 code = bigEndian(unread, 4);
                started = code != kSslRequest && code != kGssRequest;
                skip = qsizetype(length) - 8;
                unread.clear();
                continue;
            }
            if (unread.size() < 5) continue;
            const char type = unread.at(0);
            // In PostgreSQL's protocol 'Q' is a simple query and 'S' a Sync. Parse, Bind and
            // Execute messages pass uncounted, so a batch closed by one Sync is one wait.
            if (type == 'Q' || type == 'S') ++waits;
            // The length counts itself but not the type byte. A Sync has length 4 and leaves
            // nothing to skip; a query of "BEGIN" has length 10 and leaves 6, its text and the
            // closing zero.
            skip = qsizetype(bigEndian(unread, 1)) - 4;
            unread.clear();
        }
        return waits;
    }
};

// Sends what it can of `out` to `fd` without waiting; false when the peer
// is gone.
bool flush(int fd, QByteArray& out) {
    while (!out.isEmpty()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the process.
        const ssize_t w = ::send(fd, out.constData(), size_t(out.size()), MSG_NOSIGNAL);
        // A full socket buffer is no failure: the rest stays in `out`, and run() asks for POLLOUT
        // until it is gone.
        if (w < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        out.remove(0, w);
    }
    return true;
}

}  // namespace

struct DelayedLink::State {
    sockaddr_in upstream{};
    int listener = -1;
    int port = 0;
    int wake[2] = {-1, -1};
    std::atomic<int> delayMs{0};
    std::atomic<int> waits{0};
    std::thread relay;

    // Connects while the socket is still blocking; the caller owns the descriptor returned, or
    // gets -1.
    int connectUpstream() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&upstream), sizeof upstream) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void run() {
        std::list<Relayed> links;
        char buf[65536];
        for (;;) {
            // Until the next answer held back is due.
            int timeout = -1;
            const Clock::time_point now = Clock::now();
            for (const Relayed& r : links)
                if (!r.held.empty()) {
                    // Rounded up, since a wait cut short would wake the loop before the piece is
                    // due: 0.4 ms left becomes 1 ms. A piece overdue gives 0, and with nothing
                    // held the timeout stays -1, which waits without limit.
                    const auto due = std::chrono::ceil<std::chrono::milliseconds>(r.held.front().first - now);
                    const int ms = int(std::max<qint64>(0, due.count()));
                    timeout = timeout < 0 ? ms : std::min(timeout, ms);
                }
            std::vector<pollfd> fds{{wake[0], POLLIN, 0}, {listener, POLLIN, 0}};
            // Two entries a link, in list order after the first two; the loop below reads them
            // back by the same order. POLLOUT is asked for only when bytes wait, as a writable
            // socket would otherwise end every poll at once.
            for (const Relayed& r : links) {
                fds.push_back({r.client, short(POLLIN | (r.toClient.isEmpty() ? 0 : POLLOUT)), 0});
                fds.push_back({r.server, short(POLLIN | (r.toServer.isEmpty() ? 0 : POLLOUT)), 0});
            }
            if (::poll(fds.data(), nfds_t(fds.size()), timeout) < 0 && errno != EINTR) break;
            if (fds[0].revents) break;
            std::size_t at = 2;
            for (Relayed& r : links) {
                const pollfd& client = fds[at++];
                const pollfd& server = fds[at++];
                if (client.revents & (POLLIN | POLLHUP | POLLERR)) {
                    const ssize_t n = ::recv(r.client, buf, sizeof buf, 0);
                    if (n <= 0 && !(n < 0 && errno == EAGAIN)) {
                        r.gone = true;
                    } else if (n > 0) {
                        // Counted before the bytes are forwarded, so a wait is already in the
                        // total when its answer arrives.
                        waits += r.waitsIn(buf, n);
                        r.toServer.append(buf, n);
                    }
                }
                if (server.revents & (POLLIN | POLLHUP | POLLERR)) {
                    const ssize_t n = ::recv(r.server, buf, sizeof buf, 0);
                    if (n <= 0 && !(n < 0 && errno == EAGAIN)) {
                        r.gone = true;
                    } else if (n > 0) {
                        // The due time is fixed on arrival, so setDelay leaves pieces already held
                        // unchanged.
                        r.held.emplace_back(Clock::now() + std::chrono::milliseconds(delayMs.load()),
                                            QByteArray(buf, n));
                    }
                }
                const Clock::time_point passed = Clock::now();
                while (!r.held.empty() && r.held.front().first <= passed) {
                    r.toClient.append(r.held.front().second);
                    r.held.pop_front();
                }
                if (!flush(r.server, r.toServer) || !flush(r.client, r.toClient)) r.gone = true;
            }
            // Links are removed only after the pass over `fds`, and new ones added after that, so
            // the pairing of entries with links holds throughout the round.
            for (auto r = links.begin(); r != links.end();) {
                if (!r->gone) {
                    ++r;
                    continue;
                }
                ::close(r->client);
                ::close(r->server);
                r = links.erase(r);
            }
            if (fds[1].revents & POLLIN) {
                const int client = ::accept(listener, nullptr, nullptr);
                if (client < 0) continue;
                const int server = connectUpstream();
                if (server < 0) {
                    ::close(client);
                    continue;
                }
                nonBlocking(client);
                nonBlocking(server);
                Relayed& r = links.emplace_back();
                r.client = client;
                r.server = server;
            }
        }
        for (const Relayed& r : links) {
            ::close(r.client);
            ::close(r.server);
        }
    }
};

DelayedLink::DelayedLink(const QString& host, int port) : s_(std::make_unique<State>()) {
    const QByteArray name =
        host.isEmpty() || host == QLatin1String("localhost") ? QByteArray("127.0.0.1") : host.toLatin1();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.constData(), nullptr, &hints, &found) != 0 || !found)
        throw AppError(QString(), QStringLiteral("the delayed link cannot reach the server at %1 (it "
                                                 "relays TCP only)")
                                      .arg(host));
    // The cast holds because the hints admit only AF_INET addresses.
    s_->upstream = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    s_->upstream.sin_port = htons(quint16(port));
    ::freeaddrinfo(found);
    if (::pipe(s_->wake) != 0) throw AppError(QString(), QStringLiteral("the delayed link has no pipe"));
    s_->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port in `addr` is zero, so the system picks a free one, which getsockname then reads
    // back.
    if (s_->listener < 0 || ::bind(s_->listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(s_->listener, 16) != 0 ||
        ::getsockname(s_->listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw AppError(QString(), QStringLiteral("the delayed link cannot listen on 127.0.0.1"));
    s_->port = ntohs(addr.sin_port);
    // Started last, once everything run() reads is set.
    s_->relay = std::thread([this] { s_->run(); });
}

DelayedLink::~DelayedLink() {
    (void)!::write(s_->wake[1], "x", 1);
    // The byte written makes the wake pipe readable, which ends run(); the descriptors must stay
    // open until the thread has finished.
    s_->relay.join();
    ::close(s_->listener);
    ::close(s_->wake[0]);
    ::close(s_->wake[1]);
}

db::ConnectionSettings DelayedLink::through(const db::ConnectionSettings& settings) const {
    db::ConnectionSettings via = settings;
    via.host = QStringLiteral("127.0.0.1");
    via.port = s_->port;
    return via;
}

void DelayedLink::setDelay(int ms) {
    s_->delayMs = ms;
}

int DelayedLink::waits() const {
    return s_->waits;
}

}  // namespace bench
