#pragma once

// What the take-home screen prints, without widgets: the in-patient charge
// slip of each posted slip and the doctor's prescription of the take-home
// medicines (records/DispensingPrints.h), and the nurse requests brought up
// to the quantities issued before the prescription prints.

#include <QList>
#include <QString>

#include "records/DispensingPrints.h"
#include "unitdose/TakeHomeLine.h"

namespace takehome {

using records::ChargeSlipValues;
using records::kChargeSlipFile;
using records::LoadDoctorSignature;
using records::PrescriptionLine;
using records::PrescriptionValues;
using records::PrintPrescription;
using records::SignatureFile;
using records::SlipHeader;

// The take-home prescription of the admission (or, `refills`, the
// prescription of its refills), signed by the doctor.
QList<PrescriptionLine> PrescriptionLines(const QString& admissionNumber, const QString& doctorCode,
                                          bool refills = false);

// The patient's open nurse requests of each line's item carry the quantity
// being issued (the lines whose quantity is no number, the cancelled ones,
// are left alone).
void UpdateRequestQuantities(const QString& admissionNumber, const TakeHomeLines& lines);

}  // namespace takehome
