#pragma once

#include "platform/libraries/FamilyLibrary.h"

// "DosagePickerLib.DosagePicker".  The dosage picker: a list of dosage codes to choose from.
class DosagePicker : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("DosagePickerLib.DosagePicker"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }
};
