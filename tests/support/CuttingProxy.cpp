/*
 * Relays connections between a program and a PostgreSQL server through a loopback port, and cuts,
 * stalls or delays them at chosen points of the protocol. One thread accepts connections, opens a
 * server socket for each and starts a relay thread: relay() passes raw chunks, relayOpening() puts
 * whole messages together first. Which of the two serves a connection is settled when it is
 * accepted, so stallOpeningAt or cutLastBatchAt must come before the program connects. The arming
 * methods set fields of the shared State, under its mutex or as atomics, and the relay threads
 * look at them as traffic passes. The functions at the end build test scenarios on this: a save
 * whose COMMIT answer is lost, and two saves side by side, one with slowed answers.
 */
#include "tests/support/CuttingProxy.h"

#include <atomic>

#include <QThread>

#include <QSemaphore>

#include "platform/db/Connection.h"
#include "tests/support/TestSupport.h"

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
#include <optional>
#include <thread>

namespace testsupport {

namespace {

// The caller makes sure that four bytes lie at `at`. The quint8 cast keeps bytes from 0x80 up from
// being sign-extended into the sum; 00 00 01 02 gives 258.
quint32 bigEndianAt(const QByteArray& bytes, qsizetype at) {
    quint32 v = 0;
    for (qsizetype i = at; i < at + 4; ++i) v = (v << 8) | quint8(bytes.at(i));
    return v;
}

// A message of a program, as it lies in the bytes it sent: its type, where
// it begins, its size (its type and length included), and for a Parse the
// statement's text.
struct Message {
    char type = 0;
    qsizetype at = 0;
    qsizetype size = 0;
    // Empty for other messages, and for a Parse whose end has not arrived.
    QByteArray text;
};

// The messages whose heading (type and length) lies in `bytes`; the last
// one may be cut short.
QList<Message> messagesOf(const QByteArray& bytes) {
    QList<Message> out;
    for (qsizetype at = 0; at + 5 <= bytes.size();) {
        // The length on the wire counts its own four bytes but not the type byte, hence the 1: a
        // Sync, 'S' 00 00 00 04, has size 5.
        Message m{bytes.at(at), at, 1 + qsizetype(bigEndianAt(bytes, at + 1)), {}};
        // A length below 4 cannot cover even itself, so the walk ends here rather than reading on
        // from a wrong place.
        if (m.size < 5) break;
        if (m.type == 'P' && at + m.size <= bytes.size()) {
            // A Parse holds the statement's name, a NUL, the text and another NUL. The second NUL
            // must lie inside this message, or the text would run into the next one.
            const qsizetype name = bytes.indexOf('\0', at + 5);
            const qsizetype end = name < 0 ? -1 : bytes.indexOf('\0', name + 1);
            if (end >= 0 && end < at + m.size) m.text = bytes.mid(name + 1, end - name - 1);
        }
        out << m;
        // This may step past the end of the bytes, which ends the loop with the cut-short message
        // already in the list.
        at += m.size;
    }
    return out;
}

// The statements of a transaction's beginning, which write nothing.
bool begins(const QByteArray& statement) {
    return statement.startsWith("BEGIN") || statement.startsWith("SAVEPOINT");
}

// The messages a batch of statements sent together is made of, up to its
// Sync.
bool batchMessage(char type) {
    // Parse, Bind, Describe, Execute, Close, Flush and Sync. A simple query ('Q') is not among
    // them, so it ends a batch being collected.
    return type == 'P' || type == 'B' || type == 'D' || type == 'E' || type == 'C' || type == 'H' ||
           type == 'S';
}

}  // namespace

// The Parse must have arrived whole and its text be exactly COMMIT; a COMMIT sent as a simple
// query does not count.
bool holdsCommit(const QByteArray& bytes) {
    for (const Message& m : messagesOf(bytes))
        if (m.type == 'P' && m.text == "COMMIT") return true;
    return false;
}

// The result is how many bytes of the batch may still reach the server, and -1 where the cut finds
// no place. 0 is a real answer: BeforeCommit in a batch that opens with the Parse of COMMIT lets
// nothing through.
qsizetype lastBatchCut(const QByteArray& bytes, CuttingProxy::Cut cut) {
    using Cut = CuttingProxy::Cut;
    const QList<Message> ms = messagesOf(bytes);
    const auto whole = [&](qsizetype i) { return ms.at(i).at + ms.at(i).size <= bytes.size(); };
    const auto end = [&](qsizetype i) { return ms.at(i).at + ms.at(i).size; };
    switch (cut) {
        case Cut::AfterFirstMessage:
            return !ms.isEmpty() && whole(0) ? end(0) : -1;
        case Cut::AfterFirstWrite:
        case Cut::InsideMessage: {
            // An Execute carries no text, so the text of the latest Parse is remembered to tell
            // which statement it runs.
            QByteArray statement;
            for (qsizetype i = 0; i < ms.size() && whole(i); ++i) {
                if (ms.at(i).type == 'P') statement = ms.at(i).text;
                // BEGIN, SAVEPOINT and COMMIT are passed over; the first Execute of any other
                // statement is taken as the first write.
                if (ms.at(i).type != 'E' || begins(statement) || statement == "COMMIT") continue;
                if (cut == Cut::AfterFirstWrite) return end(i);
                if (i + 1 >= ms.size()) return -1;
                // Half of the message after the first write goes through: if the Execute ends at
                // byte 100 and the next message has 30 bytes, the cut falls at 115, and the server
                // is left waiting for the rest.
                const qsizetype half = end(i) + ms.at(i + 1).size / 2;
                return half <= bytes.size() ? half : -1;
            }
            return -1;
        }
        case Cut::BeforeCommit:
        case Cut::BeforeSync:
            for (qsizetype i = 0; i < ms.size() && whole(i); ++i) {
                if (ms.at(i).type != 'P' || ms.at(i).text != "COMMIT") continue;
                // The server gets everything before the Parse of COMMIT, so the writes reach it
                // but not the order to commit them.
                if (cut == Cut::BeforeCommit) return ms.at(i).at;
                // Here the COMMIT itself goes through and only the Sync that closes the batch,
                // with what follows it, is held back.
                for (qsizetype k = i + 1; k < ms.size(); ++k)
                    if (ms.at(k).type == 'S') return ms.at(k).at;
                return -1;
            }
            return -1;
    }
    return -1;
}

// What the acceptor, the relay threads and the test's own thread share. Host, ports, listener and
// pipe are set before the acceptor starts and only read while threads run; fields that change
// later are atomic or guarded by the mutex, except `relays`, which the acceptor alone fills until
// it is joined.
struct CuttingProxy::State {
    QString host;
    int upstreamPort = 0;
    int listener = -1;
    int port = 0;
    // A pipe every thread polls. The destructor writes one byte that nobody reads, so the read end
    // stays readable and wakes all of them.
    int wake[2] = {-1, -1};
    std::atomic<bool> stopping{false};
    std::atomic<bool> refusing{false};
    std::atomic<bool> keepingServer{false};
    // The server ends of connections whose program went away, kept open,
    // and the connections whose program programGone() sends away (guarded
    // by mutex).
    QList<int> kept;
    // Numbers are never taken out again; as connections() only counts up, no later connection gets
    // an old number.
    QList<int> sentAway;
    std::atomic<int> cuts{0};
    std::mutex mutex;
    QByteArray cutAt;  // guarded by mutex, as the two below
    bool cutForwards = true;
    bool refuseAfterCut = false;
    std::thread acceptor;
    std::list<std::thread> relays;
    // stallOpeningAt: whether it was called, and what it said (guarded by
    // mutex); what the connections did.
    bool parsing = false;
    Step stallStep = Step::None;
    QByteArray stallStatement;
    // How many connections still to come are let through without a stall.
    int stallPassing = 0;
    // holdAt: the query that stops its connection next, and how.
    QByteArray holdText;
    bool holdForwarded = false;
    // Indexed by connection number: accept() appends one list for each connection as it numbers
    // it.
    QList<QList<QByteArray>> queries;
    // cutLastBatchAt: the cut of the next last batch, while armed; and
    // restore() asked for the connection it stalled.
    std::optional<Cut> cutLast;
    // Used up by the first connection that a cut has stalled; set earlier, it waits for one.
    std::atomic<bool> restoreCut{false};
    std::atomic<int> connections{0};
    std::atomic<int> stalled{0};
    std::atomic<int> givenUp{0};
    std::atomic<int> delayMs{0};

    // A host that is a directory means the server's Unix socket in it, as libpq takes it; anything
    // else is reached over IPv4. Gives -1 on failure, with no socket left open.
    int connectUpstream() const {
        if (QFileInfo(host).isDir()) {
            const QByteArray path =
                QDir(host).filePath(QStringLiteral(".s.PGSQL.%1").arg(upstreamPort)).toLocal8Bit();
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            // The path needs room for its closing NUL, which the zeroed address supplies, so a
            // path that just fills sun_path is refused too.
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
        // Takes a dotted address only; no name but localhost is looked up, and another one gives
        // -1.
        if (::inet_pton(AF_INET, ip.constData(), &addr.sin_addr) != 1) return -1;
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
        if (fd >= 0) ::close(fd);
        return -1;
    }

    // send() may take only part of the data, so it is repeated until all is gone. MSG_NOSIGNAL
    // turns a vanished peer into a false result instead of a SIGPIPE that would end the test
    // process.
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
    // the text and its NUL), or a statement sent with its values apart
    // whose text begins with it ('P', its length, the unnamed statement's
    // empty name and the text).
    static bool holdsQuery(const QByteArray& chunk, const QByteArray& statement) {
        // With its NUL the simple query must end where `statement` ends, while a Parse need only
        // begin with it. The offsets are the heading's: 'Q' and four length bytes put the text 5
        // behind the type, and the empty name's NUL makes it 6 for a Parse.
        const QByteArray text = statement + '\0';
        for (qsizetype at = chunk.indexOf(text); at >= 0; at = chunk.indexOf(text, at + 1))
            if (at >= 5 && chunk.at(at - 5) == 'Q') return true;
        for (qsizetype at = chunk.indexOf(statement); at >= 0; at = chunk.indexOf(statement, at + 1))
            if (at >= 6 && chunk.at(at - 6) == 'P' && chunk.at(at - 1) == '\0') return true;
        return false;
    }

    // The end of a relayed connection: its server end kept open when its
    // program went away and keepServerSide says so.
    void end(int client, int server, bool programGone) {
        ::shutdown(client, SHUT_RDWR);
        ::close(client);
        // Left open, the socket does not tell the server that its program is gone. The destructor
        // closes it at last.
        if (programGone && keepingServer) {
            std::lock_guard<std::mutex> lock(mutex);
            kept << server;
        } else {
            ::close(server);
        }
    }

    // Whether programGone() sent the program of connection `number` away.
    bool sentAwayNow(int number) {
        std::lock_guard<std::mutex> lock(mutex);
        return sentAway.contains(number);
    }

    // Runs on its own thread until either side ends, a cut falls, programGone() names the
    // connection or the proxy stops; every way out passes through end(), which disposes of both
    // sockets.
    void relay(int client, int server, int number) {
        char buf[65536];
        bool programGone = false;
        for (;;) {
            pollfd fds[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {wake[0], POLLIN, 0}};
            // The 200 ms limit lets an idle connection notice programGone(), which does not write
            // to the pipe.
            if (::poll(fds, 3, 200) < 0 || stopping) break;
            if (fds[2].revents) break;
            if (sentAwayNow(number)) {
                programGone = true;
                break;
            }
            if (fds[0].revents) {
                const ssize_t n = ::recv(client, buf, sizeof buf, 0);
                if (n <= 0) {
                    programGone = true;
                    break;
                }
                bool cut = false;
                bool forward = true;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    if (!cutAt.isEmpty() && holdsQuery(QByteArray::fromRawData(buf, n), cutAt)) {
                        // Disarmed under the same lock that found it, so one arming cuts one
                        // connection only.
                        cutAt.clear();
                        cut = true;
                        forward = cutForwards;
                        // Set before the program can notice the loss, so that its first attempt to
                        // reconnect is already refused.
                        if (refuseAfterCut) refusing = true;
                    }
                }
                if (cut && !forward) {
                    // Counted before end() closes the sockets: a program that sees the loss finds
                    // the cut already in cuts(). The chunk read last is dropped whole.
                    ++cuts;
                    break;
                }
                if (!sendAll(server, buf, n)) break;
                if (cut) {
                    // The server's answer comes and goes nowhere.
                    pollfd answer{server, POLLIN, 0};
                    // Waiting for the answer makes sure that the server has dealt with the
                    // statement before the link goes, up to ten seconds. The program never sees
                    // that answer.
                    if (::poll(&answer, 1, 10000) > 0) (void)::recv(server, buf, sizeof buf, 0);
                    ++cuts;
                    break;
                }
            }
            if (fds[1].revents) {
                const ssize_t n = ::recv(server, buf, sizeof buf, 0);
                // When the server ends the connection, programGone stays false, so its socket is
                // closed even under keepServerSide.
                if (n <= 0 || !sendAll(client, buf, n)) break;
            }
        }
        end(client, server, programGone);
    }

    bool cutArmed() {
        std::lock_guard<std::mutex> lock(mutex);
        return cutLast.has_value();
    }
    // Where the armed cut falls in `batch`, a last batch (-1: it does not
    // fall there, and stays armed); disarmed once it does.
    qsizetype takeCut(const QByteArray& batch) {
        std::lock_guard<std::mutex> lock(mutex);
        // cutArmed() let go of the lock, so another connection may have taken the cut in the
        // meantime.
        if (!cutLast) return -1;
        const qsizetype at = lastBatchCut(batch, *cutLast);
        if (at >= 0) cutLast.reset();
        return at;
    }

    // Relays one connection message by message, each way, and stops at
    // `step` as stallOpeningAt says; `number` is the connection's.
    void relayOpening(int client, int server, int number, Step step, const QByteArray& statement) {
        // Bytes gather here until a whole message is there, since one recv() may bring part of a
        // message or several.
        QByteArray fromClient, fromServer;
        bool started = false;    // the client's untyped first messages are behind it
        bool askedByte = false;  // the server answers an encryption request with one byte
        bool answered = false;   // the server has answered anything
        bool passwordSent = false, loggedOn = false, statementSent = false;
        bool held = false;
        bool programGone = false;
        int holdingAtSync = 0;  // holdAt met a statement apart: 1 forwarded to its Sync, -1 not
        // cutLastBatchAt: a batch held until its Sync, while a cut is armed;
        // and, once the cut stalled this connection, what it held back.
        QByteArray batch;
        bool collecting = false;
        bool cutHeld = false;
        QByteArray heldBack;
        // Passes on the client's whole messages; false when the server is gone.
        const auto passClient = [&] {
            for (;;) {
                qsizetype size = 0;
                if (!started) {
                    // The first messages have no type byte: four bytes of length, then a four-byte
                    // code.
                    if (fromClient.size() < 8) return true;
                    size = bigEndianAt(fromClient, 0);
                    if (fromClient.size() < size) return true;
                    const quint32 code = bigEndianAt(fromClient, 4);
                    // An encryption request is followed by another untyped message, so `started`
                    // stays false until some other code comes.
                    if (code == 80877103 || code == 80877104)
                        askedByte = true;
                    else
                        started = true;
                } else {
                    if (fromClient.size() < 5) return true;
                    size = 1 + qsizetype(bigEndianAt(fromClient, 1));
                    if (fromClient.size() < size) return true;
                    const char type = fromClient.at(0);
                    if (type == 'p') passwordSent = true;
                    // A message that belongs to no batch has come before the Sync; what was
                    // collected goes out first, to keep the order.
                    if (collecting && !batchMessage(type)) {
                        collecting = false;
                        if (!sendAll(server, batch.constData(), batch.size())) return false;
                        batch.clear();
                    }
                    // While a cut is armed, nothing of a batch goes on before its Sync, because
                    // only the whole batch shows whether it holds the COMMIT. Messages collected
                    // this way do not reach the holdAt checks below.
                    if (collecting || (batchMessage(type) && cutArmed())) {
                        collecting = true;
                        batch.append(fromClient.constData(), size);
                        fromClient.remove(0, size);
                        if (type != 'S') continue;
                        collecting = false;
                        const QByteArray whole = std::exchange(batch, QByteArray());
                        // Batches without COMMIT go through whole and leave the cut armed for a
                        // later one.
                        const qsizetype at = holdsCommit(whole) ? takeCut(whole) : -1;
                        if (at < 0) {
                            if (!sendAll(server, whole.constData(), whole.size())) return false;
                            continue;
                        }
                        if (at > 0 && !sendAll(server, whole.constData(), at)) return false;
                        // What the program sent after the batch queues behind the held part, so
                        // restore() can send everything on in its order.
                        heldBack = whole.mid(at) + fromClient;
                        fromClient.clear();
                        held = cutHeld = true;
                        ++stalled;
                        return true;
                    }
                    bool hold = false, forwarded = false;
                    // A statement with its values apart stops at its end
                    // (Sync), having reached the server when forwarded.
                    if (type == 'P' && holdingAtSync == 0) {
                        // The name ends at the first NUL after the five-byte heading. For an
                        // unnamed statement that is byte 5, and the text starts at 6.
                        const qsizetype name = fromClient.indexOf('\0', 5);
                        const QByteArray text = fromClient.mid(name + 1, size - name - 2);
                        std::lock_guard<std::mutex> lock(mutex);
                        if (!holdText.isEmpty() && text.contains(holdText)) {
                            holdingAtSync = holdForwarded ? 1 : -1;
                            holdText.clear();
                        }
                    }
                    if (holdingAtSync != 0 && type == 'S') {
                        hold = true;
                        forwarded = holdingAtSync > 0;
                    } else if (holdingAtSync < 0) {
                        // The statement is not to reach the server: its Parse and what follows up
                        // to the Sync are dropped here.
                        fromClient.remove(0, size);
                        continue;
                    }
                    if (type == 'Q') {
                        // The 6 are the type, the length and the closing NUL: "SELECT 1" makes a
                        // message of 14 bytes, of which 8 are text.
                        const QByteArray text = fromClient.mid(5, size - 6);
                        {
                            std::lock_guard<std::mutex> lock(mutex);
                            // Only simple queries are recorded for queries(); statements sent with
                            // their values apart are not.
                            queries[number] << text;
                            if (!holdText.isEmpty() && text.contains(holdText)) {
                                hold = true;
                                forwarded = holdForwarded;
                                holdText.clear();
                            }
                        }
                        if (step == Step::Statement && text.startsWith(statement)) statementSent = true;
                    }
                    if (hold) {
                        // A forwarded statement is carried out, but its answer stays unread, as a
                        // held connection no longer listens to its server.
                        if (forwarded && !sendAll(server, fromClient.constData(), size)) return false;
                        fromClient.clear();
                        // Nothing releases this hold: restore() acts only on a connection with
                        // cutHeld set, so this one stays stalled until its program goes, it is
                        // sent away or the proxy stops.
                        held = true;
                        ++stalled;
                        return true;
                    }
                }
                if (!sendAll(server, fromClient.constData(), size)) return false;
                fromClient.remove(0, size);
            }
        };
        // Passes on the server's whole messages up to the step; false when
        // the client is gone.
        const auto passServer = [&] {
            while (!held) {
                qsizetype size = 0;
                char type = 0;
                if (askedByte) {
                    if (fromServer.isEmpty()) return true;
                    // The answer to an encryption request is a single byte without type or length;
                    // read as a message, it would wait for four more.
                    size = 1;
                } else {
                    if (fromServer.size() < 5) return true;
                    size = 1 + qsizetype(bigEndianAt(fromServer, 1));
                    if (fromServer.size() < size) return true;
                    type = fromServer.at(0);
                }
                // The message that meets the step is not passed on. LogOn stops at an
                // authentication message sent before any password, Password at the first one after
                // a password went out, AfterLogOn at whatever follows the acceptance.
                const bool stop = (step == Step::Answer && !answered) ||
                                  (step == Step::LogOn && type == 'R' && !passwordSent && !loggedOn) ||
                                  (step == Step::Password && type == 'R' && passwordSent && !loggedOn) ||
                                  (step == Step::AfterLogOn && loggedOn) ||
                                  (step == Step::Ready && type == 'Z') ||
                                  (step == Step::Statement && statementSent);
                if (stop) {
                    held = true;
                    ++stalled;
                    return true;
                }
                // An authentication message with code 0 accepts the log-on. This is noted only
                // after the stop test, so the accepting message itself can still be the one that
                // LogOn or Password holds back.
                if (type == 'R' && size >= 9 && bigEndianAt(fromServer, 5) == 0) loggedOn = true;
                askedByte = false;
                answered = true;
                if (!sendAll(client, fromServer.constData(), size)) return false;
                fromServer.remove(0, size);
            }
            return true;
        };
        char buf[65536];
        for (;;) {
            // poll() passes over a negative descriptor, so a held connection leaves the server's
            // bytes unread while still noticing when its program gives up.
            pollfd fds[3] = {{client, POLLIN, 0}, {held ? -1 : server, POLLIN, 0}, {wake[0], POLLIN, 0}};
            if (::poll(fds, 3, 200) < 0 || stopping) break;
            if (fds[2].revents) break;
            if (sentAwayNow(number)) {
                programGone = true;
                break;
            }
            // The exchange takes the request away, so one restore() frees one connection.
            if (cutHeld && restoreCut.exchange(false)) {
                // The link whole again: what was held back goes on (a
                // server that has ended the session meanwhile takes nothing
                // more, and its last words and its end come back).
                held = cutHeld = false;
                (void)sendAll(server, heldBack.constData(), heldBack.size());
                heldBack.clear();
                // The descriptors were polled without the server, so poll again before looking at
                // them.
                continue;
            }
            if (fds[0].revents) {
                const ssize_t n = ::recv(client, buf, sizeof buf, 0);
                if (n <= 0) {
                    if (held) ++givenUp;
                    programGone = true;
                    break;
                }
                // What a stopped connection's program still sends goes
                // nowhere; behind a cut, it waits for the link.
                if (held) {
                    // Only a cut connection keeps these bytes; under a stall or holdAt they are
                    // read and dropped, so that the program's going away is still seen.
                    if (cutHeld) heldBack.append(buf, n);
                    continue;
                }
                fromClient.append(buf, n);
                if (!passClient()) break;
            }
            // Asked again, because passClient() may have just put the connection on hold.
            if (!held && fds[1].revents) {
                const ssize_t n = ::recv(server, buf, sizeof buf, 0);
                if (n <= 0) break;
                // The wait is for each read from the server, not each message, and holds up this
                // connection's other direction too. Other connections have their own threads.
                if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
                fromServer.append(buf, n);
                if (!passServer()) break;
            }
        }
        end(client, server, programGone);
    }

    void accept() {
        for (;;) {
            pollfd fds[2] = {{listener, POLLIN, 0}, {wake[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || stopping || fds[1].revents) return;
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0) continue;
            // A refused program does connect, since the listener took it, and then finds the
            // connection closed at once. The same happens when the server cannot be reached;
            // neither gets a number.
            const int server = refusing ? -1 : connectUpstream();
            if (server < 0) {
                ::close(client);
                continue;
            }
            std::unique_lock<std::mutex> lock(mutex);
            // Numbering and appending to `queries` happen under one lock, so number n always finds
            // its list at index n.
            const int number = connections++;
            queries.append(QList<QByteArray>());
            const bool parsed = parsing;
            // With `passing` 2, the connections that come first and second go through and every
            // one from the third on is stalled.
            const Step step = stallPassing > 0 ? Step::None : stallStep;
            if (stallPassing > 0) --stallPassing;
            const QByteArray statement = stallStatement;
            lock.unlock();
            if (parsed)
                relays.emplace_back([this, client, server, number, step, statement] {
                    relayOpening(client, server, number, step, statement);
                });
            else
                relays.emplace_back([this, client, server, number] { relay(client, server, number); });
        }
    }
};

// Port 0 has the system choose a free port, which getsockname() then reads back. The acceptor
// starts last, when every field it reads is set; a failure before that ends the test process.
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

// The order matters: the acceptor is joined first because it adds relay threads, then the relays
// because they may still add to `kept`, and only then are the sockets and the pipe that they
// polled closed.
CuttingProxy::~CuttingProxy() {
    s_->stopping = true;
    (void)!::write(s_->wake[1], "x", 1);
    s_->acceptor.join();
    for (std::thread& t : s_->relays) t.join();
    for (const int server : s_->kept) ::close(server);
    ::close(s_->listener);
    ::close(s_->wake[0]);
    ::close(s_->wake[1]);
}

int CuttingProxy::port() const {
    return s_->port;
}

// Arms one cut, replacing one still waiting. Only relay() looks for it, so a connection read
// message by message does not meet it.
void CuttingProxy::cutAfterAnswerTo(const QByteArray& statement, bool thenRefuseNew) {
    std::lock_guard<std::mutex> lock(s_->mutex);
    s_->cutAt = statement;
    s_->cutForwards = true;
    s_->refuseAfterCut = thenRefuseNew;
}

// The whole chunk that holds the statement is withheld, so the server does not receive it.
void CuttingProxy::cutBefore(const QByteArray& statement) {
    std::lock_guard<std::mutex> lock(s_->mutex);
    s_->cutAt = statement;
    s_->cutForwards = false;
    s_->refuseAfterCut = false;
}

int CuttingProxy::cuts() const {
    return s_->cuts;
}

// Connections already running go on; only those accepted afterwards are turned away.
void CuttingProxy::refuseNew(bool refuse) {
    s_->refusing = refuse;
}

void CuttingProxy::keepServerSide(bool keep) {
    s_->keepingServer = keep;
}

// Connections are numbered from 0 in the order they were accepted. The relay acts on this when its
// poll next returns, after 200 ms at most unless it is busy.
void CuttingProxy::programGone(int connection) {
    std::lock_guard<std::mutex> lock(s_->mutex);
    s_->sentAway << connection;
}

}  // namespace testsupport

namespace testsupport {

// Connections accepted earlier keep the relay and the step they started with.
void CuttingProxy::stallOpeningAt(Step step, const QByteArray& statement, int passing) {
    std::lock_guard<std::mutex> lock(s_->mutex);
    s_->parsing = true;
    s_->stallStep = step;
    s_->stallStatement = statement;
    s_->stallPassing = passing;
}

// Does not turn on reading by message, and only relayOpening() looks at it, so stallOpeningAt, if
// only with Step::None, has to come before the program connects.
void CuttingProxy::holdAt(const QByteArray& statement, bool forwarded) {
    std::lock_guard<std::mutex> lock(s_->mutex);
    s_->holdText = statement;
    s_->holdForwarded = forwarded;
}

// Leaves the stall step as it is, which is None unless stallOpeningAt chose another.
void CuttingProxy::cutLastBatchAt(Cut cut) {
    std::lock_guard<std::mutex> lock(s_->mutex);
    s_->parsing = true;
    s_->cutLast = cut;
}

void CuttingProxy::restore() {
    s_->restoreCut = true;
}

// Takes effect only on connections read message by message, from their next answer on.
void CuttingProxy::delayAnswers(int ms) {
    s_->delayMs = ms;
}

int CuttingProxy::connections() const {
    return s_->connections;
}

int CuttingProxy::stalled() const {
    return s_->stalled;
}

// Counts the programs that closed a connection while it was held; one sent away by programGone()
// is not counted.
int CuttingProxy::givenUp() const {
    return s_->givenUp;
}

// A copy, made under the lock because the relay may be adding to the list; a number not yet given
// out yields an empty list.
QList<QByteArray> CuttingProxy::queries(int connection) const {
    std::lock_guard<std::mutex> lock(s_->mutex);
    return s_->queries.value(connection);
}

}  // namespace testsupport

namespace testsupport {

// Gives the message a save fails with when its COMMIT reached the server but the answer was lost
// and no new connection can be made.
QString unknownOutcomeOf(const db::ConnectionSettings& settings,
                         const std::function<void(db::Connection& workstation)>& save) {
    CuttingProxy proxy(settings.host, settings.port);
    db::ConnectionSettings via = settings;
    via.host = QStringLiteral("127.0.0.1");
    via.port = proxy.port();
    via.workstation = kOutcomeWorkstation;
    auto workstation = db::Connection::open(via);
    workstation->setClock(fixedNow);
    // Only after the workstation has connected, or its own opening would be refused.
    proxy.refuseNew(true);
    proxy.cutAfterAnswerTo("COMMIT");
    return failureOf([&] { save(*workstation); }).first;
}

// Runs the distant save on its own thread through a delaying proxy, and the near one here,
// straight to the server, once the distant one has begun. Returns the distant failure first, then
// the near one.
std::pair<QString, QString> savesBesideADistantOne(
    const db::ConnectionSettings& settings, int delayMs,
    const std::function<void(db::Connection& distant)>& distantSave,
    const std::function<void(db::Connection& near)>& nearSave) {
    CuttingProxy proxy(settings.host, settings.port);
    // Read message by message, which is where the answers are held back.
    proxy.stallOpeningAt(CuttingProxy::Step::None);
    proxy.delayAnswers(delayMs);
    db::ConnectionSettings via = settings;
    via.host = QStringLiteral("127.0.0.1");
    via.port = proxy.port();
    QString distantFailure;
    QSemaphore begun;
    std::atomic_bool told{false};
    std::unique_ptr<QThread> distant(QThread::create([&] {
        const auto tell = [&] {
            // Released once, however many BEGINs the distant save sends.
            if (!told.exchange(true)) begun.release();
        };
        try {
            auto ws = db::Connection::open(via);
            ws->setHostId(QStringLiteral("WS-DISTANT"));
            ws->setClock(fixedNow);
            ws->setStatementObserver([&](const QString& sql, const db::Params&) {
                if (sql.startsWith(QLatin1String("BEGIN"))) tell();
            });
            distantFailure = failureOf([&] { distantSave(*ws); }).first;
        } catch (const AppError& e) {
            distantFailure = e.description();
        }
        // Told in any case: if opening failed or no BEGIN was sent, the acquire() below would
        // otherwise wait for ever.
        tell();
    }));
    distant->start();
    begun.acquire();
    auto near = db::Connection::open(settings);
    near->setHostId(QStringLiteral("WS-NEAR"));
    near->setClock(fixedNow);
    const QString nearFailure = failureOf([&] { nearSave(*near); }).first;
    // The thread writes distantFailure and uses other locals of this function by reference, so it
    // must have ended before they are read or go away.
    distant->wait();
    return {distantFailure, nearFailure};
}

// One arg() call fills in all three values, so a "%2" inside `document` is not taken for a place
// marker. The time is written out and does not follow the clock that unknownOutcomeOf sets.
QString unknownOutcomeText(const QString& document) {
    return QStringLiteral(
               "The connection to the hospital database was lost as the save was being completed and could "
               "not be restored, so it is not known whether the save is on file.  The program tells you what "
               "became of it as soon as the server answers again.  Before saving again meanwhile, look for "
               "%1, saved by this workstation (%2) at %3: if there is none, nothing of it was kept.  If this "
               "message comes again, ask the EDP staff to check the database.")
        .arg(document, kOutcomeWorkstation, QStringLiteral("03/09/2026 10:15:00 AM"));
}

}  // namespace testsupport
