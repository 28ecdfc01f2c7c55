#pragma once

#include "platform/libraries/FamilyLibrary.h"

// "InPatientLib.InPatientRecord".  The in-patient record: loads an admission and lists the patients with
// requests or unit-dose orders.
class InPatientRecord : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("InPatientLib.InPatientRecord"); }

    // Connects to the open session connection named by the string.
    bool InitConnect(const QString& connectionString) { return connectTo(connectionString); }
};
