#pragma once

#include <QString>

#include "companymeds/CompanyLines.h"
#include "companymeds/CompanySave.h"
#include "posting/ChargeEntryForm.h"

class QLabel;
class QLineEdit;

namespace companymeds {

// What the two company-medicine screens (in-patient frmEntryMarkup,
// out-patient frmEntryOPMarkUp, both "COMPANY MEDICINES (DIFFERENT
// MARKUP)") share beside the manual charge screens' look-ups: the company
// mark-up typed for the slip, the mark-up prices, the commit of a typed
// quantity with the stock prompts, and the save and print of the slip.
//
// A screen derives from it, builds its controls (the mark-up box among
// them) and supplies whom the slip charges (charge), its slip label and
// patient box, the discount question (out-patient), ClearAll and the print.
class CompanyEntryForm : public posting::ChargeEntryForm {
public:
    // The print button is running the save; the slip of the patient shown
    // has been saved; it has been printed.  A patient look-up clears the
    // last two.
    bool isPrintMode = false;
    bool isSaved = false;
    bool isPrinted = false;

    CompanyScreen companyScreen() const;

    // The look-up button (and the commit of the code and dosage columns)
    // and the commit refuse to work without a mark-up in the box.
    void cmdEntry_Click() override;
    void txtEntry_DblClick() override;

    // Save: the discount question (out-patient), the zero-value check, a
    // complete line, then every complete line posted under one charge slip
    // (the slip label shows its number).  Saved once per patient look-up.
    // Lines that could not be posted are named and stay on the screen;
    // otherwise the screen is emptied, unless the print runs the save.
    void cmdSave_Click() override;
    // Print: a requesting doctor and no zero line, the save in print mode,
    // then the slip of what the save posted, printed once; the screen is
    // emptied unless lines were left.  A save that posted nothing prints
    // nothing and leaves the lines.
    void cmdPrintSave_Click() override;
    // Empties the patient, the mark-up, the doctor, the totals and the lines.
    virtual void ClearAll() = 0;

protected:
    explicit CompanyEntryForm(posting::PatientKind kind);

    // Whom the save charges; the session values are filled in by the save.
    virtual CompanyCharge charge() const = 0;
    // The box the patient's number is typed in, the charge-slip label, the
    // mark-up box and the requesting doctor's box.
    virtual QLineEdit* patientBox() const = 0;
    virtual QLabel* slipLabel() const = 0;
    QLabel* nextNumberLabel() const override { return isLoaded() ? slipLabel() : nullptr; }
    virtual QLineEdit* markUpBox() const = 0;
    // Before anything is checked: whether the save may go on.
    virtual bool discountsConfirmed() { return true; }
    // What the out-patient screen prices by besides the mark-up.
    virtual void outPatientPricing(CompanyPricing& pricing, CompanyItem& item, const DrugRecord& drug) {}
    // Prints the slip the save posted (failures pass on).
    virtual void printSlip() = 0;

    // The mark-up box holds a mark-up; otherwise the pharmacist is told and
    // the box gets the focus.
    bool markUpTyped();
    // Enter in the mark-up box moves to the cell editor (the grid when no
    // cell is being edited).
    void watchMarkUpBox();
    // A patient was accepted: nothing of his slip is saved or printed yet,
    // and `approver` approved charging him (empty: nobody was asked).
    void patientAccepted(const QString& approver);
    // The supervisor prompt of a patient look-up, noting who approved.
    posting::CheckDialogs lookUpDialogs(QString& approver);

    void priceLine(posting::ChargeLine& line, const DrugRecord& drug) override;
    void commitCell() override;
    // An amount above 5000.00 typed into the amount column is warned of.
    void amountTyped(double amount) override;

private:
    // The zero-value refusal of Save and Print.
    bool zeroValueRefused();
    // How a save ended: stopped by a check or with nothing posted (nothing
    // written), not run again for a slip saved already, or posted.
    enum class SaveEnd { Refused, AlreadySaved, Posted };
    SaveEnd save();

    // Who approved charging the patient shown, for the slip's lines.
    QString approver_;
    // The slip the last save posted for the patient shown.
    QString savedSlip_;
    // Lines the last save could not post stay on the screen.
    bool linesLeft_ = false;
};

}  // namespace companymeds
