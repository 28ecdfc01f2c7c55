#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "platform/db/ConnectionSettings.h"

namespace db {
class Connection;
}

namespace testsupport {

// A TCP relay between the program and a PostgreSQL server that can lose a
// statement's answer: the statement reaches the server, the server does the
// work and answers, and the relay then cuts that connection both ways
// without passing the answer on, as a network or a server dying at that
// moment would.  Other connections, and later ones, are relayed as they
// come.  It can also stop answering at a step of a session's opening
// (stallOpeningAt).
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
    // The next simple query whose text is `statement` ("COMMIT"), or the
    // next statement sent with its values apart whose text begins with it,
    // has its answer lost as described above; with `thenRefuseNew`, new connections
    // are refused from that moment on (refuseNew), as when the server or
    // the network went for good.
    void cutAfterAnswerTo(const QByteArray& statement, bool thenRefuseNew = false);
    // The next simple query whose text is `statement` never reaches the
    // server: the relay cuts that connection both ways as it comes, as a
    // network dying just then would.
    void cutBefore(const QByteArray& statement);
    // Connections cut so far.
    int cuts() const;
    // While set, new connections are closed at once (the server is out of
    // reach).
    void refuseNew(bool refuse);
    // While set, a connection whose program goes away (closes it, or is
    // killed) stays open towards the server until the relay ends, as a
    // relay or NAT box that keeps a connection does: the server's session
    // hears nothing of the program's end.
    void keepServerSide(bool keep);
    // The program of the connection numbered `connection` (from 0, in the
    // order taken) goes away without a word, as a program that is killed
    // does: the relay closes the program's end of it (and keeps the
    // server's as keepServerSide says).
    void programGone(int connection);

    // Where the opening of a session stops: from there on the relay passes
    // nothing either way and keeps both connections open, as a server that
    // is stopped or overloaded, or a firewall that drops its answers, would.
    enum class Step {
        None,        // nothing stops
        Answer,      // before the server's first answer
        LogOn,       // before the server's answer to the log-on
        Password,    // before its answer to the password (a log-on with one)
        AfterLogOn,  // after the server accepted the log-on
        Ready,       // before the server says the session is ready
        Statement,   // before the answer to the statement that begins with the text given
    };
    // Connections taken from now on, but for the first `passing` of them,
    // stop at `step` (the statement's text for Step::Statement); all of
    // them have their messages read one by one (which a connection that
    // encrypts defeats), and their simple queries kept.
    void stallOpeningAt(Step step, const QByteArray& statement = QByteArray(), int passing = 0);
    // The next simple query that holds `statement` (or statement sent with
    // its values apart), on a connection read message by message (taken
    // after stallOpeningAt), stops that connection as a stalled opening
    // does: nothing passes either way from then on.  The query does not
    // reach the server, or, when `forwarded`, reaches it and its answer never
    // comes back.  Counted in stalled().
    void holdAt(const QByteArray& statement, bool forwarded = false);
    // What the server sends on connections read message by message is
    // passed on `ms` milliseconds late, each piece as it comes (a slow or
    // distant server).
    void delayAnswers(int ms);
    // Where a save's last batch is cut: the statements it sends together
    // with its COMMIT (its BEGIN, its writes, its token, the COMMIT, each
    // as the messages Parse, Bind, Describe and Execute, and the Sync that
    // ends them).  The server takes what reached it and waits for the rest.
    enum class Cut {
        AfterFirstMessage,  // its first message only (the BEGIN's Parse): nothing ran
        AfterFirstWrite,    // after the Execute of its first write (a number counter's UPDATE)
        InsideMessage,      // the same and half of the message after it
        BeforeCommit,       // every write and the token ran; nothing of the COMMIT came
        BeforeSync,         // the COMMIT ran too; only the Sync is missing
    };
    // The next batch a connection read message by message (taken after
    // stallOpeningAt or this) sends that holds a COMMIT reaches the server
    // only up to `cut`: the rest is held back, and from then on nothing
    // passes that connection either way, both its ends kept open (a network
    // that stalls part-way through a save).  A program that goes away
    // meanwhile leaves the server's end open or not as keepServerSide
    // says.  Counted in stalled().
    void cutLastBatchAt(Cut cut);
    // The connection stalled by cutLastBatchAt is whole again: what was held
    // back goes on to the server, and both ways are relayed as they come.
    void restore();
    // Connections relayed so far.
    int connections() const;
    // Connections stopped at their step so far, and those of them the
    // program has closed since (it gave up waiting).
    int stalled() const;
    int givenUp() const;
    // The simple queries the connection numbered `connection` (from 0, in
    // the order taken) sent, as far as it came.
    QList<QByteArray> queries(int connection) const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

// Where `cut` falls in `bytes`, the messages a program sends from the start
// of a batch (see CuttingProxy::Cut): how many of its bytes reach the server.
// -1 when the bytes do not reach that far (or hold no write, for the cuts
// after one; no COMMIT, for BeforeCommit and BeforeSync).
qsizetype lastBatchCut(const QByteArray& bytes, CuttingProxy::Cut cut);
// Whether `bytes`, whole messages of a program, hold the Parse of a COMMIT.
bool holdsCommit(const QByteArray& bytes);

// What two workstations are told of their saves when one, far from the
// server (through a relay that passes every answer `delayMs` late: a server
// in another building, a VPN), runs `distantSave` on a thread of its own,
// and the other, on the server's own network (a connection of `settings`
// on the calling thread), runs `nearSave` once the distant one has sent the
// first statement of its transaction (its BEGIN): "<no error>" for a save
// that went through.  The distant workstation is named "WS-DISTANT", the
// near one "WS-NEAR"; both on the tests' fixed time.
std::pair<QString, QString> savesBesideADistantOne(
    const db::ConnectionSettings& settings, int delayMs,
    const std::function<void(db::Connection& distant)>& distantSave,
    const std::function<void(db::Connection& near)>& nearSave);

// What `save` is told when it runs on a workstation of the server
// `settings` name, connected through a relay that loses the answer to its
// COMMIT (which the server has and does) and lets no new connection through
// afterwards: a save whose outcome cannot be known.  "<no error>" when it
// did not fail.
QString unknownOutcomeOf(const db::ConnectionSettings& settings,
                         const std::function<void(db::Connection& workstation)>& save);
// What such a save is told: that its outcome is not known, that the program
// tells what became of it once the server answers again, and to look for
// `document` ("an advice of receipt PH00004504 for 10.00") as saved by the
// workstation kOutcomeWorkstation at the tests' fixed time, to the second
// (fixedNow: 03/09/2026 10:15:00 AM).
QString unknownOutcomeText(const QString& document);
// The workstation unknownOutcomeOf saves from.
inline const QString kOutcomeWorkstation = QStringLiteral("PHARM-A");

}  // namespace testsupport
