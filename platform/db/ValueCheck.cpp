#include "platform/db/ValueCheck.h"

#include <QReadWriteLock>
#include <cmath>

#include "platform/base/AppError.h"

namespace db {

namespace {

QReadWriteLock& columnsLock() {
    static QReadWriteLock lock;
    return lock;
}

// The declared columns by table (in small letters); each table's columns
// under their declared names and in small letters, so that a check naming
// a column as the schema does finds it without making a key.
QHash<QString, QHash<QString, ColumnShape>>& tables() {
    static QHash<QString, QHash<QString, ColumnShape>> declared;
    return declared;
}

// Whether a figure fits each kind of column, either way, and how the
// message names the limit.  NUMERIC(19,4) keeps 15 digits before the point.
bool fits(ColumnKind kind, double size) {
    switch (kind) {
        case ColumnKind::Integer:
            return size <= std::numeric_limits<qint32>::max();
        case ColumnKind::SmallInt:
            return size <= std::numeric_limits<qint16>::max();
        case ColumnKind::BigInt:
            return size < 9.2e18;
        case ColumnKind::Money:
            return size < 1e15;
        default:
            return true;
    }
}

QString limitText(ColumnKind kind) {
    switch (kind) {
        case ColumnKind::Integer:
            return QString::number(std::numeric_limits<qint32>::max());
        case ColumnKind::SmallInt:
            return QString::number(std::numeric_limits<qint16>::max());
        case ColumnKind::BigInt:
            return QStringLiteral("9200000000000000000");
        default:
            return QStringLiteral("999999999999999.9999");
    }
}

// A figure as the messages write it; a zero is written 0, whatever its sign.
QString figureText(double value) {
    return QString::number(value == 0 ? 0.0 : value, 'g', 15);
}

[[noreturn]] void refuse(const QString& field, const QString& why) {
    throw AppError(QString(), QStringLiteral("The %1 cannot be saved: %2").arg(field, why));
}

[[noreturn]] void undeclared(const QString& table, const QString& column) {
    throw AppError(QString(), QStringLiteral("The column %1.%2 is not declared.").arg(table, column));
}

}  // namespace

void declareColumn(const QString& table, const QString& column, ColumnShape shape) {
    QWriteLocker lock(&columnsLock());
    QHash<QString, ColumnShape>& columns = tables()[table.toLower()];
    columns.insert(column, shape);
    columns.insert(column.toLower(), shape);
}

ColumnShape declaredColumn(const QString& table, const QString& column) {
    QReadLocker lock(&columnsLock());
    const auto t = tables().constFind(table.toLower());
    if (t != tables().constEnd()) {
        const auto c = t->constFind(column.toLower());
        if (c != t->constEnd()) return *c;
    }
    undeclared(table, column);
}

QStringList declaredTables(const QString& database) {
    const QString prefix = database.toLower() + QLatin1Char('.');
    QStringList names;
    QReadLocker lock(&columnsLock());
    for (auto it = tables().constBegin(); it != tables().constEnd(); ++it)
        if (it.key().startsWith(prefix)) names << it.key().mid(prefix.size());
    names.sort();
    return names;
}

ValueCheck::ValueCheck(const QString& table) : table_(table) {
    QReadLocker lock(&columnsLock());
    const auto it = tables().constFind(table.toLower());
    if (it == tables().constEnd())
        throw AppError(QString(), QStringLiteral("The table %1 is not declared.").arg(table));
    columns_ = *it;
}

ColumnShape ValueCheck::shape(const QString& column) const {
    auto it = columns_.constFind(column);
    if (it == columns_.constEnd()) it = columns_.constFind(column.toLower());
    if (it == columns_.constEnd()) undeclared(table_, column);
    return *it;
}

const ValueCheck& ValueCheck::number(const QString& field, const QString& column, double value,
                                     Sign sign) const {
    return number(field, column, value, Bounds{0, std::numeric_limits<double>::infinity(), sign});
}

void checkFigure(const QString& field, double value, const Bounds& bounds) {
    if (std::isnan(value)) refuse(field, QStringLiteral("it is not a number (NaN)."));
    if (std::isinf(value))
        refuse(field, QStringLiteral("it is infinite (%1).")
                          .arg(value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf")));
    if (bounds.sign == Sign::NotNegative && value < 0)
        refuse(field, QStringLiteral("it is below zero (%1).").arg(figureText(value)));
    if (bounds.orZero && value == 0) return;
    const double size = std::fabs(value);
    if (size < bounds.least)
        refuse(field, QStringLiteral("%1 is less than it may be (at least %2%3).")
                          .arg(figureText(value), figureText(bounds.least),
                               bounds.orZero ? QStringLiteral(", or 0") : QString()));
    if (size > bounds.most)
        refuse(field, QStringLiteral("%1 is more than it may be (at most %2).")
                          .arg(figureText(value), figureText(bounds.most)));
}

const ValueCheck& ValueCheck::number(const QString& field, const QString& column, double value,
                                     const Bounds& bounds) const {
    const ColumnShape s = shape(column);
    checkFigure(field, value, bounds);
    if (!fits(s.kind, std::fabs(value)))
        refuse(field, QStringLiteral("%1 is more than it can hold (at most %2).")
                          .arg(figureText(value), limitText(s.kind)));
    return *this;
}

const ValueCheck& ValueCheck::text(const QString& field, const QString& column, const QString& value) const {
    const ColumnShape s = shape(column);
    // A NUL would cut the text on its way to the database; it is named,
    // never shown.
    if (value.contains(QChar(u'\0')))
        refuse(field, QStringLiteral("it holds a character that cannot be stored (a NUL character)."));
    if (s.kind != ColumnKind::Text || s.size <= 0) return *this;
    // Blanks at the end are not kept (PostgreSQL drops them beyond the
    // size), so they do not count.
    qsizetype end = value.size();
    while (end > 0 && value.at(end - 1) == QLatin1Char(' ')) --end;
    // Characters, not UTF-16 units: only a text with more units than the
    // size may hold too many.
    if (end <= s.size) return *this;
    const qsizetype length = QStringView(value).left(end).toUcs4().size();
    if (length > s.size)
        refuse(field, QStringLiteral("%1 is %2 characters long; it can hold at most %3.")
                          .arg(quoteTyped(value.left(end)))
                          .arg(length)
                          .arg(s.size));
    return *this;
}

}  // namespace db
