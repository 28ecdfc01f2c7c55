#pragma once

// "Pharmacy Cash Sales": the cash sale of the orders transcribed for one
// patient.  Every transcribed order is a line naming a generic medicine and
// a quantity; the pharmacist picks the item to dispense for each line (the
// Code column's look-up lists the generic's items), corrects quantities,
// applies the discounts, takes the tendered cash and gives the change, then
// Print saves the sale under its official receipts and prints them.
//
// The opener sets RoomID and IDNum (the admission number), shows the screen
// modally and reads EntrySaved afterwards.  Every load starts afresh from
// the database.  The lines are typed values (CashSaleLine.h) that the grid
// shows; prices, discounts and totals are computed on them
// (CashSaleDiscounts.h); the save and the receipts are CashReceipts.h's.

#include <QString>
#include <memory>

#include "assessment/CashSaleForm.h"
#include "cashsales/CashSaleDiscounts.h"
#include "cashsales/CashSaleLine.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace posting {
class EntryDiscount;
class UpDown;
}  // namespace posting

class frmEntryCash : public ui::SingleForm<frmEntryCash, assessment::CashSaleForm> {
public:
    frmEntryCash();
    ~frmEntryCash() override;
    QString formName() const override { return QStringLiteral("frmEntryCash"); }

    // ---- Properties the opener sets and reads.
    QString IDNum;
    QString RoomID;
    // True once a sale was saved; False at every load.
    bool EntrySaved = false;

    // ---- The controls while the screen is loaded.
    struct Controls {
        // 1. Transaction Information
        QGroupBox* Frame1 = nullptr;
        QLabel* lblPatInfo[3] = {};  // 0 the patient, 2 the doctor (1 is not used)
        QLabel* lblCSSlip = nullptr;
        // 2. List of Drugs
        QGroupBox* Frame3 = nullptr;
        // Discounts: the options (Frame2) and the discount types
        QGroupBox* fraDiscounts = nullptr;
        QGroupBox* Frame2 = nullptr;
        QCheckBox* chkSenior = nullptr;
        QCheckBox* chkEmployee = nullptr;  // "&Other Discount"
        QLineEdit* txtOtherDesc = nullptr;
        posting::UpDown* udOtherDisc = nullptr;
        QPushButton* cmdDiscount = nullptr;
        QCheckBox* chkAtCost = nullptr;
        posting::EntryDiscount* discount = nullptr;  // types A and B
        // 3. Cash Entry
        QGroupBox* Frame4 = nullptr;
        QLabel* lblTotal = nullptr;
        QLineEdit* txtCash = nullptr;
        QLabel* lblChange = nullptr;
        QLabel* lblDiscountTitle = nullptr;
        QLabel* lblDiscount = nullptr;
        // Remarks
        QGroupBox* Frame5 = nullptr;
        QPlainTextEdit* txtRemarks = nullptr;
    };
    const Controls& controls() const { return *c_; }
    const cashsales::CashSaleLines& lines() const { return lines_; }

    // ---- Clearing: the lines numbered and emptied, the options cleared and
    // the next receipt number shown; the totals too with clearTotals.
    void ClearAll(bool clearTotals);

    // ---- Discounts, totals and change.
    // The options and rates as the screen shows them.
    cashsales::DiscountOptions discountOptions() const;
    void DiscountItems();
    void OtherDiscountItems();
    void ComputeAllDiscounts();
    void RemoveDiscounts();
    // The total of the sale; shows the discount label as the type
    // discounts give it.
    QString TotalCharges();
    void ComputeChange();

    // ---- Handlers.
    void chkSenior_Click();
    void chkEmployee_Click();
    void chkAtCost_Click();
    void cmdDiscount_Click();
    void udOtherDisc_UpClick();
    void udOtherDisc_DownClick();
    void flexMSEntry_DblClick() override;
    void cmdPrintSave_Click() override;

protected:
    void createControls(QWidget* window) override;
    void screenControlsDestroyed() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;

    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    void cellEntered() override;
    void editingStarted() override;
    void refreshEntryButtons() override;
    bool hasUnsavedEntry() const override;
    void RefreshTotals() override;
    QLabel* nextNumberLabel() const override;
    QString nextNumber() override;

private:
    void createDiscounts(QWidget* w);
    void createCashEntry(QWidget* w);
    void loadLines();
    // After a sale another workstation overtook: the lines still to sell.
    void keepLinesStillWaiting();
    void commitQuantity(int row);
    // Algorithm of the Code column: whether the line took the editor's item.
    bool chooseItem(int row);
    // CanSave with its side effect: the two options kept apart.
    bool canSave();
    void cmdDiscountFollowsLine();
    // The type A and B boxes while Senior, Other or At Cost is ticked: taken
    // off and shut.
    void typesFollowOptions();
    void setOptionEnabled(QCheckBox* box, bool on);
    bool ratePresent() const;
    bool ignoreRate();
    void setChecked(QCheckBox* box, bool on);
    void repriced(void (*reprice)(QList<cashsales::CashSaleLine>&, const cashsales::DiscountOptions&));
    void markNumber(int row, bool on);
    // txtCash and txtOtherDesc.
    bool txtCash_KeyPress(QKeyEvent* e);
    bool txtOtherDesc_KeyPress(QKeyEvent* e);
    void txtOtherDesc_Change();
    QString patientLabel(int index) const;
    bool reported(const char* handler, const std::function<void()>& work);

    cashsales::CashSaleLines lines_;
    std::unique_ptr<Controls> c_;
    bool clearTotals_ = false;
    bool closingAfterSale_ = false;
    // The employee and senior-citizen options have their rates (loaded).
    bool seniorAvailable_ = false;
    bool otherAvailable_ = false;
};

namespace cashsales {

// Registers "frmEntryCash" (properties RoomID and IDNum, result EntrySaved)
// for the main window.  The program's entry point calls it once.
void registerScreens();

}  // namespace cashsales
