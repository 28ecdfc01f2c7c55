#include "assessment/AssessmentNumbers.h"

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"

namespace assessment {

namespace {

const QString kPrefix = QStringLiteral("PH");
constexpr int kDigits = 8;

bool allDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

// The digits as a number in plain decimal form, without its leading zeros
// ("0" for zero).  Worked on the text, so a number longer than a double
// holds keeps its last digits exactly.
QString plainNumber(const QString& digits) {
    int first = 0;
    while (first < digits.size() - 1 && digits.at(first) == QLatin1Char('0')) ++first;
    return digits.mid(first);
}

}  // namespace

std::optional<QString> NormaliseSlipNumber(const QString& typed) {
    QString rest = vb::Trim(typed);
    rest = vb::Trim(rest.remove(kPrefix));
    if (!allDigits(rest)) return std::nullopt;
    return kPrefix + (QString(kDigits, QLatin1Char('0')) + plainNumber(rest)).right(kDigits);
}

qint64 SlipCounterValue(const QString& normalised) {
    return normalised.mid(kPrefix.size()).toLongLong();
}

const QString& SlipFoundSql() {
    // Three forms, whichever the number has (one repeated where it has
    // fewer), so the statement is the same for every number.
    static const QString sql = QStringLiteral(
        "SELECT RefNum FROM Billing.tbCashAssessment WHERE RefNum IN (?, ?, ?) AND RevenueID = ? LIMIT 1");
    return sql;
}

QVariantList SlipFoundValues(const QString& number) {
    // Both forms the series write, so the look-up stays on the number's
    // index.
    QStringList forms{number};
    const QString digits = number.startsWith(kPrefix) ? number.mid(kPrefix.size()) : QString();
    if (allDigits(digits)) {
        const QString plain = plainNumber(digits);
        forms = QStringList{kPrefix + plain};
        if (plain.size() <= kDigits)
            forms << kPrefix + (QString(kDigits, QLatin1Char('0')) + plain).right(kDigits);
        if (!forms.contains(number)) forms << number;
    }
    QVariantList values;
    for (int i = 0; i < 3; ++i) values << forms.value(i, forms.first());
    values << kPrefix;
    return values;
}

bool CheckSlipExists(db::Connection& connection, const QString& number) {
    return !connection.query(SlipFoundSql(), SlipFoundValues(number)).eof();
}

void UpdateRefNum(db::Connection& connection, qint64 next) {
    db::Transaction tx(connection);
    const QString lock = connection.dialect().lockTable(QStringLiteral("Billing.tbAssessmentNum"));
    if (!lock.isEmpty()) connection.execute(lock);
    if (connection.execute(QStringLiteral("UPDATE Billing.tbAssessmentNum SET PreNumberAssessment = ?"),
                           {int(next)}) == 0)
        connection.execute(
            QStringLiteral("INSERT INTO Billing.tbAssessmentNum (AssessmentNum, PreNumberAssessment, "
                           "CMAdviseNum) VALUES (?, ?, ?)"),
            {0, int(next), 0});
    tx.commit();
}

}  // namespace assessment
