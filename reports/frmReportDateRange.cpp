/*
 * Turns ReportType and the Summary tick into a report number and passes it with both days to the
 * shared frmView. ReportType has to be set before Generate; for a type without a number
 * periodReport returns nothing and the click has no effect. Form_Load puts both pickers on today
 * each time it runs.
 */
#include "reports/frmReportDateRange.h"

#include <QCheckBox>
#include <QDateEdit>

#include "platform/ui/Hourglass.h"
#include "reports/ReportDialogKit.h"
#include "reports/ReportDialogRules.h"
#include "reports/frmView.h"

using namespace reportdialogs;

void frmReportDateRange::createControls(QWidget* w) {
    dialogWindow(w, 4380, 2520, QStringLiteral("Date Range"));
    period_ = periodPickers(w);
    chkSummary = ui::makeControl<QCheckBox>(w, QStringLiteral("chkSummary"), 1620, 1080, 1260, 255);
    chkSummary->setText(QStringLiteral("Summary"));
    buttons_ = generateAndClose(*this, w, 240, 1680, [this] { cmdGenerate_Click(); });
}

void frmReportDateRange::controlsDestroyed() {
    period_ = {};
    chkSummary = nullptr;
    buttons_ = {};
}

void frmReportDateRange::Form_Load() {
    // Any day may be chosen here, also a later one.
    const QDate day = today();
    startAt(period_.dpStartDate, day, false);
    startAt(period_.dpEndDate, day, false);
}

void frmReportDateRange::cmdGenerate_Click() {
    if (!isLoaded()) return;
    const std::optional<int> number = periodReport(ReportType, chkSummary->isChecked());
    if (!number) return;
    // Made only once a report is certain, and kept until the method returns, so it also spans the
    // ShowReportWindow call.
    ui::Hourglass hourglass;
    frmView& view = frmView::instance();
    view.StartDate = dayText(period_.dpStartDate->date());
    view.EndDate = dayText(period_.dpEndDate->date());
    view.WhatReport = qint16(*number);
    ShowReportWindow(true);
}
