#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>

namespace testsupport {

// A TCP relay between the program and a PostgreSQL server that can lose a
// statement's answer: the statement reaches the server, the server does the
// work and answers, and the relay then cuts that connection both ways
// without passing the answer on, as a network or a server dying at that
// moment would.  Other connections, and later ones, are relayed as they
// come.
class CuttingProxy {
public:
    // Relays to the server at host:port; a host that is a folder names the
    // server's Unix socket in it.
    CuttingProxy(const QString& host, int port);
    ~CuttingProxy();
    CuttingProxy(const CuttingProxy&) = delete;
    CuttingProxy& operator=(const CuttingProxy&) = delete;

    // The port on 127.0.0.1 to connect to instead of the server's.
    int port() const;
    // The next simple query whose text is `statement` ("COMMIT") has its
    // answer lost as described above.
    void cutAfterAnswerTo(const QByteArray& statement);
    // Connections cut so far.
    int cuts() const;
    // While set, new connections are closed at once (the server is out of
    // reach).
    void refuseNew(bool refuse);

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace testsupport
