#include "posting/EntryShellRules.h"

namespace posting {

bool PriceOverrideAllowed(const QString& clientName, bool allowPriceChange, const QString& itemCode) {
    if (clientName == QLatin1String("NQBTZ")) return itemCode == QLatin1String("14004");
    return allowPriceChange;
}

quint32 NextVipColour(quint32 colour) {
    switch (colour) {
        case 0xC0C0FF:
            return 0xFF;
        case 0xFF:
            return 0xC0;
        case 0xC0:
            return 0x80;
        default:
            return 0xC0C0FF;
    }
}

}  // namespace posting
