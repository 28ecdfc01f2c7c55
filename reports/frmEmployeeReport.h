#pragma once

#include <array>

#include "platform/ui/Form.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The employee medicines summary: the medicines charged to the employees
// of one company account, or of the companies of one business class, for a
// patient type and a range of days.  Unlike the other report dialogs it
// opens its report itself and shows it in the modal report viewer.  Shown
// modally with nothing set; Esc or Cancel close it.
class frmEmployeeReport : public ui::SingleForm<frmEmployeeReport> {
public:
    QString formName() const override { return QStringLiteral("frmEmployeeReport"); }

    // Leaving a box other than the business-class code: the account code
    // is looked up among the employees' accounts (the company list offers
    // the accounts when it is not found) and shown with its name.
    void accountCheck();
    // Leaving the business-class code box: the class is looked up and shown
    // with its description.
    void businessClassCheck();
    // index 0 OK, 1 Cancel.
    void optOptions_Click(int index);

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    bool Form_KeyDown(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chkBC_Click();
    // Puts the focus in the box and moves it on, which checks the box.
    void leaveBox(QLineEdit* box);
    void showReport();

    bool checking_ = false;

    QLabel* lblHeading = nullptr;
    // 0 account code, 1 account name, 2 business-class description,
    // 3 business-class code.
    std::array<QLineEdit*, 4> txtAccount{};
    QPushButton* cmdFind = nullptr;
    QCheckBox* chkBC = nullptr;
    QPushButton* cmdBC = nullptr;
    QGroupBox* fraPatientType = nullptr;
    QRadioButton* optInPatient = nullptr;
    QRadioButton* optOutPatient = nullptr;
    QRadioButton* optAll = nullptr;
    QDateEdit* dtpBeginningDate = nullptr;
    QDateEdit* dtpEndDate = nullptr;
    QLabel* lblHint = nullptr;
    std::array<QPushButton*, 2> optOptions{};
};
