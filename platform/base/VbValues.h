#pragma once

// Visual Basic 6 value handling: the conversions, rounding and text forms the
// original program relied on, reproduced so that every amount, quantity and
// date prints and compares exactly as it did.  The original ran on Windows in
// English (United States); these functions always behave as in that locale,
// whatever the locale of this machine.
//
// Errors are raised as AppError with VB's run-time error numbers
// (vbErrTypeMismatch, vbErrOverflow, vbErrInvalidUseOfNull, ...), so a
// handler written against Err.Number keeps working.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vb {

// ---- Text -----------------------------------------------------------------

// Remove leading and/or trailing spaces.  Only U+0020: tabs and line breaks
// stay, as in VB.
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);

// ---- Numbers from text ------------------------------------------------------

// VB's Val: reads the longest numeric prefix ("12 tablets" -> 12) and
// returns 0 when there is none.  Never throws.
double Val(const QString& text);

// VB's IsNumeric: whether CDbl would accept the value.
// True when the value holds a number of any numeric type (text never counts,
// whatever it reads).
bool IsNumberValue(const QVariant& value);

bool IsNumeric(const QString& text);
bool IsNumeric(const QVariant& value);
inline bool IsNumeric(const char* text) {
    return IsNumeric(QString::fromUtf8(text));
}

// ---- Conversions ------------------------------------------------------------
// Text is read with IsNumeric's grammar ("$1,234.50", "(12)", "&H1F").
// Text that is not a number throws vbErrTypeMismatch, a null QVariant throws
// vbErrInvalidUseOfNull, a result out of range throws vbErrOverflow.  True
// converts to -1, as in VB; a date converts to its day serial (days since
// 12/30/1899, the time as the fraction).

double CDbl(const QString& text);
double CDbl(const QVariant& value);
inline double CDbl(const char* text) {
    return CDbl(QString::fromUtf8(text));
}

// Round half to even, as VB does: CInt(2.5) = 2, CInt(3.5) = 4.
qint16 CInt(double value);
qint16 CInt(const QString& text);
qint16 CInt(const QVariant& value);
inline qint16 CInt(const char* text) {
    return CInt(QString::fromUtf8(text));
}

qint32 CLng(double value);
qint32 CLng(const QString& text);
qint32 CLng(const QVariant& value);
inline qint32 CLng(const char* text) {
    return CLng(QString::fromUtf8(text));
}

// Non-zero numbers are true; text may be "True"/"False" in any case, or a number.
bool CBool(const QVariant& value);

// Currency: rounded half to even at 4 decimals; overflow beyond
// +-922,337,203,685,477.5807.
double CCur(double value);
double CCur(const QString& text);
double CCur(const QVariant& value);
inline double CCur(const char* text) {
    return CCur(QString::fromUtf8(text));
}

// VB's Round: half to even at `digits` decimals, worked on the 15-digit
// decimal form of the value (see VbValues.cpp).  Negative digits throw
// vbErrInvalidProcedureCall.
double Round(double value, int digits = 0);

// The number that Format shows with `digits` fixed decimals ("0.00" for 2):
// halves away from zero, on the same 15-digit decimal form.  Amounts kept as
// numbers are rounded with this, so they add up exactly as the texts of a
// grid's cells always did.
double RoundFormat(double value, int digits);

// ---- Numbers to text --------------------------------------------------------

// VB's Str: " 12", "-12", " .5" (a blank for the sign of zero and positive
// numbers, no zero before the point).
QString Str(double value);
// VB's CStr and implicit number-to-string: "12", "-12", "0.5", "1E+16".
QString CStr(double value);

// VB's Format with a named format ("Fixed", "Standard", "Currency",
// "Percent", "Scientific", "General Number", "Yes/No", "True/False",
// "On/Off") or a user-defined one: 0 # . , % E+ E- "literal" \x and up to four
// sections positive;negative;zero;null.  An empty pattern gives CStr.
QString Format(double value, const QString& pattern);
// Numbers as above; numeric text is converted first and other text is
// returned as it is; dates go to FormatDate; a null value gives "" or the
// fourth section.
QString Format(const QVariant& value, const QString& pattern);

// The value as VB turns it into text: "" for null, numbers as CStr,
// True/False, dates in General Date form ("3/7/2026 2:05:00 PM").
QString NullText(const QVariant& value);

// ---- Dates --------------------------------------------------------------------

// VB's Format for dates: d dd ddd dddd ddddd dddddd w ww m mm mmm mmmm q y yy
// yyyy h hh n nn s ss ttttt c AM/PM am/pm A/P a/p AMPM, with "..." and \x
// literals, or a named format ("General Date", "Long Date", "Medium Date",
// "Short Date", "Long Time", "Medium Time", "Short Time").  Letters are not
// case-sensitive ("MM" is the month); m and mm mean minutes right after h/hh
// or right before s/ss.  An invalid QDateTime gives "".
QString FormatDate(const QDateTime& value, const QString& pattern);

// A date and time as the parts its stored text names, without a time zone:
// read and formatted without working out local time, as a report's column
// and a list's dates are on every line.
struct DateParts {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, msec = 0;
};
// FormatDate of the date and time `parts` names, as a QDateTime of them
// formats; parts that name no valid date and time give "".
QString FormatDate(const DateParts& parts, const QString& pattern);

// The text forms the program shows and stores.
QString dateText(const QDateTime& value);      // "03/07/2026"
QString dateTimeText(const QDateTime& value);  // "03/07/2026 14:05:09"
QString dateText(const DateParts& parts);
QString dateTimeText(const DateParts& parts);
QString slipDateTimeText(const QDateTime& value);  // "03/07/2026 02:05 PM"

// What the program writes where a date is "not set".
inline const QString kEmptyDate = QStringLiteral("01/01/1900");

// Reads "m/d/yyyy" with an optional time "h:mm[:ss] [AM|PM]", surrounded by
// spaces at most.  Anything else gives an invalid QDateTime.
QDateTime parseDateText(const QString& text);

// Null, blank text, an invalid date, or 1/1/1900 at midnight (as a date or
// as text in either the shown or the stored form).
bool isEmptyDate(const QVariant& value);

// The stored form, "yyyy-MM-dd HH:mm:ss"; "" for an invalid QDateTime.
QString dbDateTime(const QDateTime& value);
// A day's stored form, "yyyy-MM-dd"; "" for an invalid QDate.
QString dbDate(const QDate& value);
// The stored text of a date exactly as it is written, "yyyy-MM-dd" or
// "yyyy-MM-dd HH:mm:ss", read into `parts`; false (and `parts` untouched)
// for any other text or a date or time that does not exist.
bool readStoredText(QStringView text, DateParts* parts);
// A stored value back: a QDateTime, a QDate (midnight), or text in
// "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd" or "yyyy-MM-ddTHH:mm:ss[.zzz]".  Null
// or anything else gives an invalid QDateTime.
QDateTime fromDb(const QVariant& value);

}  // namespace vb
