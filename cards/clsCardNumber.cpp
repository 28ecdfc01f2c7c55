/*
 * Keeps one registered card, identified by number and type together: a search passes both from the
 * chosen row to the load, which fills or empties number, holder and type as one.
 */
#include "cards/clsCardNumber.h"

#include "core/mdlMain.h"
#include "cards/CardRecords.h"
#include "cards/modLookup.h"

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
    // The number alone decides: a type given with an empty number is ignored, and clear drops the
    // old type with the card.
    if (number.isEmpty()) {
        clear();
        return true;
    }
    return modLookup::LoadRow([&] { return assessment::LoadCardInfo(mdlMain::Db(), number, cardTypeId); },
                              [this](const assessment::CardRow& row) {
                                  Code = row.code;
                                  Description = row.description;
                                  CardTypeID = row.cardTypeId;
                                  CardTypeName = row.cardTypeName;
                              },
                              [this] { clear(); });
}

bool clsCardNumber::SearchCardType(const QString& searchText) {
    QString cardTypeId;
    const QString chosen = modLookup::Lookup(assessment::kLookupCardNumber, searchText, &cardTypeId);
    // Tested before the type is used, since a cancelled look-up can still hand back the type of an
    // earlier one.
    if (chosen.isEmpty()) return false;
    return LoadCardNum(chosen, cardTypeId);
}
