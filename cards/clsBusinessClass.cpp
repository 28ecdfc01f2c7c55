/*
 * Holds one business class, filled from a code or from the row picked in the look-up window; both
 * ways end in the same load through the session's connection.
 */
#include "cards/clsBusinessClass.h"

#include "core/mdlMain.h"
#include "cards/CardRecords.h"
#include "cards/modLookup.h"

void clsBusinessClass::clear() {
    Code.clear();
    Description.clear();
}

bool clsBusinessClass::LoadBusinessClass(const QString& code) {
    // The match is exact, so a code asked for in another letter case is read again and, if found,
    // held as the row stores it.
    if (code == Code) return true;
    if (code.isEmpty()) {
        clear();
        return true;
    }
    return modLookup::LoadRow([&code] { return assessment::LoadBusinessClassRow(mdlMain::Db(), code); },
                              [this](const assessment::BusinessClassRow& row) {
                                  Code = row.code;
                                  Description = row.description;
                              },
                              [this] { clear(); });
}

bool clsBusinessClass::SearchBusinessClass(const QString& searchText) {
    const QString chosen = modLookup::Lookup(assessment::kLookupBusinessClass, searchText);
    if (chosen.isEmpty()) return false;
    return LoadBusinessClass(chosen);
}
