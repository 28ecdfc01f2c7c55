#include "platform/db/ValueCheck.h"

#include <QHash>
#include <QReadWriteLock>
#include <cmath>
#include <limits>

#include "platform/base/AppError.h"

namespace db {

namespace {

QReadWriteLock& columnsLock() {
    static QReadWriteLock lock;
    return lock;
}

QHash<QString, ColumnShape>& columns() {
    static QHash<QString, ColumnShape> shapes;
    return shapes;
}

QString columnKey(const QString& table, const QString& column) {
    return (table + QLatin1Char('.') + column).toLower();
}

// Whether a figure fits each kind of column, either way, and how the
// message names the limit.  NUMERIC(19,4) keeps 15 digits before the point.
bool fits(ColumnKind kind, double value) {
    const double size = std::fabs(value);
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

QString figureText(double value) {
    return QString::number(value, 'g', 15);
}

[[noreturn]] void refuse(const QString& field, const QString& why) {
    throw AppError(QString(), QStringLiteral("The %1 cannot be saved: %2").arg(field, why));
}

}  // namespace

void declareColumn(const QString& table, const QString& column, ColumnShape shape) {
    QWriteLocker lock(&columnsLock());
    columns().insert(columnKey(table, column), shape);
}

ColumnShape declaredColumn(const QString& table, const QString& column) {
    QReadLocker lock(&columnsLock());
    const auto it = columns().constFind(columnKey(table, column));
    if (it == columns().constEnd())
        throw AppError(QString(), QStringLiteral("The column %1.%2 is not declared.").arg(table, column));
    return *it;
}

const ValueCheck& ValueCheck::number(const QString& field, const QString& column, double value,
                                     Sign sign) const {
    const ColumnShape shape = declaredColumn(table_, column);
    if (!std::isfinite(value))
        refuse(field, QStringLiteral("it is not a number (%1).").arg(figureText(value)));
    if (sign == Sign::NotNegative && value < 0)
        refuse(field, QStringLiteral("it is below zero (%1).").arg(figureText(value)));
    if (!fits(shape.kind, value))
        refuse(field, QStringLiteral("%1 is more than it can hold (at most %2).")
                          .arg(figureText(value), limitText(shape.kind)));
    return *this;
}

const ValueCheck& ValueCheck::text(const QString& field, const QString& column, const QString& value) const {
    const ColumnShape shape = declaredColumn(table_, column);
    if (shape.kind != ColumnKind::Text || shape.size <= 0) return *this;
    // Blanks at the end are not kept (PostgreSQL drops them beyond the
    // size), so they do not count.
    qsizetype end = value.size();
    while (end > 0 && value.at(end - 1) == QLatin1Char(' ')) --end;
    const qsizetype length = QStringView(value).left(end).toUcs4().size();
    if (length > shape.size)
        refuse(field, QStringLiteral("%1 is %2 characters long; it can hold at most %3.")
                          .arg(quoteTyped(value.left(end)))
                          .arg(length)
                          .arg(shape.size));
    return *this;
}

}  // namespace db
