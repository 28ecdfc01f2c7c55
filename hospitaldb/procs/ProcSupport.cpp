/*
 * Turns stored timestamps into the texts that lists and slips show, and finds a patient's station.
 * The three text functions first try readStored, which takes the two common string forms apart by
 * position, and written then composes the result in a fixed buffer; other values go through the vb
 * date functions. The station comes either from patientStation, which queries and keeps the answer
 * on the connection, or from an SQL expression to embed in a larger statement. Both ways prefer
 * tbPatient to tbOutPatient.
 */
#include "hospitaldb/procs/ProcSupport.h"

#include <QDate>
#include <QTime>

namespace hospitaldb::procs {

namespace {

// A stored timestamp as its parts: "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss"
// as the lists read many of them, taken apart as it stands; false for
// anything else (which goes the general way).
struct StoredTime {
    // The zeros matter for a value without a time: "2026-03-07" counts as midnight and a slip
    // shows it as "03/07/2026 12:00 AM".
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// On false, t may be partly filled, so callers use it only after true.
bool readStored(const QVariant& stored, StoredTime& t) {
    if (stored.typeId() != QMetaType::QString) return false;
    // Reads the string inside the variant without copying it; the cast is valid only because the
    // type was checked just above.
    const QString& s = *static_cast<const QString*>(stored.constData());
    const bool dayOnly = s.size() == 10;
    if (!dayOnly && s.size() != 19) return false;
    // Gives -1 as soon as a character is not a digit. The range checks below refuse -1 for each
    // part, so no separate test is needed.
    auto digits = [&](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t c = s.at(i).unicode();
            if (c < u'0' || c > u'9') return -1;
            v = v * 10 + (c - u'0');
        }
        return v;
    };
    if (s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-')) return false;
    t.year = digits(0, 4);
    t.month = digits(5, 2);
    t.day = digits(8, 2);
    if (t.year < 1000 || !QDate::isValid(t.year, t.month, t.day)) return false;
    if (dayOnly) return true;
    if (s.at(10) != QLatin1Char(' ') || s.at(13) != QLatin1Char(':') || s.at(16) != QLatin1Char(':'))
        return false;
    t.hour = digits(11, 2);
    t.minute = digits(14, 2);
    t.second = digits(17, 2);
    return QTime::isValid(t.hour, t.minute, t.second);
}

// How a stored time is written: "mm/dd/yyyy", that and " hh:mm AM"
// (the slips), or that and " hh:mm:ss" on the 24-hour clock.
enum class Written { Day, Slip, Full };

QString written(const StoredTime& t, Written form) {
    // Nineteen characters fit the longest form exactly. There is no terminator, so each return
    // passes its length.
    char16_t out[19];
    auto put2 = [](char16_t* at, int v) {
        at[0] = char16_t(u'0' + v / 10);
        at[1] = char16_t(u'0' + v % 10);
    };
    put2(out, t.month);
    out[2] = u'/';
    put2(out + 3, t.day);
    out[5] = u'/';
    // put2 writes two digits and needs 0 to 99, so the year goes in halves: 2026 becomes 20 and
    // 26.
    put2(out + 6, t.year / 100);
    put2(out + 8, t.year % 100);
    if (form == Written::Day) return QString(reinterpret_cast<const QChar*>(out), 10);
    out[10] = u' ';
    if (form == Written::Full) {
        put2(out + 11, t.hour);
        out[13] = u':';
        put2(out + 14, t.minute);
        out[16] = u':';
        put2(out + 17, t.second);
        return QString(reinterpret_cast<const QChar*>(out), 19);
    }
    // Hours 0 and 12 both show as 12, told apart by AM and PM; 14 gives 2, written "02" with PM.
    put2(out + 11, t.hour % 12 == 0 ? 12 : t.hour % 12);
    out[13] = u':';
    put2(out + 14, t.minute);
    out[16] = u' ';
    out[17] = t.hour < 12 ? u'A' : u'P';
    out[18] = u'M';
    return QString(reinterpret_cast<const QChar*>(out), 19);
}

}  // namespace

QString dayText(const QVariant& stored) {
    StoredTime t;
    if (readStored(stored, t)) return written(t, Written::Day);
    const QDateTime d = vb::fromDb(stored);
    return d.isValid() ? vb::dateText(d) : QString();
}

QString slipTimeText(const QVariant& stored) {
    StoredTime t;
    if (readStored(stored, t)) return written(t, Written::Slip);
    return vb::slipDateTimeText(vb::fromDb(stored));
}

QString timeText(const QVariant& stored) {
    StoredTime t;
    if (readStored(stored, t)) return written(t, Written::Full);
    return vb::dateTimeText(vb::fromDb(stored));
}

QString stationKey(const QString& patient) {
    // The prefix sets this entry apart from other values kept on the same connection.
    return QStringLiteral("station of ") + patient;
}

QString patientStation(db::Connection& db, const QString& patient) {
    // Every line of a slip is the one patient's: a save looks the station
    // up once.
    const QString key = stationKey(patient);
    if (const std::optional<QVariant> kept = db.kept(key)) return kept->toString();
    QString station;
    for (const QString& table :
         {QStringLiteral("Patient_Data.tbPatient"), QStringLiteral("Patient_Data.tbOutPatient")}) {
        // The SQL passes over Null and empty stations; a station of blanks only is caught by the
        // trim, and the loop goes on to the out-patient table.
        station = vb::Trim(
            db.scalar(QStringLiteral("SELECT StationID FROM %1 WHERE IDNum = ? AND COALESCE(StationID, '') <> ''")
                          .arg(table),
                      {patient})
                .toString());
        if (!station.isEmpty()) break;
    }
    // An empty result is kept too, so a patient without a station is not looked up again for each
    // line.
    db.keep(key, station);
    return station;
}

QString patientStationSqlOf(const QString& patient) {
    // %2 is spliced in as SQL, so it must be a column or a placeholder, never a raw identifier
    // value. LIMIT 1 keeps each subquery to one value, and a blank station counts as none so that
    // COALESCE moves on to the second table.
    const QString one = QStringLiteral(
        "(SELECT TRIM(StationID) FROM %1 WHERE IDNum = %2 AND TRIM(COALESCE(StationID, '')) <> '' LIMIT 1)");
    return QStringLiteral("COALESCE(%1, %2)")
        .arg(one.arg(QStringLiteral("Patient_Data.tbPatient"), patient),
             one.arg(QStringLiteral("Patient_Data.tbOutPatient"), patient));
}

QString patientStationSql() {
    return patientStationSqlOf(QStringLiteral("?"));
}

}  // namespace hospitaldb::procs
