#pragma once

#include "platform/libraries/FamilyLibrary.h"

// "OutPatientLib.OutPatientRecord".  The out-patient record: finds an out-patient visit.
class OutPatientRecord : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("OutPatientLib.OutPatientRecord"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }
};
