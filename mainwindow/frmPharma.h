#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QStatusBar;

// The main window.  Unlike the other windows it is created anew by the
// start-up (mdlMain::Main) and is the program's only modeless window; the
// program ends when it unloads.
class frmPharma : public ui::Form {
public:
    QString formName() const override { return QStringLiteral("frmPharma"); }

    // The caption for a shift: "Pharmacy Dispensing (First Shift) v.1.0.0"
    // and so on for 1 to 4 (the fourth carries the client word for every
    // client); an empty text for any other value.
    static QString ShiftCaption(int shift);

    // Options > Changes Shift.
    void mnuChangeShift_Click();

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;

private:
    void setLocation();
    // Whether the session is in the hands of a logged-on user.  Until the
    // lock screen exists nobody can leave it by exiting, so it always is;
    // the lock screen's Entered takes this place.
    bool logOffEntered() const { return true; }

    bool activating_ = false;
    QLabel* lblLocation = nullptr;
    QLabel* lblLocationBack = nullptr;
    QStatusBar* sbrPharma = nullptr;
    QLabel* sbrPanel1 = nullptr;
};
