#pragma once

#include "platform/libraries/FamilyLibrary.h"

// "CashSeriesLib.CashSeries".  The cash receipt and invoice number series.
class CashSeries : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("CashSeriesLib.CashSeries"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }
};
