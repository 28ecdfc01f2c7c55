#pragma once

// Small helpers shared by the stored procedures of this folder.

#include <QStringBuilder>
#include <QStringList>
#include <QVariantList>

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/db/Recordset.h"

namespace hospitaldb::procs {

// A result of one row built in C++ (for answers a procedure computes rather
// than selects).
inline db::Recordset oneRow(const QStringList& columns, const QVariantList& values) {
    db::Recordset::Chunks cells(1);
    cells[0].assign(values.begin(), values.end());
    return db::Recordset(columns, std::move(cells), 1);
}

// The few texts that a long list repeats row after row (a ward's code, its
// name): a row keeps the copy held already, sharing its characters, rather
// than one of its own, which the list would keep and later free row by row.
class RepeatedTexts {
public:
    QString operator()(QString text) {
        for (const QString& held : held_)
            if (held == text) return held;
        if (held_.size() < kHeld) held_.append(text);
        return text;
    }

private:
    // More texts than this are rarely a list's repeated ones.
    static constexpr int kHeld = 16;
    QList<QString> held_;
};

// An identifier or code argument (patient, item, account, card, document):
// the procedures trim them, whatever the caller sent.
inline QString key(const db::ProcCall& call, int index) {
    return vb::Trim(call.text(index));
}
inline QString key(const db::ProcCall& call, const QString& name, int index) {
    const QVariant v = call.arg(name, index);
    return v.isNull() ? QString() : vb::Trim(v.toString());
}

// Card types are numbers; a type that is not one finds nothing.
inline bool cardType(const db::ProcCall& call, int index, int* type) {
    const QString text = key(call, index);
    if (!vb::IsNumeric(text)) return false;
    *type = int(vb::Val(text));
    return true;
}

// A day argument as the screens send it ("MM/dd/yyyy").
inline QDate dayArgument(const db::ProcCall& call, int index) {
    const QDateTime d = vb::parseDateText(call.text(index));
    if (!d.isValid()) throw AppError(QString(), notADateMessage(QStringLiteral("day"), call.text(index)));
    return d.date();
}

// A person as the lists name them, "Last, First Middle", from the columns
// LastName, FirstName and MiddleName of the current row.
inline QString fullName(const db::Recordset& rs) {
    return rs.text(QStringLiteral("LastName")) + QStringLiteral(", ") + rs.text(QStringLiteral("FirstName")) +
           QLatin1Char(' ') + rs.text(QStringLiteral("MiddleName"));
}

// Whole years of age on `day` of someone born on `birth` (a stored date);
// Null when the birth date is unknown.
inline QVariant ageOn(const QVariant& birth, const QDate& day) {
    const QDateTime b = vb::fromDb(birth);
    if (!b.isValid()) return QVariant();
    int years = day.year() - b.date().year();
    if (day < b.date().addYears(years)) --years;
    return years;
}

// The same from a row being read whose columns `last`, `last + 1` and
// `last + 2` are the last, first and middle names.
inline QString fullName(const db::Row& r, int last) {
    return r.text(last) % QLatin1String(", ") % r.text(last + 1) % QLatin1Char(' ') % r.text(last + 2);
}

// The text form of a date at midnight, as the stored timestamps compare.
// Written as it stands (a UTC date and time is no local time to work out,
// which looks at the time zone's file at every list).
inline QString dayStart(const QDate& d) {
    return vb::dbDateTime(QDateTime(d, QTime(0, 0), Qt::UTC));
}

// "Dr. First M. Last" from the doctor's name columns DoctorLast,
// DoctorFirst and DoctorMiddle; empty when the doctor is not on file.
inline QString doctorName(const db::Recordset& rs) {
    const QString last = rs.text(QStringLiteral("DoctorLast"));
    const QString first = rs.text(QStringLiteral("DoctorFirst"));
    const QString middle = rs.text(QStringLiteral("DoctorMiddle"));
    if (last.isEmpty() && first.isEmpty()) return QString();
    QString name = QStringLiteral("Dr. ") + first;
    if (!middle.isEmpty()) name += QLatin1Char(' ') + middle.left(1) + QLatin1Char('.');
    return vb::Trim(name + QLatin1Char(' ') + last);
}

// An item as the pickers and slips describe it, in SQL over the item master
// under `alias`: name and description with one blank between them, and no
// blank before, after or doubled where the master keeps stray blanks or
// leaves one of the two empty ("Paracetamol 500 mg tablet").
inline QString itemDescriptionSql(const QString& alias) {
    return QStringLiteral(
               "TRIM(TRIM(COALESCE(%1.ItemName, '')) || ' ' || TRIM(COALESCE(%1.Description, '')))")
        .arg(alias);
}

// The day of a stored timestamp as "mm/dd/yyyy", and the day and time as
// the lists print them beside a document ("03/07/2026 02:05 PM"); empty
// when there is none.  The stored forms the lists read by the thousand are
// taken apart as they stand.
QString dayText(const QVariant& stored);
QString slipTimeText(const QVariant& stored);
// "mm/dd/yyyy hh:mm:ss" on the 24-hour clock (vb::dateTimeText); empty
// for a value that is no date.
QString timeText(const QVariant& stored);

// The patient's own station: the admission's, else the out-patient
// visit's; empty when neither names one.  Looked up once in a transaction
// (Connection::keep, under stationKey).
QString patientStation(db::Connection& db, const QString& patient);
QString stationKey(const QString& patient);
// The same station as an expression of a statement, the patient's
// identifier bound twice (Null when none).
QString patientStationSql();
// The same for the patient an expression of the statement names ("p.Patient").
QString patientStationSqlOf(const QString& patient);

}  // namespace hospitaldb::procs
