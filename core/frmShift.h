#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Shift Entry": asks for the work shift (proposing the one the server's
// time falls in), records the workstation's pharmacy location when it
// closes, and for client XEF shows the user's next charge-slip number and
// asks for the checker.  Enter on a shift option takes the chosen shift, as
// OK does.
//
// Controls keep their design names as objectNames; the two members of the
// option array optMain are "optMain(0)" (Main) and "optMain(1)" (Satelite).
class frmShift : public ui::SingleForm<frmShift> {
public:
    QString formName() const override { return QStringLiteral("frmShift"); }

    // The current shift: 1, 2 or 3 as chosen (4 is never offered); 0 until
    // the first choice of the session.  Every posting records it.
    qint16 Shift = 0;

    // Asks the session's first shift (the main window's first activation,
    // the log-on's last step): Shift is 0 until OK takes the one chosen.
    // The session cannot work without one, so Esc and the close box leave
    // the dialog up; it closes without a shift only when it could not load
    // (and said why) or the start-up was cut short (mdlMain::StartUpCutShort).
    void ChooseFirst();

    // Asks the shift of an employee who took the session over at the lock
    // screen, as the session's first choice is asked: the shift the
    // server's time falls in is proposed, and OK takes the one chosen
    // without asking whether to change the shift.  A dialog that could not
    // load leaves Shift as it was.
    void ChooseForNewEmployee();

    // Puts the session user's next charge-slip counter into txtChargeslip.
    void GetChargeSlipNumber();

    // Client ZOKWEB: whether the time of day has reached the time a shift
    // label's caption shows ("( 7:00 AM )").  A caption that shows no time
    // (as the label of an empty description, "(  )") is never reached.
    static bool timeReachedCaption(const QTime& now, const QString& caption);

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;

private:
    void loadShiftDescriptions();
    void cmdOK_Click();
    void cmdSearch_Click();
    QRadioButton* shiftOption(int shift) const;

    qint16 shiftAtLoad_ = 0;
    bool forNewEmployee_ = false;
    bool firstChoice_ = false;
    bool loadFailed_ = false;

    QGroupBox* Frame1 = nullptr;
    QRadioButton* optFirst = nullptr;
    QRadioButton* optSecond = nullptr;
    QRadioButton* optThird = nullptr;
    QRadioButton* optFourth = nullptr;
    QLabel* lblFirst = nullptr;
    QLabel* lblSecond = nullptr;
    QLabel* lblThird = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* optMain[2] = {nullptr, nullptr};
    QPushButton* cmdOK = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit* txtChargeslip = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLineEdit* txtCheckerID = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLineEdit* txtCheckerName = nullptr;
};
