#pragma once

#include <QString>
#include <QVariant>

#include "platform/db/Recordset.h"
#include "platform/libraries/FamilyLibrary.h"

// What the in-patient record tells of the admission it holds; a screen keeps
// a copy to put the record back when it refuses a patient it looked up.
struct InPatientAdmission {
    QString AdmissionNumber;
    QString HospitalNumber;
    QString StationID;
    QString Station;      // the station's name
    QString PatientName;  // "Last, First Middle"
    QString DoctorID;     // the attending doctor's code
    QString Doctor;       // the attending doctor's name, "Dr. First M. Last"
    QString RoomNumber;
    QString Room;     // what the room is ("Private", "Ward", ...)
    QString Company;  // the company the admission is charged to; empty when none
    QString Age;      // whole years today, empty when the birth date is unknown
    QString Sex;      // as recorded ("M", "F"); callers show its first character
    // The day the bill was closed, "mm/dd/yyyy"; "01/01/1900" while it is
    // open.
    QString Billed;
    // Entitled to the senior-citizen discount on medicines (the admission's
    // pharmacy senior-citizen mark).
    bool SeniorCitizen = false;

    // The room as every slip and report prints it: its number and what it is
    // ("201-A - Private"), the number alone when the room is not described,
    // empty when the admission has no room.
    QString RoomText() const {
        const QString number = RoomNumber.trimmed();
        const QString kind = Room.trimmed();
        if (number.isEmpty() || kind.isEmpty()) return number;
        return number + QStringLiteral(" - ") + kind;
    }
};

// "InPatientLib.InPatientRecord".  The in-patient record: loads an admission and lists the patients with
// requests or unit-dose orders.
//
// After a LoadInfo that answers True the properties describe that admission
// until the next one that answers True; a LoadInfo that finds nothing leaves
// them as they were (a screen that refused a patient must clear its own
// display).
class InPatientRecord : public FamilyLibrary, public InPatientAdmission {
public:
    QString libraryName() const override { return QStringLiteral("InPatientLib.InPatientRecord"); }

    // Connects to the open session connection named by the string.
    bool InitConnect(const QString& connectionString) { return connectTo(connectionString); }

    // Loads the admission of the number (trimmed, in any letter case; an
    // admission number only); AdmissionNumber is then the number as stored.
    // False when there is no such admission.  A database failure throws
    // AppError.
    bool LoadInfo(const QString& number);

    // ---- The main window's patient lists (InPatientRecordLists.cpp).  Both
    // answer one row per patient in the nine columns of the main window's
    // patient list: hospital number, patient identifier, name, room (with
    // "(RX)-" in front while the pharmacist's Rx mark is on), station name,
    // station identifier, billing mark, STAT mark, a spare column.

    // The patients with open nurse requests to the pharmacy: of all
    // stations (kind 2) or of `station` (kind 1); patient class "I"
    // admissions, "O" out-patient visits.  Sort code 1 first in, first out;
    // 2 by name; any other by identifier.  `other` is not used.
    db::Recordset LoadCommunication(const QString& station, const QString& other, qint16 kind,
                                    qint16 sortCode, const QString& patientClass);
    // The admitted patients with standing unit-dose orders: all (kind 1) or
    // of `station` (kind 2).  Sort code as above; it may be empty.  Column 4
    // holds the room without the Rx mark.
    db::Recordset ListUnitDosePatients(const QString& station, qint16 kind, const QVariant& sortCode);
};
