/*
 * Holds one card type, loaded by number or by search and written back with Update. The loads turn
 * a database failure into false, whereas Update lets it pass to the caller as AppError.
 */
#include "cards/clsCardType.h"

#include "core/mdlMain.h"
#include "cards/CardRecords.h"
#include "cards/modLookup.h"

void clsCardType::clear() {
    Code = 0;
    Description.clear();
}

bool clsCardType::Update() {
    db::Connection& c = ActiveConnection ? *ActiveConnection : mdlMain::Db();
    assessment::UpdateCardType(c, Code, Description, Status);
    return true;
}

bool clsCardType::LoadCardType(qint16 id) {
    if (id == Code) return true;
    if (id == 0) {
        clear();
        return true;
    }
    return modLookup::LoadRow([id] { return assessment::LoadCardTypeRow(mdlMain::Db(), id); },
                              [this](const assessment::CardTypeRow& row) {
                                  Code = row.code;
                                  Description = row.description;
                              },
                              [this] { clear(); });
}

bool clsCardType::SearchCardType(const QString& searchText) {
    const QString chosen = modLookup::Lookup(assessment::kLookupCardType, searchText);
    if (chosen.isEmpty()) return false;
    // The look-up answers with text; a key that is no whole card type ends the search here, with
    // the record as it was.
    const std::optional<qint16> id = assessment::CardTypeNumber(chosen);
    return id && LoadCardType(*id);
}
