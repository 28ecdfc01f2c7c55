#pragma once

// Internal to platform_base: the decimal arithmetic that Format, Round and
// CCur share.  VB turns a Double into its 15-significant-digit decimal text
// before rounding for display, so rounding on those digits (rather than on
// the binary value) is what makes Format(1.005, "0.00") give "1.01".

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <string>

namespace vb::detail {

// A finite decimal number: value = +-0.digits x 10^exponent.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros; empty means zero
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
};

// The value rounded to `significant` digits.  Zero, NaN and infinities give zero.
Decimal toDecimal(double value, int significant = 15);

enum class Rounding { HalfAwayFromZero, HalfEven };

// Rounds to `fractionDigits` decimals (negative rounds to tens, hundreds...).
void roundFraction(Decimal& d, int fractionDigits, Rounding mode);

// The double nearest to the decimal; may be infinite.
double toDouble(const Decimal& d);

// The general number form: up to `significant` digits, E notation below
// 0.0001 and from 1E+significant up (printf's %G rule, which is the rule VB's
// number-to-text follows), with or without the zero before the point.
QString generalText(double value, int significant, bool leadingZero);

bool isNull(const QVariant& value);
// The text of a string-like variant (QString, QByteArray, QChar); false for
// any other kind of value.
bool textOf(const QVariant& value, QString* text);
bool isNumberType(int typeId);

// VB's Date serial: days since 12/30/1899 with the time as the fraction.
double dateSerial(const QDateTime& value);

}  // namespace vb::detail
