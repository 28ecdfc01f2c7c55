#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// The reference files the patient records read besides the patient tables:
// the doctors an admission or visit names, and the rooms of the wards.
void addPatientRecordTables(Schema& s) {
    // The hospital's doctors.  The names print on slips and lists as
    // "Dr. First M. Last"; the licence and tax numbers are the ones a
    // prescription carries.  Status "A" is a doctor still practising here.
    s.table(QStringLiteral("Build_File"), QStringLiteral("tbCoDoctor"))
        .text(QStringLiteral("DoctorID"), 20)
        .notNull()
        .text(QStringLiteral("LastName"), 50)
        .text(QStringLiteral("FirstName"), 50)
        .text(QStringLiteral("MiddleName"), 50)
        .text(QStringLiteral("Specialty"), 60)
        .text(QStringLiteral("PRCNo"), 20)
        .text(QStringLiteral("PTRNo"), 20)
        .text(QStringLiteral("TIN"), 20)
        .text(QStringLiteral("S2No"), 20)
        .text(QStringLiteral("Status"), 1)
        .key({QStringLiteral("DoctorID")})
        // A doctor's code is typed at the counter in any letter case.
        .codeKey(QStringLiteral("DoctorID"))
        .index({QStringLiteral("LastName"), QStringLiteral("FirstName")});

    // The rooms: the room number an admission records (tbPatient.RoomID),
    // what the room is ("Private", "Ward", ...), its station and its room
    // class.
    s.table(QStringLiteral("Build_File"), QStringLiteral("tbCoRoom"))
        .text(QStringLiteral("RoomID"), 20)
        .notNull()
        .text(QStringLiteral("Room"), 50)
        .text(QStringLiteral("StationID"), 10)
        .text(QStringLiteral("RoomClass"), 20)
        .key({QStringLiteral("RoomID")})
        .index({QStringLiteral("StationID")});
}

}  // namespace hospitaldb::tables
