#pragma once

// "Replace Medicine": the items a buyer paid on an official receipt are
// exchanged for other medicines of no greater total.  The pharmacist looks
// the receipt up (its lines fill the upper grid), enters the replacement
// lines at the main pharmacy's out-patient price, may take a type A
// discount off them, and saves: the receipt's lines come back and the new
// ones go out under the receipt, in one transaction (CashAdjustments.h);
// Print also prints the replacement receipt.  The opener sets nothing and
// reads nothing.

#include <QString>
#include <memory>

#include "assessment/CashSaleForm.h"
#include "cashsales/CashAdjustments.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

class frmCashReplace : public ui::SingleForm<frmCashReplace, assessment::CashSaleForm> {
public:
    frmCashReplace();
    ~frmCashReplace() override;
    QString formName() const override { return QStringLiteral("frmCashReplace"); }

    struct Controls {
        QLineEdit* txtORNumber = nullptr;
        QPushButton* cmdORNumber = nullptr;
        QLineEdit* txtPatName = nullptr;
        QGroupBox* fraReplace = nullptr;
        ui::FlexGrid* flexGrdReplace = nullptr;
        QLabel* lblTotalReplace = nullptr;
        QGroupBox* fraEntry = nullptr;
        QGroupBox* fraAmount = nullptr;
        QLabel* lblDiscount = nullptr;
        QLabel* lblTotal = nullptr;
        QGroupBox* fraDiscounts = nullptr;
        QCheckBox* chkTypeA = nullptr;
        QComboBox* cmbA = nullptr;
        QPushButton* cmdApplyA = nullptr;
        QPushButton* cmdClearAll = nullptr;
    };
    const Controls& controls() const { return *c_; }
    const cashsales::ReplacementLines& lines() const { return lines_; }
    const cashsales::PaidReceipt& receipt() const { return receipt_; }

    bool GetItemToReplace(const QString& number);
    void ClearAll(bool clearTotal);
    void cmdORNumber_Click();
    void cmdApplyA_Click();
    void cmdSave_Click() override;
    void cmdPrintSave_Click() override;
    bool SaveReplacement();

protected:
    void createControls(QWidget* window) override;
    void screenControlsDestroyed() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;

    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    bool hasUnsavedEntry() const override;
    void RefreshTotals() override;
    bool editorLocked(int col) const override { return col == 6; }
    std::optional<posting::PriceOverride> priceOverrideOf(int row) const override;
    void applyPriceOverride(int row, double unitPrice, double amount) override;

private:
    bool chooseItem(int row);
    void commitQuantity(int row);
    void showReceipt();
    bool reported(const char* handler, const std::function<void()>& work);

    cashsales::ReplacementLines lines_;
    cashsales::PaidReceipt receipt_;
    // What the last save posted, which its receipt prints.
    cashsales::PostedReplacement posted_;
    std::unique_ptr<Controls> c_;
    bool closingAfterSave_ = false;
};

namespace cashsales {

// Registers "frmCashReplace" and "frmReturnCash" (the receipt-line picker
// is theirs) for the
// main window.  The program's entry point calls it once.
void registerAdjustmentScreens();

}  // namespace cashsales
