/*
 * Builds and drives the in-patient company-medicine screen: an admission is looked up, its bill is
 * checked, and the accepted one becomes patient_, which the previous orders and the charge are
 * taken from. The look-up works on a copy of the shared gPatient record and replaces patient_ only
 * after the checks have passed, so a refusal leaves the earlier admission in place. Form_Load and
 * ClearAll set patient_ back to an empty admission. The controls live in c_ from createControls
 * until chargeControlsDestroyed, so code that runs after a dialog tests isLoaded() before it
 * touches them.
 */
#include "companymeds/frmEntryMarkup.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ControlEvents.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainReports.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/libraries/InPatientNumberFormat.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/EntryLookup.h"
#include "records/DispensingPrints.h"

using namespace mdlMain;
using namespace posting;

namespace {

constexpr int kWidth = 11880;
constexpr int kHeight = 7800;

}  // namespace

// ---- Building.

void frmEntryMarkup::createControls(QWidget* w) {
    setCaption(QStringLiteral("COMPANY MEDICINES (DIFFERENT MARKUP)"));
    w->resize(ui::twips(kWidth), ui::twips(kHeight));
    c_ = std::make_unique<Controls>();
    Controls& c = *c_;

    c.fraPatInfo = ui::makeControl<QGroupBox>(w, QStringLiteral("fraPatInfo"), 120, 60, 11640, 1750);
    c.fraPatInfo->setTitle(QStringLiteral("Patient Information"));
    QGroupBox* p = c.fraPatInfo;
    QLabel* find =
        captionLabel(p, QStringLiteral("Label1(0)"), QStringLiteral("&Admission No."), 120, 330, 1250);
    c.txtFind = ui::makeControl<QLineEdit>(p, QStringLiteral("txtFind"), 1400, 270, 1800, 315);
    find->setBuddy(c.txtFind);
    c.cmdFind = ui::makeControl<QPushButton>(p, QStringLiteral("cmdFind"), 3230, 270, 800, 315);
    c.cmdFind->setText(QStringLiteral("&Find"));
    captionLabel(p, QStringLiteral("Label1(2)"), QStringLiteral("COMPANY MARKUP:"), 6100, 330, 1600);
    c.txtMarkUp = ui::makeControl<QLineEdit>(p, QStringLiteral("txtMarkUp"), 7750, 270, 1000, 315);

    // The patient's particulars beside their captions.
    struct Info {
        // `index` is the element of lblPatInfo and `caption` the number in the Label1 object name
        // beside it. The two differ: {5, 6, ...} puts lblPatInfo(5) next to Label1(6).
        int index;
        int caption;
        const char* text;
        int left;
        int top;
        int width;
    };
    const Info infos[] = {
        {0, 1, "Hospital No.", 120, 660, 2700},
        {5, 6, "Charge Slip", 6100, 660, 4000},
        {2, 3, "Name", 120, 990, 4400},
        {7, 8, "C/O", 6100, 990, 4000},
        {6, 7, "Total Charges", 6100, 1320, 4000},
    };
    for (const Info& i : infos) {
        captionLabel(p, QStringLiteral("Label1(%1)").arg(i.caption), QString::fromLatin1(i.text), i.left,
                     i.top + 15, 1200);
        // The value starts 1280 right of its caption, which is 1200 wide, so 80 stay free between
        // them. For "Hospital No." that gives 120 + 1280 = 1400, in line with txtFind above.
        c.lblPatInfo[i.index] =
            valueLabel(p, QStringLiteral("lblPatInfo(%1)").arg(i.index), i.left + 1280, i.top, i.width);
    }
    // The total is money: right-aligned, as every figure.
    c.lblPatInfo[6]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    captionLabel(p, QStringLiteral("Label1(5)"), QStringLiteral("Doctor"), 120, 1335, 1200);
    c.txtDocCode = ui::makeControl<QLineEdit>(p, QStringLiteral("txtDocCode"), 1400, 1320, 1100, 315);
    c.cmdDocCode = ui::makeControl<QPushButton>(p, QStringLiteral("cmdDocCode"), 2530, 1320, 315, 315);
    c.cmdDocCode->setText(QStringLiteral("..."));
    // Made outside the table because the code box and its button stand between caption and value.
    // Elements 1 and 4 are not made and stay null, so a loop over lblPatInfo has to test each
    // pointer.
    c.lblPatInfo[3] = valueLabel(p, QStringLiteral("lblPatInfo(3)"), 2900, 1320, 3000);

    c.fraList = ui::makeControl<QGroupBox>(w, QStringLiteral("fraList"), 120, 1870, 11640, 3900);
    c.fraList->setTitle(QStringLiteral("&List of Requests"));
    createEntryControls(w, c.fraList, companymeds::CompanyLayout(companymeds::CompanyScreen::InPatient),
                        lines_);
    ui::placeTwips(grid().flexMSEntry(), 120, 240, 11400, 3540);
    grid().setUp();

    auto* previous = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame3"), 120, 5830, 11640, 1300);
    previous->setTitle(QStringLiteral("&Previous Orders"));
    c.flexMSHPrevious =
        ui::makeControl<ui::FlexGrid>(previous, QStringLiteral("flexMSHPrevious"), 120, 240, 11400, 960);

    const auto& s = shell();
    // The company slip has no bar-code print.
    s.cmdPrintBarCode->hide();
    ui::placeTwips(s.cmdPosted, 120, 7230, 2400, 435);
    ui::placeTwips(s.cmdClearRow, 2640, 7230, 1700, 435);
    ui::placeTwips(s.cmdPrintSave, 7380, 7230, 1455, 435);
    ui::placeTwips(s.cmdSave, 8940, 7230, 1455, 435);
    ui::placeTwips(s.cmdClose, 10500, 7230, 1260, 435);

    controlevents::upperCaseTyping(c.txtFind);
    controlevents::onKeyDown(c.txtFind, [this](QKeyEvent* e) {
        if (!controlevents::isEnter(e)) return false;
        // Enter looks up even while the Find button is off.
        cmdFind_Click();
        if (isLoaded()) focusIfEnabled(grid().flexMSEntry());
        return true;
    });
    controlevents::onKeyDown(c.txtDocCode, [this](QKeyEvent* e) {
        if (!controlevents::isEnter(e)) return false;
        cmdDocCode_Click();
        return true;
    });
    watchMarkUpBox();
    // Turns Find on again after an accepted look-up has turned it off. Text set from code emits
    // textChanged too, which is why lookUp disables the button only after showPatient has filled
    // the box.
    QObject::connect(c.txtFind, &QLineEdit::textChanged, this, [this] {
        if (c_) c_->cmdFind->setEnabled(true);
    });
    QObject::connect(c.cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    QObject::connect(c.cmdDocCode, &QPushButton::clicked, this, [this] { cmdDocCode_Click(); });
}

// Controls holds bare pointers that it does not own, so it is dropped when the widgets go. A null
// c_ is how RefreshTotals, PostedListNumber and ClearAll know that there is nothing to read or
// write.
void frmEntryMarkup::chargeControlsDestroyed() {
    c_.reset();
}

void frmEntryMarkup::Form_Load() {
    guarded("Form_Load", [this] {
        isPrintMode = false;
        isSaved = false;
        isPrinted = false;
        patient_ = InPatientAdmission();
        loadChargeScreen(0);
        // Nobody is shown yet, so no line may be entered; lookUp enables the grid once an
        // admission is accepted.
        grid().flexMSEntry()->setEnabled(false);
    });
}

// ---- The admission look-up.

void frmEntryMarkup::cmdFind_Click() {
    guarded("cmdFind_Click", [this] { lookUp(); });
}

void frmEntryMarkup::showShownNumber() {
    // A refused number does not stay in the box while the header and the
    // save go on with the patient shown.
    if (!patient_.AdmissionNumber.isEmpty())
        c_->txtFind->setText(QLatin1Char(' ') + patient_.AdmissionNumber);
}

// Returns true only when an admission has been accepted and shown. A dialog may end with the
// screen closed, and `c` refers into c_, which is freed then; hence the isLoaded() test after each
// dialog and before the next use of a control.
bool frmEntryMarkup::lookUp() {
    Controls& c = *c_;
    startPatientLookUp();
    // A numeric entry is searched as typed and anything else is normalised first. If the box is
    // then empty the look-up ends without a message.
    if (!vb::IsNumeric(c.txtFind->text()))
        c.txtFind->setText(gInPatientNumberFormat->Normalize(c.txtFind->text(), 1));
    if (c.txtFind->text().isEmpty()) return false;
    if (!gPatient->LoadInfo(vb::Trim(c.txtFind->text()))) {
        ui::MsgBox(kAdmissionNotFound, ui::vbInformation);
        if (!isLoaded()) return false;
        showShownNumber();
        focusIfEnabled(c.txtFind);
        return false;
    }
    // The admission found, kept apart from the shared record: a refused one
    // never becomes the patient the lines are charged to.
    const InPatientAdmission found = *gPatient;
    const QString admission = found.AdmissionNumber;
    AdmissionFacts facts;
    // These facts are handed over as functions, so CheckAdmission decides whether and when each
    // question is asked. They capture `admission` by reference and must not be kept beyond this
    // call.
    facts.billedToday = [&] { return IsBillingDateToday(admission); };
    facts.lateChargesAllowed = [&] { return IsIPChargeAllowed(admission); };
    // vb::kEmptyDate stands for no billing date, so any other value counts as billed.
    facts.billed = found.Billed != vb::kEmptyDate;
    facts.cleared = [&] { return IsCleared(admission); };
    facts.chargeAllowed = [&] { return OkeyCharge(admission); };
    facts.patientName = found.PatientName;
    facts.admissionNumber = admission;
    // Starts empty and is passed on only with an accepted admission; an approval given for one
    // that is refused afterwards is dropped here.
    QString approver;
    const CheckVerdict verdict = CheckAdmission(facts, lookUpDialogs(approver));
    if (!isLoaded()) return false;
    if (verdict == CheckVerdict::Refused) {
        showShownNumber();
        return false;
    }

    // Stands after the plain refusal but before the cash-basis one, so a cash-basis patient's
    // notice is still shown before the screen is locked.
    if (IsPatientsMed(admission))
        ui::MsgBox(kPatientsMedNotice, ui::vbInformation, QStringLiteral("Message"));
    if (!isLoaded()) return false;
    if (verdict == CheckVerdict::RefusedCashBasis) {
        refuseCashBasis();
        return false;
    }

    // No check follows from here on. patient_ has to be replaced before showPatient, which reads
    // it and not the shared record.
    patient_ = found;
    patientAccepted(approver);
    showPatient();
    EntryGrid& g = grid();
    g.flexMSEntry()->setRow(1);
    g.flexMSEntry()->setCol(1);
    g.hideEditor(false);
    c.cmdFind->setEnabled(false);
    // Enabled before the focus is set, because Qt ignores setFocus on a disabled widget.
    g.flexMSEntry()->setEnabled(true);
    g.flexMSEntry()->setFocus(Qt::OtherFocusReason);
    return true;
}

// Fills the header from patient_. The leading blank is display padding that stays in the text:
// admission 123 makes txtFind read " 123", so code that needs the bare number trims it or takes
// patient_.AdmissionNumber.
void frmEntryMarkup::showPatient() {
    Controls& c = *c_;
    const InPatientAdmission& p = patient_;
    c.txtFind->setText(QLatin1Char(' ') + p.AdmissionNumber);
    c.lblPatInfo[0]->setText(QLatin1Char(' ') + p.HospitalNumber);
    c.lblPatInfo[2]->setText(QLatin1Char(' ') + p.PatientName);
    c.txtDocCode->setText(p.DoctorID);
    c.lblPatInfo[3]->setText(QLatin1Char(' ') + p.Doctor);
    c.lblPatInfo[5]->setText(QLatin1Char(' ') + NextChargeSlip());
    c.lblPatInfo[7]->setText(QLatin1Char(' ') + p.Company);
}

void frmEntryMarkup::refuseCashBasis() {
    Controls& c = *c_;
    // The number box no longer names the patient shown: nothing may be
    // entered or saved until a patient is found.
    c.txtFind->clear();
    // patient_ and the header labels keep their values here; entry and saving stop because the
    // grid and both save buttons are off.
    grid().hideEditor(false);
    grid().flexMSEntry()->setEnabled(false);
    shell().cmdSave->setEnabled(false);
    shell().cmdPrintSave->setEnabled(false);
    focusIfEnabled(c.txtFind);
}

// ---- Previous orders.

void frmEntryMarkup::editingStarted() {
    const int row = grid().Row();
    // Lines are numbered from 1 to lineCount(). Outside that range there is no item to ask about,
    // and the list stays as it is.
    if (row < 1 || row > lines_.lineCount()) return;
    LoadListProfile(QString(), lines_.line(row).code, row);
}

// Asks by patient_, not by the number box, so a number that is typed but not yet looked up does
// not change whose orders are listed.
void frmEntryMarkup::LoadListProfile(const QString&, const QString& itemCode, int) {
    guarded("LoadListProfile",
            [&] { ShowPreviousOrders(*c_->flexMSHPrevious, patient_.AdmissionNumber, itemCode); });
}

// ---- Totals, doctor, clearing.

void frmEntryMarkup::amountChanged(ChargeLine&) {
    RefreshTotals();
}

void frmEntryMarkup::RefreshTotals() {
    if (c_) c_->lblPatInfo[6]->setText(QLatin1Char(' ') + TotalCharges());
}

// A doctor looked up by code gets the prefix, while showPatient shows the admission's doctor as
// the record has it. printSlip prints whatever the label reads.
void frmEntryMarkup::showDoctor(const QString& doctorName) {
    c_->lblPatInfo[3]->setText(QStringLiteral(" DR. ") + doctorName);
}

QLineEdit* frmEntryMarkup::doctorBox() const {
    return c_->txtDocCode;
}

QString frmEntryMarkup::PostedListNumber() const {
    return c_ ? c_->txtFind->text() : QString();
}

void frmEntryMarkup::ClearAll() {
    if (!c_) return;
    Controls& c = *c_;
    for (QLabel* l : c.lblPatInfo)
        if (l) l->clear();
    // Emptying a filled txtFind also fires textChanged, which turns Find on for the next patient.
    for (QLineEdit* box : {c.txtMarkUp, c.txtDocCode, c.txtFind}) box->clear();
    clearEntryLines();
    // Nobody is shown any more.
    patient_ = InPatientAdmission();
}

// ---- Saving and printing.

companymeds::CompanyCharge frmEntryMarkup::charge() const {
    companymeds::CompanyCharge m;
    // The patient comes from patient_, so a number typed but not looked up never receives the
    // lines. The doctor's code comes from its box, where it can be changed after the look-up. The
    // mark-up, approver and session values are left at their defaults here.
    m.hospitalNumber = patient_.HospitalNumber;
    m.patientId = patient_.AdmissionNumber;
    m.roomNumber = patient_.RoomNumber;
    m.doctorCode = c_->txtDocCode->text();
    return m;
}

QLineEdit* frmEntryMarkup::patientBox() const {
    return c_->txtFind;
}

QLabel* frmEntryMarkup::slipLabel() const {
    return c_->lblPatInfo[5];
}

QLineEdit* frmEntryMarkup::markUpBox() const {
    return c_->txtMarkUp;
}

// Takes the patient from patient_ and the name, slip number and doctor from the labels, so it has
// to run before ClearAll empties both.
void frmEntryMarkup::printSlip() {
    const Controls& c = *c_;
    const InPatientAdmission& p = patient_;
    records::SlipHeader h = records::InPatientSlipHeader(vb::Trim(p.AdmissionNumber));
    h.name = c.lblPatInfo[2]->text();
    h.hospitalNumber = c.lblPatInfo[0]->text();
    h.room = p.RoomText();
    h.transType = QStringLiteral("Original Copy");
    h.slip = c.lblPatInfo[5]->text();
    h.doctor = c.lblPatInfo[3]->text();
    h.age = p.Age;
    // Only the first letter is printed: "Female" becomes "F".
    h.sex = p.Sex.left(1);
    // The slip prints what its reprint prints, from the same posted rows.
    records::TakePostedStationAndIssuer(h);
    // The in-patient slip heads itself "CHARGE SLIP" and prints the hospital's
    // name from its parameter.
    PrintSlip(records::kChargeSlipFile, records::ChargeSlipValues(h));
}
