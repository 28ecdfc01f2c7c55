#pragma once

#include <QPixmap>
#include <QString>
#include <memory>
#include <optional>

#include "platform/db/Recordset.h"
#include "posting/EntryForm.h"
#include "posting/ScanCheck.h"
#include "unitdose/TakeHomeLine.h"
#include "unitdose/TakeHomeLoad.h"

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace takehome {

// "Communication File Entry": the take-home medicines a nursing station
// requested for one patient, dispensed within their refill counts.
//
// The main window sets isHomeMed, RequestedStationID and PatientID (the
// admission number, or the visit number of an out-patient), shows the screen modally and reads CancelledForm
// when it has closed: True after Exit or Esc, False after a save, a printed slip or a printed prescription,
// and otherwise what the last of those left.
//
// The pharmacist enters each line's code, dosage and quantity to issue in
// the entry grid (or, with bar-code checking, scans each line's box in
// turn), may cancel a request at once, chooses the requesting doctor, and
// saves: the lines are posted under charge slips of the hospital's number
// of lines each.  Print/Save also prints each slip and then the doctor's
// prescription, one sheet per medicine, and closes the screen.
class frmCommEntryPres : public ui::SingleForm<frmCommEntryPres, posting::EntryForm> {
public:
    frmCommEntryPres();
    ~frmCommEntryPres() override;
    QString formName() const override { return QStringLiteral("frmCommEntryPres"); }

    // ---- Properties the main window sets and reads (PatientID is the
    // shell's).
    QString RequestedStationID;
    // True: the take-home medicines; False: the refills.
    bool isHomeMed = true;
    bool CancelledForm = false;

    // The screen's own controls while loaded.
    struct Controls {
        QGroupBox* fraPatInfo = nullptr;
        QLabel* lblPatInfo[11] = {};
        QLineEdit* txtDocCode = nullptr;
        QPushButton* cmdDocCode = nullptr;
        QCheckBox* chkSenior = nullptr;
        QLineEdit* txtDiscount = nullptr;
        QLabel* lblTeskari = nullptr;
        QLabel* lblExecPackage = nullptr;
        QLabel* lblRoomClass = nullptr;
        QLabel* lblMarkUp = nullptr;
        QLabel* lblTargetLocationID = nullptr;
        QGroupBox* fraList = nullptr;
        QGroupBox* Frame2 = nullptr;  // "&Previous Orders"
        ui::FlexGrid* flexMSHPrevious = nullptr;
        QGroupBox* Frame3 = nullptr;  // "Grid Cell Color"
        QGroupBox* Frame4 = nullptr;  // "Grid Font Color"
        QLabel* Label7 = nullptr;     // the colours' captions, ORANGE to PINK
        QLabel* Label8 = nullptr;
        QLabel* Label9 = nullptr;
        QLabel* Label10 = nullptr;
        QLabel* lblOrange = nullptr;
        QLabel* lblGreen = nullptr;
        QLabel* lblBlue = nullptr;
        QLabel* lblRed = nullptr;
        QLabel* imgCheck = nullptr;
        QLabel* imgUncheck = nullptr;
        QLabel* imgWrong = nullptr;
        QPushButton* cmdCancel = nullptr;             // "&Cancel Request"
        QPushButton* cmdPrintPrescription = nullptr;  // "&Print Prescription"
        QPushButton* cmdPinrtPresSave = nullptr;      // "Print/Save"
    };
    const Controls& controls() const { return *c_; }

    TakeHomeLines& lines() { return lines_; }

    // ---- Public members of the screen.
    // Opens the editor over the cell with the column's editor and limit.
    void PutTextBox(int row, int col);
    bool ExcemptCol(int col) const { return grid().ExcemptCol(col); }
    bool CanSave() const { return lines_.CanSave(); }
    bool CanSaveRow(int row) const { return lines_.CanSaveRow(row); }
    QString TotalCharges() const { return lines_.TotalCharges(); }
    bool CheckUnPrinted() const { return lines_.CheckUnPrinted(); }
    // The first line (that may be saved and is not cancelled) whose item was
    // set to inactive; 0 when none.
    int InactiveDrugs();
    // The previous orders of the item for the patient.
    void LoadListProfile(const QString& patient, const QString& item, int row);
    void Mark_FixedPrice();
    void MarkAntiBiotic();
    void PrintChargeSlip() override;
    void UpdateRequestQuantities();

    // With bar-code checking, the line last entered (0 until one was).
    int scanRow() const { return scanRow_; }

    // ---- Handlers.
    void cmdCancel_Click();
    void cmdDocCode_Click();
    void cmdSave_Click() override;
    void cmdPrintSave_Click() override;
    // A sheet per medicine of the patient's take-home lines or refills;
    // with none it says so.
    void cmdPrintPrescription_Click();
    void cmdClose_Click() override;

    // The pictures of the grid: the scan marks of column 0 (imgUncheck,
    // imgCheck, imgWrong) and the discount marks of column 11 (ilsGrid).
    static QPixmap picture(ScanMark mark);
    static QPixmap picture(DiscountMark mark);

protected:
    void createControls(QWidget* window) override;
    void screenControlsDestroyed() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    void txtEntry_DblClick() override;
    void txtEntry_Enter() override;
    void cmdEntry_Click() override;
    void flexMSEntry_DblClick() override;
    QString PostedListNumber() const override;
    bool lineLocked(int row) const override;
    void cellEntered() override;
    void refreshEntryButtons() override;
    bool hasUnsavedEntry() const override;
    // With nothing left to post (every line with an item cancelled, or
    // posted by another workstation), Save and Print/Save stand disabled;
    // Print/Save is enabled again while something is left.
    void showWhetherAnythingIsLeft();
    // The charge slip the next save takes (the slip the patient's take-home
    // lines already went under, or the dispensing series' next).
    QLabel* nextNumberLabel() const override;
    QString nextNumber() override;
    std::optional<posting::PriceOverride> priceOverrideOf(int row) const override;
    void applyPriceOverride(int row, double unitPrice, double amount) override;

private:
    enum class SaveEnd {
        Refused,  // a check refused: nothing written, the screen stays open
        Posted,   // the passes ran
        Stopped,  // the passes ran, and lines were left unposted: the screen stays open
        Failed,   // an error ended the save (reported)
    };

    QString handlerSource(const char* handler) const;
    // The prescription print of the button and of Print/Save: the number
    // of sheets printed, nothing when a failure was reported.
    std::optional<int> printPrescriptions();
    // The charge slip of a visit's take-home lines.
    void printOutPatientSlip();
    QString patInfo(int index) const;
    void setPatInfo(int index, const QString& text);
    // The admission number the header shows, trimmed.
    QString admissionLabel() const;

    void loadScreen();
    void loadPatient();
    // The patient's open lines listed and priced into the grid.
    void loadRequests();
    // After a save (or a cancellation) that another workstation overtook:
    // what is left to do (TakeHomeLinesLeft), the lines still waiting as the
    // pharmacist left them, the current line and its cell editor's text
    // with them.
    void reloadRequests();
    void showLines();
    void showPictures(int row);
    void showTotal();
    void focusGrid();
    void moveToCell(int row, int col);

    void commitQuantity();
    void lookUpItem();
    void lookUpDosage();
    void lookUpTail(bool accepted);
    posting::ChangeRefusal fillFromDrug(TakeHomeLine& line, const QString& code);
    void scanCheck();
    void acceptScanned();
    void retryScan();
    // The cell and the editor go to the line's code, where its scan is
    // typed.
    void moveToLineCode(int row);
    // Keys typed on a cancelled line (the grid opens no editor there), as
    // every screen that scans line by line takes them (scanOnLockedLine).
    void typedOnLockedLine(QKeyEvent* event) override;
    bool cancelRequest();

    SaveEnd save();

    TakeHomeLines lines_;
    std::unique_ptr<Controls> c_;
    db::Recordset previousOrders_;

    // What the load found: the admission or visit (its number empty when
    // no patient was loaded).
    TakeHomePatient patient_;
    PriceRules rules_;

    // Working state, reset by the load.
    bool isSaved = false;  // the save handled a line: no unsaved-entry question
    bool isPrintAfterSave = false;
    bool isSlipPrint = false;
    bool isSavePassed = false;  // the save got past the inactive-drug check
    int scanRow_ = 0;
    int mouseCol_ = -1;  // the grid column under the mouse pointer
    bool loading_ = false;
    bool firstActivate_ = true;
    QString stationName_;  // of the Print/Save's slips
};

}  // namespace takehome
