#pragma once

#include "platform/ui/Form.h"
#include "returns/ReturnForm.h"

// "Post Returned Medicines ( IN-PATIENT )" / "Adjust Posted Medicines (
// IN-PATIENT )": returns and corrections of an admitted patient.
class frmReturn : public ui::SingleForm<frmReturn, returns::ReturnForm> {
public:
    frmReturn() : SingleForm(returns::ReturnScreen::InPatient) {}
    QString formName() const override { return QStringLiteral("frmReturn"); }
};
