#pragma once

// What every command of the main window runs, in one table.
//
// A command belongs to a menu entry (PharmaMenus.h).  Toolbar buttons,
// pop-up entries, shortcut keys, indicator clicks and the agents'
// double-clicks run the command of the entry they stand for, so this table
// is the window's only wiring.  A row either runs a procedure of the window
// or opens a screen of another area by its name through the screen
// registry (platform/ui/Screens.h), with the properties the row sets on it.
//
// A row is runnable when every screen it opens is registered.
// An entry or toolbar button whose command is not runnable stands disabled
// whatever the user's rights and the tree's node say; their states still
// apply once it is.  Entries without a row (the submenus, "Process
// Assessment") have nothing to run.
//
// A screen of a later area comes into the window in two steps:
//   1. its library registers an opener under the screen's name in its
//      registerScreens(), which RunPharmacy (app/Program.cpp) calls once;
//   2. the row that opens it is here already (every menu entry of the main
//      window has its row), or, for a new command, one row is added.
// At the next start the entries that open it enable themselves.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class frmPharma;

namespace mainwindow {

struct Command {
    QString entry;                           // the menu entry's objectName
    void (frmPharma::*handler)() = nullptr;  // the window's own procedure, or
    QString screen;                          // the screen the row opens,
    QVariantMap properties;                  // with these properties set,
    bool modeless = false;                   // beside the window instead of modally
    // The screens a procedure opens (all must be registered); a screen row
    // needs its screen.
    QStringList needs;
};

// Every command, one row per menu entry that runs something.
const QList<Command>& Commands();
// The entry's command, nullptr when the entry runs nothing.
const Command* findCommand(const QString& entry);
// Whether the command can run in this program: its screens are there.
bool isRunnable(const Command& command);
// The same by entry; false for an entry without a command.
bool isRunnable(const QString& entry);

}  // namespace mainwindow
