#pragma once

#include <QString>

#include "platform/libraries/FamilyLibrary.h"

// The company-account look-up.  Created on first use; connected at start-up.
//
// After a Lookup that answers True, AccountCode and AccountName describe
// that account until the next one that answers True; one that finds
// nothing leaves them as they were.
class CompanyAccount : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("CompanyAccount"); }

    // Connects to the open session connection named by the string (taken by
    // reference, as the family's early-bound classes take it; not changed).
    bool Connect(QString& connectionString) { return connectTo(connectionString); }

    // Finds the charge account of the code (blanks around it and letter case
    // aside).  `key` narrows the kind of account: empty any account, which
    // may also be a patient's own account (his hospital number); "Y" the
    // employees' accounts (class "S"); "FB" the accounts of the employees'
    // fringe benefits (class "F"); any other key finds nothing.  Neither
    // argument is changed.  A database failure throws AppError.
    bool Lookup(const QString& code, const QString& key = QString());

    QString AccountCode;  // as the hospital keeps it
    QString AccountName;  // the company, or the patient's name on his own account
    // The third value the employee screen shows of an account (in a hidden
    // label).  The accounts keep no employment date: always empty.
    QString DateEmployed;
};
