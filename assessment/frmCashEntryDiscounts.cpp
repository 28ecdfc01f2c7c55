// The discount model on the screen: the discount in force read from the
// controls, the discount-type buttons and the Discount box with what they
// show and hide, and the recomputation of the lines by the rules of
// assessment/DiscountModel.h.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "assessment/AssessmentQueries.h"
#include "assessment/frmCashEntry.h"
#include "core/PostedFigures.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/ui/MsgBox.h"

using namespace mdlMain;
using assessment::DiscountOption;

namespace {

const QString kSeniorClass = QStringLiteral("CF-SENIOR CITIZENS DISCOUNT");

// Where the hospital gives supplies no cash discount, the supplies among
// the lines (one statement for all of them).
void excludeSupplies(assessment::DiscountContext& d, const QList<assessment::AssessmentLine>& lines) {
    if (!gExDiscCashSupply) return;
    QStringList codes;
    for (const assessment::AssessmentLine& l : lines)
        if (!l.code.isEmpty()) codes << l.code;
    const QSet<QString> supplies = assessment::SupplyItems(Db(), codes);
    d.isSupply = [supplies](const QString& code) { return supplies.contains(code); };
}

// Whether the percent a list gives the discount in force may be applied:
// a figure from none to 100, as the save will take it.  Anything else is
// refused in the save's words before a line is discounted at it, and
// `list` gets the focus.
bool listedPercentApplies(const assessment::DiscountContext& d, QComboBox* list) {
    const std::optional<QString> listed = assessment::ListedPercentInForce(d);
    if (!listed) return true;
    try {
        CheckPercentText(QStringLiteral("discount rate"), *listed);
        return true;
    } catch (const AppError& e) {
        const QPointer<QComboBox> box = list;
        ui::MsgBox(e.description(), ui::vbExclamation, QStringLiteral("MESSAGE"));
        if (box && box->isVisible()) box->setFocus(Qt::OtherFocusReason);
        return false;
    }
}

}  // namespace

assessment::DiscountContext frmCashEntry::discountContext() const {
    assessment::DiscountContext d;
    d.clientName = gClientName;
    d.pharmaOptDiscountType = gPharmaOptDiscountType;
    d.discSenior = gDiscSenior;
    d.discCash = gDiscCash;
    d.discEmployee = gDiscEmployee;
    d.vatRate = gVATRate;
    d.gsisMemberRate = gGSISMemberRate;
    d.gsisDependentRate = gGSISDependentRate;
    d.vatExempt = gVatExempt;
    d.excludeNonSenior = gExcludeNonSenior;
    d.markUpGroup = gMarkUpGroup;
    d.validateCardNumber = gValidateCardNumber;
    if (!c_) return d;
    const Controls& c = *c_;
    d.typeA = c.chkTypeA->isChecked();
    d.typeAClass = c.cboClass->currentText();
    d.typeAPercent = c.cmbA->currentText();
    d.option = chosenDiscount();
    d.othersClass = c.cboOthers->currentText();
    d.othersPercent = c.cboPercent->currentText();
    d.dialysis = c.chkDialysis->isChecked();
    d.inPatient = c.chkInPatient->isChecked();
    d.cardNumberGiven = !vb::Trim(c.txtKofnaCard->text()).isEmpty();
    d.typedQuantity = vb::Val(grid().txtEntry()->text());
    return d;
}

QString frmCashEntry::ComputeDiscount(double price) const {
    return vb::Format(assessment::ComputeDiscount(discountContext(), price), QStringLiteral("#####0.00"));
}

void frmCashEntry::showDiscountTotals(bool zeroDiscount) {
    if (!c_) return;
    grid().refresh();
    c_->lblTotal->setText(TotalCharges());
    c_->lblDiscount->setText(zeroDiscount ? QStringLiteral("0.00") : TotalDiscount());
}

void frmCashEntry::RecomputeDiscounts() {
    if (!c_) return;
    assessment::DiscountContext d = discountContext();
    excludeSupplies(d, lines_.lines());
    const assessment::DiscountProcedure procedure = assessment::RecomputeDiscounts(lines_.lines(), d);
    showDiscountTotals(procedure == assessment::DiscountProcedure::EmployeeZUNT);
}

void frmCashEntry::ComputeAllDiscounts() {
    if (!c_) return;
    assessment::DiscountContext d = discountContext();
    excludeSupplies(d, lines_.lines());
    assessment::ComputeAllDiscounts(lines_.lines(), d);
    showDiscountTotals();
}

void frmCashEntry::DiscountItems(bool) {
    // The family marks a line for this discount in column 11, which on this
    // grid is the gross amount: no line carries the mark, no price changes.
    RefreshTotals();
}

void frmCashEntry::RemoveDiscounts() {
    if (!c_) return;
    assessment::RemoveDiscounts(lines_.lines(), c_->chkDialysis->isChecked());
    showDiscountTotals();
}

void frmCashEntry::ComputeAllDiscountsZUNT() {
    assessment::ComputeAllDiscountsZUNT(lines_.lines());
    showDiscountTotals(true);
}

void frmCashEntry::DiscountGSISItems(bool member) {
    assessment::DiscountGSISItems(lines_.lines(), member);
    showDiscountTotals();
}

void frmCashEntry::ComputeAllDiscountsXEF() {
    assessment::ComputeAllDiscountsXEF(lines_.lines(), discountContext());
    showDiscountTotals();
}

void frmCashEntry::ComputeMarkUpDiscount() {
    assessment::ComputeMarkUpDiscount(lines_.lines(), discountContext());
    showDiscountTotals();
}

void frmCashEntry::ComputeFixedPriceLessManuDisc() {
    if (!c_) return;
    assessment::ComputeFixedPriceLessManuDisc(lines_.line(grid().Row()), vb::Val(grid().txtEntry()->text()));
    grid().refresh();
    // The caller shows the total amount.
    c_->lblDiscount->setText(TotalDiscount());
}

void frmCashEntry::ComputeDialysisPatient() {
    if (!c_) return;
    const bool inPatientPrice =
        c_->chkDialysis->isChecked() || (isClient("WYLO") && c_->chkInPatient->isChecked());
    assessment::PriceAtPatientPrice(lines_.lines(), inPatientPrice);
    grid().refresh();
    if (c_->chkTypeA->isChecked())
        ComputeAllDiscounts();
    else
        RemoveDiscounts();
}

// ---- The discount-type buttons

void frmCashEntry::optNone_Click() {
    discountTypeChosen(DiscountOption::None, "optNone_Click");
}
void frmCashEntry::optSeniorCitizen_Click() {
    discountTypeChosen(DiscountOption::SeniorCitizen, "optSeniorCitizen_Click");
}
void frmCashEntry::optEmployee_Click() {
    discountTypeChosen(DiscountOption::Employee, "optEmployee_Click");
}
void frmCashEntry::optCash_Click() {
    discountTypeChosen(DiscountOption::Cash, "optCash_Click");
}
void frmCashEntry::optManu_Click() {
    discountTypeChosen(DiscountOption::Manufacturer, "optManu_Click");
}
void frmCashEntry::optOthers_Click() {
    discountTypeChosen(DiscountOption::Cards, "optOthers_Click");
}

void frmCashEntry::enableCardControls(bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(c_->cmdSearchCard), static_cast<QWidget*>(c_->cmdCard),
                       static_cast<QWidget*>(c_->txtKofnaCard)})
        w->setEnabled(enabled);
}

void frmCashEntry::showQIVNumbers(bool sc, bool gsis) {
    Controls& c = *c_;
    c.lblSCNumber->setVisible(sc);
    c.txtSCNumber->setVisible(sc);
    c.lblGSISNumber->setVisible(gsis);
    c.txtGSISNumber->setVisible(gsis);
}

void frmCashEntry::discountTypeChosen(DiscountOption option, const char* handler) {
    using O = DiscountOption;
    reported(handler, [this, option] {
        if (!c_) return;
        Controls& c = *c_;
        // Client BEKU's senior citizens and employees buy at the in-patient
        // price: the box re-prices the lines before the discount is taken.
        if (isClient("BEKU")) setChecked(c.chkDialysis, option == O::SeniorCitizen || option == O::Employee);
        if (!c_ || !optionButton(option)->isChecked()) return;

        c.fraOthers->setEnabled(option == O::Cards);
        c.cboPercent->hide();
        c.cmdComputeDisc->hide();
        auto noSeniorNumber = [&c] {
            c.txtSCNumber->setReadOnly(true);
            c.txtSCNumber->clear();
        };
        switch (option) {
            case O::None:
            case O::Cash:
            case O::Employee:
                noSeniorNumber();
                enableCardControls(false);
                break;
            case O::SeniorCitizen:
                c.txtSCNumber->setReadOnly(false);
                enableCardControls(false);
                break;
            case O::Manufacturer:
            case O::Cards:
                // The card is asked for only where the hospital validates
                // its cards.
                if (!gValidateCardNumber) break;
                noSeniorNumber();
                enableCardControls(true);
                if (option == O::Cards && c.cboOthers->count() > 1) c.cboOthers->setCurrentIndex(1);
                break;
            case O::Others:
                break;
        }

        // Client QIV asks for the senior citizen's or the GSIS member's
        // number before it saves.
        if (isClient("QIV")) {
            const bool sc = option == O::SeniorCitizen;
            const bool gsis = option == O::Employee || option == O::Manufacturer;
            showQIVNumbers(sc, gsis);
            SCNumberRequired = sc;
            GSISNumberRequired = gsis;
        }

        // Client XEF's cards: each item's rate for the card first.
        if (isClient("XEF") && option == O::Cards) {
            const QString card = vb::Trim(c.txtKofnaCard->text());
            const QString type = vb::Trim(c.lblCardTypeID->text());
            for (assessment::AssessmentLine& l : lines_.lines())
                if (!l.code.isEmpty()) l.cardPercent = GetDiscountInfo(card, vb::Trim(l.code), type);
        }
        RecomputeDiscounts();
    });
}

// Others: the pharmacist picks a class and a percent, then presses Apply.
void frmCashEntry::optManual_Click() {
    if (!c_) return;
    Controls& c = *c_;
    if (isClient("BEKU")) setChecked(c.chkDialysis, true);
    if (!c_) return;
    if (isClient("QIV")) showQIVNumbers(false, false);
    for (QWidget* w : {static_cast<QWidget*>(c.cboPercent), static_cast<QWidget*>(c.cmdComputeDisc),
                       static_cast<QWidget*>(c.cboOthers)})
        w->show();
    c.fraOthers->setEnabled(true);
}

// ---- The check-box form

void frmCashEntry::chkTypeA_Click() {
    reported("chkTypeA_Click", [this] {
        if (!c_) return;
        Controls& c = *c_;
        const bool ticked = c.chkTypeA->isChecked();
        c.TypeA->setEnabled(ticked);
        c.cmdApplyA->setEnabled(ticked);
        // Client JAV's discount is the senior citizen's; the others start
        // at ten per cent.
        auto defaults = [this, &c] {
            if (isClient("JAV")) {
                c.cboClass->setCurrentIndex(c.cboClass->findText(kSeniorClass));
                c.cmbA->setCurrentText(QStringLiteral("20.00"));
            } else {
                c.cmbA->setCurrentText(QStringLiteral("10.00"));
            }
        };
        if (ticked) {
            defaults();
            RecomputeDiscounts();
        } else {
            RemoveDiscounts();
            defaults();
        }
    });
}

void frmCashEntry::cmdApplyA_Click() {
    reported("cmdApplyA_Click", [this] {
        if (c_ && listedPercentApplies(discountContext(), c_->cmbA)) RecomputeDiscounts();
    });
}

void frmCashEntry::cmdComputeDisc_Click() {
    reported("cmdComputeDisc_Click", [this] {
        if (c_ && listedPercentApplies(discountContext(), c_->cboPercent)) RecomputeDiscounts();
    });
}

// Where the hospital presets the Others percent by class, the class gives
// it and it is not typed.
void frmCashEntry::cboOthers_Click() {
    reported("cboOthers_Click", [this] {
        if (!c_ || !c_->optManual->isChecked() || !gPresetDiscPercent) return;
        Controls& c = *c_;
        c.cboPercent->setEnabled(false);
        c.cboPercent->setCurrentText(QStringLiteral("0.00"));
        const std::optional<QString> preset =
            assessment::PresetDiscount(Db(), vb::Trim(c.cboOthers->currentText().left(2)));
        if (preset) c.cboPercent->setCurrentText(*preset);
    });
}
