/*
 * Lets the user pick a day and a station and passes both to the shared frmView as report 32.
 * Form_Load sets the day and fills the list through LoadStation, which keeps each station's id
 * behind its visible text. cmdGenerate_Click sends that id, not the text.
 */
#include "reports/frmStationDate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/ui/MsgBox.h"
#include "reports/ReportDialogData.h"
#include "reports/ReportDialogKit.h"
#include "reports/ReportDialogRules.h"
#include "reports/frmView.h"

using namespace reportdialogs;

void frmStationDate::createControls(QWidget* w) {
    dialogWindow(w, 5040, 2280, QStringLiteral("Census Station"));
    lblDate = ui::makeControl<QLabel>(w, QStringLiteral("lblDate"), 240, 300, 1080, 255);
    lblDate->setText(QStringLiteral("Date :"));
    dpStartDate = datePicker(w, QStringLiteral("dpStartDate"), 1320, 240, 1920, 345);
    lblStation = ui::makeControl<QLabel>(w, QStringLiteral("lblStation"), 240, 780, 1080, 255);
    lblStation->setText(QStringLiteral("Station : "));
    cboStation = ui::makeControl<QComboBox>(w, QStringLiteral("cboStation"), 1320, 720, 3480, 315);
    buttons_ = generateAndClose(*this, w, 1005, 1440, [this] { cmdGenerate_Click(); });
}

void frmStationDate::controlsDestroyed() {
    lblDate = lblStation = nullptr;
    dpStartDate = nullptr;
    cboStation = nullptr;
    buttons_ = {};
}

void frmStationDate::Form_Load() {
    // Any day, also a later one.
    startAt(dpStartDate, today(), false);
    // A failed query is reported and the dialog still opens, with no station to choose.
    try {
        db::sourced(QStringLiteral("frmStationDate.LoadStation"), [this] { LoadStation(); });
    } catch (const AppError& e) {
        ui::ReportError(e);
    }
}

void frmStationDate::LoadStation() {
    if (!isLoaded()) return;
    // Clearing first keeps a repeated call from doubling the entries, and leaves the list empty if
    // the query below throws.
    cboStation->clear();
    for (const StationEntry& station : ActiveStations(mdlMain::Db()))
        cboStation->addItem(station.text, station.stationId);
    if (cboStation->count() > 0) cboStation->setCurrentIndex(0);
}

void frmStationDate::cmdGenerate_Click() {
    if (!isLoaded()) return;
    frmView& view = frmView::instance();
    view.WhatReport = 32;
    view.StartDate = dayText(dpStartDate->date());
    // An empty list has the current index -1, and the view then gets an empty station.
    view.Station = cboStation->currentIndex() < 0 ? QString() : cboStation->currentData().toString();
    ShowReportWindow(true);
}
