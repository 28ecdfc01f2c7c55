#pragma once

// Every call into a database client library that may wait for a server
// (a statement sent, its rows fetched, a session opened) goes through
// ServerWait::run, which gives the wait an end and keeps the windows alive
// meanwhile:
//
// - an end: when the call has not returned `seconds` (and a grace for the
//   server's own cancelling answer) after it began, the connection's socket
//   is shut down both ways, so that the client library returns at once with
//   a connection closed under it; the caller then treats it as any lost
//   connection (the session opened again, a save's outcome settled);
// - on the user-interface thread the call runs on a thread of its own while
//   the user-interface thread waits in a guarded loop: the windows repaint,
//   but no key or click, no timer and no socket notifier is taken until the
//   call has returned (they come afterwards, in their order: see
//   InputHandling), so that no handler runs half-way through a save.  A
//   call that waits longer than a moment has the indicator told (the
//   pointer and the status bar say that the program waits for the server).
//   While an InputAllowed guard lives (the log-on window, which nothing
//   else is behind), keys and clicks are taken during the wait too;
// - a statement of Qt's PostgreSQL driver is not handed over (runHere): it
//   runs where it is, and while it waits for its socket (awaitAnswer, where
//   the driver's waits for an answer come) the user-interface thread serves
//   the windows as above, so that a statement answered at once costs what
//   it costs a program that waits in place;
// - elsewhere (pharmacy-db, benchmarks' workstations) the call runs where it
//   is, with its end all the same.

#include <QEvent>
#include <QPointer>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace db {

class ServerWait {
public:
    // Runs `call`, which may wait on the connection whose socket is
    // `socket` (-1: none yet; the call then bounds its own waits), ending
    // its wait after `seconds` (0 or less: no end) as said above.  An
    // exception of `call` is thrown here.  True when the wait was ended so.
    static bool run(int socket, int seconds, const std::function<void()>& call);
    // The same, the socket shut `ms` milliseconds after the call began (0
    // or less: no end), without the grace.
    static bool runWithin(int socket, int ms, const std::function<void()>& call);

    // Runs `call` where it is, ending its wait after `seconds` as run()
    // does.  Each wait of `call` for `socket` must be one awaitAnswer waits
    // (the connection of a statement of Qt's PostgreSQL driver; see
    // DriverHandover.cpp): on the user-interface thread the windows are
    // served while it lasts longer than a moment, as while a call handed
    // over does; a wait that is not (none yet: -1) is handed over as by
    // run().  Nothing may use the connection of `socket` from the windows
    // meanwhile: its call is under way.
    static bool runHere(int socket, int seconds, const std::function<void()>& call);
    // Inside a call of runHere for `socket` on this thread: waits until the
    // socket has something to read (or is shut), a moment at the most,
    // serving the windows once the call has lasted a moment; true.
    // Elsewhere waits for nothing: false.
    static bool awaitAnswer(int socket);
    // Whether a call of runHere is under way on this thread (a cheap look
    // before awaitAnswer).
    static bool waitingHere();

    // Waits `ms` milliseconds as a call to the server would: the windows
    // repainting on the user-interface thread.
    static void pause(int ms);

    // Seconds after the bound before a silent connection is shut, so that a
    // server that cancels the statement itself at the bound is heard first.
    static constexpr int kGraceSeconds = 3;
    // How long a wait lasts before the indicator is told.
    static constexpr int kMomentMs = 400;

    // Told true when a wait has lasted a moment, false when it ended.
    using Indicator = std::function<void(bool waiting)>;
    static void setIndicator(Indicator indicator);

    // What a wait is for, as the indicator tells it: the server's answer,
    // or (SQLite) another program on the data folder letting go of its
    // files.  The waits of a thread are for what the innermost Awaiting
    // guard of the thread says, the server's answer where none lives.
    enum class Awaited { Server, OtherProgram };
    static Awaited awaited();
    class Awaiting {
    public:
        explicit Awaiting(Awaited what);
        ~Awaiting();
        Awaiting(const Awaiting&) = delete;
        Awaiting& operator=(const Awaiting&) = delete;

    private:
        Awaited before_;
    };

    // The keys and clicks held during a wait, each with where it went, in
    // the order they came.
    using HeldInput = std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>>;
    // What the windows' layer does with them (ui::showServerWaits): `keep`
    // makes the copy that is held, which stays as the event was (Qt's own
    // copy of a pointer event shares its points with the events after it);
    // `handOn` is given what was held once the outermost wait is over,
    // after the ticks held were posted (also when a wait held nothing, so
    // that what a later wait interrupted goes on).  Unset: Qt's copy, each
    // posted to where it went.
    struct InputHandling {
        std::function<std::unique_ptr<QEvent>(const QEvent& event)> keep;
        std::function<void(HeldInput held)> handOn;
    };
    static void setInputHandling(InputHandling handling);
    // Whether the user-interface thread is waiting, holding what is typed.
    static bool holding();

    // Ends at once the waits of the user-interface thread in progress, whose
    // work the user gave up (Esc at the log-on): each call waiting on a
    // connection has it shut, as at its bound, and every call made until
    // the outermost of them has returned fails at once (dbErrConnectionLost),
    // so that nothing opens a session again or asks a statement anew on the
    // way back.  A call that bounds its own waits (a session's opening)
    // looks at waitsEnded().  Nothing when no wait is in progress.
    static void endWaits();
    static bool waitsEnded();

    // Waits on the user-interface thread take keys and clicks while one
    // lives.
    class InputAllowed {
    public:
        InputAllowed();
        ~InputAllowed();
        InputAllowed(const InputAllowed&) = delete;
        InputAllowed& operator=(const InputAllowed&) = delete;
    };

    // While one lives, calls on the user-interface thread run where they
    // are, with their end all the same, as they do off it: for benchmarks
    // that time what the wait itself costs.
    class InPlace {
    public:
        InPlace();
        ~InPlace();
        InPlace(const InPlace&) = delete;
        InPlace& operator=(const InPlace&) = delete;
    };

    // How many connections the bound has shut (for tests).
    static int cuts();
    // How many calls the user-interface thread has handed to the thread
    // that runs them (for tests and benchmarks).
    static int handedOver();
};

}  // namespace db
