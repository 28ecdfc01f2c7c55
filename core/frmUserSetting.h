#pragma once

#include <QString>
#include <array>

#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class FlexGrid;
}

// "User Setting": grants or withdraws, for any employee of the pharmacy, the
// nine rights kept in Inventory.tbPharmaUserSettings.  The main window opens
// it only for a user who may (gUser's checkusersettings).
//
// The boxes show the rights of the employee on the list's current row,
// however the row was reached (a click, the arrow keys, a new search), and
// Save stores them as that employee's rights.
class frmUserSetting : public ui::SingleForm<frmUserSetting> {
public:
    QString formName() const override { return QStringLiteral("frmUserSetting"); }

    // The nine rights in the order the dialog loads, ticks and saves them:
    // the check box and the column of Inventory.tbPharmaUserSettings.
    struct Right {
        const char* checkBox;
        const char* caption;
        const char* column;
    };
    static const std::array<Right, 9>& rights();

    // The list's layout: a row-number column that stays empty, the
    // employee code and the name.
    static QString listFormat();

    // The employee whose rights the boxes show; empty until one is clicked.
    QString shownEmployee() const { return shownEmployee_; }

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;

private:
    void LoadEmployee(const QString& searchText);
    void LoadUserRights(const QString& employeeCode);
    bool SaveUserRights(const QString& employeeCode, const std::array<int, 9>& values);
    void grdList_Click();
    void ShowCurrentEmployee();
    QString currentEmployee() const;
    void chkSelectAll_Click();
    void cmdSave_Click();

    QString shownEmployee_;

    QLineEdit* txtSearch = nullptr;
    ui::FlexGrid* grdList = nullptr;
    QCheckBox* chkSelectAll = nullptr;
    std::array<QCheckBox*, 9> chkRights{};
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
};
