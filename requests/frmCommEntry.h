#pragma once

#include <QString>

#include "platform/ui/Form.h"
#include "requests/NurseRequestForm.h"

// "Communication File Entry ( IN-PATIENT )": the open requests a nursing
// station sent for one admission, to be issued, replaced, cancelled or
// delayed and posted as charges.  The main window sets RequestedStationID
// and PatientID (the admission number), shows the screen modally and reads
// CancelledForm afterwards (OpenCommEntry does all of it).
//
// Loading refuses, with a message, an admission whose bill was closed
// (today or before), shows the patients-med tag, the executive package, the
// sponsored-patient and VIP marks, the room class and its mark-up (with
// socialized pricing), the senior-citizen state, and the lines priced by the
// in-patient rules.  Every activation colours the lines of items Medicare
// does not cover.
class frmCommEntry : public ui::SingleForm<frmCommEntry, requests::NurseRequestForm> {
public:
    frmCommEntry() : SingleForm(requests::RequestScreen::InPatient) {}
    QString formName() const override { return QStringLiteral("frmCommEntry"); }

    // Whether Medicare covers the item.
    bool IsMedicareItem(const QString& itemCode);

    // Print Drug Profile: the patient's drug profile (report 16) in the
    // report window.
    void cmdDrugProfile_Click();
    // Out-Patient Price: every line's amount at the out-patient price while
    // ticked, at the line's own price while clear.
    void chkOPPrice_Click();

    // The refusals and notice of the load.
    inline static const QString kBillClosedToday =
        QStringLiteral("Patient's bill has been closed today.  Please verify with Billing section.");
    inline static const QString kBillClosed =
        QStringLiteral("Patient bill is closed.  You are not allowed to enter charges.");
    inline static const QString kPatientsMed = QStringLiteral("This patient is tagged under patients med.");

protected:
    void createControls(QWidget* window) override;
    void loadScreen() override;
    db::Recordset listPendingRequests() override;
    requests::LinePrices pricesOf(const requests::ItemPrices& item,
                                  const requests::PricingRules& rules) override;
    // Enter refuses a quantity of exactly "0".
    void txtEntry_Enter() override;

    // Saving and printing (frmCommEntrySave.cpp).
    requests::RequestSaveHeader saveHeader() override;
    QString printRowsUser() const override;
    requests::LinePrices laterPricesOf(const requests::ItemPrices& item) override;
    void printSlip(const QString& file) override;
    void printSaveDone(SaveEnd end) override;

private:
    void loadTail(bool patientLoaded);
};
