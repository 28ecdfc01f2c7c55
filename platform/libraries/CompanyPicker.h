#pragma once

#include <QString>

#include "platform/libraries/FamilyLibrary.h"

// "CompanyPickerLib.CompanyPicker".  The company picker: a list of company (charge) accounts to choose from.
class CompanyPicker : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("CompanyPickerLib.CompanyPicker"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }

    // Shows the list (window "frmCompanyList") of the company accounts of
    // the kind `filter` names (as CompanyAccount::Lookup's key) whose code or
    // name starts with `search`, and returns the account code chosen, or ""
    // when the list was closed without a choice.
    QString ShowList(const QString& search = QString(), const QString& filter = QString());
};
