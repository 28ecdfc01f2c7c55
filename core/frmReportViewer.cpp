#include "core/frmReportViewer.h"

#include <QVBoxLayout>

#include "core/mdlMainReports.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportViewer.h"

void ReportViewerWindow::createControls(QWidget* window) {
    window->setWindowTitle(QStringLiteral("Form1"));
    window->resize(ui::twips(13500), ui::twips(9750));
    // The viewer fills the window, however it is sized.
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    CRViewer1 = new reports::ReportViewer(window);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    layout->addWidget(CRViewer1);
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
    if (CRViewer1) CRViewer1->setReportSource(nullptr);
    mdlMain::gReport.reset();
}
