#pragma once

#include <QString>
#include <memory>

#include "platform/libraries/InPatientRecord.h"
#include "posting/ManualChargeForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

// "Manual Posting ( IN-PATIENT )": drugs and supplies charged by hand to an
// admitted patient.  The pharmacist types the admission into txtFind; the
// look-up checks the bill (closed today, late charges, closed with a
// supervisor's approval, cleared, cash basis) and shows the patient with
// his package, room class and mark-up; then the lines, priced for an
// in-patient, with the previous orders of the line's item beside them.
class frmEntry : public ui::SingleForm<frmEntry, posting::ManualChargeForm> {
public:
    frmEntry() : SingleForm(posting::PatientKind::InPatient) {}
    QString formName() const override { return QStringLiteral("frmEntry"); }

    // Who the lines are charged to, as the save posts them.
    struct Charge {
        QString admissionNumber;  // of the in-patient record, as the look-up left it
        QString hospitalNumber;
        QString roomNumber;
        QString doctorCode;              // the doctor box as it reads, untrimmed
        QString chargeSlip;              // the number the slip label shows
        bool directTransaction = false;  // client NQBTZ's direct-transaction box
    };
    Charge charge() const;

    // ---- Handlers.
    void cmdFind_Click();
    // Refills the previous-orders list for the admission in txtFind and the
    // item code (the company and the row are not read).
    void LoadListProfile(const QString& company, const QString& itemCode, int row);
    // Empties the patient, the room class and mark-up, the doctor and the
    // lines.
    void ClearAll() override;

    // The screen's controls while it is loaded.
    struct Controls {
        QLineEdit* txtFind = nullptr;
        QPushButton* cmdFind = nullptr;
        // 0 hospital no., 1 station, 2 name, 3 doctor, 4 room, 5 charge slip,
        // 6 total charges, 7 company, 8 age, 9 sex.
        QLabel* lblPatInfo[10] = {};
        QLineEdit* txtDocCode = nullptr;
        QPushButton* cmdDocCode = nullptr;
        QLabel* lblMarkUp = nullptr;
        QLabel* lblRoomClass = nullptr;
        QLabel* lblExecPackage = nullptr;
        QLabel* lblTeskari = nullptr;
        QLabel* lblSC = nullptr;
        QGroupBox* fraList = nullptr;
        ui::FlexGrid* flexMSHPrevious = nullptr;
        QCheckBox* chkDirectTransaction = nullptr;
    };
    const Controls& controls() const { return *c_; }

    static constexpr int kHeightWithLegend = 9090;

protected:
    void createControls(QWidget* window) override;
    void chargeControlsDestroyed() override;
    void Form_Load() override;

    QString PostedListNumber() const override;
    void RefreshTotals() override;
    void editingStarted() override;

    void priceLine(posting::ChargeLine& line, const DrugRecord& drug) override;
    void amountChanged(posting::ChargeLine& line) override;
    void showDoctor(const QString& doctorName) override;
    QLineEdit* doctorBox() const override;
    QLineEdit* patientBox() const override;
    QLabel* slipLabel() const override;
    posting::ManualCharge manualCharge(const QString& approver) const override;
    // "ChargeSlip.rpt", or "ChargeSlip_BarCode.rpt" in the bar-code layout:
    // the report reads the slip's lines itself.
    void printSlip() override;

private:
    // What a look-up may change and a refused one puts back.
    struct Shown {
        InPatientAdmission admission;
        bool isECartCharge = false;
        QString location;
    };
    Shown shown() const;
    void restore(const Shown& s);
    bool lookUp();
    void showPatient(const QString& chargeSlip);
    void showPlan(const QString& admission);

    std::unique_ptr<Controls> c_;
};
