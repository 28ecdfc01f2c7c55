#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "posting/ChargeLine.h"
#include "posting/ChargePricing.h"
#include "posting/EntryForm.h"
#include "posting/PatientChecks.h"

class DrugRecord;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace posting {

class EntryDiscount;

// The item look-up's refusals of an item already on another line of the
// grid and of an item set to inactive.
inline const QString kDuplicateItem = QStringLiteral("The same medicine was already requested");
inline const QString kInactiveItem = QStringLiteral("Drug was set to inactive.");
// The stock prompt's substitute is not in the drug catalogue.
inline const QString kSubstituteNotFound = QStringLiteral("Drug code not found!");

// An item's prices as the drug catalogue found them.
ItemPrices ItemPricesOf(const DrugRecord& drug);

// Asked before an out-patient save while a discount type is ticked.
inline const QString kApplyDiscountQuestion = QStringLiteral(
    "Please make sure than the discount rate was applied to the entries.  You can do this by clicking the "
    "APPLY button.  Do you wish to save your entries now?");

// The controls every out-patient charge screen has (the manual one and the
// company medicines'); a screen's own controls extend them.
struct OutPatientControls {
    QLineEdit* txtHospNum = nullptr;
    QPushButton* cmdHospNum = nullptr;
    QLabel* lblPatInfo[4] = {};  // name, hospital number, sex, age
    QLineEdit* txtDocCode = nullptr;
    QPushButton* cmdDocCode = nullptr;
    QLabel* lblDoctor = nullptr;
    QLineEdit* txtAcctNum = nullptr;
    QPushButton* cmdAcctNum = nullptr;
    QLabel* lblAccount = nullptr;
    QLabel* lblChargeSlip = nullptr;
    QGroupBox* fraList = nullptr;
    QCheckBox* chkGSIS = nullptr;
    EntryDiscount* discount = nullptr;
};

// What the two manual charge screens (out-patient frmEntryOP, in-patient
// frmEntry) share beside the shell: their lines, the item and dosage
// look-ups behind the look-up button, the doctor look-up, the colour
// legend, the e-cart mode of the patient shown and the saving marks.
//
// A screen derives from it, builds its controls (the legend through
// createLegend), and supplies its price rules (priceLine), what follows a
// new line amount (amountChanged), where the doctor's name shows
// (showDoctor) and its doctor box.
class ChargeEntryForm : public EntryForm {
public:
    // The patient shown was accepted after a Yes to the pharmacy switch's
    // question: the item look-ups take the emergency cart's stock
    // (gPHECartLocID).  Every patient look-up starts without it.
    bool isECartCharge = false;

    // The saving marks: a save has run for the patient shown; Print/Save has
    // run for him; the save runs on behalf of Print/Save; each completed
    // slip prints.  The load and a successful patient look-up clear the
    // first two.
    bool isSaveDone = false;
    bool isPrintSaveDone = false;
    bool isFromPrintSave = false;
    bool isPrintAfterSave = false;

    // Where the look-ups of the charge screens differ from one screen to
    // the other.
    struct LookupRules {
        // Refusal of an item set to inactive.
        QString inactiveMessage = kInactiveItem;
        // The item is found at the session's location (gLocationID);
        // otherwise at the drug catalogue's default location.
        bool searchAtSessionLocation = true;
        // The fixed price per unit the item is charged at, 0 for none;
        // mdlMain::GetFixedCharge when not set.
        std::function<double(const QString& itemCode)> fixedPrice;
        // The dosage's frequency replaces the quantity of the line; otherwise
        // only a line without a quantity above 0 takes it.
        bool frequencyReplacesQuantity = false;
        // The dosage look-up marks an antibiotic in its class's colour (while
        // the hospital shows the colours).
        bool markAntibiotics = true;
        // Client QJ picks the drug list's location before each item look-up.
        bool chooseDrugListLocation = true;
    };

    // The screen's lines: what the grid shows and the save posts.
    ChargeLines& entryLines() { return lines_; }
    const ChargeLines& entryLines() const { return lines_; }
    ChargeScreen screen() const;

    // The sum of the lines' amounts, "###0.00".
    QString TotalCharges() const;

    // The look-up button beside the editor (also run by the commit for the
    // code and dosage columns): the code column finds the item (barcode,
    // picker, generic code), refuses a duplicate, an inactive item and, with
    // AllowZeroOnHand, one without stock, and prices the line; the dosage
    // column finds the dosage, marks an antibiotic's class colour and
    // proposes the quantity.  On success the cell takes the resolved code
    // and editing moves on; otherwise the editor keeps its text and the
    // focus.
    void cmdEntry_Click() override;
    // The commit of the editor's text (Enter or a double-click in it): the
    // quantity, amount and remark columns are committed by commitCell; every
    // other column goes to the look-up.
    void txtEntry_DblClick() override;
    // The doctor look-up of txtDocCode.
    void cmdDocCode_Click();
    // Marks the lines that carry a fixed charge in red; the current cell
    // stays where it is.
    void Mark_FixedPrice();

protected:
    explicit ChargeEntryForm(PatientKind kind);
    // A screen with a grid of its own: its lines, and its look-up rules.
    ChargeEntryForm(PatientKind kind, ChargeLines lines, LookupRules rules);
    ~ChargeEntryForm() override;

    // The colour legend "LEGEND: Grid Font Color" (Frame4) at the window's
    // foot, in view only when the window is made taller for it.
    void createLegend(QWidget* window, int left, int top, int width);
    // Form_Load: remembers the location the look-ups start from, and with
    // the antibiotic colours on makes the window `heightWithLegend` twips
    // high and fills the legend's meanings.
    void loadChargeScreen(int heightWithLegend);
    // A patient look-up begins: not in e-cart mode, the location of the load.
    void startPatientLookUp();
    // Gives the focus to a control when it is enabled.
    static void focusIfEnabled(QWidget* w);
    // A caption of the patient area, and a sunken label that shows a value.
    static QLabel* captionLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                                int width);
    static QLabel* valueLabel(QWidget* parent, const QString& name, int left, int top, int width,
                              int height = 285);
    // The discount types A and B and the percentage box of an out-patient
    // screen, built on `window` for the screen to place: they discount the
    // screen's lines and show its totals.
    EntryDiscount* createDiscount(QWidget* window);
    // The out-patient screens' totals: the gross of the lines on the
    // discount frame, less the box's percentage (nothing while unloaded).
    void showOutPatientTotals(const OutPatientControls* c);
    // Empties an out-patient screen's patient, account and doctor, its
    // discount box, totals and slip label, and its lines; the out-patient
    // price notice stops.
    void clearOutPatient(const OutPatientControls& c);
    // Before an out-patient save with a discount type ticked: Yes saves; No
    // stops it and puts the focus on the ticked type's Apply button.
    bool outPatientDiscountsConfirmed(const OutPatientControls& c);
    // The account look-up of an out-patient screen (cmdAcctNum_Click) on its
    // boxes; the out-patient price notice is the shell's.
    // True when the account was taken.
    bool lookUpAccount(QLineEdit* txtAcctNum, QLabel* lblAccount, QWidget* txtHospNum);
    // The stock prompt's substitute `code` for the grid's current line,
    // checked as any item the pharmacist types: found where the look-ups
    // search, not set to inactive and on no other line.  It takes the line's
    // code, description and stock and is returned for the screen to price;
    // otherwise the pharmacist is told and nullptr comes back.
    const DrugRecord* substituteItem(ChargeLine& line, const QString& code);
    // The patient checks' dialogs: the supervisor prompt for a billed
    // patient, Yes/No questions titled "MESSAGE", and the notices.
    static CheckDialogs checkDialogs();
    // The number the next charge slip gets: client XEF's own per-user
    // counter, every other client's the dispensing counter.
    static QString NextChargeSlip();
    QString nextNumber() override { return NextChargeSlip(); }

    // ---- What each screen supplies.
    // Commits a typed quantity, amount or remark into the current line; the
    // editor stays open until a commit stores the cell.
    virtual void commitCell() {}
    // The commit of the screens whose quantity meets the stock prompt: a
    // quantity goes through the stock and large-line prompts (the
    // substitute picked there is put on the line by takeSubstitute) and
    // gives the line committedAmount and the screen its totals; an amount
    // (see amountTyped) and a remark are stored as typed.  The line keeps
    // the stock prompt's answer of this commit (none: empty), so an answer
    // of an earlier commit never spares a later one its checks.
    void commitStockedCell();
    // The substitute `code` picked at the stock prompt put on `line`, priced;
    // false when it cannot be taken (the pharmacist has been told).
    virtual bool takeSubstitute(ChargeLine& line, const QString& code);
    // The amount of a committed quantity: the quantity times the unit
    // price, to two decimals.
    virtual double committedAmount(const ChargeLine& line, double quantity) const;
    // An amount typed into the amount column, before the line takes it.
    virtual void amountTyped(double) {}
    // Prices a line for the item found (its own price rules and columns).
    virtual void priceLine(ChargeLine& line, const DrugRecord& drug) = 0;
    // A line's amount was computed: the screen's totals follow.
    virtual void amountChanged(ChargeLine& line) = 0;
    // The same after a quantity was committed in the grid (a screen may show
    // its totals otherwise then than after a look-up).
    virtual void quantityCommitted(ChargeLine& line) { amountChanged(line); }
    // The doctor found by the doctor look-up.
    virtual void showDoctor(const QString& doctorName) = 0;
    virtual QLineEdit* doctorBox() const = 0;

    // The price override of a line (a double-click on its amount).
    std::optional<PriceOverride> priceOverrideOf(int row) const override;
    void applyPriceOverride(int row, double unitPrice, double amount) override;

    void screenControlsDestroyed() override;
    // The screen's own controls are gone.
    virtual void chargeControlsDestroyed() {}

    ChargeLines lines_;

private:
    enum class Outcome { Found, NotFound, Stopped };
    Outcome lookUpDosage(ChargeLine& line);
    Outcome lookUpItem(ChargeLine& line);

    struct Legend;
    std::unique_ptr<Legend> legend_;
    QString locationAtLoad_;
    LookupRules rules_;
};

}  // namespace posting
