#pragma once

#include <QString>

#include "platform/base/AppError.h"

class QLineEdit;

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

// A record's load of one row, as the three records load: the row `fetch`
// reads goes to `take`; no row empties the record (`clear`); a database
// failure leaves the record as it was.  True when a row was taken.
template <class Fetch, class Take, class Clear>
bool LoadRow(Fetch&& fetch, Take&& take, Clear&& clear) {
    try {
        const auto row = fetch();
        if (!row) {
            clear();
            return false;
        }
        take(*row);
        return true;
    } catch (const AppError&) {
        return false;
    }
}

// The card-type look-up of a dialog: the type that `typeId` names (a
// number or the start of a name) looked up; when one is chosen, its number
// goes into `typeId` and its name into `typeName`, otherwise both stay.
bool LookUpCardType(QLineEdit* typeId, QLineEdit* typeName);

}  // namespace modLookup
