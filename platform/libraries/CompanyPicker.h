#pragma once

#include "platform/libraries/FamilyLibrary.h"

// "CompanyPickerLib.CompanyPicker".  The company picker: a list of company (charge) accounts to choose from.
class CompanyPicker : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("CompanyPickerLib.CompanyPicker"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }
};
