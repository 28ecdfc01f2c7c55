#include "reports/frmReportsRange.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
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
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(4380), ui::twips(3480));
    Label1_0 = ui::makeControl<QLabel>(w, QStringLiteral("Label1(0)"), 240, 240, 1260, 255);
    Label1_0->setText(QStringLiteral("&Starting Date"));
    dpStartDate = datePicker(w, QStringLiteral("dpStartDate"), 1620, 180, 2415, 345);
    Label1_0->setBuddy(dpStartDate);
    Label1_1 = ui::makeControl<QLabel>(w, QStringLiteral("Label1(1)"), 240, 660, 1260, 255);
    Label1_1->setText(QStringLiteral("&Ending Date"));
    dpEndDate = datePicker(w, QStringLiteral("dpEndDate"), 1620, 600, 2415, 345);
    Label1_1->setBuddy(dpEndDate);
    chkType = ui::makeControl<QCheckBox>(w, QStringLiteral("chkType"), 240, 1200, 1260, 255);
    chkType->setText(QStringLiteral("New Format"));
    chkType->setChecked(true);
    chkSummary = ui::makeControl<QCheckBox>(w, QStringLiteral("chkSummary"), 240, 1560, 1260, 255);
    chkSummary->setText(QStringLiteral("Summary"));
    chkSummary->hide();
    shift_ = shiftChoice(w, QStringLiteral("Label1(2)"), 1620, 1260);
    cmdGenerate =
        button(w, QStringLiteral("cmdGenerate"), QStringLiteral("&Generate Report"), 240, 2640, 1875, 465);
    cmdClose = button(w, QStringLiteral("cmdClose"), QStringLiteral("&Close"), 2160, 2640, 1875, 465);
    QObject::connect(cmdGenerate, &QPushButton::clicked, w, [this] { cmdGenerate_Click(); });
    QObject::connect(cmdClose, &QPushButton::clicked, w, [this] { Unload(); });
}

void frmReportsRange::controlsDestroyed() {
    Label1_0 = Label1_1 = nullptr;
    dpStartDate = dpEndDate = nullptr;
    chkType = chkSummary = nullptr;
    shift_ = {};
    cmdGenerate = cmdClose = nullptr;
}

void frmReportsRange::Form_Load() {
    chkType->setVisible(dateRangeShowsFormat(ReportType));
    setCaption(dateRangeTitle(ReportType));
    const QDate day = today();
    startAt(dpStartDate, day, true);
    startAt(dpEndDate, day, true);
}

void frmReportsRange::cmdGenerate_Click() {
    if (!isLoaded()) return;
    const std::optional<DateRangeReport> report =
        dateRangeReport(ReportType, mdlMain::gClientName, shift_.perShift(), chkSummary->isChecked());
    if (!report) return;
    std::optional<ui::Hourglass> hourglass;
    if (report->hourglass) hourglass.emplace();

    const QString start = dayText(dpStartDate->date());
    const QString end = dayText(dpEndDate->date());
    if (report->prepares) {
        try {
            db::sourced(QStringLiteral("frmReportsRange.cmdGenerate_Click"),
                        [&] { PrepareIncomeSummary(mdlMain::Db(), mdlMain::gClientName, start, end); });
        } catch (const AppError& e) {
            hourglass.reset();
            ui::ReportError(e);
            return;
        }
        if (incomeSummaryPlan(mdlMain::gClientName).pointerBackEarly) hourglass.reset();
    }

    frmView& view = frmView::instance();
    view.StartDate = start;
    view.EndDate = report->wholeLastDay ? wholeDayText(dpEndDate->date()) : end;
    if (report->passesShift) view.Shift = shift_.shift();
    if (report->clearsShift) view.Shift = QString();
    if (report->passesFormat) view.ReportType = chkType->isChecked() ? 1 : 0;
    view.WhatReport = qint16(report->number);
    ShowReportWindow(true);
}
