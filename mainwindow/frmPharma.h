#pragma once

#include <QString>
#include <functional>

#include "platform/ui/Form.h"

class QAction;
class QLabel;
class QStatusBar;
class QTimer;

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
    // Options > Log-Off (Ctrl+O): the lock screen; afterwards "Income Report
    // Summary" is shown only to an employee whose rights text holds "S".
    void mnuLogOff_Click();
    // Options > Options, Build Discount Percentage, User Settings.
    void mnuOptions_Click();
    void mnuDiscountType_Click();
    // Only for a user who may (gUser's checkusersettings); the user's rights
    // are read again afterwards.
    void mnuUserSetting_Click();

    // Reads the employee's row of rights and enables or disables the menu
    // entries and toolbar buttons that each right gates; with a row it also
    // keeps the two rights the patient list consults (gCanProcessRequest,
    // gCanUnitDose).  No row disables every gated control and leaves the
    // two kept rights as they were; a right never filled in is not given.
    //
    // Gated controls are found by their objectNames (a menu entry is a
    // QAction, or a QMenu whose entry it is), toolbar buttons by their index
    // (from 1, separators counted) among the actions of the QToolBar
    // "tbrPharma"; controls that do not exist (yet) are passed over.  A
    // database failure is reported and changes nothing.
    void LoadUserSettings(const QString& EmployeeID);

    // The idle lock, every 1000 ms while the window is loaded: when nobody
    // has given the program any input for longer than the idle limit, the
    // lock screen comes over whatever is open.  Nothing happens while a lock
    // screen is shown.
    void TimerAutoLock_Timer();
    // Whole seconds of idleness after which the session locks (hospital
    // settings; read when the window loads).
    qint64 idleLimit() const { return idleLimit_; }
    QTimer* TimerAutoLock = nullptr;

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;

private:
    void setLocation();
    static qint64 GetIdleLimit();
    // After the lock screen closed: a log-on there handed the session over.
    void afterLockScreen();
    // LoadUserSettings; false when the rights could not be read.
    bool loadRights(const QString& EmployeeID);
    // Enables each gated menu entry and toolbar button by its right column.
    void enableGates(const std::function<bool(const QString& column)>& granted);
    // A menu entry by name, whether an action or a submenu.
    QAction* menuEntry(const QString& name) const;

    bool activating_ = false;
    qint64 idleLimit_ = 59;
    QLabel* lblLocation = nullptr;
    QLabel* lblLocationBack = nullptr;
    QStatusBar* sbrPharma = nullptr;
    QLabel* sbrPanel1 = nullptr;
    QLabel* lblIdle = nullptr;
    QAction* mnuIncomeSummary = nullptr;
};
