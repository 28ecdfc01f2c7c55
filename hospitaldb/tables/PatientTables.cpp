#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// Patients as the pharmacy sees them: the person (master index), the
// admission and the out-patient visit.  Patient identifiers are the
// admission number (last character a digit) or the visit number (ending in
// "B"); both are kept 20 wide so a longer numbering never truncates.
void addPatientTables(Schema& s) {
    // One row per person, across admissions and visits.  The senior-citizen
    // ID and booklet number are recorded from the posted-medicines lists.
    s.table(QStringLiteral("Patient_Data"), QStringLiteral("tbMaster"))
        .text(QStringLiteral("HospNum"), 20)
        .notNull()
        .text(QStringLiteral("LastName"), 50)
        .text(QStringLiteral("FirstName"), 50)
        .text(QStringLiteral("MiddleName"), 50)
        .text(QStringLiteral("Sex"), 1)
        .dateTime(QStringLiteral("BirthDate"))
        .text(QStringLiteral("CivilStatusID"), 2)
        .text(QStringLiteral("HouseStreet"), 100)
        .text(QStringLiteral("Barangay"), 60)
        .text(QStringLiteral("ZipCode"), 10)
        .text(QStringLiteral("Address"), 200)
        .text(QStringLiteral("SeniorCitizenID"), 20)
        .text(QStringLiteral("SCBookletNumber"), 20)
        .text(QStringLiteral("MasterAccountCode"), 20)
        .key({QStringLiteral("HospNum")})
        .codeKey(QStringLiteral("HospNum"))
        .index({QStringLiteral("LastName"), QStringLiteral("FirstName")})
        // The patient name search goes by the start of the first name.
        .prefixIndex(QStringLiteral("FirstName"), {QStringLiteral("LastName")});

    // One row per admission.  BillingDate Null = bill open; DcrDate Null =
    // not discharged (a 1900-01-01 left by older systems reads the same).
    // LateCharges tells three states apart: -1 reopened for late charges,
    // 1 bill closed, 0 or Null neither.
    s.table(QStringLiteral("Patient_Data"), QStringLiteral("tbPatient"))
        .text(QStringLiteral("IDNum"), 20)
        .notNull()
        .text(QStringLiteral("HospNum"), 20)
        .notNull()
        .dateTime(QStringLiteral("AdmDate"))
        .text(QStringLiteral("StationID"), 10)
        .text(QStringLiteral("RoomID"), 20)
        .text(QStringLiteral("DoctorID"), 20)
        .text(QStringLiteral("AccountNum"), 20)
        .dateTime(QStringLiteral("BillingDate"))
        .dateTime(QStringLiteral("DcrDate"))
        .smallInt(QStringLiteral("LateCharges"))
        .flag(QStringLiteral("PharmaSeniorDiscounted"))
        // Billing put the patient on a cash basis: no charges.
        .flag(QStringLiteral("IsCashBasis"))
        // Sponsored by the foundation (its own price list).
        .flag(QStringLiteral("IsTeskari"))
        .text(QStringLiteral("ExecutivePackage"), 100)
        .key({QStringLiteral("IDNum")})
        .codeKey(QStringLiteral("IDNum"))
        .index({QStringLiteral("HospNum")})
        .index({QStringLiteral("StationID")})
        // The admission and discharge lists of a day or a period, and the
        // patients still in the hospital (no discharge date).
        .index({QStringLiteral("AdmDate")})
        .index({QStringLiteral("DcrDate")});

    // Tags of an admission kept apart from the admission row.
    s.table(QStringLiteral("Patient_Data"), QStringLiteral("tbPatient2"))
        .text(QStringLiteral("IdNum"), 20)
        .notNull()
        .flag(QStringLiteral("PatientsMed"))
        .flag(QStringLiteral("VIP"))
        .key({QStringLiteral("IdNum")});

    // One row per out-patient visit.  LateCharges as on tbPatient.  A visit
    // whose account is open for charging at any time (IsOpenCharge) skips the
    // late-charge tests of the charge screens.
    s.table(QStringLiteral("Patient_Data"), QStringLiteral("tbOutPatient"))
        .text(QStringLiteral("IDNum"), 20)
        .notNull()
        .text(QStringLiteral("HospNum"), 20)
        .notNull()
        .dateTime(QStringLiteral("AdmDate"))
        .text(QStringLiteral("AccountNum"), 20)
        .text(QStringLiteral("Class"), 1)
        .text(QStringLiteral("DoctorID"), 20)
        .text(QStringLiteral("StationID"), 10)
        .smallInt(QStringLiteral("LateCharges"))
        .flag(QStringLiteral("PharmaSeniorDiscounted"))
        .flag(QStringLiteral("IsOpenCharge"))
        .flag(QStringLiteral("IsTeskari"))
        .text(QStringLiteral("RegisteredBy"), 15)
        .key({QStringLiteral("IDNum")})
        .codeKey(QStringLiteral("IDNum"))
        .index({QStringLiteral("HospNum")})
        .index({QStringLiteral("AccountNum")});
}

}  // namespace hospitaldb::tables
