/*
 * Runs the out-patient charging window, from finding the patient to pricing his lines and printing
 * the slip. Enter or a look-up button starts a search that fills the shared records gOPDPatient or
 * gMasterPatient; an accepted one copies them to the labels and enables the grid, a refused one
 * puts the records back. Pricing reads the number and account boxes when a line is priced, so the
 * patient must be settled first. The save gets its data through charge and manualCharge, which
 * combine the shared visit record with what the boxes read. The controls in c_ exist only between
 * createControls and chargeControlsDestroyed.
 */
#include "posting/frmEntryOP.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/ControlEvents.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainReports.h"
#include "core/mdlMainSettings.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/HospitalNumberFormat.h"
#include "platform/libraries/OutPatientNumberFormat.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/EntryDiscount.h"
#include "posting/EntryLookup.h"
#include "records/PostedSlipReprint.h"

using namespace mdlMain;
using namespace posting;

namespace {

// Twips, like the other placements here. At the design height of 7395 the legend, placed at 7440
// in createControls, lies below the window's lower edge.
constexpr int kWidth = 11880;
constexpr int kDesignHeight = 7395;

// What the number box shows for a person whose visit the save registers.
const QString kNewPatient = QStringLiteral("NEW");

}  // namespace

// ---- Building.

void frmEntryOP::createControls(QWidget* w) {
    setCaption(QStringLiteral("Manual Posting ( OUT-PATIENT )"));
    w->resize(ui::twips(kWidth), ui::twips(kDesignHeight));
    // Made before any control, because the handlers connected below reach the controls through c_
    // when they run, and the reference c points into it.
    c_ = std::make_unique<Controls>();
    Controls& c = *c_;

    auto* patient = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame1"), 120, 60, 11640, 1800);
    captionLabel(patient, QStringLiteral("Label1"), QStringLiteral("OPD No."), 120, 330, 1000);
    c.txtHospNum = ui::makeControl<QLineEdit>(patient, QStringLiteral("txtHospNum"), 1200, 270, 1800, 315);
    c.cmdHospNum = ui::makeLookupButton(patient, QStringLiteral("cmdHospNum"), 3030, 270);
    c.lblTeskari = captionLabel(patient, QStringLiteral("lblTeskari"), QStringLiteral("TESKARI  PATIENT"),
                                3500, 300, 2200);
    QPalette red = c.lblTeskari->palette();
    red.setColor(QPalette::WindowText, ui::OleColor(0xFF));
    c.lblTeskari->setPalette(red);
    c.lblTeskari->hide();
    captionLabel(patient, QStringLiteral("Label2"), QStringLiteral("Charge Slip"), 8000, 330, 1100);
    c.lblChargeSlip = valueLabel(patient, QStringLiteral("lblChargeSlip"), 9200, 270, 2200);

    // Each row of lefts holds the caption's left, the value's left and the value's width; the
    // caption gets the gap less 60, so Name is 1200 - 120 - 60 = 1020 wide. The order here fixes
    // the indexes of lblPatInfo: 0 name, 1 hospital number, 2 sex, 3 age. charge, printSlip and
    // the info arrays rely on it, so all must change together.
    const char* const heads[] = {"Name", "Hospital No.", "Sex", "Age"};
    const int lefts[][3] = {{120, 1200, 4200}, {5600, 6800, 1600}, {8600, 9200, 600}, {9900, 10400, 1000}};
    for (int i = 0; i < 4; ++i) {
        captionLabel(patient, QStringLiteral("Label%1").arg(i + 3), QString::fromLatin1(heads[i]),
                     lefts[i][0], 750, lefts[i][1] - lefts[i][0] - 60);
        c.lblPatInfo[i] =
            valueLabel(patient, QStringLiteral("lblPatInfo(%1)").arg(i), lefts[i][1], 690, lefts[i][2]);
    }

    captionLabel(patient, QStringLiteral("Label7"), QStringLiteral("Doctor"), 120, 1170, 1000);
    c.txtDocCode = ui::makeControl<QLineEdit>(patient, QStringLiteral("txtDocCode"), 1200, 1110, 1200, 315);
    c.cmdDocCode = ui::makeLookupButton(patient, QStringLiteral("cmdDocCode"), 2430, 1110);
    c.lblDoctor = valueLabel(patient, QStringLiteral("lblDoctor"), 2850, 1110, 3600);
    captionLabel(patient, QStringLiteral("Label8"), QStringLiteral("Account"), 6600, 1170, 850);
    c.txtAcctNum = ui::makeControl<QLineEdit>(patient, QStringLiteral("txtAcctNum"), 7500, 1110, 1300, 315);
    c.cmdAcctNum = ui::makeLookupButton(patient, QStringLiteral("cmdAcctNum"), 8830, 1110);
    c.lblAccount = valueLabel(patient, QStringLiteral("lblAccount"), 9250, 1110, 2250);

    c.fraList = ui::makeControl<QGroupBox>(w, QStringLiteral("fraList"), 120, 1920, 11640, 4200);
    c.fraList->setTitle(QStringLiteral("&List of Requests"));
    // The grid is placed and set up only after this call, which is given the frame to build in and
    // lines_, the same lines that the totals and discounts are later summed from.
    createEntryControls(w, c.fraList, ChargeLayout(ChargeScreen::OutPatient), lines_);
    ui::placeTwips(grid().flexMSEntry(), 120, 240, 11400, 3840);
    grid().setUp();

    // The GSIS member box is part of the window but never shown or usable.
    c.chkGSIS = ui::makeControl<QCheckBox>(w, QStringLiteral("chkGSIS"), 120, 6200, 1800, 300);
    c.chkGSIS->setText(QStringLiteral("&GSIS Member"));
    c.chkGSIS->setEnabled(false);
    c.chkGSIS->hide();
    c.chkDirectTransaction =
        ui::makeControl<QCheckBox>(w, QStringLiteral("chkDirectTransaction"), 2040, 6200, 2000, 300);
    c.chkDirectTransaction->setText(QStringLiteral("Direct Transaction"));
    c.chkDirectTransaction->hide();

    // The discount types are part of the window too; of their controls only
    // the net amount shows here.
    c.discount = createDiscount(w);
    const EntryDiscount::Controls& d = c.discount->controls();
    // The casts give the braced list one element type; pointers to different widget classes would
    // not deduce to one. The hidden discount controls still matter: the percent held by c.discount
    // goes into each price worked out in priceLine and priceSubstitute.
    for (QWidget* hidden : {static_cast<QWidget*>(d.chkTypeA), static_cast<QWidget*>(d.chkTypeB),
                            static_cast<QWidget*>(d.TypeA), static_cast<QWidget*>(d.TypeB),
                            static_cast<QWidget*>(d.txtDiscount), static_cast<QWidget*>(d.lblPercentCaption),
                            static_cast<QWidget*>(d.lblPercentSign), static_cast<QWidget*>(d.lblGross),
                            static_cast<QWidget*>(d.lblGrossCaption), static_cast<QWidget*>(d.lblDiscount),
                            static_cast<QWidget*>(d.lblDiscountCaption)})
        hidden->hide();
    ui::placeTwips(d.lblNetCaption, 8800, 6230, 1000, 255);
    ui::placeTwips(d.lblNet, 9900, 6170, 1800, 315);
    d.lblNet->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    d.lblNet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const auto& s = shell();
    ui::placeTwips(s.lblPrice, 9370, 1620, 2250, 255);
    ui::placeTwips(s.cmdPosted, 120, 6720, 2400, 435);
    ui::placeTwips(s.cmdClearRow, 2640, 6720, 1700, 435);
    ui::placeTwips(s.cmdPrintBarCode, 4460, 6720, 1455, 435);
    ui::placeTwips(s.cmdPrintSave, 7380, 6720, 1455, 435);
    ui::placeTwips(s.cmdSave, 8940, 6720, 1455, 435);
    ui::placeTwips(s.cmdClose, 10500, 6720, 1260, 435);

    createLegend(w, 120, 7440, 11640);

    // The other inputs take the cell editor away, leaving what was typed in
    // it unstored.
    for (QWidget* field : {static_cast<QWidget*>(c.txtHospNum), static_cast<QWidget*>(c.cmdHospNum),
                           static_cast<QWidget*>(c.txtAcctNum), static_cast<QWidget*>(c.cmdAcctNum),
                           static_cast<QWidget*>(c.txtDocCode), static_cast<QWidget*>(c.cmdDocCode),
                           static_cast<QWidget*>(d.txtDiscount)})
        grid().hideEditorOnFocusOf(field);

    for (QLineEdit* box : {c.txtHospNum, c.txtDocCode, c.txtAcctNum}) controlevents::upperCaseTyping(box);
    // Wraps a look-up as a key handler that answers true for Enter, after running it, and false
    // for other keys. run is moved into the inner lambda because the handler outlives this call.
    const auto onEnter = [](QLineEdit* box, std::function<void()> run) {
        controlevents::onKeyDown(box, [run = std::move(run)](QKeyEvent* e) {
            if (!controlevents::isEnter(e)) return false;
            run();
            return true;
        });
    };
    onEnter(c.txtHospNum, [this] { cmdHospNum_Click(); });
    onEnter(c.txtDocCode, [this] { cmdDocCode_Click(); });
    onEnter(c.txtAcctNum, [this] { cmdAcctNum_Click(); });
    QObject::connect(c.cmdHospNum, &QPushButton::clicked, this, [this] { cmdHospNum_Click(); });
    QObject::connect(c.cmdDocCode, &QPushButton::clicked, this, [this] { cmdDocCode_Click(); });
    QObject::connect(c.cmdAcctNum, &QPushButton::clicked, this, [this] { cmdAcctNum_Click(); });
}

// From here c_ is null, which is what cmdAcctNum_Click, quantityCommitted, PostedListNumber,
// ClearAll and charge test before they touch a control.
void frmEntryOP::chargeControlsDestroyed() {
    c_.reset();
}

// ---- Loading.

void frmEntryOP::Form_Load() {
    guarded("Form_Load", [this] {
        Controls& c = *c_;
        isFromPrintSave = false;
        if (gClientName == QLatin1String("NQBTZ")) c.chkDirectTransaction->hide();
        loadChargeScreen(kHeightWithLegend);
        isSaveDone = false;
        isPrintSaveDone = false;
        VisitAccount.clear();
        // The grid takes lines once a patient is found.
        grid().flexMSEntry()->setEnabled(false);

        // A patient handed over by the opener is shown, unchecked: Enter in
        // the number box runs the look-up with its checks.
        if (!PatientID.isEmpty() && gOPDPatient->Search(PatientID)) {
            // The leading space is for display. charge trims the values it reads, so a label
            // showing " 1045" is posted as "1045"; a new reader of these controls has to trim as
            // well.
            c.txtHospNum->setText(QLatin1Char(' ') + gOPDPatient->OPDNumber);
            const QString info[] = {gOPDPatient->PatientName, gOPDPatient->HospitalNumber,
                                    gOPDPatient->Sex.left(1), gOPDPatient->Age};
            for (int i = 0; i < 4; ++i) c.lblPatInfo[i]->setText(QLatin1Char(' ') + info[i]);
            c.lblChargeSlip->setText(QLatin1Char(' ') + NextChargeSlip());
        }
        // Loaded whether or not a patient was handed over, since the prices depend on the discount
        // percent in either case.
        c.discount->loadRates(Db());
    });
}

// ---- The patient look-up.

frmEntryOP::Shown frmEntryOP::shown() const {
    // A snapshot of what lookUp may overwrite: Search fills the shared records in place, so the
    // previous patient would otherwise be gone as soon as a new number is tried.
    return {*gOPDPatient, *gMasterPatient, isNewOPD, isECartCharge, gLocationID};
}

void frmEntryOP::restore(const Shown& s) {
    // The cast limits the assignment to the OutPatientVisit part of the record; whatever else the
    // object holds is not touched.
    static_cast<OutPatientVisit&>(*gOPDPatient) = s.visit;
    *gMasterPatient = s.master;
    isNewOPD = s.isNewOPD;
    isECartCharge = s.isECartCharge;
    gLocationID = s.location;
}

void frmEntryOP::cmdHospNum_Click() {
    // A refused look-up leaves the patient shown as he was: the records the
    // save reads go back to him.
    const Shown before = shown();
    // Starts false so that a lookUp cut short inside guarded counts as refused and the earlier
    // patient is put back.
    bool accepted = false;
    guarded("cmdHospNum_Click", [&] { accepted = lookUp(); });
    // Skipped when the window was unloaded during the look-up. After refuseAndClear the boxes are
    // empty although the records go back to the earlier patient, which is why that path also
    // disables the grid and the save buttons.
    if (!accepted && isLoaded()) restore(before);
}

QString frmEntryOP::chargeSlipCaption() const {
    return QLatin1Char(' ') + NextChargeSlip();
}

// Returns true only when a patient has been accepted and shown. It turns the typed text into a
// number, then goes either to showNewPatient, for a person without a visit, or through CheckVisit
// to showVisit. It may leave the shared records changed on false; cmdHospNum_Click undoes that.
bool frmEntryOP::lookUp() {
    Controls& c = *c_;
    startPatientLookUp();
    // Cleared first so that an ordinary visit is not posted as a new one; showNewPatient sets it
    // again as its last step, and a refusal brings back the old value through restore.
    isNewOPD = false;

    const QString typed = c.txtHospNum->text();
    // A visit found as typed is taken as typed; anything else is normalised
    // the client's way.  Only a hospital number made by this look-up sends
    // it to the master index.
    QString number;
    // Stays false for a number found as typed and for clients that use gOutPatientNumberFormat, so
    // those are searched for as visits and never reach the master index.
    bool byHospitalNumber = false;
    if (gOPDPatient->Search(typed)) {
        number = typed;
    } else if (gClientName == QLatin1String("NQBTZ") || gClientName == QLatin1String("XEF")) {
        number = gHospitalNumberFormat->Normalize(typed);
        byHospitalNumber = gHospitalNumberFormat->IsHospitalNumber();
    } else {
        number = gOutPatientNumberFormat->Format(typed);
    }
    // Text that yields no number ends the look-up without a message here; the grid and the labels
    // stay as they were.
    if (number.isEmpty()) return false;
    // Taken before the checks but written to the label only after acceptance, so a refused number
    // does not replace the slip number on show.
    const QString slip = chargeSlipCaption();
    if (byHospitalNumber) {
        if (!showNewPatient(number)) return false;
        c_->lblChargeSlip->setText(slip);
        return true;
    }

    // Needed for a normalised number, which differs from what the first Search was given. On
    // failure the grid is disabled although the previous patient's records are restored; showVisit
    // and showNewPatient enable it again.
    if (!gOPDPatient->Search(number)) {
        ui::MsgBox(kVisitNotFound, ui::vbExclamation);
        grid().flexMSEntry()->setEnabled(false);
        focusIfEnabled(c.txtHospNum);
        return false;
    }
    const QString visit = gOPDPatient->OPDNumber;
    // The checks are handed over as functions so that CheckVisit decides which of them run and in
    // what order; ownAccount is a plain comparison and is settled at once. The lambdas refer to
    // the local visit, so facts must not be kept beyond this call.
    VisitFacts facts;
    facts.openForCharging = [&] { return OkeyChargeOPD(visit); };
    facts.ownAccount = gOPDPatient->AccountNumber == gOPDPatient->HospitalNumber;
    facts.admittedToday = [&] { return IsOPDAdmittedToday(visit); };
    facts.lateCharges = [&] { return HasOPLateCharges(visit); };
    facts.eCartSwitch = [] { return GetPharmaSwitch(QStringLiteral("1")); };
    // Refused and RefusedCashBasis leave the screen alone, while RefusedClear also empties it.
    // Both accepted verdicts go on to showVisit; AcceptedECart first marks the charge as an e-cart
    // one.
    switch (CheckVisit(facts, checkDialogs())) {
        case CheckVerdict::Refused:
        case CheckVerdict::RefusedCashBasis:
            return false;
        case CheckVerdict::RefusedClear:
            refuseAndClear();
            return false;
        case CheckVerdict::AcceptedECart:
            isECartCharge = true;
            break;
        case CheckVerdict::Accepted:
            break;
    }
    showVisit();
    c.lblChargeSlip->setText(slip);
    return true;
}

// With gIsTeskari off the label is not touched and stays hidden, as createControls left it.
void frmEntryOP::showTeskari(const QString& number) {
    if (gIsTeskari) c_->lblTeskari->setVisible(IsFoundationPatient(number));
}

// Expects gOPDPatient to hold a visit that has passed the checks. The number box is filled before
// showTeskari reads it, and VisitAccount keeps the visit's own account apart from the box, which
// the user can change afterwards.
void frmEntryOP::showVisit() {
    Controls& c = *c_;
    const OutPatientVisit& v = *gOPDPatient;
    c.txtHospNum->setText(v.OPDNumber);
    showTeskari(c.txtHospNum->text());
    const QString info[] = {v.PatientName, v.HospitalNumber, v.Sex.left(1), v.Age};
    for (int i = 0; i < 4; ++i) c.lblPatInfo[i]->setText(QLatin1Char(' ') + info[i]);
    c.txtDocCode->setText(QLatin1Char(' ') + v.DoctorCode);
    c.lblDoctor->setText(QLatin1Char(' ') + v.Doctor);
    c.txtAcctNum->setText(v.AccountNumber);
    VisitAccount = v.AccountNumber;
    c.lblAccount->setText(v.AccountName);
    grid().flexMSEntry()->setEnabled(true);
    focusIfEnabled(c.txtAcctNum);
    patientAccepted();
}

// Shows a person from the master index who has no visit yet. Both refusals come before any control
// is changed, so the earlier patient stays on screen.
bool frmEntryOP::showNewPatient(const QString& hospitalNumber) {
    Controls& c = *c_;
    MasterPatientInfo& person = *gMasterPatient;
    if (!person.Search(hospitalNumber)) return false;
    if (IsCompanyClassS(vb::Trim(person.MasterAccountCode))) {
        ui::MsgBox(kEmployeeAccountRefusal, ui::vbInformation, QStringLiteral("Message"));
        focusIfEnabled(c.txtHospNum);
        return false;
    }
    c.txtHospNum->setText(kNewPatient);
    const QString info[] = {person.PatientName, person.HospitalNumber, person.Sex.left(1), person.Age};
    for (int i = 0; i < 4; ++i) c.lblPatInfo[i]->setText(QLatin1Char(' ') + info[i]);
    c.txtAcctNum->setText(QLatin1Char(' ') + person.MasterAccountCode);
    // A person with a blank master account skips the account look-up and is still accepted; the
    // account can be entered by hand.
    if (!vb::Trim(c.txtAcctNum->text()).isEmpty()) cmdAcctNum_Click();
    // c refers into *c_, which chargeControlsDestroyed frees, so nothing below may run if the
    // window was unloaded during the account look-up.
    if (!isLoaded()) return false;
    grid().flexMSEntry()->setEnabled(true);
    patientAccepted();
    focusIfEnabled(c.txtAcctNum);
    // From now on charge leaves the visit number empty and manualCharge posts "NEWOPD" as the
    // patient.
    isNewOPD = true;
    focusIfEnabled(grid().flexMSEntry());
    return true;
}

// The saved flags belong to the patient before; they are cleared so that the one just accepted
// does not count as already saved.
void frmEntryOP::patientAccepted() {
    isSaveDone = false;
    isPrintSaveDone = false;
}

void frmEntryOP::refuseAndClear() {
    Controls& c = *c_;
    c.txtHospNum->clear();
    for (QLabel* l : c.lblPatInfo) l->clear();
    c.txtAcctNum->clear();
    c.lblAccount->clear();
    c.lblChargeSlip->clear();
    // Nobody is shown any more: nothing may be entered or saved until a
    // patient is found.
    grid().hideEditor(false);
    grid().flexMSEntry()->setEnabled(false);
    shell().cmdSave->setEnabled(false);
    shell().cmdPrintSave->setEnabled(false);
    focusIfEnabled(c.txtHospNum);
}

// ---- The account.

void frmEntryOP::cmdAcctNum_Click() {
    if (c_) lookUpAccount(c_->txtAcctNum, c_->lblAccount, c_->txtHospNum);
}

bool frmEntryOP::isForOutPrice(const QString& accountNum) const {
    // The qualification is essential: without posting:: the name would find this member and call
    // itself without end.
    return posting::isForOutPrice(accountNum);
}

// ---- Pricing and totals.

OutPatientPricing frmEntryOP::pricingRules(const DrugRecord& drug) const {
    // The lambdas below keep this raw pointer, so the rules are valid only while the controls
    // exist. priceLine and priceSubstitute use them at once and do not store them.
    const Controls* c = c_.get();
    OutPatientPricing rules;
    rules.opdPrice = gOPDPrice;
    // This and the other lambdas put off their look-ups until the pricing asks, and read the boxes
    // at that moment, so a changed account counts from the next line priced.
    rules.accountForOutPrice = [this, c] { return isForOutPrice(c->txtAcctNum->text()); };
    rules.markUpGroup = gMarkUpGroup;
    rules.companyRateClient = gClientName == QLatin1String("KVLH");
    rules.patientHasNoCompany = [c] { return IsCompanyNameBlank(vb::Trim(c->txtHospNum->text())); };
    rules.foundation = gIsTeskari;
    rules.foundationPatient = [c] { return IsFoundationPatient(c->txtHospNum->text()); };
    // The code is copied into the lambda, so it does not depend on drug, which is only a
    // reference.
    rules.foundationPrice = [code = drug.DrugCode] { return GetFoundationPrice(code, QStringLiteral("20")); };
    return rules;
}

void frmEntryOP::priceLine(ChargeLine& line, const DrugRecord& drug) {
    const OutPatientPrice price =
        PriceOutPatient(pricingRules(drug), ItemPricesOf(drug), c_->discount->percent());
    line.unitPrice = price.unitPrice;
    line.unitPriceTwoDecimals = price.unitPriceTwoDecimals;
    line.referencePrice = price.referencePrice;
}

void frmEntryOP::priceSubstitute(ChargeLine& line, const DrugRecord& drug) {
    const SubstitutePrice price =
        PriceOutPatientSubstitute(pricingRules(drug), ItemPricesOf(drug), c_->discount->percent());
    line.unitPrice = price.unitPrice;
    line.unitPriceTwoDecimals = price.unitPriceTwoDecimals;
    // When referenceKept is set, the line keeps the reference price it had before the
    // substitution; otherwise it takes the substitute's. The GSIS amount is always read anew for
    // the substitute's code.
    if (!price.referenceKept) line.referencePrice = price.referencePrice;
    line.gsisAmount = GetGSISAmount(drug.DrugCode);
}

void frmEntryOP::amountChanged(ChargeLine& line) {
    RefreshTotals();
    // The gross follows the amount as it stands after the totals are refreshed: an amount of 150
    // gives a gross of 150.
    line.grossAmount = line.amount;
}

void frmEntryOP::quantityCommitted(ChargeLine& line) {
    // The total is summed over all the lines, not just the one committed: amounts of 100 and 50
    // pass 150 to the discount display.
    if (c_) c_->discount->showPercentTotals(SumOf(lines_.lines(), &ChargeLine::amount));
    line.grossAmount = line.amount;
}

void frmEntryOP::RefreshTotals() {
    showOutPatientTotals(c_.get());
}

QString frmEntryOP::TotalDiscount() const {
    // Qualified because this member hides the namespace function of the same name, which takes the
    // lines.
    return posting::TotalDiscount(lines_.lines());
}

// ---- The doctor.

void frmEntryOP::showDoctor(const QString& doctorName) {
    c_->lblDoctor->setText(QLatin1Char(' ') + doctorName);
}

QLineEdit* frmEntryOP::doctorBox() const {
    return c_->txtDocCode;
}

QString frmEntryOP::PostedListNumber() const {
    // The box as it reads, untrimmed; it can be "NEW" for a person without a visit, and it is
    // empty once the controls are gone.
    return c_ ? c_->txtHospNum->text() : QString();
}

// ---- Clearing and the save's view.

void frmEntryOP::ClearAll() {
    if (c_) clearOutPatient(*c_);
}

QLineEdit* frmEntryOP::patientBox() const {
    return c_->txtHospNum;
}

QLabel* frmEntryOP::slipLabel() const {
    return c_->lblChargeSlip;
}

// ---- Saving and the slip.

bool frmEntryOP::discountsConfirmed() {
    return outPatientDiscountsConfirmed(*c_);
}

void frmEntryOP::saveEnded() {
    c_->lblTeskari->hide();
}

ManualCharge frmEntryOP::manualCharge(const QString& approver) const {
    const Charge who = charge();
    // sessionCharge supplies the starting values from the approver and the direct-transaction box;
    // the patient, doctor and account are then filled in from charge.
    ManualCharge m = sessionCharge(approver, who.directTransaction);
    m.hospitalNumber = who.hospitalNumber;
    // The posted marker "NEWOPD" is not the "NEW" shown in the number box, so the two strings must
    // not be swapped.
    m.patientId = who.newVisit ? QStringLiteral("NEWOPD") : who.visitNumber;
    m.doctorCode = who.doctorCode;
    m.accountNum = who.accountNum;
    return m;
}

void frmEntryOP::printSlip() {
    Controls& c = *c_;
    // Trimmed because the label carries a leading space, and this number is the key for the visit,
    // the restaged lines and the posted rows below.
    const QString slip = vb::Trim(c.lblChargeSlip->text());
    // A person charged without a visit: his lines went under the visit the
    // save registered for him.
    if (vb::Trim(c.txtHospNum->text()) == kNewPatient) c.txtHospNum->setText(GetIdNumByRefNum(slip));
    // Read only after "NEW" has been replaced by the registered visit; taken earlier, the
    // restaging and the posted rows would be looked up under "NEW".
    const QString patient = vb::Trim(c.txtHospNum->text());

    // The slip's lines staged again from the stock card.
    const QString client = gClientName;
    // Restaging comes before PrintSlip so that the lines are there for the report. The call also
    // returns the user printed on the slip, and its lambda words each drug's description for this
    // client.
    const QString user = records::RestageChargeSlip(patient, slip, [&client](const DrugRecord& d) {
        return records::OutPatientSlipDescription(client, d.DrugName, d.Description, d.GenericName);
    });

    OutPatientSlip h;
    h.name = c.lblPatInfo[0]->text();
    h.visit = patient;
    h.hospitalNumber = c.lblPatInfo[1]->text();
    // The slip's room shows the requesting doctor.
    h.room = c.lblDoctor->text();
    h.transType = QStringLiteral("MP");
    h.account = SlipAccount(c.txtAcctNum->text(), c.lblAccount->text());
    h.user = user;
    h.slip = slip;
    h.age = c.lblPatInfo[3]->text();
    h.sex = c.lblPatInfo[2]->text();
    // The slip prints what its reprint prints, from the same posted rows.
    const records::PostedSlipRows rows = records::PostedSlipRowsOf(records::SlipPatient::OutPatient, patient, slip);
    // Station and issuer come from the posted rows rather than from the current session.
    h.station = rows.station;
    h.issuedBy = rows.issuedBy;
    PrintSlip(QStringLiteral("OPDChargeSlip.rpt"), OutPatientSlipValues(h), &gHospitalName);
}

frmEntryOP::Charge frmEntryOP::charge() const {
    Charge out;
    out.newVisit = isNewOPD;
    // The visit number comes from the record that the look-up accepted, not from the box, whose
    // text may have been edited since. It stays empty for a new visit or when there is no record.
    if (!isNewOPD) out.visitNumber = gOPDPatient ? gOPDPatient->OPDNumber : QString();
    // Without controls the caller still gets the new-visit flag and the visit number; the
    // remaining fields keep their defaults.
    if (!c_) return out;
    out.hospitalNumber = vb::Trim(c_->lblPatInfo[1]->text());
    out.accountNum = vb::Trim(c_->txtAcctNum->text());
    out.doctorCode = vb::Trim(c_->txtDocCode->text());
    out.chargeSlip = vb::Trim(c_->lblChargeSlip->text());
    out.directTransaction = c_->chkDirectTransaction->isChecked();
    return out;
}
