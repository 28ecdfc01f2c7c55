#pragma once

// "Credit Advise": items a buyer paid in cash come back against the
// official receipt they were paid on.  The pharmacist confirms the receipt,
// picks its lines one by one (frmPostedOR) and types the quantity returned
// of each; saving writes one numbered credit advice ("PH57") to the billing
// database (CashAdjustments.h), and Print/Save prints its slip.  A sold line
// never comes back beyond what is left of it.

#include <QString>
#include <memory>

#include "cashsales/CashAdjustments.h"
#include "posting/EntryForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmReturnCash : public ui::SingleForm<frmReturnCash, posting::EntryForm> {
public:
    frmReturnCash();
    ~frmReturnCash() override;
    QString formName() const override { return QStringLiteral("frmReturnCash"); }

    struct Controls {
        QGroupBox* fraPatInfo = nullptr;
        QLineEdit* txtORNumber = nullptr;
        QPushButton* cmdORNumber = nullptr;
        QLabel* lblPayee = nullptr;
        QLabel* lblTotal = nullptr;
        QGroupBox* Frame1 = nullptr;
    };
    const Controls& controls() const { return *c_; }
    const cashsales::AdviceLines& lines() const { return lines_; }
    // The advice the last completed save wrote; kept while the program runs.
    const QString& lastAdvice() const { return lastAdvice_; }

    void cmdORNumber_Click();
    void ClearAll();
    void cmdSave_Click() override;
    void cmdPrintSave_Click() override;

protected:
    void createControls(QWidget* window) override;
    void screenControlsDestroyed() override;
    void Form_Load() override;

    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    void RefreshTotals() override;
    void refreshEntryButtons() override;
    // The advice closes without asking, whatever lines it holds.
    void Form_QueryUnload(bool&, int) override {}

private:
    bool SaveCreditAdvise();
    // Why the lines cannot be saved as they stand (a line that takes back
    // more than is left of it, in the words of what became of the line);
    // empty when they can.
    QString linesRefusal();
    // Tells a refusal of the lines, the buttons following the lines first.
    void tellRefusal(const QString& refusal);
    void commitQuantity(int row);
    // The balance of every line as it stands now (after a save another
    // workstation overtook).
    void showWhatIsLeft();

    cashsales::AdviceLines lines_;
    std::unique_ptr<Controls> c_;
    QString lastAdvice_;
    bool printBlocked_ = false;
};
