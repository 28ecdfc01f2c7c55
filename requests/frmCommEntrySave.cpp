// The in-patient request screen's saving and printing: what it posts with,
// its charge slip (read from the stock card by the admission and slip), and
// what Print/Save does once the save has ended.

#include <QLabel>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainReports.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/InPatientRecord.h"
#include "records/DispensingPrints.h"
#include "requests/RequestPrint.h"
#include "requests/frmCommEntry.h"

using namespace mdlMain;
using namespace requests;

RequestSaveHeader frmCommEntry::saveHeader() {
    const InPatientRecord& patient = Library(gPatient, "InPatientLib.InPatientRecord");
    RequestSaveHeader h;
    h.hospitalNumber = patient.HospitalNumber;
    h.patientNumber = patient.AdmissionNumber;
    h.roomNumber = patient.RoomNumber;
    h.targetLocation = vb::Trim(controls().lblTargetLocationID->text());
    return h;
}

QString frmCommEntry::printRowsUser() const {
    return gHostID;
}

LinePrices frmCommEntry::laterPricesOf(const ItemPrices& item) {
    return InPatientPrices(item, pricingRules_);
}

void frmCommEntry::printSlip(const QString& file) {
    records::SlipHeader h = records::InPatientSlipHeader([this](int i) { return patInfo(i); });
    h.room = Library(gPatient, "InPatientLib.InPatientRecord").RoomText();
    // The slip prints what its reprint prints, from the same posted rows.
    records::TakePostedStationAndIssuer(h);
    PrintSlip(file, records::ChargeSlipValues(h));
    CancelledForm = false;
}

void frmCommEntry::printSaveDone(SaveEnd end) {
    // A refused or stopped save leaves the screen open with its lines.
    if (isLoaded() && end == SaveEnd::Posted && readyToPrint) Unload(ui::vbFormCode);
}
