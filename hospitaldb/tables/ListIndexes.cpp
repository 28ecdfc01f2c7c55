#include "hospitaldb/Schema.h"
#include "hospitaldb/WorkQueues.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// The indexes that keep the main window's work queues quick on a hospital's
// years of data: each list reads the rows it shows, not the table.  Kept
// together here, added to the tables the other areas declare.  (The name
// searches' prefix indexes stand beside their tables.)
void addListIndexes(Schema& s) {
    using work_queues::Patients;

    // Open requests only, served lines never read; one index per kind of
    // patient, led by the department and the station (a ward's list) and
    // grouped there, holding every column the lists read and test of a line
    // (a covering index: SQLite then prefers it to the department's index
    // that the pending-request checks probe).
    const QStringList requestKeys{QStringLiteral("DepartmentID"), QStringLiteral("StationID"),
                                  QStringLiteral("IDNum"),        QStringLiteral("IsStat"),
                                  QStringLiteral("RequestDate"),  QStringLiteral("RecordStatus"),
                                  QStringLiteral("PatientType")};
    s.existing(QStringLiteral("Station"), QStringLiteral("tbNurseCommunicationFile"))
        .partialIndex(requestKeys, work_queues::openPharmacyRequest(Patients::Admitted))
        .partialIndex(requestKeys, work_queues::openPharmacyRequest(Patients::OutPatient))
        .statistics(work_queues::openRequestColumns());

    // Standing unit-dose orders only.
    s.existing(QStringLiteral("Station"), QStringLiteral("tbNurseUnitDose"))
        .partialIndex({QStringLiteral("IdNum"), QStringLiteral("OrderDate"), QStringLiteral("RecordStatus")},
                      work_queues::standingUnitDoseOrder());

    // The current admissions: of a station (the unit-dose lists) and of a
    // person (the in-patient name search).
    s.existing(QStringLiteral("Patient_Data"), QStringLiteral("tbPatient"))
        .partialIndex({QStringLiteral("StationID"), QStringLiteral("IDNum")}, work_queues::currentAdmission())
        .partialIndex({QStringLiteral("HospNum")}, work_queues::currentAdmission());

    // Revoked assessments by the day they were revoked; the unpaid ones by
    // the day they were assessed, without the day's paid ones; one card's
    // purchases of a period (the card transactions report), among the lines
    // bought with a card.
    s.existing(QStringLiteral("Billing"), QStringLiteral("tbCashAssessment"))
        .index({QStringLiteral("RevenueID"), QStringLiteral("RevokeDate")})
        .partialIndex({QStringLiteral("RevenueID"), QStringLiteral("AssessDate")},
                      QStringLiteral("PaidDate IS NULL"))
        .partialIndex({QStringLiteral("RevenueID"), QStringLiteral("CardNum"), QStringLiteral("AssessDate")},
                      QStringLiteral("CardNum IS NOT NULL"));
}

}  // namespace hospitaldb::tables
