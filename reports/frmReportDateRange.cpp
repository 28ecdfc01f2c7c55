#include "reports/frmReportDateRange.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/Hourglass.h"
#include "reports/ReportDialogKit.h"
#include "reports/ReportDialogRules.h"
#include "reports/frmView.h"

using namespace reportdialogs;

void frmReportDateRange::createControls(QWidget* w) {
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(4380), ui::twips(2520));
    w->setWindowTitle(QStringLiteral("Date Range"));
    Label1_0 = ui::makeControl<QLabel>(w, QStringLiteral("Label1(0)"), 240, 240, 1260, 255);
    Label1_0->setText(QStringLiteral("&Starting Date"));
    dpStartDate = datePicker(w, QStringLiteral("dpStartDate"), 1620, 180, 2415, 345);
    Label1_0->setBuddy(dpStartDate);
    Label1_1 = ui::makeControl<QLabel>(w, QStringLiteral("Label1(1)"), 240, 660, 1260, 255);
    Label1_1->setText(QStringLiteral("&Ending Date"));
    dpEndDate = datePicker(w, QStringLiteral("dpEndDate"), 1620, 600, 2415, 345);
    Label1_1->setBuddy(dpEndDate);
    chkSummary = ui::makeControl<QCheckBox>(w, QStringLiteral("chkSummary"), 1620, 1080, 1260, 255);
    chkSummary->setText(QStringLiteral("Summary"));
    cmdGenerate =
        button(w, QStringLiteral("cmdGenerate"), QStringLiteral("&Generate Report"), 240, 1680, 1875, 465);
    cmdClose = button(w, QStringLiteral("cmdClose"), QStringLiteral("&Close"), 2160, 1680, 1875, 465);
    QObject::connect(cmdGenerate, &QPushButton::clicked, w, [this] { cmdGenerate_Click(); });
    QObject::connect(cmdClose, &QPushButton::clicked, w, [this] { Unload(); });
}

void frmReportDateRange::controlsDestroyed() {
    Label1_0 = Label1_1 = nullptr;
    dpStartDate = dpEndDate = nullptr;
    chkSummary = nullptr;
    cmdGenerate = cmdClose = nullptr;
}

void frmReportDateRange::Form_Load() {
    // Any day may be chosen here, also a later one.
    const QDate day = today();
    startAt(dpStartDate, day, false);
    startAt(dpEndDate, day, false);
}

void frmReportDateRange::cmdGenerate_Click() {
    if (!isLoaded()) return;
    const std::optional<int> number = periodReport(ReportType, chkSummary->isChecked());
    if (!number) return;
    ui::Hourglass hourglass;
    frmView& view = frmView::instance();
    view.StartDate = dayText(dpStartDate->date());
    view.EndDate = dayText(dpEndDate->date());
    view.WhatReport = qint16(*number);
    ShowReportWindow(true);
}
