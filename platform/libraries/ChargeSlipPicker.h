#pragma once

#include <QString>

#include "platform/libraries/FamilyLibrary.h"

// The charge-slip picker of the out-patient return screen: lists (window
// "frmChargeSlipList") the charge slips under which medicines were issued
// to a patient, newest first, and answers the slip the user picks.  It
// works on the session connection, connected on first use.
class ChargeSlipPicker : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("ChargeSlipPicker"); }

    bool Connect(const QString& connectionString) { return connectTo(connectionString); }

    // The picked slip of the patient (admission or visit number), "" when
    // nothing was picked.  `patientName` heads the list.
    QString ShowList(const QString& idnum, const QString& patientName);
};
