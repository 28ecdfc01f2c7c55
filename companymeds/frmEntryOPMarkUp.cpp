/*
 * Builds and drives the out-patient company-medicine screen: a visit number, or the hospital
 * number of a person without a visit, is looked up, and the accepted person becomes patient_,
 * which charge() posts to. isNewOPD tells the two cases apart: while it is set patient_ has no
 * visit number, the box reads "NEW" and the lines are charged under "NEWOPD". account_ remembers
 * the account last accepted, so that a failed account look-up can put it back. A refused patient
 * look-up either keeps the earlier patient or, for one verdict, clears the header and locks entry
 * and saving.
 */
#include "companymeds/frmEntryOPMarkUp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/ControlEvents.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainReports.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/HospitalNumberFormat.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/EntryDiscount.h"
#include "posting/EntryLookup.h"
#include "records/MasterPatientInfo.h"
#include "records/PostedSlipReprint.h"

using namespace mdlMain;
using namespace posting;

namespace {

constexpr int kWidth = 11880;
constexpr int kHeight = 7700;

// What the number box shows for a person without a visit. printSlip compares the box with it to
// know that the real visit number must still be fetched.
const QString kNewPatient = QStringLiteral("NEW");
// The visit number that charge() gives such a person's lines. SaveCompanySlip compares it with
// kNewVisitPatient to see that a visit has to be numbered as well, so the two must agree.
const QString kNewVisit = QStringLiteral("NEWOPD");

}  // namespace

// ---- Building.

void frmEntryOPMarkUp::createControls(QWidget* w) {
    setCaption(QStringLiteral("COMPANY MEDICINES (DIFFERENT MARKUP)"));
    w->resize(ui::twips(kWidth), ui::twips(kHeight));
    c_ = std::make_unique<Controls>();
    Controls& c = *c_;

    c.fraPatInfo = ui::makeControl<QGroupBox>(w, QStringLiteral("fraPatInfo"), 120, 60, 11640, 2000);
    c.fraPatInfo->setTitle(QStringLiteral("&Patient Information"));
    QGroupBox* p = c.fraPatInfo;
    QLabel* opd = captionLabel(p, QStringLiteral("Label1(0)"), QStringLiteral("&OPD No."), 120, 330, 1000);
    c.txtHospNum = ui::makeControl<QLineEdit>(p, QStringLiteral("txtHospNum"), 1200, 270, 1800, 315);
    opd->setBuddy(c.txtHospNum);
    c.cmdHospNum = ui::makeLookupButton(p, QStringLiteral("cmdHospNum"), 3030, 270);
    captionLabel(p, QStringLiteral("Label1(4)"), QStringLiteral("Charge Slip"), 8000, 330, 1100);
    c.lblChargeSlip = valueLabel(p, QStringLiteral("lblChargeSlip"), 9200, 270, 2200);

    struct Info {
        int caption;
        const char* text;
        int left;
        int valueLeft;
        int width;
    };
    // The position in this array is the element of lblPatInfo: 0 name, 1 hospital number, 2 sex, 3
    // age. showHeader and printSlip rely on that order, so a new entry may not be put in between
    // without changing them.
    const Info infos[] = {{3, "Name", 120, 1200, 3000},
                          {1, "Hosp. #", 4400, 5200, 1600},
                          {8, "Sex", 7000, 7500, 600},
                          {9, "Age", 8300, 8800, 800}};
    for (int i = 0; i < 4; ++i) {
        const Info& f = infos[i];
        // The caption is as wide as the gap to its value, less 60: for "Name" 1200 - 120 - 60 =
        // 1020.
        captionLabel(p, QStringLiteral("Label1(%1)").arg(f.caption), QString::fromLatin1(f.text), f.left, 750,
                     f.valueLeft - f.left - 60);
        c.lblPatInfo[i] = valueLabel(p, QStringLiteral("lblPatInfo(%1)").arg(i), f.valueLeft, 690, f.width);
    }

    QLabel* doctor =
        captionLabel(p, QStringLiteral("Label1(2)"), QStringLiteral("&Doctor's Code"), 120, 1170, 1050);
    c.txtDocCode = ui::makeControl<QLineEdit>(p, QStringLiteral("txtDocCode"), 1200, 1110, 1200, 315);
    doctor->setBuddy(c.txtDocCode);
    c.cmdDocCode = ui::makeLookupButton(p, QStringLiteral("cmdDocCode"), 2430, 1110);
    c.lblDoctor = valueLabel(p, QStringLiteral("lblDoctor"), 2850, 1110, 3600);
    QLabel* account =
        captionLabel(p, QStringLiteral("Label1(10)"), QStringLiteral("&Account No."), 6600, 1170, 900);
    c.txtAcctNum = ui::makeControl<QLineEdit>(p, QStringLiteral("txtAcctNum"), 7550, 1110, 1300, 315);
    account->setBuddy(c.txtAcctNum);
    c.cmdAcctNum = ui::makeLookupButton(p, QStringLiteral("cmdAcctNum"), 8880, 1110);
    c.lblAccount = valueLabel(p, QStringLiteral("lblAccount"), 9250, 1110, 2250);

    captionLabel(p, QStringLiteral("Label1(5)"), QStringLiteral("COMPANY MARKUP:"), 120, 1590, 1500);
    c.txtMarkUp = ui::makeControl<QLineEdit>(p, QStringLiteral("txtMarkUp"), 1700, 1530, 900, 315);
    c.chkGSIS = ui::makeControl<QCheckBox>(p, QStringLiteral("chkGSIS"), 3000, 1540, 1800, 300);
    c.chkGSIS->setText(QStringLiteral("&GSIS Member"));

    c.fraList = ui::makeControl<QGroupBox>(w, QStringLiteral("fraList"), 120, 2120, 11640, 3600);
    c.fraList->setTitle(QStringLiteral("&List of Requests"));
    createEntryControls(w, c.fraList, companymeds::CompanyLayout(companymeds::CompanyScreen::OutPatient),
                        lines_);
    ui::placeTwips(grid().flexMSEntry(), 120, 240, 11400, 3240);
    grid().setUp();

    c.discount = createDiscount(w);
    c.discount->setPercentInPrices(true);
    const EntryDiscount::Controls& d = c.discount->controls();
    ui::placeTwips(d.chkTypeA, 120, 5800, 2000, 300);
    ui::placeTwips(d.TypeA, 120, 6100, 3000, 700);
    ui::placeTwips(d.cmbA, 120, 240, 1500, 315);
    ui::placeTwips(d.cmdApplyA, 1740, 240, 1100, 315);
    ui::placeTwips(d.chkTypeB, 3300, 5800, 2000, 300);
    ui::placeTwips(d.TypeB, 3300, 6100, 4200, 700);
    // This caption and lblB2 are fetched by object name as children of TypeB, so their positions
    // count from its corner. findChild returns null for a name it does not find, so the names here
    // must match those the discount controls were made with.
    ui::placeTwips(d.TypeB->findChild<QLabel*>(QStringLiteral("lblB1")), 120, 285, 300, 255);
    ui::placeTwips(d.cmbB1, 420, 240, 1200, 315);
    ui::placeTwips(d.TypeB->findChild<QLabel*>(QStringLiteral("lblB2")), 1740, 285, 300, 255);
    ui::placeTwips(d.cmbB2, 2040, 240, 1200, 315);
    ui::placeTwips(d.cmdApplyB, 3340, 240, 760, 315);
    ui::placeTwips(d.lblPercentCaption, 7700, 6260, 900, 255);
    ui::placeTwips(d.txtDiscount, 8600, 6200, 700, 315);
    ui::placeTwips(d.lblPercentSign, 9340, 6260, 200, 255);
    const struct {
        QLabel* caption;
        QLabel* value;
        int top;
    } totals[] = {{d.lblGrossCaption, d.lblGross, 5830},
                  {d.lblDiscountCaption, d.lblDiscount, 6200},
                  {d.lblNetCaption, d.lblNet, 6570}};
    for (const auto& t : totals) {
        ui::placeTwips(t.caption, 9650, t.top + 60, 800, 255);
        ui::placeTwips(t.value, 10460, t.top, 1300, 315);
        t.value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        t.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    const auto& s = shell();
    s.cmdPrintBarCode->hide();
    ui::placeTwips(s.lblPrice, 3500, 390, 2250, 255);
    ui::placeTwips(s.cmdPosted, 120, 7080, 2400, 435);
    ui::placeTwips(s.cmdClearRow, 2640, 7080, 1700, 435);
    ui::placeTwips(s.cmdPrintSave, 7380, 7080, 1455, 435);
    ui::placeTwips(s.cmdSave, 8940, 7080, 1455, 435);
    ui::placeTwips(s.cmdClose, 10500, 7080, 1260, 435);

    // The other inputs take the cell editor away, leaving what was typed in
    // it unstored.
    for (QWidget* field : {static_cast<QWidget*>(c.txtHospNum), static_cast<QWidget*>(c.cmdHospNum),
                           static_cast<QWidget*>(c.txtAcctNum), static_cast<QWidget*>(c.cmdAcctNum),
                           static_cast<QWidget*>(c.txtDocCode), static_cast<QWidget*>(c.cmdDocCode),
                           static_cast<QWidget*>(d.txtDiscount)})
        grid().hideEditorOnFocusOf(field);

    for (QLineEdit* box : {c.txtHospNum, c.txtDocCode, c.txtAcctNum}) controlevents::upperCaseTyping(box);
    // Gives a box the same action on Enter as the button beside it. `run` is moved into the
    // handler, which needs its own copy because it is called long after this helper has returned.
    // Keys other than Enter answer false and do nothing here.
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
    watchMarkUpBox();
    QObject::connect(c.cmdHospNum, &QPushButton::clicked, this, [this] { cmdHospNum_Click(); });
    QObject::connect(c.cmdDocCode, &QPushButton::clicked, this, [this] { cmdDocCode_Click(); });
    QObject::connect(c.cmdAcctNum, &QPushButton::clicked, this, [this] { cmdAcctNum_Click(); });
    // Ticked or cleared from code as well as by hand.
    QObject::connect(c.chkGSIS, &QCheckBox::toggled, this, [this] { chkGSIS_Click(); });
}

void frmEntryOPMarkUp::chargeControlsDestroyed() {
    // The pointers in Controls are not owned by it. A null c_ tells PostedListNumber, ClearAll and
    // the account and GSIS handlers that the screen is gone.
    c_.reset();
}

void frmEntryOPMarkUp::Form_Load() {
    guarded("Form_Load", [this] {
        isPrintMode = false;
        isSaved = false;
        isPrinted = false;
        isNewOPD = false;
        patient_ = OutPatientVisit();
        loadChargeScreen(0);
        // Locked until showVisit or showNewPatient has an accepted patient to charge the lines to.
        grid().flexMSEntry()->setEnabled(false);
        c_->discount->loadRates(Db());
    });
}

// ---- The out-patient look-up.

void frmEntryOPMarkUp::cmdHospNum_Click() {
    // Turns true only when lookUp returns true. After another outcome the box gets back the number
    // of the patient still shown. isNewOPD is tested beside the visit number because a person
    // without a visit has none; with neither, nobody is shown and the box is left as it is.
    bool accepted = false;
    guarded("cmdHospNum_Click", [&] { accepted = lookUp(); });
    // A refused number does not stay in the box while the header, the save
    // and the slip go on with the patient shown.
    if (!accepted && isLoaded() && (isNewOPD || !patient_.OPDNumber.isEmpty()))
        c_->txtHospNum->setText(isNewOPD ? kNewPatient : patient_.OPDNumber);
}

// Returns true when a visit or a person without one has been taken as the patient. A visit passes
// through CheckVisit and its dialogs, a hospital number goes to showNewPatient instead. After the
// dialogs the screen may be closed, and `c` would then refer to freed controls, hence the
// isLoaded() test.
bool frmEntryOPMarkUp::lookUp() {
    Controls& c = *c_;
    startPatientLookUp();
    // A visit found as typed is taken as typed; anything else is normalised,
    // and only a hospital number made by this look-up leads to the master
    // index.
    const QString typed = c.txtHospNum->text();
    QString number;
    bool byHospitalNumber = false;
    if (gOPDPatient->Search(typed)) {
        number = typed;
    } else {
        number = gHospitalNumberFormat->Normalize(typed);
        // Read straight after Normalize and only in this branch, since it tells of the number just
        // normalised. Asked after a direct hit, it could answer for an earlier look-up and send a
        // known visit to the master index.
        byHospitalNumber = gHospitalNumberFormat->IsHospitalNumber();
    }
    if (vb::Trim(number).isEmpty()) return false;
    if (byHospitalNumber) return showNewPatient(number);

    // For a normalised number this is the search that brings the visit into gOPDPatient, from
    // which `found` is copied below.
    if (!gOPDPatient->Search(number)) {
        ui::MsgBox(kVisitNotFound, ui::vbExclamation);
        grid().flexMSEntry()->setEnabled(false);
        focusIfEnabled(c.txtHospNum);
        return false;
    }
    // The visit found, kept apart from the shared record: a refused one
    // never becomes the patient the lines are charged to.
    const OutPatientVisit found = *gOPDPatient;
    const QString visit = found.OPDNumber;
    VisitFacts facts;
    // Handed over as functions, so CheckVisit decides whether and when each is asked; ownAccount
    // needs just the record and is worked out at once. They capture `visit` by reference and must
    // not be kept beyond this call.
    facts.openForCharging = [&] { return OkeyChargeOPD(visit); };
    // A visit whose account number is the person's hospital number is charged to the person and
    // not to a company.
    facts.ownAccount = found.AccountNumber == found.HospitalNumber;
    facts.admittedToday = [&] { return IsOPDAdmittedToday(visit); };
    facts.lateCharges = [&] { return HasOPLateCharges(visit); };
    QString approver;
    const CheckVerdict verdict = CheckVisit(facts, lookUpDialogs(approver));
    if (!isLoaded()) return false;
    if (verdict == CheckVerdict::RefusedClear) {
        refuseAndClear();
        return false;
    }
    // Two verdicts accept. A refusal other than RefusedClear leaves patient_ and the header alone,
    // and cmdHospNum_Click then puts the shown patient's number back into the box.
    if (verdict != CheckVerdict::Accepted && verdict != CheckVerdict::AcceptedECart) return false;

    // patient_ and isNewOPD change together: a flag left over from an earlier person without a
    // visit would make charge() send "NEWOPD" instead of this visit's number.
    patient_ = found;
    isNewOPD = false;
    patientAccepted(approver);
    showVisit(found);
    return true;
}

void frmEntryOPMarkUp::showHeader(const QString& name, const QString& hospitalNumber, const QString& sex,
                                  const QString& age) {
    // In the order of lblPatInfo. Sex is cut to its first letter, so "Male" is shown as " M" with
    // the display blank.
    const QString info[] = {name, hospitalNumber, sex.left(1), age};
    for (int i = 0; i < 4; ++i) c_->lblPatInfo[i]->setText(QLatin1Char(' ') + info[i]);
    c_->lblChargeSlip->setText(QLatin1Char(' ') + NextChargeSlip());
}

void frmEntryOPMarkUp::showVisit(const OutPatientVisit& v) {
    Controls& c = *c_;
    c.txtHospNum->setText(v.OPDNumber);
    showHeader(v.PatientName, v.HospitalNumber, v.Sex, v.Age);
    c.txtDocCode->setText(QLatin1Char(' ') + v.DoctorCode);
    c.lblDoctor->setText(QLatin1Char(' ') + v.Doctor);
    c.txtAcctNum->setText(v.AccountNumber);
    // Set along with the box, so that a later account look-up that fails returns to this visit's
    // account and not to the previous patient's.
    account_ = v.AccountNumber;
    c.lblAccount->setText(v.AccountName);
    grid().flexMSEntry()->setEnabled(true);
    focusIfEnabled(c.txtAcctNum);
}

// Takes a person from the master index who has no visit yet. Both refusals, an unknown number and
// an account that IsCompanyClassS picks out, return before patient_, isNewOPD or the header has
// changed, so the patient shown before stays valid.
bool frmEntryOPMarkUp::showNewPatient(const QString& hospitalNumber) {
    Controls& c = *c_;
    MasterPatientInfo& person = *gMasterPatient;
    if (!person.Search(hospitalNumber)) return false;
    if (IsCompanyClassS(vb::Trim(person.MasterAccountCode))) {
        ui::MsgBox(kEmployeeAccountRefusal, ui::vbInformation, QStringLiteral("Message"));
        focusIfEnabled(c.txtHospNum);
        return false;
    }
    // A person without a visit: his lines make one when they are posted.
    OutPatientVisit np;
    // Copied field by field from the shared master record. OPDNumber is not filled, as there is no
    // visit yet; isNewOPD marks the case instead.
    np.HospitalNumber = person.HospitalNumber;
    np.PatientName = person.PatientName;
    np.Sex = person.Sex;
    np.Age = person.Age;
    np.AccountNumber = person.MasterAccountCode;
    np.AccountName = person.MasterAccountName;
    patient_ = np;
    isNewOPD = true;
    patientAccepted(QString());

    c.txtHospNum->setText(kNewPatient);
    showHeader(np.PatientName, np.HospitalNumber, np.Sex, np.Age);
    c.txtAcctNum->setText(QLatin1Char(' ') + person.MasterAccountCode);
    c.lblAccount->clear();
    // Emptied before the account look-up, which puts account_ back into the box when it fails. The
    // box then ends up empty and does not show the previous patient's account. When the look-up
    // succeeds it stores the new account itself.
    account_.clear();
    cmdAcctNum_Click();
    // The account look-up may close the screen. The person has been accepted by then, so the
    // answer is still true.
    if (!isLoaded()) return true;
    grid().flexMSEntry()->setEnabled(true);
    focusIfEnabled(c.txtAcctNum);
    focusIfEnabled(grid().flexMSEntry());
    return true;
}

// The refusal that leaves nobody on the screen, unlike the other ones, which keep the patient
// shown before.
void frmEntryOPMarkUp::refuseAndClear() {
    Controls& c = *c_;
    c.txtHospNum->clear();
    for (QLabel* l : c.lblPatInfo) l->clear();
    c.txtAcctNum->clear();
    account_.clear();
    c.lblAccount->clear();
    c.lblChargeSlip->clear();
    // Nobody is shown any more: nothing may be entered or saved until a
    // patient is found.
    patient_ = OutPatientVisit();
    // With isNewOPD off and patient_ empty, cmdHospNum_Click finds nobody to restore and leaves
    // the number box cleared.
    isNewOPD = false;
    grid().hideEditor(false);
    grid().flexMSEntry()->setEnabled(false);
    shell().cmdSave->setEnabled(false);
    shell().cmdPrintSave->setEnabled(false);
    focusIfEnabled(c.txtHospNum);
}

// ---- The account and its prices.

void frmEntryOPMarkUp::cmdAcctNum_Click() {
    if (!c_) return;
    // The box and account_ are kept equal in both outcomes: success copies the box into account_,
    // failure copies account_ back. This matters because charge() and outPatientPricing read the
    // box. c_ is tested again on failure, since the screen may have closed during the look-up.
    if (lookUpAccount(c_->txtAcctNum, c_->lblAccount, c_->txtHospNum))
        account_ = c_->txtAcctNum->text();
    else if (c_)
        c_->txtAcctNum->setText(account_);
}

bool frmEntryOPMarkUp::isForOutPrice(const QString& accountNum) const {
    // The namespace must be written out: the bare name would find this method first and call
    // itself without end.
    return posting::isForOutPrice(accountNum);
}

// Adds the out-patient part of a line's price. The account, the GSIS tick and the discount
// percentage are read from the controls as they stand at the call, the selling price and GSIS
// amount from the drug. The GSIS amount is asked for whether or not the box is ticked.
void frmEntryOPMarkUp::outPatientPricing(companymeds::CompanyPricing& pricing, companymeds::CompanyItem& item,
                                         const DrugRecord& drug) {
    const Controls& c = *c_;
    pricing.accountForOutPrice = isForOutPrice(c.txtAcctNum->text());
    pricing.gsisMember = c.chkGSIS->isChecked();
    pricing.discountPercent = c.discount->percent();
    item.sellingPriceOut = drug.Invent.SellingPriceOut;
    item.gsisAmount = GetGSISAmount(drug.DrugCode);
}

void frmEntryOPMarkUp::chkGSIS_Click() {
    if (c_) DiscountGSISItems(c_->chkGSIS->isChecked());
}

void frmEntryOPMarkUp::DiscountGSISItems(bool member) {
    if (!c_) return;
    // The member price and the line discounts do not stack: the discounts
    // come off first, and are applied again with Apply.
    c_->discount->RemoveDiscounts();
    companymeds::RepriceForGsis(lines_.lines(), member);
    // RepriceForGsis changes the lines behind the grid, so the cells and then the totals have to
    // be brought up to date.
    grid().refresh();
    RefreshTotals();
}

// ---- Totals and the doctor.

void frmEntryOPMarkUp::amountChanged(ChargeLine& line) {
    RefreshTotals();
    line.grossAmount = line.amount;
}

void frmEntryOPMarkUp::RefreshTotals() {
    showOutPatientTotals(c_.get());
}

QString frmEntryOPMarkUp::TotalDiscount() const {
    // Written with its namespace because the bare name would find this method, which takes no
    // lines.
    return posting::TotalDiscount(lines_.lines());
}

void frmEntryOPMarkUp::showDoctor(const QString& doctorName) {
    c_->lblDoctor->setText(QLatin1Char(' ') + doctorName);
}

QLineEdit* frmEntryOPMarkUp::doctorBox() const {
    return c_->txtDocCode;
}

// Gives the box as it reads, "NEW" included, or an empty string once the controls are gone.
QString frmEntryOPMarkUp::PostedListNumber() const {
    return c_ ? c_->txtHospNum->text() : QString();
}

void frmEntryOPMarkUp::ClearAll() {
    if (!c_) return;
    c_->txtMarkUp->clear();
    clearOutPatient(*c_);
    // Nobody is shown any more.
    patient_ = OutPatientVisit();
    // The account and the flag go with the patient. A remembered account would come back into the
    // box at the next failed account look-up, and a flag left on would have charge() send
    // "NEWOPD".
    account_.clear();
    isNewOPD = false;
}

// ---- Saving and printing.

bool frmEntryOPMarkUp::discountsConfirmed() {
    return outPatientDiscountsConfirmed(*c_);
}

companymeds::CompanyCharge frmEntryOPMarkUp::charge() const {
    companymeds::CompanyCharge m;
    m.hospitalNumber = vb::Trim(patient_.HospitalNumber);
    // A person without a visit has an empty OPDNumber, so the marker goes in its place.
    m.patientId = isNewOPD ? kNewVisit : patient_.OPDNumber;
    m.doctorCode = vb::Trim(c_->txtDocCode->text());
    // Trimmed because showNewPatient writes the account after a display blank: " 123" is posted as
    // "123". The doctor's code above is trimmed for the same reason, as showVisit pads it.
    m.accountNum = vb::Trim(c_->txtAcctNum->text());
    return m;
}

QLineEdit* frmEntryOPMarkUp::patientBox() const {
    return c_->txtHospNum;
}

QLabel* frmEntryOPMarkUp::slipLabel() const {
    return c_->lblChargeSlip;
}

QLineEdit* frmEntryOPMarkUp::markUpBox() const {
    return c_->txtMarkUp;
}

// Works from the labels and boxes, so it has to run before ClearAll. The slip number is trimmed
// because showHeader writes it after a blank and it serves below as a search key.
void frmEntryOPMarkUp::printSlip() {
    Controls& c = *c_;
    const QString slip = vb::Trim(c.lblChargeSlip->text());
    // A new out-patient's lines were posted under the visit the posting
    // registered for him.
    if (c.txtHospNum->text() == kNewPatient) c.txtHospNum->setText(GetIdNumByRefNum(slip));
    // Read only after "NEW" has been replaced, so that the posted rows, the restaging and the
    // report are all asked for by the same visit number.
    const QString visit = vb::Trim(c.txtHospNum->text());
    // The slip prints what its reprint prints, from the same posted rows.
    const records::PostedSlipRows rows =
        records::PostedSlipRowsOf(records::SlipPatient::OutPatient, visit, slip);
    // Has to run before the values are gathered: the user it returns goes to the report as both
    // INPUTUSERID and @VARUSERID.
    const QString user = records::RestageChargeSlip(visit, slip, [](const DrugRecord& d) {
        return records::GenericFirstDescription(d.DrugName, d.Description, d.GenericName);
    });
    // The keys are the names the report is given its values under, so they change only together
    // with the report. Label texts are trimmed to drop the display blank. ROOM carries the
    // doctor's name on this slip, and the slip, visit and user are each passed twice, under a
    // plain and an "@" name.
    const SlipValues values{
        {QStringLiteral("NAME"), vb::Trim(c.lblPatInfo[0]->text())},
        {QStringLiteral("ADMNUM"), visit},
        {QStringLiteral("HOSPNUM"), vb::Trim(c.lblPatInfo[1]->text())},
        {QStringLiteral("ROOM"), vb::Trim(c.lblDoctor->text())},
        {QStringLiteral("ENCODER"), gEmployeeName},
        {QStringLiteral("ISSUEDBY"), rows.issuedBy},
        {QStringLiteral("TRANSTYPE"), QStringLiteral("MP")},
        {QStringLiteral("INPUTUSERID"), user},
        {QStringLiteral("REFNUM"), slip},
        {QStringLiteral("ACCOUNT"), SlipAccount(c.txtAcctNum->text(), c.lblAccount->text())},
        {QStringLiteral("STATION"), rows.station},
        {QStringLiteral("AGE"), vb::Trim(c.lblPatInfo[3]->text())},
        {QStringLiteral("SEX"), vb::Trim(c.lblPatInfo[2]->text())},
        {QStringLiteral("HOSPITALNAME"), gHospitalName},
        {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress},
        {QStringLiteral("POSITION"), gPosition},
        {QStringLiteral("@REFNUMBER"), slip},
        {QStringLiteral("@IDNUM"), visit},
        {QStringLiteral("@VARUSERID"), user},
    };
    PrintSlip(QStringLiteral("OPDChargeSlip.rpt"), values, &gHospitalName);
}
