#pragma once

// Stored rows for tests: a row is a map of column values with its table
// under the key "@table"; helpers build minimal rows of the main tables.

#include <QDateTime>
#include <QList>
#include <QVariantMap>

#include "platform/db/Connection.h"
#include "tests/support/TestSupport.h"

namespace testrows {

using Rows = QList<QVariantMap>;

inline QVariantMap row(const QString& table, QVariantMap values) {
    values.insert(QStringLiteral("@table"), table);
    return values;
}

inline void insert(db::Connection& c, const QVariantMap& values) {
    QStringList columns, marks;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key() == QLatin1String("@table")) continue;
        columns << it.key();
        marks << QStringLiteral("?");
        params << it.value();
    }
    c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(values.value(QStringLiteral("@table")).toString(), columns.join(QStringLiteral(", ")),
                       marks.join(QStringLiteral(", "))),
              params);
}

inline void insert(db::Connection& c, const Rows& rows) {
    for (const QVariantMap& r : rows) insert(c, r);
}

// A time on a day relative to the tests' fixed today.
// The "Amount" of every row a query gives, in its order.
inline QList<double> amountsOf(db::Connection& c, const QString& sql, const db::Params& params) {
    QList<double> amounts;
    for (db::Recordset r = c.query(sql, params); !r.eof(); r.moveNext())
        amounts << r.number(QStringLiteral("Amount"));
    return amounts;
}

// The amounts a slip charged: its stock-card lines for the patient, in the
// order they were posted.
inline QList<double> slipAmounts(db::Connection& c, const QString& refNum, const QString& idNum) {
    return amountsOf(
        c,
        QStringLiteral("SELECT Amount FROM Inventory.tbInvStockcard WHERE RefNum = ? AND IdNum = ? "
                       "ORDER BY StockCardID"),
        {refNum, idNum});
}

// The documents on file in `table`, as a connection (another
// workstation's) finds them: "<number>: <its rows>" for each value of the
// number column, in order.  What a program ended meanwhile leaves.
inline QStringList documentsOnFile(db::Connection& c, const QString& table, const QString& numberColumn) {
    QStringList found;
    c.forEach(QStringLiteral("SELECT %1, COUNT(*) FROM %2 GROUP BY %1 ORDER BY %1").arg(numberColumn, table),
              {}, [&](const db::Row& r) {
                  found << QStringLiteral("%1: %2").arg(r.value(0).toString().trimmed(),
                                                        r.value(1).toString());
              });
    return found;
}

inline QDateTime day(int offset, int hour = 10, int minute = 0) {
    return QDateTime(testsupport::fixedNow().date().addDays(offset), QTime(hour, minute));
}

// Minimal rows of the main tables.
inline QVariantMap admission(const QString& id, QVariantMap values = {}) {
    values.insert(QStringLiteral("IDNum"), id);
    values.insert(QStringLiteral("HospNum"), QStringLiteral("H-") + id);
    return row(QStringLiteral("Patient_Data.tbPatient"), values);
}
// A patient admitted to a room of a station under Dr. Ramon Cruz Villanueva
// (D0045): the station, room, doctor, patient and admission rows.
struct WardPatient {
    QString idNum, hospNum;
    QString stationId, station, roomId, room;
    QString lastName, firstName, middleName, sex;
    QDate birthDate;
    int admittedDay = 0;  // relative to the tests' fixed today
};
inline Rows admittedPatient(const WardPatient& p) {
    return {
        row(QStringLiteral("Build_File.tbCoStation"), {{"StationID", p.stationId}, {"Station", p.station}}),
        row(QStringLiteral("Build_File.tbCoRoom"), {{"RoomID", p.roomId}, {"Room", p.room}}),
        row(QStringLiteral("Build_File.tbCoDoctor"), {{"DoctorID", "D0045"},
                                                      {"LastName", "Villanueva"},
                                                      {"FirstName", "Ramon"},
                                                      {"MiddleName", "Cruz"}}),
        row(QStringLiteral("Patient_Data.tbMaster"), {{"HospNum", p.hospNum},
                                                      {"LastName", p.lastName},
                                                      {"FirstName", p.firstName},
                                                      {"MiddleName", p.middleName},
                                                      {"Sex", p.sex},
                                                      {"BirthDate", QDateTime(p.birthDate, QTime(0, 0))}}),
        row(QStringLiteral("Patient_Data.tbPatient"), {{"IDNum", p.idNum},
                                                       {"HospNum", p.hospNum},
                                                       {"AdmDate", day(p.admittedDay)},
                                                       {"StationID", p.stationId},
                                                       {"RoomID", p.roomId},
                                                       {"DoctorID", "D0045"}})};
}
inline QVariantMap visit(const QString& id, QVariantMap values = {}) {
    values.insert(QStringLiteral("IDNum"), id);
    values.insert(QStringLiteral("HospNum"), QStringLiteral("H-") + id);
    return row(QStringLiteral("Patient_Data.tbOutPatient"), values);
}
inline QVariantMap item(const QString& id, QVariantMap values = {}) {
    values.insert(QStringLiteral("ItemID"), id);
    return row(QStringLiteral("Inventory.tbInvMaster"), values);
}
inline QVariantMap invent(const QString& id, const QString& location, QVariantMap values = {}) {
    values.insert(QStringLiteral("ItemID"), id);
    values.insert(QStringLiteral("LocationID"), location);
    return row(QStringLiteral("Inventory.tbInvent"), values);
}
inline QVariantMap company(const QString& account, QVariantMap values = {}) {
    values.insert(QStringLiteral("AccountNum"), account);
    return row(QStringLiteral("Build_File.tbCoCompany"), values);
}
// A request line of today addressed to a department: RecordStatus Null,
// '' or ' ' while open; PatientType as the station wrote it (Null: none).
inline QVariantMap requestLine(const QString& number, const QString& id, const QString& station, int hour,
                               int stat, const QVariant& status, const QVariant& patientType = QVariant(),
                               const QString& department = QStringLiteral("PH")) {
    return row(QStringLiteral("Station.tbNurseCommunicationFile"), {{"RequestNum", number},
                                                                    {"IDNum", id},
                                                                    {"ItemID", "PARA500"},
                                                                    {"Quantity", 10},
                                                                    {"RequestDate", day(0, hour)},
                                                                    {"StationID", station},
                                                                    {"DepartmentID", department},
                                                                    {"PatientType", patientType},
                                                                    {"IsStat", stat},
                                                                    {"RecordStatus", status}});
}
inline QVariantMap stockLine(QVariantMap values) {
    if (!values.contains(QStringLiteral("TransDate"))) values.insert(QStringLiteral("TransDate"), day(0));
    return row(QStringLiteral("Inventory.tbInvStockcard"), values);
}

}  // namespace testrows
