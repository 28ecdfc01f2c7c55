#pragma once

// A figure as a person writes one: digits, perhaps grouped in threes by
// commas before the point ("1,000.00", as the program shows money), and at
// most one decimal point.  VB's readers take much more ("&H7FFFFFFF",
// "1e3", "$5", "1,2,3", "12-") and read it as some figure without a word;
// where a typed or pasted figure must mean what it says, it is read here.

#include <QString>
#include <optional>

namespace vb {

// The text without its commas when they group the digits before the point
// in threes ("1,000.00" gives "1000.00"); the text as it stands otherwise.
QString WithoutGrouping(const QString& text);

// The figure a text stands for, blanks and line breaks around it aside;
// nothing when it is not written as above (an empty text included).
std::optional<double> PlainFigure(const QString& text);

}  // namespace vb
