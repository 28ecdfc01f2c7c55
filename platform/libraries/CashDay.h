#pragma once

#include "platform/libraries/FamilyLibrary.h"

// "CashDayLib.CashDay".  The cashier's open business day.
class CashDay : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("CashDayLib.CashDay"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }
};
