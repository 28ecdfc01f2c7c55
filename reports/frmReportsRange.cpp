/*
 * Collects a period and, depending on ReportType, a shift, the summary or the format, and passes
 * them to the shared frmView. The rules returned by dateRangeReport steer cmdGenerate_Click: which
 * fields are set, and whether data is prepared before the window opens. ReportType has to be set
 * before loading, since the title and the format box depend on it.
 */
#include "reports/frmReportsRange.h"

#include <QCheckBox>
#include <QDateEdit>
#include <optional>

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "reports/ReportDialogData.h"
#include "reports/ReportDialogRules.h"
#include "reports/frmView.h"

using namespace reportdialogs;

void frmReportsRange::createControls(QWidget* w) {
    dialogWindow(w, 4380, 3480);
    period_ = periodPickers(w);
    chkType = ui::makeControl<QCheckBox>(w, QStringLiteral("chkType"), 240, 1200, 1260, 255);
    chkType->setText(QStringLiteral("New Format"));
    chkType->setChecked(true);
    chkSummary = ui::makeControl<QCheckBox>(w, QStringLiteral("chkSummary"), 240, 1560, 1260, 255);
    chkSummary->setText(QStringLiteral("Summary"));
    // While hidden and unticked, the box still counts in cmdGenerate_Click as "no summary".
    chkSummary->hide();
    shift_ = shiftChoice(w, QStringLiteral("Label1(2)"), 1620, 1260);
    buttons_ = generateAndClose(*this, w, 240, 2640, [this] { cmdGenerate_Click(); });
}

void frmReportsRange::controlsDestroyed() {
    period_ = {};
    chkType = chkSummary = nullptr;
    shift_ = {};
    buttons_ = {};
}

void frmReportsRange::Form_Load() {
    chkType->setVisible(dateRangeShowsFormat(ReportType));
    setCaption(dateRangeTitle(ReportType));
    const QDate day = today();
    startAt(period_.dpStartDate, day, true);
    startAt(period_.dpEndDate, day, true);
}

void frmReportsRange::cmdGenerate_Click() {
    if (!isLoaded()) return;
    const std::optional<DateRangeReport> report =
        dateRangeReport(ReportType, mdlMain::gClientName, shift_.perShift(), chkSummary->isChecked());
    if (!report) return;
    // Optional, so that it can be ended before the method returns; otherwise it lasts through
    // ShowReportWindow.
    std::optional<ui::Hourglass> hourglass;
    if (report->hourglass) hourglass.emplace();

    const QString start = dayText(period_.dpStartDate->date());
    const QString end = dayText(period_.dpEndDate->date());
    if (report->prepares) {
        try {
            db::sourced(QStringLiteral("frmReportsRange.cmdGenerate_Click"),
                        [&] { PrepareIncomeSummary(mdlMain::Db(), mdlMain::gClientName, start, end); });
        } catch (const AppError& e) {
            // The pointer goes back to normal before the message appears. The return then keeps
            // the report from opening on a failed preparation.
            hourglass.reset();
            ui::ReportError(e);
            return;
        }
        if (incomeSummaryPlan(mdlMain::gClientName).pointerBackEarly) hourglass.reset();
    }

    frmView& view = frmView::instance();
    view.StartDate = start;
    // Only the report's end changes here; the preparation above was given the plain day.
    view.EndDate = report->wholeLastDay ? wholeDayText(period_.dpEndDate->date()) : end;
    if (report->passesShift) view.Shift = shift_.shift();
    // A report thus sets the shift, empties it, or leaves the former value in the view.
    if (report->clearsShift) view.Shift = QString();
    if (report->passesFormat) view.ReportType = chkType->isChecked() ? 1 : 0;
    view.WhatReport = qint16(report->number);
    ShowReportWindow(true);
}
