#pragma once

// What the dispensing screens print when they issue medicines, without
// widgets: the in-patient charge slip's values ("ChargeSlip.rpt", shared by
// the request and take-home screens), and the doctor's prescription, one
// sheet per prescribed medicine ("DocPrescription.rpt" of the client's
// report folder), signed with the doctor's signature picture written beside
// the report first.  Prints go straight to the printer (the spool folder
// when the settings name one); failures pass on as AppError.

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

#include "core/mdlMainReports.h"

namespace records {

// The in-patient charge slip's values, from the screen's header as shown
// (each text trimmed except the station) and the session.
struct SlipHeader {
    QString name;
    QString admissionNumber;
    QString hospitalNumber;
    QString room;  // the admission's room (InPatientAdmission::RoomText)
    QString slip;
    QString doctor;
    QString station;
    QString age;
    QString sex;
    QString nurse;                             // the requesting nurse of line 1 ("ISSUEDBY")
    QString transType = QStringLiteral("CF");  // "Original Copy" from the manual charge screen
    QString company;                           // the admission's account, "AccountNum - Company"
    QString package;                           // the executive package
    QString employeeName;
    QString hostId;
    QString hospitalName;
    QString hospitalAddress;
    QString position;
    QDateTime now;
};
// The slip's header as far as the session and the admission give it: the
// encoder, the workstation, the hospital and the position, the admission's
// account and package, and now.  The rest is the screen's to give.
SlipHeader InPatientSlipHeader(const QString& admissionNumber);
// The same, with what an in-patient dispensing screen's header labels show
// (`label` of an index: 0 hospital number, 2 name, 3 doctor, 5 slip, 7
// admission, 9 age, 10 sex).  The room, the nurse and the station are the
// screen's to give.
SlipHeader InPatientSlipHeader(const std::function<QString(int index)>& label);
// The slip prints the station and the issuer its reprint prints, from the
// same posted rows (of its admission and slip).
void TakePostedStationAndIssuer(SlipHeader& h);
// By the slip's field names (trimmed, capitalised).
mdlMain::SlipValues ChargeSlipValues(const SlipHeader& h);
inline const QString kChargeSlipFile = QStringLiteral("ChargeSlip.rpt");

// The out-patient charge slip ("OPDChargeSlip.rpt" and its bar-code layout)
// reads its lines from print rows: these are a visit's posted slip staged
// again from the stock card, each item described as client `clientName`
// describes it on an out-patient slip.  Answers the user key the report
// reads them under, "" when the slip has no line.
QString StageOutPatientSlip(const QString& visit, const QString& slip, const QString& clientName);
// The out-patient slip prints the station and the issuer its reprint
// prints, from the same posted rows (of its visit and slip).
void TakePostedStationAndIssuer(mdlMain::OutPatientSlip& h);

// One prescribed medicine, as "INVENTORY..Pharma_GetPrescription" gives it
// (a field without a value reads as empty text).
struct PrescriptionLine {
    QString ItemName, ItemDesc, Dosage, Quantity, PatientName, Doctor, PRC, PTR, TIN, STwo, isDocSign;
};
// Which prescription the procedure lists.
enum class PrescriptionKind {
    Requests,  // the out-patient's issued request lines ('0')
    TakeHome,  // the take-home medicines of an admission ('1')
    Refills,   // the refills of an admission ('2')
};
// The patient's prescription by the doctor (the code as typed, untrimmed).
QList<PrescriptionLine> PrescriptionLines(const QString& patientNumber, const QString& doctorCode,
                                          PrescriptionKind kind);
// By the prescription's field names, capitalised (the sheet's fields match
// whatever their letter case): STwo fills "S2", isDocSign "isDoctor".
mdlMain::SlipValues PrescriptionValues(const PrescriptionLine& line);
// Print Prescription with no medicine of the patient to print.
inline const QString kNoPrescription = QStringLiteral("There is no prescription to print for this patient.");
// Prints one sheet from the client's report folder; the print job is named
// by the patient's number, and the sheets of one print are numbered in it
// ("Prescription 26002001B (2 of 3)") so that the printer's queue tells
// them apart.
void PrintPrescription(const PrescriptionLine& line, const QString& patientNumber, int sheet = 1,
                       int sheets = 1);
// Prints the sheets in turn, numbered, `printed` run after each; answers
// how many printed.
int PrintPrescriptions(const QList<PrescriptionLine>& sheets, const QString& patientNumber,
                       const std::function<void()>& printed);

// The doctor's signature picture beside the prescription report.
QString SignatureFile();
// Writes the doctor's signature (the hospital's picture "Doctor Sign" of the
// doctor's code, trimmed) into `file`.  A doctor without a readable
// signature leaves no file there, so that no earlier doctor's signature
// prints under this doctor's name.  True when the signature was written; a
// failure to read or write is not reported.
bool LoadDoctorSignature(const QString& doctorCode, const QString& file);

}  // namespace records
