#include "platform/base/AppError.h"

#include <QDateTime>
#include <cstdio>
#include <utility>

AppError::AppError(QString source, QString description, int number)
    : source_(std::move(source)), description_(std::move(description)), number_(number) {
    what_ = (source_.isEmpty() ? description_ : source_ + QStringLiteral(": ") + description_).toUtf8();
}

AppError AppError::withSource(const QString& newSource) const {
    return AppError(newSource, description_, number_);
}

namespace {
ErrorLogHandler& errorLogHandler() {
    static ErrorLogHandler handler;
    return handler;
}
}  // namespace

void logError(const AppError& error) {
    QString line = QString::fromUtf8(error.what());
    if (error.number() != 0) line += QStringLiteral(" (error %1)").arg(error.number());
    if (errorLogHandler()) return errorLogHandler()(line);
    std::fprintf(stderr, "%s pharmacy: %s\n",
                 qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))),
                 line.toUtf8().constData());
    std::fflush(stderr);
}

void setErrorLogHandler(ErrorLogHandler handler) {
    errorLogHandler() = std::move(handler);
}

QString quoteTyped(const QString& typed) {
    constexpr int kShown = 40;
    // Counted in characters, so a pair that makes one character is never cut.
    qsizetype end = 0;
    for (int shown = 0; end < typed.size() && shown < kShown; ++shown)
        end += typed.at(end).isHighSurrogate() && end + 1 < typed.size() ? 2 : 1;
    if (end == typed.size()) return QLatin1Char('"') + typed + QLatin1Char('"');
    return QLatin1Char('"') + typed.left(end) + QStringLiteral("...\"");
}

QString notADateMessage(const QString& field, const QString& typed) {
    return QStringLiteral("The %1 %2 is not a date (mm/dd/yyyy).").arg(field, quoteTyped(typed));
}
