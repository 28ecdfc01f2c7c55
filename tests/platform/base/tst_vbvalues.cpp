/*
 * Checks the number, text and date functions of vb:: against tables of literal results: trimming,
 * conversion, rounding, formatting, and the reading and writing of stored dates. Most slots come
 * in pairs: the one ending in _data fills rows, and its partner fetches one row, calls the
 * function and compares. An expected failure is an error number in the row, matched with what
 * errorOf takes from the AppError. Where two ways must give one answer, such as a short path and a
 * general one, a slot runs both over many values and compares them with each other. Slots share no
 * members, and the one that changes the TZ variable puts it back.
 */
#include <QScopeGuard>
#include <QTest>
#include <QTimeZone>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "platform/base/AppError.h"
#include "platform/base/LocalZone.h"
#include "platform/base/VbDecimal_p.h"
#include "platform/base/VbValues.h"

namespace {

// The VB error number `f` raised, or 0 when it returned normally.
int errorOf(const std::function<void()>& f) {
    // Only AppError is turned into a number here. An exception of another type leaves this
    // function and fails the running test, so a conversion that raised the wrong kind of exception
    // cannot pass for a VB error.
    try {
        f();
    } catch (const AppError& e) {
        return e.number();
    }
    // Tables use 0 in their error column for "no error", so a row that expects success and a call
    // that returns normally meet on the same number.
    return 0;
}

// Builds the moment in local time, at midnight when only the day is given. Impossible parts give
// an invalid QDateTime instead of an error, so a mistyped row here would turn into an expectation
// of "no date".
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// The next of a fixed sequence of bit patterns (xorshift): values of every
// kind, the same at every run.
void nextBits(quint64& x) {
    // Changes x in place, so the caller's variable is both the state and the next value. Zero
    // would stay zero for ever under shifts and exclusive ors; a seed must therefore be some other
    // number, as both callers' constants are.
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
}

// NaN compares unequal to itself and fails every range test written as "greater than" or "less
// than", so a conversion has to reject it on purpose. The CInt, CLng and CCur tables expect
// Overflow for it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

// Qt Test runs each private slot as a test and, when a slot of the same name with _data exists,
// runs it once per row of that table. A new pair needs both names declared here; a _data slot
// whose partner is spelled differently would feed nothing.
class TestVbValues : public QObject {
    Q_OBJECT

private slots:
    void appError();

    void trim_data();
    void trim();

    void val_data();
    void val();

    void isNumericText_data();
    void isNumericText();
    void isNumericVariant_data();
    void isNumericVariant();

    void cdbl_data();
    void cdbl();
    void cdblVariant_data();
    void cdblVariant();

    void cintClng_data();
    void cintClng();
    void integerFromTextAndVariant_data();
    void integerFromTextAndVariant();

    void cbool_data();
    void cbool();

    void round_data();
    void round();
    void roundRejectsNegativeDigits();
    void roundGivesTheDecimalFormsAnswer();
    void decimalFormIsTheCorrectlyRoundedOne();
    void roundFormat_data();
    void roundFormat();
    void ccur_data();
    void ccur();

    void strCStr_data();
    void strCStr();

    void format_data();
    void format();
    void formatVariant_data();
    void formatVariant();
    // This one and the two below that compare paths have no table: their inputs are generated in
    // loops, because the point is the number of patterns or values, not single expected texts.
    void formatPatternCacheKeepsPatternsApart();
    void moneyFormat_data();
    void moneyFormat();
    void digitOnlyPatternsFormatAsWithALiteral();

    void nullText_data();
    void nullText();

    void formatDate_data();
    void formatDate();
    void namedDateHelpers_data();
    void namedDateHelpers();
    void parseDateText_data();
    void parseDateText();
    void isEmptyDate_data();
    void isEmptyDate();
    void dbDateTimeRoundTrip();
    // Stands apart from the other date tests in that it changes the process environment. It puts
    // TZ back through a scope guard, so the local times built by the slots after it keep their
    // meaning.
    void theLocalZoneIsReadOnceAsTheSameZone_data();
    void theLocalZoneIsReadOnceAsTheSameZone();
    void fromDb_data();
    void fromDb();
    void storedTextReadsAsTheGeneralReading_data();
    void storedTextReadsAsTheGeneralReading();
    void storedDateFormats_data();
    void storedDateFormats();
    void storedPartsFormatAsTheirDateTime();
    void storedDayText();
    void patternsFormatAlikeOnSeveralThreads();
};

// Checks that what() is the source, a colon and the description in UTF-8, that withSource gives a
// new error with the other fields kept, and that an error without a source shows its description
// alone.
void TestVbValues::appError() {
    // The description holds a letter outside ASCII, so the later fromUtf8 comparisons would fail
    // if what() were built in a one-byte encoding.
    const AppError e(QStringLiteral("frmCharge.cmdSave"), QStringLiteral("Überlauf"), vbErrOverflow);
    QCOMPARE(e.source(), QStringLiteral("frmCharge.cmdSave"));
    QCOMPARE(e.description(), QStringLiteral("Überlauf"));
    QCOMPARE(e.number(), vbErrOverflow);
    QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("frmCharge.cmdSave: Überlauf"));

    // withSource must leave e as it was. The last check of this block reads e.what() again after
    // again has been made, which would show a text shared and overwritten between the two.
    const AppError again = e.withSource(QStringLiteral("mdlMain.Main"));
    QCOMPARE(again.source(), QStringLiteral("mdlMain.Main"));
    QCOMPARE(again.description(), e.description());
    QCOMPARE(again.number(), e.number());
    QCOMPARE(QString::fromUtf8(again.what()), QStringLiteral("mdlMain.Main: Überlauf"));
    QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("frmCharge.cmdSave: Überlauf"));

    // Raised by a conversion: no source yet, and what() does not start with ": ".
    try {
        // 40000 lies above 32767, the largest VB Integer, so the conversion has to raise Overflow.
        // Had it returned, the next line would fail the test and leave it.
        vb::CInt(40000.0);
        QFAIL("CInt(40000) did not throw");
    } catch (const std::exception& ex) {
        QCOMPARE(QString::fromUtf8(ex.what()), QStringLiteral("Overflow"));
        // The cast from the base class gives null for an exception of another type, so it must be
        // verified before app is used. An empty source is what lets a caller name itself later
        // through withSource.
        const auto* app = dynamic_cast<const AppError*>(&ex);
        QVERIFY(app);
        QVERIFY(app->source().isEmpty());
    }
}

// ---- Trim ------------------------------------------------------------------

void TestVbValues::trim_data() {
    // Each row gives one text and the three results expected of Trim, LTrim and RTrim, so that a
    // mix-up of the sides shows in the same row.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("both");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("spaces") << "  a b  "
                            << "a b"
                            << "a b  "
                            << "  a b";
    QTest::newRow("nothing to trim") << "ab"
                                     << "ab"
                                     << "ab"
                                     << "ab";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "";
    QTest::newRow("only spaces") << "    "
                                 << ""
                                 << ""
                                 << "";
    // Only the blank character is trimmed. The tab stands first and the line feed last, so neither
    // end has a blank exposed and the whole text comes back, the inner blanks included.
    QTest::newRow("tabs and newlines stay") << "\t a \r\n"
                                            << "\t a \r\n"
                                            << "\t a \r\n"
                                            << "\t a \r\n";
    // A tab stops the trimming even when there are blanks beyond it. From " \ta\t " Trim takes the
    // one blank at each end and leaves "\ta\t".
    QTest::newRow("space outside tab") << " \ta\t "
                                       << "\ta\t"
                                       << "\ta\t "
                                       << " \ta\t";
    // U+00A0 counts as white space for Qt's own trimming, so a version built on QString::trimmed
    // would fail this row as well as the tab rows.
    QTest::newRow("no-break space stays") << QStringLiteral(u"\u00a0x ") << QStringLiteral(u"\u00a0x")
                                          << QStringLiteral(u"\u00a0x ") << QStringLiteral(u"\u00a0x");
}

void TestVbValues::trim() {
    // QTEST compares a result with the column of the given name, so the names here must match
    // those added in trim_data.
    QFETCH(QString, text);
    QTEST(vb::Trim(text), "both");
    QTEST(vb::LTrim(text), "left");
    QTEST(vb::RTrim(text), "right");
}

// ---- Val -------------------------------------------------------------------

void TestVbValues::val_data() {
    // The rows describe a reader that takes the longest number at the start of the text and gives
    // 0 when there is none. None of them expects an error, unlike the CDbl tables, where bad text
    // raises one.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("integer") << "42" << 42.0;
    QTest::newRow("decimal") << "3.25" << 3.25;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("trailing point") << "7." << 7.0;
    QTest::newRow("negative") << "-12.5" << -12.5;
    QTest::newRow("plus") << "+8" << 8.0;
    QTest::newRow("leading blanks tabs line feeds") << " \t\n 15" << 15.0;
    QTest::newRow("blanks inside") << "1 2 3" << 123.0;
    // Blanks are skipped inside the number too, so the house number and the street number run
    // together: 1615 and 198 give 1615198, and the "t" ends the reading.
    QTest::newRow("address") << "    1615 198th Street N.E." << 1615198.0;
    QTest::newRow("blank after sign") << "- 5" << -5.0;
    QTest::newRow("text after number") << "12 tablets" << 12.0;
    QTest::newRow("comma stops") << "1,234" << 1.0;
    QTest::newRow("dollar is not numeric") << "$12" << 0.0;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("exponent") << "1.5E3" << 1500.0;
    QTest::newRow("exponent lower") << "2e-2" << 0.02;
    QTest::newRow("D exponent") << "3D2" << 300.0;
    // An exponent letter without digits after it is not part of the number. The reader has to go
    // back to what stood before the E, here 12, rather than drop the whole number.
    QTest::newRow("exponent without digits") << "12E" << 12.0;
    QTest::newRow("exponent sign without digits") << "12E+x" << 12.0;
    QTest::newRow("blank inside exponent") << "1E 2" << 100.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    QTest::newRow("double sign") << "--1" << 0.0;
    // Tab and line feed are skipped like blanks, as a row above shows, but a carriage return ends
    // the number, so "1\r2" gives 1 and not 12.
    QTest::newRow("carriage return stops") << "1\r2" << 1.0;
    QTest::newRow("hex") << "&H1F" << 31.0;
    QTest::newRow("hex lower") << "&hff" << 255.0;
    QTest::newRow("hex stops at non-digit") << "&H1FZ" << 31.0;
    // Up to 16 bits the digits are taken as a signed Integer: FFFF is 65535, and 65535 - 65536
    // gives -1. In the same way 8000 gives 32768 - 65536 = -32768.
    QTest::newRow("hex FFFF is Integer -1") << "&HFFFF" << -1.0;
    QTest::newRow("hex 8000 is -32768") << "&H8000" << -32768.0;
    // The ampersand at the end makes the number a Long, so the same four digits are no longer
    // folded into 16 bits and stay 65535.
    QTest::newRow("hex FFFF& is Long") << "&HFFFF&" << 65535.0;
    // One more than FFFF no longer fits 16 bits, so the value is read as a 32-bit Long without a
    // suffix. With eight digits the sign bit of the Long counts, and FFFFFFFF is -1 again.
    QTest::newRow("hex five digits is Long") << "&H10000" << 65536.0;
    QTest::newRow("hex FFFFFFFF is Long -1") << "&HFFFFFFFF" << -1.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    QTest::newRow("octal stops at 8") << "&O178" << 15.0;
    // Octal follows the same 16-bit rule: 177777 is 65535, which becomes -1. The row before shows
    // that 8 is no octal digit and ends the number at 17, which is 15.
    QTest::newRow("octal 177777 is -1") << "&O177777" << -1.0;
    QTest::newRow("ampersand alone") << "&" << 0.0;
    QTest::newRow("hex without digits") << "&H" << 0.0;
    QTest::newRow("ampersand other letter") << "&X12" << 0.0;
    // Val gives 0 for a number too large for a double, whereas CDbl raises Overflow for the same
    // text in cdblVariant_data. Code shared by the two has to keep this difference.
    QTest::newRow("huge exponent") << "1E400" << 0.0;
    QTest::newRow("tiny exponent") << "1E-400" << 0.0;
    QTest::newRow("fifteen digits") << "123456789012345" << 123456789012345.0;
    QTest::newRow("0.1 exactly as parsed") << "0.1" << 0.1;
}

void TestVbValues::val() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    // QCOMPARE allows doubles a small relative difference and does not tell -0.0 from 0.0. An
    // expected 0 must be met exactly, since the tolerance shrinks with the values.
    QCOMPARE(vb::Val(text), expected);
}

// ---- IsNumeric -------------------------------------------------------------

void TestVbValues::isNumericText_data() {
    // Holds the accepted and refused spellings of a number. Unlike Val, the whole text must be a
    // number, apart from white space around it, and the row with a blank between digits is
    // refused.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("integer") << "12" << true;
    QTest::newRow("blanks around") << "  12  " << true;
    QTest::newRow("tab and newline around") << "\t12\r\n" << true;
    QTest::newRow("leading minus") << "-12" << true;
    QTest::newRow("leading plus") << "+12" << true;
    // The sign may stand before or after the digits or be given by parentheses, but one form at a
    // time: "-1-" and "-(1)" further down are refused.
    QTest::newRow("trailing minus") << "12-" << true;
    QTest::newRow("blank after sign") << "- 12" << true;
    QTest::newRow("parentheses") << "(12)" << true;
    QTest::newRow("dollar") << "$12" << true;
    QTest::newRow("dollar amount") << "-$1,234.50" << true;
    QTest::newRow("dollar after sign") << "$-1" << true;
    QTest::newRow("thousands") << "1,234,567.5" << true;
    // Commas are skipped without a check of the group size, so "1,2,3" counts as 123. They may not
    // come first or after the decimal point, as ",1" and "1.234,5" show.
    QTest::newRow("loose commas") << "1,2,3" << true;
    QTest::newRow("trailing point") << "1." << true;
    QTest::newRow("leading point") << ".5" << true;
    QTest::newRow("exponent") << "1E5" << true;
    QTest::newRow("exponent signed") << "1.5e-3" << true;
    QTest::newRow("D exponent") << "1d2" << true;
    QTest::newRow("hex") << "&H1F" << true;
    QTest::newRow("hex with blanks") << " &hff " << true;
    QTest::newRow("octal") << "&O17" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "   " << false;
    QTest::newRow("point only") << "." << false;
    QTest::newRow("sign only") << "-" << false;
    QTest::newRow("dollar only") << "$" << false;
    QTest::newRow("exponent without digits") << "1e" << false;
    QTest::newRow("exponent sign without digits") << "1e+" << false;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("number then letters") << "12abc" << false;
    QTest::newRow("blank inside") << "1 2" << false;
    QTest::newRow("two points") << "1.2.3" << false;
    QTest::newRow("comma in fraction") << "1.234,5" << false;
    QTest::newRow("leading comma") << ",1" << false;
    QTest::newRow("two signs") << "--1" << false;
    QTest::newRow("sign both ends") << "-1-" << false;
    QTest::newRow("sign and parentheses") << "-(1)" << false;
    QTest::newRow("open parenthesis") << "(12" << false;
    QTest::newRow("close parenthesis") << "12)" << false;
    QTest::newRow("hex without digits") << "&H" << false;
    QTest::newRow("hex bad digit") << "&HG" << false;
    QTest::newRow("octal bad digit") << "&O8" << false;
    // Nine hex digits need more than the 32 bits of a Long. The text is well formed, but its value
    // has no type to go to, so it does not count as numeric.
    QTest::newRow("hex too long") << "&H123456789" << false;
    QTest::newRow("C hex") << "0x1F" << false;
    QTest::newRow("too large") << "1E400" << false;
    // Underflow and overflow are treated differently: 1E-400 becomes 0 and is numeric, while 1E400
    // in the row before has no double and is not.
    QTest::newRow("tiny is zero") << "1E-400" << true;
}

void TestVbValues::isNumericText() {
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    // Type mismatch and Overflow both count as "not numeric" in the comparison that follows: "abc"
    // and "1E400" fail in CDbl with different numbers, but IsNumeric gives false for both.
    QCOMPARE(vb::IsNumeric(text), numeric);
    // IsNumeric is exactly "CDbl would succeed".
    QCOMPARE(errorOf([&] { vb::CDbl(text); }) == 0, numeric);
}

void TestVbValues::isNumericVariant_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("null") << QVariant() << false;
    // A QVariant made from a type alone is null but still names that type. Code that looks at
    // typeId first would take it for the int 0, so the null test has to come before the type.
    QTest::newRow("typed null (SQL NULL)") << QVariant(QMetaType::fromType<int>()) << false;
    QTest::newRow("int") << QVariant(5) << true;
    QTest::newRow("long long") << QVariant(qlonglong(1) << 40) << true;
    QTest::newRow("double") << QVariant(2.5) << true;
    QTest::newRow("float") << QVariant(2.5f) << true;
    QTest::newRow("bool") << QVariant(true) << true;
    QTest::newRow("numeric text") << QVariant(QStringLiteral("1,234.50")) << true;
    QTest::newRow("text") << QVariant(QStringLiteral("n/a")) << false;
    QTest::newRow("empty text") << QVariant(QString()) << false;
    // A byte array is read as text, as a driver may hand over a column in that form, and it is
    // numeric when its characters are.
    QTest::newRow("byte array") << QVariant(QByteArray("42")) << true;
    // The match with CDbl holds for text only. A date is not numeric here, yet cdblVariant_data
    // expects CDbl to turn the same type into its day number.
    QTest::newRow("date") << QVariant(at(2026, 3, 7)) << false;
    QTest::newRow("list") << QVariant(QVariantList{1}) << false;
}

void TestVbValues::isNumericVariant() {
    QFETCH(QVariant, value);
    QTEST(vb::IsNumeric(value), "numeric");
}

// ---- CDbl ------------------------------------------------------------------

void TestVbValues::cdbl_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // All rows here succeed; texts that must raise an error stand in cdblVariant_data, which has a
    // column for the error number.
    QTest::newRow("plain") << "12.5" << 12.5;
    QTest::newRow("blanks") << "  7  " << 7.0;
    QTest::newRow("thousands") << "1,234,567.89" << 1234567.89;
    QTest::newRow("currency") << "$1,234.50" << 1234.5;
    QTest::newRow("trailing minus") << "5-" << -5.0;
    QTest::newRow("parentheses negative") << "($1,234.50)" << -1234.5;
    QTest::newRow("exponent") << "1.5E+3" << 1500.0;
    // D is read as E: 25 times ten to the power of -1 is 2.5.
    QTest::newRow("D exponent") << "25D-1" << 2.5;
    QTest::newRow("hex") << "&H1F" << 31.0;
    QTest::newRow("hex FFFF") << "&HFFFF" << -1.0;
    // Five hex digits go beyond 16 bits, so 12345 is read as a Long, 74565, and is not folded to a
    // negative number as FFFF is in the row before.
    QTest::newRow("hex Long") << "&H12345" << 74565.0;
    QTest::newRow("octal") << "&O777" << 511.0;
    // The digits are all zero, so the size of the exponent must not matter. A reader that judged
    // overflow by the exponent alone would raise an error here.
    QTest::newRow("zero with exponent") << "0E999" << 0.0;
    // The largest finite double must still be read; the limit lies just above it, and 1E400 in the
    // next table is over it.
    QTest::newRow("max double") << "1.7976931348623157E308" << std::numeric_limits<double>::max();
}

void TestVbValues::cdbl() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(vb::CDbl(text), expected);
    // The same text goes through the QVariant overload as well, so the two entry points cannot
    // drift apart in what they accept.
    QCOMPARE(vb::CDbl(QVariant(text)), expected);
}

void TestVbValues::cdblVariant_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("error");
    QTest::newRow("int") << QVariant(12) << 12.0 << 0;
    QTest::newRow("double") << QVariant(0.1) << 0.1 << 0;
    QTest::newRow("True is -1") << QVariant(true) << -1.0 << 0;
    QTest::newRow("False is 0") << QVariant(false) << 0.0 << 0;
    // A date becomes its count of days from 30 December 1899, with the time as a fraction of the
    // day. 7 March 2026 is day 46088, and noon adds 0.5.
    QTest::newRow("date is its serial") << QVariant(at(2026, 3, 7, 12)) << 46088.5 << 0;
    QTest::newRow("day zero") << QVariant(at(1899, 12, 30)) << 0.0 << 0;
    // Before day zero the time is added to the size of the number, not to the number: the 29th is
    // -1 and 6:00 is a quarter of a day, which gives -1.25. Plain subtraction of moments would
    // give -0.75.
    QTest::newRow("before day zero") << QVariant(at(1899, 12, 29, 6)) << -1.25 << 0;
    // Two days after 30 December 1899, so 2. A QDate has no time, and the QTime of the next row
    // has no day: 18 of 24 hours is 0.75.
    QTest::newRow("QDate") << QVariant(QDate(1900, 1, 1)) << 2.0 << 0;
    QTest::newRow("QTime") << QVariant(QTime(18, 0)) << 0.75 << 0;
    // Null has its own error number, apart from Type mismatch, and the typed null of the next row
    // must give the same one instead of the 0 that a null double would convert to.
    QTest::newRow("null") << QVariant() << 0.0 << vbErrInvalidUseOfNull;
    QTest::newRow("SQL NULL") << QVariant(QMetaType::fromType<double>()) << 0.0 << vbErrInvalidUseOfNull;
    QTest::newRow("text not numeric") << QVariant(QStringLiteral("abc")) << 0.0 << vbErrTypeMismatch;
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << 0.0 << vbErrTypeMismatch;
    // Well-formed text with too large a value raises Overflow, while text that is no number raises
    // Type mismatch. The hex row after it follows the same rule.
    QTest::newRow("text too large") << QVariant(QStringLiteral("1E400")) << 0.0 << vbErrOverflow;
    QTest::newRow("hex too large") << QVariant(QStringLiteral("&H100000000")) << 0.0 << vbErrOverflow;
    QTest::newRow("list") << QVariant(QVariantList{1}) << 0.0 << vbErrTypeMismatch;
}

void TestVbValues::cdblVariant() {
    QFETCH(QVariant, value);
    QFETCH(double, expected);
    QFETCH(int, error);
    // The result is compared only when no error was expected, since a call that throws never
    // assigns it and leaves this starting value.
    double result = 0;
    QCOMPARE(errorOf([&] { result = vb::CDbl(value); }), error);
    if (error == 0) QCOMPARE(result, expected);
}

// ---- CInt / CLng -------------------------------------------------------------

void TestVbValues::cintClng_data() {
    // One double is put through both conversions, as they share the rounding, a half going to the
    // even neighbour, and differ in range.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("cint");  // noInt / noLong: Overflow
    QTest::addColumn<qint64>("clng");
    // Stands for "raises Overflow" in the cint column. It is free for that use because no VB
    // Integer, which has 16 bits, can equal the smallest 32-bit int; noLong does the same for the
    // 32-bit Long.
    const int noInt = std::numeric_limits<int>::min();
    const qint64 noLong = std::numeric_limits<qint64>::min();
    QTest::newRow("2.5 to even") << 2.5 << 2 << qint64(2);
    QTest::newRow("3.5 to even") << 3.5 << 4 << qint64(4);
    QTest::newRow("0.5 to even") << 0.5 << 0 << qint64(0);
    QTest::newRow("1.5 to even") << 1.5 << 2 << qint64(2);
    QTest::newRow("-2.5 to even") << -2.5 << -2 << qint64(-2);
    QTest::newRow("-3.5 to even") << -3.5 << -4 << qint64(-4);
    QTest::newRow("below half") << 2.4999999 << 2 << qint64(2);
    QTest::newRow("above half") << 2.5000001 << 3 << qint64(3);
    QTest::newRow("negative above half") << -0.6 << -1 << qint64(-1);
    // The next double above 0.5. At 15 digits it would read as exactly 0.5 and go to 0, so the row
    // shows that CInt and CLng judge the half on the binary value, unlike Round.
    QTest::newRow("just above half in binary") << 0.50000000000000011 << 1 << qint64(1);
    QTest::newRow("Integer max") << 32767.0 << 32767 << qint64(32767);
    QTest::newRow("rounds down into Integer") << 32767.49 << 32767 << qint64(32767);
    // The range is checked after rounding: 32767.5 lies between 32767 and 32768, goes to the even
    // 32768, and that is one too many for an Integer but fits a Long.
    QTest::newRow("rounds up out of Integer") << 32767.5 << noInt << qint64(32768);
    // The opposite case: -32768.5 is below the smallest Integer, but its even neighbour is -32768,
    // which fits. A range check before the rounding would refuse it.
    QTest::newRow("Integer min by even rounding") << -32768.5 << -32768 << qint64(-32768);
    QTest::newRow("below Integer min") << -32769.0 << noInt << qint64(-32769);
    QTest::newRow("Long max") << 2147483647.0 << noInt << qint64(2147483647);
    QTest::newRow("rounds up out of Long") << 2147483647.5 << noInt << noLong;
    QTest::newRow("Long min by even rounding") << -2147483648.5 << noInt << qint64(-2147483648LL);
    QTest::newRow("below Long min") << -2147483649.0 << noInt << noLong;
    // NaN and infinity cannot be rounded into a range. They have to be caught before the cast to
    // an integer type, which C++ leaves undefined for values that do not fit.
    QTest::newRow("NaN") << kNaN << noInt << noLong;
    QTest::newRow("infinity") << kInf << noInt << noLong;
}

void TestVbValues::cintClng() {
    QFETCH(double, value);
    QFETCH(int, cint);
    QFETCH(qint64, clng);
    qint16 i = 0;
    const int intError = errorOf([&] { i = vb::CInt(value); });
    // The placeholder from the table means that an error is expected; i then still holds 0 and is
    // not looked at.
    if (cint == std::numeric_limits<int>::min()) {
        QCOMPARE(intError, vbErrOverflow);
    } else {
        QCOMPARE(intError, 0);
        QCOMPARE(int(i), cint);
    }
    qint32 l = 0;
    const int longError = errorOf([&] { l = vb::CLng(value); });
    if (clng == std::numeric_limits<qint64>::min()) {
        QCOMPARE(longError, vbErrOverflow);
    } else {
        QCOMPARE(longError, 0);
        QCOMPARE(qint64(l), clng);
    }
}

void TestVbValues::integerFromTextAndVariant_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("error");
    // Text goes through the same reading as CDbl and is then rounded, so "2.5" gives 2 by the even
    // rule, "1,234" loses its comma and "&HFFFF" gives -1.
    QTest::newRow("text rounds to even") << QVariant(QStringLiteral("2.5")) << 2 << 0;
    QTest::newRow("text with thousands") << QVariant(QStringLiteral("1,234")) << 1234 << 0;
    QTest::newRow("text hex") << QVariant(QStringLiteral("&HFFFF")) << -1 << 0;
    QTest::newRow("True") << QVariant(true) << -1 << 0;
    // -7.5 is a tie between -7 and -8, and the even one is -8.
    QTest::newRow("double") << QVariant(-7.5) << -8 << 0;
    QTest::newRow("text not numeric") << QVariant(QStringLiteral("12a")) << 0 << vbErrTypeMismatch;
    QTest::newRow("text blank") << QVariant(QStringLiteral(" ")) << 0 << vbErrTypeMismatch;
    QTest::newRow("null") << QVariant() << 0 << vbErrInvalidUseOfNull;
    QTest::newRow("text out of Integer") << QVariant(QStringLiteral("40000")) << 0 << vbErrOverflow;
}

void TestVbValues::integerFromTextAndVariant() {
    QFETCH(QVariant, value);
    QFETCH(int, expected);
    QFETCH(int, error);
    qint16 i = 0;
    QCOMPARE(errorOf([&] { i = vb::CInt(value); }), error);
    if (error == 0) QCOMPARE(int(i), expected);
    // Text has an overload of its own besides the QVariant one. Both must give the same number or
    // raise the same error.
    if (value.typeId() == QMetaType::QString) {
        QCOMPARE(errorOf([&] { i = vb::CInt(value.toString()); }), error);
        if (error == 0) QCOMPARE(int(i), expected);
    }
    // The Overflow row is left out for CLng because the error column speaks of CInt. A row added
    // later with a value too large for a Long too would not be checked as a Long here.
    if (error != vbErrOverflow) {  // 40000 fits a Long
        qint32 l = 0;
        QCOMPARE(errorOf([&] { l = vb::CLng(value); }), error);
        if (error == 0) QCOMPARE(int(l), expected);
    }
}

// ---- CBool -------------------------------------------------------------------

void TestVbValues::cbool_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<int>("error");
    QTest::newRow("true") << QVariant(true) << true << 0;
    QTest::newRow("false") << QVariant(false) << false << 0;
    QTest::newRow("non-zero int") << QVariant(-1) << true << 0;
    QTest::newRow("zero int") << QVariant(0) << false << 0;
    // Truth is "not zero" on the number itself. If the value were first rounded to an integer,
    // 0.25 would become 0 and give false.
    QTest::newRow("fraction") << QVariant(0.25) << true << 0;
    QTest::newRow("text True") << QVariant(QStringLiteral("True")) << true << 0;
    QTest::newRow("text false any case") << QVariant(QStringLiteral("fALSE")) << false << 0;
    QTest::newRow("text with blanks") << QVariant(QStringLiteral(" true ")) << true << 0;
    // Text that is neither True nor False in some case is tried as a number, so "0" is false and
    // "-1" is true. Text that is no number either, like "Yes" or the empty one, raises Type
    // mismatch.
    QTest::newRow("numeric text") << QVariant(QStringLiteral("0")) << false << 0;
    QTest::newRow("numeric text non-zero") << QVariant(QStringLiteral("-1")) << true << 0;
    QTest::newRow("yes is not boolean") << QVariant(QStringLiteral("Yes")) << false << vbErrTypeMismatch;
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << false << vbErrTypeMismatch;
    QTest::newRow("null") << QVariant() << false << vbErrInvalidUseOfNull;
}

void TestVbValues::cbool() {
    QFETCH(QVariant, value);
    QFETCH(bool, expected);
    QFETCH(int, error);
    // Starts as the opposite of what is expected, so a conversion that returned without a proper
    // value could not pass by chance.
    bool result = !expected;
    QCOMPARE(errorOf([&] { result = vb::CBool(value); }), error);
    if (error == 0) QCOMPARE(result, expected);
}

// ---- Round / CCur ------------------------------------------------------------

void TestVbValues::round_data() {
    // Round takes a half to the even digit, and it judges the half on the decimal form of 15
    // digits, not on the binary value. The rows below pair ties that go down with ties that go up.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<double>("expected");
    QTest::newRow("2.5") << 2.5 << 0 << 2.0;
    QTest::newRow("3.5") << 3.5 << 0 << 4.0;
    QTest::newRow("0.5") << 0.5 << 0 << 0.0;
    QTest::newRow("-2.5") << -2.5 << 0 << -2.0;
    QTest::newRow("-3.5") << -3.5 << 0 << -4.0;
    QTest::newRow("2.6") << 2.6 << 0 << 3.0;
    QTest::newRow("0.125 to even") << 0.125 << 2 << 0.12;
    QTest::newRow("0.135 to even") << 0.135 << 2 << 0.14;
    // In binary this value lies slightly below 2.675. Its 15-digit form is exactly 2.675, a tie,
    // and the odd 7 goes up to 8. The next row has an even 6 before the 5 and stays at 2.66.
    QTest::newRow("2.675 on the decimal form") << 2.675 << 2 << 2.68;
    QTest::newRow("2.665 on the decimal form") << 2.665 << 2 << 2.66;
    QTest::newRow("1.005 to even") << 1.005 << 2 << 1.0;
    QTest::newRow("1.0051 above half") << 1.0051 << 2 << 1.01;
    // The tie after 9.99 goes up because 9 is odd, and the carry runs through both nines into a
    // new leading digit, which moves the decimal point of the digit string.
    QTest::newRow("carry through nines") << 9.995 << 2 << 10.0;
    QTest::newRow("negative half to even") << -0.125 << 2 << -0.12;
    QTest::newRow("sum noise removed") << 0.1 + 0.2 << 2 << 0.3;
    QTest::newRow("already round") << 12.34 << 4 << 12.34;
    QTest::newRow("below the digits") << 0.004 << 2 << 0.0;
    QTest::newRow("large") << 123456789.125 << 2 << 123456789.12;
    // More places are asked for than the decimal form has. Nothing is left to round, and the 15
    // digits themselves are the result.
    QTest::newRow("many digits") << 1.0 / 3.0 << 20 << 0.333333333333333;
    // Written with 15 digits this value is rounded up past the largest double and would be read
    // back as infinity. Round has to give back the value itself in that case.
    QTest::newRow("max double survives")
        << std::numeric_limits<double>::max() << 0 << std::numeric_limits<double>::max();
}

void TestVbValues::round() {
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(double, expected);
    QCOMPARE(vb::Round(value, digits), expected);
}

void TestVbValues::roundRejectsNegativeDigits() {
    // Negative places are an error for Round, whereas RoundFormat counts them as 0, as the last
    // row of its table shows.
    QCOMPARE(errorOf([] { vb::Round(1234.5, -1); }), vbErrInvalidProcedureCall);
}

// The 15-digit decimal form every Format and Round starts from is the
// binary value rounded to nearest (a tie to even), as the standard
// library's conversion gives it, whatever way it is reached: ties at the
// sixteenth digit, the edges of each power of ten, carries into the next
// one, and a spread of values of every size.
void TestVbValues::decimalFormIsTheCorrectlyRoundedOne() {
    // The reference form: digits without a point or trailing zeros, then an exponent that is one
    // higher than the scientific one, because the point is thought to stand before the first
    // digit. 2.5 is printed as 2.50000000000000e+00 and becomes 25e1, that is 0.25 times ten.
    const auto library = [](double value) {
        char buf[64];
        // Fourteen places after the first digit make 15 significant digits. The sign is taken off
        // here and put in front of the result further down.
        const auto res =
            std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
        std::string digits;
        const char* e = std::find(buf, res.ptr, 'e');
        for (const char* c = buf; c < e; ++c)
            if (*c != '.') digits.push_back(*c);
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        return QStringLiteral("%1%2e%3")
            .arg(value < 0 ? QStringLiteral("-") : QString(), QString::fromStdString(digits))
            .arg(std::atoi(e + 1) + 1);
    };
    // Brings the Decimal into the same text as the reference, so one string comparison covers
    // sign, digits and exponent. Trailing zeros left in d.digits would show as a difference.
    const auto ours = [](double value) {
        const vb::detail::Decimal d = vb::detail::toDecimal(value);
        return QStringLiteral("%1%2e%3")
            .arg(d.negative ? QStringLiteral("-") : QString(), QString::fromStdString(d.digits))
            .arg(d.exponent);
    };
    // The first rows are ties at the sixteenth digit: 123456789012345.5 goes up to the even ...346
    // and 123456789012344.5 stays at ...344. 999999999999999.5 carries through all nines to a
    // single 1 with a higher exponent. Zero is not in the list, as the reference would give it no
    // digits and the exponent 1.
    std::vector<double> values{123456789012345.5,
                               123456789012344.5,
                               999999999999999.5,
                               999999999999999.4,
                               1234567890123455.0,
                               0.001,
                               0.01,
                               0.1,
                               1,
                               10,
                               1e14,
                               1e15,
                               1e16,
                               0.5,
                               2.5,
                               0.1 + 0.2,
                               1.005,
                               2.675,
                               1e-4,
                               5e-324,
                               1.7976931348623157e308};
    // Around a power of ten the exponent changes, and an estimate of it from a logarithm is easily
    // off by one. The neighbours on both sides and two values slightly below test that step.
    for (double edge = 1e-4; edge < 1e17; edge *= 10)
        values.insert(values.end(), {std::nextafter(edge, 0.0), std::nextafter(edge, 1e300),
                                     edge * (1 - 1e-16), edge - edge * 5e-16});
    // Sums of a power of two and a binary fraction are exact while they fit 53 bits, which gives
    // true ties. For a shift of 49 and 0.5 the value is 562949953421312.5, whose fifteenth digit
    // is an even 2 and must stay.
    for (int shift = -12; shift <= 52; ++shift)
        for (double fraction : {0.5, 0.25, 0.125, 0.375, 0.0625})
            values.push_back(std::ldexp(1.0, shift) + fraction);
    // A fixed start other than zero, which nextBits needs; a failure found in the hundred thousand
    // values can be repeated at the next run.
    quint64 x = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 100000; ++i) {
        nextBits(x);
        // Mantissas of every kind, magnitudes from 1E-5 to 1E17.
        const double mantissa = 1.0 + double(x >> 12) / double(1ull << 52);
        // The exponent runs from -17 to 56. It comes from the remainder of the same x whose upper
        // 52 bits made the mantissa, so one step of the sequence gives one value.
        values.push_back(std::ldexp(mantissa, int(x % 74) - 17));
    }
    // The sign must not change the digits, so each value is also tried negated. The message gives
    // 17 significant digits, enough to get the same double back.
    for (double v : values)
        for (double value : {v, -v})
            if (ours(value) != library(value))
                QFAIL(qPrintable(QStringLiteral("%1: %2 against %3")
                                     .arg(QString::number(value, 'g', 17), ours(value), library(value))));
}

// Every value rounds as its 15-digit decimal form does, also those that
// already have no more places than asked for (which need not be written out
// as decimals to be rounded): prices and amounts as a save meets them, the
// largest that fit 15 digits, values a unit of the last place either side,
// halves, and figures with noise from arithmetic.
void TestVbValues::roundGivesTheDecimalFormsAnswer() {
    using vb::detail::Rounding;
    // The long way, used as the reference: write the value as decimal digits, round those, and
    // read them back. Round and RoundFormat may take shortcuts, but must end at the same double.
    const auto onTheDecimalForm = [](double value, int digits, Rounding mode) {
        vb::detail::Decimal d = vb::detail::toDecimal(value);
        vb::detail::roundFraction(d, digits, mode);
        // Reading back can overflow for values near the largest double, whose 15-digit form is
        // rounded up beyond it. The value itself is the answer then, as in the table of Round.
        const double rounded = vb::detail::toDouble(d);
        return std::isfinite(rounded) ? rounded : value;
    };
    QList<double> values{0.01,  10.37,          114.24,           -114.24,         2.5,
                         0.125, 1.005,          99999999999.9999, 999999999999999, 1e15,
                         1e-9,  123456789.125,  0.1 + 0.2,        10.0 / 3,        -0.0,
                         5e-324, 4503599627370496.5, 12.3456789,  1e300,           -7.77};
    // Runs over the 20 values listed above and not over the list's size, which grows in the loop.
    // When a value is added to that list, this number has to go with it, or the new one gets no
    // neighbours.
    for (int i = 0; i < 20; ++i) {
        // Copied out before the list is appended to, since an append may move the elements.
        const double v = values.at(i);
        values << std::nextafter(v, 1e308) << std::nextafter(v, -1e308);
    }
    // Amounts of every cent up to 100.00 and their quarter cents.
    for (int cents = 0; cents <= 10000; ++cents) {
        // Three values per step: whole cents, a step of 0.0025 with an offset of 0.0012, and a
        // product that carries binary noise, such as 3 * 1.1, which is not the double nearest to
        // 3.3.
        values << cents / 100.0 << (cents * 25 + 12) / 10000.0 << cents * 1.1;
    }
    // Ten numbers of places are tried for each value, from none to more than most of the amounts
    // have, so both the rounding and the case of nothing to round are met.
    for (const double v : std::as_const(values))
        for (int digits = 0; digits <= 9; ++digits) {
            const double even = onTheDecimalForm(v, digits, Rounding::HalfEven);
            const double away = onTheDecimalForm(v, digits, Rounding::HalfAwayFromZero);
            const QByteArray where = QByteArray::number(v, 'g', 17) + " to " + QByteArray::number(digits);
            // Compared with == and not with QCOMPARE, whose tolerance would hide a difference in
            // the last bit. Since -0.0 == 0.0, the sign is compared on its own: a small negative
            // amount rounded to zero must keep or lose its sign as the long way does.
            QVERIFY2(vb::Round(v, digits) == even && std::signbit(vb::Round(v, digits)) == std::signbit(even),
                     where.constData());
            QVERIFY2(vb::RoundFormat(v, digits) == away &&
                         std::signbit(vb::RoundFormat(v, digits)) == std::signbit(away),
                     where.constData());
        }
}

// Rounded as Format shows it: halves away from zero, on the decimal form.
void TestVbValues::roundFormat_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<double>("expected");
    QTest::newRow("half up") << 0.125 << 2 << 0.13;
    // Round gives 1.0 for this value, because the tie goes to the even 0. Here a half goes away
    // from zero, so the two functions cannot stand in for each other.
    QTest::newRow("1.005 as Format shows it") << 1.005 << 2 << 1.01;
    QTest::newRow("negative half away") << -0.125 << 2 << -0.13;
    QTest::newRow("2.5 to 3") << 2.5 << 0 << 3.0;
    QTest::newRow("sum noise removed") << 0.1 + 0.2 << 2 << 0.3;
    QTest::newRow("below the digits") << 0.004 << 2 << 0.0;
    // Negative places are taken as none, so 2.5 is rounded to a whole number and the half goes up
    // to 3. No error is raised, unlike in Round.
    QTest::newRow("negative digits count 0") << 2.5 << -1 << 3.0;
}

void TestVbValues::roundFormat() {
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(double, expected);
    QCOMPARE(vb::RoundFormat(value, digits), expected);
    // Rounding first and formatting after must show the same text as formatting alone; otherwise a
    // stored rounded amount could differ by a cent from the one shown.
    if (digits == 2)
        QCOMPARE(vb::Format(value, QStringLiteral("0.00")), vb::Format(expected, QStringLiteral("0.00")));
}

void TestVbValues::ccur_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("error");
    QTest::newRow("four decimals kept") << 1.2345 << 1.2345 << 0;
    // Four places are kept and a half goes to the even digit: 1.23445 keeps the 4, while 1.23455
    // in the next row turns the odd 5 into 6.
    QTest::newRow("fifth decimal half to even down") << 1.23445 << 1.2344 << 0;
    QTest::newRow("fifth decimal half to even up") << 1.23455 << 1.2346 << 0;
    QTest::newRow("above half") << 0.00005001 << 0.0001 << 0;
    QTest::newRow("half of the last unit") << 0.00005 << 0.0 << 0;
    QTest::newRow("negative") << -2.00015 << -2.0002 << 0;
    // The type counts ten-thousandths in 64 bits, so its limit is 2^63 / 10000, about
    // 922337203685477.58. This is the largest whole amount below it, and 1E15 is over it.
    QTest::newRow("largest") << 922337203685477.0 << 922337203685477.0 << 0;
    QTest::newRow("too large") << 1e15 << 0.0 << vbErrOverflow;
    QTest::newRow("too small") << -1e15 << 0.0 << vbErrOverflow;
    QTest::newRow("NaN") << kNaN << 0.0 << vbErrOverflow;
}

void TestVbValues::ccur() {
    QFETCH(double, value);
    QFETCH(double, expected);
    QFETCH(int, error);
    double result = 0;
    QCOMPARE(errorOf([&] { result = vb::CCur(value); }), error);
    if (error == 0) QCOMPARE(result, expected);
}

// ---- Str / CStr --------------------------------------------------------------

void TestVbValues::strCStr_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("str");
    QTest::addColumn<QString>("cstr");
    QTest::newRow("zero") << 0.0 << " 0"
                          << "0";
    // Zero has no sign in either text, so the sign must be taken from the comparison with zero or
    // from the digits and not from the sign bit.
    QTest::newRow("negative zero") << -0.0 << " 0"
                                   << "0";
    // Str keeps the first place for the sign and fills it with a blank when the number is not
    // negative. CStr has no such place.
    QTest::newRow("integer") << 12.0 << " 12"
                             << "12";
    QTest::newRow("negative integer") << -12.0 << "-12"
                                      << "-12";
    QTest::newRow("fraction") << 1.5 << " 1.5"
                              << "1.5";
    // Str drops the zero before the point, CStr keeps it. With a minus sign, as two rows further
    // on, Str gives "-.25".
    QTest::newRow("half") << 0.5 << " .5"
                          << "0.5";
    QTest::newRow("negative quarter") << -0.25 << "-.25"
                                      << "-0.25";
    QTest::newRow("binary noise hidden") << 0.1 + 0.2 << " .3"
                                         << "0.3";
    // Fifteen digits are the most that are written out plainly. 1E+15 below has sixteen places and
    // goes to the E form, although a single digit is all it needs.
    QTest::newRow("15 digits kept") << 123456789012345.0 << " 123456789012345"
                                    << "123456789012345";
    QTest::newRow("rounded to 15 digits") << 2.0 / 3.0 << " .666666666666667"
                                          << "0.666666666666667";
    QTest::newRow("1E+15") << 1e15 << " 1E+15"
                           << "1E+15";
    QTest::newRow("1E+16") << 1e16 << " 1E+16"
                           << "1E+16";
    // The sixteenth digit is rounded away: 1234567890123456 becomes 1.23456789012346 times 1E15,
    // in the E form.
    QTest::newRow("16 digits") << 1234567890123456.0 << " 1.23456789012346E+15"
                               << "1.23456789012346E+15";
    QTest::newRow("0.0001 stays plain") << 0.0001 << " .0001"
                                        << "0.0001";
    // One place further than the row before, and the E form starts. The exponent is written with
    // two digits at least, and with three where it needs them, as in 1.5E+300.
    QTest::newRow("0.00001 in E form") << 0.00001 << " 1E-05"
                                       << "1E-05";
    QTest::newRow("negative small") << -1.5e-7 << "-1.5E-07"
                                    << "-1.5E-07";
    QTest::newRow("large exponent") << 1.5e300 << " 1.5E+300"
                                    << "1.5E+300";
}

void TestVbValues::strCStr() {
    QFETCH(double, value);
    QTEST(vb::Str(value), "str");
    QTEST(vb::CStr(value), "cstr");
}

// ---- Format (numbers) --------------------------------------------------------

void TestVbValues::format_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // The program's money and quantity columns.
    QTest::newRow("amount") << 1234.5 << "#######0.00"
                            << "1234.50";
    QTest::newRow("amount zero") << 0.0 << "#######0.00"
                                 << "0.00";
    // The zeros of a pattern are places that must be filled, the number signs are not: 0.5 fills
    // three places before the point with zeros, and the two places to their left stay out.
    QTest::newRow("padded half") << 0.5 << "##000.00"
                                 << "000.50";
    QTest::newRow("padded rounds up") << 12.345 << "##000.00"
                                      << "012.35";
    QTest::newRow("grouped millions") << 1234567.891 << "###,###,##0.00"
                                      << "1,234,567.89";
    QTest::newRow("grouped below one") << 0.5 << "###,###,##0.00"
                                       << "0.50";
    QTest::newRow("zero padded") << 42.0 << "000000"
                                 << "000042";
    // Placeholders give a least width and never cut digits off. The seven digits stay although the
    // pattern has six places.
    QTest::newRow("overflowing placeholders") << 1234567.0 << "000000"
                                              << "1234567";
    QTest::newRow("hash only below one") << 0.5 << "#.##"
                                         << ".5";
    QTest::newRow("hash integer") << 12.0 << "#.00"
                                  << "12.00";
    QTest::newRow("standard below one") << 0.5 << "#,##0.00"
                                        << "0.50";
    QTest::newRow("standard negative") << -1234.5 << "#,##0.00"
                                       << "-1,234.50";

    // Rounding on the 15-digit decimal form, half away from zero.
    QTest::newRow("1.005 rounds up") << 1.005 << "0.00"
                                     << "1.01";
    QTest::newRow("2.5 to 3") << 2.5 << "0"
                              << "3";
    QTest::newRow("-2.5 to -3") << -2.5 << "0"
                                << "-3";
    QTest::newRow("0.5 to 1") << 0.5 << "0"
                              << "1";
    QTest::newRow("half at first decimal") << 0.25 << "0.0"
                                           << "0.3";
    QTest::newRow("half at third decimal") << 1.0005 << "0.000"
                                           << "1.001";
    QTest::newRow("half at fourth decimal") << 2.00005 << "0.0000"
                                            << "2.0001";
    QTest::newRow("just below half") << 2.4999 << "0"
                                     << "2";
    QTest::newRow("carry into new digit") << 9.995 << "0.00"
                                          << "10.00";
    QTest::newRow("carry into group") << 999.995 << "#,##0.00"
                                      << "1,000.00";
    QTest::newRow("carry into padded") << 99.5 << "000"
                                       << "100";
    // Sixteen places are asked for, one more than the decimal form has digits. The noise of 0.1 +
    // 0.2 lies beyond those digits and is gone, and the missing places are filled with zeros.
    QTest::newRow("sum noise") << 0.1 + 0.2 << "0.0000000000000000"
                               << "0.3000000000000000";

    // Negative values.
    QTest::newRow("negative padded") << -5.0 << "000"
                                     << "-005";
    // The minus sign stands before the whole text, ahead of literals, not next to the first digit.
    QTest::newRow("negative before literal") << -5.0 << "$0.00"
                                             << "-$5.00";
    // The sign belongs to the value before rounding, so -0.001 shows as "-0.00". A true negative
    // zero, two lines below, has no sign.
    QTest::newRow("negative rounding to zero keeps sign") << -0.001 << "0.00"
                                                          << "-0.00";
    QTest::newRow("negative zero") << -0.0 << "0.00"
                                   << "0.00";
    QTest::newRow("negative below one hash") << -0.5 << "#.##"
                                             << "-.5";

    // Thousands grouping.
    QTest::newRow("group small number") << 5.0 << "#,##0"
                                        << "5";
    QTest::newRow("group three digits") << 999.0 << "#,##0"
                                        << "999";
    QTest::newRow("group four digits") << 1000.0 << "#,##0"
                                       << "1,000";
    QTest::newRow("group beyond placeholders") << 1234567890.0 << "#,##0"
                                               << "1,234,567,890";
    // Grouping counts the padded zeros too, so the comma appears between them: 5 in four places is
    // "0,005".
    QTest::newRow("group padded zeros") << 5.0 << "0,000"
                                        << "0,005";
    QTest::newRow("group zero with hashes") << 0.0 << "#,###"
                                            << "";
    // A comma right after the last digit place divides by a thousand and is not shown: 1234567
    // becomes 1234.567 and is rounded to 1,235. The earlier comma in the same pattern still asks
    // for grouping.
    QTest::newRow("scale by thousand") << 1234567.0 << "#,##0,"
                                       << "1,235";
    // Each such comma divides by a thousand once more: 123456789 becomes 123.456789 and shows as
    // 123.5.
    QTest::newRow("scale by million") << 123456789.0 << "0,,.0"
                                      << "123.5";
    // A comma counts as grouping or scaling only among the integer places. After the point, or
    // before the first place as in the next row, it is copied as it stands.
    QTest::newRow("comma after point is literal") << 1.5 << "0.0,0"
                                                  << "1.5,0";
    QTest::newRow("leading comma is literal") << 12.0 << ",0"
                                              << ",12";

    // Fractions.
    QTest::newRow("point kept without digits") << 1.0 << "0.##"
                                               << "1.";
    QTest::newRow("hash drops trailing zeros") << 1.5 << "0.###"
                                               << "1.5";
    QTest::newRow("zero then hash") << 1.0 << "0.0#"
                                    << "1.0";
    // Neither side has a digit that must be shown, and only the point of the pattern is left.
    QTest::newRow("zero with hash only") << 0.0 << "#.##"
                                         << ".";
    QTest::newRow("point without fraction rounds") << 1.6 << "0."
                                                   << "2.";
    // A pattern without integer places still shows the integer part, as cutting it off would
    // change the amount.
    QTest::newRow("no integer placeholders") << 12.5 << ".00"
                                             << "12.50";
    QTest::newRow("hash only integer zero") << 0.0 << "#"
                                            << "";
    QTest::newRow("hash only integer") << 7.4 << "#"
                                       << "7";

    // Percent.
    QTest::newRow("percent") << 0.125 << "0.00%"
                             << "12.50%";
    QTest::newRow("percent rounds") << 0.12345 << "0%"
                                    << "12%";
    // The value is multiplied by 100 before it is rounded: 0.015 becomes 1.5, and the half goes up
    // to 2.
    QTest::newRow("percent half") << 0.015 << "0%"
                                  << "2%";
    QTest::newRow("percent negative") << -0.5 << "0%"
                                      << "-50%";
    // The value is scaled once however many percent signs there are, while each sign is copied to
    // the text.
    QTest::newRow("two percent signs scale once") << 0.5 << "0%%"
                                                  << "50%%";

    // Literals.
    QTest::newRow("escaped letters") << 12.5 << "\\C0.00\\M"
                                     << "C12.50M";
    QTest::newRow("quoted text") << 3.0 << "0\" tabs\""
                                 << "3 tabs";
    QTest::newRow("quoted placeholders") << 3.0 << "\"#0.\"0"
                                         << "#0.3";
    QTest::newRow("escaped placeholder") << 3.0 << "\\#0"
                                         << "#3";
    QTest::newRow("plain letters") << 3.0 << "0 kg"
                                   << "3 kg";
    // Digits are assigned to places from the right, across literals in between, so the dash keeps
    // its position before the last four digits.
    QTest::newRow("dashes between digits") << 1234567.0 << "000-0000"
                                           << "123-4567";
    QTest::newRow("parentheses and dollar") << 5.0 << "($0.00)"
                                            << "($5.00)";
    QTest::newRow("literal only") << 5.0 << "ABC"
                                  << "ABC";

    // Sections.
    QTest::newRow("two sections positive") << 5.0 << "0.00;(0.00)"
                                           << "5.00";
    // The second section brings its own marks for a negative number, so no minus sign is added to
    // it.
    QTest::newRow("two sections negative") << -5.0 << "0.00;(0.00)"
                                           << "(5.00)";
    QTest::newRow("two sections zero uses first") << 0.0 << "0.00;(0.00)"
                                                  << "0.00";
    // The section is chosen by the value before rounding. -0.001 is negative and takes the second
    // section although it shows as zero. The row with 0.001 and three sections follows the same
    // rule and does not show "Zero".
    QTest::newRow("two sections negative to zero") << -0.001 << "0.00;(0.00)"
                                                   << "(0.00)";
    QTest::newRow("three sections zero") << 0.0 << "0.00;(0.00);\\Z\\e\\r\\o"
                                         << "Zero";
    QTest::newRow("three sections rounds to zero") << 0.001 << "0.00;(0.00);\"Zero\""
                                                   << "0.00";
    // An empty section falls back to the first one. Since the first one has no mark of its own for
    // a negative number, the minus sign comes back.
    QTest::newRow("empty negative section") << -5.0 << "0.00;;\"Zero\""
                                            << "-5.00";
    QTest::newRow("empty zero section") << 0.0 << "0.00;(0.00);"
                                        << "0.00";
    // A semicolon inside quotes does not split the pattern. Sections therefore have to be found
    // with the quotes in mind and not by a plain split.
    QTest::newRow("quoted semicolon") << 5.0 << "0\";\"0"
                                      << "0;5";
    QTest::newRow("four sections positive") << 5.0 << "0;-0;\"nil\";\"none\""
                                            << "5";
    QTest::newRow("currency negative") << -1234.5 << "Currency"
                                       << "($1,234.50)";

    // Exponents.
    QTest::newRow("scientific") << 1234.5 << "0.00E+00"
                                << "1.23E+03";
    // With one place before the point the value is scaled to 1.2, and the exponent -4 is written
    // with as many digits as the pattern has zeros after the E.
    QTest::newRow("scientific small") << 0.00012 << "0.0E-0"
                                      << "1.2E-4";
    // E- writes a sign for negative exponents only; E+ writes one for both.
    QTest::newRow("scientific minus form positive") << 1234.5 << "0.00E-00"
                                                    << "1.23E03";
    // Rounding 9.996 to two places gives 10.00, which has two digits before the point. The value
    // must be shifted again and the exponent raised to 1.
    QTest::newRow("scientific carry") << 9.996 << "0.00E+00"
                                      << "1.00E+01";
    QTest::newRow("scientific zero") << 0.0 << "0.00E+00"
                                     << "0.00E+00";
    QTest::newRow("scientific lower e") << 1500.0 << "0.0e+0"
                                        << "1.5e+3";
    // An E without a sign after it is no exponent and is copied like other letters.
    QTest::newRow("lone E is literal") << 5.0 << "0E"
                                       << "5E";

    // Named formats, any case.
    QTest::newRow("Fixed") << 1234.567 << "Fixed"
                           << "1234.57";
    QTest::newRow("Fixed negative") << -0.5 << "fixed"
                                    << "-0.50";
    QTest::newRow("Standard") << 1234567.891 << "Standard"
                              << "1,234,567.89";
    QTest::newRow("Currency") << 1234.5 << "Currency"
                              << "$1,234.50";
    QTest::newRow("Percent") << 0.4567 << "PERCENT"
                             << "45.67%";
    QTest::newRow("Scientific") << 1234.5 << "Scientific"
                                << "1.23E+03";
    QTest::newRow("General Number") << 1234567.891 << "General Number"
                                    << "1234567.891";
    QTest::newRow("General Number below one") << 0.5 << "General Number"
                                              << "0.5";
    QTest::newRow("Yes/No") << 0.0 << "Yes/No"
                            << "No";
    QTest::newRow("True/False") << -1.0 << "True/False"
                                << "True";
    QTest::newRow("On/Off") << 2.0 << "On/Off"
                            << "On";
    // An empty pattern gives the text of CStr, with the zero before the point and, for large
    // values, the E form.
    QTest::newRow("empty pattern is CStr") << 0.5 << ""
                                           << "0.5";
    QTest::newRow("empty pattern large") << 1e16 << ""
                                         << "1E+16";

    // Beyond 15 digits the decimal form is padded with zeros.
    QTest::newRow("very large") << 1e20 << "#,##0"
                                << "100,000,000,000,000,000,000";
    QTest::newRow("very small") << 1e-20 << "0.00"
                                << "0.00";
}

void TestVbValues::format() {
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QTEST(vb::Format(value, pattern), "expected");
}

void TestVbValues::formatVariant_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("double") << QVariant(1234.5) << "#,##0.00"
                            << "1,234.50";
    QTest::newRow("int") << QVariant(42) << "000000"
                         << "000042";
    // Text is formatted as a number when it is numeric, blanks around it included. Other text
    // passes through unchanged, as "N/A" does below.
    QTest::newRow("numeric text") << QVariant(QStringLiteral("1234.5")) << "#,##0.00"
                                  << "1,234.50";
    QTest::newRow("numeric text with blanks") << QVariant(QStringLiteral(" 0.5 ")) << "0.00"
                                              << "0.50";
    QTest::newRow("text passes unchanged") << QVariant(QStringLiteral("N/A")) << "0.00"
                                           << "N/A";
    // Without a pattern text stays as it is, even when it is numeric: a trip through a number
    // would turn "007" into "7".
    QTest::newRow("text with empty pattern") << QVariant(QStringLiteral("007")) << ""
                                             << "007";
    QTest::newRow("null") << QVariant() << "0.00"
                          << "";
    QTest::newRow("SQL NULL") << QVariant(QMetaType::fromType<double>()) << "0.00"
                              << "";
    QTest::newRow("null three sections") << QVariant() << "0;-0;\"nil\""
                                         << "";
    // Null gives an empty text unless the pattern has a fourth section, which is meant for it.
    // With three sections, as in the row before, the result is empty.
    QTest::newRow("null fourth section") << QVariant() << "0;-0;\"nil\";\"none\""
                                         << "none";
    QTest::newRow("null fourth section escaped") << QVariant() << "0;;;\\N\\u\\l\\l"
                                                 << "Null";
    // A numeric pattern shows True as its number, -1. Without a pattern, as in the next row, the
    // word is shown.
    QTest::newRow("True") << QVariant(true) << "0"
                          << "-1";
    QTest::newRow("True no pattern") << QVariant(true) << ""
                                     << "True";
    // A float is shown by its own short decimal form. Widened to a double first, 0.1f would show
    // digits of noise within the 15 places.
    QTest::newRow("float no pattern") << QVariant(0.1f) << ""
                                      << "0.1";
    // For the same reason 2.675f is a half and goes up to 2.68. As a double it is about 2.67499995
    // and would give 2.67.
    QTest::newRow("float pattern") << QVariant(2.675f) << "0.00"
                                   << "2.68";
    // Nineteen digits do not fit a double, so a 64-bit integer has to be written as an integer and
    // must not go through the 15-digit form.
    QTest::newRow("long long no pattern") << QVariant(qlonglong(1234567890123456789LL)) << ""
                                          << "1234567890123456789";
    QTest::newRow("date") << QVariant(at(2026, 3, 7, 14, 5)) << "mm/dd/yyyy"
                          << "03/07/2026";
    QTest::newRow("QDate") << QVariant(QDate(2026, 3, 7)) << ""
                           << "3/7/2026";
}

void TestVbValues::formatVariant() {
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QTEST(vb::Format(value, pattern), "expected");
}

void TestVbValues::formatPatternCacheKeepsPatternsApart() {
    // More distinct patterns than any cache keeps, then the first ones again:
    // a pattern must never be answered with another one's layout.
    for (int round = 0; round < 2; ++round) {
        // 300 patterns that differ in length alone are asked for twice. The second round meets
        // entries that were kept, dropped or replaced in the first.
        for (int zeros = 1; zeros <= 300; ++zeros) {
            const QString pattern = QStringLiteral("0.") + QString(zeros, u'0');
            const QString text = vb::Format(0.5, pattern);
            // The length tells which pattern was used: "0." and one digit per zero make zeros + 2
            // characters, so three zeros must give "0.500".
            QCOMPARE(text.size(), zeros + 2);
            QVERIFY(text.startsWith(QLatin1String("0.5")));
        }
    }
    QCOMPARE(vb::Format(2.5, QStringLiteral("0")), QStringLiteral("3"));
}

// The money columns of the lists and slips ("#,##0.00"): the texts the
// program has always shown, edge by edge.
void TestVbValues::moneyFormat_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << QVariant(0.0) << "0.00";
    QTest::newRow("negative zero") << QVariant(-0.0) << "0.00";
    // The smallest amount that shows as a cent: 0.005 is a tie in decimal form and goes away from
    // zero. The row after it is just below and shows nothing.
    QTest::newRow("half a cent up") << QVariant(0.005) << "0.01";
    QTest::newRow("just under half a cent") << QVariant(0.004999) << "0.00";
    QTest::newRow("negative half a cent") << QVariant(-0.005) << "-0.01";
    QTest::newRow("negative rounding to zero") << QVariant(-0.001) << "-0.00";
    // Below the half in binary, at the half in 15 digits: rounded up.
    QTest::newRow("1.005") << QVariant(1.005) << "1.01";
    QTest::newRow("1.015") << QVariant(1.015) << "1.02";
    QTest::newRow("1.025") << QVariant(1.025) << "1.03";
    QTest::newRow("2.675") << QVariant(2.675) << "2.68";
    QTest::newRow("-2.675") << QVariant(-2.675) << "-2.68";
    QTest::newRow("0.015") << QVariant(0.015) << "0.02";
    QTest::newRow("10.125") << QVariant(10.125) << "10.13";
    // The product carries binary noise from 1.45, and the 15-digit form removes it before the
    // rounding to cents.
    QTest::newRow("three times 1.45") << QVariant(1.45 * 3) << "4.35";
    QTest::newRow("sum noise") << QVariant(0.1 + 0.2) << "0.30";
    QTest::newRow("one thousand and a half cent") << QVariant(1234.565) << "1,234.57";
    QTest::newRow("negative thousands") << QVariant(-1234.565) << "-1,234.57";
    QTest::newRow("below a thousand") << QVariant(999.994) << "999.99";
    // Rounding adds a digit here, so the commas must be placed after the rounding: 999.995 becomes
    // 1000.00 and needs one it did not have before.
    QTest::newRow("carry into a group") << QVariant(999.995) << "1,000.00";
    QTest::newRow("negative carry into a group") << QVariant(-999.995) << "-1,000.00";
    QTest::newRow("carry into millions") << QVariant(999999.995) << "1,000,000.00";
    QTest::newRow("a hundred") << QVariant(100.0) << "100.00";
    QTest::newRow("a thousand") << QVariant(1000.0) << "1,000.00";
    QTest::newRow("millions") << QVariant(1234567.891) << "1,234,567.89";
    QTest::newRow("billions") << QVariant(12345678901.234) << "12,345,678,901.23";
    // The carry runs through eleven nines before the point and two after it and lengthens the
    // number to twelve digits. It tests the room kept for the text as well as the grouping.
    QTest::newRow("carry into a hundred billion") << QVariant(99999999999.995) << "100,000,000,000.00";
    // 15 significant digits: the cents are gone.
    QTest::newRow("beyond 15 digits") << QVariant(123456789012345.67) << "123,456,789,012,346.00";
    QTest::newRow("negative quadrillion") << QVariant(-1e15) << "-1,000,000,000,000,000.00";
    QTest::newRow("1E20") << QVariant(1e20) << "100,000,000,000,000,000,000.00";
    QTest::newRow("1E-20") << QVariant(1e-20) << "0.00";
    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("SQL NULL") << QVariant(QMetaType::fromType<double>()) << "";
    QTest::newRow("numeric text") << QVariant(QStringLiteral("1234.565")) << "1,234.57";
}

void TestVbValues::moneyFormat() {
    QFETCH(QVariant, value);
    const QString pattern = QStringLiteral("#,##0.00");
    QTEST(vb::Format(value, pattern), "expected");
    // Values that are doubles also go through the double overload, which a list column may call
    // directly. The null test keeps the SQL NULL row out: its type is Double too, but it would be
    // formatted as 0.
    if (value.typeId() == QMetaType::Double && !value.isNull())
        QTEST(vb::Format(value.toDouble(), pattern), "expected");
}

// A pattern of digit places, grouping and a point alone is written the
// short way; an empty literal at its end changes nothing of the text but
// has it laid out token by token.  Both must give the same text for every
// value: whole numbers, cents and their half-cent edges, both signs, large
// and tiny magnitudes.
void TestVbValues::digitOnlyPatternsFormatAsWithALiteral() {
    // Only patterns that the short way can take belong here. One with a literal, a percent sign or
    // a section would go the long way on both sides and compare that with itself.
    const QStringList patterns{
        QStringLiteral("#,##0.00"),       QStringLiteral("0.00"),   QStringLiteral("#######0.00"),
        QStringLiteral("##000.00"),       QStringLiteral("000000"), QStringLiteral("#,##0"),
        QStringLiteral("0,000"),          QStringLiteral("#,###"),  QStringLiteral("#.##"),
        QStringLiteral("0.##"),           QStringLiteral("0."),     QStringLiteral("0.0#"),
        QStringLiteral("###,###,##0.00"), QStringLiteral("0"),      QStringLiteral("#"),
        QStringLiteral("0.0000")};
    // Signed zeros, values far outside 15 digits on both ends, and one sum with noise: the cases
    // in which a short way built on scaled integers would most easily go wrong.
    std::vector<double> values{0.0, -0.0, 1e-20, 1e20, 1e300, -1e15, 123456789012345.67, 0.1 + 0.2};
    for (int i = -3000; i <= 3000; ++i) {
        // Half cents from -15 to 15. The next lines add values just under a half cent, thousands
        // with a half cent, and thirds without an end, each with both signs.
        values.push_back(i * 0.005);
        values.push_back(i * 0.01 + 0.0049999);
        values.push_back(i * 1000.005);
        values.push_back(i * 333.3333333);
    }
    // The factor 9.7 lets both the magnitude and the leading digits change from step to step.
    // 999.995 * m puts values close to a carry into a new group.
    for (double m = 1e-6; m < 1e18; m *= 9.7) values.insert(values.end(), {m, -m, m + 0.005, 999.995 * m});
    quint64 x = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        nextBits(x);
        // The remainder minus 1E12, divided by 10000, gives amounts up to a hundred million of
        // either sign with four places.
        values.push_back(double(qint64(x % 2000000000000ull) - 1000000000000ll) / 10000.0);
    }
    for (const QString& pattern : patterns) {
        // Two quote marks at the end make an empty literal. It adds no character, but it is a
        // token and sends the pattern the general way.
        const QString walked = pattern + QStringLiteral("\"\"");
        for (double v : values) {
            const QString text = vb::Format(v, pattern);
            if (text != vb::Format(v, walked))
                QFAIL(
                    qPrintable(QStringLiteral("%1 in %2: %3 against %4")
                                   .arg(QString::number(v, 'g', 17), pattern, text, vb::Format(v, walked))));
        }
    }
}

// ---- NullText ----------------------------------------------------------------

void TestVbValues::nullText_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("SQL NULL text") << QVariant(QMetaType::fromType<QString>()) << "";
    // Text comes back with its blanks; trimming is left to the caller.
    QTest::newRow("text") << QVariant(QStringLiteral(" abc ")) << " abc ";
    QTest::newRow("int") << QVariant(-12) << "-12";
    QTest::newRow("double half") << QVariant(0.5) << "0.5";
    QTest::newRow("double noise") << QVariant(0.1 + 0.2) << "0.3";
    QTest::newRow("bool") << QVariant(false) << "False";
    QTest::newRow("date and time") << QVariant(at(2026, 3, 7, 14, 5, 9)) << "3/7/2026 2:05:09 PM";
    // At midnight the time is left out, and a time without a day shows alone, as in the next row.
    // NullText follows the General Date form here.
    QTest::newRow("date at midnight") << QVariant(at(2026, 3, 7)) << "3/7/2026";
    QTest::newRow("time alone") << QVariant(QTime(0, 30)) << "12:30:00 AM";
}

void TestVbValues::nullText() {
    QFETCH(QVariant, value);
    QTEST(vb::NullText(value), "expected");
}

// ---- Dates -------------------------------------------------------------------

void TestVbValues::formatDate_data() {
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // Two samples serve most rows: one with an afternoon hour and one whose parts have a single
    // digit each, which shows whether a doubled letter pads with a zero.
    const QDateTime sat = at(2026, 3, 7, 14, 5, 9);  // a Saturday
    const QDateTime jan = at(2026, 1, 2, 9, 4, 3);   // a Friday
    QTest::newRow("d dd") << jan << "d dd"
                          << "2 02";
    QTest::newRow("ddd dddd") << sat << "ddd dddd"
                              << "Sat Saturday";
    QTest::newRow("ddddd short date") << sat << "ddddd"
                                      << "3/7/2026";
    QTest::newRow("dddddd long date") << sat << "dddddd"
                                      << "Saturday, March 7, 2026";
    QTest::newRow("m mm") << jan << "m mm"
                          << "1 01";
    QTest::newRow("mmm mmmm") << sat << "mmm mmmm"
                              << "Mar March";
    QTest::newRow("yy yyyy") << jan << "yy yyyy"
                             << "26 2026";
    QTest::newRow("yy before 2000") << at(1999, 12, 31) << "yy"
                                    << "99";
    // The day of the year: 31 days of January, 28 of February and 7 make 66.
    QTest::newRow("y day of year") << sat << "y"
                                   << "66";
    QTest::newRow("q") << sat << "q"
                       << "1";
    // Weekdays count from Sunday as 1, so Saturday is 7. QDate counts from Monday and would give
    // 6.
    QTest::newRow("w weekday") << sat << "w"
                               << "7";
    // Week 1 holds 1 January and weeks begin on Sunday. In 2026 that day is a Thursday, so week 2
    // starts on 4 January, and 7 March, 62 days later, is in week 10. ISO week numbers follow
    // another rule.
    QTest::newRow("ww week of year") << sat << "ww"
                                     << "10";
    QTest::newRow("ww first week") << jan << "ww"
                                   << "1";
    QTest::newRow("h hh 24-hour") << jan << "h hh"
                                  << "9 09";
    QTest::newRow("hh afternoon 24-hour") << sat << "hh"
                                          << "14";
    QTest::newRow("n nn") << jan << "n nn"
                          << "4 04";
    QTest::newRow("s ss") << jan << "s ss"
                          << "3 03";
    // The same letters mean month or minutes by their neighbours: after an hour or before seconds
    // they are minutes, otherwise the month. The rows below try each position, and n is the letter
    // for minutes without this rule.
    QTest::newRow("mm after hh is minutes") << sat << "hh:mm"
                                            << "14:05";
    QTest::newRow("m after h is minutes") << jan << "h:m"
                                          << "9:4";
    QTest::newRow("mm before ss is minutes") << sat << "mm:ss"
                                             << "05:09";
    QTest::newRow("mm alone is month") << sat << "mm"
                                       << "03";
    QTest::newRow("MM is month") << sat << "MM/DD/YYYY"
                                 << "03/07/2026";
    QTest::newRow("month then time") << sat << "mm/dd/yyyy hh:mm:ss"
                                     << "03/07/2026 14:05:09";
    // A designator anywhere in the pattern turns the hour into a 12-hour one, also when it comes
    // after the h, so the pattern must be looked through before the hour is written.
    QTest::newRow("AM/PM afternoon") << sat << "h:nn AM/PM"
                                     << "2:05 PM";
    QTest::newRow("am/pm lower") << sat << "h:nn am/pm"
                                 << "2:05 pm";
    QTest::newRow("A/P") << jan << "hA/P"
                         << "9A";
    QTest::newRow("a/p lower") << sat << "ha/p"
                               << "2p";
    QTest::newRow("AMPM") << sat << "hh:nn AMPM"
                          << "02:05 PM";
    // AM/PM and A/P take their case from the pattern, but AMPM gives capitals however it is
    // written.
    QTest::newRow("ampm any case") << jan << "hh:nn ampm"
                                   << "09:04 AM";
    // Hour 0 shows as 12 AM, and hour 12 as 12 PM in the next row. A plain remainder by 12 would
    // show 0 for both.
    QTest::newRow("after midnight") << at(2026, 3, 7, 0, 30) << "h:nn AM/PM"
                                    << "12:30 AM";
    QTest::newRow("noon") << at(2026, 3, 7, 12, 0) << "h:nn AM/PM"
                          << "12:00 PM";
    QTest::newRow("before noon") << at(2026, 3, 7, 11, 59) << "hh:nn AMPM"
                                 << "11:59 AM";
    QTest::newRow("before midnight") << at(2026, 3, 7, 23, 59) << "hh:nn AMPM"
                                     << "11:59 PM";
    QTest::newRow("midnight 24-hour") << at(2026, 3, 7, 0, 30) << "hh:nn"
                                      << "00:30";
    QTest::newRow("ttttt") << sat << "ttttt"
                           << "2:05:09 PM";
    QTest::newRow("c") << sat << "c"
                       << "3/7/2026 2:05:09 PM";
    QTest::newRow("quoted literal") << sat << "\"Date: \"d"
                                    << "Date: 7";
    QTest::newRow("escaped letters") << sat << "\\d\\a\\y d"
                                     << "day 7";
    QTest::newRow("other characters") << sat << "yyyy-mm-dd"
                                      << "2026-03-07";
    // Milliseconds are cut off and not rounded, so 9.999 seconds stay 09 and cannot carry into the
    // minute or the day.
    QTest::newRow("milliseconds dropped") << at(2026, 3, 7, 14, 5, 9, 999) << "ss"
                                          << "09";
    QTest::newRow("General Date") << sat << "General Date"
                                  << "3/7/2026 2:05:09 PM";
    QTest::newRow("General Date midnight") << at(2026, 3, 7) << "General Date"
                                           << "3/7/2026";
    // Day zero of the count stands for "no date", so General Date shows the time alone. At
    // midnight it is the time that is left out, as in the row before.
    QTest::newRow("General Date day zero") << at(1899, 12, 30, 8, 0) << "General Date"
                                           << "8:00:00 AM";
    QTest::newRow("empty pattern is General Date") << sat << ""
                                                   << "3/7/2026 2:05:09 PM";
    QTest::newRow("Long Date") << sat << "Long Date"
                               << "Saturday, March 7, 2026";
    QTest::newRow("Medium Date") << sat << "Medium Date"
                                 << "07-Mar-26";
    QTest::newRow("Short Date") << sat << "short date"
                                << "3/7/2026";
    QTest::newRow("Long Time") << sat << "Long Time"
                               << "2:05:09 PM";
    QTest::newRow("Medium Time") << sat << "Medium Time"
                                 << "02:05 PM";
    QTest::newRow("Short Time") << sat << "Short Time"
                                << "14:05";
    // An invalid date gives an empty text under any pattern with date letters, so a missing date
    // in a list shows as a blank cell.
    QTest::newRow("invalid date") << QDateTime() << "mm/dd/yyyy"
                                  << "";
}

void TestVbValues::formatDate() {
    QFETCH(QDateTime, value);
    QFETCH(QString, pattern);
    QTEST(vb::FormatDate(value, pattern), "expected");
}

void TestVbValues::namedDateHelpers_data() {
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<QString>("slip");
    // The slip column has a 12-hour clock without seconds, the dateTime column a 24-hour clock
    // with them.
    QTest::newRow("afternoon") << at(2026, 3, 7, 14, 5, 9) << "03/07/2026"
                               << "03/07/2026 14:05:09"
                               << "03/07/2026 02:05 PM";
    QTest::newRow("after midnight") << at(2026, 12, 31, 0, 30) << "12/31/2026"
                                    << "12/31/2026 00:30:00"
                                    << "12/31/2026 12:30 AM";
    QTest::newRow("noon") << at(2026, 1, 1, 12, 0) << "01/01/2026"
                          << "01/01/2026 12:00:00"
                          << "01/01/2026 12:00 PM";
    QTest::newRow("morning") << at(2026, 10, 10, 9, 59, 59) << "10/10/2026"
                             << "10/10/2026 09:59:59"
                             << "10/10/2026 09:59 AM";
    // Uses the constant itself as the expected text, which ties vb::kEmptyDate to what dateText
    // gives for 1 January 1900.
    QTest::newRow("empty date") << at(1900, 1, 1) << vb::kEmptyDate << "01/01/1900 00:00:00"
                                << "01/01/1900 12:00 AM";
    QTest::newRow("invalid") << QDateTime() << ""
                             << ""
                             << "";
}

void TestVbValues::namedDateHelpers() {
    QFETCH(QDateTime, value);
    QTEST(vb::dateText(value), "date");
    QTEST(vb::dateTimeText(value), "dateTime");
    QTEST(vb::slipDateTimeText(value), "slip");
}

void TestVbValues::parseDateText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime invalid;
    // Month comes first, then day, then a year of four digits, with an optional time. A text
    // outside this form gives an invalid date and no error.
    QTest::newRow("short") << "3/7/2026" << at(2026, 3, 7);
    QTest::newRow("padded") << "03/07/2026" << at(2026, 3, 7);
    QTest::newRow("spaces around") << "  03/07/2026 " << at(2026, 3, 7);
    QTest::newRow("24-hour with seconds") << "03/07/2026 14:05:09" << at(2026, 3, 7, 14, 5, 9);
    QTest::newRow("24-hour without seconds") << "3/7/2026 9:05" << at(2026, 3, 7, 9, 5);
    QTest::newRow("PM") << "03/07/2026 02:05 PM" << at(2026, 3, 7, 14, 5);
    QTest::newRow("pm lower without space") << "3/7/2026 2:05pm" << at(2026, 3, 7, 14, 5);
    // Hour 12 with AM is 0 and with PM stays 12; other PM hours gain 12. Hours outside 1 to 12
    // with a designator are refused in the rows "13 PM" and "0 AM".
    QTest::newRow("12 AM is midnight") << "3/7/2026 12:30 AM" << at(2026, 3, 7, 0, 30);
    QTest::newRow("12 PM is noon") << "3/7/2026 12:00:15 PM" << at(2026, 3, 7, 12, 0, 15);
    QTest::newRow("AM with seconds") << "3/7/2026 11:59:59 AM" << at(2026, 3, 7, 11, 59, 59);
    QTest::newRow("leap day") << "2/29/2024" << at(2024, 2, 29);
    QTest::newRow("empty date") << vb::kEmptyDate << at(1900, 1, 1);
    QTest::newRow("empty") << "" << invalid;
    QTest::newRow("not a leap year") << "2/29/2026" << invalid;
    QTest::newRow("month 13") << "13/1/2026" << invalid;
    QTest::newRow("day 0") << "1/0/2026" << invalid;
    // Two digits are refused instead of being completed by a guess at the century.
    QTest::newRow("two-digit year") << "3/7/26" << invalid;
    QTest::newRow("five-digit year") << "3/7/20261" << invalid;
    QTest::newRow("dashes") << "03-07-2026" << invalid;
    // The stored form is left to fromDb. The two readers do not accept each other's form, as the
    // row "shown form" of that table confirms.
    QTest::newRow("stored form") << "2026-03-07" << invalid;
    QTest::newRow("month name") << "Mar 7, 2026" << invalid;
    QTest::newRow("hour 24") << "3/7/2026 24:00" << invalid;
    QTest::newRow("minute 60") << "3/7/2026 10:60" << invalid;
    QTest::newRow("one-digit minute") << "3/7/2026 10:5" << invalid;
    QTest::newRow("13 PM") << "3/7/2026 13:00 PM" << invalid;
    QTest::newRow("0 AM") << "3/7/2026 0:30 AM" << invalid;
    QTest::newRow("designator without time") << "3/7/2026 PM" << invalid;
    QTest::newRow("unknown designator") << "3/7/2026 2:05 XM" << invalid;
    QTest::newRow("trailing text") << "3/7/2026 2:05 PM x" << invalid;
    QTest::newRow("no space before time") << "3/7/202614:05" << invalid;
    QTest::newRow("seconds cut short") << "3/7/2026 14:05:" << invalid;
}

void TestVbValues::parseDateText() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const QDateTime parsed = vb::parseDateText(text);
    // Validity is compared first, and the moment only for a valid expectation, so the failure
    // message tells a refused text from a misread one.
    QCOMPARE(parsed.isValid(), expected.isValid());
    if (expected.isValid()) QCOMPARE(parsed, expected);
}

void TestVbValues::isEmptyDate_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("empty");
    QTest::newRow("null") << QVariant() << true;
    QTest::newRow("SQL NULL") << QVariant(QMetaType::fromType<QDateTime>()) << true;
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << true;
    QTest::newRow("blank text") << QVariant(QStringLiteral("   ")) << true;
    QTest::newRow("empty date text") << QVariant(vb::kEmptyDate) << true;
    // The text is read as a date and then compared, so other spellings of the same day count too,
    // the stored form of the next row included.
    QTest::newRow("empty date short text") << QVariant(QStringLiteral("1/1/1900")) << true;
    QTest::newRow("empty date stored text") << QVariant(QStringLiteral("1900-01-01 00:00:00")) << true;
    QTest::newRow("empty date as QDateTime") << QVariant(at(1900, 1, 1)) << true;
    QTest::newRow("empty date as QDate") << QVariant(QDate(1900, 1, 1)) << true;
    QTest::newRow("invalid QDateTime") << QVariant(QDateTime()) << true;
    // One second past midnight makes it a real moment: the whole value must match, not the day
    // alone. The same holds for text with a time.
    QTest::newRow("1900-01-01 with a time") << QVariant(at(1900, 1, 1, 0, 0, 1)) << false;
    QTest::newRow("empty day text with a time") << QVariant(QStringLiteral("01/01/1900 08:00")) << false;
    QTest::newRow("a real date") << QVariant(at(2026, 3, 7)) << false;
    QTest::newRow("a real date text") << QVariant(QStringLiteral("03/07/2026")) << false;
    // Text that cannot be read is not "empty", although it has no date: treating it as empty would
    // hide a wrong entry from the caller.
    QTest::newRow("text that is not a date") << QVariant(QStringLiteral("soon")) << false;
    QTest::newRow("a number") << QVariant(0) << false;
}

void TestVbValues::isEmptyDate() {
    QFETCH(QVariant, value);
    QTEST(vb::isEmptyDate(value), "empty");
}

void TestVbValues::dbDateTimeRoundTrip() {
    const QDateTime value = at(2026, 3, 7, 14, 5, 9);
    QCOMPARE(vb::dbDateTime(value), QStringLiteral("2026-03-07 14:05:09"));
    // Writing and reading must give the same moment back, as long as there are no milliseconds.
    // Those are cut off when written, as the next line shows.
    QCOMPARE(vb::fromDb(vb::dbDateTime(value)), value);
    QCOMPARE(vb::dbDateTime(at(2026, 3, 7, 14, 5, 9, 700)), QStringLiteral("2026-03-07 14:05:09"));
    QCOMPARE(vb::dbDateTime(QDateTime()), QString());
    // Every field at its narrowest and widest, as the general formatter
    // writes them.
    for (const QDateTime& t : {at(2026, 1, 1, 0, 0, 0), at(1999, 12, 31, 23, 59, 59), at(1, 1, 1, 0, 0, 0),
                               at(999, 9, 9, 9, 9, 9), at(9999, 12, 31, 23, 59, 59), at(10000, 1, 1, 0, 0, 0)})
        QCOMPARE(vb::dbDateTime(t), t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void TestVbValues::fromDb_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime invalid;
    QTest::newRow("QDateTime") << QVariant(at(2026, 3, 7, 14, 5, 9)) << at(2026, 3, 7, 14, 5, 9);
    QTest::newRow("QDate") << QVariant(QDate(2026, 3, 7)) << at(2026, 3, 7);
    QTest::newRow("stored text") << QVariant(QStringLiteral("2026-03-07 14:05:09"))
                                 << at(2026, 3, 7, 14, 5, 9);
    QTest::newRow("date text") << QVariant(QStringLiteral("2026-03-07")) << at(2026, 3, 7);
    QTest::newRow("ISO text") << QVariant(QStringLiteral("2026-03-07T14:05:09")) << at(2026, 3, 7, 14, 5, 9);
    QTest::newRow("ISO milliseconds")
        << QVariant(QStringLiteral("2026-03-07T14:05:09.250")) << at(2026, 3, 7, 14, 5, 9, 250);
    // The fraction counts by place and not as a number: .5 is 500 milliseconds, not 5.
    QTest::newRow("ISO one fraction digit")
        << QVariant(QStringLiteral("2026-03-07T14:05:09.5")) << at(2026, 3, 7, 14, 5, 9, 500);
    // Digits beyond the third are dropped without rounding, so 123999 microseconds give 123
    // milliseconds.
    QTest::newRow("microseconds truncated")
        << QVariant(QStringLiteral("2026-03-07 14:05:09.123999")) << at(2026, 3, 7, 14, 5, 9, 123);
    QTest::newRow("byte array") << QVariant(QByteArray("2026-03-07 14:05:09")) << at(2026, 3, 7, 14, 5, 9);
    QTest::newRow("null") << QVariant() << invalid;
    QTest::newRow("SQL NULL") << QVariant(QMetaType::fromType<QDateTime>()) << invalid;
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << invalid;
    QTest::newRow("shown form") << QVariant(QStringLiteral("03/07/2026")) << invalid;
    QTest::newRow("invalid day") << QVariant(QStringLiteral("2026-02-30")) << invalid;
    QTest::newRow("hour 24") << QVariant(QStringLiteral("2026-03-07 24:00:00")) << invalid;
    QTest::newRow("no seconds") << QVariant(QStringLiteral("2026-03-07 14:05")) << invalid;
    // A zone mark is refused rather than ignored, since reading the rest as local time would shift
    // the moment without notice.
    QTest::newRow("time zone") << QVariant(QStringLiteral("2026-03-07T14:05:09Z")) << invalid;
    QTest::newRow("empty fraction") << QVariant(QStringLiteral("2026-03-07T14:05:09.")) << invalid;
    QTest::newRow("trailing space") << QVariant(QStringLiteral("2026-03-07 ")) << invalid;
    // 46088 is the day number CDbl gives for 7 March 2026, but fromDb does not read numbers as
    // dates.
    QTest::newRow("number") << QVariant(46088) << invalid;
}

void TestVbValues::fromDb() {
    QFETCH(QVariant, value);
    QFETCH(QDateTime, expected);
    const QDateTime result = vb::fromDb(value);
    QCOMPARE(result.isValid(), expected.isValid());
    if (expected.isValid()) QCOMPARE(result, expected);
}

// The stored forms are read digit by digit.  What they read must be what
// the general reading of a date's text makes of them; any other text is
// not read that way and is left to the general reading.
void TestVbValues::storedTextReadsAsTheGeneralReading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");  // invalid: not a date
    // Keeps apart the two questions a row asks: whether the text is a date at all, and whether the
    // quick reader takes it. A fraction or a T makes a valid date that the quick reader must leave
    // alone.
    QTest::addColumn<bool>("stored");         // in one of the two stored forms
    const QDateTime invalid;
    QTest::newRow("midnight") << "2026-03-01 00:00:00" << at(2026, 3, 1) << true;
    QTest::newRow("noon") << "2026-03-01 12:00:00" << at(2026, 3, 1, 12) << true;
    QTest::newRow("last second") << "2026-12-31 23:59:59" << at(2026, 12, 31, 23, 59, 59) << true;
    QTest::newRow("date only") << "2026-02-28" << at(2026, 2, 28) << true;
    QTest::newRow("1900") << "1900-01-01 00:00:00" << at(1900, 1, 1) << true;
    QTest::newRow("year 1") << "0001-01-01 00:00:00" << at(1, 1, 1) << true;
    QTest::newRow("9999") << "9999-12-31 23:59:59" << at(9999, 12, 31, 23, 59, 59) << true;
    QTest::newRow("Feb 29, leap year") << "2024-02-29 06:07:08" << at(2024, 2, 29, 6, 7, 8) << true;
    QTest::newRow("Feb 29, 2000") << "2000-02-29" << at(2000, 2, 29) << true;
    // 1900 divides by 4 but also by 100 and not by 400, so it has no 29 February. 2000, in the row
    // before, divides by 400 and has one.
    QTest::newRow("Feb 29, 1900 is no day") << "1900-02-29" << invalid << false;
    QTest::newRow("Feb 29, common year") << "2025-02-29 00:00:00" << invalid << false;
    QTest::newRow("April 31") << "2026-04-31" << invalid << false;
    QTest::newRow("month 13") << "2026-13-01" << invalid << false;
    QTest::newRow("month 0") << "2026-00-10" << invalid << false;
    QTest::newRow("day 0") << "2026-03-00" << invalid << false;
    QTest::newRow("year 0") << "0000-01-01" << invalid << false;
    QTest::newRow("hour 24") << "2026-03-01 24:00:00" << invalid << false;
    QTest::newRow("minute 60") << "2026-03-01 23:60:00" << invalid << false;
    QTest::newRow("second 60") << "2026-03-01 23:59:60" << invalid << false;
    QTest::newRow("fraction: general reading")
        << "2026-03-01 08:05:09.750" << at(2026, 3, 1, 8, 5, 9, 750) << false;
    QTest::newRow("ISO form: general reading") << "2026-03-01T08:05:09" << at(2026, 3, 1, 8, 5, 9) << false;
    QTest::newRow("time only") << "08:05:00" << invalid << false;
    QTest::newRow("no seconds") << "2026-03-01 08:05" << invalid << false;
    QTest::newRow("one-digit parts") << "2026-3-1" << invalid << false;
    QTest::newRow("one-digit hour") << "2026-03-01 8:05:09" << invalid << false;
    QTest::newRow("slashes") << "2026/03/01" << invalid << false;
    QTest::newRow("leading space") << " 2026-03-01" << invalid << false;
    QTest::newRow("trailing space") << "2026-03-01 " << invalid << false;
    QTest::newRow("other separator") << "2026-03-01x08:05:09" << invalid << false;
    QTest::newRow("letter for a digit") << "2026-03-0a" << invalid << false;
    // U+0661 is a digit by Unicode, and QChar::isDigit accepts it. The quick reader must take 0 to
    // 9 alone, or its arithmetic on the character codes would give nonsense.
    QTest::newRow("Arabic-Indic digit") << QString::fromUtf16(u"2026-03-0\u0661") << invalid << false;
    QTest::newRow("digits in the shape, no date") << "1234-56-78 90:12:34" << invalid << false;
    QTest::newRow("ten digits") << "2026030100" << invalid << false;
    QTest::newRow("empty") << "" << invalid << false;
}

void TestVbValues::storedTextReadsAsTheGeneralReading() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    QFETCH(bool, stored);
    vb::DateParts parts;
    // A year that no text in the table can give. It shows that a refused text leaves the caller's
    // parts unwritten, even when the first fields looked right.
    parts.year = -7;  // left as it is when nothing is read
    QCOMPARE(vb::readStoredText(text, &parts), stored);
    if (stored)
        QCOMPARE(QDateTime(QDate(parts.year, parts.month, parts.day),
                           QTime(parts.hour, parts.minute, parts.second, parts.msec)),
                 expected);
    else
        QCOMPARE(parts.year, -7);
    // fromDb has to answer alike whichever reader took the text, so the expected moment is the
    // same for rows with and without the stored form.
    const QDateTime read = vb::fromDb(text);
    QCOMPARE(read.isValid(), expected.isValid());
    if (expected.isValid()) QCOMPARE(read, expected);
    // The same moment in the ISO form goes the general way.
    if (stored && text.size() == 19) QCOMPARE(vb::fromDb(QString(text).replace(10, 1, u'T')), expected);
}

// A date read from its stored text, formatted: the parts and the QDateTime
// of the same text give the text the original's Format gave.
void TestVbValues::storedDateFormats_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // The rows are kept as plain C strings, so one can be added on a line. Each stored text must
    // be in one of the two stored forms, as the test verifies that before it formats.
    const struct {
        const char* stored;
        const char* pattern;
        const char* expected;
    } rows[] = {
        {"2026-03-01 00:00:00", "", "3/1/2026"},
        {"2026-03-01 00:00:00", "General Date", "3/1/2026"},
        {"2026-03-01 00:00:00", "mm/dd/yyyy hh:nn AMPM", "03/01/2026 12:00 AM"},
        {"2026-03-01 00:00:00", "h:nn AM/PM", "12:00 AM"},
        {"2026-03-01 12:00:00", "mm/dd/yyyy hh:nn AMPM", "03/01/2026 12:00 PM"},
        {"2026-03-01 12:00:00", "Long Time", "12:00:00 PM"},
        {"2026-03-01 00:30:05", "h:nn AM/PM", "12:30 AM"},
        {"2026-03-01 00:30:05", "Medium Time", "12:30 AM"},
        {"2026-03-01 00:30:05", "h:nn am/pm", "12:30 am"},
        {"2026-03-01 12:30:45", "h a/p", "12 p"},
        {"2026-03-01 12:30:45", "General Date", "3/1/2026 12:30:45 PM"},
        {"2026-03-01 12:30:45", "", "3/1/2026 12:30:45 PM"},
        {"2026-12-31 23:59:59", "mm/dd/yyyy hh:nn AMPM", "12/31/2026 11:59 PM"},
        {"2026-12-31 23:59:59", "mm/dd/yyyy hh:mm:ss", "12/31/2026 23:59:59"},
        {"2026-12-31 23:59:59", "hh:nn:ss", "23:59:59"},
        {"2026-12-31 23:59:59", "Short Time", "23:59"},
        {"2026-12-31 23:59:59", "w ww q y yy yyyy", "5 53 4 365 26 2026"},
        {"2026-02-28", "mm/dd/yyyy", "02/28/2026"},
        {"2026-02-28", "m/d/yy", "2/28/26"},
        {"2026-02-28", "mmm dd, yyyy", "Feb 28, 2026"},
        {"2026-02-28", "mmmm d, yyyy", "February 28, 2026"},
        {"2026-02-28", "dddd", "Saturday"},
        {"2026-02-28", "Long Date", "Saturday, February 28, 2026"},
        {"2026-02-28", "Medium Date", "28-Feb-26"},
        {"2026-02-28", "Short Date", "2/28/2026"},
        {"2026-02-28", "c", "2/28/2026"},
        {"1899-12-30 08:05:00", "General Date", "8:05:00 AM"},
        {"1899-12-30 08:05:00", "ttttt", "8:05:00 AM"},
        {"1900-01-01 00:00:00", "mm/dd/yyyy", "01/01/1900"},
        {"1900-01-01 00:00:00", "ddd ddddd dddddd", "Mon 1/1/1900 Monday, January 1, 1900"},
        {"9999-12-31 23:59:59", "MM/dd/yyyy hh:mm AMPM", "12/31/9999 11:59 PM"},
        {"2024-02-29 06:07:08", "mm:ss", "07:08"},
        {"2024-02-29 06:07:08", "hh:mm:ss", "06:07:08"},
        {"2024-02-29 06:07:08", "\"on \"mm/dd", "on 02/29"},
        {"2024-02-29 06:07:08", "\\D\\a\\y d", "Day 29"},
        {"2024-02-29 06:07:08", "\"unclosed", "unclosed"},
        {"2024-02-29 06:07:08", "general date", "2/29/2024 6:07:08 AM"},
        {"2024-02-29 06:07:08", "\"a long literal that does not fit the room kept for a date's text\" yyyy",
         "a long literal that does not fit the room kept for a date's text 2024"},
    };
    // The row's name is put together from the text and the pattern, so a failure names both
    // without a name being made up for each row.
    for (const auto& r : rows)
        QTest::addRow("%s | %s", r.stored, r.pattern) << r.stored << r.pattern << r.expected;
}

void TestVbValues::storedDateFormats() {
    QFETCH(QString, stored);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    vb::DateParts parts;
    // A text that the quick reader refuses ends the row here, since the parts would hold no date
    // to format.
    QVERIFY(vb::readStoredText(stored, &parts));
    QCOMPARE(vb::FormatDate(parts, pattern), expected);
    QCOMPARE(vb::FormatDate(vb::fromDb(stored), pattern), expected);
}

// Every pattern over every kind of value: the parts read from the stored
// text and the QDateTime made of the same date and time format alike.
void TestVbValues::storedPartsFormatAsTheirDateTime() {
    // The list covers midnight, noon, the half hour after each, the last second of a year, day
    // zero, the empty date, a leap day, and days around the turn of a week and a year, where week
    // numbers change.
    const QList<QDateTime> values = {
        at(2026, 3, 1),
        at(2026, 3, 1, 12),
        at(2026, 3, 1, 0, 30, 5),
        at(2026, 3, 1, 12, 30, 45),
        at(2026, 12, 31, 23, 59, 59),
        at(2026, 2, 28),
        at(1899, 12, 30, 8, 5),
        at(1900, 1, 1),
        at(9999, 12, 31, 23, 59, 59),
        at(2024, 2, 29, 6, 7, 8),
        at(2026, 1, 4, 9),
        at(2027, 1, 1, 0, 0, 1),
    };
    const QStringList patterns = {"",
                                  "General Date",
                                  "Long Date",
                                  "Medium Date",
                                  "Short Date",
                                  "Long Time",
                                  "Medium Time",
                                  "Short Time",
                                  "mm/dd/yyyy",
                                  "mm/dd/yyyy hh:nn AMPM",
                                  "m/d/yy",
                                  "mmm dd, yyyy",
                                  "mmmm d, yyyy",
                                  "dddd",
                                  "hh:nn:ss",
                                  "h:nn AM/PM",
                                  "h:nn am/pm",
                                  "H A/P",
                                  "\"on \"mm/dd",
                                  "\\D\\a\\y d",
                                  "ddd ddddd dddddd",
                                  "w ww q y yy yyyy",
                                  "c",
                                  "ttttt",
                                  "mm:ss"};
    for (const QDateTime& value : values) {
        vb::DateParts parts;
        // The parts are made by writing the value and reading it back, so each value must have a
        // four-digit year and no milliseconds to arrive unchanged.
        QVERIFY(vb::readStoredText(vb::dbDateTime(value), &parts));
        for (const QString& pattern : patterns)
            QVERIFY2(vb::FormatDate(parts, pattern) == vb::FormatDate(value, pattern),
                     qPrintable(vb::dbDateTime(value) + QStringLiteral(" | ") + pattern));
        // The fixed forms have overloads for parts of their own, and these are compared as well as
        // the patterns.
        QCOMPARE(vb::dateText(parts), vb::dateText(value));
        QCOMPARE(vb::dateTimeText(parts), vb::dateTimeText(value));
    }
    // Parts that name no date or time format as an invalid QDateTime does.
    for (const vb::DateParts& bad :
         {vb::DateParts{2025, 2, 29}, vb::DateParts{2026, 13, 1}, vb::DateParts{2026, 3, 1, 24},
          vb::DateParts{2026, 3, 1, 0, 0, 0, 1000}, vb::DateParts{}})
        QCOMPARE(vb::FormatDate(bad, QStringLiteral("mm/dd/yyyy")), QString());
}

// A day as it is stored and bound, at every width of its fields.
void TestVbValues::storedDayText() {
    // toString is the reference for the width of each field. The year 10000 is the case where the
    // year takes a fifth digit and the text grows longer than ten characters.
    for (const QDate& d : {QDate(2026, 1, 1), QDate(1999, 12, 31), QDate(1, 1, 1), QDate(999, 9, 9),
                           QDate(2024, 2, 29), QDate(9999, 12, 31), QDate(10000, 1, 1)})
        QCOMPARE(vb::dbDate(d), d.toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(vb::dbDate(QDate()), QString());
}

// A report's cells may be made on several threads at once: each pattern,
// read once and kept, formats alike on every thread.
void TestVbValues::patternsFormatAlikeOnSeveralThreads() {
    const QStringList patterns = {
        "mm/dd/yyyy", "mm/dd/yyyy hh:nn AMPM", "dddd", "Long Date", "h:nn AM/PM", ""};
    QList<QDateTime> values;
    // The step is 483059 seconds, or 5 days, 14:10:59, so day, hour, minute and second all change
    // from value to value. Fifty of them stay within 2026.
    for (int i = 0; i < 50; ++i) values << at(2026, 1, 1).addSecs(qint64(i) * 7919 * 61);
    // Filled on one thread before the others start and only read afterwards, so the threads need
    // no lock for it. The text of value i and pattern p is at i * patterns.size() + p.
    QStringList expected;
    for (const QDateTime& v : values)
        for (const QString& p : patterns) expected << vb::FormatDate(v, p);
    // The threads only count; the comparison is left to the test's own thread, where a failing
    // check can end the test in the usual way.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // t is captured by value because the loop changes it while the thread may not have begun. The
    // rest is captured by reference and has to outlive the threads, which the join below ensures.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 40; ++round)
                for (int i = 0; i < values.size(); ++i) {
                    vb::DateParts parts;
                    vb::readStoredText(vb::dbDateTime(values[i]), &parts);
                    for (int k = 0; k < patterns.size(); ++k) {
                        // Each thread asks in its own order, so the patterns
                        // are read afresh while others are being used.
                        const int p = (k + t + round) % int(patterns.size());
                        // Looked up with p, the shifted number of the pattern, not with k; with k
                        // each thread would compare against another pattern's text.
                        const QString want = expected[i * patterns.size() + p];
                        if (vb::FormatDate(parts, QString(patterns[p])) != want) ++wrong;
                    }
                }
        });
    // All threads must have ended before the count is read and before the lists they refer to go
    // out of scope.
    for (std::thread& thread : threads) thread.join();
    QCOMPARE(wrong.load(), 0);
}

void TestVbValues::theLocalZoneIsReadOnceAsTheSameZone_data() {
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("not set: the system's zone file") << false << QByteArray() << QByteArray(":/etc/localtime");
    QTest::newRow("set: kept") << true << QByteArray("America/New_York") << QByteArray("America/New_York");
    // Set but empty is not the same as not set: it means UTC, so it must not be replaced by the
    // path of the system's zone file.
    QTest::newRow("set empty (UTC): kept") << true << QByteArray("") << QByteArray("");
}

// The local times read and written before and after are the same, in the
// zone the program had before, across a year's changes of the clock.
void TestVbValues::theLocalZoneIsReadOnceAsTheSameZone() {
    QFETCH(bool, set);
    QFETCH(QByteArray, tz);
    QFETCH(QByteArray, after);
    // qgetenv gives an empty array both for a variable that is not set and for one that is set
    // empty, so this flag is needed to put back the right one.
    const bool wasSet = qEnvironmentVariableIsSet("TZ");
    const QByteArray was = qgetenv("TZ");
    // A failing QCOMPARE returns from the middle of the test. The guard puts TZ back on that way
    // out too, so later tests do not run in this row's zone.
    const auto restore = qScopeGuard([&] {
        if (wasSet)
            qputenv("TZ", was);
        else
            qunsetenv("TZ");
    });
    if (set)
        qputenv("TZ", tz);
    else
        qunsetenv("TZ");
    // Takes a picture of how local times map to moments: the zone's name and the moments for three
    // times of a day, week by week through 2026, so that both winter and summer time are in it.
    const auto times = [] {
        QList<qint64> t;
        for (int day = 0; day < 365; day += 7)
            for (const QTime& time : {QTime(0, 30), QTime(2, 30), QTime(23, 59, 59)}) {
                const QDateTime local(QDate(2026, 1, 1).addDays(day), time);
                // Each local time gives two numbers, one directly and one after being written as
                // stored text and read back, so the database path is held to the same zone.
                t << local.toMSecsSinceEpoch() << vb::fromDb(vb::dbDateTime(local)).toMSecsSinceEpoch();
            }
        return std::make_pair(QTimeZone::systemTimeZoneId(), t);
    };
    // Must be taken before readLocalZoneOnce, which sets TZ when it is not set; afterwards the
    // earlier state could no longer be seen.
    const auto before = times();
    vb::readLocalZoneOnce();
    QVERIFY(qEnvironmentVariableIsSet("TZ"));
    // A value that was already there has to stay byte for byte, and a missing one becomes the path
    // given in the row.
    QCOMPARE(qgetenv("TZ"), after);
    const auto now = times();
    // The name is compared before the moments: a different zone could still agree on the moments
    // of one year, and the name is the clearer message.
    QCOMPARE(now.first, before.first);
    QCOMPARE(now.second, before.second);
}

// Runs the tests without an application object, so the functions tested here have to work without
// one. The moc file is included after it because the Q_OBJECT class is declared in a source file
// and not in a header.
QTEST_APPLESS_MAIN(TestVbValues)
#include "tst_vbvalues.moc"
