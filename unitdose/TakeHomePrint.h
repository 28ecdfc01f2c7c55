#pragma once

// What the take-home screen prints, without widgets: the in-patient charge
// slip of each posted slip ("ChargeSlip.rpt"), and the doctor's
// prescription, one sheet per prescribed medicine ("DocPrescription.rpt" of
// the client's report folder), signed with the doctor's signature picture
// written beside the report first.  Prints go straight to the printer (the
// spool folder when the settings name one); failures pass on as AppError.

#include <QDateTime>
#include <QList>
#include <QString>

#include "core/mdlMainReports.h"
#include "unitdose/TakeHomeLine.h"

namespace takehome {

// The charge slip's values, from the screen's header as shown (each text
// trimmed except the station) and the session.
struct SlipHeader {
    QString name;
    QString admissionNumber;
    QString hospitalNumber;
    QString room;  // requesting station and room
    QString slip;
    QString doctor;
    QString station;  // worked out by the Print/Save (StationName)
    QString age;
    QString sex;
    QString nurse;    // the requesting nurse of line 1
    QString company;  // the admission's account, "AccountNum - Company"
    QString package;  // the executive package
    QString employeeName;
    QString hostId;
    QString hospitalName;
    QString hospitalAddress;
    QString position;
    QDateTime now;
};
// By the slip's field names (trimmed, capitalised).
mdlMain::SlipValues ChargeSlipValues(const SlipHeader& h);
inline const QString kChargeSlipFile = QStringLiteral("ChargeSlip.rpt");

// One prescribed medicine, as "INVENTORY..Pharma_GetPrescription" gives it.
struct PrescriptionLine {
    QString ItemName, ItemDesc, Dosage, Quantity, PatientName, Doctor, PRC, PTR, TIN, STwo, isDocSign;
};
// The take-home prescription of the admission, signed by the doctor.
QList<PrescriptionLine> PrescriptionLines(const QString& admissionNumber, const QString& doctorCode);
// By the prescription's field names, capitalised (the sheet's fields match
// whatever their letter case): STwo fills "S2", isDocSign "isDoctor".
mdlMain::SlipValues PrescriptionValues(const PrescriptionLine& line);
// Prints one sheet from the client's report folder.
void PrintPrescription(const PrescriptionLine& line);

// The doctor's signature picture beside the prescription report.
QString SignatureFile();
// Writes the doctor's signature (the hospital's picture "Doctor Sign" of the
// doctor's code) into `file`.  A doctor without a readable signature leaves
// no file there, so that no earlier doctor's signature prints under this
// doctor's name.  True when the signature was written; a failure to read or
// write is not reported.
bool LoadDoctorSignature(const QString& doctorCode, const QString& file);

// The patient's open nurse requests of each line's item carry the quantity
// being issued (the lines whose quantity is no number, the cancelled ones,
// are left alone).
void UpdateRequestQuantities(const QString& admissionNumber, const TakeHomeLines& lines);

}  // namespace takehome
