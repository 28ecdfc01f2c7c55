#pragma once

#include <QString>
#include <functional>

class AppError;

namespace ui {
class Form;
}

// The start-up of the program (mdlMain::Main, declared in mdlMain.h) and
// what it hands over to the main window.
namespace mdlMain {

// Connects the 21 family libraries to the session connection, in their
// fixed order, raising the splash bar by one for each; stops at the first
// that does not connect (False).  Then, whatever the outcome, loads the
// options object and reads its two values.
bool InitComponents();

// The main window is built by a later layer of the program; the program's
// entry point tells start-up how to create a new one.
using MainWindowFactory = std::function<ui::Form*()>;
void setMainWindowFactory(MainWindowFactory factory);

// What the session needs only from the log-on's password check on (the
// program's stored procedures registered): the entry point hands it to the
// log-on, which does it once its window is on the screen, while the user
// types, or at OK when that comes first.
void setLogOnPreparation(std::function<void()> prepare);

// The name under which a running program is known on the workstation (a
// test holds its own).  Changing it lets go of the one held.
void setSingleInstanceKey(const QString& key);

// Ends the program after the main window unloaded: the entry point installs
// what ending means (closing every window and leaving the event loop).
void setEndProgramHandler(std::function<void()> handler);
void EndProgram();

// The start-up lasts until the main window's first activation is over (its
// work shift chosen, its first checks made): until then each statement is a
// step of the log-on (see Main).  It is cut short when Esc ended one of its
// waits (given up), when the server left one of its statements unanswered
// (every statement after it fails at once), or when the main window's first
// activation ends it (no shift was chosen: the dialog could not load, and
// said why).  Cut short, the start-up ends once that activation is over:
// the main window goes, and the program ends; the activation asks nothing
// more meanwhile.  Outside the start-up: false, and nothing.
bool StartUpCutShort();
void EndStartUp();
// Reports `error` as ui::ReportError does, unless Esc gave the start-up up:
// the start-up then says itself that it could not connect, as for a log-on
// given up.
void ReportUnlessGivenUp(const AppError& error);
// The start-up's waits go with the session they wait on, before its
// connection: a main window that closes in its first activation (left from
// the lock screen there, or a start-up cut short) lets go of them first.
// Nothing outside the start-up.
void ReleaseStartUpWaits();

// The program from its start to its end, for the entry point: runs Main,
// then the event loop for as long as the main window lives.  Returns the
// program's exit code: 0 when it ran and was closed, 1 when the start-up
// ended before a main window was put to work (no settings, a log-on given
// up, no hospital settings row, a second instance, a start-up cut short).
// Everything of the session is released before it returns, while the
// application object still exists.
int RunProgram();

// What the main window releases when it unloads, in its order: the current
// user (and with it the connection), the library objects, the shift record
// and the drug record's result set.
void ReleaseSessionObjects();
// Everything start-up created, the main window included (a new session).
void ReleaseAllObjects();

}  // namespace mdlMain
