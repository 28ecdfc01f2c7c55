#include "platform/reports/ReportValues.h"

#include <QRegularExpression>
#include <QStringView>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"

namespace reports {

namespace {

bool isNumericType(const QVariant& v) {
    return vb::IsNumberValue(v);
}

}  // namespace

QVariant emptyParameterValue(ParamType type) {
    switch (type) {
        case ParamType::Text:
            return QString();
        case ParamType::Number:
            return 0.0;
        case ParamType::Integer:
            return QVariant::fromValue<qint16>(0);
        case ParamType::Date:
            // A null that still carries the QDateTime type, the same value toParameterValue gives
            // for blank date text.
            return QVariant(QMetaType(QMetaType::QDateTime));
    }
    return QVariant();
}

// A blank date is accepted yet comes back null, as a refusal does, so a caller must tell the two
// apart by whether *why is empty, not by isNull().
QVariant toParameterValue(ParamType type, const QVariant& value, QString* why) {
    why->clear();
    const bool isText = value.typeId() == QMetaType::QString;
    switch (type) {
        case ParamType::Text:
            // Tested ahead of the types, so a null of whatever type becomes empty text.
            if (value.isNull()) return QString();
            if (isText) return value.toString();
            if (isNumericType(value)) return vb::CStr(value.toDouble());
            if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
                return vb::dateText(vb::fromDb(value));
            *why = QStringLiteral("not a text");
            return QVariant();
        case ParamType::Number:
            if (isNumericType(value)) return value.toDouble();
            if (isText && vb::IsNumeric(value.toString())) return vb::CDbl(value.toString());
            *why = QStringLiteral("not a number");
            return QVariant();
        case ParamType::Integer: {
            double d = 0;
            if (isNumericType(value))
                d = value.toDouble();
            else if (isText && vb::IsNumeric(value.toString()))
                d = vb::CDbl(value.toString());
            else {
                *why = QStringLiteral("not a whole number");
                return QVariant();
            }
            // The range is tested before the cast because converting a double outside qint16 is
            // undefined. 2.5 fails against its floor of 2, and 32768 fails the upper bound; NaN
            // fails the first test, since it never equals itself, and infinity fails the bounds.
            if (d != std::floor(d) || d < std::numeric_limits<qint16>::min() ||
                d > std::numeric_limits<qint16>::max()) {
                *why = QStringLiteral("not a whole number from -32768 to 32767");
                return QVariant();
            }
            return QVariant::fromValue<qint16>(qint16(d));
        }
        case ParamType::Date: {
            if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate) {
                const QDateTime dt = vb::fromDb(value);
                // An invalid date drops out of the branches to the refusal below.
                if (dt.isValid()) return dt;
            } else if (isText) {
                QString text = value.toString().trimmed();
                if (text.isEmpty()) return QVariant(QMetaType(QMetaType::QDateTime));
                // One digit before the first colon is enough: in "23:59:59.99" the match starts at
                // the 3, and only ".99" is cut. The seconds are never rounded up, which could move
                // the time into the next day.
                static const QRegularExpression fraction(QStringLiteral("(\\d:\\d\\d:\\d\\d)\\.\\d+"));
                text.replace(fraction, QStringLiteral("\\1"));
                const QDateTime dt = vb::parseDateText(text);
                if (dt.isValid()) return dt;
            }
            *why = QStringLiteral("not a date in the form mm/dd/yyyy");
            return QVariant();
        }
    }
    return QVariant();
}

// When the answer is false, *number is left as it was.
bool plainDecimal(QStringView text, double* number) {
    // Both read a decimal to the nearest double, so they agree; this one
    // without the locale's look at the text, on every summed line of a
    // report on PostgreSQL.
    constexpr qsizetype kLongest = 40;
    const qsizetype n = text.size();
    if (n == 0 || n > kLongest) return false;
    char digits[kLongest];
    qsizetype point = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'.' && point < 0)
            point = i;
        else if (!(c >= u'0' && c <= u'9') && !(c == u'-' && i == 0))
            return false;
        // Only digits, a point or a leading minus get this far, so narrowing to char loses
        // nothing.
        digits[i] = char(c);
    }
    // A figure on either side of the point.
    const qsizetype first = text[0] == u'-' ? 1 : 0;
    // Refuses ".5" and "-.5" (point equals first), "5." (point is n - 1) and a lone "-" (first
    // equals n). Without a point, -1 matches neither place.
    if (point == first || point == n - 1 || first == n) return false;
    const auto [end, error] = std::from_chars(digits, digits + n, *number);
    return error == std::errc() && end == digits + n;
}

bool isNumber(const QVariant& value) {
    if (isNumericType(value)) return true;
    if (value.typeId() == QMetaType::QString) {
        double d = 0;
        if (plainDecimal(*static_cast<const QString*>(value.constData()), &d)) return true;
        bool ok = false;
        value.toString().toDouble(&ok);
        return ok;
    }
    return false;
}

double numberOf(const QVariant& value) {
    if (value.isNull()) return 0;
    if (isNumericType(value)) return value.toDouble();
    double d = 0;
    if (value.typeId() == QMetaType::QString &&
        plainDecimal(*static_cast<const QString*>(value.constData()), &d))
        return d;
    bool ok = false;
    d = value.toString().toDouble(&ok);
    // Text that is no number adds nothing to a sum.
    return ok ? d : 0;
}

QString displayText(const QVariant& value, const QString& format) {
    if (value.isNull()) return format.isEmpty() ? QString() : vb::Format(value, format);
    // A date, or its stored parts: with the format, else the date with the
    // time when it is not midnight.
    const auto shownDate = [&format](const auto& date, bool midnight) {
        if (!format.isEmpty()) return vb::FormatDate(date, format);
        return midnight ? vb::dateText(date) : vb::dateTimeText(date);
    };
    const int type = value.typeId();
    if (type == QMetaType::QDateTime || type == QMetaType::QDate) {
        const QDateTime date = vb::fromDb(value);
        // An invalid date shows as empty text, even with a format.
        return date.isValid() ? shownDate(date, date.time() == QTime(0, 0)) : QString();
    }
    if (type != QMetaType::QString && isNumericType(value)) {
        if (type == QMetaType::Short)
            return format.isEmpty() ? vb::CStr(value.toInt()) : vb::Format(value.toDouble(), format);
        return format.isEmpty() ? vb::CStr(value.toDouble()) : vb::Format(value.toDouble(), format);
    }
    const QString text = value.toString();
    // A date stored as text is shown as the date and time it says, without
    // a time zone: working out the local time of every line of a report
    // would cost more than the rest of its layout.
    vb::DateParts stored;
    // Dates are tried before numbers, so a stored date is never passed on to the number
    // formatting.
    if (type == QMetaType::QString && vb::readStoredText(text, &stored))
        return shownDate(stored, stored.hour == 0 && stored.minute == 0 && stored.second == 0);
    // Without a format, "1234.5000" keeps its trailing zeros. LineMaker relies on this when it
    // prints such text directly.
    if (format.isEmpty()) return text;
    // PostgreSQL hands NUMERIC columns back as text; format them as numbers.
    double d = 0;
    // The format sees only the double, so "12.5" and "12.50" print alike; LineMaker needs that, as
    // it keeps one text for each figure.
    if (plainDecimal(text, &d)) return vb::Format(d, format);
    bool ok = false;
    d = text.toDouble(&ok);
    if (ok) return vb::Format(d, format);
    return vb::Format(QVariant(text), format);
}

}  // namespace reports
