#pragma once

#include <QString>

#include "platform/libraries/FamilyLibrary.h"

// Normalises a typed admission number to its stored form.  Created on first use; connected at
// start-up.
class InPatientNumberFormat : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("InPatientNumberFormat"); }

    // Connects to the open session connection named by the string (taken by
    // reference, as the family's early-bound classes take it; not changed).
    bool Connect(QString& connectionString) { return connectTo(connectionString); }

    // The admission number typed as `text` in its stored form: the digits,
    // with the blanks, dashes, slashes and points people type between them
    // taken out ("26-001001" gives "26001001").  Empty when the text holds
    // anything else, or no digit at all.  The screens pass a mode (1 or 2);
    // every mode normalises the same way.
    QString Normalize(const QString& text, quint8 mode = 1) const;
};
