#pragma once

#include "platform/libraries/FamilyLibrary.h"

// "CashReceiptLib.CashReceipt".  The cash receipt.  The pharmacy connects it at start-up and calls nothing
// else of it.
class CashReceipt : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("CashReceiptLib.CashReceipt"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }
};
