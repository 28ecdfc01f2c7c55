// The take-home screen's saving and printing: the checks of a save, the
// posting passes (TakeHomePosting), the charge slip of each pass, and the
// doctor's prescription.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/DispensingSave.h"
#include "posting/EntryGrid.h"
#include "requests/RequestPrint.h"
#include "unitdose/TakeHomePosting.h"
#include "unitdose/TakeHomePrint.h"
#include "unitdose/frmCommEntryPres.h"

using namespace mdlMain;

namespace takehome {

int frmCommEntryPres::InactiveDrugs() {
    if (!gDrug) return 0;
    DrugRecord& drug = gDrug->Drug;
    for (int r = 1; r <= lines_.lineCount(); ++r) {
        const TakeHomeLine& l = lines_.line(r);
        if (!CanSaveRow(r) || l.cancelled) continue;
        if (drug.SearchDrug(vb::Trim(l.code)) && drug.isInactive()) return r;
    }
    return 0;
}

// ---- Save.

void frmCommEntryPres::cmdSave_Click() {
    save();
}

frmCommEntryPres::SaveEnd frmCommEntryPres::save() {
    if (!c_) return SaveEnd::Refused;
    // After Print/Save the screen stays open: a save that would post
    // nothing says so.  (A plain Save closes the screen, as it always has.)
    if (isPrintAfterSave && !commandActs(CheckUnPrinted(), posting::kNoLineToPost)) return SaveEnd::Refused;
    Controls& c = *c_;
    try {
        const posting::SaveClearance clearance = posting::ClearForSave(c.txtDocCode, CheckedLines(lines_));
        if (!clearance) return SaveEnd::Refused;
        if (!c_) return SaveEnd::Refused;
        shell().cmdSave->setEnabled(false);
        if (!CanSave()) {
            ui::MsgBox(kIncomplete, ui::vbExclamation);
            CancelledForm = false;
            return SaveEnd::Refused;
        }
        if (const int inactive = InactiveDrugs()) {
            isSavePassed = false;
            ui::MsgBox(InactiveLineMessage(inactive), ui::vbExclamation);
            if (c_) {
                grid().flexMSEntry()->setCol(1);
                focusGrid();
            }
            CancelledForm = false;
            return SaveEnd::Refused;
        }
        isSavePassed = true;
        if (isPrintAfterSave) EraseCharge(gHostID, admissionLabel(), vb::Trim(patInfo(5)), false);

        TakeHomeHeader h;
        h.hospitalNumber = patient_.hospitalNumber;
        h.admissionNumber = patient_.number;
        h.roomNumber = patient_.roomNumber;
        h.outPatient = patient_.outPatient;
        h.doctorCode = vb::Trim(c.txtDocCode->text());
        h.targetLocation = vb::Trim(c.lblTargetLocationID->text());
        h.approver = clearance.approver;
        h.employeeCode = gEmployeeCode;
        h.locationId = gLocationID;
        h.hostId = gHostID;
        h.shift = frmShift::instance().Shift;
        h.maxReceiptEntry = gMaxReceiptEntry;
        h.refills = !isHomeMed;
        // The number the screen showed: a slip that went under another is
        // told, as on every charge screen.
        const QString shown = patInfo(5);
        const TakeHomeSaveResult result =
            PostTakeHome(gDrug->Drug, lines_, h, [this, &shown](const QStringList& slips) {
                isSaved = true;
                showPostedNumber(slips.first());
                showLines();
                // Told once every slip of the save is on file, each named;
                // then each is printed.
                posting::TellChangedSlipNumbers(shown, slips);
                for (const QString& slip : slips) {
                    showPostedNumber(slip);
                    if (isSlipPrint) PrintChargeSlip();
                }
            });
        isSaved = isSaved || result.handled;
        CancelledForm = false;
        if (!c_) return SaveEnd::Posted;
        showLines();
        if (!result.notPosted.isEmpty()) {
            // The lines left stay on the screen to be seen to.
            ui::MsgBox(NotPostedMessage(result), ui::vbExclamation);
            return SaveEnd::Stopped;
        }
        if (!isPrintAfterSave) Unload(ui::vbFormCode);
        return SaveEnd::Posted;
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("cmdSave_Click")) : e);
        // Nothing was posted.  When another workstation issued some of the
        // lines first, the screen shows what is still waiting.
        if (c_ && e.number() == dbErrWorkTaken) reloadRequests();
        if (c_) showLines();
        // The slip on the screen is the one the next save takes.
        showNextNumber(e.number() == dbErrHeld);
        return SaveEnd::Failed;
    }
}

QLabel* frmCommEntryPres::nextNumberLabel() const {
    return c_ ? c_->lblPatInfo[5] : nullptr;
}

QString frmCommEntryPres::nextNumber() {
    // The patient's take-home medicines go on under the slip the ward's rows
    // already carry; refills and a first take-home slip take the
    // dispensing series' next.
    const QString own = isHomeMed ? TakeHomeReference(patient_.number) : QString();
    if (!own.isEmpty()) return own;
    if (!gDrug) throw AppError(QString(), QStringLiteral("DrugCatalogLib.DrugCatalog is not connected."));
    return gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip();
}

// ---- Print/Save.

void frmCommEntryPres::cmdPrintSave_Click() {
    if (!c_) return;
    // With nothing to post it says so, as the request screens' Print/Save
    // does, and prints and closes nothing.
    if (!commandActs(CheckUnPrinted(), posting::kNoLineToPost)) return;
    stationName_ = StationName(RequestedStationID, patInfo(1));
    if (!posting::ClearForPrintSave(c_->txtDocCode, CheckedLines(lines_))) return;
    isSavePassed = false;
    isPrintAfterSave = true;
    isSlipPrint = true;
    const SaveEnd end = save();
    if (end == SaveEnd::Failed || !c_) return;
    // The prescription of what is there to print, if any, without a word.
    printPrescriptions();
    if (!c_ || end == SaveEnd::Stopped) return;
    Unload(ui::vbFormCode);
}

void frmCommEntryPres::PrintChargeSlip() {
    if (!c_) return;
    if (!isSavePassed) return;
    try {
        if (patient_.outPatient) {
            printOutPatientSlip();
        } else {
            SlipHeader h = records::InPatientSlipHeader([this](int i) { return patInfo(i); });
            h.room = patient_.roomText;
            h.nurse = lines_.lineCount() >= 1 ? vb::Trim(lines_.line(1).nurse) : QString();
            h.station = stationName_;
            PrintSlip(kChargeSlipFile, ChargeSlipValues(h));
        }
        CancelledForm = false;
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("PrintChargeSlip")) : e);
    }
}

// A visit's take-home lines are an out-patient's charges: their slip is the
// out-patient slip the out-patient request screen prints for the visit.
void frmCommEntryPres::printOutPatientSlip() {
    OutPatientSlip h;
    h.name = patInfo(2);
    h.visit = patient_.number;
    h.hospitalNumber = patInfo(0);
    h.room = patInfo(3);  // the out-patient slip's physician
    h.slip = patInfo(5);
    h.transType = QStringLiteral("CF");
    h.account = SlipAccount(patient_.accountNumber, patient_.account);
    h.age = patInfo(9);
    h.sex = patInfo(10);
    h.user = records::StageOutPatientSlip(h.visit, h.slip, gClientName);
    records::TakePostedStationAndIssuer(h);
    PrintSlip(requests::ChargeSlipFile(requests::RequestScreen::OutPatient, false), OutPatientSlipValues(h));
}

// ---- The prescription.

void frmCommEntryPres::UpdateRequestQuantities() {
    takehome::UpdateRequestQuantities(admissionLabel(), lines_);
}

void frmCommEntryPres::cmdPrintPrescription_Click() {
    if (!c_) return;
    if (const std::optional<int> printed = printPrescriptions())
        commandActs(*printed > 0, records::kNoPrescription);
}

std::optional<int> frmCommEntryPres::printPrescriptions() {
    if (!c_) return std::nullopt;
    int printed = 0;
    try {
        // The ward's requests carry the quantities issued of them; refills are
        // the pharmacy's own and no request of the ward.
        if (isHomeMed) UpdateRequestQuantities();
        LoadDoctorSignature(c_->txtDocCode->text(), SignatureFile());
        printed = records::PrintPrescriptions(
            PrescriptionLines(admissionLabel(), c_->txtDocCode->text(), !isHomeMed), admissionLabel(),
            [this] { CancelledForm = false; });
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("cmdPrintPrescription_Click")) : e);
        return std::nullopt;
    }
    return printed;
}

}  // namespace takehome
