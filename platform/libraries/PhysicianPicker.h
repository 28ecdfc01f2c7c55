#pragma once

#include <QString>

#include "platform/libraries/FamilyLibrary.h"

// "PhysicianPickerLib.PhysicianPicker".  The doctor picker: a list of doctors to choose from.
class PhysicianPicker : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("PhysicianPickerLib.PhysicianPicker"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }

    // Shows the list (window "frmDoctorList") of the practising doctors whose
    // code or last name starts with `search`, and returns the code chosen,
    // or "" when the list was closed without a choice.
    QString ShowList(const QString& search = QString());
};
