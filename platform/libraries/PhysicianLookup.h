#pragma once

#include "platform/libraries/FamilyLibrary.h"

// "PhysicianLib.PhysicianLookup".  The doctor look-up: a doctor's code and name.
class PhysicianLookup : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("PhysicianLib.PhysicianLookup"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }
};
