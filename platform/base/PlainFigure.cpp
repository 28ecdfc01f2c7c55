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

}  // namespace vb
