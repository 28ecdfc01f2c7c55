#pragma once

// The refusal the cash screens show when the item picked for a line was set
// to inactive: "<name> <description> was set to inactive."

#include <QString>

#include "records/clsDrugInfo.h"

namespace cashsales {

inline QString inactiveText(const clsDrugInfo& d) {
    return d.DrugName + QLatin1Char(' ') + d.Description + QStringLiteral(" was set to inactive.");
}

}  // namespace cashsales
