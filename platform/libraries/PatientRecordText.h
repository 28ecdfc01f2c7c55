#pragma once

// How the patient records put names and ages into words, shared by the
// in-patient and the out-patient record.

#include <QDate>
#include <QString>
#include <QVariant>

#include "platform/base/VbValues.h"

namespace patientrecord {

// "Last, First Middle", as the hospital's lists have always shown a person.
inline QString personName(const QString& last, const QString& first, const QString& middle) {
    if (last.isEmpty() && first.isEmpty() && middle.isEmpty()) return QString();
    return vb::Trim(last + QStringLiteral(", ") + first + QLatin1Char(' ') + middle);
}

// "Dr. First M. Last"; empty when the doctor is not on file.
inline QString doctorName(const QString& last, const QString& first, const QString& middle) {
    if (last.isEmpty() && first.isEmpty()) return QString();
    QString name = QStringLiteral("Dr. ") + first;
    if (!middle.isEmpty()) name += QLatin1Char(' ') + middle.left(1) + QLatin1Char('.');
    return vb::Trim(name + QLatin1Char(' ') + last);
}

// "First M. Last", the name a screen puts its own title before; empty when
// the doctor is not on file.
inline QString doctorPlainName(const QString& last, const QString& first, const QString& middle) {
    if (last.isEmpty() && first.isEmpty()) return QString();
    QString name = first;
    if (!middle.isEmpty()) name += QLatin1Char(' ') + middle.left(1) + QLatin1Char('.');
    return vb::Trim(vb::Trim(name) + QLatin1Char(' ') + last);
}

// Whole years of age on `today`; empty when the birth date is unknown.
inline QString ageText(const QVariant& birth, const QDate& today) {
    const QDateTime b = vb::fromDb(birth);
    if (!b.isValid()) return QString();
    int years = today.year() - b.date().year();
    if (today < b.date().addYears(years)) --years;
    return QString::number(years);
}

}  // namespace patientrecord
