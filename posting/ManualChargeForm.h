#pragma once

#include <QString>

#include "posting/ChargeEntryForm.h"
#include "posting/ManualChargePosting.h"

class QLabel;
class QLineEdit;

namespace posting {

// The manual charge screens (out-patient frmEntryOP, in-patient frmEntry):
// the charge screen shell with the commit of a typed quantity through the
// stock and large-line prompts, and the save that posts the lines under
// charge slips and prints them.
class ManualChargeForm : public ChargeEntryForm {
public:
    // ---- Saving.
    // Save: the checks (discount types applied, no zero line, the
    // supervisor when the hospital validates saves, complete lines), then
    // posting passes of at most gMaxReceiptEntry lines, each under a charge
    // slip of its own shown in the slip label (and printed when
    // isPrintAfterSave), then the screen emptied.  Runs once per patient
    // (isSaveDone).  A pass that can post none of the lines left stops the
    // save and names them; they stay on the screen for the pharmacist to
    // complete, and the save may run again for them.
    void cmdSave_Click() override;
    // Print/Save: a doctor and no zero line, then the save printing every
    // slip it completes, then the screen emptied; once per patient
    // (isPrintSaveDone).  A save that stopped at a check or left lines
    // keeps the screen as it is and may be run again.
    void cmdPrintSave_Click() override;
    // Print Barcode: Print/Save, each slip the save completes printed in
    // the bar-code layout (the slip's number as its bar code).  With no line
    // waiting to be posted it says so and prints nothing.
    void cmdPrintBarCode_Click() override;
    // Some line waits to be posted (an item code and no saved-line mark).
    bool CheckUnPrinted() const;
    // Prints the charge slip the slip label shows; a failure is reported.
    void PrintChargeSlip() override;
    // Empties the patient, the doctor, the totals and the lines.
    virtual void ClearAll() = 0;
    // What the screens' posting passes number and take by, from the
    // session: the hospital's lines per slip, its charge-slip series and
    // the numbers already used, the items the session's location holds and
    // the log of the stock prompt's answers.
    static ChargeSlipRules SlipRules();

protected:
    explicit ManualChargeForm(PatientKind kind) : ChargeEntryForm(kind) {}

    // The stock prompt's commit (commitStockedCell) with the screens' own
    // substitute and amount rules.
    void commitCell() override;
    // The substitute as the catalogue finds it at the location, priced by
    // priceSubstitute and charged its own fixed charge.
    bool takeSubstitute(ChargeLine& line, const QString& code) override;
    // The quantity times the fixed charge, or else the unit price.
    double committedAmount(const ChargeLine& line, double quantity) const override;

    // ---- What each screen supplies.
    // Prices the substitute picked at the stock prompt; the look-up's rules
    // unless the screen has others.
    virtual void priceSubstitute(ChargeLine& line, const DrugRecord& drug) { priceLine(line, drug); }
    // The box the patient's number is typed in, and the label that shows
    // the charge slip.
    virtual QLineEdit* patientBox() const = 0;
    virtual QLabel* slipLabel() const = 0;
    QLabel* nextNumberLabel() const override { return isLoaded() ? slipLabel() : nullptr; }
    // Whom the save charges, approved by `approver` (empty: nobody asked).
    virtual ManualCharge manualCharge(const QString& approver) const = 0;
    // What every save of the session's user carries: the screen, the
    // approver, client NQBTZ's direct-transaction mark, the user, the
    // location, the workstation, the shift and the time; the screen adds
    // the patient.
    ManualCharge sessionCharge(const QString& approver, bool directTransaction) const;
    // Before anything is checked: whether the save may go on (the
    // out-patient screen asks about unapplied discount types).
    virtual bool discountsConfirmed() { return true; }
    // The end of every save that got past its checks.
    virtual void saveEnded() {}
    // Prints the slip the slip label shows; failures pass on.
    virtual void printSlip() = 0;

private:
    // How a save ended: refused by a check (nothing written), stopped with
    // lines left (by a pass that could post none, or a failure), or done.
    enum class SaveEnd { Refused, LinesLeft, Done };
    SaveEnd save();
    bool zeroValueRefused();
    // The posting passes; Done when no line is left.
    SaveEnd postLines(const QString& approver);
    // The slips of the running save print in the bar-code layout.
    bool barCodeSlips_ = false;
};

}  // namespace posting
