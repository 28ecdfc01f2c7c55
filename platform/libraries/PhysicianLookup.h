#pragma once

#include "platform/libraries/FamilyLibrary.h"

// "PhysicianLib.PhysicianLookup".  The doctor look-up: a doctor's code and
// name.  After a successful Search, DoctorCode and DoctorName hold that
// doctor until the next successful Search; a Search that finds nothing
// leaves them as they were.
class PhysicianLookup : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("PhysicianLib.PhysicianLookup"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }

    // True when `code` is a doctor's code, letter case and trailing blanks
    // aside.  DoctorCode is then the code as stored, DoctorName the name as
    // "First M. Last".
    bool Search(const QString& code);

    QString DoctorCode;
    QString DoctorName;
};
