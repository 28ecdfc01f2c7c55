// VB's Format for dates, and the date text forms the program reads and writes.
//
// Choices where VB's behaviour depends on the machine or is loosely defined:
// - Names, separators and the named formats are those of English (United
//   States) on Windows: Short Date "m/d/yyyy", Long Date "dddd, mmmm d, yyyy",
//   Medium Date "dd-mmm-yy", Long Time "h:mm:ss AM/PM", Medium Time
//   "hh:mm AM/PM", Short Time "hh:mm".
// - m and mm are minutes when the nearest date/time token before them
//   (literals skipped) is h or hh, or the nearest one after them is s or ss;
//   otherwise they are the month.  So "hh:mm", "mm:ss" and "nn" are minutes.
// - Any AM/PM token anywhere in the pattern puts every h and hh on the
//   12-hour clock (12 for noon and midnight).
// - AM/PM and A/P print in the case written for each letter: "am/pm" gives
//   "pm"; AMPM (the system designator) always prints "AM"/"PM".
// - Milliseconds are dropped, not rounded: the program stores whole seconds.
// - ww counts weeks from Sunday, week 1 being the one that holds January 1
//   (VB's defaults).

#include <QHash>
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/VbDecimal_p.h"
#include "platform/base/VbValues.h"

namespace vb {

namespace {

// Sunday comes first because the index is QDate::dayOfWeek() % 7, which turns Qt's Sunday, 7, into
// 0. The abbreviations are the first three letters of these names.
const std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};
// Indexed by the month less 1.
const std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};

// The kinds of part a pattern breaks into. The parser first reads m and mm as Month and Month2,
// and turns some of them into Minute and Minute2 once their neighbours are known.
enum class DK {
    Literal,
    Day,
    Day2,
    DayAbbr,
    DayName,
    ShortDate,
    LongDate,
    Weekday,
    Week,
    Month,
    Month2,
    MonthAbbr,
    MonthName,
    Quarter,
    DayOfYear,
    Year2,
    Year4,
    Hour,
    Hour2,
    Minute,
    Minute2,
    Second,
    Second2,
    AmPm,        // AM/PM or A/P, cased as written
    SystemAmPm,  // AMPM
    LongTime,
    General,
};

struct DTok {
    DK kind;
    QString text;  // Literal: the text; AmPm: the token as written
};

// A pattern read into its parts, shared read-only by the calls that use it. The two flags are
// worked out while parsing, so that render need not search the tokens for them.
struct DateFormat {
    std::vector<DTok> tokens;
    bool twelveHour = false;
    bool calendar = false;  // a token needs the day of the week or of the year
};

bool isLiteral(const DTok& t) {
    return t.kind == DK::Literal;
}

// Reads the pattern from left to right, then goes over the tokens a second time to tell minutes
// from months. A character that starts no token is kept as a literal, so no pattern is refused.
// "hh:mm am/pm" becomes Hour2, ":", Minute2, " " and AmPm.
std::shared_ptr<const DateFormat> parseDateFormat(QStringView src) {
    auto format = std::make_shared<DateFormat>();
    auto& toks = format->tokens;
    // Joins the text to a literal token just before it, so that neighbouring literal characters
    // make one token.
    auto literal = [&toks](QStringView text) {
        if (!toks.empty() && toks.back().kind == DK::Literal)
            toks.back().text += text;
        else
            toks.push_back({DK::Literal, text.toString()});
    };
    const qsizetype n = src.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = src[i];
        const char16_t lc = c.toLower().unicode();
        // A backslash makes the next character literal; one at the very end of the pattern has
        // nothing to act on and is dropped.
        if (c == u'\\') {
            if (i + 1 < n) literal(src.mid(i + 1, 1));
            i += 2;
            continue;
        }
        if (c == u'"') {
            // Without a closing quote the rest of the pattern is literal text.
            qsizetype close = src.indexOf(u'"', i + 1);
            if (close < 0) close = n;
            literal(src.mid(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        // These forms mix several letters, which the run count further down cannot recognise, so
        // they are tried here. An "a" that begins none of them is literal.
        if (lc == u'a') {
            if (src.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
                toks.push_back({DK::AmPm, src.mid(i, 5).toString()});
                format->twelveHour = true;
                i += 5;
            } else if (src.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
                toks.push_back({DK::AmPm, src.mid(i, 3).toString()});
                format->twelveHour = true;
                i += 3;
            } else if (src.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
                toks.push_back({DK::SystemAmPm, {}});
                format->twelveHour = true;
                i += 4;
            } else {
                literal(src.mid(i, 1));
                ++i;
            }
            continue;
        }
        // Counts how often the letter repeats, in either case. One token uses `take` characters of
        // the run and the next turn reads what is left, so seven d's give a LongDate and then a
        // Day.
        qsizetype run = 1;
        while (i + run < n && src[i + run].toLower().unicode() == lc) ++run;
        DK kind = DK::Literal;
        qsizetype take = 1;
        switch (lc) {
            case u'd': {
                static const DK byCount[] = {DK::Day,     DK::Day2,      DK::DayAbbr,
                                             DK::DayName, DK::ShortDate, DK::LongDate};
                take = std::min<qsizetype>(run, 6);
                kind = byCount[take - 1];
                break;
            }
            case u'm': {
                static const DK byCount[] = {DK::Month, DK::Month2, DK::MonthAbbr, DK::MonthName};
                take = std::min<qsizetype>(run, 4);
                kind = byCount[take - 1];
                break;
            }
            case u'y':
                // Three y's give a two-digit year followed by the day of the year, since only two
                // of them are taken at first.
                take = run >= 4 ? 4 : run >= 2 ? 2 : 1;
                kind = take == 4 ? DK::Year4 : take == 2 ? DK::Year2 : DK::DayOfYear;
                break;
            case u'h':
                take = std::min<qsizetype>(run, 2);
                kind = take == 2 ? DK::Hour2 : DK::Hour;
                break;
            case u'n':
                take = std::min<qsizetype>(run, 2);
                kind = take == 2 ? DK::Minute2 : DK::Minute;
                break;
            case u's':
                take = std::min<qsizetype>(run, 2);
                kind = take == 2 ? DK::Second2 : DK::Second;
                break;
            case u'w':
                take = std::min<qsizetype>(run, 2);
                kind = take == 2 ? DK::Week : DK::Weekday;
                break;
            case u'q':
                kind = DK::Quarter;
                break;
            case u'c':
                kind = DK::General;
                break;
            case u't':
                // Fewer than five t's form no token; the whole run goes into the text as it
                // stands.
                if (run >= 5) {
                    take = 5;
                    kind = DK::LongTime;
                } else {
                    take = run;
                }
                break;
            default:
                break;
        }
        if (kind == DK::Literal)
            literal(src.mid(i, take));
        else
            toks.push_back({kind, {}});
        i += take;
    }

    // Needs the complete token list, because what follows an m matters too. In "mm/dd/yyyy
    // hh:mm:ss" the first mm has a day after it and stays the month, while the second comes after
    // hh and becomes minutes. Changing a token in place does not disturb later ones, as only hours
    // and seconds are looked for.
    for (std::size_t k = 0; k < toks.size(); ++k) {
        if (toks[k].kind != DK::Month && toks[k].kind != DK::Month2) continue;
        bool minute = false;
        for (std::size_t b = k; b > 0; --b) {
            if (isLiteral(toks[b - 1])) continue;
            minute = toks[b - 1].kind == DK::Hour || toks[b - 1].kind == DK::Hour2;
            break;
        }
        for (std::size_t a = k + 1; !minute && a < toks.size(); ++a) {
            if (isLiteral(toks[a])) continue;
            minute = toks[a].kind == DK::Second || toks[a].kind == DK::Second2;
            break;
        }
        if (minute) toks[k].kind = toks[k].kind == DK::Month ? DK::Minute : DK::Minute2;
    }
    // Lists the kinds for which render uses its QDate. ShortDate and General print from the parts
    // alone and are left out. A new kind that uses the QDate must be added here, or render would
    // hand it an invalid date.
    const auto needsCalendar = [](const DTok& t) {
        return t.kind == DK::DayAbbr || t.kind == DK::DayName || t.kind == DK::LongDate ||
               t.kind == DK::Weekday || t.kind == DK::Week || t.kind == DK::DayOfYear;
    };
    format->calendar = std::any_of(toks.begin(), toks.end(), needsCalendar);
    return format;
}

const char* namedDatePattern(const QString& pattern);

// A pattern is read into its parts once per thread and kept: a report's
// column and a list ask for the same few patterns line after line.
const DateFormat& cachedDateFormat(const QString& pattern) {
    thread_local QHash<QString, std::shared_ptr<const DateFormat>> cache;
    // The pattern of the call before, looked at first.
    thread_local QString lastPattern;
    // Holding a share of the format keeps the returned reference good even after the cache is
    // cleared. The reference should not be kept past the next call on the same thread, which may
    // replace it.
    thread_local std::shared_ptr<const DateFormat> last;
    if (last && (pattern.isSharedWith(lastPattern) || pattern == lastPattern)) return *last;
    auto it = cache.constFind(pattern);
    if (it == cache.constEnd()) {
        // Bounds the memory: a 65th pattern empties the cache, and the earlier ones are read again
        // when they are next asked for.
        if (cache.size() >= 64) cache.clear();
        // The parts of a named format are stored under the name itself, so the name is translated
        // only when the cache lacks it.
        const char* named = namedDatePattern(pattern);
        it = cache.insert(pattern, parseDateFormat(named ? QString::fromLatin1(named) : pattern));
    }
    lastPattern = pattern;
    last = it.value();
    return *last;
}

QString two(int v) {
    return QString::number(v).rightJustified(2, u'0');
}

// A date's text put together in place: a report's column formats a date
// on every line.  It fits the room on the stack but for patterns of long
// literals, which go on in a QString.
class DateText {
public:
    // long_ stays null while the text fits in room_, and that is how the two states are told
    // apart. The first piece that does not fit moves the characters so far into long_, which keeps
    // their order; from then on everything is appended there.
    void add(const char16_t* text, qsizetype n) {
        if (long_.isNull() && size_ + n <= qsizetype(std::size(room_))) {
            std::char_traits<char16_t>::copy(room_ + size_, text, std::size_t(n));
            size_ += n;
            return;
        }
        if (long_.isNull()) long_ = QString(reinterpret_cast<const QChar*>(room_), size_);
        long_.append(reinterpret_cast<const QChar*>(text), n);
    }
    void add(QStringView text) { add(text.utf16(), text.size()); }
    void add(char16_t c) { add(&c, 1); }
    // The longest day and month names have nine characters ("Wednesday", "September"), so the 16
    // places hold them all; longer text goes through a QString.
    void add(QLatin1String text) {
        char16_t wide[16];
        if (text.size() > qsizetype(std::size(wide))) {
            add(QStringView(QString(text)));
            return;
        }
        for (qsizetype i = 0; i < text.size(); ++i) wide[i] = text[i].unicode();
        add(wide, text.size());
    }
    // A number as it is, or padded to two digits.
    void number(int v) {
        // The digit buffer below has four places, so a negative or longer number is left to
        // QString.
        if (v < 0 || v > 9999) {
            add(QString::number(v));
            return;
        }
        char16_t digits[4];
        int n = 4;
        // Fills the buffer from the right. The body runs once even for 0, which therefore prints
        // as "0" and not as nothing.
        do {
            digits[--n] = char16_t(u'0' + v % 10);
            v /= 10;
        } while (v > 0);
        add(digits + n, 4 - n);
    }
    void two(int v) {
        // Anything but one or two digits goes to the free function, which needs its namespace here
        // because this member hides it.
        if (v < 0 || v > 99) {
            add(QStringView(vb::two(v)));
            return;
        }
        const char16_t digits[2] = {char16_t(u'0' + v / 10), char16_t(u'0' + v % 10)};
        add(digits, 2);
    }
    QString text() const {
        return long_.isNull() ? QString(reinterpret_cast<const QChar*>(room_), size_) : long_;
    }

private:
    // Used up to 64 characters. size_ counts the places taken and is no longer kept up once long_
    // has taken over.
    char16_t room_[64];
    qsizetype size_ = 0;
    QString long_;
};

// Hours 0 and 12 both show as 12, and 13 shows as 1.
int hour12(int hour) {
    return hour % 12 == 0 ? 12 : hour % 12;
}

// The length of the token tells the two forms apart: 3 is A/P, 5 is AM/PM. Only the first letter
// of the half that applies is looked at, and the M follows its case: "AM/pm" gives "AM" at 9 and
// "pm" at 15.
void addAmPm(DateText& out, int hour, QStringView written) {
    const bool pm = hour >= 12;
    if (written.size() == 3) {  // A/P
        const QChar letter = written[pm ? 2 : 0];
        out.add(QStringView(letter.isUpper() ? (pm ? u"P" : u"A") : (pm ? u"p" : u"a")));
        return;
    }
    const QChar letter = written[pm ? 3 : 0];  // AM/PM
    if (letter.isUpper())
        out.add(QStringView(pm ? u"PM" : u"AM"));
    else
        out.add(QStringView(pm ? u"pm" : u"am"));
}

void addShortDate(DateText& out, const DateParts& p) {
    out.number(p.month);
    out.add(u'/');
    out.number(p.day);
    out.add(u'/');
    out.number(p.year);
}

void addLongTime(DateText& out, const DateParts& p) {
    out.number(hour12(p.hour));
    out.add(u':');
    out.two(p.minute);
    out.add(u':');
    out.two(p.second);
    out.add(QStringView(p.hour < 12 ? u" AM" : u" PM"));
}

// Needs a valid `date` for the name of the day, which render has only when the format's calendar
// flag is set.
void addLongDate(DateText& out, const DateParts& p, const QDate& date) {
    out.add(QLatin1String(kDayNames[date.dayOfWeek() % 7]));
    out.add(QStringView(u", "));
    out.add(QLatin1String(kMonthNames[p.month - 1]));
    out.add(u' ');
    out.number(p.day);
    out.add(QStringView(u", "));
    out.number(p.year);
}

// Shows only what the value carries: on an ordinary day a midnight time is left out. On day zero
// the time is shown even at midnight, as "12:00:00 AM", so the text is not empty.
void addGeneralDate(DateText& out, const DateParts& p) {
    if (p.year == 1899 && p.month == 12 && p.day == 30) {  // VB's day zero: a time alone
        addLongTime(out, p);
        return;
    }
    addShortDate(out, p);
    if (p.hour == 0 && p.minute == 0 && p.second == 0) return;
    out.add(u' ');
    addLongTime(out, p);
}

// Expects parts that isValid has accepted, because the month indexes the table of names unchecked.
// The twelveHour flag acts on the h and hh tokens; LongTime and General put their hours on the
// 12-hour clock by themselves.
QString render(const DateFormat& format, const DateParts& p) {
    const int hour = format.twelveHour ? hour12(p.hour) : p.hour;
    // The calendar is looked at only by the tokens that need it.
    const QDate date = format.calendar ? QDate(p.year, p.month, p.day) : QDate();
    DateText out;
    for (const DTok& tok : format.tokens) {
        switch (tok.kind) {
            case DK::Literal:
                out.add(tok.text);
                break;
            case DK::Day:
                out.number(p.day);
                break;
            case DK::Day2:
                out.two(p.day);
                break;
            case DK::DayAbbr:
                out.add(QLatin1String(kDayNames[date.dayOfWeek() % 7], 3));
                break;
            case DK::DayName:
                out.add(QLatin1String(kDayNames[date.dayOfWeek() % 7]));
                break;
            case DK::ShortDate:
                addShortDate(out, p);
                break;
            case DK::LongDate:
                addLongDate(out, p, date);
                break;
            case DK::Weekday:
                // Sunday is 1 and Saturday 7.
                out.number(date.dayOfWeek() % 7 + 1);
                break;
            case DK::Week: {
                // Shifting the day of the year by the weekday of January 1 makes the number change
                // on Sundays. When January 1 is a Thursday (4), January 3 gives (2 + 4) / 7 + 1 =
                // 1 and January 4, a Sunday, gives (3 + 4) / 7 + 1 = 2.
                const int jan1 = QDate(p.year, 1, 1).dayOfWeek() % 7;  // Sunday = 0
                out.number((date.dayOfYear() - 1 + jan1) / 7 + 1);
                break;
            }
            case DK::Month:
                out.number(p.month);
                break;
            case DK::Month2:
                out.two(p.month);
                break;
            case DK::MonthAbbr:
                out.add(QLatin1String(kMonthNames[p.month - 1], 3));
                break;
            case DK::MonthName:
                out.add(QLatin1String(kMonthNames[p.month - 1]));
                break;
            case DK::Quarter:
                // Months 1 to 3 give 1, and months 10 to 12 give 4.
                out.number((p.month - 1) / 3 + 1);
                break;
            case DK::DayOfYear:
                out.number(date.dayOfYear());
                break;
            case DK::Year2:
                // The year 2005 prints as "05".
                out.two(p.year % 100);
                break;
            case DK::Year4:
                out.number(p.year);
                break;
            case DK::Hour:
                out.number(hour);
                break;
            case DK::Hour2:
                out.two(hour);
                break;
            case DK::Minute:
                out.number(p.minute);
                break;
            case DK::Minute2:
                out.two(p.minute);
                break;
            case DK::Second:
                out.number(p.second);
                break;
            case DK::Second2:
                out.two(p.second);
                break;
            case DK::AmPm:
                addAmPm(out, p.hour, tok.text);
                break;
            case DK::SystemAmPm:
                out.add(QStringView(p.hour < 12 ? u"AM" : u"PM"));
                break;
            case DK::LongTime:
                addLongTime(out, p);
                break;
            case DK::General:
                addGeneralDate(out, p);
                break;
        }
    }
    return out.text();
}

// Works the time out from a single count of milliseconds: 3661500 gives 1 hour, 1 minute, 1 second
// and 500 milliseconds.
DateParts partsOf(const QDate& date, const QTime& time) {
    DateParts p;
    date.getDate(&p.year, &p.month, &p.day);
    const int ms = time.msecsSinceStartOfDay();
    p.hour = ms / 3600000;
    p.minute = ms / 60000 % 60;
    p.second = ms / 1000 % 60;
    p.msec = ms % 1000;
    return p;
}

DateParts partsOf(const QDateTime& value) {
    return partsOf(value.date(), value.time());
}

// QDate::isValid and QTime::isValid of the parts, the common years worked
// out here: a report's column asks on every line.
bool isValidDay(int year, int month, int day) {
    // The table and the leap year rule below serve four-digit years; Qt decides on the others.
    if (year < 1 || year > 9999) return QDate::isValid(year, month, day);
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    // By this rule 2000 is a leap year and 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// FormatDate and readStoredText accept parts only through this check, so what they pass on has a
// month that can index the tables. A second of 60 is refused.
bool isValid(const DateParts& p) {
    return isValidDay(p.year, p.month, p.day) && p.hour >= 0 && p.hour <= 23 && p.minute >= 0 &&
           p.minute <= 59 && p.second >= 0 && p.second <= 59 && p.msec >= 0 && p.msec <= 999;
}

// Gives the token pattern behind a named format, in any letter case, or null when the text is not
// such a name and is to be read as a pattern itself.
const char* namedDatePattern(const QString& pattern) {
    struct Entry {
        QLatin1String name;
        const char* pattern;
    };
    static const Entry kNamed[] = {
        {QLatin1String("General Date"), "c"},        {QLatin1String("Long Date"), "dddddd"},
        {QLatin1String("Medium Date"), "dd-mmm-yy"}, {QLatin1String("Short Date"), "ddddd"},
        {QLatin1String("Long Time"), "ttttt"},       {QLatin1String("Medium Time"), "hh:mm AMPM"},
        {QLatin1String("Short Time"), "hh:mm"},
    };
    // The names have 9 to 12 characters and start with a letter, so many other patterns are turned
    // away without a comparison. A shorter or longer name added to the table needs these bounds
    // widened.
    if (pattern.size() < 9 || pattern.size() > 12 || !pattern.at(0).isLetter()) return nullptr;
    for (const Entry& e : kNamed)
        if (pattern.compare(e.name, Qt::CaseInsensitive) == 0) return e.pattern;
    return nullptr;
}

// Reads 'min'..'max' decimal digits at s[i].
bool readNumber(QStringView s, qsizetype& i, int min, int max, int& value) {
    value = 0;
    int count = 0;
    while (count < max && i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
        value = value * 10 + (s[i].unicode() - u'0');
        ++i;
        ++count;
    }
    return count >= min;
}

// Steps over one fixed character. The end of the text counts as a mismatch, so callers need no
// length check of their own.
bool expect(QStringView s, qsizetype& i, char16_t c) {
    if (i >= s.size() || s[i] != c) return false;
    ++i;
    return true;
}

// "yyyy-MM-dd", then optionally " HH:mm:ss" or "THH:mm:ss", then optionally
// a fraction of a second of up to nine digits (PostgreSQL gives six).
bool readDbText(QStringView s, DateParts* parts) {
    // The plain fixed-length forms are tried first. What is refused there is read again piece by
    // piece, which also allows the "T" and the fraction. `parts` is written only when the whole
    // text has been accepted.
    if (readStoredText(s, parts)) return true;
    qsizetype i = 0;
    DateParts p;
    if (!readNumber(s, i, 4, 4, p.year) || !expect(s, i, u'-') || !readNumber(s, i, 2, 2, p.month) ||
        !expect(s, i, u'-') || !readNumber(s, i, 2, 2, p.day))
        return false;
    if (!QDate::isValid(p.year, p.month, p.day)) return false;
    if (i == s.size()) {
        *parts = p;
        return true;
    }
    if (s[i] != u' ' && s[i] != u'T') return false;
    ++i;
    if (!readNumber(s, i, 2, 2, p.hour) || !expect(s, i, u':') || !readNumber(s, i, 2, 2, p.minute) ||
        !expect(s, i, u':') || !readNumber(s, i, 2, 2, p.second))
        return false;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        int digits = 0;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9' && digits < 9) {
            // Only the first three digits count; later ones are stepped over, so ".123456" gives
            // 123 milliseconds, cut and not rounded.
            if (digits < 3) p.msec = p.msec * 10 + (s[i].unicode() - u'0');
            ++digits;
            ++i;
        }
        if (digits == 0) return false;
        // Fills a short fraction up to thousandths: ".5" holds 5 here and becomes 50, then 500.
        for (int k = digits; k < 3; ++k) p.msec *= 10;
    }
    // Anything left over, such as a tenth digit of the fraction or a time zone offset, refuses the
    // whole text.
    if (i != s.size() || !QTime::isValid(p.hour, p.minute, p.second, p.msec)) return false;
    *parts = p;
    return true;
}

// Text that cannot be read gives an invalid QDateTime, which callers test with isValid().
QDateTime parseDbText(QStringView s) {
    DateParts p;
    if (!readDbText(s, &p)) return {};
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec));
}

// Written digit by digit: a save writes a date on every line, and the
// general formatter looks at the calendar and the locale each time.
void putDigits(char16_t* at, int value, int width) {
    // Writes exactly `width` places from the right, with zeros in front: 7 in two places gives
    // "07". Digits beyond the width would be lost, so the callers check the year's range first.
    for (int i = width - 1; i >= 0; --i, value /= 10) at[i] = char16_t(u'0' + value % 10);
}

// "yyyy-MM-dd" into text[0..9], for years 1 to 9999.
void putDay(char16_t* text, int year, int month, int day) {
    putDigits(text, year, 4);
    text[4] = u'-';
    putDigits(text + 5, month, 2);
    text[7] = u'-';
    putDigits(text + 8, day, 2);
}

}  // namespace

// An invalid value gives an empty text whatever the pattern is.
QString FormatDate(const QDateTime& value, const QString& pattern) {
    return value.isValid() ? FormatDate(partsOf(value), pattern) : QString();
}

// Checks the parts before any table is indexed by them, and gives an empty text when they form no
// real day and time. An empty pattern means the general form, which is written directly without
// the cache.
QString FormatDate(const DateParts& parts, const QString& pattern) {
    if (!isValid(parts)) return {};
    if (pattern.isEmpty()) {
        DateText out;
        addGeneralDate(out, parts);
        return out.text();
    }
    return render(cachedDateFormat(pattern), parts);
}

QString dateText(const QDateTime& value) {
    return FormatDate(value, QStringLiteral("mm/dd/yyyy"));
}

// With no AM/PM token the hour is on the 24-hour clock: three in the afternoon prints as 15.
QString dateTimeText(const QDateTime& value) {
    return FormatDate(value, QStringLiteral("mm/dd/yyyy hh:mm:ss"));
}

QString dateText(const DateParts& parts) {
    return FormatDate(parts, QStringLiteral("mm/dd/yyyy"));
}

QString dateTimeText(const DateParts& parts) {
    return FormatDate(parts, QStringLiteral("mm/dd/yyyy hh:mm:ss"));
}

// Patterns are read without regard to case, so MM is the month here. AMPM puts the hour on the
// 12-hour clock: 15:05 prints as "03:05 PM".
QString slipDateTimeText(const QDateTime& value) {
    return FormatDate(value, QStringLiteral("MM/dd/yyyy hh:mm AMPM"));
}

// Reads month, day and year, then an optional time in which the seconds and the AM/PM may be
// missing. Month, day and hour may have one digit, but the year needs four and the minutes and
// seconds two. Any step that fails gives an invalid QDateTime, never part of a date.
QDateTime parseDateText(const QString& text) {
    const QString trimmed = Trim(text);
    const QStringView s(trimmed);
    qsizetype i = 0;
    int month = 0, day = 0, year = 0;
    if (!readNumber(s, i, 1, 2, month) || !expect(s, i, u'/') || !readNumber(s, i, 1, 2, day) ||
        !expect(s, i, u'/') || !readNumber(s, i, 4, 4, year))
        return {};
    // QDate turns down days that do not exist, such as February 30.
    const QDate date(year, month, day);
    if (!date.isValid()) return {};
    if (i == s.size()) return QDateTime(date, QTime(0, 0));

    if (s[i] != u' ') return {};
    while (i < s.size() && s[i] == u' ') ++i;
    int hour = 0, minute = 0, second = 0;
    if (!readNumber(s, i, 1, 2, hour) || !expect(s, i, u':') || !readNumber(s, i, 2, 2, minute)) return {};
    // The comma steps over the colon before the digits are read; a colon without two digits after
    // it refuses the text.
    if (i < s.size() && s[i] == u':' && !(++i, readNumber(s, i, 2, 2, second))) return {};
    while (i < s.size() && s[i] == u' ') ++i;
    int designator = 0;  // 0 none, 1 AM, 2 PM
    // A designator is looked for only when exactly two characters are left; any other remainder is
    // refused further down.
    if (i + 2 == s.size()) {
        const QStringView word = s.mid(i, 2);
        if (word.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0)
            designator = 1;
        else if (word.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0)
            designator = 2;
        else
            return {};
        i += 2;
    }
    if (i != s.size()) return {};
    if (designator != 0) {
        if (hour < 1 || hour > 12) return {};
        // The remainder turns 12 into 0 before the afternoon's 12 is added: 12 AM gives 0, 12 PM
        // gives 12 and 3 PM gives 15.
        hour = hour % 12 + (designator == 2 ? 12 : 0);
    }
    // Catches an hour above 23 and minutes or seconds above 59, which the digit counts let
    // through.
    const QTime time(hour, minute, second);
    if (!time.isValid()) return {};
    return QDateTime(date, time);
}

// Tells whether a value stands for no date: null, blank text, an invalid date value, or midnight
// on the first day of 1900. Text is tried in the typed form first and then in the database's form.
// Values that are neither text nor dates are not empty.
bool isEmptyDate(const QVariant& value) {
    if (detail::isNull(value)) return true;
    static const QDateTime kEmpty(QDate(1900, 1, 1), QTime(0, 0));
    QDateTime dt;
    QString text;
    if (detail::textOf(value, &text)) {
        if (Trim(text).isEmpty()) return true;
        dt = parseDateText(text);
        if (!dt.isValid()) dt = parseDbText(Trim(text));
        if (!dt.isValid()) return false;  // text, but not a date: not "not set"
    } else if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate) {
        dt = fromDb(value);
        if (!dt.isValid()) return true;
    } else {
        return false;
    }
    // Both halves must match: another time on that same day makes it a real value.
    return dt.date() == kEmpty.date() && dt.time() == kEmpty.time();
}

// Gives an empty text for an invalid value and drops the milliseconds. The array starts out unset,
// so each of its 19 places must be written before the text is made from it.
QString dbDateTime(const QDateTime& value) {
    if (!value.isValid()) return {};
    const DateParts p = partsOf(value);
    // A year outside this range does not fit the four fixed places and is left to Qt's formatter.
    if (p.year < 1 || p.year > 9999) return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    char16_t text[19];
    putDay(text, p.year, p.month, p.day);
    text[10] = u' ';
    putDigits(text + 11, p.hour, 2);
    text[13] = u':';
    putDigits(text + 14, p.minute, 2);
    text[16] = u':';
    putDigits(text + 17, p.second, 2);
    return QString(reinterpret_cast<const QChar*>(text), 19);
}

QString dbDate(const QDate& value) {
    int year = 0, month = 0, day = 0;
    value.getDate(&year, &month, &day);
    // getDate gives year 0 for an invalid date, so that case also goes to toString, which returns
    // an empty text for it.
    if (year < 1 || year > 9999) return value.toString(QStringLiteral("yyyy-MM-dd"));
    char16_t text[10];
    putDay(text, year, month, day);
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

// The quick reader for the two lengths that dbDate and dbDateTime write for years 1 to 9999. It
// returns false for any other form and leaves `parts` untouched, so a caller can go on to a more
// general reader.
bool readStoredText(QStringView s, DateParts* parts) {
    const qsizetype n = s.size();
    if (n != 10 && n != 19) return false;
    // The length check above is what keeps the fixed positions read from here on inside the text.
    const char16_t* c = s.utf16();
    if (c[4] != u'-' || c[7] != u'-') return false;
    if (n == 19 && (c[10] != u' ' || c[13] != u':' || c[16] != u':')) return false;
    bool digits = true;
    const auto two = [c, &digits](int at) {
        // The subtraction is unsigned, so a character below "0" wraps to a huge number and one
        // comparison catches both sides. A bad character is remembered in `digits` and refuses the
        // text after all the places are read.
        const unsigned tens = unsigned(c[at]) - u'0', ones = unsigned(c[at + 1]) - u'0';
        digits = digits && tens <= 9 && ones <= 9;
        return int(tens * 10 + ones);
    };
    DateParts p;
    // The year is read as two pairs: 1985 is 19 * 100 + 85.
    p.year = two(0) * 100 + two(2);
    p.month = two(5);
    p.day = two(8);
    if (n == 19) {
        p.hour = two(11);
        p.minute = two(14);
        p.second = two(17);
    }
    if (!digits || !isValid(p)) return false;
    *parts = p;
    return true;
}

// Takes a value in the forms a date may have in a QVariant: a date with time as it is, a date
// alone as midnight, and text through parseDbText. Null, unreadable text and other types give an
// invalid QDateTime.
QDateTime fromDb(const QVariant& value) {
    if (detail::isNull(value)) return {};
    switch (value.typeId()) {
        case QMetaType::QDateTime:
            return value.toDateTime();
        case QMetaType::QDate: {
            const QDate date = value.toDate();
            return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
        }
        default:
            break;
    }
    QString text;
    if (detail::textOf(value, &text)) return parseDbText(text);
    return {};
}

}  // namespace vb
