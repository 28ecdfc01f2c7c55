#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// What the nursing stations send the pharmacy.
void addStationTables(Schema& s) {
    // Request lines, one row per requested item.  RecordStatus '', ' ' or
    // Null: still open; "P" posted, "C" cancelled, "R" revoked.  StatusBy and
    // StatusDate record who closed the line and when.
    s.table(QStringLiteral("Station"), QStringLiteral("tbNurseCommunicationFile"))
        .text(QStringLiteral("RequestNum"), 20)
        .notNull()
        .text(QStringLiteral("IDNum"), 20)
        .notNull()
        .text(QStringLiteral("HospNum"), 20)
        .text(QStringLiteral("ItemID"), 20)
        .flag(QStringLiteral("IsGeneric"))
        .text(QStringLiteral("DosageID"), 10)
        .dbl(QStringLiteral("Quantity"))
        .money(QStringLiteral("Amount"))
        .text(QStringLiteral("Remarks"))
        .dateTime(QStringLiteral("RequestDate"))
        .text(QStringLiteral("RequestedBy"), 15)
        .text(QStringLiteral("StationID"), 10)
        .text(QStringLiteral("TargetLocationID"), 10)
        .text(QStringLiteral("DepartmentID"), 2)
        .text(QStringLiteral("PatientType"), 1)
        .text(QStringLiteral("DoctorID"), 20)
        .flag(QStringLiteral("IsStat"))
        .text(QStringLiteral("RecordStatus"), 1)
        .text(QStringLiteral("StatusBy"), 15)
        .dateTime(QStringLiteral("StatusDate"))
        .key({QStringLiteral("RequestNum")})
        .index({QStringLiteral("IDNum"), QStringLiteral("ItemID")})
        .index({QStringLiteral("DepartmentID"), QStringLiteral("RecordStatus")});

    // Take-home medicines of an admission.  ReferenceNum is the charge slip
    // they were issued under; RecordStatus "P" fully issued, "C" cancelled,
    // empty or Null open.
    s.table(QStringLiteral("Station"), QStringLiteral("tbNurseHomeMeds"))
        .text(QStringLiteral("RequestNum"), 20)
        .notNull()
        .text(QStringLiteral("IdNum"), 20)
        .notNull()
        .text(QStringLiteral("ItemID"), 20)
        .text(QStringLiteral("DosageID"), 10)
        .dbl(QStringLiteral("Quantity"))
        .money(QStringLiteral("Amount"))
        .text(QStringLiteral("Remarks"))
        .dateTime(QStringLiteral("RequestDate"))
        .text(QStringLiteral("RequestedBy"), 15)
        .text(QStringLiteral("DoctorID"), 20)
        .text(QStringLiteral("ReferenceNum"), 20)
        .text(QStringLiteral("RecordStatus"), 1)
        .text(QStringLiteral("StatusBy"), 15)
        .dateTime(QStringLiteral("StatusDate"))
        .key({QStringLiteral("RequestNum")})
        .index({QStringLiteral("IdNum"), QStringLiteral("ItemID")});

    // Discharge notices addressed to a department, with the department's
    // clearance (ClearDate set when cleared).  The notice lists read the
    // uncleared notices of a department through the second index.
    s.table(QStringLiteral("Station"), QStringLiteral("tbDischargeNotice"))
        .text(QStringLiteral("IDNum"), 20)
        .notNull()
        .text(QStringLiteral("DepartmentID"), 2)
        .notNull()
        .dateTime(QStringLiteral("NoticeDate"))
        .dateTime(QStringLiteral("OrderedDate"))
        .text(QStringLiteral("DischargeNurse"), 100)
        .text(QStringLiteral("Remarks"))
        .dateTime(QStringLiteral("ClearDate"))
        .text(QStringLiteral("UserID"), 15)
        .text(QStringLiteral("ClearRemarks"))
        .key({QStringLiteral("IDNum"), QStringLiteral("DepartmentID")})
        .index({QStringLiteral("DepartmentID"), QStringLiteral("ClearDate")})
        // The list of the day's notices.
        .index({QStringLiteral("NoticeDate")});
}

}  // namespace hospitaldb::tables
