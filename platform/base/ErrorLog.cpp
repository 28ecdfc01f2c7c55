/*
 * Turns an AppError into one line of text and hands it to the installed handler or, when there is
 * none, to standard error with the local date and time in front.
 */
#include "platform/base/ErrorLog.h"

#include <QDateTime>
#include <cstdio>
#include <utility>

#include "platform/base/AppError.h"

namespace {
ErrorLogHandler& errorLogHandler() {
    static ErrorLogHandler handler;
    return handler;
}
}  // namespace

void logError(const AppError& error) {
    QString line = QString::fromUtf8(error.what());
    // Number 0 is AppError's default, so it adds nothing to the line.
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
