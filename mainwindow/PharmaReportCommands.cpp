// The entries of the Reports menu that show a numbered report of the report
// window at once, without a dialog: the admission list and the medicines
// under PHIC stay open beside the main window, the unit-dose report is
// modal.

#include "mainwindow/frmPharma.h"
#include "reports/frmView.h"

namespace {

void showReport(int number, bool modal) {
    frmView::instance().WhatReport = qint16(number);
    ShowReportWindow(modal);
}

}  // namespace

void frmPharma::mnuAdmissionList_Click() {
    showReport(1, false);
}

void frmPharma::mnuUnitDoseList_Click() {
    showReport(3, true);
}

void frmPharma::mnuPHICList_Click() {
    showReport(58, false);
}
