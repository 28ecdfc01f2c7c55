#pragma once

#include <QString>

#include "platform/libraries/FamilyLibrary.h"

// Normalises a typed hospital number.  Created on first use; connected at start-up.
class HospitalNumberFormat : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("HospitalNumberFormat"); }

    // Connects to the open session connection named by the string (taken by
    // reference, as the family's early-bound classes take it; not changed).
    bool Connect(QString& connectionString) { return connectTo(connectionString); }

    // The number typed as `text` in its stored form, with the blanks,
    // dashes, slashes and points people type between the digits taken out:
    // digits alone are a person's hospital number, zero-padded to eight
    // ("104521" gives "00104521"); digits followed by "B" are a visit number
    // ("26002001b" gives "26002001B").  Empty when the text is neither.
    QString Normalize(const QString& text);
    // Whether the last Normalize made a hospital number (a person to look
    // up in the master index rather than a visit).  False before the first.
    bool IsHospitalNumber() const { return isHospitalNumber_; }

    static constexpr int kDigits = 8;

private:
    bool isHospitalNumber_ = false;
};
