#pragma once

#include "platform/libraries/FamilyLibrary.h"

// Normalises a typed admission or hospital number to its stored form.  Created on first use; connected at
// start-up.
class InPatientNumberFormat : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("InPatientNumberFormat"); }

    // Connects to the open session connection named by the string (taken by
    // reference, as the family's early-bound classes take it; not changed).
    bool Connect(QString& connectionString) { return connectTo(connectionString); }
};
