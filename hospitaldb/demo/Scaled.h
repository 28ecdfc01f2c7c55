#pragma once

#include <QString>
#include <QStringList>

#include "hospitaldb/demo/Demo.h"

// The bigger hospital that "pharmacy-db demo --scale N" makes for
// benchmarks: what every area adds for its extra admissions.
namespace hospitaldb::demo::scaled {

// The extra admissions, all current: (scale - 1) x 200.
inline int admissions(const Options& o) {
    return (o.scale - 1) * 200;
}

// The person and the admission of extra admission i.
inline QString hospNum(int i) {
    return QStringLiteral("002%1").arg(i, 5, 10, QLatin1Char('0'));
}
inline QString idNum(int i) {
    return QStringLiteral("27%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Extra admissions lie on the pay ward and in intensive care; the other
// wards keep the small hospital's patients, so that their lists show the
// same rows at every scale.
inline QString ward(int i) {
    return i % 2 ? QStringLiteral("ICU") : QStringLiteral("4P");
}

// The columns of the request lines written in bulk.
inline QStringList requestColumns() {
    return {
        QStringLiteral("RequestNum"),       QStringLiteral("IDNum"),        QStringLiteral("HospNum"),
        QStringLiteral("ItemID"),           QStringLiteral("IsGeneric"),    QStringLiteral("DosageID"),
        QStringLiteral("Quantity"),         QStringLiteral("Amount"),       QStringLiteral("Remarks"),
        QStringLiteral("RequestDate"),      QStringLiteral("RequestedBy"),  QStringLiteral("StationID"),
        QStringLiteral("TargetLocationID"), QStringLiteral("DepartmentID"), QStringLiteral("PatientType"),
        QStringLiteral("DoctorID"),         QStringLiteral("IsStat"),       QStringLiteral("RecordStatus"),
        QStringLiteral("StatusBy"),         QStringLiteral("StatusDate")};
}

}  // namespace hospitaldb::demo::scaled
