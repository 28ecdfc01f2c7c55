#pragma once

#include "platform/ui/Form.h"
#include "reports/ReportDialogKit.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

// "Census Station": one nursing station and one day for the census by
// station (report 32).  Shown modally with nothing set.
class frmStationDate : public ui::SingleForm<frmStationDate> {
public:
    QString formName() const override { return QStringLiteral("frmStationDate"); }

    // Fills the list with the active stations by name, the first chosen
    // (run by loading).
    void LoadStation();

    void cmdGenerate_Click();

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;

private:
    QLabel* lblDate = nullptr;
    QDateEdit* dpStartDate = nullptr;
    QLabel* lblStation = nullptr;
    QComboBox* cboStation = nullptr;
    reportdialogs::GenerateClose buttons_;
};
