#include "tests/support/CuttingProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>

namespace testsupport {

struct CuttingProxy::State {
    QString host;
    int upstreamPort = 0;
    int listener = -1;
    int port = 0;
    int wake[2] = {-1, -1};
    std::atomic<bool> stopping{false};
    std::atomic<bool> refusing{false};
    std::atomic<int> cuts{0};
    std::mutex mutex;
    QByteArray cutAt;  // guarded by mutex
    std::thread acceptor;
    std::list<std::thread> relays;

    int connectUpstream() const {
        if (QFileInfo(host).isDir()) {
            const QByteArray path =
                QDir(host).filePath(QStringLiteral(".s.PGSQL.%1").arg(upstreamPort)).toLocal8Bit();
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            if (size_t(path.size()) >= sizeof addr.sun_path) return -1;
            std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
            if (fd >= 0) ::close(fd);
            return -1;
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(quint16(upstreamPort));
        const QByteArray ip =
            host.isEmpty() || host == QLatin1String("localhost") ? QByteArray("127.0.0.1") : host.toLatin1();
        if (::inet_pton(AF_INET, ip.constData(), &addr.sin_addr) != 1) return -1;
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
        if (fd >= 0) ::close(fd);
        return -1;
    }

    static bool sendAll(int fd, const char* data, ssize_t n) {
        while (n > 0) {
            const ssize_t w = ::send(fd, data, size_t(n), MSG_NOSIGNAL);
            if (w <= 0) return false;
            data += w;
            n -= w;
        }
        return true;
    }

    // Whether `chunk` holds the simple query `statement` ('Q', its length,
    // the text and its NUL).
    static bool holdsQuery(const QByteArray& chunk, const QByteArray& statement) {
        const QByteArray text = statement + '\0';
        for (qsizetype at = chunk.indexOf(text); at >= 0; at = chunk.indexOf(text, at + 1))
            if (at >= 5 && chunk.at(at - 5) == 'Q') return true;
        return false;
    }

    void relay(int client, int server) {
        char buf[65536];
        for (;;) {
            pollfd fds[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {wake[0], POLLIN, 0}};
            if (::poll(fds, 3, 200) < 0 || stopping) break;
            if (fds[2].revents) break;
            if (fds[0].revents) {
                const ssize_t n = ::recv(client, buf, sizeof buf, 0);
                if (n <= 0) break;
                bool cut = false;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    if (!cutAt.isEmpty() && holdsQuery(QByteArray::fromRawData(buf, n), cutAt)) {
                        cutAt.clear();
                        cut = true;
                    }
                }
                if (!sendAll(server, buf, n)) break;
                if (cut) {
                    // The server's answer comes and goes nowhere.
                    pollfd answer{server, POLLIN, 0};
                    if (::poll(&answer, 1, 10000) > 0) (void)::recv(server, buf, sizeof buf, 0);
                    ++cuts;
                    break;
                }
            }
            if (fds[1].revents) {
                const ssize_t n = ::recv(server, buf, sizeof buf, 0);
                if (n <= 0 || !sendAll(client, buf, n)) break;
            }
        }
        ::shutdown(client, SHUT_RDWR);
        ::close(client);
        ::close(server);
    }

    void accept() {
        for (;;) {
            pollfd fds[2] = {{listener, POLLIN, 0}, {wake[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || stopping || fds[1].revents) return;
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0) continue;
            const int server = refusing ? -1 : connectUpstream();
            if (server < 0) {
                ::close(client);
                continue;
            }
            relays.emplace_back([this, client, server] { relay(client, server); });
        }
    }
};

CuttingProxy::CuttingProxy(const QString& host, int port) : s_(std::make_unique<State>()) {
    s_->host = host;
    s_->upstreamPort = port;
    if (::pipe(s_->wake) != 0) qFatal("CuttingProxy: no pipe");
    s_->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (s_->listener < 0 || ::bind(s_->listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(s_->listener, 16) != 0 ||
        ::getsockname(s_->listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        qFatal("CuttingProxy: cannot listen on 127.0.0.1");
    s_->port = ntohs(addr.sin_port);
    s_->acceptor = std::thread([this] { s_->accept(); });
}

CuttingProxy::~CuttingProxy() {
    s_->stopping = true;
    (void)!::write(s_->wake[1], "x", 1);
    s_->acceptor.join();
    for (std::thread& t : s_->relays) t.join();
    ::close(s_->listener);
    ::close(s_->wake[0]);
    ::close(s_->wake[1]);
}

int CuttingProxy::port() const {
    return s_->port;
}

void CuttingProxy::cutAfterAnswerTo(const QByteArray& statement) {
    std::lock_guard<std::mutex> lock(s_->mutex);
    s_->cutAt = statement;
}

int CuttingProxy::cuts() const {
    return s_->cuts;
}

void CuttingProxy::refuseNew(bool refuse) {
    s_->refusing = refuse;
}

}  // namespace testsupport
