#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "employee/EmployeeLines.h"
#include "employee/EmployeeTotals.h"
#include "posting/ChargeEntryForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace posting {
class EntryDiscount;
}
namespace records {
struct QuantityLine;
}

// "Employee Medicines": medicines charged to a hospital employee's
// out-patient visit under the employee's company account, within the
// account's credit limit.  The pharmacist types the visit or hospital
// number (or part of a name, which opens the employees' list, where an
// employee without a visit is registered), takes the account (a fringe
// benefit or the employee's own account), enters the lines and saves or
// prints the slip.
class frmEmployee : public ui::SingleForm<frmEmployee, posting::ChargeEntryForm> {
public:
    frmEmployee();
    QString formName() const override { return QStringLiteral("frmEmployee"); }

    // The employee was taken from the master index without a visit: the
    // save posts the lines under "NEWOPD" and the posting registers the
    // visit.  Kept, like PrintMode, from one opening to the next.
    bool isNewOPD = false;
    // The save runs on behalf of the Print button.
    bool PrintMode = false;

    // ---- Handlers and procedures.
    void cmdHospNum_Click();
    void cmdAcctNum_Click();
    // Enter in the account box: "Is this a fringe benefit?".
    void FringeQuestion();
    void chkFringe_Click();
    void ClearAll();
    void cmdSave_Click() override;
    void cmdPrintSave_Click() override;
    // The price basis (client ZOKWEB).
    void optIN_Click();
    void optUnitCost_Click();
    void ApplyPrice();

    // What the rules read of the session and of the screen.
    employee::EmployeeOptions options() const;
    // The slip's totals as the grid holds them.
    employee::SlipTotals TotalCharges() const;

    // The account's credit limit and its medicine charges of the current
    // year, as the account look-up found them (0 before any).
    double creditLimit() const { return creditLimit_; }
    double chargesThisYear() const { return chargesThisYear_; }

    struct Controls {
        QGroupBox* fraPatInfo = nullptr;
        QLineEdit* txtHospNum = nullptr;
        QPushButton* cmdHospNum = nullptr;
        QLabel* lblPatInfo[4] = {};  // name, hospital number, sex, age
        QLineEdit* txtAcctNum = nullptr;
        QPushButton* cmdAcctNum = nullptr;
        QLabel* lblAccount[3] = {};  // account name, date employed (hidden), charge slip
        QLabel* lblDateEmployed = nullptr;
        QCheckBox* chkFringe = nullptr;
        QLabel* lblCreditLimit = nullptr;  // "Credit Limit:"
        QLabel* lblCredit = nullptr;
        QLabel* lblCreditTotal = nullptr;  // "Total Medicine Charges:"
        QLabel* lblTotalCredit = nullptr;
        posting::EntryDiscount* discount = nullptr;
        QGroupBox* Frame5 = nullptr;  // "Price Basis"
        QRadioButton* optUnitCost = nullptr;
        QRadioButton* optIN = nullptr;
        QGroupBox* Frame1 = nullptr;  // "&List of Requests"
    };
    const Controls& controls() const { return *c_; }

    static constexpr int kHeightWithLegend = 8205;
    // A rate typed while a discount type stands on the lines.
    static inline const QString kRateUnderType = QStringLiteral(
        "A discount type is applied to the lines.  Clear it before changing the discount percentage.");
    // The refusal of an item set to inactive, typed or picked as a substitute.
    static inline const QString kInactiveItem = QStringLiteral("The drug was set to inactive.");

protected:
    void createControls(QWidget* window) override;
    void chargeControlsDestroyed() override;
    void Form_Load() override;

    QString PostedListNumber() const override;
    void RefreshTotals() override;
    void commitCell() override;
    void priceLine(posting::ChargeLine& line, const DrugRecord& drug) override;
    void amountChanged(posting::ChargeLine& line) override;
    void showDoctor(const QString&) override {}
    QLineEdit* doctorBox() const override { return nullptr; }
    QLabel* nextNumberLabel() const override;
    // Prices are not changed on this screen.
    std::optional<posting::PriceOverride> priceOverrideOf(int) const override { return std::nullopt; }

private:
    void buildPatientFrame(QWidget* w);
    void buildDiscounts(QWidget* w);
    void connectControls();

    // The employee look-up.
    bool lookUp();
    QString registeredEmployee(const QString& search);
    bool loadVisit(const QString& number);
    bool loadPerson(const QString& hospitalNumber);
    void showPerson(const QString& name, const QString& hospitalNumber, const QString& sex,
                    const QString& age);
    void showCredit(bool fill);
    void creditLabelsShown(bool shown);

    // Item entry.
    void commitQuantity();
    // The percentage typed in the Discount box, confirmed (Enter, leaving
    // the box, a save): a changed rate prices the lines again.  While a
    // discount type stands on the lines the rate is refused in words and
    // the box shows the rate of the lines again.  False when refused.
    bool confirmRate();
    bool takeSubstitute(const QString& code, posting::ChargeLine& line, records::QuantityLine& shown);
    void showCommitTotals();

    // Saving and printing.
    bool saveChecks(bool creditAlways);
    bool saveSlip();
    void printSlip();

    std::unique_ptr<Controls> c_;
    // Rows with an item code the last save did not post (they stay).
    QList<int> unposted_;
    double creditLimit_ = 0;
    double chargesThisYear_ = 0;
    // The rate the lines are priced at.
    double slipRate_ = 0;
};
