#pragma once

#include <QString>

// The master record of a person found by hospital number (name, sex, age,
// the company account he is charged on), and whether an admission's bill is
// closed.  The session holds one, gMasterPatient.  A search that finds
// nothing leaves the properties as they were.
class MasterPatientInfo {
public:
    QString MasterAccountCode;
    QString MasterAccountName;
    QString HospitalNumber;
    QString Age;
    QString Sex;
    QString PatientName;

    // True when the person exists.  A database failure raises AppError with
    // the source "MasterPatientInfo.Search".
    bool Search(const QString& hospitalNumber);
    // True when the admission exists and its bill has been closed (a billing
    // date is recorded).  A database failure passes on unchanged.
    bool isBilled(const QString& admissionNumber);
};
