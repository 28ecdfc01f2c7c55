#pragma once

#include "platform/libraries/FamilyLibrary.h"

// "DispenserLib.DispenserLookup": finds a member of the pharmacy staff by
// code.  After a successful Search, Code and DispenserName hold that
// dispenser until the next successful Search; a Search that finds nothing
// leaves them as they were.
class DispenserLookup : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("DispenserLib.DispenserLookup"); }

    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }

    // True when `code` is a dispenser's code, letter case and trailing
    // blanks aside (leading blanks count).  Code is then the code as stored.
    bool Search(const QString& code);

    QString Code;
    QString DispenserName;
};
