#pragma once

#include <QString>

#include "platform/libraries/FamilyLibrary.h"

// "InPatientLib.InPatientRecord".  The in-patient record: loads an admission and lists the patients with
// requests or unit-dose orders.
//
// After a LoadInfo that answers True the properties describe that admission
// until the next one that answers True; a LoadInfo that finds nothing leaves
// them as they were (a screen that refused a patient must clear its own
// display).
class InPatientRecord : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("InPatientLib.InPatientRecord"); }

    // Connects to the open session connection named by the string.
    bool InitConnect(const QString& connectionString) { return connectTo(connectionString); }

    // Loads the admission of the number (trimmed; an admission number
    // only).  False when there is no such admission.  A database failure
    // throws AppError.
    bool LoadInfo(const QString& number);

    QString AdmissionNumber;
    QString HospitalNumber;
    QString StationID;
    QString Station;      // the station's name
    QString PatientName;  // "Last, First Middle"
    QString Doctor;       // the attending doctor's name, "Dr. First M. Last"
    QString RoomNumber;
    QString Room;  // what the room is ("Private", "Ward", ...)
    QString Age;   // whole years today, empty when the birth date is unknown
    QString Sex;   // as recorded ("M", "F"); callers show its first character
};
