#pragma once

#include "platform/ui/Form.h"
#include "returns/ReturnForm.h"

// "Post Returned Medicines ( OUT-PATIENT )" / "Adjust Posted Medicines (
// OUT-PATIENT )": returns and corrections of an out-patient visit.
class frmReturnOP : public ui::SingleForm<frmReturnOP, returns::ReturnForm> {
public:
    frmReturnOP() : SingleForm(returns::ReturnScreen::OutPatient) {}
    QString formName() const override { return QStringLiteral("frmReturnOP"); }
};
