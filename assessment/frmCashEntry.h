#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "assessment/AssessmentLine.h"
#include "assessment/AssessmentSave.h"
#include "assessment/CashEntryVariant.h"
#include "assessment/CashSaleForm.h"
#include "assessment/DiscountModel.h"
#include "assessment/ItemPricing.h"

struct InventRecord;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QWidget;

// "Assessment Entry": the counter assessment of an over-the-counter sale.
// Who buys (a walk-in buyer or a registered in-patient or out-patient, with
// the foundation and HMO plans), which items in which quantities at which
// price basis, and which discount; saved as a cash assessment that the buyer
// pays at the cashier.
//
// The lines are typed values (assessment::AssessmentLine, one per grid row);
// the grid shows them.  What changes a line goes through them:
//   - the look-up (cmdEntry_Click) fills a line from the item found and
//     prices it for the buyer class as the screen shows it;
//   - the commit (txtEntry_DblClick) hands the Code column to the look-up and
//     the Quantity, Amount and % columns to commitCell();
//   - after any change of the lines or of the discount, RecomputeDiscounts()
//     recomputes every line's discount by the rules of the client and the
//     discount type in force (assessment/DiscountModel.h) and refreshes the
//     two total labels; RemoveDiscounts() takes them off;
//   - the buttons Save, Print and Print Preview run cmdSave_Click,
//     cmdPrintSave_Click and cmdPrintPreview_Click, which check the screen,
//     ask the supervisor where the hospital wants it, and save through
//     assessment::SaveAssessment (assessment/AssessmentSave.h); Print then
//     prints the slip, Print Preview shows it in the report window.
// The buyer is held by the screen's controls (Controls below) until a save.
class frmCashEntry : public ui::SingleForm<frmCashEntry, assessment::CashSaleForm> {
public:
    frmCashEntry();
    ~frmCashEntry() override;
    QString formName() const override { return QStringLiteral("frmCashEntry"); }

    // ---- Values of the screen, kept from one opening to the next.

    // The assessment number the screen holds: "PH" and the number.
    QString AssessmentNo;
    // A senior-citizen or GSIS number must be typed before saving (client
    // QIV's discount types set them).
    bool SCNumberRequired = false;
    bool GSISNumberRequired = false;
    // True while Print Preview runs the save (nothing is saved then); Save
    // and Print set it False.
    bool isPreview = false;
    // The discount type the last slip or preview named.
    QString SlipDiscountName;

    // The assessment-number editor that F1 opens where numbers are typed by
    // hand: given the number shown, it answers the number to show.  Unset,
    // F1 does nothing.
    using NumberEditor = std::function<QString(const QString& shown)>;
    static void setNumberEditor(NumberEditor editor);

    // ---- The controls while the screen is loaded.
    struct Controls {
        QMenuBar* mnuBar = nullptr;
        QAction* mnuMenu = nullptr;
        QAction* mnuEditSequenceNumbers = nullptr;

        // 1. Transaction Information
        QGroupBox* Frame4 = nullptr;
        QLabel* lblCaption = nullptr;
        QCheckBox* chkInPatient = nullptr;
        QCheckBox* chkOutPatient = nullptr;
        QCheckBox* chkTeskari = nullptr;
        QCheckBox* chkDialysis = nullptr;
        QCheckBox* chkEmployee = nullptr;
        QLineEdit* txtPatName = nullptr;
        QGroupBox* fraMasterInfo = nullptr;
        QLineEdit* txtIdNumber = nullptr;
        QPushButton* cmdIdnum = nullptr;
        QLineEdit* txtHospNum = nullptr;
        QLabel* lblHospitalPlan = nullptr;
        QLabel* lblMarkUp = nullptr;
        QLabel* lblRoomClass = nullptr;
        QLineEdit* txtDoctorID = nullptr;
        QLineEdit* txtDoctor = nullptr;
        QPushButton* cmdDocCode = nullptr;
        QLabel* lblSCNumber = nullptr;  // "SC # : "
        QLineEdit* txtSCNumber = nullptr;
        QLabel* lblGSISNumber = nullptr;  // "GSIS # : "
        QLineEdit* txtGSISNumber = nullptr;
        QLabel* lblRefNum = nullptr;  // "Assessment # : "
        QLineEdit* txtRefNum = nullptr;
        QGroupBox* Frame5 = nullptr;  // CARD INFO
        QLineEdit* txtKofnaCard = nullptr;
        QPushButton* cmdSearchCard = nullptr;
        QLineEdit* txtCardHolder = nullptr;
        QLabel* lblCardType = nullptr;
        QLabel* lblCardTypeID = nullptr;
        QPushButton* cmdCard = nullptr;

        // 2. List of Drugs (the grid itself is the shell's)
        QGroupBox* Frame1 = nullptr;
        QLabel* lblLegend = nullptr;
        QLabel* Label3 = nullptr;  // regular price
        QLabel* Label4 = nullptr;  // fixed price
        QLabel* Label5 = nullptr;  // MDRP

        // 3. Amount
        QGroupBox* Frame3 = nullptr;
        QLabel* lblDiscount = nullptr;
        QLabel* lblTotal = nullptr;

        // Discount types (option form)
        QGroupBox* TypeB = nullptr;
        QRadioButton* optNone = nullptr;
        QRadioButton* optSeniorCitizen = nullptr;
        QRadioButton* optEmployee = nullptr;
        QRadioButton* optCash = nullptr;
        QRadioButton* optManu = nullptr;
        QRadioButton* optOthers = nullptr;
        QRadioButton* optManual = nullptr;
        // 4. Discounts (check-box form)
        QCheckBox* chkTypeA = nullptr;
        QGroupBox* TypeA = nullptr;
        QComboBox* cboClass = nullptr;
        QComboBox* cmbA = nullptr;
        QPushButton* cmdApplyA = nullptr;
        // Others
        QGroupBox* fraOthers = nullptr;
        QLabel* lblOthersType = nullptr;  // "Discount Type"
        QComboBox* cboOthers = nullptr;
        QComboBox* cboPercent = nullptr;
        QPushButton* cmdComputeDisc = nullptr;
        // Employee Discount Type
        QGroupBox* fraClass = nullptr;
        QComboBox* cboClassEmployee = nullptr;

        // CHECKER
        QGroupBox* Frame2 = nullptr;
        QLineEdit* txtCheckerID = nullptr;
        QPushButton* cmdSearch = nullptr;
        QLineEdit* txtCheckerName = nullptr;

        QPushButton* cmdPrintPreview = nullptr;
        QPushButton* cmdClearAll = nullptr;
    };
    const Controls& controls() const { return *c_; }

    assessment::AssessmentLines& lines() { return lines_; }
    // The layout decided when the screen loaded.
    const assessment::CashEntryVariant& variant() const { return variant_; }

    // ---- Clearing.
    // Empties the screen for the next assessment: every line, the buyer back
    // to the walk-in, the card, the discount type the client starts with.
    void ClearAll(bool clearTotal = true);
    void cmdClearAll_Click();

    // ---- The grid's procedures.
    QString TotalCharges() const;
    QString TotalDiscount() const;
    bool CanSave() const;
    bool CanSaveRow(int row) const;
    bool BlankRow(int row) const;
    int BlankRows() const;
    QString NoSaveRows() const;
    double GetTotalAmount() const;
    // The total label after the amounts changed.
    void RefreshTotals() override;

    // ---- Pricing.
    // Re-prices every line for the buyer class (the Employee Price box).
    void ApplyPrice();
    // Fills the employee discount classes.
    void LoadCompanyDiscount();
    // The item's mark-up group rates and cash amounts (the last item's).
    void GetMarkUp(const QString& itemCode);
    void GetCashAmount(const QString& itemCode);
    const assessment::MarkUpRates& markUpRates() const { return markUp_; }
    const assessment::CashAmounts& cashAmounts() const { return cash_; }
    // "TESKARI" or "", "HMO" or "".
    QString GetHospitalPlan(const QString& patientId);
    QString GetHMOPatient(const QString& patientId);
    // What the rules read of the buyer as the screen shows it now.
    assessment::PricingContext pricingContext(const QString& itemCode);

    // ---- The discount model (assessment/DiscountModel.h on the screen's
    // lines); each refreshes the grid and the two total labels.
    // The one recomputation every change calls (the discount buttons, the
    // commit of a quantity, the card search): the procedure the client and
    // the discount type in force name.
    void RecomputeDiscounts();
    // The discount in force, the buyer and the hospital's settings, as the
    // rules read them.
    assessment::DiscountContext discountContext() const;
    // The discount of one price at the rate in force, "#####0.00".
    QString ComputeDiscount(double price) const;
    void ComputeAllDiscounts();
    void RemoveDiscounts();
    void ComputeAllDiscountsZUNT();
    void DiscountGSISItems(bool member);
    void ComputeAllDiscountsXEF();
    void ComputeMarkUpDiscount();
    // The current line, a fixed-price item under the manufacturer's
    // discount, for the quantity in the cell editor.
    void ComputeFixedPriceLessManuDisc();
    // Every coded line at the in-patient price (Dialysis ticked, or client
    // WYLO's in-patient) or the out-patient price, then the discounts.
    void ComputeDialysisPatient();

    // ---- Saving, the number series and the slip.
    // Save with the number from the series (the automatic save; also the
    // preview while isPreview is set), or with the number typed in the
    // Assessment # box.  `print` stages the slip's print rows.  False when
    // a check refused the save (its message shown) or the save failed.
    bool SaveAssessment(bool& print);
    bool SaveAssessmentManual(bool& print);
    // Whether an assessment is saved under the number.
    bool CheckSlipExists(const QString& number);
    // The slip of the assessment just saved, straight to the printer:
    // walk-in buyers and out-patients, or admitted patients.
    void PrintAssessSlip();
    void PrintAssessSlipInPatient();

    // ---- Buyer identification.
    void chkInPatient_Click();
    void chkOutPatient_Click();
    void chkEmployee_Click();
    void chkDialysis_Click();
    void chkTeskari_Click();
    void cmdIdnum_Click();
    void cmdDocCode_Click();
    void cmdSearch_Click();

    // ---- F1.
    void mnuEditSequenceNumbers_Click();

    // ---- Transcription-note mode (isTransNote).
    // The patient's transcribed orders (Inventory..Drug_ListTranscription
    // of the patient and room) entered into the grid from line 1 as if
    // typed: the item code committed, then the quantity, each line keeping
    // the order's request number; the note's reference number is kept in
    // ReferenceNumber.  Nothing happens when the patient has no orders.
    void DisplayTranscriptionRequest(const QString& patientId, const QString& roomId);

    // The discount of the cash-sale family's marked lines (a "*" in the
    // gross-amount column): on this screen that column holds the gross
    // amount, so no line is marked and only the total is shown again.
    void DiscountItems(bool apply);

    // ---- Discount cards.
    // The result of the last ValidateCardNumber.
    bool isCardNumberValid = true;
    // The save's card check: whether the card shown is registered under the
    // type shown; when it is not, the pharmacist is told so.  A database
    // failure passes on to the save.
    bool ValidateCardNumber();
    // The registration window, handed the number (and type) to register,
    // then the card search again: a card saved there is found and its rates
    // fill the lines.
    void RegisterCard(const QString& number, const QString& cardTypeId = QString());

    // The discount type chosen (the option form's buttons); nothing when no
    // button is selected.
    std::optional<assessment::DiscountOption> chosenDiscount() const;

protected:
    void createControls(QWidget* window) override;
    void screenControlsDestroyed() override;
    void Form_Load() override;
    // In transcription-note mode, the first activation of an opening enters
    // the note of the patient picked in the transcription-notes window.
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    bool Form_KeyDown(QKeyEvent* event) override;

    // The grid's hooks.
    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    bool editorLocked(int col) const override;
    std::optional<posting::PriceOverride> priceOverrideOf(int row) const override;
    void applyPriceOverride(int row, double unitPrice, double amount) override;
    void refreshEntryButtons() override;
    QString transcriptionRequestOf(int row) const override;

    // The commit of the Quantity, Amount and % cells.
    void commitCell();

    void cmdSave_Click() override;
    void cmdPrintSave_Click() override;
    void cmdPrintPreview_Click();

    // The discount model's handlers.
    void optNone_Click();
    void optSeniorCitizen_Click();
    void optEmployee_Click();
    void optCash_Click();
    void optManu_Click();
    void optOthers_Click();
    void optManual_Click();
    void chkTypeA_Click();
    void cmdApplyA_Click();
    void cmdComputeDisc_Click();
    void cboOthers_Click();
    // The card search and registration.
    void cmdSearchCard_Click();
    void cmdCard_Click();
    // Finds the card the number box holds (a number, or the start of the
    // holder's last name); false when none was found or chosen.
    bool findCard();
    // The card's rate for every coded line, then the discounts again.
    void applyCardRates();
    // The registration window over the screen; a card saved there goes
    // into the card fields.
    void showCardMaster(const QString& number, const QString& cardTypeId);

private:
    // Runs a handler's work; a failure of the database or a library is
    // reported under the handler's name and the work is abandoned.
    static void reported(const char* handler, const std::function<void()>& work);
    // Whether the hospital is the client of that code.
    static bool isClient(const char* code);
    void loadSteps();
    void connectBuyerBoxes();
    void createTransactionArea(QWidget* window);
    void createDiscountAreas(QWidget* window);
    void connectControls();
    void applyVariant();
    void fillLists();
    void ResetWalkIn();
    // Sets a box or selects an option as a click would; its handler runs
    // when the state changes.
    static void setChecked(QCheckBox* box, bool checked);
    void chooseDiscount(assessment::DiscountOption option);
    QRadioButton* optionButton(assessment::DiscountOption option) const;
    void setDiscountTypesEnabled(bool enabled);
    void txtIdNumber_KeyPress(QKeyEvent* event, bool* handled);
    // Types `text` into cell (row, col) and commits it as Enter would.
    void enterAsTyped(int row, int col, const QString& text);
    void txtIdNumber_Change();
    void searchPatient();
    void showPlan(const QString& plan);
    void focusIfShown(QWidget* w);
    void focusGridAt(int row, int col);
    // The look-up's closing: the code into the Code cell and the editor on
    // to the next cell (accepted), or the editor keeping its text and the
    // focus.
    void closeLookup(bool accepted, const QString& code);
    bool lookUpItem(int row, const QString& code);
    void showPriceKind(bool fixedPrice);
    // The prices of the catalogue's current item.
    static assessment::ItemPrices itemPrices(const InventRecord& stock);
    bool lookupRefusesCard();
    bool allowanceExceeded(assessment::AssessmentLine& line, double quantity);

    // The cell commit's parts.
    bool commitQuantity(int row);
    // Puts the substitute `code` on line `row` (a stock shortfall); false
    // when it is unknown, inactive or on another line (said so), the line
    // unchanged.
    bool substituteItem(int row, const QString& code);

    // The discount handlers' common part: the type `option` was chosen.
    void discountTypeChosen(assessment::DiscountOption option, const char* handler);
    void enableCardControls(bool enabled);
    void showQIVNumbers(bool sc, bool gsis);
    // The totals after the lines' discounts changed; client ZUNT's
    // employee price shows no discount total.
    void showDiscountTotals(bool zeroDiscount = false);

    // The saves' checks and the save itself.
    bool registeredBuyerFound();
    bool employeeDiscountTypeChosen();
    bool buyerNameAndNumbersGiven();
    // The checks Save and Print share after their card number's: the card
    // validation (a card not registered is offered for registration), the
    // employee's discount type, the buyer's name and numbers.
    bool cardAndBuyerChecked();
    // The typed number's save, refused when the number is saved already.
    bool saveTypedNumber(const QString& number, bool print);
    bool saveLines(bool typed, bool print);
    assessment::AssessmentHeader saveHeader(const QString& approver) const;
    // The slip's values.
    void printSlip(bool inPatient);
    QString slipName();
    QString discountMark() const;
    QString slipDiscountName() const;

    std::unique_ptr<Controls> c_;
    assessment::AssessmentLines lines_;
    assessment::CashEntryVariant variant_;
    bool isLoading = false;
    bool loadFailed_ = false;
    // The transcription note of this opening was entered.
    bool transNoteEntered_ = false;
    // The number the last preview showed for the assessment on the screen
    // (the save tells when it goes under another).
    QString previewedNumber_;
    // Set while the search writes the number it found, which must not empty
    // the name and hospital number it has just shown.
    bool searchWritesNumber_ = false;
    assessment::MarkUpRates markUp_;
    assessment::CashAmounts cash_;
    static NumberEditor numberEditor_;
};
