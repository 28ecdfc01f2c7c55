// The screen's actions that belong to the discount model and the saving of
// an assessment.  The discount-type controls and the save buttons are wired
// to these; the discount computation and the save with its number series
// and slip are built on them.  The discount cards are in
// frmCashEntryCards.cpp.

#include <QCheckBox>
#include <QLabel>

#include "assessment/frmCashEntry.h"
#include "core/mdlMain.h"

using namespace mdlMain;

void frmCashEntry::ComputeAllDiscounts() {
    RefreshTotals();
}

void frmCashEntry::RemoveDiscounts() {
    RefreshTotals();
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
    c_->lblDiscount->setText(TotalDiscount());
    RefreshTotals();
}

void frmCashEntry::optNone_Click() {}
void frmCashEntry::optSeniorCitizen_Click() {}
void frmCashEntry::optEmployee_Click() {}
void frmCashEntry::optCash_Click() {}
void frmCashEntry::optManu_Click() {}
void frmCashEntry::optOthers_Click() {}
void frmCashEntry::optManual_Click() {}
void frmCashEntry::chkTypeA_Click() {}
void frmCashEntry::cmdApplyA_Click() {}
void frmCashEntry::cmdComputeDisc_Click() {}
void frmCashEntry::cboOthers_Click() {}

void frmCashEntry::cmdSave_Click() {}
void frmCashEntry::cmdPrintSave_Click() {}
void frmCashEntry::cmdPrintPreview_Click() {}
