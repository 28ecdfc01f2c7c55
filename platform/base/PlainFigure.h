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

// The figure of a per cent written as text, as a rates box or a list of
// rates holds it ("12.50", "12.50%", " 7.00 "): blanks and one "%" after the
// figure aside, a figure as above; an empty text is none (0).  Nothing for
// any other text: Val took "1.#INF" as 1, "Infinity" as 0, "1,000" as 1 and
// "&H64" as 100, without a word.
std::optional<double> PercentFigure(const QString& text);

}  // namespace vb
