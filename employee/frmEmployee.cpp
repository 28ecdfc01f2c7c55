// The employee medicines screen: building, loading, the employee look-up,
// the account with its credit figures, the fringe-benefit question and
// clearing.  Item entry is in frmEmployeeEntry.cpp, saving and printing in
// frmEmployeeSave.cpp.

#include "employee/frmEmployee.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "core/ControlEvents.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "employee/EmployeePricing.h"
#include "employee/clsEmployeeReg.h"
#include "employee/frmEmployeeList.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/CompanyAccount.h"
#include "platform/libraries/CompanyPicker.h"
#include "platform/libraries/HospitalNumberFormat.h"
#include "platform/libraries/OutPatientRecord.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/EntryDiscount.h"
#include "posting/EntryLookup.h"
#include "posting/PatientChecks.h"
#include "records/MasterPatientInfo.h"

using namespace mdlMain;
using namespace posting;

namespace {

constexpr int kWidth = 11880;
// The legend starts at 7500, below this height, so Form_Load hands kHeightWithLegend (8205) to
// loadChargeScreen to make room for it.
constexpr int kDesignHeight = 7455;

const QString kFringeQuestion = QStringLiteral("Is this a fringe benefit?");
// The kinds of account the look-up and the picker offer.
const QString kFringeAccounts = QStringLiteral("FB");
// Each kind is passed both to the list and to the account look-up in cmdAcctNum_Click, so an
// account of the other kind is not accepted there.
const QString kEmployeeAccounts = QStringLiteral("Y");
// The credit limit and this year's charges: money as the footer shows it
// ("0.00", never "00.00").
const QString kCreditFormat = employee::kFooterFormat;

ChargeEntryForm::LookupRules employeeLookups() {
    // Fields not set here keep the defaults of LookupRules. The value is built for the base class
    // constructor, so it must not depend on any member of the form.
    ChargeEntryForm::LookupRules r;
    r.inactiveMessage = frmEmployee::kInactiveItem;
    r.searchAtSessionLocation = false;
    r.fixedPrice = GetFixedEmp;
    r.frequencyReplacesQuantity = true;
    return r;
}

}  // namespace

frmEmployee::frmEmployee()
    : SingleForm(PatientKind::OutPatient, employee::MakeEmployeeLines(), employeeLookups()) {}

// ---- Building.

void frmEmployee::createControls(QWidget* w) {
    setCaption(QStringLiteral("Employee Medicines"));
    w->resize(ui::twips(kWidth), ui::twips(kDesignHeight));
    // Has to exist before the build methods run: they store every widget pointer in it, and the
    // later handlers take a null c_ as a closed screen.
    c_ = std::make_unique<Controls>();
    Controls& c = *c_;

    buildPatientFrame(w);

    c.Frame1 = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame1"), 120, 2040, 11640, 3840);
    c.Frame1->setTitle(QStringLiteral("&List of Requests"));
    // Frame1 must be built first, as the grid goes inside it, and grid() is placed and set up only
    // after this call. The grid works on lines_ itself, so code that changes the lines calls
    // grid().refresh() to show them.
    createEntryControls(w, c.Frame1, employee::EmployeeLayout(), lines_);
    ui::placeTwips(grid().flexMSEntry(), 120, 240, 11400, 3480);
    grid().setUp();

    buildDiscounts(w);

    const auto& s = shell();
    s.cmdPrintBarCode->hide();
    ui::placeTwips(s.cmdPosted, 120, 6960, 2400, 435);
    ui::placeTwips(s.cmdClearRow, 2640, 6960, 1700, 435);
    ui::placeTwips(s.cmdPrintSave, 7380, 6960, 1455, 435);
    ui::placeTwips(s.cmdSave, 8940, 6960, 1455, 435);
    ui::placeTwips(s.cmdClose, 10500, 6960, 1260, 435);

    createLegend(w, 120, 7500, 11640);
    // Comes last because it connects widgets from both build methods, and because the default
    // states set while building should not run any handler.
    connectControls();
}

void frmEmployee::buildPatientFrame(QWidget* w) {
    Controls& c = *c_;
    // Captions sit 60 twips lower than the boxes beside them (330 against 270 in the first row),
    // which lines up their text; keep the offset when a row is moved.
    c.fraPatInfo = ui::makeControl<QGroupBox>(w, QStringLiteral("fraPatInfo"), 120, 60, 11640, 1920);
    c.fraPatInfo->setTitle(QStringLiteral("&Patient Information"));
    QWidget* f = c.fraPatInfo;

    QLabel* opd = captionLabel(f, QStringLiteral("Label1(0)"), QStringLiteral("&OPD No."), 120, 330, 950);
    c.txtHospNum = ui::makeControl<QLineEdit>(f, QStringLiteral("txtHospNum"), 1100, 270, 1600, 315);
    opd->setBuddy(c.txtHospNum);
    c.cmdHospNum = ui::makeLookupButton(f, QStringLiteral("cmdHospNum"), 2730, 270);
    // The indexes of lblPatInfo are fixed by showPerson, which fills them in the order name,
    // hospital number, sex, age.
    c.lblPatInfo[0] = valueLabel(f, QStringLiteral("lblPatInfo(0)"), 3150, 270, 4400);
    captionLabel(f, QStringLiteral("Label1(5)"), QStringLiteral("Charge Slip"), 7700, 330, 1050);
    c.lblAccount[2] = valueLabel(f, QStringLiteral("lblAccount(2)"), 8800, 270, 2700);

    captionLabel(f, QStringLiteral("Label1(1)"), QStringLiteral("Hospital No."), 120, 720, 950);
    c.lblPatInfo[1] = valueLabel(f, QStringLiteral("lblPatInfo(1)"), 1100, 660, 1600);
    captionLabel(f, QStringLiteral("Label1(2)"), QStringLiteral("Sex"), 3150, 720, 400);
    c.lblPatInfo[2] = valueLabel(f, QStringLiteral("lblPatInfo(2)"), 3600, 660, 500);
    captionLabel(f, QStringLiteral("Label1(3)"), QStringLiteral("Age"), 4250, 720, 400);
    c.lblPatInfo[3] = valueLabel(f, QStringLiteral("lblPatInfo(3)"), 4700, 660, 700);
    c.chkFringe = ui::makeControl<QCheckBox>(f, QStringLiteral("chkFringe"), 5600, 690, 1900, 255);
    c.chkFringe->setText(QStringLiteral("Fringe Benefit?"));
    c.lblDateEmployed =
        captionLabel(f, QStringLiteral("Label1(7)"), QStringLiteral("Date Employed"), 7700, 720, 1050);
    c.lblAccount[1] = valueLabel(f, QStringLiteral("lblAccount(1)"), 8800, 660, 2700);
    // Hidden but still filled by cmdAcctNum_Click, so the label must go on existing.
    c.lblDateEmployed->hide();
    c.lblAccount[1]->hide();

    QLabel* account =
        captionLabel(f, QStringLiteral("Label1(4)"), QStringLiteral("&Account No."), 120, 1110, 950);
    c.txtAcctNum = ui::makeControl<QLineEdit>(f, QStringLiteral("txtAcctNum"), 1100, 1050, 1600, 315);
    account->setBuddy(c.txtAcctNum);
    c.cmdAcctNum = ui::makeLookupButton(f, QStringLiteral("cmdAcctNum"), 2730, 1050);
    c.lblAccount[0] = valueLabel(f, QStringLiteral("lblAccount(0)"), 3150, 1050, 5650);

    c.lblCreditLimit =
        captionLabel(f, QStringLiteral("lblCreditLimit"), QStringLiteral("Credit Limit:"), 120, 1500, 1200);
    c.lblCredit = valueLabel(f, QStringLiteral("lblCredit"), 1400, 1440, 1500);
    c.lblCreditTotal = captionLabel(f, QStringLiteral("lblCreditTotal"),
                                    QStringLiteral("Total Medicine Charges:"), 3150, 1500, 2000);
    c.lblTotalCredit = valueLabel(f, QStringLiteral("lblTotalCredit"), 5200, 1440, 1500);
    for (QLabel* l : {c.lblCredit, c.lblTotalCredit}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Hidden for a start; Form_Load shows them for client XEF.
    creditLabelsShown(false);
}

void frmEmployee::buildDiscounts(QWidget* w) {
    Controls& c = *c_;
    // EntryDiscount owns the discount widgets, while the lines, the rate and the totals belong to
    // this form. The hooks are how it reaches them. They capture this, so they must not be run
    // after the form is gone.
    EntryDiscount::Hooks hooks;
    hooks.computeAll = [this](const DiscountChoice& choice) {
        employee::ComputeAllDiscounts(lines_, options(), choice);
        grid().refresh();
        // Apply of type A shows its rate as the slip's percentage: the rate
        // every line was discounted at, in the rate's place.
        if (choice.typeA) {
            // The box and slipRate_ change together: the box is what the pharmacist sees,
            // slipRate_ is what the lines are priced with. With a type A rate of 10 the box reads
            // "10" and slipRate_ is 10.
            c_->discount->controls().txtDiscount->setText(vb::CStr(choice.rateA));
            slipRate_ = choice.rateA;
        }
    };
    hooks.removeAll = [this] {
        // The lines go back to the rule: the box's rate on the items that
        // take it.
        posting::RemoveDiscounts(lines_.lines());
        // slipRate_ still holds the rate of a type A applied before, so after a type A of 10 is
        // removed the lines are priced at 10 and not at the rate that stood before it.
        employee::PriceSlip(lines_, options(), slipRate_);
        grid().refresh();
    };
    // The footer after either, in the one form of every change.
    hooks.totalCharges = [this] {
        // The footer is filled first and the net read back from its label, so the caller gets
        // exactly the text on the screen.
        showCommitTotals();
        return c_->discount->controls().lblNet->text();
    };
    // Only reads the label: the figure is as recent as the last time the footer was filled.
    hooks.totalDiscount = [this] { return c_->discount->controls().lblDiscount->text(); };
    hooks.refreshTotals = [this] {
        // The typed rate is confirmed before the totals, because a changed rate prices the lines
        // again and totals taken earlier would be out of date.
        confirmRate();
        RefreshTotals();
    };
    hooks.focusGrid = [this] {
        confirmRate();
        // confirmRate may show a message, and the screen can be gone when it returns, hence the
        // check of c_.
        if (c_) focusIfEnabled(grid().flexMSEntry());
    };
    c.discount = new EntryDiscount(w, hooks);
    const EntryDiscount::Controls& d = c.discount->controls();

    ui::placeTwips(d.chkTypeA, 120, 5940, 2000, 300);
    ui::placeTwips(d.TypeA, 120, 6240, 3000, 600);
    ui::placeTwips(d.cmbA, 120, 210, 1500, 315);
    ui::placeTwips(d.cmdApplyA, 1740, 180, 1100, 375);
    ui::placeTwips(d.chkTypeB, 3240, 5940, 2000, 300);
    ui::placeTwips(d.TypeB, 3240, 6240, 3700, 600);
    ui::placeTwips(d.cmbB1, 360, 210, 1000, 315);
    ui::placeTwips(d.cmbB2, 1740, 210, 1000, 315);
    ui::placeTwips(d.cmdApplyB, 2820, 180, 800, 375);
    // Type B is never offered here. Its place (3240 across, 5940 to 6840 down) is the one the
    // price basis frame takes, so the two cannot be shown together.
    for (QWidget* hidden : {static_cast<QWidget*>(d.chkTypeB), static_cast<QWidget*>(d.TypeB)})
        hidden->hide();

    // The price basis, shown for client ZOKWEB only.
    c.Frame5 = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame5"), 3240, 5940, 3700, 900);
    c.Frame5->setTitle(QStringLiteral("Price Basis"));
    c.optUnitCost =
        ui::makeControl<QRadioButton>(c.Frame5, QStringLiteral("optUnitCost"), 120, 270, 1400, 255);
    c.optUnitCost->setText(QStringLiteral("Unit Cost"));
    c.optIN = ui::makeControl<QRadioButton>(c.Frame5, QStringLiteral("optIN"), 120, 570, 3400, 255);
    c.optIN->setText(QStringLiteral("Out-Patient Selling Price"));
    // The selling price is the default basis. options() reads only optUnitCost, and the two
    // buttons exclude each other because they share the parent Frame5.
    c.optIN->setChecked(true);
    c.Frame5->hide();

    ui::placeTwips(d.lblPercentCaption, 7100, 6000, 850, 255);
    ui::placeTwips(d.txtDiscount, 7950, 5940, 800, 315);
    ui::placeTwips(d.lblPercentSign, 8780, 6000, 200, 255);
    d.lblPercentSign->hide();
    d.txtDiscount->setAlignment(Qt::AlignRight);
    // Each pair is a top position and an index into the two arrays below: {6270, 1} puts the
    // discount figure at 6270 and its caption 30 lower, at 6300. The arrays must keep the same
    // order.
    const int labels[][2] = {{5940, 0}, {6270, 1}, {6600, 2}};
    QLabel* captions[] = {d.lblGrossCaption, d.lblDiscountCaption, d.lblNetCaption};
    QLabel* figures[] = {d.lblGross, d.lblDiscount, d.lblNet};
    for (const auto& l : labels) {
        ui::placeTwips(captions[l[1]], 9150, l[0] + 30, 900, 255);
        ui::placeTwips(figures[l[1]], 10080, l[0], 1680, 315);
        figures[l[1]]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        figures[l[1]]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void frmEmployee::connectControls() {
    Controls& c = *c_;
    const EntryDiscount::Controls& d = c.discount->controls();
    // The other inputs take the cell editor away, leaving what was typed in
    // it unstored.
    for (QWidget* field : {static_cast<QWidget*>(c.txtHospNum), static_cast<QWidget*>(c.cmdHospNum),
                           static_cast<QWidget*>(c.txtAcctNum), static_cast<QWidget*>(c.cmdAcctNum),
                           static_cast<QWidget*>(d.txtDiscount)})
        grid().hideEditorOnFocusOf(field);
    for (QLineEdit* box : {c.txtHospNum, c.txtAcctNum}) controlevents::upperCaseTyping(box);
    controlevents::onEnter(c.txtHospNum, [this] { cmdHospNum_Click(); });
    // Enter here asks the question first and does not look the account up directly, since the
    // answer decides which kind of account is searched.
    controlevents::onEnter(c.txtAcctNum, [this] { FringeQuestion(); });
    QObject::connect(c.cmdHospNum, &QPushButton::clicked, this, [this] { cmdHospNum_Click(); });
    QObject::connect(c.cmdAcctNum, &QPushButton::clicked, this, [this] { cmdAcctNum_Click(); });
    // Ticked or cleared from code as well as by a click.
    QObject::connect(c.chkFringe, &QCheckBox::toggled, this, [this] { chkFringe_Click(); });
    // clicked is not emitted by setChecked, so setting a basis from code does not price the lines
    // again; only the pharmacist's choice does.
    QObject::connect(c.optIN, &QRadioButton::clicked, this, [this] { optIN_Click(); });
    QObject::connect(c.optUnitCost, &QRadioButton::clicked, this, [this] { optUnitCost_Click(); });
}

void frmEmployee::chargeControlsDestroyed() {
    // Frees the struct of pointers, not the widgets themselves. From here on a null c_ is what
    // options(), PostedListNumber() and the handlers test before touching a control.
    c_.reset();
}

// ---- Loading.

void frmEmployee::Form_Load() {
    guarded("Form_Load", [this] {
        Controls& c = *c_;
        loadChargeScreen(kHeightWithLegend);
        // No lines can be entered until there is somebody to charge: loadVisit and loadPerson
        // enable the grid and the discount box once an employee is shown.
        grid().flexMSEntry()->setEnabled(false);
        c.txtAcctNum->setEnabled(true);
        c.cmdAcctNum->setEnabled(true);
        const EntryDiscount::Controls& d = c.discount->controls();
        d.txtDiscount->setEnabled(false);
        isNewOPD = false;
        creditLimit_ = chargesThisYear_ = 0;

        // This screen lists the rates highest first.
        QList<double> typeA = DiscountRates(Db(), DiscountList::TypeA);
        QList<double> typeB = DiscountRates(Db(), DiscountList::TypeB);
        std::reverse(typeA.begin(), typeA.end());
        std::reverse(typeB.begin(), typeB.end());
        c.discount->setRates(typeA, typeB);
        d.txtDiscount->setText(QStringLiteral("0.00"));
        slipRate_ = 0;

        // XEF discounts by its own employee percentage whatever type is ticked, so type A and the
        // percentage box would have no meaning there.
        if (gClientName == QLatin1String("XEF")) {
            for (QWidget* hidden :
                 {static_cast<QWidget*>(d.TypeA), static_cast<QWidget*>(d.chkTypeA),
                  static_cast<QWidget*>(d.txtDiscount), static_cast<QWidget*>(d.lblPercentCaption),
                  static_cast<QWidget*>(d.lblPercentSign)})
                hidden->hide();
            creditLabelsShown(true);
        } else if (gClientName == QLatin1String("ZOKWEB")) {
            c.Frame5->show();
        }
    });
}

employee::EmployeeOptions frmEmployee::options() const {
    // Collected anew on each call, so a change of price basis or of a session setting counts from
    // the next pricing on. Without controls the basis falls back to the selling price.
    employee::EmployeeOptions o;
    o.client = gClientName;
    o.markUpGroup = gMarkUpGroup;
    o.empOutPrice = gEmpOutPrice;
    o.discEmployee = gDiscEmployee;
    o.vatRate = gVATRate;
    o.unitCostBasis = c_ && c_->optUnitCost->isChecked();
    return o;
}

employee::SlipTotals frmEmployee::TotalCharges() const {
    return employee::TotalCharges(lines_, options());
}

QString frmEmployee::PostedListNumber() const {
    return c_ ? c_->txtHospNum->text() : QString();
}

// ---- The employee look-up.

void frmEmployee::cmdHospNum_Click() {
    // A look-up that loads nobody leaves the employee shown as the one the
    // lines are charged to, a new visit included.
    const bool wasNew = isNewOPD;
    // Declared outside the guarded block so that a look-up broken off by an error still counts as
    // one that loaded nobody.
    bool loaded = false;
    guarded("cmdHospNum_Click", [&] { loaded = lookUp(); });
    if (!loaded) isNewOPD = wasNew;
}

bool frmEmployee::lookUp() {
    Controls& c = *c_;
    // Cleared before anything is searched; loadPerson alone sets it again, at its very end.
    // cmdHospNum_Click puts the earlier value back when this returns false.
    isNewOPD = false;
    // The text is tried in three ways: as a visit number, as a hospital number to be normalized,
    // and last as a search text for the employees' list.
    const QString typed = c.txtHospNum->text();
    // A visit found as typed is loaded as one; otherwise the number is
    // made the hospital's way, and only a hospital number made by this
    // look-up sends it to the master index.
    QString number;
    bool person = false;
    if (gOPDPatient->Search(typed)) {
        number = typed;
    } else {
        number = gHospitalNumberFormat->Normalize(typed);
        // Tells about the number just normalized, so it has to be asked right after Normalize.
        person = gHospitalNumberFormat->IsHospitalNumber();
        if (number.isEmpty()) number = registeredEmployee(typed);
    }
    // An empty number means the list closed without a registration. The list is modal, so the
    // screen itself may have been closed meanwhile.
    if (number.isEmpty() || !isLoaded()) return false;
    return person ? loadPerson(number) : loadVisit(number);
}

QString frmEmployee::registeredEmployee(const QString& search) {
    // Only a registration made while the list was open counts.
    frmEmployeeList& list = frmEmployeeList::instance();
    list.Search = search;
    // Returns only when the list closes, which is why Registered can be read straight after it.
    ui::ShowModal(list);
    // OPD_ID keeps the visit of an earlier registration, so it may be used only when Registered is
    // true.
    return list.Registered ? gEmployeeReg->OPD_ID : QString();
}

QLabel* frmEmployee::nextNumberLabel() const {
    return c_ ? c_->lblAccount[2] : nullptr;
}

void frmEmployee::showPerson(const QString& name, const QString& hospitalNumber, const QString& sex,
                             const QString& age) {
    // The order must match lblPatInfo. Only the first letter of the sex is shown: "FEMALE" gives
    // "F".
    const QString info[] = {name, hospitalNumber, sex.left(1), age};
    // The leading space is a margin inside the sunken label. It is part of the text, so code that
    // reads a label back gets it too, as loadPerson does.
    for (int i = 0; i < 4; ++i) c_->lblPatInfo[i]->setText(QLatin1Char(' ') + info[i]);
    c_->lblAccount[2]->setText(QLatin1Char(' ') + NextChargeSlip());
}

bool frmEmployee::loadVisit(const QString& number) {
    Controls& c = *c_;
    // Searched here even though lookUp may have found it already, because the number can also come
    // from Normalize or from a new registration. The search also fills gOPDPatient, which is read
    // below.
    if (!gOPDPatient->Search(number)) {
        ui::MsgBox(kVisitNotFound, ui::vbExclamation);
        focusIfEnabled(c.txtHospNum);
        grid().flexMSEntry()->setEnabled(false);
        return false;
    }
    const OutPatientVisit& v = *gOPDPatient;
    c.txtHospNum->setText(v.OPDNumber);
    showPerson(v.PatientName, v.HospitalNumber, v.Sex, v.Age);
    // Runs before the focus is set because it may fill the account box, and the focus at the end
    // depends on whether that box is empty.
    FringeQuestion();
    // c refers into c_, which is freed when the screen closes, so nothing below may run once a
    // dialog has outlived the screen. True is returned because the visit itself was loaded.
    if (!isLoaded()) return true;
    for (QWidget* on :
         {static_cast<QWidget*>(grid().flexMSEntry()), static_cast<QWidget*>(c.txtAcctNum),
          static_cast<QWidget*>(c.cmdAcctNum), static_cast<QWidget*>(c.discount->controls().txtDiscount)})
        on->setEnabled(true);
    // Without an account the pharmacist has to enter one first; with one the entry of lines can
    // begin.
    focusIfEnabled(c.txtAcctNum->text().isEmpty() ? static_cast<QWidget*>(c.txtAcctNum)
                                                  : static_cast<QWidget*>(grid().flexMSEntry()));
    return true;
}

bool frmEmployee::loadPerson(const QString& hospitalNumber) {
    Controls& c = *c_;
    MasterPatientInfo& person = *gMasterPatient;
    // Leaves before any control is changed, so the employee shown so far stays complete.
    if (!person.Search(hospitalNumber)) return false;
    // There is no visit number yet. The box is locked so that "NEW" cannot be typed over; ClearAll
    // unlocks it.
    c.txtHospNum->setText(QStringLiteral("NEW"));
    c.txtHospNum->setEnabled(false);
    showPerson(person.PatientName, person.HospitalNumber, person.Sex, person.Age);
    // The start of the name is what the account look-up searches for.
    c.txtAcctNum->setText(c.lblPatInfo[0]->text().left(4));
    // Here No only clears the box: the account is looked up when the box
    // changes, or when the pharmacist asks.
    const bool fringe = ui::MsgBox(kFringeQuestion, ui::vbYesNo, QStringLiteral("IMPORTANT")) == ui::vbYes;
    if (!isLoaded()) return true;
    // toggled comes only when the state really changes. When it does, chkFringe_Click empties the
    // account box and runs the look-up at once.
    c.chkFringe->setChecked(fringe);
    if (!isLoaded()) return true;
    grid().flexMSEntry()->setEnabled(true);
    c.discount->controls().txtDiscount->setEnabled(true);
    focusIfEnabled(c.txtAcctNum);
    focusIfEnabled(grid().flexMSEntry());
    // Set last, after every step that could stop the loading.
    isNewOPD = true;
    return true;
}

// ---- The account.

void frmEmployee::FringeQuestion() {
    const bool fringe = ui::MsgBox(kFringeQuestion, ui::vbYesNo, QStringLiteral("IMPORTANT")) == ui::vbYes;
    if (!isLoaded()) return;
    // A change of the box runs its own look-up (chkFringe_Click).
    c_->chkFringe->setChecked(fringe);
    // If the box was clear already, setChecked emits nothing, so the look-up has to be started
    // here. If it was ticked, chkFringe_Click has run by now, and this call searches with whatever
    // account that left in the box.
    if (!fringe && isLoaded()) cmdAcctNum_Click();
}

void frmEmployee::chkFringe_Click() {
    if (!c_) return;
    // The account belongs to the other kind, so it is emptied before the look-up; otherwise its
    // code would be used as the search text.
    c_->txtAcctNum->clear();
    c_->lblAccount[0]->clear();
    cmdAcctNum_Click();
}

void frmEmployee::cmdAcctNum_Click() {
    guarded("cmdAcctNum_Click", [this] {
        // The name letters left by loadPerson and a typed account code both arrive here. For a
        // fringe benefit the text always goes to the list; an employee's own account opens the
        // list only when the text is not an account code as it stands.
        const QString search = vb::Trim(c_->txtAcctNum->text());
        const bool fringe = c_->chkFringe->isChecked();
        const QString kind = fringe ? kFringeAccounts : kEmployeeAccounts;
        QString code;
        if (fringe)
            code = gCompanyList->ShowList(search, kind);
        else
            code = gCompanyAccount->Lookup(search, kind) ? search : gCompanyList->ShowList(search, kind);
        if (!c_) return;  // the screen closed while the list was open
        Controls& c = *c_;
        // Nothing was chosen from the list. Code and name are emptied together, so that a search
        // text is not left standing like an account.
        if (code.isEmpty()) {
            if (c.txtAcctNum->isEnabled()) {
                c.txtAcctNum->clear();
                c.lblAccount[0]->clear();
                focusIfEnabled(c.txtAcctNum);
            }
            return;
        }
        // The list hands back only a code, so the account is looked up again to fill
        // gCompanyAccount with the name and the date used below.
        if (!gCompanyAccount->Lookup(vb::Trim(code), kind)) {
            ui::MsgBox(kAccountNotFound, ui::vbExclamation);
            focusIfEnabled(c.txtAcctNum);
            return;
        }
        // Must come before showCredit, which takes the account from this box and not from
        // gCompanyAccount.
        c.txtAcctNum->setText(gCompanyAccount->AccountCode);
        c.lblAccount[0]->setText(QLatin1Char(' ') + gCompanyAccount->AccountName);
        c.lblAccount[1]->setText(QLatin1Char(' ') + gCompanyAccount->DateEmployed);
        // The credit figures of every account whenever the credit limit is
        // checked; otherwise only a fringe-benefit account's.
        if (fringe || gEmpCreditLimit || gClientName == QLatin1String("XEF")) showCredit(true);
        focusIfEnabled(grid().flexMSEntry());
    });
}

// With fill, reads both figures for the account in the box and keeps them as numbers beside the
// labels; without it, numbers and labels are reset together, so that neither outlives the account.
void frmEmployee::showCredit(bool fill) {
    Controls& c = *c_;
    if (!fill) {
        creditLimit_ = chargesThisYear_ = 0;
        c.lblCredit->clear();
        c.lblTotalCredit->clear();
        return;
    }
    const QString account = c.txtAcctNum->text();
    creditLimit_ = GetCompanyCreditLimit(account);
    chargesThisYear_ = GetChargesAccount(account);
    // The label gets formatted text, 1500 as "1500.00", while creditLimit_ keeps the unrounded
    // number for other code to use.
    c.lblCredit->setText(vb::Format(creditLimit_, kCreditFormat));
    c.lblTotalCredit->setText(vb::Format(chargesThisYear_, kCreditFormat));
}

void frmEmployee::creditLabelsShown(bool shown) {
    // Concerns only what is seen: creditLimit_ and chargesThisYear_ are kept whether or not the
    // labels are shown.
    for (QLabel* l : {c_->lblCreditLimit, c_->lblCredit, c_->lblCreditTotal, c_->lblTotalCredit})
        l->setVisible(shown);
}

// ---- Clearing.

void frmEmployee::ClearAll() {
    // Does nothing once the screen has closed, as every step below needs its controls.
    if (!c_) return;
    Controls& c = *c_;
    for (QLabel* l : c.lblPatInfo) l->clear();
    clearEntryLines();
    c.txtHospNum->clear();
    c.txtAcctNum->clear();
    const EntryDiscount::Controls& d = c.discount->controls();
    d.txtDiscount->setText(QStringLiteral("0"));
    // Reset together with the box. Were it left, the next employee's lines could be priced at the
    // old rate while the box shows 0.
    slipRate_ = 0;
    for (QLabel* l : {c.lblAccount[0], c.lblAccount[1], c.lblAccount[2], d.lblGross, d.lblDiscount, d.lblNet})
        l->clear();
    d.chkTypeA->setChecked(false);
    // Otherwise the next slip would be posted as one for an employee without a visit.
    isNewOPD = false;
    // The next employee is looked up by number again, and no credit figure
    // of this account is left for the next slip.
    c.txtHospNum->setEnabled(true);
    showCredit(false);
}
