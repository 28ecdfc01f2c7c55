#include "platform/base/AppError.h"

#include <utility>

AppError::AppError(QString source, QString description, int number)
    : source_(std::move(source)), description_(std::move(description)), number_(number) {
    what_ = (source_.isEmpty() ? description_ : source_ + QStringLiteral(": ") + description_).toUtf8();
}

AppError AppError::withSource(const QString& newSource) const {
    return AppError(newSource, description_, number_);
}
