#pragma once

#include <QString>
#include <memory>

#include "companymeds/CompanyEntryForm.h"
#include "platform/libraries/InPatientRecord.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

// "COMPANY MEDICINES (DIFFERENT MARKUP)" for an admitted patient of a client
// company: the pharmacist types the admission into txtFind (the look-up
// checks the bill as the manual in-patient screen does), the company
// mark-up for the slip into txtMarkUp, and the lines, each priced at the
// item's list cost raised by the mark-up, with the previous orders of the
// line's item beside them.
class frmEntryMarkup : public ui::SingleForm<frmEntryMarkup, companymeds::CompanyEntryForm> {
public:
    frmEntryMarkup() : SingleForm(posting::PatientKind::InPatient) {}
    QString formName() const override { return QStringLiteral("frmEntryMarkup"); }

    // ---- Handlers.
    void cmdFind_Click();
    // Refills the previous-orders list for the admission in txtFind and the
    // item code (the first argument and the row are not read).
    void LoadListProfile(const QString& unused, const QString& itemCode, int row);
    void ClearAll() override;

    // The admission the screen shows: the one its lines are charged to.
    const InPatientAdmission& patientShown() const { return patient_; }

    // The screen's controls while it is loaded.
    struct Controls {
        QGroupBox* fraPatInfo = nullptr;
        QLineEdit* txtFind = nullptr;
        QPushButton* cmdFind = nullptr;
        // 0 hospital no., 2 name, 3 doctor, 5 charge slip, 6 total charges,
        // 7 the company (C/O); the other elements are not on this screen.
        QLabel* lblPatInfo[8] = {};
        QLineEdit* txtDocCode = nullptr;
        QPushButton* cmdDocCode = nullptr;
        QLineEdit* txtMarkUp = nullptr;
        QGroupBox* fraList = nullptr;
        ui::FlexGrid* flexMSHPrevious = nullptr;
    };
    const Controls& controls() const { return *c_; }

protected:
    void createControls(QWidget* window) override;
    void chargeControlsDestroyed() override;
    void Form_Load() override;

    QString PostedListNumber() const override;
    void RefreshTotals() override;
    void editingStarted() override;

    void amountChanged(posting::ChargeLine& line) override;
    void showDoctor(const QString& doctorName) override;
    QLineEdit* doctorBox() const override;

    companymeds::CompanyCharge charge() const override;
    QLineEdit* patientBox() const override;
    QLabel* slipLabel() const override;
    QLineEdit* markUpBox() const override;
    void printSlip() override;

private:
    bool lookUp();
    void showPatient();
    void refuseCashBasis();
    // The number box back to the admission shown (after a refusal).
    void showShownNumber();

    std::unique_ptr<Controls> c_;
    InPatientAdmission patient_;
};
