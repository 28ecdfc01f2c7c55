// Who buys: the buyer-class boxes and how they exclude each other, the
// search of a registered patient with its list, the room class and plans
// that pricing reads, the requesting doctor and the checker.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "assessment/AssessmentQueries.h"
#include "assessment/frmCashEntry.h"
#include "core/CheckerSearch.h"
#include "core/ControlEvents.h"
#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/PhysicianLookup.h"
#include "platform/libraries/PhysicianPicker.h"
#include "platform/ui/MsgBox.h"
#include "posting/EntryLookup.h"
#include "records/clsAssessInfo.h"
#include "records/frmPatientList.h"

using namespace mdlMain;
using assessment::DiscountOption;

void frmCashEntry::connectBuyerBoxes() {
    Controls& c = *c_;
    // The filter hands back what txtIdNumber_KeyPress stored in handled: true for Enter, which
    // runs the search, and false for other keys.
    controlevents::onKeyDown(c.txtIdNumber, [this](QKeyEvent* e) {
        bool handled = false;
        txtIdNumber_KeyPress(e, &handled);
        return handled;
    });
    controlevents::upperCaseTyping(c.txtIdNumber);
    // textChanged fires for setText as well as for typing, so text the code writes into the box
    // also reaches txtIdNumber_Change. The search holds searchWritesNumber_ up for that reason.
    QObject::connect(c.txtIdNumber, &QLineEdit::textChanged, this, [this] { txtIdNumber_Change(); });
}

// ---- The buyer classes.

void frmCashEntry::chkInPatient_Click() {
    Controls& c = *c_;
    // For client QIV a tick takes the second branch too: the out-patient box and the caption stay
    // as they are, and the discount types are enabled. Unticking the box does the same for every
    // client.
    if (c.chkInPatient->isChecked() && !isClient("QIV")) {
        setChecked(c.chkOutPatient, false);
        c.lblCaption->setText(QStringLiteral("IN-PATIENT"));
        setChecked(c.chkDialysis, false);
        // A registered in-patient takes no counter discount but None.
        if (gPharmaOptDiscountType) {
            chooseDiscount(DiscountOption::None);
            setDiscountTypesEnabled(false);
        }
    } else if (gPharmaOptDiscountType) {
        chooseDiscount(DiscountOption::None);
        setDiscountTypesEnabled(true);
    }
    if (gIsTeskari) c.chkTeskari->hide();
    ResetWalkIn();
}

// Unticking changes neither the caption nor the other class boxes; only a tick excludes them, and
// the employee box is cleared only where gIsTeskari is set.
void frmCashEntry::chkOutPatient_Click() {
    Controls& c = *c_;
    if (c.chkOutPatient->isChecked()) {
        setChecked(c.chkInPatient, false);
        c.lblCaption->setText(QStringLiteral("OUT-PATIENT"));
        setChecked(c.chkDialysis, false);
        if (gIsTeskari) setChecked(c.chkEmployee, false);
    }
    if (gIsTeskari) c.chkTeskari->hide();
    ResetWalkIn();
}

void frmCashEntry::chkEmployee_Click() {
    Controls& c = *c_;
    if (c.chkEmployee->isChecked()) {
        setChecked(c.chkInPatient, false);
        setChecked(c.chkOutPatient, false);
        c.lblCaption->setText(QStringLiteral("WALK-IN"));
        // The employee discount classes are read when they are first wanted.
        if (c_->cboClassEmployee->count() == 0)
            reported("chkEmployee_Click", [this] { LoadCompanyDiscount(); });
        // c refers to what c_ points at, so it may be used after the load only if c_ is still set.
        if (!c_) return;
        c.fraClass->show();
    } else {
        c.fraClass->hide();
    }
    ResetWalkIn();
    // Runs after the boxes above have settled, because the prices are chosen from the in-patient
    // and employee ticks. It runs on unticking too, so that the lines leave the employee choice.
    ApplyPrice();
}

// Both ticking and unticking re-price the lines. ComputeDialysisPatient reads the boxes, so they
// are set first, and it then recomputes or removes the discounts according to chkTypeA.
void frmCashEntry::chkDialysis_Click() {
    Controls& c = *c_;
    if (c.chkDialysis->isChecked()) {
        setChecked(c.chkOutPatient, false);
        c.lblCaption->setText(isClient("WYLO") ? QStringLiteral("IN-PATIENT") : QStringLiteral("WALK-IN"));
        setChecked(c.chkInPatient, false);
    }
    ComputeDialysisPatient();
}

void frmCashEntry::chkTeskari_Click() {
    Controls& c = *c_;
    const bool sponsored = c.chkTeskari->isChecked();
    if (sponsored) c.lblHospitalPlan->setText(QStringLiteral("TESKARI PATIENT"));
    c.lblHospitalPlan->setVisible(sponsored);
    // The foundation's prices take no further discount.
    c.chkTypeA->setEnabled(!sponsored);
}

void frmCashEntry::ApplyPrice() {
    if (!c_) return;
    assessment::ApplyPrice(lines_.lines(), c_->chkInPatient->isChecked(), c_->chkEmployee->isChecked());
    grid().refresh();
}

// ---- The patient.

void frmCashEntry::txtIdNumber_Change() {
    // Without this test the search's own write of the number would wipe the name and hospital
    // number it has just filled in.
    if (searchWritesNumber_) return;
    c_->txtPatName->clear();
    c_->txtHospNum->clear();
}

// Sets *handled only for Enter and otherwise leaves it alone, so the caller must start it at
// false.
void frmCashEntry::txtIdNumber_KeyPress(QKeyEvent* event, bool* handled) {
    if (!controlevents::isEnter(event)) return;
    *handled = true;
    cmdIdnum_Click();
}

void frmCashEntry::cmdIdnum_Click() {
    reported("cmdIdnum_Click", [this] { searchPatient(); });
}

// A successful lookup leaves the patient in the shared gAssessInfo, from which the boxes are
// filled. A failed one opens the patient list, and the number chosen there becomes the search text
// of the next pass.
void frmCashEntry::searchPatient() {
    // Until the patient found says otherwise, no room class or plan: what an
    // earlier buyer's search showed must not price this one's items.
    for (QLabel* l : {c_->lblMarkUp, c_->lblRoomClass}) {
        l->clear();
        l->hide();
    }
    c_->lblHospitalPlan->clear();
    // Each pass either finds the patient, or lets the pharmacist choose one
    // from the list or give up.
    for (;;) {
        Controls& c = *c_;
        // In-patient gives 3, out-patient 4, neither 0, and in-patient wins if both are ticked.
        // The lookup and the list receive the same value.
        const qint16 listOption = c.chkInPatient->isChecked() ? 3 : c.chkOutPatient->isChecked() ? 4 : 0;
        clsAssessInfo& buyer = *gAssessInfo;
        if (buyer.PatientInformationFound(listOption, 2, c.txtIdNumber->text())) {
            c.txtPatName->setText(buyer.LastName + QStringLiteral(", ") + buyer.FirstName + QLatin1Char(' ') +
                                  buyer.MiddleName);
            c.txtHospNum->setText(buyer.HospNumber);
            searchWritesNumber_ = true;
            c.txtIdNumber->setText(buyer.IDnumber);
            searchWritesNumber_ = false;
            focusGridAt(1, 1);
            // The three settings exclude each other in this order: with gSocializePricing on,
            // neither the Teskari nor the HMO plan is looked up. If no room is found, the two
            // labels stay empty and hidden from the reset above.
            if (gSocializePricing) {
                if (const auto room = assessment::RoomClassAndMarkUp(Db(), vb::Trim(c.txtIdNumber->text()))) {
                    c.lblMarkUp->setText(room->markUp);
                    c.lblRoomClass->setText(room->roomClass);
                    c.lblMarkUp->show();
                    c.lblRoomClass->show();
                }
            } else if (gIsTeskari) {
                const bool sponsored = GetHospitalPlan(buyer.IDnumber) == QLatin1String("TESKARI");
                if (sponsored) showPlan(QStringLiteral("TESKARI"));
                c.lblHospitalPlan->setVisible(sponsored);
                // Written for both outcomes, so a patient outside the plan gets back the discount
                // box that a sponsored one before had disabled.
                c.chkTypeA->setEnabled(!sponsored);
            } else if (gHasHMOMarkup) {
                if (GetHMOPatient(buyer.IDnumber) == QLatin1String("HMO")) showPlan(QStringLiteral("HMO"));
            }
            return;
        }
        frmPatientList& list = frmPatientList::instance();
        // The list is a single shared instance, so its option and search text are set anew before
        // each showing, and the choice is read from it afterwards.
        list.ListOption = listOption;
        list.SearchString = c.txtIdNumber->text();
        ui::ShowModal(list);
        // The controls may be gone once the modal list returns, so c is not used past this point
        // and the next pass takes a new reference.
        if (!c_) return;
        // Written without searchWritesNumber_, so a changed number clears the old name and
        // hospital number until the next pass fills them.
        c_->txtIdNumber->setText(list.HospNumber);
        if (list.isCancel) {
            c_->txtHospNum->clear();
            c_->txtIdNumber->clear();
            c_->txtPatName->clear();
            return;
        }
    }
}

// The plan "HMO" is shown as " HMO Patient", with a leading blank.
void frmCashEntry::showPlan(const QString& plan) {
    c_->lblHospitalPlan->setText(QLatin1Char(' ') + plan + QStringLiteral(" Patient"));
    c_->lblHospitalPlan->show();
}

QString frmCashEntry::GetHospitalPlan(const QString& patientId) {
    return assessment::GetHospitalPlan(Db(), patientId);
}

QString frmCashEntry::GetHMOPatient(const QString& patientId) {
    return assessment::GetHMOPatient(Db(), patientId);
}

// ---- The requesting doctor and the checker.

void frmCashEntry::cmdDocCode_Click() {
    reported("cmdDocCode_Click", [this] {
        posting::DoctorControls d;
        d.txtDocCode = c_->txtDoctorID;
        // The lookup calls these back while it runs, so each tests c_ for itself. A doctor named
        // CRUZ would be shown as " DR. CRUZ".
        d.showDoctor = [this](const QString& name) {
            if (c_) c_->txtDoctor->setText(QStringLiteral(" DR. ") + name);
        };
        d.focusGrid = [this] {
            // Returns to the cell the grid was on, whereas a patient search goes to row 1, column
            // 1.
            if (c_) focusGridAt(grid().Row(), grid().Col());
        };
        posting::DoctorLookup(d);
    });
}

void frmCashEntry::cmdSearch_Click() {
    reported("cmdSearch_Click", [this] {
        const std::optional<CheckerChoice> checker = FindChecker(c_->txtCheckerID->text());
        // With no checker chosen, the code and name already shown stay as they were.
        if (!c_ || !checker) return;
        c_->txtCheckerID->setText(checker->code);
        c_->txtCheckerName->setText(checker->name);
    });
}
