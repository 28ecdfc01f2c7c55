/*
 * Brings typed patient numbers to one form, answering with an empty string for text that doesn't
 * fit. Each formatter strips the separators first and tests the remaining digits after, so the
 * separators may stand anywhere.
 */
#include "platform/libraries/HospitalNumberFormat.h"
#include "platform/libraries/InPatientNumberFormat.h"
#include "platform/libraries/OutPatientNumberFormat.h"

namespace {

// The text without the separators people type into numbers.
QString withoutSeparators(const QString& text) {
    QString out;
    for (const QChar ch : text)
        if (ch != QLatin1Char(' ') && ch != QLatin1Char('-') && ch != QLatin1Char('/') &&
            ch != QLatin1Char('.'))
            out += ch;
    return out;
}

// Compares with '0' to '9' because QChar::isDigit would also accept digits of other scripts. Empty
// text fails, so "B" or "--" alone is refused.
bool allDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

QString InPatientNumberFormat::Normalize(const QString& text, quint8 mode) const {
    Q_UNUSED(mode);
    const QString digits = withoutSeparators(text);
    return allDigits(digits) ? digits : QString();
}

QString OutPatientNumberFormat::Format(const QString& text) const {
    QString number = withoutSeparators(text).toUpper();
    // Takes off one B only: "26002002BB" still holds a letter and is refused.
    if (number.endsWith(QLatin1Char('B'))) number.chop(1);
    return allDigits(number) ? number + QLatin1Char('B') : QString();
}

QString HospitalNumberFormat::Normalize(const QString& text) {
    // Cleared first, so a refused or out-patient number doesn't keep the mark of an earlier call.
    isHospitalNumber_ = false;
    QString number = withoutSeparators(text).toUpper();
    if (number.endsWith(QLatin1Char('B'))) {
        number.chop(1);
        return allDigits(number) ? number + QLatin1Char('B') : QString();
    }
    if (!allDigits(number)) return QString();
    isHospitalNumber_ = true;
    // Pads with zeros on the left; a number longer than kDigits is kept whole, not cut.
    return number.rightJustified(kDigits, QLatin1Char('0'));
}
