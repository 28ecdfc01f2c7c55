#pragma once

#include "platform/libraries/FamilyLibrary.h"

// "PhysicianPickerLib.PhysicianPicker".  The doctor picker: a list of doctors to choose from.
class PhysicianPicker : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("PhysicianPickerLib.PhysicianPicker"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }

    // Shows the list (window "frmDoctorList") of the doctors whose code or
    // name contains `search`, and returns the code chosen, or "" when the
    // user closed the list without choosing.
    QString ShowList(const QString& search = QString());
};
