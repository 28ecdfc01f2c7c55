#pragma once

#include <array>

#include "platform/ui/Form.h"
#include "reports/ReportDialogKit.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Drugs Consumption Report": one drug (or every drug) and a range of
// cut-off days for the drug distribution report (7) or its logbook with
// the doctor (22), at the main pharmacy or at the HOZ outlet.  Shown
// modally with nothing set; the dialog stays open for further reports.
class frmPostedDrugs : public ui::SingleForm<frmPostedDrugs> {
public:
    QString formName() const override { return QStringLiteral("frmPostedDrugs"); }

    // The drug found last in the dialog, "name description (supplier)"; it
    // outlives the dialog's closing and is empty until the first drug is
    // found.
    QString drugCaption() const { return drugCaption_; }

    void cmdFind_Click();
    void cmdGenerate_Click();

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chkAll_Click();
    // The drug's code after the look-up chain; empty when none was found.
    QString findDrug(const QString& typed);

    QString drugCaption_;

    QGroupBox* fraFind = nullptr;
    QLineEdit* txtFind = nullptr;
    QPushButton* cmdFind = nullptr;
    std::array<QLabel*, 4> lblDrugName{};
    QGroupBox* fraDates = nullptr;
    QDateEdit* dpStart = nullptr;
    QDateEdit* dpEnd = nullptr;
    QCheckBox* chkAll = nullptr;
    QCheckBox* chkLog = nullptr;
    QCheckBox* chkHozPhar = nullptr;
    reportdialogs::GenerateClose buttons_;
};
