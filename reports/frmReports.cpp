/*
 * Passes one day, a report number and for some reports a shift to the shared frmView. ReportType
 * has to be set before loading, because Form_Load takes the title from it, and cmdGenerate_Click
 * reads it again to choose the report. The shift tick starts disabled.
 */
#include "reports/frmReports.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include "reports/ReportDialogRules.h"
#include "reports/frmView.h"

using namespace reportdialogs;

void frmReports::createControls(QWidget* w) {
    dialogWindow(w, 4260, 2760);
    Label2 = ui::makeControl<QLabel>(w, QStringLiteral("Label2"), 240, 240, 1200, 255);
    Label2->setText(QStringLiteral("&Report Date"));
    dpReportDate = datePicker(w, QStringLiteral("dpReportDate"), 1560, 180, 2415, 345);
    Label2->setBuddy(dpReportDate);
    shift_ = shiftChoice(w, QStringLiteral("Label1"), 1560, 780);
    shift_.chkShift->setEnabled(false);
    buttons_ = generateAndClose(*this, w, 240, 1920, [this] { cmdGenerate_Click(); });
}

void frmReports::controlsDestroyed() {
    Label2 = nullptr;
    dpReportDate = nullptr;
    shift_ = {};
    buttons_ = {};
}

void frmReports::Form_Load() {
    setCaption(singleDateTitle(ReportType));
    startAt(dpReportDate, today(), true);
}

void frmReports::cmdGenerate_Click() {
    if (!isLoaded()) return;
    // The tick must be set before perShift() is read on the next line. Setting it from code works
    // although the box is disabled for the user.
    if (singleDateTicksShift(ReportType)) shift_.chkShift->setChecked(true);
    const std::optional<SingleDateReport> report = singleDateReport(ReportType, shift_.perShift());
    if (!report) return;
    frmView& view = frmView::instance();
    view.ReportDate = QDateTime(dpReportDate->date(), QTime(0, 0));
    // For other reports view.Shift is left as it was.
    if (report->passesShift) view.Shift = shift_.shift();
    view.WhatReport = qint16(report->number);
    ShowReportWindow(true);
}
