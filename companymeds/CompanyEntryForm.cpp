/*
 * Runs what both company-medicine screens share: it holds back item look-ups until the mark-up box
 * can be read, prices a picked drug from its list cost, and saves and prints the slip. Save and
 * Print both go through save(), which checks the lines, gathers the charge, posts it with
 * SaveCompanySlip and notes the outcome in isSaved, savedSlip_ and linesLeft_. Those fields decide
 * whether a later save or print does anything, and patientAccepted resets them for the next
 * patient.
 */
#include "companymeds/CompanyEntryForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ControlEvents.h"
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
#include "records/StockPrompts.h"

namespace companymeds {

using namespace mdlMain;
using posting::ChargeLine;
using posting::num;

namespace {

const QString kNoMarkUp = QStringLiteral("Please enter the mark-up percentage.");
const QString kLargeAmount = QStringLiteral("Amount is already above P 5000.00");
const QString kIncompleteEntries = QStringLiteral("Entries has incomplete information.  Please check.");
const QString kNoDoctor = QStringLiteral("pls add requesting doctor..");

// Any kind other than InPatient is treated as out-patient.
CompanyScreen screenOf(posting::PatientKind kind) {
    return kind == posting::PatientKind::InPatient ? CompanyScreen::InPatient : CompanyScreen::OutPatient;
}

// The company screens look items up as the manual charge screens do, but
// charge no fixed charge (the mark-up prices every item), mark no
// antibiotics and take the drug list of the workstation's location.
posting::ChargeEntryForm::LookupRules companyLookups() {
    posting::ChargeEntryForm::LookupRules r;
    r.fixedPrice = [](const QString&) { return 0.0; };
    r.markAntibiotics = false;
    r.chooseDrugListLocation = false;
    return r;
}

}  // namespace

// The lines are built from the constructor's argument, because companyScreen() asks the base for
// the patient kind and the base is not constructed yet.
CompanyEntryForm::CompanyEntryForm(posting::PatientKind kind)
    : ChargeEntryForm(kind, MakeCompanyLines(screenOf(kind)), companyLookups()) {}

CompanyScreen CompanyEntryForm::companyScreen() const {
    return screenOf(patientKind());
}

// ---- The mark-up.

bool CompanyEntryForm::markUpTyped() {
    // Only whether a number could be read counts, not its size: a typed 0 passes, an empty box
    // does not.
    if (ReadMarkUp(markUpBox()->text())) return true;
    ui::MsgBox(kNoMarkUp, ui::vbInformation, QStringLiteral("MARK-UP"));
    if (isLoaded()) focusIfEnabled(markUpBox());
    return false;
}

void CompanyEntryForm::watchMarkUpBox() {
    controlevents::onKeyDown(markUpBox(), [this](QKeyEvent* e) {
        if (!controlevents::isEnter(e)) return false;
        QLineEdit* editor = grid().txtEntry();
        if (editor->isVisible())
            focusIfEnabled(editor);
        else
            focusIfEnabled(grid().flexMSEntry());
        return true;
    });
}

void CompanyEntryForm::cmdEntry_Click() {
    if (!markUpTyped()) return;
    ChargeEntryForm::cmdEntry_Click();
}

void CompanyEntryForm::txtEntry_DblClick() {
    if (!markUpTyped()) return;
    ChargeEntryForm::txtEntry_DblClick();
}

void CompanyEntryForm::priceLine(ChargeLine& line, const DrugRecord& drug) {
    CompanyPricing pricing;
    // A box that cannot be read counts as 0 per cent here, which would price the item at its bare
    // list cost; both look-up handlers therefore refuse such a box first.
    pricing.markUp = ReadMarkUp(markUpBox()->text()).value_or(0);
    CompanyItem item;
    item.listCost = ListCost(Db(), drug.DrugCode);
    // The hook runs after the mark-up and list cost are filled in and before the line is priced,
    // so a screen can add its prices or adjust these. Without an override the out-patient fields
    // keep their defaults.
    outPatientPricing(pricing, item, drug);
    PriceCompanyLine(line, companyScreen(), pricing, item);
}

// ---- The commit.

void CompanyEntryForm::commitCell() {
    commitStockedCell();
}

void CompanyEntryForm::amountTyped(double amount) {
    // The limit itself passes: 5000.00 gives no message, 5000.01 does. The amount is neither
    // changed nor refused.
    if (amount > 5000) ui::MsgBox(kLargeAmount, ui::vbExclamation, QStringLiteral("WARNING"));
}

// ---- Patients.

posting::CheckDialogs CompanyEntryForm::lookUpDialogs(QString& approver) {
    posting::CheckDialogs d = checkDialogs();
    // The prompt writes into the caller's string by reference, so that string must outlive the
    // returned dialogs.
    d.supervisorApproves = [&approver] {
        const frmDeletePassword::Approval a =
            frmDeletePassword::Ask(frmDeletePassword::Purpose::BilledPatient);
        approver = a.approver;
        return a.approved;
    };
    return d;
}

void CompanyEntryForm::patientAccepted(const QString& approver) {
    approver_ = approver;
    // If these flags were carried over, save() would answer AlreadySaved for the new patient and
    // Print would stop at once.
    isSaved = false;
    isPrinted = false;
    savedSlip_.clear();
    linesLeft_ = false;
}

// ---- Saving.

bool CompanyEntryForm::zeroValueRefused() {
    if (!HasZeroValueLine(lines_)) return false;
    ui::MsgBox(kZeroValueWarning, ui::vbCritical, QStringLiteral("WARNING"));
    return true;
}

CompanyEntryForm::SaveEnd CompanyEntryForm::save() {
    if (!discountsConfirmed()) return SaveEnd::Refused;
    if (zeroValueRefused()) return SaveEnd::Refused;
    // Tested after the questions and messages above and before the slip label is read, as the code
    // below works on the controls of a loaded form.
    if (!isLoaded()) return SaveEnd::Refused;
    const QString slipShown = slipLabel()->text();
    if (!grid().CanSave()) {
        ui::MsgBox(kIncompleteEntries, ui::vbExclamation);
        return SaveEnd::Refused;
    }
    // A slip is saved once; lines it could not post stay on the screen and
    // a later save posts them under a slip of their own.
    if (isSaved && !linesLeft_) return SaveEnd::AlreadySaved;
    shell().cmdSave->setEnabled(false);
    // Print rows an earlier print left under the number shown go first.
    if (isPrintMode) EraseCharge(gEmployeeCode, vb::Trim(patientBox()->text()), vb::Trim(slipShown), false);

    // The fields assigned below replace whatever charge() put in them, so a screen cannot set them
    // itself.
    CompanyCharge m = charge();
    m.screen = companyScreen();
    m.markUp = vb::Trim(markUpBox()->text());
    m.approver = approver_;
    m.employeeCode = gEmployeeCode;
    m.locationId = gLocationID;
    m.hostId = gHostID;
    m.shift = frmShift::instance().Shift;
    m.now = Db().serverNow();
    CompanySaveRules rules;
    rules.counter = gClientName == QLatin1String("XEF") ? XEFChargeSlipCounter()
                                                        : DocumentCounters::dispensingChargeSlipCounter();
    rules.itemsFound = posting::CatalogueItems(gDrug->Drug, gLocationID);
    CompanySaved saved;
    {
        // The inner block ends the hourglass before any of the messages below is shown.
        ui::Hourglass wait;
        saved = SaveCompanySlip(Db(), lines_, m, rules);
    }
    if (saved.slip.isEmpty()) {
        // Nothing could be posted: the lines stay for the pharmacist.
        ui::MsgBox(NotPostedMessage(saved.notPosted), ui::vbExclamation);
        return SaveEnd::Refused;
    }
    // Read before the label is overwritten, because the notice needs both the number shown until
    // now and the number posted.
    const QString shown = slipLabel()->text();
    // The label text starts with a blank, so a number read back from it has to be trimmed, as is
    // done for EraseCharge above.
    slipLabel()->setText(QLatin1Char(' ') + saved.slip);
    posting::TellChangedSlipNumber(shown, saved.slip);
    savedSlip_ = saved.slip;
    isSaved = true;
    // While this is true, the isSaved test above lets another save through for the remaining
    // lines.
    linesLeft_ = !saved.notPosted.isEmpty();
    if (linesLeft_) {
        // The posted lines leave the screen; the others stay, named.
        for (int row : saved.posted) lines_.clearLine(row);
        grid().refresh();
        RefreshTotals();
        ui::MsgBox(NotPostedMessage(saved.notPosted), ui::vbExclamation);
        if (isLoaded()) refreshEntryButtons();
        return SaveEnd::Posted;
    }
    // In print mode the lines must stay, since printSlip has not run yet; cmdPrintSave_Click
    // empties the screen afterwards.
    if (!isPrintMode) ClearAll();
    focusIfEnabled(patientBox());
    grid().flexMSEntry()->setEnabled(false);
    return SaveEnd::Posted;
}

void CompanyEntryForm::cmdSave_Click() {
    if (!guardedSave("cmdSave_Click", [this] { save(); }) && isLoaded()) refreshEntryButtons();
}

void CompanyEntryForm::cmdPrintSave_Click() {
    QLineEdit* doctor = doctorBox();
    if (vb::Trim(doctor->text()).isEmpty()) {
        ui::MsgBox(kNoDoctor, ui::vbInformation, QStringLiteral("Message"));
        focusIfEnabled(doctor);
        return;
    }
    // The zero-value check is repeated inside save(), but here it stops the print before the
    // button is disabled and print mode begins. A printed slip is refused unless lines were left
    // to post.
    if (zeroValueRefused() || (isPrinted && !linesLeft_)) return;
    shell().cmdPrintSave->setEnabled(false);
    isPrintMode = true;
    bool printed = false;
    // Starting from Refused means a save that breaks off before returning prints nothing.
    // AlreadySaved does go on to the print, so a slip saved earlier is printed under savedSlip_
    // without being posted twice.
    SaveEnd end = SaveEnd::Refused;
    // The slip prints what a save of this patient posted under it, and
    // nothing when the save refused or could post nothing.
    if (guardedSave("cmdPrintSave_Click", [&] { end = save(); }) && end != SaveEnd::Refused &&
        !savedSlip_.isEmpty())
        guarded("cmdPrintSave_Click", [&] {
            printSlip();
            // Reached only when printSlip returns normally, so a failed print leaves the screen
            // filled and isPrinted unset.
            printed = true;
        });
    // Reset before any return below; otherwise a later plain save would erase print rows and keep
    // its lines on the screen.
    isPrintMode = false;
    if (!isLoaded()) return;
    if (!printed) {
        refreshEntryButtons();
        return;
    }
    if (!linesLeft_) ClearAll();
    isPrinted = true;
}

}  // namespace companymeds
