/*
 * Decides what typed and pasted characters become under a box's filter. PastedText sends the
 * printable characters of a paste through EditorChar one by one, as if each were typed after those
 * already kept, so both ways of entry follow the same rules. A paste is taken whole or refused
 * with a message.
 */
#include "platform/base/TypedKeys.h"

#include "platform/base/AppError.h"
#include "platform/base/PlainFigure.h"

namespace keys {

std::optional<QChar> EditorChar(KeyFilter filter, QChar typed, const QString& textBeside) {
    switch (filter) {
        case KeyFilter::Locked:
            return std::nullopt;
        case KeyFilter::Number:
            // The code check leaves only 0 to 9, because isDigit also accepts the decimal digits
            // of other scripts.
            if (typed.isDigit() && typed.unicode() < 128) return typed;
            // One decimal point: a second one would make the quantity read short.
            if (typed == QLatin1Char('.') && !textBeside.contains(QLatin1Char('.'))) return typed;
            return std::nullopt;
        case KeyFilter::Text:
            break;
    }
    return typed.toUpper();
}

namespace {

// A character of a refused paste as the message names it.
QString charName(QChar ch) {
    if (ch == QLatin1Char(' ')) return QStringLiteral("a blank");
    if (ch == QLatin1Char('\t')) return QStringLiteral("a tab");
    if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) return QStringLiteral("a line break");
    if (!ch.isPrint()) return QStringLiteral("a control character");
    return QLatin1Char('"') + ch + QLatin1Char('"');
}

}  // namespace

PastedEntry PastedText(KeyFilter filter, const QString& pasted, const QString& textBeside, int maxLength) {
    // Made before the filter is looked at, since each refusal below begins with it.
    const QString shown = quoteTyped(pasted.trimmed());
    const auto refuse = [&shown](const QString& why) {
        return PastedEntry{QString(), shown + QStringLiteral(" was not pasted: ") + why};
    };
    if (filter == KeyFilter::Locked) return refuse(QStringLiteral("nothing can be typed here."));
    QString text = pasted.trimmed();
    if (filter == KeyFilter::Number) text = vb::WithoutGrouping(text);
    QString kept;
    for (const QChar ch : text) {
        // The text kept so far counts as beside the character, so in "1.2.3" the second point
        // finds the first and is dropped, which refuses the paste.
        const std::optional<QChar> typed =
            ch.isPrint() ? EditorChar(filter, ch, textBeside + kept) : std::nullopt;
        if (typed) {
            kept += *typed;
        } else if (filter != KeyFilter::Number) {
            return refuse(charName(ch) + QStringLiteral(" cannot be typed here."));
        } else if (ch == QLatin1Char('.')) {
            return refuse(QStringLiteral("a figure takes one decimal point only."));
        } else {
            return refuse(
                QStringLiteral("a figure takes only the digits 0 to 9 and one decimal point, not ") +
                charName(ch) + QLatin1Char('.'));
        }
    }
    // The length is measured after the grouping commas are gone: "1,000.00" counts as 7
    // characters.
    if (maxLength > 0 && textBeside.size() + kept.size() > maxLength)
        return refuse(QStringLiteral("at most %1 characters fit here.").arg(maxLength));
    return {kept, QString()};
}

}  // namespace keys
