#pragma once

#include <QString>

#include "platform/libraries/FamilyLibrary.h"

// "PhysicianLib.PhysicianLookup".  The doctor look-up: a doctor's code and name.
//
// After a Search that answers True, DoctorCode and DoctorName describe that
// doctor until the next one that answers True; a Search that finds nothing
// leaves them as they were.
class PhysicianLookup : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("PhysicianLib.PhysicianLookup"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }

    // Finds the doctor of the code, blanks around it and letter case aside
    // (the code is only read).  A database failure throws AppError.
    bool Search(const QString& code);

    QString DoctorCode;  // as the hospital keeps it
    QString DoctorName;  // "First M. Last"
};
