#include <QVariant>

#include "platform/db/Connection.h"
#include "platform/libraries/InPatientRecord.h"

// The lists come from the hospital database's own procedures, so the main
// window's emergency-room list (which the window asks the database for
// directly) and these lists are one query.

db::Recordset InPatientRecord::LoadCommunication(const QString& station, const QString& other, qint16 kind,
                                                 qint16 sortCode, const QString& patientClass) {
    return db().call(QStringLiteral("Inventory.dbo.Pharma_PatientListPending"),
                     {station, other, kind, sortCode, patientClass});
}

db::Recordset InPatientRecord::ListUnitDosePatients(const QString& station, qint16 kind,
                                                    const QVariant& sortCode) {
    return db().call(QStringLiteral("Inventory.dbo.Pharma_ListUnitDosePatients"), {station, kind, sortCode});
}
