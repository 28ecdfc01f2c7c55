/*
 * Holds one discount card with its type, loaded by number and type together or chosen through the
 * look-up, which ends in the same load.
 */
#include "assessment/clsCardNumber.h"

#include "assessment/CardRecords.h"
#include "assessment/modLookup.h"
#include "core/mdlMain.h"
#include "platform/base/AppError.h"

void clsCardNumber::clear() {
    Code.clear();
    Description.clear();
    CardTypeID.clear();
    CardTypeName.clear();
}

bool clsCardNumber::LoadCardNum(const QString& number, const QString& cardTypeId) {
    // One number may be registered under several types: the card loaded is
    // the one asked for only when its type is too.
    if (!number.isEmpty() && number == Code && cardTypeId == CardTypeID) return true;
    // An empty number is a valid request for no card, so it empties the fields and succeeds.
    if (number.isEmpty()) {
        clear();
        return true;
    }
    try {
        const std::optional<assessment::CardRow> row =
            assessment::LoadCardInfo(mdlMain::Db(), number, cardTypeId);
        if (!row) {
            clear();
            return false;
        }
        Code = row->code;
        Description = row->description;
        CardTypeID = row->cardTypeId;
        CardTypeName = row->cardTypeName;
        return true;
    } catch (const AppError&) {
        // A failed read keeps the card held before, whereas a card not found empties it; both
        // answer false.
        return false;
    }
}

bool clsCardNumber::SearchCardType(const QString& searchText) {
    QString cardTypeId;
    // The look-up also hands back the type, because the number alone may not single out a card.
    const QString chosen = modLookup::Lookup(assessment::kLookupCardNumber, searchText, &cardTypeId);
    if (chosen.isEmpty()) return false;
    return LoadCardNum(chosen, cardTypeId);
}
