#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
namespace ui {
class FlexGrid;
}
namespace records {
class SearchListKeys;
}

// "Employee List": the hospital's employees found for a search text, each
// with the company account their medicines are charged to.  The employee
// medicines screen opens it for a number it cannot find; Register makes the
// chosen employee an out-patient (mdlMain::gEmployeeReg) and closes it.
class frmEmployeeList : public ui::SingleForm<frmEmployeeList> {
public:
    QString formName() const override { return QStringLiteral("frmEmployeeList"); }

    // The account of the row chosen with OK; emptied at every opening.
    QString CompanyID;
    // The search text, set by the opener.
    QString Search;
    // An employee was registered during this showing (gEmployeeReg's
    // OPD_ID is then the new visit); false at every opening.
    bool Registered = false;

    void cmdRegister_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    bool Form_KeyDown(QKeyEvent* event) override;

private:
    void LoadEmployee(const QString& search);
    QString cell(int col) const;

    records::SearchListKeys* keys_ = nullptr;
    QLineEdit* txtSearch = nullptr;
    QGroupBox* Frame1 = nullptr;
    ui::FlexGrid* flexMSHList = nullptr;
    QPushButton* cmdRegister = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
