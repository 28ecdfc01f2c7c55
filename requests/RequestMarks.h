#pragma once

// The marks of the request lines that come from the item master: Medicare
// coverage (the in-patient screen colours the lines of items it does not
// cover) and the antibiotic class (bold code and description in the class's
// colour).  The marks of all lines are read with one statement, not one per
// line, and a line is looked up again only when its code changed.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "requests/RequestLine.h"

namespace db {
class Connection;
}

namespace requests {

struct ItemMarks {
    bool found = false;
    QString medicareType;     // "N" not covered by Medicare
    QString antibioticClass;  // "1" to "5"; empty for none
};
// The marks of the item codes (as stored), in one statement.  A code the
// master does not hold has no entry.
QHash<QString, ItemMarks> ItemMarksOf(db::Connection& c, const QStringList& codes);

// An item is covered by Medicare when the master holds it with a Medicare
// type other than "N"; an empty type counts as not covered.
bool IsMedicareType(bool found, const QString& medicareType);

// Marks every line whose item has a fixed charge in red; a mark once given
// stays.  (Mark_FixedPrice)
void MarkFixedPrices(QList<RequestLine>& lines);

// The Medicare marking of the in-patient screen: every line whose item (by
// its code; no code counts as not covered) is not covered gets the
// non-Medicare colour, which it keeps.  Only lines whose code changed since
// they were last looked up are asked, all in one call of `covered`, which
// answers the codes it was given that are covered.  Answers whether a line
// took the colour anew.
bool MarkNonMedicare(QList<RequestLine>& lines,
                     const std::function<QSet<QString>(const QStringList& codes)>& covered);

}  // namespace requests
