#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Visual Basic run-time error numbers that the value conversions raise.  Code
// that catches AppError compares number() against these, as the original
// compared Err.Number.
inline constexpr int vbErrInvalidProcedureCall = 5;
inline constexpr int vbErrOverflow = 6;
inline constexpr int vbErrTypeMismatch = 13;
inline constexpr int vbErrInvalidUseOfNull = 94;

// Numbers the data layer gives the failures that callers tell apart, as the
// hospital's old server numbered them.
// The statement lost a deadlock or a serialization conflict with another
// workstation; the whole save may be run again (db::retryOnConflict).
inline constexpr int dbErrConflict = 1205;
// The role may not do this (a right missing, a read-only database).
inline constexpr int dbErrPermission = 229;
// The connection to the database went away; the description says whether it
// was restored.  Whatever was in progress was not completed.
inline constexpr int dbErrConnectionLost = -2147467259;

// The program's one error type.  It carries what VB's Err object carried
// (Source, Description, Number) so that the handlers can show the same
// message box the original showed.
class AppError : public std::exception {
public:
    AppError(QString source, QString description, int number = 0);

    const QString& source() const { return source_; }
    const QString& description() const { return description_; }
    int number() const { return number_; }

    // The same error raised again from another place: Err.Raise Err.Number,
    // newSource, Err.Description.
    AppError withSource(const QString& newSource) const;

    // "source: description" in UTF-8, or just the description when there is
    // no source, so that a log line never starts with ": ".
    const char* what() const noexcept override { return what_.constData(); }

private:
    QString source_;
    QString description_;
    int number_;
    QByteArray what_;
};
