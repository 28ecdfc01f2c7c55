#pragma once

#include "platform/libraries/FamilyLibrary.h"

// "DosageLib.DosageLookup".  The dosage look-up: a dosage code and its frequency.
class DosageLookup : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("DosageLib.DosageLookup"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }
};
