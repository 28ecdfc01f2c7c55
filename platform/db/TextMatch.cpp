/*
 * Builds SQL fragments around column names, while the typed text travels apart as a bound value,
 * escaped first when it becomes a LIKE pattern.
 */
#include "platform/db/TextMatch.h"

#include "platform/db/Connection.h"

namespace db {

namespace {

// What the LIKE statements name with ESCAPE '\'.
QString escaped(const QString& typed) {
    QString t = typed;
    // The backslash goes first: done later, it would double those added for the wildcards. So 5%_a
    // becomes 5\%\_a.
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    t.replace(QLatin1Char('%'), QLatin1String("\\%"));
    t.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return t;
}

}  // namespace

QString codeKey(const QString& column) {
    return QStringLiteral("upper(rtrim(%1))").arg(column);
}

QString codeEquals(const QString& column) {
    // The database folds both sides itself, so column and typed code follow one rule for letter
    // case.
    return codeKey(column) + QStringLiteral(" = upper(rtrim(?))");
}

QString storedCode(const QVariant& stored) {
    if (stored.isNull()) return QString();
    QString code = stored.toString();
    // Only blanks at the end go: " A1  " becomes " A1", and all blanks become "".
    qsizetype end = code.size();
    while (end > 0 && code.at(end - 1) == QLatin1Char(' ')) --end;
    code.truncate(end);
    return code;
}

QString startsWith(const Dialect& dialect, const QString& column) {
    return dialect.likeIgnoringCase(column);
}

QString contains(const Dialect& dialect, const QString& column) {
    return dialect.likeIgnoringCase(column);
}

QString prefixPattern(const QString& typed) {
    return escaped(typed) + QLatin1Char('%');
}

QString containsPattern(const QString& typed) {
    return QLatin1Char('%') + escaped(typed) + QLatin1Char('%');
}

QString prefixKey(const Dialect& dialect, const QString& column) {
    return dialect.prefixKey(column);
}

QString prefixOrder(const Dialect& dialect, const QString& column) {
    // Must stay the index's own expression, or the sort no longer follows the index.
    return dialect.prefixKey(column);
}

}  // namespace db
