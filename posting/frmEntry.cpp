/*
 * Runs the in-patient manual posting screen, from finding an admission to handing its charge to
 * the save and printing the slip. lookUp loads the admission into the shared gPatient, checks it,
 * and only then fills the labels and opens the grid. Those labels are working state as well as
 * display: priceLine reads the room mark-up from one, and printSlip and charge() read the slip
 * number and doctor back from the screen. A refused look-up must therefore put gPatient back to
 * match what is still shown. The controls live in c_, which is empty once they are destroyed.
 */
#include "posting/frmEntry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ControlEvents.h"
#include "core/mdlMain.h"
#include "core/mdlMainLookup.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainReports.h"
#include "core/mdlMainSettings.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/InPatientNumberFormat.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/EntryLookup.h"
#include "records/DispensingPrints.h"

using namespace mdlMain;
using namespace posting;

namespace {

// Sizes and positions are in twips, 1440 to the inch, and go through ui::twips or the placing
// helpers.
constexpr int kWidth = 11880;
// Ends just below the button row, whose lower edge is 7800 + 435 = 8235. The legend starts at
// 8330, outside this height, so Form_Load asks for kHeightWithLegend.
constexpr int kDesignHeight = 8280;

// `colour` is an OLE colour, with blue in the high byte and red in the low one: 0x800000 is dark
// blue and 0xFF is red. Changing a copy of the label's palette keeps its other colours.
void setTextColour(QLabel* label, quint32 colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ui::OleColor(colour));
    label->setPalette(p);
}

}  // namespace

// ---- Building.

void frmEntry::createControls(QWidget* w) {
    setCaption(QStringLiteral("Manual Posting ( IN-PATIENT )"));
    w->resize(ui::twips(kWidth), ui::twips(kDesignHeight));
    c_ = std::make_unique<Controls>();
    Controls& c = *c_;

    auto* patient = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame1"), 120, 60, 11640, 2400);
    captionLabel(patient, QStringLiteral("Label2"), QStringLiteral("Admission No."), 120, 330, 1250);
    c.txtFind = ui::makeControl<QLineEdit>(patient, QStringLiteral("txtFind"), 1400, 270, 1800, 315);
    c.cmdFind = ui::makeControl<QPushButton>(patient, QStringLiteral("cmdFind"), 3230, 270, 800, 315);
    c.cmdFind->setText(QStringLiteral("&Find"));
    captionLabel(patient, QStringLiteral("Label3"), QStringLiteral("Dr. Code"), 4200, 330, 780);
    c.txtDocCode = ui::makeControl<QLineEdit>(patient, QStringLiteral("txtDocCode"), 5000, 270, 1100, 315);
    c.cmdDocCode = ui::makeControl<QPushButton>(patient, QStringLiteral("cmdDocCode"), 6130, 270, 315, 315);
    c.cmdDocCode->setText(QStringLiteral("..."));
    c.lblExecPackage = captionLabel(patient, QStringLiteral("lblExecPackage"), QString(), 6600, 300, 2400);
    setTextColour(c.lblExecPackage, 0x800000);
    c.lblTeskari = captionLabel(patient, QStringLiteral("lblTeskari"), QStringLiteral("TESKARI  PATIENT"),
                                9100, 300, 2400);
    setTextColour(c.lblTeskari, 0xFF);
    c.lblSC = captionLabel(patient, QStringLiteral("lblSC"), QString(), 9100, 600, 2400);
    for (QLabel* hidden : {c.lblExecPackage, c.lblTeskari, c.lblSC}) hidden->hide();

    // The patient's particulars beside the captions of Label1.
    struct Info {
        // The label's place in lblPatInfo, not its order on the screen. Other methods use these
        // numbers directly: 5 is the charge slip, 6 the total, 3 the doctor. Renumbering one means
        // changing showPatient, RefreshTotals, slipLabel and printSlip too.
        int index;
        const char* caption;
        int left;
        int top;
        int width;
    };
    const Info infos[] = {
        {0, "Hospital No.", 120, 660, 2700}, {2, "Name", 120, 990, 2700},
        {1, "Station", 120, 1320, 2700},     {4, "Room No.", 120, 1650, 2700},
        {3, "Doctor", 120, 1980, 4500},      {5, "Charge Slip", 6100, 660, 4200},
        {7, "C/O", 6100, 990, 4200},         {8, "Age", 6100, 1320, 4200},
        {9, "Sex", 6100, 1650, 4200},        {6, "Total Charges", 6100, 1980, 4200},
    };
    for (const Info& i : infos) {
        // The caption is 1200 wide and the value starts 1280 after its left edge, leaving a gap of
        // 80. For Name that is a caption from 120 to 1320 and a value from 1400.
        captionLabel(patient, QStringLiteral("Label1(%1)").arg(i.index), QString::fromLatin1(i.caption),
                     i.left, i.top + 15, 1200);
        c.lblPatInfo[i.index] =
            valueLabel(patient, QStringLiteral("lblPatInfo(%1)").arg(i.index), i.left + 1280, i.top, i.width);
    }
    // The total is money: right-aligned, as every figure.
    c.lblPatInfo[6]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.lblRoomClass = valueLabel(patient, QStringLiteral("lblRoomClass"), 4300, 1650, 800);
    c.lblMarkUp = valueLabel(patient, QStringLiteral("lblMarkUp"), 5200, 1650, 700);
    c.lblRoomClass->hide();
    c.lblMarkUp->hide();

    c.fraList = ui::makeControl<QGroupBox>(w, QStringLiteral("fraList"), 120, 2520, 11640, 3900);
    c.fraList->setTitle(QStringLiteral("&List of Requests"));
    createEntryControls(w, c.fraList, ChargeLayout(ChargeScreen::InPatient), lines_);
    ui::placeTwips(grid().flexMSEntry(), 120, 240, 11400, 3540);
    grid().setUp();

    auto* previous = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame3"), 120, 6480, 8600, 1300);
    previous->setTitle(QStringLiteral("&Previous Orders"));
    c.flexMSHPrevious =
        ui::makeControl<ui::FlexGrid>(previous, QStringLiteral("flexMSHPrevious"), 120, 240, 8360, 960);
    // Hidden, yet charge() reads its state for every charge, so the control has to exist.
    c.chkDirectTransaction =
        ui::makeControl<QCheckBox>(w, QStringLiteral("chkDirectTransaction"), 8900, 6540, 2000, 300);
    c.chkDirectTransaction->setText(QStringLiteral("Direct Transaction"));
    c.chkDirectTransaction->hide();

    // These controls belong to the shell and are only given their places here.
    const auto& s = shell();
    ui::placeTwips(s.lblVIP, 9100, 960, 600, 255);
    ui::placeTwips(s.cmdPosted, 120, 7800, 2400, 435);
    ui::placeTwips(s.cmdClearRow, 2640, 7800, 1700, 435);
    ui::placeTwips(s.cmdPrintBarCode, 4460, 7800, 1455, 435);
    ui::placeTwips(s.cmdPrintSave, 7380, 7800, 1455, 435);
    ui::placeTwips(s.cmdSave, 8940, 7800, 1455, 435);
    ui::placeTwips(s.cmdClose, 10500, 7800, 1260, 435);

    createLegend(w, 120, 8330, 11640);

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
    // Fires for text set by code as well as typed text, so lookUp has to switch Find off after it
    // has written the number back.
    QObject::connect(c.txtFind, &QLineEdit::textChanged, this, [this] {
        if (c_) c_->cmdFind->setEnabled(true);
    });
    QObject::connect(c.cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    QObject::connect(c.cmdDocCode, &QPushButton::clicked, this, [this] { cmdDocCode_Click(); });
}

// From here c_ is null. RefreshTotals, ClearAll, PostedListNumber and charge() test for that;
// patientBox, doctorBox and slipLabel need the controls to be there.
void frmEntry::chargeControlsDestroyed() {
    c_.reset();
}

// ---- Loading.

void frmEntry::Form_Load() {
    guarded("Form_Load", [this] {
        Controls& c = *c_;
        isSaveDone = false;
        isPrintSaveDone = false;
        isPrintAfterSave = false;
        isFromPrintSave = false;
        if (gClientName == QLatin1String("NQBTZ")) c.chkDirectTransaction->hide();
        loadChargeScreen(kHeightWithLegend);
        // Entry stays shut until lookUp accepts an admission. The one handed over below is only
        // displayed and does not open the grid.
        grid().flexMSEntry()->setEnabled(false);

        // An admission handed over by the opener is shown, unchecked: the
        // look-up with its checks runs when the pharmacist asks for it.
        if (!PatientID.isEmpty() && gPatient->LoadInfo(PatientID)) {
            c.txtFind->setText(QLatin1Char(' ') + gPatient->AdmissionNumber);
            // The per-user number of client XEF shows without the blank.
            const QString slip = NextChargeSlip();
            showPatient(gClientName == QLatin1String("XEF") ? slip : QLatin1Char(' ') + slip);
        }
    });
}

// `chargeSlip` is shown exactly as passed, so the caller decides on the leading blank that the
// other values are given here.
void frmEntry::showPatient(const QString& chargeSlip) {
    Controls& c = *c_;
    const InPatientAdmission& p = *gPatient;
    // Listed by lblPatInfo index. Places 5 and 6 are empty fillers: the slip comes from the
    // caller, and the total belongs to RefreshTotals.
    const QString info[10] = {p.HospitalNumber,
                              p.StationID + QStringLiteral(" - ") + p.Station,
                              p.PatientName,
                              p.Doctor,
                              p.RoomNumber + QStringLiteral(" (") + p.StationID + QLatin1Char(')'),
                              QString(),
                              QString(),
                              p.Company,
                              p.Age,
                              p.Sex.left(1)};
    for (int i = 0; i < 10; ++i)
        if (i != 5 && i != 6) c.lblPatInfo[i]->setText(QLatin1Char(' ') + info[i]);
    c.lblPatInfo[5]->setText(chargeSlip);
}

// ---- The admission look-up.

frmEntry::Shown frmEntry::shown() const {
    // Holds what a look-up may overwrite before it is known to be accepted; restore is its
    // counterpart, and a value added to one must be added to the other.
    return {*gPatient, isECartCharge, gLocationID};
}

void frmEntry::restore(const Shown& s) {
    // Assigns the admission's fields into the existing gPatient object, so the pointer itself does
    // not change.
    static_cast<InPatientAdmission&>(*gPatient) = s.admission;
    isECartCharge = s.isECartCharge;
    gLocationID = s.location;
}

void frmEntry::cmdFind_Click() {
    // A refused look-up leaves the patient shown as he was: the record the
    // save reads goes back to him.
    const Shown before = shown();
    // Starts as false, so a look-up that ends in an error stopped by `guarded` is undone just like
    // a refused one.
    bool accepted = false;
    guarded("cmdFind_Click", [&] { accepted = lookUp(); });
    if (!accepted && isLoaded()) restore(before);
}

// Returns true only when the admission was accepted and shown. Each false return makes
// cmdFind_Click restore the earlier patient.
bool frmEntry::lookUp() {
    Controls& c = *c_;
    startPatientLookUp();
    if (!vb::IsNumeric(c.txtFind->text()))
        c.txtFind->setText(gInPatientNumberFormat->Normalize(c.txtFind->text(), 1));
    // Tested after normalizing, so a number that Normalize turns into nothing also ends here,
    // without a message.
    if (c.txtFind->text().isEmpty()) return false;
    // Overwrites gPatient before any check has run, which is why the caller keeps the earlier
    // state.
    if (!gPatient->LoadInfo(vb::Trim(c.txtFind->text()))) {
        ui::MsgBox(kAdmissionNotFound, ui::vbInformation);
        focusIfEnabled(c.txtFind);
        return false;
    }
    const QString admission = gPatient->AdmissionNumber;
    // The facts given as functions are queried only if CheckAdmission calls them; the plain values
    // come from the record just loaded.
    AdmissionFacts facts;
    facts.billedToday = [&] { return IsBillingDateToday(admission); };
    facts.lateChargesAllowed = [&] { return IsIPChargeAllowed(admission); };
    facts.billed = gPatient->Billed != vb::kEmptyDate;
    facts.cleared = [&] { return IsCleared(admission); };
    facts.chargeAllowed = [&] { return OkeyCharge(admission); };
    facts.eCartSwitch = [] { return GetPharmaSwitch(QStringLiteral("1")); };
    facts.patientName = gPatient->PatientName;
    facts.admissionNumber = admission;
    const CheckVerdict verdict = CheckAdmission(facts, checkDialogs());
    if (verdict == CheckVerdict::Refused) return false;
    if (verdict == CheckVerdict::AcceptedECart) isECartCharge = true;

    // Comes before the cash-basis branch, so that refusal is preceded by this notice too, while a
    // plain refusal has already returned.
    const bool patientsMed = IsPatientsMed(admission);
    if (patientsMed) ui::MsgBox(kPatientsMedNotice, ui::vbInformation, QStringLiteral("Message"));

    if (verdict == CheckVerdict::RefusedCashBasis) {
        // The number box no longer names the patient shown: nothing may be
        // entered or saved until a patient is found.
        c.txtFind->clear();
        grid().hideEditor(false);
        grid().flexMSEntry()->setEnabled(false);
        shell().cmdSave->setEnabled(false);
        shell().cmdPrintSave->setEnabled(false);
        focusIfEnabled(c.txtFind);
        return false;
    }

    c.txtFind->setText(QLatin1Char(' ') + admission);
    c.txtDocCode->setText(gPatient->DoctorID);
    showPatient(QLatin1Char(' ') + NextChargeSlip());
    // Sets the room mark-up before the grid opens, because priceLine takes it from the label.
    showPlan(admission);

    EntryGrid& g = grid();
    g.flexMSEntry()->setRow(1);
    g.flexMSEntry()->setCol(1);
    focusIfEnabled(g.flexMSEntry());
    g.hideEditor(false);
    // Must follow the setText on txtFind above, whose textChanged handler switches Find on again.
    c.cmdFind->setEnabled(false);
    isSaveDone = false;
    isPrintSaveDone = false;
    // Enabled before setFocus, since a disabled widget cannot take the focus and Form_Load left
    // the grid disabled.
    g.flexMSEntry()->setEnabled(true);
    g.flexMSEntry()->setFocus(Qt::OtherFocusReason);

    if (gIsTeskari) c.lblTeskari->setVisible(IsFoundationPatient(c.txtFind->text()));
    return true;
}

void frmEntry::showPlan(const QString& admission) {
    Controls& c = *c_;
    ShowExecutivePackage(c.lblExecPackage, admission);
    // Without socialized pricing the room labels are left untouched; createControls has already
    // hidden them.
    if (!gSocializePricing) return;
    struct RoomClass {
        QString markUp;
        QString roomClass;
    };
    // The optional separates an admission with no room class from one whose mark-up is merely
    // blank: the first hides both labels, the second shows them.
    const std::optional<RoomClass> room = detail::lookupAs(
        QStringLiteral("frmEntry.cmdFind_Click"),
        detail::call(QStringLiteral("Inventory..Pharma_GetRoomClassAndMarkUp"), {admission}),
        std::optional<RoomClass>(), [](const db::Recordset& rs) {
            return std::optional<RoomClass>(RoomClass{vb::NullText(rs.field(QStringLiteral("MarkUp"))),
                                                      detail::text(rs, QStringLiteral("RoomClass"))});
        });
    // An admission without a room class carries no mark-up: the labels of
    // the patient shown before must not price this one's lines.
    c.lblMarkUp->setText(room ? room->markUp : QString());
    c.lblRoomClass->setText(room ? room->roomClass : QString());
    c.lblMarkUp->setVisible(room.has_value());
    c.lblRoomClass->setVisible(room.has_value());
}

// ---- Previous orders.

void frmEntry::editingStarted() {
    const int row = grid().Row();
    // Rows count from 1, and a row past lineCount has no entry in lines_ to take a code from.
    if (row < 1 || row > lines_.lineCount()) return;
    LoadListProfile(c_->lblPatInfo[7]->text(), lines_.line(row).code, row);
}

void frmEntry::LoadListProfile(const QString& company, const QString& itemCode, int row) {
    // The orders shown depend only on the admission number in txtFind and on the item code.
    Q_UNUSED(company);
    Q_UNUSED(row);
    guarded("LoadListProfile",
            [&] { ShowPreviousOrders(*c_->flexMSHPrevious, c_->txtFind->text(), itemCode); });
}

// ---- Pricing and totals.

void frmEntry::priceLine(ChargeLine& line, const DrugRecord& drug) {
    const Controls& c = *c_;
    line.markUpIn = drug.Invent.MarkupIn;
    line.markUpOut = drug.Invent.MarkupOut;
    InPatientPricing rules;
    rules.socializePricing = gSocializePricing;
    // Read from the label's text whether or not it is visible; an empty label counts as 0.
    rules.roomMarkUp = vb::Val(c.lblMarkUp->text());
    rules.averageCostClient = gClientName == QLatin1String("JAV");
    rules.markUpGroup = gMarkUpGroup;
    rules.companyRateClient = gClientName == QLatin1String("KVLH");
    // These functions capture the controls and `drug` by reference, so `rules` must not outlive
    // this call.
    rules.patientHasNoCompany = [&] { return IsCompanyNameBlank(vb::Trim(c.txtFind->text())); };
    rules.foundation = gIsTeskari;
    rules.foundationPatient = [&] { return IsFoundationPatient(c.txtFind->text()); };
    rules.foundationPrice = [&] { return GetFoundationPrice(drug.DrugCode, QStringLiteral("20")); };
    const InPatientPrice price = PriceInPatient(rules, ItemPricesOf(drug));
    line.unitPrice = price.unitPrice;
    line.unitPriceTwoDecimals = price.unitPriceTwoDecimals;
    line.secondPrice = price.secondPrice;
    line.secondPriceTwoDecimals = price.secondPriceTwoDecimals;
}

void frmEntry::amountChanged(ChargeLine&) {
    // The changed line is not needed, as the total is asked for afresh through TotalCharges.
    RefreshTotals();
}

void frmEntry::RefreshTotals() {
    if (c_) c_->lblPatInfo[6]->setText(QLatin1Char(' ') + TotalCharges());
}

// ---- The doctor.

void frmEntry::showDoctor(const QString& doctorName) {
    // printSlip reads this label back, so the "DR." prefix is passed on to the slip's header as
    // well.
    c_->lblPatInfo[3]->setText(QStringLiteral(" DR. ") + doctorName);
}

QLineEdit* frmEntry::doctorBox() const {
    return c_->txtDocCode;
}

QString frmEntry::PostedListNumber() const {
    // Returned untrimmed: after an accepted look-up the text begins with a blank.
    return c_ ? c_->txtFind->text() : QString();
}

// ---- Clearing and the save's view.

void frmEntry::ClearAll() {
    if (!c_) return;
    Controls& c = *c_;
    for (QLabel* l : c.lblPatInfo) l->clear();
    c.txtDocCode->clear();
    // Emptied as well as hidden, because priceLine would still use a mark-up left in a hidden
    // label.
    for (QLabel* l : {c.lblRoomClass, c.lblMarkUp}) {
        l->clear();
        l->hide();
    }
    c.lblSC->clear();
    c.txtFind->clear();
    c.lblTeskari->hide();
    ShowExecutivePackage(c.lblExecPackage, QString());
    clearEntryLines();
}

QLineEdit* frmEntry::patientBox() const {
    return c_->txtFind;
}

QLabel* frmEntry::slipLabel() const {
    return c_->lblPatInfo[5];
}

// ---- Saving and the slip.

ManualCharge frmEntry::manualCharge(const QString& approver) const {
    // Patient fields come through charge(), so the doctor saved is the code now in txtDocCode,
    // which may differ from the admission's own.
    const Charge who = charge();
    ManualCharge m = sessionCharge(approver, who.directTransaction);
    m.hospitalNumber = who.hospitalNumber;
    m.patientId = who.admissionNumber;
    m.roomNumber = who.roomNumber;
    m.doctorCode = who.doctorCode;
    return m;
}

void frmEntry::printSlip() {
    const Controls& c = *c_;
    // Label texts are passed on as displayed, including any leading blank.
    auto info = [&c](int i) { return c.lblPatInfo[i]->text(); };
    records::SlipHeader h = records::InPatientSlipHeader(vb::Trim(c.txtFind->text()));
    h.name = info(2);
    h.hospitalNumber = info(0);
    if (gPatient) h.room = gPatient->RoomText();
    h.transType = QStringLiteral("Original Copy");
    h.slip = info(5);
    h.doctor = info(3);
    h.age = info(8);
    h.sex = info(9);
    // The slip prints what its reprint prints, from the same posted rows.
    records::TakePostedStationAndIssuer(h);
    PrintSlip(isBarCodePrint ? QStringLiteral("ChargeSlip_BarCode.rpt") : records::kChargeSlipFile,
              records::ChargeSlipValues(h), &gHospitalName);
}

// Joins two sources that may each be missing: without a patient the admission fields stay empty,
// and without controls only those fields are filled.
frmEntry::Charge frmEntry::charge() const {
    Charge out;
    if (gPatient) {
        out.admissionNumber = gPatient->AdmissionNumber;
        out.hospitalNumber = gPatient->HospitalNumber;
        out.roomNumber = gPatient->RoomNumber;
    }
    if (!c_) return out;
    out.doctorCode = c_->txtDocCode->text();
    // Trimming removes the display blank, so " 1024" and "1024" both give slip 1024.
    out.chargeSlip = vb::Trim(c_->lblPatInfo[5]->text());
    out.directTransaction = c_->chkDirectTransaction->isChecked();
    return out;
}
