/*
 * Saves the lines of a manual-charge screen as charge slips and fills in substituted items. Both
 * save buttons run save() inside guardedSave: it goes through the refusals and the approval, then
 * postLines posts the lines, shows the slip numbers and prints if asked. A SaveEnd carries back
 * how far the save got, and anything but Done keeps the screen open for another try. The print
 * button sets isFromPrintSave and isPrintAfterSave before the save; the first decides who clears
 * the screen, the second whether postLines prints.
 */
#include "posting/ManualChargeForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/frmDeletePassword.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainShift.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DocumentCounters.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "posting/CatalogueSearch.h"
#include "posting/DispensingSave.h"
#include "posting/EntryLines.h"
#include "posting/SaveChecks.h"
#include "records/StockPrompts.h"

namespace posting {

using namespace mdlMain;

// ---- The commit.

void ManualChargeForm::commitCell() {
    commitStockedCell();
}

double ManualChargeForm::committedAmount(const ChargeLine& line, double quantity) const {
    return CommittedAmount(quantity, line.unitPrice, line.fixedCharge);
}

bool ManualChargeForm::takeSubstitute(ChargeLine& line, const QString& code) {
    DrugRecord& drug = gDrug->Drug;
    // The line is not touched until the search succeeds, so an unknown code leaves it as it was. A
    // successful search fills the shared drug record that the lines below read.
    if (!drug.SearchDrug(code, gLocationID)) {
        ui::MsgBox(kSubstituteNotFound, ui::vbExclamation);
        return false;
    }
    line.code = drug.DrugCode;
    line.description = posting::ItemDescription(drug.DrugName, drug.Description);
    line.stock = drug.Invent.StockOnHand;
    priceSubstitute(line, drug);
    // The substitute is charged its own fixed charge, never the one of the
    // item it replaces.
    line.fixedCharge = GetFixedCharge(drug.DrugCode);
    line.priced = true;
    return true;
}

// ---- Saving.

bool ManualChargeForm::CheckUnPrinted() const {
    return posting::CheckUnPrinted(lines_);
}

// Shows its own message, so a caller that gets true only has to stop.
bool ManualChargeForm::zeroValueRefused() {
    if (!HasZeroValueLine(lines_)) return false;
    ui::MsgBox(kZeroValues, ui::vbCritical, QStringLiteral("WARNING"));
    return true;
}

ChargeSlipRules ManualChargeForm::SlipRules() {
    ChargeSlipRules r;
    r.maxLines = gMaxReceiptEntry;
    r.counter = gClientName == QLatin1String("XEF") ? XEFChargeSlipCounter()
                                                    : DocumentCounters::dispensingChargeSlipCounter();
    r.itemsFound = CatalogueItems(gDrug->Drug, gLocationID);
    // FigureText without a format logs an empty quantity or stock as empty text, not as 0.
    r.logChoice = [](const ChargeLine& l) {
        records::LogChoice(l.stockChoice, l.code, FigureText(l.quantity), FigureText(l.stock));
    };
    return r;
}

ManualCharge ManualChargeForm::sessionCharge(const QString& approver, bool directTransaction) const {
    ManualCharge m;
    m.screen = screen();
    m.approver = approver;
    m.markDirectTransaction = gClientName == QLatin1String("NQBTZ");
    m.directTransaction = directTransaction;
    m.employeeCode = gEmployeeCode;
    m.locationId = gLocationID;
    m.hostId = gHostID;
    m.shift = frmShift::instance().Shift;
    // The time is the database server's, not the workstation's, and is read once for the whole
    // charge.
    m.now = Db().serverNow();
    return m;
}

ManualChargeForm::SaveEnd ManualChargeForm::postLines(const QString& approver) {
    const ManualCharge charge = manualCharge(approver);
    const ChargeSlipRules rules = SlipRules();
    // Kept before posting because the label is overwritten below, while TellChangedSlipNumbers
    // still needs the number the user saw.
    const QString shown = slipLabel()->text();
    ChargeSave saved;
    {
        // The block limits the hourglass to the posting, so that it is gone before a message or a
        // print.
        ui::Hourglass wait;
        saved = PostChargeSave(Db(), lines_, charge, rules);
    }
    grid().refresh();
    if (!saved.isEmpty()) {
        // Told once every slip of the save is on file, each named; then
        // each is printed.
        slipLabel()->setText(QLatin1Char(' ') + saved.numbers.first());
        TellChangedSlipNumbers(shown, saved.numbers);
        for (const QString& number : saved.numbers) {
            // printSlip() takes no number, so the label is set to each slip before its print; with
            // slips 101 and 102 it ends on 102.
            slipLabel()->setText(QLatin1Char(' ') + number);
            if (isPrintAfterSave) {
                isBarCodePrint = barCodeSlips_;
                printSlip();
            }
        }
    }
    // Some lines can remain although slips were saved; those slips are already announced, and
    // printed if asked, by the time this is told.
    if (CheckUnPrinted()) {
        ui::MsgBox(UnpostedLinesMessage(UnpostedRows(lines_)), ui::vbExclamation);
        return SaveEnd::LinesLeft;
    }
    return SaveEnd::Done;
}

ManualChargeForm::SaveEnd ManualChargeForm::save() {
    // Discounts and zero values are settled first, so that nobody is asked to approve a save that
    // these would stop.
    if (!discountsConfirmed()) return SaveEnd::Refused;
    if (zeroValueRefused()) return SaveEnd::Refused;
    // Only an approval asked for this save names an approver.
    const std::optional<QString> approval = frmDeletePassword::ApproveSave();
    if (!approval) return SaveEnd::Refused;
    const QString approver = *approval;
    // The screen may have closed while the approval was asked for, so this test comes before any
    // control is used.
    if (!isLoaded()) return SaveEnd::Refused;
    const QString slipShown = vb::Trim(slipLabel()->text());
    if (!grid().CanSave()) {
        ui::MsgBox(kIncomplete, ui::vbExclamation);
        return SaveEnd::Refused;
    }
    // Once isSaveDone is set, a further call posts nothing and still ends as Done, which keeps the
    // same lines from being charged twice.
    if (!isSaveDone) {
        shell().cmdSave->setEnabled(false);
        // Print rows an earlier print left under the number shown go first.
        if (isFromPrintSave) EraseCharge(gEmployeeCode, vb::Trim(patientBox()->text()), slipShown, false);
        const SaveEnd end = postLines(approver);
        // Leaves before isSaveDone is set, so the remaining lines can be posted by another run.
        if (end != SaveEnd::Done) return end;
        if (grid().CanSave()) {
            // In a print-save the clearing is left to cmdPrintSave_Click, which does it after
            // save() has returned.
            if (!isFromPrintSave) ClearAll();
            focusIfEnabled(patientBox());
            grid().flexMSEntry()->setEnabled(false);
        }
    }
    isSaveDone = true;
    saveEnded();
    return SaveEnd::Done;
}

void ManualChargeForm::cmdSave_Click() {
    // Starts as LinesLeft, so a save that breaks off before giving a result is treated as
    // unfinished.
    SaveEnd end = SaveEnd::LinesLeft;
    guardedSave("cmdSave_Click", [&] { end = save(); });
    if (end != SaveEnd::Done && isLoaded()) {
        grid().refresh();
        refreshEntryButtons();
    }
}

void ManualChargeForm::cmdPrintSave_Click() {
    if (vb::Trim(doctorBox()->text()).isEmpty()) {
        ui::MsgBox(kAddDoctor, ui::vbInformation, QStringLiteral("Message"));
        focusIfEnabled(doctorBox());
        return;
    }
    // Zero values are tested here as well as in save(), so that this refusal comes before the
    // button is disabled and the print flags are set.
    if (zeroValueRefused() || isPrintSaveDone) return;
    shell().cmdPrintSave->setEnabled(false);
    isFromPrintSave = true;
    isPrintAfterSave = true;
    SaveEnd end = SaveEnd::LinesLeft;
    guardedSave("cmdSave_Click", [&] { end = save(); });
    // Reset before the isLoaded test and whatever the result, as a later plain save would
    // otherwise erase print rows and skip its own ClearAll.
    isFromPrintSave = false;
    if (!isLoaded()) return;
    // A save refused or stopped keeps the lines to be put right, and may be
    // run again.
    if (end == SaveEnd::Done) {
        ClearAll();
        isPrintSaveDone = true;
    } else {
        grid().refresh();
        refreshEntryButtons();
    }
}

void ManualChargeForm::cmdPrintBarCode_Click() {
    postForBarCode(CheckUnPrinted(), barCodeSlips_);
}

void ManualChargeForm::PrintChargeSlip() {
    // Guards a print asked for on its own; postLines calls printSlip() directly, inside the guard
    // of the save.
    guarded("PrintChargeSlip", [this] { printSlip(); });
}

}  // namespace posting
