// VB's Format for numbers.
//
// How a user-defined pattern is read (VB's rules, with the cases VB leaves
// open settled as noted):
// - Sections positive;negative;zero;null.  The negative section prints the
//   magnitude (it brings its own sign or parentheses); with one section, or
//   when the chosen section is empty ("0;;Zero"), the first section is used
//   and a negative value gets "-" in front of everything, literals included
//   ("-$5.00").  The zero section is used for a value that is exactly zero,
//   not for one that only rounds to zero.
// - A negative value that rounds to zero keeps its sign: Format(-0.001,
//   "0.00") is "-0.00", as in VB.  Round the value first where that must not
//   show.
// - The value is taken as its 15-significant-digit decimal form and rounded
//   half away from zero on those digits: Format(1.005, "0.00") = "1.01",
//   Format(2.5, "0") = "3".
// - Integer digits beyond the placeholders all go where the leftmost
//   placeholder is; "0" placeholders pad with zeros from the leftmost "0" to
//   the point; "#" placeholders print nothing for a leading zero, so
//   Format(0.5, "#.##") = ".5" and Format(0, "#") = "".
// - Fraction "#" placeholders drop trailing zeros; the point stays even when
//   nothing follows it: Format(1, "0.##") = "1.".
// - "," between digit placeholders groups thousands; one or more "," after
//   the last integer placeholder divide by 1000 each ("#,##0," shows
//   thousands).  A comma before any digit placeholder, or after the point, is
//   printed as it is.
// - "%" multiplies by 100 once, however many there are, and prints "%".
// - E+ E- e+ e- start an exponent; the mantissa keeps as many integer digits
//   as there are integer placeholders (VB's engineering forms such as
//   "##0.0E+0" are not reproduced).
// - Every other character is printed as it is; "..." and \x print literally
//   characters that would otherwise be placeholders.

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/base/VbDecimal_p.h"
#include "platform/base/VbValues.h"

namespace vb {

using detail::Decimal;
using detail::Rounding;

namespace {

struct Token {
    enum Kind { Literal, IntDigit, Point, FracDigit, ExpMark, ExpDigits } kind;
    QString text;  // Literal: the text; ExpMark: "E" or "e"
};

struct Section {
    std::vector<Token> tokens;
    bool empty = true;
    int intPlaceholders = 0;
    int minIntDigits = 0;
    int fracPlaceholders = 0;
    int minFracDigits = 0;
    int scale10 = 0;
    bool grouping = false;
    bool scientific = false;
    bool expPlus = false;
    int expMinDigits = 0;
    QString literalText;  // what the section prints for Null
    // Digit places (at least one before the point), grouping and a point
    // only: the money and quantity columns, written the short way.
    bool digitsOnly = false;
    bool point = false;
};

struct NumberFormat {
    std::vector<Section> sections;
};

enum class Item { Literal, Zero, Hash, Point, Comma, Percent, Exp };

struct RawItem {
    Item kind;
    QString text;
    bool expPlus = false;
};

// Splits at ';' outside quotes and escapes; VB reads at most four sections.
std::vector<QStringView> splitSections(QStringView pattern) {
    std::vector<QStringView> parts;
    qsizetype start = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (quoted) {
            if (c == u'"') quoted = false;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'\\') {
            ++i;
        } else if (c == u';') {
            parts.push_back(pattern.mid(start, i - start));
            start = i + 1;
            if (parts.size() == 3) break;
        }
    }
    parts.push_back(pattern.mid(start));
    if (parts.size() == 4) {
        // The fourth section ends at a further ';', if any.
        QStringView last = parts[3];
        quoted = false;
        for (qsizetype i = 0; i < last.size(); ++i) {
            const QChar c = last[i];
            if (quoted) {
                if (c == u'"') quoted = false;
            } else if (c == u'"') {
                quoted = true;
            } else if (c == u'\\') {
                ++i;
            } else if (c == u';') {
                parts[3] = last.left(i);
                break;
            }
        }
    }
    return parts;
}

std::vector<RawItem> lexSection(QStringView src) {
    std::vector<RawItem> items;
    auto literal = [&items](QStringView text) {
        if (!items.empty() && items.back().kind == Item::Literal)
            items.back().text += text;
        else
            items.push_back({Item::Literal, text.toString()});
    };
    bool seenPoint = false;
    bool seenExp = false;
    for (qsizetype i = 0; i < src.size(); ++i) {
        const QChar c = src[i];
        switch (c.unicode()) {
            case u'\\':
                if (i + 1 < src.size()) literal(src.mid(++i, 1));
                break;
            case u'"': {
                qsizetype close = src.indexOf(u'"', i + 1);
                if (close < 0) close = src.size();
                literal(src.mid(i + 1, close - i - 1));
                i = close;
                break;
            }
            case u'0':
                items.push_back({Item::Zero, {}});
                break;
            case u'#':
                items.push_back({Item::Hash, {}});
                break;
            case u'.':
                if (seenPoint || seenExp) {
                    literal(src.mid(i, 1));
                } else {
                    seenPoint = true;
                    items.push_back({Item::Point, {}});
                }
                break;
            case u',':
                if (seenPoint || seenExp)
                    literal(src.mid(i, 1));
                else
                    items.push_back({Item::Comma, {}});
                break;
            case u'%':
                items.push_back({Item::Percent, {}});
                break;
            case u'E':
            case u'e':
                if (!seenExp && i + 1 < src.size() && (src[i + 1] == u'+' || src[i + 1] == u'-')) {
                    seenExp = true;
                    items.push_back({Item::Exp, QString(c), src[i + 1] == u'+'});
                    ++i;
                } else {
                    literal(src.mid(i, 1));
                }
                break;
            default:
                literal(src.mid(i, 1));
                break;
        }
    }
    return items;
}

Section parseSection(QStringView src) {
    Section sec;
    sec.empty = src.isEmpty();
    const std::vector<RawItem> items = lexSection(src);

    enum class Part { Integer, Fraction, Exponent } part = Part::Integer;
    std::vector<bool> intZeros;
    std::vector<bool> fracZeros;
    bool percent = false;
    auto literal = [&sec](const QString& text) {
        sec.literalText += text;
        if (!sec.tokens.empty() && sec.tokens.back().kind == Token::Literal)
            sec.tokens.back().text += text;
        else
            sec.tokens.push_back({Token::Literal, text});
    };

    for (std::size_t i = 0; i < items.size(); ++i) {
        const RawItem& item = items[i];
        switch (item.kind) {
            case Item::Literal:
                literal(item.text);
                break;
            case Item::Zero:
            case Item::Hash: {
                const bool zero = item.kind == Item::Zero;
                if (part == Part::Integer) {
                    intZeros.push_back(zero);
                    sec.tokens.push_back({Token::IntDigit, {}});
                } else if (part == Part::Fraction) {
                    fracZeros.push_back(zero);
                    sec.tokens.push_back({Token::FracDigit, {}});
                } else {
                    if (zero) ++sec.expMinDigits;
                    if (sec.tokens.empty() || sec.tokens.back().kind != Token::ExpDigits)
                        sec.tokens.push_back({Token::ExpDigits, {}});
                }
                break;
            }
            case Item::Point:
                part = Part::Fraction;
                sec.tokens.push_back({Token::Point, {}});
                break;
            case Item::Comma: {
                std::size_t runEnd = i;
                while (runEnd < items.size() && items[runEnd].kind == Item::Comma) ++runEnd;
                const int run = static_cast<int>(runEnd - i);
                const bool before = !intZeros.empty();
                const bool after = runEnd < items.size() &&
                                   (items[runEnd].kind == Item::Zero || items[runEnd].kind == Item::Hash);
                if (!before)
                    literal(QString(run, u','));
                else if (after)
                    sec.grouping = true;
                else
                    sec.scale10 -= 3 * run;
                i = runEnd - 1;
                break;
            }
            case Item::Percent:
                if (!percent) sec.scale10 += 2;
                percent = true;
                literal(QStringLiteral("%"));
                break;
            case Item::Exp:
                part = Part::Exponent;
                sec.scientific = true;
                sec.expPlus = item.expPlus;
                sec.tokens.push_back({Token::ExpMark, item.text});
                break;
        }
    }

    sec.intPlaceholders = static_cast<int>(intZeros.size());
    for (std::size_t k = 0; k < intZeros.size(); ++k) {
        if (intZeros[k]) {
            sec.minIntDigits = static_cast<int>(intZeros.size() - k);
            break;
        }
    }
    sec.fracPlaceholders = static_cast<int>(fracZeros.size());
    for (std::size_t k = fracZeros.size(); k > 0; --k) {
        if (fracZeros[k - 1]) {
            sec.minFracDigits = static_cast<int>(k);
            break;
        }
    }
    sec.point = std::any_of(sec.tokens.begin(), sec.tokens.end(),
                            [](const Token& t) { return t.kind == Token::Point; });
    sec.digitsOnly =
        sec.intPlaceholders > 0 && !sec.scientific && sec.scale10 == 0 &&
        std::all_of(sec.tokens.begin(), sec.tokens.end(), [](const Token& t) {
            return t.kind == Token::IntDigit || t.kind == Token::Point || t.kind == Token::FracDigit;
        });
    return sec;
}

std::shared_ptr<const NumberFormat> parseFormat(const QString& pattern) {
    auto format = std::make_shared<NumberFormat>();
    for (QStringView part : splitSections(pattern)) format->sections.push_back(parseSection(part));
    return format;
}

// Screens format the same few patterns over and over, so parsed patterns
// are kept per thread; the bound only guards against patterns built from data.
std::shared_ptr<const NumberFormat> cachedFormat(const QString& pattern) {
    thread_local QHash<QString, std::shared_ptr<const NumberFormat>> cache;
    // The pattern of the call before, looked at first: a column of figures
    // asks for the same pattern line after line.
    thread_local QString lastPattern;
    thread_local std::shared_ptr<const NumberFormat> last;
    if (last && (pattern.isSharedWith(lastPattern) || pattern == lastPattern)) return last;
    auto it = cache.constFind(pattern);
    if (it == cache.constEnd()) {
        if (cache.size() >= 128) cache.clear();
        it = cache.insert(pattern, parseFormat(pattern));
    }
    lastPattern = pattern;
    last = it.value();
    return last;
}

QString formatSection(const Section& sec, Decimal d) {
    d.negative = false;
    if (!d.isZero()) d.exponent += sec.scale10;

    int expValue = 0;
    if (sec.scientific && !d.isZero()) {
        expValue = d.exponent - sec.intPlaceholders;
        d.exponent = sec.intPlaceholders;
        detail::roundFraction(d, sec.fracPlaceholders, Rounding::HalfAwayFromZero);
        if (d.exponent > sec.intPlaceholders) {  // 9.996 became 10.00
            --d.exponent;
            ++expValue;
        }
    } else {
        detail::roundFraction(d, sec.fracPlaceholders, Rounding::HalfAwayFromZero);
    }

    const int len = static_cast<int>(d.digits.size());
    std::string intDigits;
    if (!d.isZero())
        for (int k = 0; k < d.exponent; ++k) intDigits.push_back(k < len ? d.digits[k] : '0');
    if (static_cast<int>(intDigits.size()) < sec.minIntDigits)
        intDigits.insert(0, sec.minIntDigits - intDigits.size(), '0');

    std::string frac(sec.fracPlaceholders, '0');
    for (int k = 0; k < sec.fracPlaceholders; ++k) {
        const long long pos = static_cast<long long>(d.exponent) + k;
        if (pos >= 0 && pos < len) frac[k] = d.digits[pos];
    }
    int fracShown = sec.minFracDigits;
    for (int k = sec.fracPlaceholders; k > fracShown; --k) {
        if (frac[k - 1] != '0') {
            fracShown = k;
            break;
        }
    }

    const int n = static_cast<int>(intDigits.size());
    QString out;
    out.reserve(n + n / 3 + sec.fracPlaceholders + 16);
    auto emitDigit = [&](int index) {
        out += QLatin1Char(intDigits[index]);
        const int pos = n - 1 - index;
        if (sec.grouping && pos > 0 && pos % 3 == 0) out += u',';
    };
    int intIndex = 0;
    int fracIndex = 0;
    for (const Token& tok : sec.tokens) {
        switch (tok.kind) {
            case Token::Literal:
                out += tok.text;
                break;
            case Token::IntDigit: {
                const int pos = sec.intPlaceholders - 1 - intIndex;
                if (intIndex == 0) {
                    for (int index = 0; index <= n - 1 - pos; ++index) emitDigit(index);
                } else if (pos < n) {
                    emitDigit(n - 1 - pos);
                }
                ++intIndex;
                break;
            }
            case Token::Point:
                if (sec.intPlaceholders == 0)
                    for (int index = 0; index < n; ++index) emitDigit(index);
                out += u'.';
                break;
            case Token::FracDigit:
                if (fracIndex < fracShown) out += QLatin1Char(frac[fracIndex]);
                ++fracIndex;
                break;
            case Token::ExpMark:
                out += tok.text;
                if (expValue < 0)
                    out += u'-';
                else if (sec.expPlus)
                    out += u'+';
                break;
            case Token::ExpDigits:
                out +=
                    QString::number(std::abs(expValue)).rightJustified(std::max(sec.expMinDigits, 1), u'0');
                break;
        }
    }
    return out;
}

// formatSection for a section of digit places alone (digitsOnly): every
// integer digit (padded with zeros to the "0" places, grouped by threes
// when the pattern groups), the point, and the fraction's digits down to
// the last "0" place or the last digit that is not zero.  The text is
// written in one go: a list formats a figure on every row.
QString formatDigits(const Section& sec, Decimal& d) {
    d.negative = false;
    detail::roundFraction(d, sec.fracPlaceholders, Rounding::HalfAwayFromZero);
    const int len = static_cast<int>(d.digits.size());
    const int digits = d.isZero() ? 0 : std::max(d.exponent, 0);
    const int n = std::max(digits, sec.minIntDigits);
    const int padding = n - digits;
    const auto digitAt = [&](long long pos) { return pos >= 0 && pos < len ? d.digits[pos] : '0'; };
    int fracShown = sec.minFracDigits;
    for (int k = sec.fracPlaceholders; k > fracShown; --k) {
        if (digitAt(static_cast<long long>(d.exponent) + k - 1) != '0') {
            fracShown = k;
            break;
        }
    }
    const int commas = sec.grouping && n > 0 ? (n - 1) / 3 : 0;
    QString out(n + commas + (sec.point ? 1 : 0) + fracShown, Qt::Uninitialized);
    char16_t* at = reinterpret_cast<char16_t*>(out.data());
    for (int index = 0; index < n; ++index) {
        *at++ = char16_t(index < padding ? '0' : digitAt(index - padding));
        const int pos = n - 1 - index;
        if (sec.grouping && pos > 0 && pos % 3 == 0) *at++ = u',';
    }
    if (sec.point) *at++ = u'.';
    for (int k = 0; k < fracShown; ++k) *at++ = char16_t(digitAt(static_cast<long long>(d.exponent) + k));
    return out;
}

// The named number formats, English (United States).
enum class Named { None, GeneralNumber, YesNo, TrueFalse, OnOff };

Named namedFormat(const QString& pattern, QString* userPattern) {
    struct Entry {
        QLatin1String name;
        Named kind;
        const char* pattern;
    };
    static const Entry kNamed[] = {
        {QLatin1String("General Number"), Named::GeneralNumber, nullptr},
        {QLatin1String("Currency"), Named::None, "$#,##0.00;($#,##0.00)"},
        {QLatin1String("Fixed"), Named::None, "0.00"},
        {QLatin1String("Standard"), Named::None, "#,##0.00"},
        {QLatin1String("Percent"), Named::None, "0.00%"},
        {QLatin1String("Scientific"), Named::None, "0.00E+00"},
        {QLatin1String("Yes/No"), Named::YesNo, nullptr},
        {QLatin1String("True/False"), Named::TrueFalse, nullptr},
        {QLatin1String("On/Off"), Named::OnOff, nullptr},
    };
    if (pattern.size() < 5 || pattern.size() > 14 || !pattern.at(0).isLetter()) return Named::None;
    for (const Entry& e : kNamed) {
        if (pattern.compare(e.name, Qt::CaseInsensitive) == 0) {
            if (e.pattern) *userPattern = QString::fromLatin1(e.pattern);
            return e.kind;
        }
    }
    return Named::None;
}

}  // namespace

QString Format(double value, const QString& pattern) {
    if (pattern.isEmpty() || !std::isfinite(value)) return CStr(value);
    QString user;
    switch (namedFormat(pattern, &user)) {
        case Named::GeneralNumber:
            return CStr(value);
        case Named::YesNo:
            return value != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
        case Named::TrueFalse:
            return value != 0 ? QStringLiteral("True") : QStringLiteral("False");
        case Named::OnOff:
            return value != 0 ? QStringLiteral("On") : QStringLiteral("Off");
        case Named::None:
            break;
    }
    const auto format = cachedFormat(user.isEmpty() ? pattern : user);
    const auto& sections = format->sections;

    Decimal d = detail::toDecimal(value);
    const Section* section = &sections[0];
    bool minus = d.negative;
    if (d.isZero() && sections.size() >= 3 && !sections[2].empty) {
        section = &sections[2];
    } else if (d.negative && sections.size() >= 2 && !sections[1].empty) {
        section = &sections[1];
        minus = false;
    }
    QString text = section->digitsOnly ? formatDigits(*section, d) : formatSection(*section, d);
    if (minus) text.prepend(u'-');
    return text;
}

QString Format(const QVariant& value, const QString& pattern) {
    if (detail::isNull(value)) {
        if (pattern.isEmpty()) return {};
        const auto format = cachedFormat(pattern);
        return format->sections.size() >= 4 ? format->sections[3].literalText : QString();
    }
    const int type = value.typeId();
    QString text;
    if (detail::textOf(value, &text)) {
        // VB formats numeric text as the number; other text passes unchanged.
        if (pattern.isEmpty() || !IsNumeric(text)) return text;
        return Format(CDbl(text), pattern);
    }
    switch (type) {
        case QMetaType::Bool:
            if (pattern.isEmpty()) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
            return Format(value.toBool() ? -1.0 : 0.0, pattern);
        case QMetaType::QDateTime:
            return FormatDate(value.toDateTime(), pattern);
        case QMetaType::QDate:
            return FormatDate(QDateTime(value.toDate(), QTime(0, 0)), pattern);
        case QMetaType::QTime:
            // A time alone is a time on VB's day zero, which General Date
            // shows without a date.
            return FormatDate(QDateTime(QDate(1899, 12, 30), value.toTime()), pattern);
        case QMetaType::Float:
            // A Single shows 7 significant digits: 0.1 rather than 0.100000001490116.
            if (pattern.isEmpty()) return detail::generalText(value.toFloat(), 7, true);
            return Format(QString::number(value.toFloat(), 'g', 7).toDouble(), pattern);
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
            // Whole numbers print every digit, beyond what a Double keeps.
            if (pattern.isEmpty()) return value.toString();
            return Format(value.toDouble(), pattern);
        default:
            break;
    }
    if (detail::isNumberType(type)) return Format(value.toDouble(), pattern);
    return value.toString();
}

QString NullText(const QVariant& value) {
    return Format(value, QString());
}

}  // namespace vb
