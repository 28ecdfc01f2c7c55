#pragma once

#include <QString>
#include <optional>

#include "platform/ui/Form.h"
#include "requests/NurseRequestForm.h"

// "Communication File Entry ( OUT-PATIENT )": the open requests a station
// sent for one out-patient visit.  The main window sets StationName,
// RequestedStationID and PatientID (the visit number), shows the screen
// modally and reads CancelledForm afterwards (OpenCommEntryOP does all of
// it).
//
// Loading shows no message: a visit not found opens an empty screen.  An
// account charged at out-patient prices makes "OUT PATIENT PRICE" blink and
// prices the lines at the out-patient price; the charge-slip number a save
// would use is shown; a senior citizen's grid stays locked until the
// discount percentage is confirmed.
class frmCommEntryOP : public ui::SingleForm<frmCommEntryOP, requests::NurseRequestForm> {
public:
    frmCommEntryOP() : SingleForm(requests::RequestScreen::OutPatient) {}
    QString formName() const override { return QStringLiteral("frmCommEntryOP"); }

    // The requesting station's name, shown in the header.
    QString StationName;

    // Whether the company account is charged at out-patient prices.
    bool isForOutPrice(const QString& accountNumber);
    // The visit's account number, kept by the load for the price questions.
    QString accountNumber() const { return accountNumber_; }

    // Print Prescription (client QJ): a sheet per medicine of the visit's
    // requests served today; with none it says so.  The second Print/Save
    // button runs the first one's.
    void cmdPrintPrescription_Click();
    void cmdPrintPresSave_Click() { cmdPrintSave_Click(); }

protected:
    void createControls(QWidget* window) override;
    void loadScreen() override;
    requests::LinePrices pricesOf(const requests::ItemPrices& item,
                                  const requests::PricingRules& rules) override;
    void requestWritten(const requests::RequestRow& row) override;
    db::Recordset listPendingRequests() override;

    // Saving and printing (frmCommEntryOPSave.cpp).
    requests::RequestSaveHeader saveHeader() override;
    QString printRowsUser() const override;
    requests::LinePrices laterPricesOf(const requests::ItemPrices& item) override;
    void stageSlip() override;
    void printSlip(const QString& file) override;
    void printSaveDone(SaveEnd end) override;

private:
    void loadTail();
    // The prescription print of the button and of Print/Save: the number
    // of sheets printed, nothing when a failure was reported.
    std::optional<int> printPrescriptions();
    // The user key the slip's print rows were staged under.
    QString slipUser_;

    QString accountNumber_;
    bool outPrice_ = false;
};
