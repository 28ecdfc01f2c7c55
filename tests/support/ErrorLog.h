#pragma once

#include <QStringList>

#include "platform/base/ErrorLog.h"

namespace testsupport {

// Records the error log (logError) while it lives, instead of writing it.
class ErrorLog {
public:
    ErrorLog() {
        setErrorLogHandler([this](const QString& line) { lines_ << line; });
    }
    ~ErrorLog() { setErrorLogHandler({}); }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;
    const QStringList& lines() const { return lines_; }
    // Whether a line tells a failure in `source` ("source: ...").
    bool names(const QString& source) const {
        for (const QString& line : lines_)
            if (line.startsWith(source + QStringLiteral(": "))) return true;
        return false;
    }

private:
    QStringList lines_;
};

}  // namespace testsupport
