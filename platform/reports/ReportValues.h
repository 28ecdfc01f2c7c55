#pragma once

// How report values are taken in and shown: the conversions behind a
// parameter field's SetCurrentValue, and the text of a value on the page.

#include <QString>
#include <QVariant>

#include "platform/reports/ReportDefinition.h"

namespace reports {

// `value` as a value of `type`; on refusal returns a null QVariant and puts
// the reason in *why.  Text takes numbers as their text; a number takes
// numeric text; an integer takes whole numbers of 16 bits; a date takes a
// date or "mm/dd/yyyy" text with an optional time (fractions of a second are
// ignored, so "03/31/2026 23:59:59.99" is the last second of the day).
// Empty text is "no date" for a date.
QVariant toParameterValue(ParamType type, const QVariant& value, QString* why);

// The value a parameter has when neither the file nor the program gives it
// one.
QVariant emptyParameterValue(ParamType type);

// A value as the page shows it: with `format` (a VB format pattern) when
// given; dates from the database (stored text or date values) are formatted
// as dates, "mm/dd/yyyy" when no format is given (with the time when it is
// not midnight).
QString displayText(const QVariant& value, const QString& format);

// A value from the database as a number (0 for null or text that is not
// a number).
double numberOf(const QVariant& value);

// True when `value` is a number or numeric text from the database.
bool isNumber(const QVariant& value);

// Numeric text in the plain form a server gives a NUMERIC column
// ("1234.5000", "-7"): its number, the double QString::toDouble reads from
// it, in *number.  False for any other text (with blanks, an exponent, a
// sign of +), which toDouble still reads.
bool plainDecimal(QStringView text, double* number);

}  // namespace reports
