/*
 * Loads the shared look-up form with the search inputs, and shows it only when loading has not
 * already settled on an exact match.
 */
#include "assessment/modLookup.h"

#include "assessment/frmLookup.h"

namespace modLookup {

QString gLookupResult;

QString Lookup(qint16 lookupType, const QString& searchText, QString* cardTypeId) {
    frmLookup& lookup = frmLookup::instance();
    lookup.SearchString = searchText;
    lookup.LookupType = lookupType;
    lookup.Load();
    if (lookup.blnExactMatch) {
        gLookupResult = lookup.SearchString;
        lookup.Unload();
    } else {
        ui::ShowModal(lookup);
    }
    // Read after Unload on the exact-match path, so CardTypeID must outlive it.
    if (cardTypeId) *cardTypeId = lookup.CardTypeID;
    return gLookupResult;
}

}  // namespace modLookup
