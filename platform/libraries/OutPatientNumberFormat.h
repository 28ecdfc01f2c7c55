#pragma once

#include "platform/libraries/FamilyLibrary.h"

// Normalises a typed out-patient visit number to its stored form.  Created on first use; connected at
// start-up.
class OutPatientNumberFormat : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("OutPatientNumberFormat"); }

    // Connects to the open session connection named by the string (taken by
    // reference, as the family's early-bound classes take it; not changed).
    bool Connect(QString& connectionString) { return connectTo(connectionString); }
};
