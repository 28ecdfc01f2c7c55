#pragma once

#include <QString>

#include "platform/libraries/FamilyLibrary.h"

// "DosagePickerLib.DosagePicker".  The dosage picker: a list of dosage codes to choose from.
class DosagePicker : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("DosagePickerLib.DosagePicker"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }

    // Shows the list (window "frmDosageList") of the dosages with their
    // meaning and frequency, and returns the code chosen, or "" when the
    // list was closed without a choice.
    QString ShowList();
};
