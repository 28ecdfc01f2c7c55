/*
 * Holds one business class, its code and description, loaded by code or chosen through the
 * look-up, which ends in the same load.
 */
#include "assessment/clsBusinessClass.h"

#include "assessment/CardRecords.h"
#include "assessment/modLookup.h"
#include "core/mdlMain.h"
#include "platform/base/AppError.h"

void clsBusinessClass::clear() {
    Code.clear();
    Description.clear();
}

bool clsBusinessClass::LoadBusinessClass(const QString& code) {
    // The class already held is not read again, so changes made to its row meanwhile don't show.
    if (code == Code) return true;
    if (code.isEmpty()) {
        clear();
        return true;
    }
    try {
        const std::optional<assessment::BusinessClassRow> row =
            assessment::LoadBusinessClassRow(mdlMain::Db(), code);
        if (!row) {
            clear();
            return false;
        }
        Code = row->code;
        Description = row->description;
        return true;
    } catch (const AppError&) {
        // A failed read keeps the class held before, whereas an unknown code empties it.
        return false;
    }
}

bool clsBusinessClass::SearchBusinessClass(const QString& searchText) {
    const QString chosen = modLookup::Lookup(assessment::kLookupBusinessClass, searchText);
    if (chosen.isEmpty()) return false;
    return LoadBusinessClass(chosen);
}
