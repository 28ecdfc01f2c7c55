#pragma once

#include <QString>
#include <memory>

#include "companymeds/CompanyEntryForm.h"
#include "platform/libraries/OutPatientRecord.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace posting {
class EntryDiscount;
}

// "COMPANY MEDICINES (DIFFERENT MARKUP)" for an out-patient of a client
// company: the pharmacist types the visit (or a person's hospital number,
// who is then charged as a new out-patient, "NEW") into txtHospNum; the
// look-up applies the late-charge rule; then the company account, the
// mark-up for the slip and the lines.  A company charged the out-patient
// price pays the out-patient selling price less the slip's discount, a GSIS
// member the member amount, anyone else the list cost raised by the
// mark-up; discount types A and B and the slip's discount percentage come
// off as on the manual out-patient screen.
class frmEntryOPMarkUp : public ui::SingleForm<frmEntryOPMarkUp, companymeds::CompanyEntryForm> {
public:
    frmEntryOPMarkUp() : SingleForm(posting::PatientKind::OutPatient) {}
    QString formName() const override { return QStringLiteral("frmEntryOPMarkUp"); }

    // The patient shown was taken from the master index: he has no visit
    // yet, and his lines are posted under "NEWOPD".
    bool isNewOPD = false;

    // ---- Handlers.
    void cmdHospNum_Click();
    void cmdAcctNum_Click();
    // The "GSIS Member" box ticked (member prices) or cleared (mark-up
    // prices), once the line discounts are taken off.
    void chkGSIS_Click();
    void DiscountGSISItems(bool member);
    // Whether the company of the account is charged the out-patient price.
    bool isForOutPrice(const QString& accountNum) const;
    void ClearAll() override;
    // The sum of the line discounts, "###0.00".
    QString TotalDiscount() const;

    // The patient the screen shows: the one its lines are charged to.
    const OutPatientVisit& patientShown() const { return patient_; }

    // The screen's controls while it is loaded.
    struct Controls : posting::OutPatientControls {
        QGroupBox* fraPatInfo = nullptr;
        QLineEdit* txtMarkUp = nullptr;
    };
    const Controls& controls() const { return *c_; }

protected:
    void createControls(QWidget* window) override;
    void chargeControlsDestroyed() override;
    void Form_Load() override;

    QString PostedListNumber() const override;
    void RefreshTotals() override;

    void amountChanged(posting::ChargeLine& line) override;
    void showDoctor(const QString& doctorName) override;
    QLineEdit* doctorBox() const override;

    companymeds::CompanyCharge charge() const override;
    QLineEdit* patientBox() const override;
    QLabel* slipLabel() const override;
    QLineEdit* markUpBox() const override;
    bool discountsConfirmed() override;
    void outPatientPricing(companymeds::CompanyPricing& pricing, companymeds::CompanyItem& item,
                           const DrugRecord& drug) override;
    void printSlip() override;

private:
    bool lookUp();
    void showHeader(const QString& name, const QString& hospitalNumber, const QString& sex,
                    const QString& age);
    void showVisit(const OutPatientVisit& visit);
    bool showNewPatient(const QString& hospitalNumber);
    void refuseAndClear();

    std::unique_ptr<Controls> c_;
    // The visit shown (for a new out-patient: the person, without a visit
    // number).
    OutPatientVisit patient_;
    // The account the slip is charged to: the visit's, or the last one the
    // account look-up took.  A refused account does not stay in the box.
    QString account_;
};
