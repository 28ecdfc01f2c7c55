#pragma once

#include <array>

#include "platform/ui/Form.h"
#include "reports/ReportDialogKit.h"

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Dispenser Report": what one member of the pharmacy staff posted, on one
// day (report 11) or over a range of days (report 20), in every shift or
// in one.  Shown modally with nothing set; Esc closes it.
class frmDispReport : public ui::SingleForm<frmDispReport> {
public:
    QString formName() const override { return QStringLiteral("frmDispReport"); }

    // Puts the shift descriptions of the settings on the three shift
    // options (run by loading); an option whose description is missing
    // keeps its caption.
    void LoadShift();
    // Selects none of the three shifts.
    void ClearShift();

    void cmdSearch_Click();
    void cmdGenerate_Click();

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    bool Form_KeyDown(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDispenser();

    QGroupBox* fraIssued = nullptr;
    QLineEdit* txtIssued = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLabel* lblIssued = nullptr;
    QDateEdit* dpReportDate = nullptr;
    QLabel* lblTo = nullptr;
    QDateEdit* dpEndDate = nullptr;
    std::array<QRadioButton*, 2> optDaily{};
    QCheckBox* chkShift = nullptr;
    QGroupBox* fraShift = nullptr;
    QButtonGroup* shifts_ = nullptr;
    std::array<QRadioButton*, 3> optShift{};  // optFirst, optSecond, optThird
    reportdialogs::GenerateClose buttons_;
};
