#pragma once

// Notes, on the workstation, of the saves whose COMMIT went to the server
// and whose answer has not come back yet: a program that ends meanwhile
// (killed, a power cut) says at its next start what became of its save.
//
// A note is written just before a save sends its last statements (its
// token, the number it goes under and what the pharmacist knows it by),
// and removed once the outcome is known; one left behind is read by the
// next program that opens the same hospital databases on this account,
// whose save token settles it (Connection::settleOutcome): on file under
// its number, or not kept.  The notes are the account's own: a folder of
// mode 0700 ($XDG_STATE_HOME/pharmacy, by default ~/.local/state/pharmacy),
// each file 0600 (they name a patient and an amount), one a program
// (named after the hospital's place and the program's process), so that
// two programs of the account on one hospital never read each other's.
// The note is made durable on a thread of its own, which the save never
// waits for.

#include <QList>
#include <QString>

#include "platform/db/ConnectionSettings.h"

namespace db {

struct SaveNote {
    QString token;
    QString document;
    QString lookFor;
    // PostgreSQL: the server's process that was completing the save (0:
    // none), ended before the token is looked for, as a lost connection's.
    qint64 session = 0;
};

namespace save_notes {

// Writes this program's note for the hospital `settings` name; the file's
// path, empty when it could not be written (the save goes on: only the
// word at the next start is lost).
QString write(const ConnectionSettings& settings, const SaveNote& note);
void remove(const QString& path);

// The notes that programs which have ended left for the hospital, with
// their files' paths.
QList<std::pair<QString, SaveNote>> leftBehind(const ConnectionSettings& settings);

// The folder of the notes; a test seam sets another.
QString folder();
void setFolder(const QString& folder);

}  // namespace save_notes
}  // namespace db
