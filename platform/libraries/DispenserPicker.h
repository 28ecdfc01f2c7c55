#pragma once

#include "platform/libraries/FamilyLibrary.h"

// "DispenserPickerLib.DispenserPicker": a list of the pharmacy staff to
// choose a dispenser from.
class DispenserPicker : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("DispenserPickerLib.DispenserPicker"); }

    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }

    // Shows the list (window "frmDispenserList") of the dispensers whose code
    // or name contains `search`, and returns the code chosen, or "" when the
    // user closed the list without choosing.
    QString ShowList(const QString& search = QString());
};
