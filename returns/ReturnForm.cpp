/*
 * Runs the screen on which medicines issued to a patient are given back or their posting adjusted,
 * for in-patients and out-patients alike. A look-up loads the session's patient record and tests
 * whether the account is open; showPatient then copies the identity into shown_ and starts an
 * empty entry. The pick methods and the quantity cell fill lines_, and save() posts them as a
 * credit memo when ReturnOrAdjustment is 1, else as an adjustment slip. postedNumber_, isSaved,
 * isPrintSave and isPrinted keep one entry from being posted twice. c_ is null once the window is
 * gone, hence the tests after dialogs.
 */
#include "returns/ReturnForm.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "core/ControlEvents.h"
#include "core/frmDeletePassword.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainReports.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/ChargeSlipPicker.h"
#include "platform/libraries/DispenserLookup.h"
#include "platform/libraries/DispenserPicker.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/InPatientNumberFormat.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/libraries/IssuedStock.h"
#include "platform/libraries/OutPatientNumberFormat.h"
#include "platform/libraries/OutPatientRecord.h"
#include "platform/libraries/PhysicianLookup.h"
#include "platform/libraries/PhysicianPicker.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/DispensingSave.h"
#include "posting/EntryGrid.h"
#include "posting/EntryLines.h"
#include "posting/EntryLookup.h"
#include "records/frmListDrugs.h"
#include "returns/Returns.h"

using namespace mdlMain;
using posting::num;

namespace returns {

namespace {

const QString kMessage = QStringLiteral("MESSAGE");
const QString kNotOpenForLateCharges = QStringLiteral(
    "The Patient's account is not open for Late Charges. Kindly coordinate with the KEMB Section!");
const QString kBillClosed = QStringLiteral("Patient bill is closed.  You are not allowed to enter charges.");
const QString kNotSaved = QStringLiteral("Not successfully saved. pls check the encoded data.");
const QString kAddDoctor = QStringLiteral("pls add requesting doctor..");
const QString kZeroValue =
    QStringLiteral("Please check the quantity or amount of the entered items. Some entries have zero value!");
// The critical and the information icon together, as the save's failure
// has always been shown.
constexpr int kNotSavedStyle = ui::vbCritical + ui::vbInformation;
// The number of detail labels, in-patient first. It has to agree with the two Detail lists in
// createControls and with the positions in labels_.
constexpr int kLabelCount[] = {9, 7};

// Turns a session object that was not created into an AppError naming it, which the click handlers
// report, where a plain dereference would crash. The caller gets a reference and owns nothing.
template <class T>
T& library(const std::unique_ptr<T>& object, const char* name) {
    if (!object) throw AppError(QString(), QStringLiteral("%1 is not connected.").arg(QLatin1String(name)));
    return *object;
}

QPushButton* pictureButton(QWidget* parent, const QString& name, QStyle::StandardPixmap picture, int left,
                           int top, int width, int height) {
    auto* b = ui::makeControl<QPushButton>(parent, name, left, top, width, height);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setAutoDefault(false);
    return b;
}

QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                 int height) {
    auto* f = ui::makeControl<QGroupBox>(parent, name, left, top, width, height);
    f->setTitle(caption);
    return f;
}

}  // namespace

// Pointers to the window's widgets, which the struct does not own. screenControlsDestroyed drops
// the whole struct, so a null c_ tells every later handler that the window is gone.
struct ReturnForm::Controls {
    QLineEdit* txtFind = nullptr;
    QPushButton* cmdFind = nullptr;
    QList<QLabel*> lblPatInfo;
    QLineEdit* txtDocCode = nullptr;
    QPushButton* cmdDocCode = nullptr;
    QLineEdit* txtIssued = nullptr;
    QPushButton* cmdIssued = nullptr;
    QLabel* lblIssued = nullptr;
    QLineEdit* txtRemarks = nullptr;
};

// labels_ translates a detail into its label position, because the out-patient screen has no
// station and no room. The total, for example, is label 6 for in-patients and label 4 for
// out-patients; -1 marks a detail the screen lacks, for which patInfo gives null.
ReturnForm::ReturnForm(ReturnScreen screen)
    : EntryForm(screen == ReturnScreen::InPatient ? posting::PatientKind::InPatient
                                                  : posting::PatientKind::OutPatient,
                // No price is changed on these screens.
                -1),
      screen_(screen),
      labels_(screen == ReturnScreen::InPatient ? LabelIndex{0, 1, 2, 3, 4, 5, 6, 7, 8}
                                                : LabelIndex{0, -1, 1, 2, -1, 3, 4, 5, 6}),
      lines_(MakeReturnLines()) {}

ReturnForm::~ReturnForm() = default;

// Gives "form.handler" as an error's source. Most handlers use it only when the error has no
// source yet, so that a more exact one set deeper down is kept.
QString ReturnForm::handlerSource(const char* handler) const {
    return formName() + QLatin1Char('.') + QLatin1String(handler);
}

// ---- The window.

void ReturnForm::createControls(QWidget* w) {
    const bool in = inPatient();
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(11760), ui::twips(8520));
    c_ = std::make_unique<Controls>();
    Controls& c = *c_;

    // ---- The patient's details.
    QGroupBox* fraPatient =
        frame(w, QStringLiteral("Frame1"),
              in ? QStringLiteral("Patient Information") : QStringLiteral("&Patient Information"), 120, 60,
              11520, 2100);
    auto* findCaption = ui::makeControl<QLabel>(fraPatient, QStringLiteral("lblFind"), 240, 330, 1500, 315);
    findCaption->setText(in ? QStringLiteral("&Admission No.") : QStringLiteral("&OPD No."));
    c.txtFind = ui::makeControl<QLineEdit>(fraPatient, QStringLiteral("txtFind"), 1740, 300, 2100, 360);
    findCaption->setBuddy(c.txtFind);
    c.cmdFind = pictureButton(fraPatient, QStringLiteral("cmdFind"), QStyle::SP_FileDialogContentsView, 3900,
                              270, 480, 420);
    c.cmdFind->setToolTip(QStringLiteral("Find"));

    // Caption, left, top, caption width, value width, in the order of the
    // design's label arrays.
    struct Detail {
        const char* caption;
        int left, top, captionWidth, valueWidth;
    };
    // The position in the list becomes the label's index, so the order must match labels_. A row
    // put in between would shift every later detail, and the rule on label 5 in lblPatInfo_Change
    // would fall on another one.
    const QList<Detail> details = in ? QList<Detail>{{"Hospital No.", 4560, 330, 1260, 1800},
                                                     {"Station", 240, 780, 1260, 3300},
                                                     {"Name", 240, 1200, 1260, 4800},
                                                     {"Doctor", 240, 1620, 1260, 3300},
                                                     {"Room No.", 4920, 780, 1020, 2400},
                                                     {"Credit Memo", 8460, 330, 1260, 1620},
                                                     {"Total Charges", 8460, 1620, 1260, 1620},
                                                     {"Age", 6600, 1200, 600, 800},
                                                     {"Sex", 8460, 1200, 600, 700}}
                                     : QList<Detail>{{"Hospital No.", 4560, 330, 1260, 1800},
                                                     {"Name", 240, 780, 1260, 4800},
                                                     {"Doctor", 240, 1200, 1260, 3300},
                                                     {"Credit Memo", 8460, 330, 1260, 1620},
                                                     {"Total ", 8460, 1620, 1260, 1620},
                                                     {"Age", 6600, 780, 600, 800},
                                                     {"Sex", 8460, 780, 600, 700}};
    for (int i = 0; i < details.size(); ++i) {
        const Detail& d = details.at(i);
        auto* caption = ui::makeControl<QLabel>(fraPatient, QStringLiteral("Label1(%1)").arg(i), d.left,
                                                d.top, d.captionWidth, 315);
        caption->setText(QLatin1String(d.caption));
        auto* value = ui::makeControl<QLabel>(fraPatient, QStringLiteral("lblPatInfo(%1)").arg(i),
                                              d.left + d.captionWidth, d.top, d.valueWidth, 315);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        c.lblPatInfo << value;
    }
    // The total is money: right-aligned, as every figure.
    c.lblPatInfo.at(labels_.total)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The doctor's code beside the doctor's name.
    const Detail& doctor = details.at(labels_.doctor);
    // Worked out from the doctor's row: 240 + 1260 + 3300 + 60 puts the code box at 4860 on both
    // screens, and its button 1140 further, at 6000.
    const int doctorLeft = doctor.left + doctor.captionWidth + doctor.valueWidth + 60;
    c.txtDocCode = ui::makeControl<QLineEdit>(fraPatient, QStringLiteral("txtDocCode"), doctorLeft,
                                              doctor.top - 30, 1080, 360);
    c.cmdDocCode = pictureButton(fraPatient, QStringLiteral("cmdDocCode"), QStyle::SP_FileDialogContentsView,
                                 doctorLeft + 1140, doctor.top - 60, 480, 420);
    c.cmdDocCode->setToolTip(QStringLiteral("Find Doctor"));

    // ---- Who received the medicines, and why they came back.
    QGroupBox* fraReceived =
        frame(w, QStringLiteral("Frame2"), QStringLiteral("&Received by"), 120, 2220, 5700, 780);
    c.txtIssued = ui::makeControl<QLineEdit>(fraReceived, QStringLiteral("txtIssued"), 120, 300, 1200, 360);
    c.cmdIssued =
        ui::makeControl<QPushButton>(fraReceived, QStringLiteral("cmdIssued"), 1380, 270, 1140, 420);
    c.cmdIssued->setText(QStringLiteral("Find Name"));
    c.cmdIssued->setAutoDefault(false);
    c.lblIssued = ui::makeControl<QLabel>(fraReceived, QStringLiteral("lblIssued"), 2580, 330, 3000, 315);
    QGroupBox* fraRemarks =
        frame(w, QStringLiteral("Frame3"), QStringLiteral("REASON / REMARKS"), 5940, 2220, 5700, 780);
    c.txtRemarks = ui::makeControl<QLineEdit>(fraRemarks, QStringLiteral("txtRemarks"), 120, 300, 5460, 360);

    // ---- The lines.
    QGroupBox* fraList =
        frame(w, QStringLiteral("fraList"), QStringLiteral("&List of Requests"), 120, 3060, 11520, 4560);
    createEntryControls(w, fraList, ReturnLayout(screen_), lines_);
    ui::placeTwips(grid().flexMSEntry(), 120, 270, 11280, 4170);
    grid().setUp();
    // The width is worked out from the grid's own width, so the grid must have been placed before
    // this.
    grid().flexMSEntry()->setColWidth(12,
                                      grid().layout().columns.at(12).width.of(grid().flexMSEntry()->Width()));
    grid().flexMSEntry()->setTextMatrix(0, 12, QStringLiteral("Orig Amount"));

    // ---- The buttons of the shell, as these screens show them.
    const auto& s = shell();
    struct Button {
        QPushButton* button;
        const char* caption;
        QStyle::StandardPixmap picture;
    };
    const Button buttons[] = {
        {s.cmdPosted, "&List of Posted Medicines", QStyle::SP_FileDialogDetailedView},
        {s.cmdClearRow, "Cancel Request", QStyle::SP_DialogDiscardButton},
        {s.cmdPrintSave, "Print/Save Entry", QStyle::SP_DialogApplyButton},
        {s.cmdSave, "Save Entry", QStyle::SP_DialogSaveButton},
        {s.cmdClose, "Close this Window", QStyle::SP_DialogCloseButton},
    };
    // Five buttons of 2220, each 2325 after the last, start at 120, 2445, 4770, 7095 and 9420. The
    // row ends at 11640, in line with the right edge of the frames (120 + 11520); a sixth button
    // would not fit.
    int left = 120;
    for (const Button& b : buttons) {
        b.button->setText(QLatin1String(b.caption));
        b.button->setIcon(w->style()->standardIcon(b.picture));
        b.button->setAutoDefault(false);
        ui::placeTwips(b.button, left, 7740, 2220, 600);
        left += 2325;
    }
    // Nothing of the charge screens' bar codes and VIP marks here.
    s.cmdPrintBarCode->hide();
    s.timerB->stop();

    // ---- Events.
    QObject::connect(c.cmdFind, &QPushButton::clicked, w, [this] { cmdFind_Click(); });
    QObject::connect(c.cmdDocCode, &QPushButton::clicked, w, [this] { cmdDocCode_Click(); });
    QObject::connect(c.cmdIssued, &QPushButton::clicked, w, [this] { cmdIssued_Click(); });
    // showPatient switches Find off once an admission is shown, and any change of the number
    // switches it on again. Setting the text from code fires this too, so code that wants Find off
    // must do so after setText.
    if (in)
        QObject::connect(c.txtFind, &QLineEdit::textChanged, w, [this] {
            if (c_) c_->cmdFind->setEnabled(true);
        });
    controlevents::on(c.txtFind, [this, in](QEvent* e) {
        // Only the out-patient box searches on a double click; in the in-patient box the event is
        // left to the line edit.
        if (e->type() == QEvent::MouseButtonDblClick && !in) {
            cmdFind_Click();
            return true;
        }
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (controlevents::isEnter(k)) {
            cmdFind_Click();
            return true;
        }
        // Esc that did not close the screen (the user kept it open).
        if (k->key() == Qt::Key_Escape && in) {
            if (c_) shell().cmdClose->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // Letters go in as capitals: "a" is inserted as "A" and the key ends here. A digit equals
        // its own upper case and passes on unchanged, as do combinations with Ctrl or Alt, so
        // shortcuts such as paste keep working.
        const QString typed = k->text();
        if (!typed.isEmpty() && typed.at(0).isPrint() && typed != typed.toUpper() &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            c_->txtFind->insert(typed.toUpper());
            return true;
        }
        return false;
    });
    controlevents::onKeyDown(c.txtDocCode, [this](QKeyEvent* k) {
        if (!controlevents::isEnter(k)) return false;
        cmdDocCode_Click();
        return true;
    });
    // Enter in the received-by box looks the code up as Find Name does, as
    // the doctor's box does its own.
    controlevents::onKeyDown(c.txtIssued, [this](QKeyEvent* k) {
        if (!controlevents::isEnter(k)) return false;
        cmdIssued_Click();
        return true;
    });
}

void ReturnForm::screenControlsDestroyed() {
    c_.reset();
}

void ReturnForm::Form_Load() {
    // The value 1 means returned medicines, posted as a credit memo; any other value means an
    // adjustment. It must be set before the form loads, as the caption is made here.
    const bool memo = ReturnOrAdjustment == 1;
    setCaption(
        (memo ? QStringLiteral("Post Returned Medicines ") : QStringLiteral("Adjust Posted Medicines ")) +
        (inPatient() ? QStringLiteral("( IN-PATIENT )") : QStringLiteral("( OUT-PATIENT )")));
    // The grid stays closed until showPatient opens it, so no line can be entered without a
    // patient.
    grid().flexMSEntry()->setEnabled(false);
    grid().marks = posting::EntryGrid::Marks{};
    isSaved = isPrintSave = isPrinted = false;
    shown_ = Shown{};
    postedNumber_.clear();
    for (QPushButton* b : {shell().cmdPrintSave, shell().cmdSave, shell().cmdClearRow}) b->setEnabled(false);
}

// ---- The details.

QLabel* ReturnForm::patInfo(int index) const {
    // Gives null for a detail the screen lacks (-1), for an index out of range and after the
    // window is gone. Through this, patInfoText answers an empty text and setPatInfo does nothing,
    // and callers need no test of their own.
    return c_ && index >= 0 && index < c_->lblPatInfo.size() ? c_->lblPatInfo.at(index) : nullptr;
}

QString ReturnForm::patInfoText(int index) const {
    const QLabel* l = patInfo(index);
    return l ? l->text() : QString();
}

void ReturnForm::setPatInfo(int index, const QString& text) {
    QLabel* l = patInfo(index);
    // An unchanged text does not count as a change. Writing the same number again therefore leaves
    // the editor and the save buttons alone.
    if (!l || l->text() == text) return;
    l->setText(text);
    lblPatInfo_Change(index);
}

// A new document number (in-patient) or a new age (out-patient) means the
// lines on screen are no longer the entry being made.
void ReturnForm::lblPatInfo_Change(int index) {
    if (index != 5 || !c_) return;
    if (!inPatient()) {
        // For an out-patient each line is emptied except for its charge slip, so the items have to
        // be picked again from the slips already chosen. The in-patient lines are not touched
        // here.
        for (ReturnLine& l : lines_.lines()) {
            const QString slip = l.chargeSlip;
            l = ReturnLine{};
            l.chargeSlip = slip;
        }
        grid().refresh();
    }
    grid().txtEntry()->clear();
    shell().cmdPrintSave->setEnabled(false);
    shell().cmdSave->setEnabled(false);
    grid().hideEditor(false);
}

// Goes through setPatInfo, so emptying a filled label 5 also sets off lblPatInfo_Change, which
// disables the save buttons.
void ReturnForm::clearDetails(const QList<int>& keep) {
    for (int i = 0; i < kLabelCount[inPatient() ? 0 : 1]; ++i)
        if (!keep.contains(i)) setPatInfo(i, QString());
}

// The patient shown comes before the number box: once a look-up has succeeded, typing another
// number does not move the lines being entered to another patient. The box counts only while no
// patient is shown.
QString ReturnForm::patientId() const {
    if (shown_.valid) return shown_.id;
    return c_ ? vb::Trim(c_->txtFind->text()) : QString();
}

// Null once a document has been posted, so that the next free number is not written over the
// posted one.
QLabel* ReturnForm::nextNumberLabel() const {
    return c_ && postedNumber_.isEmpty() ? patInfo(labels_.number) : nullptr;
}

// The number is provisional. Posting settles the final one, and save() then puts that into the
// label.
QString ReturnForm::nextNumber() {
    DrugRecord& drug = library(gDrug, "DrugCatalogLib.DrugCatalog").Drug;
    return ReturnOrAdjustment == 1 ? drug.Chargeslip.CurrentCreditMemo()
                                   : drug.Chargeslip.CurrentAdjustmentSlip();
}

QString ReturnForm::currentNumber() const {
    return vb::Trim(patInfoText(labels_.number));
}

// ---- The patient look-up.

void ReturnForm::cmdFind_Click() {
    if (!c_) return;
    try {
        // A look-up leaves its patient in the session's record and answers true only when that
        // patient may be shown; showPatient takes everything from that record.
        const bool found = inPatient() ? lookUpInPatient() : lookUpOutPatient();
        if (found) showPatient();
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("cmdFind_Click")) : e);
    }
}

// The tests run from the discharge to the clearance, and the first that fails ends the look-up.
// LoadInfo has by then replaced the session's record, so a refusal must either restore the patient
// shown (refuseLookUp) or give that patient up (dropShownPatient).
bool ReturnForm::lookUpInPatient() {
    Controls& c = *c_;
    // A number that is already numeric is used as typed; any other text is first brought into the
    // hospital's format. If nothing remains, the look-up ends without a message.
    if (!vb::IsNumeric(c.txtFind->text()))
        c.txtFind->setText(gInPatientNumberFormat->Normalize(c.txtFind->text(), 1));
    if (c.txtFind->text().isEmpty()) return false;
    InPatientRecord& p = library(gPatient, "InPatientLib.InPatientRecord");
    if (!p.LoadInfo(vb::Trim(c.txtFind->text()))) {
        // The record still holds the patient shown.
        ui::MsgBox(QStringLiteral("Patient number not found!"), ui::vbInformation);
        if (c_) c_->txtFind->setFocus();
        return false;
    }
    const QString number = vb::Trim(c.txtFind->text());
    // A discharged patient passes only if charges are still allowed for the admission.
    if (IsDischarged(number) && !IsIPChargeAllowed(number)) {
        ui::MsgBox(kNotOpenForLateCharges, ui::vbInformation, kMessage);
        refuseLookUp();
        return false;
    }
    if (IsBillingDateToday(p.AdmissionNumber)) {
        ui::MsgBox(
            QStringLiteral("Patient's bill has been closed today.  Please verify with Billing section."),
            ui::vbInformation, kMessage);
        refuseLookUp();
        return false;
    }
    // The date 01/01/1900 stands for not billed. When a supervisor approves a billed patient, the
    // method answers true inside this block, so the clearance test below is not asked.
    if (p.Billed != QLatin1String("01/01/1900")) {
        // A billed patient: a supervisor may let the return through.
        if (!frmDeletePassword::Ask(frmDeletePassword::Purpose::BilledPatient)) {
            ui::MsgBox(kBillClosed, ui::vbInformation, kMessage);
            refuseLookUp();
            return false;
        }
        if (!c_) return false;
        grid().txtEntry()->clear();
        clearDetails({labels_.total});
        return true;
    }
    // Unlike the refusals above, this one does not go back to the earlier patient: the details are
    // emptied and the screen is left without one.
    if (IsCleared(p.AdmissionNumber)) {
        ui::MsgBox(QStringLiteral("The Patient is already cleared.  Please verify with Billing section."),
                   ui::vbInformation, kMessage);
        if (!c_) return false;
        grid().txtEntry()->clear();
        clearDetails({labels_.total});
        dropShownPatient();
        return false;
    }
    return true;
}

bool ReturnForm::lookUpOutPatient() {
    Controls& c = *c_;
    OutPatientRecord& p = library(gOPDPatient, "OutPatientLib.OutPatientRecord");
    const QString typed = c.txtFind->text();
    // The text is tried as typed first and formatted only if that finds nothing. The search is
    // then made with the number settled on, which is also the one the bill tests below use.
    const QString number = p.Search(typed) ? typed : gOutPatientNumberFormat->Format(typed);
    if (number.isEmpty()) return false;
    if (!p.Search(number)) {
        ui::MsgBox(QStringLiteral("Hospital Number not found."), ui::vbExclamation);
        if (!c_) return false;
        grid().flexMSEntry()->setEnabled(false);
        if (c_->txtFind->isEnabled()) c_->txtFind->setFocus();
        return false;
    }
    // A visit whose hospital number equals its account number skips this test. Any other must have
    // been admitted today or be opened for late charges.
    if (p.HospitalNumber != p.AccountNumber && !IsOPDAdmittedToday(number) && !HasOPLateCharges(number)) {
        ui::MsgBox(kNotOpenForLateCharges, ui::vbInformation, kMessage);
        refuseLookUp();
        return false;
    }
    if (IsOPBillClosed(number)) {
        ui::MsgBox(kBillClosed, ui::vbInformation, kMessage);
        if (!c_) return false;
        c_->txtFind->clear();
        c_->txtDocCode->clear();
        // The document number and the total are not in this list and keep their text;
        // dropShownPatient closes the grid and the save buttons.
        for (int i : {labels_.hospitalNumber, labels_.name, labels_.doctor, labels_.age, labels_.sex})
            setPatInfo(i, QString());
        dropShownPatient();
        if (c_->txtFind->isEnabled()) c_->txtFind->setFocus();
        return false;
    }
    return true;
}

// A refused look-up leaves the patient shown as it was: the session's
// record and the number box go back to that patient.
void ReturnForm::refuseLookUp() {
    // With no patient shown there is nothing to go back to, and the number box keeps what was
    // typed.
    if (!shown_.valid || !c_) return;
    c_->txtFind->setText(QLatin1Char(' ') + shown_.id);
    if (inPatient()) {
        library(gPatient, "InPatientLib.InPatientRecord").LoadInfo(shown_.id);
        // After setText, which has just switched the button on through textChanged.
        c_->cmdFind->setEnabled(false);
    } else {
        library(gOPDPatient, "OutPatientLib.OutPatientRecord").Search(shown_.id);
    }
}

// A refusal that empties the details leaves no patient: nothing can be
// entered or saved until a look-up succeeds.
void ReturnForm::dropShownPatient() {
    // With shown_ no longer valid save() collects no lines, and patientId falls back to the number
    // box.
    shown_ = Shown{};
    postedNumber_.clear();
    grid().hideEditor(false);
    grid().flexMSEntry()->setEnabled(false);
    shell().cmdSave->setEnabled(false);
    shell().cmdPrintSave->setEnabled(false);
}

void ReturnForm::showPatient() {
    if (!c_) return;
    Controls& c = *c_;
    const LabelIndex& x = labels_;
    const bool memo = ReturnOrAdjustment == 1;
    DrugRecord& drug = library(gDrug, "DrugCatalogLib.DrugCatalog").Drug;
    if (inPatient()) {
        // Used without library(), because the look-up that led here has already gone through it
        // and found the record connected.
        const InPatientRecord& p = *gPatient;
        c.txtFind->setText(QLatin1Char(' ') + p.AdmissionNumber);
        setPatInfo(x.hospitalNumber, QLatin1Char(' ') + p.HospitalNumber);
        setPatInfo(x.station, QLatin1Char(' ') + p.StationID + QStringLiteral(" - ") + p.Station);
        setPatInfo(x.name, QLatin1Char(' ') + p.PatientName);
        setPatInfo(x.doctor, QLatin1Char(' ') + p.Doctor);
        setPatInfo(x.room, QLatin1Char(' ') + p.RoomText());
        setPatInfo(x.age, QLatin1Char(' ') + p.Age);
        setPatInfo(x.sex, QLatin1Char(' ') + p.Sex.left(1));
        setPatInfo(x.number, QLatin1Char(' ') + (memo ? drug.Chargeslip.CurrentCreditMemo()
                                                      : drug.Chargeslip.CurrentAdjustmentSlip()));
        c.txtDocCode->setText(QLatin1Char(' ') + p.DoctorID);
        // Must follow the setText above, whose change signal enables the button.
        c.cmdFind->setEnabled(false);
        // A copy of the identity, because a later look-up loads another patient into the session's
        // record. Saving, picking and printing use this copy, so they stay with the patient on
        // screen.
        shown_ = Shown{true, p.AdmissionNumber, p.HospitalNumber, p.RoomNumber};
    } else {
        const OutPatientRecord& p = *gOPDPatient;
        c.txtFind->setText(QLatin1Char(' ') + p.OPDNumber);
        setPatInfo(x.hospitalNumber, QLatin1Char(' ') + p.HospitalNumber);
        setPatInfo(x.name, QLatin1Char(' ') + p.PatientName);
        setPatInfo(x.doctor, QLatin1Char(' ') + p.Doctor);
        setPatInfo(x.age, QLatin1Char(' ') + p.Age);
        setPatInfo(x.sex, QLatin1Char(' ') + p.Sex.left(1));
        setPatInfo(x.number, QLatin1Char(' ') + (memo ? drug.Chargeslip.CurrentCreditMemo()
                                                      : drug.Chargeslip.CurrentAdjustmentSlip()));
        c.txtDocCode->setText(p.DoctorCode);
        shown_ = Shown{true, p.OPDNumber, p.HospitalNumber, QString()};
    }
    ui::FlexGrid* g = grid().flexMSEntry();
    g->setEnabled(true);
    // Each successful look-up begins a new entry: the lines go, the total is worked out again, and
    // the flags and posted number below are reset. Without that reset save() would take the new
    // entry for one already posted.
    clearEntryLines();
    RefreshTotals();
    g->setRow(1);
    g->setCol(1);
    grid().marks = posting::EntryGrid::Marks{};
    g->setFocus(Qt::OtherFocusReason);
    isSaved = isPrinted = false;
    postedNumber_.clear();
}

// ---- The doctor and the receiver.

void ReturnForm::cmdDocCode_Click() {
    if (!c_) return;
    try {
        // DoctorLookup works on this screen only through these members. The callbacks test the
        // window and the grid when they are called, since the grid is disabled while no patient is
        // shown and the lookup may outlast the window.
        posting::DoctorControls d;
        d.txtDocCode = c_->txtDocCode;
        d.showDoctor = [this](const QString& name) {
            setPatInfo(labels_.doctor, QStringLiteral(" DR. ") + name);
        };
        d.focusGrid = [this] {
            if (c_ && grid().flexMSEntry()->isEnabled()) grid().flexMSEntry()->setFocus(Qt::OtherFocusReason);
        };
        posting::DoctorLookup(d);
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("cmdDocCode_Click")) : e);
    }
}

void ReturnForm::cmdIssued_Click() {
    if (!c_) return;
    try {
        DispenserLookup& staff = library(gDispensers, "DispenserLib.DispenserLookup");
        const QString typed = vb::Trim(c_->txtIssued->text());
        // A number is searched directly and, if unknown, the whole list is offered. Any other text
        // goes to the list as its starting text.
        const bool numeric = vb::IsNumeric(typed);
        // A code is looked up by its number's plain text ("0102" is 102).
        bool found = numeric && staff.Search(vb::CStr(vb::Val(typed)));
        if (!found) {
            DispenserPicker& picker = library(gDispenserList, "DispenserPickerLib.DispenserPicker");
            const QString chosen = numeric ? picker.ShowList() : picker.ShowList(typed);
            // Only a number above 0 is a staff member chosen.
            found = vb::IsNumeric(chosen) && vb::Val(chosen) > 0 && staff.Search(chosen);
        }
        if (!c_) return;
        // Nobody chosen: the box keeps what was typed and the name beside it is not changed.
        if (!found) {
            c_->txtIssued->setFocus();
            return;
        }
        c_->txtIssued->setText(staff.Code);
        c_->lblIssued->setText(staff.DispenserName);
        // Finding the receiver is a point at which saving may open: CanSave decides for both
        // buttons, and the focus moves to Print/Save so that Enter can finish the entry.
        const bool canSave = CanSave();
        shell().cmdPrintSave->setEnabled(canSave);
        shell().cmdSave->setEnabled(canSave);
        if (canSave) shell().cmdPrintSave->setFocus(Qt::OtherFocusReason);
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("cmdIssued_Click")) : e);
    }
}

QString ReturnForm::PostedListNumber() const {
    return c_ ? c_->txtFind->text() : QString();
}

// ---- Reset.

void ReturnForm::ClearAll() {
    if (!c_) return;
    // Blanking the labels comes first, because a change of label 5 sets off lblPatInfo_Change,
    // which works on the lines and the editor that are cleared afterwards.
    for (int i = 0; i < kLabelCount[inPatient() ? 0 : 1]; ++i) setPatInfo(i, QString());
    if (!c_) return;
    clearEntryLines();
    c_->cmdFind->setEnabled(true);
    c_->txtFind->clear();
    c_->txtDocCode->clear();
    c_->txtRemarks->clear();
    c_->txtFind->setEnabled(true);
    shell().cmdPrintSave->setEnabled(false);
    shell().cmdSave->setEnabled(false);
    grid().hideEditor(false);
    // From here no patient is shown. isSaved and isPrinted are left as they are; the next
    // showPatient resets them.
    shown_ = Shown{};
    postedNumber_.clear();
    if (c_->txtFind->isEnabled() && (!inPatient() || c_->txtFind->isVisible())) c_->txtFind->setFocus();
}

// ---- Line entry.

int ReturnForm::DrugPosition(const QString& code, const QString& chargeSlip) const {
    return returns::DrugPosition(lines_, code, chargeSlip);
}

QString ReturnForm::TotalCharges() const {
    return posting::TotalCharges(lines_.lines());
}

bool ReturnForm::InvalidRow() const {
    return returns::InvalidRow(lines_);
}

void ReturnForm::RefreshTotals() {
    setPatInfo(labels_.total, QLatin1Char(' ') + TotalCharges());
}

void ReturnForm::txtEntry_DblClick() {
    posting::EntryGrid& g = grid();
    // Column 4 is the quantity, typed by hand and checked here. A double click in any other column
    // opens the pick for it.
    if (g.Col() != 4) {
        cmdEntry_Click();
        return;
    }
    ReturnLine& l = lines_.line(g.Row());
    const QString text = g.txtEntry()->text();
    const double typed = vb::Val(text);
    // The typed quantity is held against what was issued on this line. A refusal returns before
    // the line is changed, and the editor stays open with the text.
    switch (CheckReturnQuantity(screen_, num(l.qtyIssued), typed)) {
        case QuantityCheck::MoreThanIssued:
            ui::MsgBox(kMoreThanIssued, ui::vbExclamation);
            return;
        case QuantityCheck::ZeroNotAllowed:
            ui::MsgBox(kZeroNotAllowed, ui::vbExclamation);
            return;
        case QuantityCheck::Accepted:
            break;
    }
    // A blank cell is stored as no figure rather than as 0, although Val reads it as 0 for the
    // amount.
    l.quantity = vb::Trim(text).isEmpty() ? posting::Figure() : posting::Figure(typed);
    // The amount follows from the quantity and the line's unit amount, which pickItem has set. The
    // total is refreshed after it, as it is added up from the lines.
    l.amount = ReturnAmount(typed, num(l.unitAmount));
    l.origAmount = l.amount;
    RefreshTotals();
    g.cellDone();
}

void ReturnForm::cmdEntry_Click() {
    posting::EntryGrid& g = grid();
    // Read before the pick, which may open a list, so that the result goes to the cell the pick
    // was started from.
    const int row = g.Row(), col = g.Col();
    bool picked = false;
    try {
        // Column 1 picks the medicine. Column 0 picks the charge slip, on the out-patient screen
        // only; there the slip is chosen for the line and the medicine may then be picked from it.
        if (col == 1)
            picked = pickItem(row);
        else if (col == 0 && !inPatient())
            picked = pickChargeSlip(row);
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("cmdEntry_Click")) : e);
        return;
    }
    if (!c_) return;
    QLineEdit* editor = g.txtEntry();
    ReturnLine& l = lines_.line(row);
    // Written to the line even when the pick was refused, so the grid shows what the editor holds.
    // pickChargeSlip relies on this: it resets the line, and the slip reaches it only here.
    if (col == 1) l.code = editor->text();
    if (col == 0) l.chargeSlip = editor->text();
    g.refresh();
    // An empty or refused pick keeps the user in the cell; only an accepted one clears the editor
    // and lets cellDone end the cell.
    if (editor->text().isEmpty() || !picked) {
        editor->setFocus();
        return;
    }
    editor->clear();
    g.cellDone();
}

// Binds a line to one medicine of one charge slip. A code with no issued quantity, or a line
// without a slip, goes through a list first; then come the test for a duplicate, the location, and
// the catalogue search. The line's details are filled in only after all of these have passed, and
// false means refused or nothing chosen.
bool ReturnForm::pickItem(int row) {
    posting::EntryGrid& g = grid();
    QLineEdit* editor = g.txtEntry();
    DrugRecord& drug = library(gDrug, "DrugCatalogLib.DrugCatalog").Drug;
    IssuedStock& issued = library(gIssuedMeds, "IssuedStockLib.IssuedStock");
    ReturnLine& l = lines_.line(row);
    const QString patient = patientId();
    const QString name = vb::Trim(patInfoText(labels_.name));
    QString code = vb::Trim(editor->text());
    // The line's own slip: a line picked before finds itself below.  A code
    // without a slip of its own (left by a refused pick) is picked again from
    // the list, so that the line is always bound to the slip it came from.
    QString slip = l.chargeSlip;
    const bool notIssued = drug.QuantityIssued(patient, code) == 0;
    if (notIssued || vb::Trim(slip).isEmpty()) {
        if (notIssued && !code.isEmpty())
            ui::MsgBox(QStringLiteral("That medicine was not posted to the patient."), ui::vbInformation);
        // With a slip on the line, only that slip's medicines are offered and the slip stays.
        // Without one the list covers everything issued to the patient, and the slip is taken from
        // the row chosen.
        if (!vb::Trim(l.chargeSlip).isEmpty()) {
            editor->setText(issued.ShowList(patient, vb::Trim(l.chargeSlip), name));
        } else {
            editor->setText(issued.ListIssuedbyDrugs(patient));
            slip = issued.Chargeslip;
        }
    }
    code = vb::Trim(editor->text());
    // A list closed without a choice.
    if (code.isEmpty()) return false;
    const int position = returns::DrugPosition(lines_, code, slip);
    if (position > 0) {
        // The line found is this one: picking its own medicine again is accepted and leaves its
        // figures as they are.
        if (position == row) return true;
        ui::MsgBox(DuplicateLineMessage(position));
        return false;
    }
    // Has to come before SearchDrug, which searches at gLocationID.
    if (!records::ChooseDrugListLocation()) return false;
    if (!drug.SearchDrug(editor->text(), gLocationID)) return false;
    l.description = posting::ItemDescription(drug.DrugName, drug.Description);
    l.stock = drug.Invent.StockOnHand;
    // The unit amount is the one belonging to this slip and code, not a catalogue price, so what
    // is given back matches what was charged. Without an issued quantity the line's unit amount is
    // not touched.
    if (issued.IssuedQuantity > 0) l.unitAmount = vb::Val(GetActualAmount(vb::Trim(slip), code));
    l.qtyIssued = issued.IssuedQuantity;
    // An in-patient line proposes the whole issue: with 10 issued it starts at quantity 10 and the
    // amount for 10, which the user may lower in column 4. An out-patient line gets no amount
    // until a quantity is typed.
    if (inPatient()) {
        l.quantity = issued.IssuedQuantity;
        l.amount = ReturnAmount(issued.IssuedQuantity, num(l.unitAmount));
        l.origAmount = l.amount;
        // A slip already on the line is kept; only a line without one takes the slip of the row
        // picked.
        if (vb::Trim(l.chargeSlip).isEmpty()) l.chargeSlip = issued.Chargeslip;
    } else {
        l.chargeSlip = slip;
        l.amount.reset();
    }
    RefreshTotals();
    return true;
}

bool ReturnForm::pickChargeSlip(int row) {
    // The answer may be empty when nothing was chosen. It still counts as picked here;
    // cmdEntry_Click tests the editor's text and stays in the cell.
    const QString slip = chargeSlipPicker().ShowList(patientId(), vb::Trim(patInfoText(labels_.name)));
    if (!c_) return false;
    grid().txtEntry()->setText(slip);
    // Another slip: the line starts again.
    lines_.line(row) = ReturnLine{};
    RefreshTotals();
    return true;
}

ChargeSlipPicker& ReturnForm::chargeSlipPicker() {
    // Made and connected at the first use, then kept by the form. It is stored only once
    // connected, so after a failure the next use tries again from the start.
    if (!chargeSlipPicker_) {
        auto picker = std::make_unique<ChargeSlipPicker>();
        if (!gUser || !picker->Connect(gUser->sqlconnection().connectionString()))
            throw AppError(QString(), QStringLiteral("ChargeSlipPicker is not connected."));
        chargeSlipPicker_ = std::move(picker);
    }
    return *chargeSlipPicker_;
}

// ---- Saving.

bool ReturnForm::zeroValueRefused() {
    // True means that the user has been told and the caller must stop.
    if (!HasZeroValueLine(lines_)) return false;
    ui::MsgBox(kZeroValue, ui::vbCritical, QStringLiteral("WARNING"));
    return true;
}

void ReturnForm::cmdSave_Click() {
    if (!c_) return;
    try {
        save();
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("cmdSave_Click")) : e);
        // save() disables buttons before it posts, so after an error they have to be set again
        // from the state of the lines.
        if (c_) refreshEntryButtons();
        showNextNumber(e.number() == dbErrHeld);
    }
}

// The save; true when the entry on screen was posted (now or by an
// earlier save of the same look-up).
bool ReturnForm::save() {
    // No approval asked: no approver recorded.
    const std::optional<QString> approval = frmDeletePassword::ApproveSave();
    // No value means that the approval was refused, which ends the save. An empty text is a valid
    // answer and goes on.
    if (!approval) return false;
    const QString approver = *approval;
    if (!c_) return false;
    Controls& c = *c_;
    // Answers true after telling the user, so the callers below stop at the first thing missing.
    auto remarksMissing = [&] {
        if (!c.txtRemarks->text().isEmpty()) return false;
        ui::MsgBox(QStringLiteral("Please enter reason/remarks for returning the Medicine(s)."),
                   ui::vbInformation, kMessage);
        if (c_) c_->txtRemarks->setFocus();
        return true;
    };
    auto doctorMissing = [&] {
        if (!c.txtDocCode->text().isEmpty()) return false;
        ui::MsgBox(kAddDoctor, ui::vbInformation, QStringLiteral("Message"));
        if (c_) c_->txtDocCode->setFocus();
        return true;
    };
    // In-patients are asked for remarks first, except at client QIV, then for the doctor, and then
    // the rows are tested. Out-patients are asked for the doctor first and the remarks are
    // required for every client.
    if (inPatient()) {
        if (gClientName != QLatin1String("QIV") && remarksMissing()) return false;
        if (doctorMissing()) return false;
        if (InvalidRow()) {
            ui::MsgBox(QStringLiteral("Pls. correct the invalid row."), ui::vbInformation,
                       QStringLiteral("Message"));
            return false;
        }
    } else {
        if (doctorMissing() || remarksMissing()) return false;
    }
    if (zeroValueRefused()) return false;
    // An entry already posted is not posted again. The answer is still true when it has a number,
    // so that Print/Save can go on to print it.
    if (isSaved) return !postedNumber_.isEmpty();

    // Disabled before the posting, so that a second click cannot start another save. The
    // out-patient Print/Save button is not disabled here; cmdPrintSave_Click does that itself.
    shell().cmdSave->setEnabled(false);
    if (inPatient()) shell().cmdPrintSave->setEnabled(false);

    ReturnDocument d;
    d.screen = screen_;
    // The identity comes from shown_ and not from the labels or the number box, whose text may
    // have been changed since the look-up.
    d.hospitalNumber = shown_.hospitalNumber;
    d.patientId = shown_.id;
    d.roomNumber = shown_.roomNumber;
    d.doctorCode = c.txtDocCode->text();
    d.remarks = c.txtRemarks->text();
    // The code is stored as its number's plain text, as cmdIssued_Click searches it: "0102"
    // becomes "102". A blank, a zero or a text without a number is stored as no receiver.
    const double receiver = vb::Val(c.txtIssued->text());
    d.receivedBy = receiver > 0 ? vb::CStr(receiver) : QString();
    d.approver = approver;
    // The print rows of a Print/Save are erased by the save itself.
    d.printSave = isPrintSave;
    d.numberShown = currentNumber();
    d.employeeCode = gEmployeeCode;
    d.locationId = gLocationID;
    d.hostId = gHostID;
    d.shift = frmShift::instance().Shift;
    // The database server's clock is used, so that documents from different workstations share one
    // time.
    d.now = Db().serverNow();
    if (shown_.valid)
        for (int r = 1; r <= lines_.lineCount(); ++r) {
            // Rows that cannot be saved are passed over. Each entry carries its row number r, so
            // the result can name the rows it refused or skipped as the user sees them.
            if (!CanSaveRow(r)) continue;
            const ReturnLine& l = lines_.line(r);
            d.entries << ReturnEntry{
                r, l.chargeSlip, l.code, num(l.qtyIssued), num(l.quantity), num(l.amount)};
        }

    const ReturnSaveRules rules = SessionReturnRules();
    // Kept before posting, because the label is overwritten below. If 120 was shown and 121 was
    // posted, both are needed to tell the user of the change.
    const QString shown = currentNumber();
    const ReturnPostingResult result =
        ReturnOrAdjustment == 1 ? PostCreditMemo(Db(), rules, d) : PostAdjustmentSlip(Db(), rules, d);
    if (!c_) return false;
    if (result.outcome == ReturnPostingResult::Outcome::MoreThanIssued) {
        // Another save took part of the line back since it was entered, or
        // the screen's own lines give back too much of it.
        const ReturnLine& refused = lines_.line(result.refusedRow);
        ui::MsgBox(LeftToGiveBackMessage(result.refusedRow, result.left, refused.code, refused.chargeSlip),
                   ui::vbExclamation);
        refreshEntryButtons();
        showNextNumber();
        return false;
    }
    // Skipped rows do not stop the save: the user is told, and the rest of the result is handled
    // as usual.
    if (!result.skippedRows.isEmpty()) ui::MsgBox(SkippedLinesMessage(result.skippedRows), ui::vbExclamation);
    if (result.outcome == ReturnPostingResult::Outcome::Posted) {
        // On the in-patient screen the number is label 5, so a number other than the one shown
        // also empties the editor and disables the save buttons through lblPatInfo_Change.
        setPatInfo(labels_.number, QLatin1Char(' ') + result.number);
        postedNumber_ = result.number;
        // Another workstation's document took the number shown meanwhile.
        posting::TellChangedNumber(
            ReturnOrAdjustment == 1 ? QStringLiteral("Credit memo") : QStringLiteral("Adjustment slip"),
            shown, result.number);
        if (!c_) return false;
    }
    // The posting counts as done only when the stock card holds this number for this patient.
    // Otherwise it is reported as not saved and both buttons are opened for another try.
    if (postedNumber_.isEmpty() || !isSaveInStockcard(Db(), postedNumber_, shown_.id)) {
        ui::MsgBox(kNotSaved, kNotSavedStyle, QStringLiteral("Message"));
        shell().cmdSave->setEnabled(true);
        shell().cmdPrintSave->setEnabled(true);
        return false;
    }
    // Lines left out stay on screen to be seen to.
    if (result.skippedRows.isEmpty()) {
        // A plain save ends with an empty screen. Print/Save must not be cleared here, because
        // printSlip still needs the labels, shown_ and postedNumber_; cmdPrintSave_Click clears
        // them after printing.
        if (CanSave() && !isPrintSave) ClearAll();
    }
    if (c_ && CanSave() && c_->txtFind->isEnabled() && (!inPatient() || c_->txtFind->isVisible()))
        c_->txtFind->setFocus();
    // Set last, after every way out that reports a failure. It stays set until showPatient starts
    // another entry or cmdPrintSave_Click resets it.
    isSaved = true;
    return true;
}

void ReturnForm::cmdPrintSave_Click() {
    if (!c_) return;
    // Tested here as well as in save(), so that a missing doctor is reported before an approval is
    // asked for.
    if (c_->txtDocCode->text().isEmpty()) {
        ui::MsgBox(kAddDoctor, ui::vbInformation, QStringLiteral("Message"));
        c_->txtDocCode->setFocus();
        return;
    }
    if (zeroValueRefused()) return;
    // An entry already printed is not printed again; the next look-up resets the flag.
    if (isPrinted) return;
    shell().cmdPrintSave->setEnabled(false);
    // Must be set before save(), which passes it on in the document and leaves the entry on screen
    // because of it. Every way out below with the window still open sets it back to false, or a
    // later plain save would behave as a Print/Save.
    isPrintSave = true;
    bool posted = false;
    try {
        posted = save();
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("cmdSave_Click")) : e);
        showNextNumber(e.number() == dbErrHeld);
    }
    if (!c_) return;
    // Printed only once the stock card holds this entry's lines.
    if (!posted || postedNumber_.isEmpty() || !isSaveInStockcard(Db(), postedNumber_, shown_.id)) {
        ui::MsgBox(kNotSaved, kNotSavedStyle, QStringLiteral("Message"));
        // Opens the entry for another attempt; with isSaved left true, save() would return without
        // posting.
        isSaved = false;
        isPrintSave = false;
        return;
    }
    try {
        // Printed before ClearAll, which would empty the labels and shown_ that the slip is made
        // from.
        printSlip();
    } catch (const AppError& e) {
        // The document is posted although the slip failed. isSaved and postedNumber_ stay set, so
        // a further Print/Save goes past the posting and only prints.
        isPrintSave = false;
        ui::ReportError(e.withSource(handlerSource("cmdPrintSave_Click")));
        return;
    }
    ClearAll();
    isPrintSave = false;
    isPrinted = true;
}

void ReturnForm::printSlip() {
    ReturnSlipHeader h;
    h.name = patInfoText(labels_.name);
    h.patientId = shown_.id;
    h.room = patInfoText(labels_.room);
    h.hospitalNumber = patInfoText(labels_.hospitalNumber);
    // Read from the label, which save() has set to the number really posted. The room above is
    // empty on the out-patient screen, where labels_.room is -1.
    h.number = currentNumber();
    h.employeeName = gEmployeeName;
    h.hostId = gHostID;
    h.hospitalName = gHospitalName;
    h.hospitalAddress = gHospitalAddress;
    h.position = gPosition;
    PrintSlip(ReturnSlipFile(screen_, ReturnOrAdjustment), ReturnSlipValues(screen_, h));
}

}  // namespace returns
