#pragma once

#include "platform/ui/Form.h"
#include "reports/ReportDialogKit.h"

class QDateEdit;
class QLabel;
class QPushButton;

// The single-date report dialog: the day, and for some reports the shift,
// of the one-day reports of the Reports menu (daily income reports, daily
// discharges, patients with a discharge notice, ...).  The opener sets
// ReportType, loads the dialog, may enable "PER SHIFT" or disable the shift
// list, and shows it modally; Generate shows the report window modally and
// the dialog stays open for another day or shift until it is closed.
class frmReports : public ui::SingleForm<frmReports> {
public:
    QString formName() const override { return QStringLiteral("frmReports"); }

    // The report type (1 to 12) the dialog prepares; kept until the opener
    // sets it again.
    qint16 ReportType = 0;

    void cmdGenerate_Click();

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;

private:
    QLabel* Label2 = nullptr;
    QDateEdit* dpReportDate = nullptr;
    reportdialogs::ShiftChoice shift_;
    reportdialogs::GenerateClose buttons_;
};
