#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

// "BUILD FILE": the hospital-wide discount percentages (cash, employee,
// senior citizen) and the VAT rate of Inventory.tbPharmaDiscountType.  The
// boxes take what every per cent box takes (digits and one decimal point,
// typed or pasted).  Save refuses a box that is not a per cent from none to
// 100 before anything is stored, naming it, and the dialog stays; otherwise
// it stores the four values and closes, whether that succeeded or not.  The
// running session keeps the rates it read at start-up; the new ones apply
// from the next start.
class frmBuildDiscount : public ui::SingleForm<frmBuildDiscount> {
public:
    QString formName() const override { return QStringLiteral("frmBuildDiscount"); }

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;

private:
    void cmdSave_Click();

    // Whether the last save succeeded.
    bool saved_ = false;

    QLineEdit* txtCash = nullptr;
    QLineEdit* txtEmployee = nullptr;
    QLineEdit* txtSC = nullptr;
    QLineEdit* txtVAT = nullptr;
    QPushButton* cmdSave = nullptr;
};
