#pragma once

#include <QString>

#include "platform/libraries/FamilyLibrary.h"

// What the out-patient record tells of the visit it holds; a screen keeps a
// copy to put the record back when it refuses a patient it looked up.
struct OutPatientVisit {
    QString OPDNumber;
    QString HospitalNumber;
    QString PatientName;  // "Last, First Middle"
    QString Age;          // whole years today, empty when the birth date is unknown
    QString Sex;          // as recorded ("M", "F")
    QString DoctorCode;
    QString Doctor;  // "Dr. First M. Last"
    // The account the visit is charged to: a company's code and name, or the
    // patient's own hospital number and name.
    QString AccountNumber;
    QString AccountName;
    // Entitled to the senior-citizen discount (the visit's pharmacy
    // senior-citizen mark).
    bool SeniorCitizen = false;
};

// "OutPatientLib.OutPatientRecord".  The out-patient record: finds an out-patient visit.
//
// After a Search that answers True the properties describe that visit until
// the next one that answers True; a Search that finds nothing leaves them as
// they were.
class OutPatientRecord : public FamilyLibrary, public OutPatientVisit {
public:
    QString libraryName() const override { return QStringLiteral("OutPatientLib.OutPatientRecord"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }

    // Finds the visit of the number: a visit number as stored ("26002002B"),
    // blanks around it and letter case aside; OPDNumber is then the number
    // as stored.  False when there is no such visit.  A database failure
    // throws AppError.
    bool Search(const QString& number);
};
