// The out-patient request screen's saving and printing: what it posts with,
// its charge slip (the slip's print rows staged again from the stock card
// first), the prescription of client QJ, and what Print/Save does once the
// save has ended.

#include <QLineEdit>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainReports.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/OutPatientRecord.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/MsgBox.h"
#include "records/DispensingPrints.h"
#include "requests/RequestPrint.h"
#include "requests/frmCommEntryOP.h"

using namespace mdlMain;
using namespace requests;

RequestSaveHeader frmCommEntryOP::saveHeader() {
    const OutPatientRecord& visit = Library(gOPDPatient, "OutPatientLib.OutPatientRecord");
    RequestSaveHeader h;
    h.hospitalNumber = visit.HospitalNumber;
    h.patientNumber = visit.OPDNumber;
    h.roomNumber = QStringLiteral("OPD");
    h.outPrice = isForOutPrice(accountNumber());
    return h;
}

QString frmCommEntryOP::printRowsUser() const {
    return Library(gUser, "CurrentUser").EmployeeCode();
}

LinePrices frmCommEntryOP::laterPricesOf(const ItemPrices& item) {
    // The account's price is asked again for every line priced.
    return OutPatientPrices(item, pricingRules_, isForOutPrice(accountNumber()), PricingPlace::Later);
}

void frmCommEntryOP::stageSlip() {
    slipUser_ = records::StageOutPatientSlip(patientNumber(), patInfo(5), gClientName);
}

void frmCommEntryOP::printSlip(const QString& file) {
    OutPatientSlip h;
    h.name = patInfo(2);
    h.visit = patInfo(7);
    h.hospitalNumber = patInfo(0);
    h.room = patInfo(3);
    h.slip = patInfo(5);
    h.transType = QStringLiteral("CF");
    h.account = SlipAccount(accountNumber_, patInfo(8));
    h.age = patInfo(9);
    h.sex = patInfo(10);
    records::TakePostedStationAndIssuer(h);
    h.user = slipUser_;
    PrintSlip(file, OutPatientSlipValues(h));
}

void frmCommEntryOP::printSaveDone(SaveEnd end) {
    // A failed save ends Print/Save: neither the prescription nor the
    // closing follow.
    if (end == SaveEnd::Failed || !isLoaded()) return;
    // The prescription of what the save served, if any, without a word.
    if (gClientName == QLatin1String("QJ")) printPrescriptions();
    CancelledForm = false;
    if (isLoaded() && end == SaveEnd::Posted && readyToPrint) Unload(ui::vbFormCode);
}

void frmCommEntryOP::cmdPrintPrescription_Click() {
    if (!isLoaded()) return;
    if (const std::optional<int> printed = printPrescriptions())
        commandActs(*printed > 0, records::kNoPrescription);
}

std::optional<int> frmCommEntryOP::printPrescriptions() {
    int printed = 0;
    try {
        const QString doctor = controls().txtDocCode->text();
        UpdateRequestQuantities(Db(), patientNumber(), lines());
        records::LoadDoctorSignature(doctor, records::SignatureFile());
        printed = records::PrintPrescriptions(
            records::PrescriptionLines(patientNumber(), doctor, records::PrescriptionKind::Requests),
            patientNumber(), [this] { CancelledForm = false; });
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("cmdPrintPrescription_Click")) : e);
        return std::nullopt;
    }
    return printed;
}
