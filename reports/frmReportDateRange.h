#pragma once

#include "platform/ui/Form.h"
#include "reports/ReportDialogKit.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

// The six-report date-range dialog: the period of the income reports by
// transaction date (in-patients, out-patients, cash sales, in full or as a
// summary), the senior-citizen logbook, the antibiotic monitoring report
// and the admission list by period.  The opener sets ReportType, hides
// "Summary" for the reports without one, and shows it modally.
class frmReportDateRange : public ui::SingleForm<frmReportDateRange> {
public:
    QString formName() const override { return QStringLiteral("frmReportDateRange"); }

    // The report type, 1 to 6.
    qint16 ReportType = 0;

    void cmdGenerate_Click();

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;

private:
    reportdialogs::PeriodPickers period_;
    QCheckBox* chkSummary = nullptr;
    reportdialogs::GenerateClose buttons_;
};
