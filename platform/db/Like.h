#pragma once

#include <QString>

namespace db {

// LIKE patterns made from typed text, in which the text's own "%" and "_"
// (and the escape character) match themselves.  Statements that use them
// say ESCAPE '\' after each LIKE:  "upper(Name) LIKE upper(?) ESCAPE '\'".
inline QString likeEscaped(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    t.replace(QLatin1Char('%'), QLatin1String("\\%"));
    t.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return t;
}
// Values that begin with the text.
inline QString likePrefix(const QString& text) {
    return likeEscaped(text) + QLatin1Char('%');
}
// Values that hold the text anywhere.
inline QString likeContains(const QString& text) {
    return QLatin1Char('%') + likeEscaped(text) + QLatin1Char('%');
}

}  // namespace db
