#pragma once

// The pre-numbered assessment series as the pharmacist corrects it: a typed
// number read as "PH" and eight digits, the check that no saved assessment
// carries it, and the counter set to it.

#include <QString>
#include <QVariantList>
#include <optional>

namespace db {
class Connection;
}

namespace assessment {

// A typed assessment number in the form the slips carry: every "PH" and
// the blanks around the rest taken out, what is left must be digits; those are read as a number
// and written back as "PH" and eight digits (padded with zeros, or the
// last eight of a longer number).  Nothing when anything else is left (an
// empty text, "PH" alone, letters, a sign or a decimal point).
std::optional<QString> NormaliseSlipNumber(const QString& typed);

// The counter value a normalised number stands for ("PH00000057" is 57).
qint64 SlipCounterValue(const QString& normalised);

// Whether a saved assessment of the pharmacy carries the number.  A number
// of "PH" and digits is one number whatever its zeros: the automatic series
// stores "PH57", the pre-numbered one "PH00000057", and both are the same
// slip.  Any other text is compared as it is.
bool CheckSlipExists(db::Connection& connection, const QString& number);
// The same look-up as a statement and its values, for a save that reads it
// with its other reads or checks it with its writes: a row when the number
// is carried.
const QString& SlipFoundSql();
QVariantList SlipFoundValues(const QString& number);

// Sets the next number of the pre-numbered series (the counter row is made
// when the hospital has none yet).
void UpdateRefNum(db::Connection& connection, qint64 next);

}  // namespace assessment
