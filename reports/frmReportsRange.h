#pragma once

#include "platform/ui/Form.h"
#include "reports/ReportDialogKit.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

// The date-range report dialog: a starting and an ending day, and for some
// reports a shift, the summary or the format, for the period reports of the
// Reports menu (income summary, monthly income, cash sales, doctors'
// reports, daily prescription census, ...).  For the income summary it
// first prepares the summary of the period for this workstation.  The
// opener sets ReportType, may show "Summary", and shows it modally (or
// beside the main window for the prescription census); each Generate shows
// the report window modally.
class frmReportsRange : public ui::SingleForm<frmReportsRange> {
public:
    QString formName() const override { return QStringLiteral("frmReportsRange"); }

    // The report type the dialog prepares (1 to 5, 8 to 16, 18 to 22).
    qint16 ReportType = 0;

    void cmdGenerate_Click();

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;

private:
    reportdialogs::PeriodPickers period_;
    QCheckBox* chkType = nullptr;
    QCheckBox* chkSummary = nullptr;
    reportdialogs::ShiftChoice shift_;
    reportdialogs::GenerateClose buttons_;
};
