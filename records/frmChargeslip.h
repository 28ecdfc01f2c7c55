#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

// "CHARGESLIP": the number under which a counter assessment was just saved.
class frmChargeslip : public ui::SingleForm<frmChargeslip> {
public:
    QString formName() const override { return QStringLiteral("frmChargeslip"); }

    // The number to show, exactly as saved.
    QString Chargeslip;

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;

private:
    QLabel* lblChargeSlip = nullptr;
    QPushButton* cmdOK = nullptr;
};
