/*
 * Collects rows one at a time and turns them into a table for a FROM clause, with the values to
 * bind to its marks. The dialect given at construction decides the form kept: on PostgreSQL
 * append() writes each value into its column's growing array text, on SQLite it adds the values to
 * one flat list. from() then writes the SQL and params() gives the values for it. Both belong
 * after the last append(), since on SQLite the number of marks grows with the rows.
 */
#include "platform/db/Rows.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"

namespace db {

namespace {

QString arrayType(RowType t) {
    switch (t) {
        case RowType::Text:
            return QStringLiteral("TEXT[]");
        case RowType::Double:
            return QStringLiteral("DOUBLE PRECISION[]");
        case RowType::Integer:
            return QStringLiteral("BIGINT[]");
        case RowType::Timestamp:
            return QStringLiteral("TIMESTAMP[]");
    }
    return QStringLiteral("TEXT[]");
}

// Null as Qt's driver binds it.
bool isNull(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return true;
    switch (v.typeId()) {
        case QMetaType::QString:
            // A null QString counts as Null, while an empty one that is not null goes on as a
            // value and is written as "".
            return static_cast<const QString*>(v.constData())->isNull();
        case QMetaType::QDateTime:
            return !v.toDateTime().isValid();
        case QMetaType::QDate:
            return !v.toDate().isValid();
        default:
            return false;
    }
}

// A value's text as an element of an array: the forms Connection binds
// (dates as their stored text, a flag as 1 or 0), a figure in the fewest
// digits that read back as the same number.
QString elementText(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QString:
            return *static_cast<const QString*>(v.constData());
        case QMetaType::QDateTime: {
            // The lines of a slip mostly share one time: its text worked out
            // once (the same instant in the same kind of time).
            thread_local QDateTime lastTime;
            thread_local QString lastText;
            const QDateTime& t = *static_cast<const QDateTime*>(v.constData());
            // The same instant can read differently in another zone or offset, so the kind of time
            // must match as well as the milliseconds. A null `lastText` means nothing is kept yet.
            // Each thread has its own pair, so no lock is needed.
            const bool same =
                !lastText.isNull() && t.timeSpec() == lastTime.timeSpec() &&
                t.toMSecsSinceEpoch() == lastTime.toMSecsSinceEpoch() &&
                (t.timeSpec() != Qt::OffsetFromUTC || t.offsetFromUtc() == lastTime.offsetFromUtc()) &&
                (t.timeSpec() != Qt::TimeZone || t.timeZone() == lastTime.timeZone());
            if (!same) {
                lastText = vb::dbDateTime(t);
                lastTime = t;
            }
            return lastText;
        }
        case QMetaType::QDate:
            return vb::dbDate(v.toDate());
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::Double:
            return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        default:
            return v.toString();
    }
}

// Adds an element to an array's text: Null bare, anything else quoted, its
// quotes and backslashes escaped, so that no value changes what the array
// holds.
void appendElement(QString& array, const QVariant& v) {
    // Bare NULL is the array's Null; in quotes it would be a text of four letters.
    if (isNull(v)) {
        array += QLatin1String("NULL");
        return;
    }
    const QString text = elementText(v);
    bool plain = true;
    for (const QChar ch : text) {
        if (ch == QChar(0))
            throw AppError(QString(),
                           QStringLiteral("The text entered holds a character that cannot be stored (a "
                                          "NUL character).  Please remove it and try again."));
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('"')) plain = false;
    }
    array += QLatin1Char('"');
    // Within the quotes commas and braces are ordinary characters, so only two need escaping: 5"
    // pipe is written "5\" pipe".
    if (plain) {
        array += text;
    } else {
        for (const QChar ch : text) {
            if (ch == QLatin1Char('\\') || ch == QLatin1Char('"')) array += QLatin1Char('\\');
            array += ch;
        }
    }
    array += QLatin1Char('"');
}

}  // namespace

Rows::Rows(const Dialect& dialect, QList<RowType> types) : dialect_(dialect), types_(std::move(types)) {
    arrays_ = QList<QString>(types_.size());
}

void Rows::append(const Params& row) {
    // Checked before anything is changed, so a row of the wrong length leaves the earlier ones as
    // they were.
    if (row.size() != types_.size())
        throw AppError(QString(), QStringLiteral("A row of %1 values was given for %2 columns.")
                                      .arg(row.size())
                                      .arg(types_.size()));
    ++size_;
    if (dialect_.isSQLite()) {
        values_ << row;
        // The row's place follows its own values: with two columns, each row adds three values,
        // the second row's last being 2.
        values_ << QVariant(qint64(size_));
        return;
    }
    for (qsizetype i = 0; i < row.size(); ++i) {
        // `size_` already counts this row, so the first one gets no comma. Null adds an element
        // too, which keeps the arrays equally long and their rows aligned.
        if (size_ > 1) arrays_[i] += QLatin1Char(',');
        appendElement(arrays_[i], row.at(i));
    }
}

QString Rows::from(const QString& alias) const {
    QStringList columns;
    for (qsizetype i = 0; i < types_.size(); ++i) columns << QStringLiteral("c%1").arg(i + 1);
    if (!dialect_.isSQLite()) {
        QStringList arrays;
        for (const RowType t : types_) arrays << QStringLiteral("CAST(? AS %1)").arg(arrayType(t));
        // For a Text and a Double column: unnest(CAST(? AS TEXT[]), CAST(? AS DOUBLE PRECISION[]))
        // WITH ORDINALITY AS r(c1, c2, n).
        return QStringLiteral("unnest(%1) WITH ORDINALITY AS %2(%3, n)")
            .arg(arrays.join(QStringLiteral(", ")), alias, columns.join(QStringLiteral(", ")));
    }
    QStringList named;
    // SQLite names the columns of a VALUES list column1, column2 and so on; they are renamed here
    // to match the PostgreSQL form.
    for (qsizetype i = 0; i < types_.size(); ++i) named << QStringLiteral("column%1 AS c%1").arg(i + 1);
    named << QStringLiteral("column%1 AS n").arg(types_.size() + 1);
    const QString row = QLatin1Char('(') +
                        QStringList(types_.size() + 1, QStringLiteral("?")).join(QStringLiteral(", ")) +
                        QLatin1Char(')');
    return QStringLiteral("(SELECT %1 FROM (VALUES %2)) AS %3")
        .arg(named.join(QStringLiteral(", ")), QStringList(size_, row).join(QStringLiteral(", ")), alias);
}

Params Rows::params() const {
    if (dialect_.isSQLite()) return values_;
    Params out;
    // The braces are added to a copy, so more rows can still be appended; with no rows each value
    // is {}, an empty array.
    for (const QString& a : arrays_) out << QStringLiteral("{%1}").arg(a);
    return out;
}

}  // namespace db
