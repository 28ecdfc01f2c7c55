#pragma once

#include <QString>

#include "platform/db/Recordset.h"

// The cash buyer who is a registered patient: one row of identity looked up
// by a typed identifier, the lists behind the patient name search, and a few
// look-ups the counter sales use.  The session holds one, gAssessInfo.
//
// Patient kinds: 3 admitted in-patients, 4 out-patients (any other value is
// taken as out-patients too).  Search kinds: 2 one patient by identifier,
// 1 the patients whose first name starts with the text.
class clsAssessInfo {
public:
    QString MedDescription;
    QString MedicareType;
    QString CivilStatus;
    QString BirthDate;  // "mm/dd/yyyy"; empty when unknown
    QString Sex;
    QString Barangay;
    QString HouseStreet;
    QString Address;
    QString ZipCode;
    QString MiddleName;
    QString FirstName;
    QString LastName;
    QString HospNumber;
    QString IDnumber;

    // True and the identity filled from the first row; false (the fields
    // keeping their values) when nobody matches.
    bool PatientInformationFound(qint16 patientKind, qint16 searchKind, const QString& text);
    // The rows, or a closed recordset ("nothing") when none matched.
    db::Recordset PatientList(qint16 patientKind, qint16 searchKind, const QString& text);
    // Cash-sale lines of the buyers whose name starts with the text; a
    // closed recordset when none.
    db::Recordset PatientListCashReturn(const QString& name);
    // The item's generic name; "" when it has none.
    QString GetGeneric(const QString& itemCode);
    bool GetMedicareType(const QString& code);
    // What the patient has been charged, "########0.00"; "0.00" when nothing.
    QString GetPatientTotalCharges(const QString& patientId);
    // The most a patient may be charged at the counter; 3000 when not set.
    double GetMaxCharges();
};
