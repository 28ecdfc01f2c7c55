// Saving on the screen: the checks of Save and Print, the supervisor, the
// save itself (assessment/AssessmentSave.h), the charge-slip number notice,
// the slip printed straight to the printer and its preview in the report
// window.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "assessment/frmCashEntry.h"
#include "core/frmDeletePassword.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "core/mdlMainReports.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "posting/DispensingSave.h"
#include "records/frmChargeslip.h"
#include "reports/frmView.h"

using namespace mdlMain;
using assessment::DiscountOption;

namespace {

// Save and Print each keep their own wording of the same request, shown when the manufacturer's
// discount is chosen and the card box is empty.
const QString kCardNumberForSave =
    QStringLiteral("Please enter the Customer's Card Number provided by the Manufacturer/Supplier.");
const QString kCardNumberForPrint =
    QStringLiteral("Please enter the Customer's Card Number provide by the Manufacturer.");

// Shows both the refusals CheckEntries lists and the single one a failed save returns, with the
// prompt, style and title the message itself carries.
void show(const assessment::SaveMessage& m) {
    ui::MsgBox(m.prompt, m.style, m.title);
}

}  // namespace

// ---- The checks of the buttons

bool frmCashEntry::registeredBuyerFound() {
    // Only a buyer ticked as in-patient or out-patient needs a name here. With neither box ticked
    // the check passes, and a walk-in buyer may stay unnamed unless buyerNameAndNumbersGiven
    // objects.
    Controls& c = *c_;
    if ((c.chkInPatient->isChecked() || c.chkOutPatient->isChecked()) && c.txtPatName->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Incomplete Data. Please search registered patient."), ui::vbInformation,
                   QStringLiteral("Message"));
        // The message box lets other events run, so the controls may be gone when it closes. That
        // is why c_ is tested again here and after the other prompts.
        if (c_) focusIfShown(c_->txtIdNumber);
        return false;
    }
    return true;
}

// Relies on the button having set isCardNumberValid to true first: when the card check is skipped
// (no card, no validation or another discount) the flag keeps that value and the sale goes on. The
// employee and buyer checks stop at the first one that fails, so one click raises one prompt.
bool frmCashEntry::cardAndBuyerChecked() {
    if (!c_->txtKofnaCard->text().isEmpty() && gValidateCardNumber && c_->optManu->isChecked())
        ValidateCardNumber();
    if (!c_ || !employeeDiscountTypeChosen() || !buyerNameAndNumbersGiven()) return false;
    // A card the check did not find is registered first; the pharmacist
    // then saves again.
    if (!isCardNumberValid && gValidateCardNumber) {
        RegisterCard(vb::Trim(c_->txtKofnaCard->text()));
        return false;
    }
    return true;
}

// The number is used only to see whether it is taken. It is not handed on: saveLines reads the
// reference box again, so the caller must pass that box's trimmed text for the check and the save
// to agree.
bool frmCashEntry::saveTypedNumber(const QString& number, bool print) {
    if (CheckSlipExists(number)) {
        ui::MsgBox(assessment::kNumberTaken, ui::vbInformation, QStringLiteral("Message"));
        return false;
    }
    return SaveAssessmentManual(print);
}

// Applies only where gEmployeeDiscountPH is on. The class chosen here goes into the header as
// employeeClass, which would otherwise be empty on an employee's sale.
bool frmCashEntry::employeeDiscountTypeChosen() {
    if (gEmployeeDiscountPH && c_->chkEmployee->isChecked() &&
        c_->cboClassEmployee->currentText().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please choose the employee discount type before saving."),
                   ui::vbInformation, QStringLiteral("MESSAGE"));
        return false;
    }
    return true;
}

// Client ZOKWEB names every buyer; client QIV's senior citizens and GSIS
// members give their numbers.
bool frmCashEntry::buyerNameAndNumbersGiven() {
    Controls& c = *c_;
    // Returns false so that each check can refuse in one statement. The box pointer is taken
    // before the prompt opens and is used only if c_ still stands afterwards.
    auto refuse = [this](const QString& prompt, int style, const QString& title, QLineEdit* box) {
        ui::MsgBox(prompt, style, title);
        if (c_) focusIfShown(box);
        return false;
    };
    if (isClient("ZOKWEB") && c.txtPatName->text().isEmpty())
        return refuse(QStringLiteral("Please inser value for Patient/Business Name before saving."),
                      ui::vbInformation, QStringLiteral("MESSAGE"), c.txtPatName);
    if (isClient("QIV") && SCNumberRequired && c.txtSCNumber->text().isEmpty())
        return refuse(QStringLiteral("Please Enter Value for Senior Citizen #."), ui::vbCritical, QString(),
                      c.txtSCNumber);
    if (isClient("QIV") && GSISNumberRequired && c.txtGSISNumber->text().isEmpty())
        return refuse(QStringLiteral("Please Enter Value for GSIS #."), ui::vbCritical, QString(),
                      c.txtGSISNumber);
    return true;
}

// The assessment:: prefix is needed: inside this class the bare name finds this one-argument
// member, not the function that takes the database.
bool frmCashEntry::CheckSlipExists(const QString& number) {
    return assessment::CheckSlipExists(Db(), number);
}

void frmCashEntry::cmdSave_Click() {
    reported("cmdSave_Click", [this] {
        // Both flags are members and keep their values between clicks. An isPreview left true by
        // an earlier preview would make saveLines treat this save as a preview too.
        isCardNumberValid = true;
        isPreview = false;
        if (!c_ || !registeredBuyerFound()) return;
        Controls& c = *c_;
        // An empty card has to be caught here, because cardAndBuyerChecked runs the card check
        // only when a card number is present and would let the empty box through.
        if (!isClient("XEF") && gValidateCardNumber && c.optManu->isChecked() &&
            c.txtKofnaCard->text().isEmpty()) {
            ui::MsgBox(kCardNumberForSave, ui::vbInformation, QStringLiteral("IMPORTANT"));
            return;
        }
        if (!cardAndBuyerChecked()) return;
        bool print = false;
        const bool saved = gPreNumberAssessment ? saveTypedNumber(vb::Trim(c.txtRefNum->text()), print)
                                                : SaveAssessment(print);
        // The screen is cleared only after a save that went through; after a refusal the lines
        // stay for the pharmacist to correct.
        if (saved && c_) ClearAll(true);
    });
}

void frmCashEntry::cmdPrintSave_Click() {
    reported("cmdPrintSave_Click", [this] {
        isCardNumberValid = true;
        isPreview = false;
        if (!c_ || !registeredBuyerFound()) return;
        Controls& c = *c_;
        // Only Print makes this check at the button. Both buttons still go through CheckEntries in
        // saveLines.
        if (assessment::HasZeroLine(lines_.lines())) {
            ui::MsgBox(assessment::kZeroLines, ui::vbCritical, QStringLiteral("WARNING"));
            return;
        }
        if (gValidateCardNumber && c.optManu->isChecked() && c.txtKofnaCard->text().isEmpty()) {
            ui::MsgBox(kCardNumberForPrint, ui::vbInformation, QStringLiteral("IMPORTANT"));
            return;
        }
        // Print checks the buyer's name and numbers as Save does.
        if (!cardAndBuyerChecked()) return;
        bool print = true;
        // Client KVLH prints the slips it numbers by hand; without a typed
        // number the series numbers it.
        const QString typed = vb::Trim(c.txtRefNum->text());
        // For other clients a number in the box does not lead to the typed save, though saveLines
        // still passes it along in the options as typedNumber.
        const bool saved =
            isClient("KVLH") && !typed.isEmpty() ? saveTypedNumber(typed, print) : SaveAssessment(print);
        if (!saved || !c_) return;
        // The assessment is saved: a slip that fails to print is reported
        // and the screen cleared all the same (the main window reprints it).
        try {
            // Caught here and not left to the outer handler, because an AppError leaving this
            // block would skip the clearing below and leave an already saved assessment on the
            // screen, ready to be saved a second time.
            if (c_->chkInPatient->isChecked())
                PrintAssessSlipInPatient();
            else
                PrintAssessSlip();
        } catch (const AppError& e) {
            ui::ReportError(
                e.source().isEmpty() ? e.withSource(QStringLiteral("frmCashEntry.PrintAssessSlip")) : e);
        }
        // A slip that printed has already cleared the screen in printSlip; this call is needed
        // when printing failed before reaching that point.
        if (c_) ClearAll(true);
    });
}

// ---- The saves

bool frmCashEntry::SaveAssessment(bool& print) {
    // The print flag comes by reference but goes on by value, so the caller's flag is never
    // changed by the save.
    return saveLines(false, print);
}

bool frmCashEntry::SaveAssessmentManual(bool& print) {
    return saveLines(true, print);
}

// Reads the controls as they stand when the save starts, after approval and the line checks. The
// caller must make sure that c_ is set.
assessment::AssessmentHeader frmCashEntry::saveHeader(const QString& approver) const {
    const Controls& c = *c_;
    assessment::AssessmentHeader h;
    // Only trailing spaces are cut from the name, while most numbers are trimmed at both ends; the
    // doctor's id and the GSIS number are taken as typed.
    h.buyerName = vb::RTrim(c.txtPatName->text());
    h.patientId = vb::Trim(c.txtIdNumber->text());
    h.hospNum = vb::Trim(c.txtHospNum->text());
    h.doctorId = c.txtDoctorID->text();
    h.checkerId = vb::Trim(c.txtCheckerID->text());
    h.scNumber = vb::Trim(c.txtSCNumber->text());
    h.gsisNumber = c.txtGSISNumber->text();
    h.cardNumber = vb::Trim(c.txtKofnaCard->text());
    h.cardTypeId = vb::Trim(c.lblCardTypeID->text());
    h.teskari = c.chkTeskari->isChecked();
    h.shift = frmShift::instance().Shift;
    h.approver = approver;
    h.employeeDiscountPH = gEmployeeDiscountPH;
    h.employeePrice = c.chkEmployee->isChecked();
    h.employeeClass = c.cboClassEmployee->currentText();
    h.transNote = isTransNote;
    // For a ward's note this is the RefNumber that DisplayTranscriptionRequest read from the
    // note's first row.
    h.referenceNumber = ReferenceNumber;
    return h;
}

// The one path for Save, Print and Preview: approval, line checks, the save itself, then the
// messages about the number. False means that the caller must not go on with the screen.
bool frmCashEntry::saveLines(bool typed, bool print) {
    if (!c_) return false;
    // The supervisor approves every save where the hospital wants it (client
    // XEF always), before anything else is looked at.
    QString approver = gEmployeeCode;
    // Where no approval is asked for, the employee at the screen stands as the approver.
    if (isClient("XEF") || gHasValidation) {
        const frmDeletePassword::Approval approval =
            frmDeletePassword::Ask(frmDeletePassword::Purpose::SaveValidation);
        if (!c_) return false;
        if (!approval) {
            ui::MsgBox(QStringLiteral("Invalid Password."), ui::vbInformation, QStringLiteral("MESSAGE"));
            return false;
        }
        approver = approval.approver;
    }
    const QList<assessment::SaveMessage> refusals = assessment::CheckEntries(lines_);
    if (!refusals.isEmpty()) {
        // All refusals are shown one after another, so the pharmacist learns of every faulty entry
        // in one attempt.
        for (const assessment::SaveMessage& m : refusals) show(m);
        if (c_) grid().flexMSEntry()->setFocus(Qt::OtherFocusReason);
        return false;
    }

    assessment::SaveOptions o;
    o.kind = typed ? assessment::SaveKind::Typed : assessment::SaveKind::Automatic;
    o.preNumbered = gPreNumberAssessment;
    o.print = print;
    // A typed number is never previewed, even if isPreview is set.
    o.preview = isPreview && !typed;
    o.typedNumber = vb::Trim(c_->txtRefNum->text());
    // The number the screen showed for this save, when it showed one: the
    // pre-numbered slip's box, or what a preview showed.  A typed number
    // is saved as typed or refused.
    const QString shown = typed || o.preview ? QString()
                          : o.preNumbered    ? vb::Trim(c_->txtRefNum->text())
                                             : previewedNumber_;
    assessment::SaveResult r;
    {
        // The inner block ends the hourglass before a refusal or the number notice opens and waits
        // for the user.
        ui::Hourglass hourglass;
        r = assessment::SaveAssessment(Db(), lines_, discountContext(), saveHeader(approver), o);
    }
    // Leaves before AssessmentNo is set, so a refused save does not replace the last number.
    if (r.refusal) {
        show(*r.refusal);
        return false;
    }
    AssessmentNo = r.number;
    // The box may be overwritten here because the number it showed was already copied into shown
    // for the comparison below.
    if (!r.nextTypedNumber.isEmpty()) c_->txtRefNum->setText(r.nextTypedNumber);
    if (o.preview) {
        previewedNumber_ = r.number;
    } else {
        // Forgotten once really saved, so the next buyer's number is not compared with it. For
        // example, a preview that got 105 stores 105; if the save then gets 106, TellChangedNumber
        // receives 105 and 106.
        previewedNumber_.clear();
        posting::TellChangedNumber(QStringLiteral("Assessment"), shown, r.number);
        if (!c_) return false;
    }
    // The number the buyer takes to the cashier.
    if (!typed && !o.preview) {
        frmChargeslip& notice = frmChargeslip::instance();
        notice.Chargeslip = AssessmentNo;
        ui::ShowModal(notice);
    }
    // By now the save is done; false here means only that the window has gone.
    return c_ != nullptr;
}

// ---- The slip and its preview

QString frmCashEntry::slipName() {
    QString name = vb::Trim(c_->txtPatName->text());
    // The foundation's patients are named so on the slip.
    if (gIsTeskari) {
        // A ticked box settles the plan without looking the patient up.
        const QString plan = c_->chkTeskari->isChecked() ? QStringLiteral("Teskari")
                                                         : GetHospitalPlan(vb::Trim(c_->txtIdNumber->text()));
        if (!plan.isEmpty()) name += QStringLiteral(" / Teskari");
    }
    return name;
}

// "CF" on the slip of a senior citizen's sale.
QString frmCashEntry::discountMark() const {
    // With type A ticked, only the first two letters of the class count, so "CF 20" gives the mark
    // and "cf" does not.
    const bool senior =
        c_->optSeniorCitizen->isChecked() ||
        (c_->chkTypeA->isChecked() && c_->cboClass->currentText().left(2) == QLatin1String("CF"));
    return senior ? QStringLiteral("CF") : QString();
}

// The discount type as the slip names it: the chosen button's caption, the
// Others class for Others; nothing when no type is chosen.
QString frmCashEntry::slipDiscountName() const {
    const std::optional<DiscountOption> chosen = chosenDiscount();
    if (!chosen) return QString();
    switch (*chosen) {
        case DiscountOption::None:
            return QStringLiteral("None");
        case DiscountOption::Others:
            return c_->cboOthers->currentText();
        case DiscountOption::Cards: {
            // The slip names the card whose rates the lines carry.
            const QString card = vb::Trim(vb::Trim(c_->lblCardType->text()) + QLatin1Char(' ') +
                                          vb::Trim(c_->txtKofnaCard->text()));
            // With card type "Gold" and number "123" the slip reads the caption, then ": Gold
            // 123". If one part is blank the outer trim drops the joining space; if both are, the
            // caption stands alone.
            return card.isEmpty() ? c_->optOthers->text() : c_->optOthers->text() + QStringLiteral(": ") + card;
        }
        default:
            return optionButton(*chosen)->text();
    }
}

void frmCashEntry::PrintAssessSlip() {
    printSlip(false);
}

void frmCashEntry::PrintAssessSlipInPatient() {
    printSlip(true);
}

// Prints the number the last saveLines left in AssessmentNo, so it must follow a successful save.
// The in-patient slip differs in its report, its plain name, its empty HOSPNUM and its lack of
// POSITION.
void frmCashEntry::printSlip(bool inPatient) {
    if (!c_) return;
    const QString name = inPatient ? vb::Trim(c_->txtPatName->text()) : slipName();
    // Switched off before printing starts, so a second click cannot begin another save meanwhile.
    shell().cmdPrintSave->setEnabled(false);
    SlipDiscountName = slipDiscountName();
    // HOSPNUM carries the "CF" mark on the cash slip, not a hospital number, and ADMNUM is the
    // fixed word CASH.
    SlipValues values{{QStringLiteral("NAME"), name},
                      {QStringLiteral("ADMNUM"), QStringLiteral("CASH")},
                      {QStringLiteral("HOSPNUM"), inPatient ? QString() : discountMark()},
                      {QStringLiteral("ROOM"), QString()},
                      {QStringLiteral("ENCODER"), gEmployeeName},
                      {QStringLiteral("ISSUEDBY"), QString()},
                      {QStringLiteral("TRANSTYPE"), QString()},
                      {QStringLiteral("INPUTUSERID"), gEmployeeCode},
                      {QStringLiteral("REFNUM"), AssessmentNo},
                      {QStringLiteral("HOSPITALNAME"), gHospitalName},
                      {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress},
                      {QStringLiteral("DOCTOR"), vb::Trim(c_->txtDoctor->text())},
                      {QStringLiteral("DISCOUNTNAME"), SlipDiscountName}};
    if (!inPatient) values.append({QStringLiteral("POSITION"), gPosition});
    PrintSlip(inPatient ? QStringLiteral("AssessSlipInPatient.rpt") : QStringLiteral("AssessSlip.rpt"),
              values);
    if (c_) ClearAll(true);
}

void frmCashEntry::cmdPrintPreview_Click() {
    reported("cmdPrintPreview_Click", [this] {
        if (!c_) return;
        // Must be set before SaveAssessment, which passes it on as the preview option. The
        // supervisor and the line checks still apply, but the buttons' buyer and card checks are
        // not run.
        isPreview = true;
        bool print = false;
        if (!SaveAssessment(print) || !c_) return;
        frmView& view = frmView::instance();
        // The window's fields are filled before it is shown. The screen is not cleared afterwards,
        // so the same lines can still be saved or printed.
        view.PatientName = slipName();
        view.HospNum = discountMark();
        view.AdmNum = QStringLiteral("CASH");
        view.vlRefnum = AssessmentNo;
        view.Doctor = vb::Trim(c_->txtDoctor->text());
        SlipDiscountName = slipDiscountName();
        view.DiscNameAssess = SlipDiscountName;
        view.WhatReport = 74;
        ShowReportWindow(true);
    });
}
