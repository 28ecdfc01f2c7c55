/*
 * Connects the shared posted-list screen to the in-patient reprints; the screen calls back through
 * two hooks, and the form adds the screen's current selection.
 */
#include "records/frmListPosted.h"

// The screen holds the addresses of Age and Sex, so both must stay declared before screen_ to
// outlive it.
frmListPosted::frmListPosted() : screen_(*this, records::SlipPatient::InPatient, &Age, &Sex) {
    screen_.chargeSlip = [this](const QString& id, const QString& ref) { GetChargeRecords1(id, ref); };
    screen_.creditMemo = [this](const QString& id, const QString& ref, qint16 kind) {
        GetCreditMemo(id, ref, kind);
    };
}

void frmListPosted::createControls(QWidget* window) {
    screen_.createControls(window);
    KeyPreview = true;
}

void frmListPosted::Form_Unload(bool&) {
    screen_.unload();
}

void frmListPosted::GetChargeRecords1(const QString& IdNum, const QString& RefNum) {
    records::ReprintInPatientChargeSlip(screen_.selection(), IdNum, RefNum);
}

void frmListPosted::GetCreditMemo(const QString& IdNum, const QString& RefNum, qint16 kind) {
    records::ReprintInPatientCreditMemo(screen_.selection(), IdNum, RefNum, kind);
}
