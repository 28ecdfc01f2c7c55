#include "platform/base/VbValues.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/base/AppError.h"
#include "platform/base/VbDecimal_p.h"

namespace vb {

namespace detail {

namespace {

// The 15 significant digits of a magnitude from 0.001 to below 1E15 (every
// amount and quantity the program formats), as to_chars gives them: the
// binary value itself rounded to nearest, a tie to even.  The value is an
// integer times a power of two, so its digits are that integer times a
// power of five, shifted: exact in 128 bits, and a list that formats a
// figure on every row does not pay for the general conversion.  False for
// any other magnitude or number of digits.
bool quickDecimal(double magnitude, int significant, Decimal& d) {
    static constexpr double kTens[] = {1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5, 1e6,
                                       1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (significant != 15 || !(magnitude >= kTens[0] && magnitude < kTens[18])) return false;
    // The digits before the point: 10^(k-1) <= magnitude < 10^k.  The
    // doubles nearest 0.1, 0.01 and 0.001 lie above them, so the comparison
    // with them is the comparison with the powers themselves.
    int i = 1;
    while (magnitude >= kTens[i]) ++i;
    const int k = i - 3;
    const int p = 15 - k;  // 0 to 17
    int binaryExponent = 0;
    const double m = std::frexp(magnitude, &binaryExponent);
    const auto mantissa = static_cast<unsigned __int128>(std::ldexp(m, 53));
    const int shift = -(p + binaryExponent - 53);
    static constexpr auto kFives = [] {
        std::array<unsigned long long, 18> fives{};
        fives[0] = 1;
        for (std::size_t n = 1; n < fives.size(); ++n) fives[n] = fives[n - 1] * 5;
        return fives;
    }();
    const unsigned __int128 scaled = mantissa * kFives[std::size_t(p)];
    unsigned long long n;
    if (shift <= 0) {
        n = static_cast<unsigned long long>(scaled << -shift);
    } else {
        const unsigned __int128 one = 1;
        const unsigned __int128 rest = scaled & ((one << shift) - 1);
        const unsigned __int128 half = one << (shift - 1);
        n = static_cast<unsigned long long>(scaled >> shift);
        if (rest > half || (rest == half && (n & 1))) ++n;
    }
    constexpr unsigned long long kDigits15 = 1000000000000000ull;
    if (n >= kDigits15) {  // rounded up to the next power of ten
        d.digits.assign(1, '1');
        d.exponent = k + 1;
        return true;
    }
    char text[15];
    for (int at = 14; at >= 0; --at) {
        text[at] = char('0' + n % 10);
        n /= 10;
    }
    int length = 15;
    while (length > 0 && text[length - 1] == '0') --length;
    d.digits.assign(text, std::size_t(length));
    d.exponent = k;
    return true;
}

}  // namespace

Decimal toDecimal(double value, int significant) {
    Decimal d;
    if (value == 0 || !std::isfinite(value)) return d;
    d.negative = value < 0;
    if (quickDecimal(std::fabs(value), significant, d)) return d;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                   significant - 1);
    // buf holds "d.ddde+xx" (or "de+xx" for one digit).
    const char* e = std::find(buf, res.ptr, 'e');
    for (const char* p = buf; p < e; ++p)
        if (*p != '.') d.digits.push_back(*p);
    int exp10 = 0;
    const char* expStart = e + 1;
    if (expStart < res.ptr && *expStart == '+') ++expStart;
    std::from_chars(expStart, res.ptr, exp10);
    d.exponent = exp10 + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

void roundFraction(Decimal& d, int fractionDigits, Rounding mode) {
    if (d.isZero()) return;
    const long long len = static_cast<long long>(d.digits.size());
    const long long keepL = static_cast<long long>(d.exponent) + fractionDigits;
    if (keepL >= len) return;
    if (keepL < 0) {
        d.digits.clear();
        return;
    }
    const auto keep = static_cast<std::size_t>(keepL);
    const char next = d.digits[keep];
    bool up;
    if (mode == Rounding::HalfAwayFromZero || next != '5') {
        up = next >= '5';
    } else if (keep + 1 < d.digits.size()) {
        up = true;  // more than half: trailing zeros are never stored
    } else {
        const char previous = keep > 0 ? d.digits[keep - 1] : '0';
        up = (previous - '0') % 2 == 1;
    }
    d.digits.resize(keep);
    if (up) {
        std::size_t i = keep;
        while (i > 0 && d.digits[i - 1] == '9') {
            d.digits[i - 1] = '0';
            --i;
        }
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[i - 1];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

double toDouble(const Decimal& d) {
    if (d.isZero()) return 0.0;
    const std::string text =
        d.digits + 'e' +
        std::to_string(static_cast<long long>(d.exponent) - static_cast<long long>(d.digits.size()));
    double value = std::numeric_limits<double>::infinity();
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec == std::errc::result_out_of_range && d.exponent < 0) value = 0.0;
    return d.negative ? -value : value;
}

QString generalText(double value, int significant, bool leadingZero) {
    // VB's own arithmetic raises Overflow before producing these; show them
    // as the Windows runtime printed them rather than as C++ does.
    if (std::isnan(value)) return QStringLiteral("-1.#IND");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-1.#INF") : QStringLiteral("1.#INF");
    if (value == 0) return QStringLiteral("0");
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, significant);
    QString text = QString::fromLatin1(buf, res.ptr - buf);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) text[e] = u'E';
    if (!leadingZero) {
        if (text.startsWith(QLatin1String("0.")))
            text.remove(0, 1);
        else if (text.startsWith(QLatin1String("-0.")))
            text.remove(1, 1);
    }
    return text;
}

// The text of a string-like variant; false for any other kind of value.
bool textOf(const QVariant& value, QString* text) {
    switch (value.typeId()) {
        case QMetaType::QString:
            *text = value.toString();
            return true;
        case QMetaType::QByteArray:
            *text = QString::fromUtf8(value.toByteArray());
            return true;
        case QMetaType::QChar:
            *text = QString(value.toChar());
            return true;
        default:
            return false;
    }
}

bool isNull(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

bool isNumberType(int typeId) {
    switch (typeId) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return true;
        default:
            return false;
    }
}

double dateSerial(const QDateTime& value) {
    static const QDate kDayZero(1899, 12, 30);
    const double days = static_cast<double>(kDayZero.daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Before day zero VB keeps the time as a positive fraction of a negative
    // day number: -1.25 is 12/29/1899 6:00 AM.
    return days < 0 ? days - fraction : days + fraction;
}

}  // namespace detail

bool IsNumberValue(const QVariant& value) { return !value.isNull() && detail::isNumberType(value.typeId()); }

using detail::Decimal;
using detail::Rounding;

namespace {

[[noreturn]] void raise(const char* description, int number) {
    throw AppError(QString(), QString::fromLatin1(description), number);
}
[[noreturn]] void typeMismatch() {
    raise("Type mismatch", vbErrTypeMismatch);
}
[[noreturn]] void overflow() {
    raise("Overflow", vbErrOverflow);
}
[[noreturn]] void invalidUseOfNull() {
    raise("Invalid use of Null", vbErrInvalidUseOfNull);
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

int digitValue(char16_t c, int base) {
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c - u'A' + 10;
    return v < base ? v : -1;
}

bool isExponentLetter(char16_t c) {
    return c == u'e' || c == u'E' || c == u'd' || c == u'D';
}

// &H and &O literals are 16-bit Integers while they fit in four hex digits
// and 32-bit Longs while they fit in eight, so they wrap to negative values
// as VB's do: &HFFFF is -1, &H8000 is -32768, &HFFFF& is 65535.
double radixValue(quint64 v, bool forceLong) {
    if (!forceLong && v <= 0xFFFFu) return static_cast<qint16>(static_cast<quint16>(v));
    if (v <= 0xFFFFFFFFu) return static_cast<qint32>(static_cast<quint32>(v));
    return static_cast<double>(v);
}

// Val ignores blanks, tabs and line feeds wherever they are ("1 2 3" is
// 123), as the VB documentation states; carriage returns and other spaces
// end the number.
bool isValBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// Text after "&" in Val.  Only &H and &O are radix prefixes; "&" followed by
// anything else reads as 0.  More than 32 bits of digits are kept as a plain
// unsigned value rather than raising Overflow as VB would, since Val never
// throws here.
double valRadix(const QChar* p, const QChar* end) {
    while (p < end && isValBlank(p->unicode())) ++p;
    if (p == end) return 0;
    const char16_t letter = p->unicode();
    const int base = (letter == u'h' || letter == u'H') ? 16 : (letter == u'o' || letter == u'O') ? 8 : 0;
    if (base == 0) return 0;
    ++p;
    quint64 v = 0;
    double big = 0;
    bool anyDigit = false;
    bool huge = false;
    for (;; ++p) {
        while (p < end && isValBlank(p->unicode())) ++p;
        if (p == end) break;
        const int dv = digitValue(p->unicode(), base);
        if (dv < 0) break;
        anyDigit = true;
        big = big * base + dv;
        if (v > (std::numeric_limits<quint64>::max() >> 4))
            huge = true;
        else
            v = v * static_cast<quint64>(base) + static_cast<quint64>(dv);
    }
    if (!anyDigit) return 0;
    if (huge) return big;
    const bool forceLong = p < end && *p == u'&';
    return radixValue(v, forceLong);
}

enum class Parsed { Ok, NotNumeric, Overflow };

// OLE Automation's parser, which VB's IsNumeric and CDbl use, skips blanks
// of these kinds around the number and its signs.
bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

Parsed parseRadix(QStringView s, qsizetype i, double* out) {
    const qsizetype n = s.size();
    ++i;  // the '&'
    if (i >= n) return Parsed::NotNumeric;
    const char16_t letter = s[i].unicode();
    const int base = (letter == u'h' || letter == u'H') ? 16 : (letter == u'o' || letter == u'O') ? 8 : 0;
    if (base == 0) return Parsed::NotNumeric;
    ++i;
    quint64 v = 0;
    int digits = 0;
    bool tooBig = false;
    for (; i < n; ++i) {
        const int dv = digitValue(s[i].unicode(), base);
        if (dv < 0) break;
        ++digits;
        if (v > 0xFFFFFFFFu)
            tooBig = true;
        else
            v = v * static_cast<quint64>(base) + static_cast<quint64>(dv);
    }
    while (i < n && isBlank(s[i].unicode())) ++i;
    if (digits == 0 || i != n) return Parsed::NotNumeric;
    if (tooBig || v > 0xFFFFFFFFu) return Parsed::Overflow;
    *out = radixValue(v, false);
    return Parsed::Ok;
}

// The grammar of VB's IsNumeric/CDbl in English (United States):
//   blanks, one sign (+ or -, before or after the number) or parentheses
//   around it, an optional "$" before or after, digits with "," anywhere
//   after the first integer digit, one ".", an exponent E or D with an
//   optional sign and at least one digit; or &H / &O followed by digits.
// Commas are not checked against groups of three: OLE accepts "1,2,3", and so
// did the original.  A comma before the first digit is refused.
Parsed parseNumber(QStringView s, double* out) {
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && isBlank(s[i].unicode())) ++i;
    if (i < n && s[i] == u'&') return parseRadix(s, i, out);

    bool negative = false, sign = false, paren = false, parenClosed = false, currency = false;
    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (isBlank(c)) continue;
        if ((c == u'+' || c == u'-') && !sign && !paren) {
            sign = true;
            negative = c == u'-';
        } else if (c == u'(' && !paren && !sign) {
            paren = true;
            negative = true;
        } else if (c == u'$' && !currency) {
            currency = true;
        } else {
            break;
        }
    }

    std::string text;
    text.reserve(static_cast<std::size_t>(n) + 8);
    int mantissaDigits = 0;
    int intSignificant = 0;  // integer digits after leading zeros
    int fractionZeros = 0;   // zeros after the point before the first non-zero digit
    bool nonZero = false;
    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (isDigit(c)) {
            text.push_back(static_cast<char>(c));
            ++mantissaDigits;
            if (c != u'0' || nonZero) {
                nonZero = true;
                ++intSignificant;
            }
        } else if (c != u',' || mantissaDigits == 0) {
            break;
        }
    }
    if (i < n && s[i] == u'.') {
        text.push_back('.');
        for (++i; i < n && isDigit(s[i].unicode()); ++i) {
            const char16_t c = s[i].unicode();
            text.push_back(static_cast<char>(c));
            ++mantissaDigits;
            if (!nonZero) {
                if (c == u'0')
                    ++fractionZeros;
                else
                    nonZero = true;
            }
        }
    }
    if (mantissaDigits == 0) return Parsed::NotNumeric;

    long long exponent = 0;
    if (i < n && isExponentLetter(s[i].unicode())) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) {
            expNegative = s[i] == u'-';
            ++i;
        }
        int expDigits = 0;
        for (; i < n && isDigit(s[i].unicode()); ++i) {
            exponent = std::min<long long>(exponent * 10 + (s[i].unicode() - u'0'), 100000000);
            ++expDigits;
        }
        if (expDigits == 0) return Parsed::NotNumeric;
        if (expNegative) exponent = -exponent;
        text += 'e';
        text += std::to_string(exponent);
    }

    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (isBlank(c)) continue;
        if ((c == u'+' || c == u'-') && !sign && !paren) {
            sign = true;
            negative = c == u'-';
        } else if (c == u')' && paren && !parenClosed) {
            parenClosed = true;
        } else if (c == u'$' && !currency) {
            currency = true;
        } else {
            break;
        }
    }
    if (i != n || paren != parenClosed) return Parsed::NotNumeric;

    double value = 0;
    if (nonZero) {
        const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
        if (res.ec == std::errc::result_out_of_range) {
            const long long magnitude = (intSignificant > 0 ? intSignificant : -fractionZeros) + exponent;
            if (magnitude > 0) return Parsed::Overflow;
            value = 0;
        } else if (res.ec != std::errc() || !std::isfinite(value)) {
            return Parsed::Overflow;
        }
    }
    *out = negative ? -value : value;
    return Parsed::Ok;
}

double roundHalfEven(double x) {
    const double floor = std::floor(x);
    const double diff = x - floor;  // exact for every double
    if (diff > 0.5) return floor + 1;
    if (diff < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

}  // namespace

// ---- Text -----------------------------------------------------------------

QString LTrim(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ') ++i;
    return i == 0 ? text : text.mid(i);
}

QString RTrim(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == u' ') --n;
    return n == text.size() ? text : text.left(n);
}

QString Trim(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ') ++first;
    while (last > first && text.at(last - 1) == u' ') --last;
    return (first == 0 && last == text.size()) ? text : text.mid(first, last - first);
}

// ---- Numbers from text ------------------------------------------------------

// An exponent too large for a Double raises Overflow in VB; here Val gives
// 0, since callers use Val precisely to read input without an error.
double Val(const QString& text) {
    const QChar* p = text.constData();
    const QChar* const end = p + text.size();
    auto skipBlanks = [&] {
        while (p < end && isValBlank(p->unicode())) ++p;
    };
    skipBlanks();
    if (p < end && *p == u'&') return valRadix(p + 1, end);

    std::string number;
    if (p < end && (*p == u'+' || *p == u'-')) {
        if (*p == u'-') number.push_back('-');
        ++p;
    }
    bool anyDigit = false;
    bool point = false;
    for (;;) {
        skipBlanks();
        if (p == end) break;
        const char16_t c = p->unicode();
        if (isDigit(c)) {
            anyDigit = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        number.push_back(static_cast<char>(c));
        ++p;
    }
    if (!anyDigit) return 0;

    if (p < end && isExponentLetter(p->unicode())) {
        std::string exponent = "e";
        ++p;
        skipBlanks();
        if (p < end && (*p == u'+' || *p == u'-')) {
            exponent.push_back(static_cast<char>(p->unicode()));
            ++p;
        }
        bool expDigit = false;
        for (;;) {
            skipBlanks();
            if (p == end || !isDigit(p->unicode())) break;
            expDigit = true;
            exponent.push_back(static_cast<char>(p->unicode()));
            ++p;
        }
        // "12E" and "12E+" read as 12: the exponent needs a digit to count.
        if (expDigit) number += exponent;
    }

    double value = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    if (res.ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

bool IsNumeric(const QString& text) {
    double ignored = 0;
    return parseNumber(text, &ignored) == Parsed::Ok;
}

// Booleans count as numeric (IsNumeric(True) is True in VB); dates do not.
bool IsNumeric(const QVariant& value) {
    if (detail::isNull(value)) return false;
    const int type = value.typeId();
    if (type == QMetaType::Bool || detail::isNumberType(type)) return true;
    QString text;
    return detail::textOf(value, &text) && IsNumeric(text);
}

// ---- Conversions ------------------------------------------------------------

double CDbl(const QString& text) {
    double value = 0;
    switch (parseNumber(text, &value)) {
        case Parsed::Ok:
            return value;
        case Parsed::Overflow:
            overflow();
        case Parsed::NotNumeric:
            break;
    }
    typeMismatch();
}

double CDbl(const QVariant& value) {
    if (detail::isNull(value)) invalidUseOfNull();
    const int type = value.typeId();
    if (type == QMetaType::Bool) return value.toBool() ? -1.0 : 0.0;
    if (detail::isNumberType(type)) return value.toDouble();
    QString text;
    if (detail::textOf(value, &text)) return CDbl(text);
    switch (type) {
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            if (dt.isValid()) return detail::dateSerial(dt);
            break;
        }
        case QMetaType::QDate: {
            const QDate date = value.toDate();
            if (date.isValid()) return detail::dateSerial(QDateTime(date, QTime(0, 0)));
            break;
        }
        case QMetaType::QTime: {
            const QTime time = value.toTime();
            if (time.isValid()) return time.msecsSinceStartOfDay() / 86400000.0;
            break;
        }
        default:
            break;
    }
    typeMismatch();
}

qint16 CInt(double value) {
    if (std::isnan(value)) overflow();
    const double r = roundHalfEven(value);
    if (r < -32768.0 || r > 32767.0) overflow();
    return static_cast<qint16>(r);
}
qint16 CInt(const QString& text) {
    return CInt(CDbl(text));
}
qint16 CInt(const QVariant& value) {
    return CInt(CDbl(value));
}

qint32 CLng(double value) {
    if (std::isnan(value)) overflow();
    const double r = roundHalfEven(value);
    if (r < -2147483648.0 || r > 2147483647.0) overflow();
    return static_cast<qint32>(r);
}
qint32 CLng(const QString& text) {
    return CLng(CDbl(text));
}
qint32 CLng(const QVariant& value) {
    return CLng(CDbl(value));
}

// "True"/"False" are accepted with surrounding spaces; VB's own parsing of
// them is the same OLE parser that skips blanks around numbers.
bool CBool(const QVariant& value) {
    if (detail::isNull(value)) invalidUseOfNull();
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    QString text;
    if (detail::textOf(value, &text)) {
        const QString word = Trim(text);
        if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
        return CDbl(text) != 0;
    }
    return CDbl(value) != 0;
}

namespace {

// Whether rounding `value` to `digits` places gives it back: it is the
// double nearest to a decimal of at most that many places and at most 15
// digits, whose 15-digit form is that decimal again.  Most figures a save
// rounds (prices, amounts already rounded) are; they skip the decimal form.
// Zero keeps to the decimal path, which settles its sign.
bool alreadyRounded(double value, int digits) {
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    if (digits < 0 || digits > 8 || value == 0) return false;
    const double scaled = value * kPowers[digits];
    if (!(std::fabs(scaled) < 1e15)) return false;
    return std::nearbyint(scaled) == scaled && scaled / kPowers[digits] == value;
}

}  // namespace

// Round works on the value's 15-significant-digit decimal form, the same
// digits CStr shows, and rounds half to even there.  So Round(2.675, 2) is
// 2.68 (2.675 is the decimal a user typed), Round(2.665, 2) is 2.66 and
// Round(0.125, 2) is 0.12.  VB's Round may work on the binary value instead,
// where 2.675 is 2.67499999...; we could not confirm which, and chose the
// form that treats every typed price the same way Format does.
double Round(double value, int digits) {
    if (digits < 0) raise("Invalid procedure call or argument", vbErrInvalidProcedureCall);
    if (!std::isfinite(value)) return value;
    if (alreadyRounded(value, digits)) return value;
    Decimal d = detail::toDecimal(value);
    detail::roundFraction(d, std::min(digits, 400), Rounding::HalfEven);
    const double rounded = detail::toDouble(d);
    // The 15-digit form of a value next to DBL_MAX is out of range.
    return std::isfinite(rounded) ? rounded : value;
}

double RoundFormat(double value, int digits) {
    if (!std::isfinite(value)) return value;
    if (alreadyRounded(value, digits)) return value;
    Decimal d = detail::toDecimal(value);
    detail::roundFraction(d, std::clamp(digits, 0, 400), Rounding::HalfAwayFromZero);
    const double rounded = detail::toDouble(d);
    return std::isfinite(rounded) ? rounded : value;
}

// Rounded on the decimal form, as Round is (see above), so CCur(x) equals
// Round(x, 4) for every x in range.
double CCur(double value) {
    if (!std::isfinite(value)) overflow();
    const double rounded = Round(value, 4);
    if (std::fabs(rounded) > 922337203685477.5807) overflow();
    return rounded;
}
double CCur(const QString& text) {
    return CCur(CDbl(text));
}
double CCur(const QVariant& value) {
    return CCur(CDbl(value));
}

// ---- Numbers to text --------------------------------------------------------

QString Str(double value) {
    const QString text = detail::generalText(value, 15, false);
    return text.startsWith(u'-') ? text : QLatin1Char(' ') + text;
}

QString CStr(double value) {
    return detail::generalText(value, 15, true);
}

}  // namespace vb
