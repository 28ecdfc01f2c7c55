/*
 * Reads typed figures by matching the whole text against a strict pattern before converting it, so
 * other text gives no figure. PercentFigure takes off its sign and leaves the rest to PlainFigure.
 */
#include "platform/base/PlainFigure.h"

#include <QRegularExpression>

namespace vb {

QString WithoutGrouping(const QString& text) {
    static const QRegularExpression grouped(QStringLiteral("^[0-9]{1,3}(,[0-9]{3})+(\\.[0-9]*)?$"));
    if (!grouped.match(text).hasMatch()) return text;
    return QString(text).remove(QLatin1Char(','));
}

std::optional<double> PlainFigure(const QString& text) {
    static const QRegularExpression plain(QStringLiteral("^([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    const QString figure = WithoutGrouping(text.trimmed());
    if (!plain.match(figure).hasMatch()) return std::nullopt;
    return figure.toDouble();
}

std::optional<double> PercentFigure(const QString& text) {
    QString figure = text.trimmed();
    // Only one sign is taken off: "5%%" leaves "5%", which PlainFigure refuses.
    if (figure.endsWith(QLatin1Char('%'))) figure.chop(1);
    if (figure.trimmed().isEmpty()) return 0.0;
    return PlainFigure(figure);
}

}  // namespace vb
