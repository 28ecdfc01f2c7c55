#pragma once

#include <QString>

namespace ui {

// What every window shows while the program waits for the database server
// longer than a moment (db::ServerWait): the hourglass pointer and, in the
// status bar of each window that has one, kServerWaitText (kFolderWaitText
// while a save or a list on SQLite waits for another program on the data
// folder to let go of the hospital's files).  Installed once;
// the windows repaint meanwhile, and take no key or click until the server
// has answered or the wait has ended.
void showServerWaits();

// Whether keys or clicks held during a wait are still to be handed on (or
// to be dropped): false once each has been taken by a window or dropped.
bool inputHeld();

inline const QString kServerWaitText =
    QStringLiteral("Waiting for the hospital database server to answer...");
inline const QString kFolderWaitText =
    QStringLiteral("Waiting for another workstation to let go of the hospital's files...");

}  // namespace ui
