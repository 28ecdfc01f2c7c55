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
// The database's storage failed (a disk full, a folder or file that cannot
// be written, a damaged file); the description says in plain words which
// folder or file and what to do, the database's own text only as a detail.
inline constexpr int dbErrStorage = -2147467260;
// Another workstation held what the statement needed past the bound of a
// wait (on PostgreSQL a row or a table locked by its save, past
// Connection::kLockWaitSeconds; on SQLite the data folder's files, past the
// save's or the statement's bound), and the statement was given up: nothing
// of the save it belonged to was kept, and it is not run again by itself;
// the description says so in plain words, with what was held and, where it
// can be told, who holds it and what frees it.
inline constexpr int dbErrHeld = -2147467264;
// Too many wrong passwords were typed for the employee, who must wait before
// the password is checked again; the description says so and for how long.
inline constexpr int dbErrTooManyTries = -2147467261;
// A password check got no answer from the database (it did not answer in
// time, or refused); the description says so in plain words, without the
// database's own text.
inline constexpr int dbErrPasswordUnchecked = -2147467262;
// Another workstation got to the waiting work a save meant to take (served
// the request, issued the day's dose, confirmed the memo, took the receipt's
// items back) before this save claimed it: the save was rolled back whole
// and nothing of it was posted or printed; the description says in plain
// words what was already done ("Request R1 was already served under charge
// slip 0012101.").  The screen shows it and then what is left to do.
inline constexpr int dbErrWorkTaken = -2147467263;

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

// A value the user typed as a message quotes it: its first 40 characters in
// double quotes, and "..." when there is more (a name pasted ten thousand
// characters long is not repeated back).
QString quoteTyped(const QString& typed);

// The refusal of a day typed or passed in a form that is not "mm/dd/yyyy":
// "The cash report date "13/45/2026" is not a date (mm/dd/yyyy)."
QString notADateMessage(const QString& field, const QString& typed);
