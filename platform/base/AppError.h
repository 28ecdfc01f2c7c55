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
