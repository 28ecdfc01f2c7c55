#pragma once

#include "platform/libraries/FamilyLibrary.h"

// "IssuedStockLib.IssuedStock".  What was issued to a patient, for taking medicines back.
class IssuedStock : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("IssuedStockLib.IssuedStock"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }
};
