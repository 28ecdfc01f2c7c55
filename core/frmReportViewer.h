#pragma once

// The two report-viewer windows: each shows the session's current report
// (mdlMain::gReport) in its viewer control and releases the report when it
// closes.  They are created anew for every showing.

#include "platform/ui/Form.h"

namespace reports {
class ReportViewer;
}

class ReportViewerWindow : public ui::Form {
    Q_OBJECT
public:
    // Set before the window loads.
    bool ShowGroupTree = false;
    bool DirectPrint = false;

    // The viewer control (while loaded).
    reports::ReportViewer* CRViewer1 = nullptr;

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override { CRViewer1 = nullptr; }
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
};

// The viewer the employee medicines report opens (modal).
class frmReportViewervbModal : public ReportViewerWindow {
    Q_OBJECT
public:
    QString formName() const override { return QStringLiteral("frmReportViewervbModal"); }
};

// The same viewer for a modeless request; the program asks for the modal
// one only.
class frmReportViewer : public ReportViewerWindow {
    Q_OBJECT
public:
    QString formName() const override { return QStringLiteral("frmReportViewer"); }
};
