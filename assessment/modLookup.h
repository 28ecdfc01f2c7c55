#pragma once

#include <QString>

// The look-up the card and business-class records share.
namespace modLookup {

// The key chosen in the last look-up; empty when nothing was chosen.
extern QString gLookupResult;

// Looks `searchText` up in the look-up window of that kind (frmLookup):
// a text that finds one row is taken at once, without showing the window;
// otherwise the window is shown until the pharmacist selects a row or
// cancels.  Answers gLookupResult; for a card, `cardTypeId` receives the
// type of the card chosen.
QString Lookup(qint16 lookupType, const QString& searchText, QString* cardTypeId = nullptr);

}  // namespace modLookup
