// The request screens' save and Print/Save: the checks of a save, the walks
// that post the issued lines (RequestPosting), and the charge slip printed
// after each walk.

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
#include "requests/NurseRequestForm.h"
#include "requests/RequestPrint.h"
#include "requests/RequestScreens.h"

using namespace mdlMain;

namespace requests {

void NurseRequestForm::cmdSave_Click() {
    save();
}

NurseRequestForm::SaveEnd NurseRequestForm::save() {
    if (!c_) return SaveEnd::Refused;
    // A save that would post nothing (every line cancelled, delayed or
    // posted) says so and keeps the screen open, Save as Print/Save does.
    if (!commandActs(CheckUnPrinted(), posting::kNoLineToPost)) return SaveEnd::Refused;
    if (!noUnavailableLine()) return SaveEnd::Refused;
    try {
        const posting::SaveClearance clearance = posting::ClearForSave(c_->txtDocCode, CheckedLines(lines_));
        if (!clearance) return SaveEnd::Refused;
        if (!c_) return SaveEnd::Refused;
        shell().cmdSave->setEnabled(false);
        if (!CanSave()) {
            ui::MsgBox(posting::kIncomplete, ui::vbExclamation);
            CancelledForm = false;
            return SaveEnd::Refused;
        }
        if (const int inactive = InactiveDrugs()) {
            readyToPrint = false;
            ui::MsgBox(posting::InactiveLineMessage(inactive), ui::vbExclamation);
            if (c_) {
                grid().flexMSEntry()->setCol(1);
                grid().flexMSEntry()->setFocus();
            }
            CancelledForm = false;
            return SaveEnd::Refused;
        }
        readyToPrint = true;
        if (printSaveMark) EraseCharge(printRowsUser(), patientNumber(), vb::Trim(patInfo(5)), false);

        RequestSaveHeader h = saveHeader();
        h.employeeCode = gEmployeeCode;
        h.locationId = gLocationID;
        h.hostId = gHostID;
        h.clientName = gClientName;
        h.shift = frmShift::instance().Shift;
        h.maxReceiptEntry = gMaxReceiptEntry;
        h.doctorCode = vb::Trim(c_->txtDocCode->text());
        h.approver = clearance.approver;
        // The number the screen showed: a slip that went under another is
        // told, as on every charge screen.
        const QString shown = patInfo(5);
        const posting::SlipWalksResult result =
            PostRequests(Db(), SessionRequestRules(h), lines_, h, [this, &shown](const QStringList& slips) {
                entrySaved = true;
                setPatInfo(5, QLatin1Char(' ') + slips.first());
                refreshLines();
                // Told once every slip of the save is on file, each named;
                // then each is printed.
                posting::TellChangedSlipNumbers(shown, slips);
                for (const QString& slip : slips) {
                    setPatInfo(5, QLatin1Char(' ') + slip);
                    if (printSaveMark && c_) {
                        isBarCodePrint = barCodeSlips;
                        PrintChargeSlip();
                    }
                }
            });
        entrySaved = entrySaved || result.handled;
        if (!c_) return SaveEnd::Posted;
        refreshLines();
        if (!result.notPosted.isEmpty()) {
            // The lines left stay on the screen to be seen to.
            CancelledForm = false;
            ui::MsgBox(posting::NotPostedMessage(result), ui::vbExclamation);
            return SaveEnd::Stopped;
        }
        if (!printSaveMark) Unload(ui::vbFormCode);
        CancelledForm = false;
        return SaveEnd::Posted;
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("cmdSave_Click")) : e);
        // Nothing was posted.  When another workstation served some of the
        // lines first, the screen shows what is still waiting.
        if (c_ && e.number() == dbErrWorkTaken) reloadLines();
        if (c_) refreshLines();
        // The slip on the screen is the one the next save takes.
        showNextNumber(e.number() == dbErrHeld);
        return SaveEnd::Failed;
    }
}

void NurseRequestForm::cmdPrintSave_Click() {
    if (!c_) return;
    // With nothing to post there is no slip to print: it says so, as Print
    // Barcode does.
    if (!commandActs(CheckUnPrinted(), posting::kNoLineToPost)) return;
    if (!noUnavailableLine()) return;
    if (!posting::ClearForPrintSave(c_->txtDocCode, CheckedLines(lines_))) return;
    readyToPrint = false;
    shell().cmdPrintSave->setEnabled(false);
    printSaveMark = true;
    printSaveDone(save());
}

bool NurseRequestForm::noUnavailableLine() {
    const int row = lines_.FirstUnavailableLine();
    if (row == 0) return true;
    ui::MsgBox(UnavailableLineMessage(row, lines_.line(row).code), ui::vbExclamation);
    // The line to be seen to is the current one.
    if (c_ && grid().flexMSEntry()->isEnabled()) {
        grid().flexMSEntry()->setRow(row);
        grid().flexMSEntry()->setCol(1);
        grid().flexMSEntry()->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

void NurseRequestForm::cmdPrintBarCode_Click() {
    if (!c_) return;
    postForBarCode(CheckUnPrinted(), barCodeSlips);
}

void NurseRequestForm::PrintChargeSlip() {
    if (!c_) return;
    try {
        stageSlip();
        if (!c_ || !readyToPrint) return;
        printSlip(ChargeSlipFile(screen_, isBarCodePrint));
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("PrintChargeSlip")) : e);
    }
}

}  // namespace requests
