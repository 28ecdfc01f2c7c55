#pragma once

// The drug catalogue's search as a save's logic takes it (posting::FindPrices):
// the screen's drug record searches the code and, when it finds the item,
// hands on its selling prices.  The record keeps the item found as its
// current one, as a search of the screen's own would.  And its look-up of a
// slip's items at a location (posting::ItemsFound), which leaves the current
// item alone.

#include <optional>

#include "platform/libraries/DrugCatalog.h"
#include "posting/ChargeSlipPosting.h"

namespace posting {

// Searches at the location, or where the record searches by default when
// none is given.
inline FindPrices CatalogueSearch(DrugRecord& drug, const std::optional<QString>& location = std::nullopt) {
    return [&drug, location](const QString& code) -> std::optional<CataloguePrices> {
        if (!(location ? drug.SearchDrug(code, *location) : drug.SearchDrug(code))) return std::nullopt;
        return CataloguePrices{drug.Invent.SellingPriceIn, drug.Invent.SellingPriceOut};
    };
}

// All the codes at once at the location (DrugRecord::SearchDrugsLater),
// asked with the save's other reads; the current item is left alone.
inline FindAllPrices CatalogueAllPrices(DrugRecord& drug, const QString& location) {
    return [&drug, location](const QStringList& codes) -> Later<QHash<QString, CataloguePrices>> {
        const auto found = drug.SearchDrugsLater(codes, location);
        return [found] {
            QHash<QString, posting::CataloguePrices> prices;
            const QHash<QString, DrugRecord::FoundDrug> drugs = found();
            for (auto f = drugs.cbegin(); f != drugs.cend(); ++f)
                prices.insert(f.key(), posting::CataloguePrices{f->SellingPriceIn, f->SellingPriceOut});
            return prices;
        };
    };
}

inline ItemsFound CatalogueItems(DrugRecord& drug, const QString& location) {
    return [&drug, location](const QStringList& codes) -> Later<QSet<QString>> {
        return drug.ItemsAtLater(codes, location);
    };
}

}  // namespace posting
