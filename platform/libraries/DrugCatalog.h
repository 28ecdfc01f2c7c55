#pragma once

#include "platform/libraries/FamilyLibrary.h"

// "DrugCatalogLib.DrugCatalog".  The drug catalogue: drug search, stock and prices, the document-number
// counters and the stock-card posting of the pharmacy.
class DrugCatalog : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("DrugCatalogLib.DrugCatalog"); }

    // Connects to the open session connection named by the string.
    bool InitConnect(const QString& connectionString) { return connectTo(connectionString); }
};
