#pragma once

#include <QString>
#include <memory>

#include "platform/libraries/OutPatientRecord.h"
#include "posting/ManualChargeForm.h"
#include "records/MasterPatientInfo.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace posting {
class EntryDiscount;
}

// "Manual Posting ( OUT-PATIENT )": drugs and supplies charged by hand to an
// out-patient's visit.  The pharmacist types the visit (or, for clients
// NQBTZ and XEF, a hospital number) into txtHospNum; the look-up checks the
// visit's billing state, or for a person without a visit takes him from the
// master index; then the doctor and the charge account, and the lines.
class frmEntryOP : public ui::SingleForm<frmEntryOP, posting::ManualChargeForm> {
public:
    frmEntryOP() : SingleForm(posting::PatientKind::OutPatient) {}
    QString formName() const override { return QStringLiteral("frmEntryOP"); }

    // The last look-up found a person without a visit (the master-patient
    // path): the lines are for a visit the save registers for him.
    bool isNewOPD = false;
    // The account of the visit looked up, kept for the save.
    QString VisitAccount;

    // Who the lines are charged to, as the save posts them.
    struct Charge {
        bool newVisit = false;           // isNewOPD: no visit yet; the save registers one
        QString visitNumber;             // the visit's number (empty for a new one)
        QString hospitalNumber;          // the person's hospital number
        QString accountNum;              // the charge account, as the account box shows it
        QString doctorCode;              // the requesting doctor, as the doctor box shows it
        QString chargeSlip;              // the number the slip label shows
        bool directTransaction = false;  // client NQBTZ's direct-transaction box
    };
    Charge charge() const;

    // ---- Handlers.
    void cmdHospNum_Click();
    void cmdAcctNum_Click();
    // Whether the company of the account is charged the out-patient price.
    bool isForOutPrice(const QString& accountNum) const;
    // Empties the patient, the account, the doctor, the totals and the lines.
    void ClearAll() override;
    // The sum of the line discounts, "###0.00".
    QString TotalDiscount() const;

    // The screen's controls while it is loaded.
    struct Controls : posting::OutPatientControls {
        QLabel* lblTeskari = nullptr;
        QCheckBox* chkDirectTransaction = nullptr;
    };
    const Controls& controls() const { return *c_; }

    static constexpr int kHeightWithLegend = 8295;

protected:
    void createControls(QWidget* window) override;
    void chargeControlsDestroyed() override;
    void Form_Load() override;

    QString PostedListNumber() const override;
    void RefreshTotals() override;

    void priceLine(posting::ChargeLine& line, const DrugRecord& drug) override;
    void priceSubstitute(posting::ChargeLine& line, const DrugRecord& drug) override;
    void amountChanged(posting::ChargeLine& line) override;
    void quantityCommitted(posting::ChargeLine& line) override;
    void showDoctor(const QString& doctorName) override;
    QLineEdit* doctorBox() const override;
    QLineEdit* patientBox() const override;
    QLabel* slipLabel() const override;
    posting::ManualCharge manualCharge(const QString& approver) const override;
    bool discountsConfirmed() override;
    void saveEnded() override;
    // The slip's posted lines read back, staged as print rows and printed
    // on "OPDChargeSlip.rpt".
    void printSlip() override;

private:
    posting::OutPatientPricing pricingRules(const DrugRecord& drug) const;
    // What a look-up may change and a refused look-up puts back: the
    // records, the path and the e-cart mode of the patient shown.
    struct Shown {
        OutPatientVisit visit;
        MasterPatientInfo master;
        bool isNewOPD = false;
        bool isECartCharge = false;
        QString location;
    };
    Shown shown() const;
    void restore(const Shown& s);
    bool lookUp();
    QString chargeSlipCaption() const;
    void showVisit();
    bool showNewPatient(const QString& hospitalNumber);
    void patientAccepted();
    void refuseAndClear();
    void showTeskari(const QString& number);

    std::unique_ptr<Controls> c_;
};
