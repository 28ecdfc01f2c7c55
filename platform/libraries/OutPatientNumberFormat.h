#pragma once

#include <QString>

#include "platform/libraries/FamilyLibrary.h"

// Normalises a typed out-patient visit number to its stored form.  Created on first use; connected at
// start-up.
class OutPatientNumberFormat : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("OutPatientNumberFormat"); }

    // Connects to the open session connection named by the string (taken by
    // reference, as the family's early-bound classes take it; not changed).
    bool Connect(QString& connectionString) { return connectTo(connectionString); }

    // The visit number typed as `text` in its stored form: its digits
    // followed by "B", with the blanks, dashes, slashes and points people
    // type between them taken out ("26-002002" and "26002002b" give
    // "26002002B").  Empty when the text holds anything else, or no digit
    // at all.
    QString Format(const QString& text) const;
};
