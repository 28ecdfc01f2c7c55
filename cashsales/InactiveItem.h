#pragma once

// The refusal the cash screens show when the item picked for a line was set
// to inactive: "<name> <description> was set to inactive."

#include <QString>

namespace cashsales {

// `Item`: the drug record of either drug library (name and description).
template <class Item>
QString inactiveText(const Item& d) {
    return d.DrugName + QLatin1Char(' ') + d.Description + QStringLiteral(" was set to inactive.");
}

}  // namespace cashsales
