/*
 * Loads a shared library on construction and keeps the reason for a failure as text, which check()
 * later throws as an AppError with an empty source.
 */
#include "platform/base/SystemLibrary.h"

#include "platform/base/AppError.h"

SystemLibrary::SystemLibrary(const QString& name, int version, const QString& package)
    : library_(name, version) {
    if (!library_.load())
        failure_ = QStringLiteral("The library lib%1 cannot be loaded (install the Debian package %2): %3")
                       .arg(name, package, library_.errorString());
}

void SystemLibrary::check() const {
    if (!failure_.isEmpty()) throw AppError(QString(), failure_);
}
