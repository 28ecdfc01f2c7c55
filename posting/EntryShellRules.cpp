/*
 * Works out the shell's message text, price permission and next label colour from the arguments
 * alone, keeping no state between calls.
 */
#include "posting/EntryShellRules.h"

#include <QStringList>

namespace posting {

QString NotEnteredMessage(int line, const QString& heading, const QString& typed, bool lookup) {
    QStringList words = heading.simplified().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList whole;
    for (const QString& w : words)
        if (!w.endsWith(QLatin1Char('.'))) whole << w;
    // A heading made only of abbreviations, such as "Qty.", would lose every word, so it keeps
    // them and reads "qty."; an empty heading becomes "value".
    if (!whole.isEmpty()) words = whole;
    const QString name = words.isEmpty() ? QStringLiteral("value") : words.join(QLatin1Char(' '));
    // One arg call fills all four places at once, so a typed value containing "%4" is shown as
    // typed and not filled in turn.
    return QStringLiteral("Line %1: the %2 %3 has not been entered.  Press Enter to %4, or clear it.")
        .arg(QString::number(line), name, typed.trimmed(),
             lookup ? QStringLiteral("look it up") : QStringLiteral("enter it"));
}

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
