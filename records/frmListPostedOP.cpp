/*
 * Connects the shared posted-list screen to the out-patient reprints, with the screen's hooks
 * leading back to this form's two methods.
 */
#include "records/frmListPostedOP.h"

// No Age or Sex addresses are passed here, unlike the in-patient form, which hands over both.
frmListPostedOP::frmListPostedOP() : screen_(*this, records::SlipPatient::OutPatient) {
    screen_.chargeSlip = [this](const QString& id, const QString& ref) { GetChargeRecords(id, ref); };
    screen_.creditMemo = [this](const QString& id, const QString& ref, qint16 kind) {
        GetCreditMemo(id, ref, kind);
    };
}

void frmListPostedOP::createControls(QWidget* window) {
    screen_.createControls(window);
    KeyPreview = true;
}

void frmListPostedOP::Form_Unload(bool&) {
    screen_.unload();
}

void frmListPostedOP::GetChargeRecords(const QString& IdNum, const QString& RefNum) {
    // The selection is taken at the moment of the call, so it follows the line then selected.
    records::ReprintOutPatientChargeSlip(screen_.selection(), IdNum, RefNum);
}

void frmListPostedOP::GetCreditMemo(const QString& IdNum, const QString& RefNum, qint16 kind) {
    records::ReprintOutPatientCreditMemo(screen_.selection(), IdNum, RefNum, kind);
}
