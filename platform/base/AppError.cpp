/*
 * Builds the texts of application errors, quoting and shortening what the user typed.
 */
#include "platform/base/AppError.h"

#include <utility>

AppError::AppError(QString source, QString description, int number)
    : source_(std::move(source)), description_(std::move(description)), number_(number) {
    // Reads the members, since the parameters have been moved from.
    what_ = (source_.isEmpty() ? description_ : source_ + QStringLiteral(": ") + description_).toUtf8();
}

AppError AppError::withSource(const QString& newSource) const {
    return AppError(newSource, description_, number_);
}

QString quoteTyped(const QString& typed) {
    constexpr int kShown = 40;
    // Counted in characters, so a pair that makes one character is never cut.
    qsizetype end = 0;
    // `end` counts UTF-16 units, `shown` characters: 41 plain letters are cut to 40, while 40
    // surrogate pairs (80 units) stay whole.
    for (int shown = 0; end < typed.size() && shown < kShown; ++shown)
        end += typed.at(end).isHighSurrogate() && end + 1 < typed.size() ? 2 : 1;
    if (end == typed.size()) return QLatin1Char('"') + typed + QLatin1Char('"');
    return QLatin1Char('"') + typed.left(end) + QStringLiteral("...\"");
}

QString notADateMessage(const QString& field, const QString& typed) {
    // Both values go in with one arg call, so a "%1" in the typed text isn't replaced.
    return QStringLiteral("The %1 %2 is not a date (mm/dd/yyyy).").arg(field, quoteTyped(typed));
}
