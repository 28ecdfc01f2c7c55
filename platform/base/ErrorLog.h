#pragma once

#include <QString>
#include <functional>

class AppError;

// The error log: every failure the program tells the user of is written
// here as well, with what the user is not shown: the procedure it happened
// in and its number ("frmPharma.tmrNotice_Timer: The connection to the
// hospital database was lost ... (error -2147467259)").  A line goes to the
// program's standard error, after the date and time, which the desktop
// session keeps (its journal, or ~/.xsession-errors).
void logError(const AppError& error);

// Test seam: while a handler is installed it gets each line instead.
using ErrorLogHandler = std::function<void(const QString& line)>;
void setErrorLogHandler(ErrorLogHandler handler);
