#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/ui/Form.h"

namespace mainwindow {
class DischargeAnnouncement;
}

// "Clear Patient": one discharge notice with its patient, and the
// pharmacy's clearance of the patient with the pharmacist's remarks.  A
// patient already cleared shows the clearance read-only.
//
// The opener sets IDNum and shows it modally; nothing is read back.  While
// it is open the main window's discharge announcement is silent.
class frmClearPatient : public ui::SingleForm<frmClearPatient> {
public:
    frmClearPatient();
    ~frmClearPatient() override;
    QString formName() const override { return QStringLiteral("frmClearPatient"); }

    // The admission whose notice is shown.
    QString IDNum;

    // The announcement the screen silences while it is open and lets run
    // again when it closes; the opener sets it (none: nothing to silence).
    mainwindow::DischargeAnnouncement* Announcement = nullptr;

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    struct Controls;
    void showNotice();
    // Shows the notice, reporting a failure to read it.
    void reported(const std::function<void()>& show);
    void cmdSave_Click();

    std::unique_ptr<Controls> c_;
};
