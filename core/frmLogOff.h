#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;

// The lock screen: covers the program when the workstation has been idle too
// long and when the user logs off.  It has two ways out only: an employee of
// the pharmacy logs on with employee number and password, or the user
// confirms leaving the program.
//
// A log-on by another employee hands the running session over: the session's
// employee code and name and the current user's identity (gUser, and so what
// the session records) become that employee's, and so does the current
// user's right to the user-rights dialog.  The main window, which opens the
// lock screen, then loads that employee's rights.  The position, the shift
// and the location stay.
class frmLogOff : public ui::SingleForm<frmLogOff> {
public:
    QString formName() const override { return QStringLiteral("frmLogOff"); }

    // True when the last showing ended with a log-on, False when it ended
    // with the exit.  The main window sets it True when it loads and False
    // before its log-off command shows the lock screen.
    bool Entered = false;
    // The rights text of the employee who last logged on here; empty until
    // the first such log-on.
    QString Rights;

    // Checks the typed employee number and password and, when they are
    // right, takes the session over.  Shows the refusals; a database failure
    // throws with the source "frmLogOff.AllowEntry" and changes nothing.
    bool AllowEntry();

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    bool Form_KeyDown(QKeyEvent* event) override;

private:
    void logOn();
    void exitProgram();
    void showButton(bool highlighted);

    QLineEdit* txtEmplNo = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLabel* Animation1 = nullptr;
    QLabel* Image1[2] = {nullptr, nullptr};
};
