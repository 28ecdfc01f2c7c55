/*
 * Loading hands the global report to the viewer control, then prints or displays it as DirectPrint
 * decides; unloading undoes this.
 */
#include "core/frmReportViewer.h"


#include "core/mdlMainReports.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportViewer.h"

void ReportViewerWindow::createControls(QWidget* window) {
    CRViewer1 = reports::ReportViewer::fillWindow(window);
}

void ReportViewerWindow::Form_Load() {
    CRViewer1->setReportSource(mdlMain::gReport.get());
    CRViewer1->Zoom(1);
    CRViewer1->setDisplayGroupTree(ShowGroupTree);
    CRViewer1->setEnableGroupTree(ShowGroupTree);
    if (DirectPrint)
        CRViewer1->PrintReport();
    else
        CRViewer1->ViewReport();
}

void ReportViewerWindow::Form_Unload(bool& cancel) {
    // The viewer was given a raw pointer, so it is detached before the reset can destroy the
    // report.
    if (CRViewer1) CRViewer1->setReportSource(nullptr);
    mdlMain::gReport.reset();
}
