#pragma once

#include <QString>

#include "platform/libraries/FamilyLibrary.h"

// "DosageLib.DosageLookup".  The dosage look-up: a dosage code and its frequency.
//
// After a GetInfo that answers True, DosageID and Frequency describe that
// dosage until the next one that answers True; one that finds nothing
// leaves them as they were.
class DosageLookup : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("DosageLib.DosageLookup"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }

    // Finds the dosage of the code, blanks around it and letter case aside.
    // A database failure throws AppError.
    bool GetInfo(const QString& code);

    QString DosageID;   // as the hospital keeps it ("TID")
    QString Frequency;  // doses a day as a plain number ("3"); empty when none is recorded
};
