#pragma once

#include <QList>
#include <QPixmap>
#include <QString>
#include <memory>
#include <optional>

#include "platform/db/Recordset.h"
#include "posting/EntryForm.h"
#include "requests/RequestActions.h"
#include "requests/RequestLines.h"
#include "requests/RequestPosting.h"
#include "requests/RequestPricing.h"
#include "requests/RequestRows.h"
#include "requests/RequestScreens.h"

class DrugRecord;
class QCheckBox;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace requests {

// What the two request screens (frmCommEntry for an admission,
// frmCommEntryOP for an out-patient visit) share: the patient header, the
// request grid on the shared entry grid and shell, the previous-orders list,
// the legends and buttons, the load of the open request lines, the row
// checks, the line marks and the screen's events.
//
// The main window sets RequestedStationID and PatientID (the out-patient
// screen StationName first), shows the screen modally, and reads
// CancelledForm when it has closed: True after Exit or Esc, False after a
// save or a print, and otherwise what the last of those left.
//
// Hooks for the posting, printing, cancelling, replacing and price-change
// work on these screens: the lines (lines(), typed RequestLine values with
// the request number, quantities, prices and marks), the entry-saved,
// ready-to-print and Print/Save flags, the scan row, the virtual handlers
// of the buttons (cmdSave_Click, cmdPrintSave_Click, PrintChargeSlip,
// cmdCancel_Click, cmdDelay_Click, txtEntry_DblClick, cmdEntry_Click,
// flexMSEntry_DblClick, txtDiscount_DblClick) and refreshLines(), which
// shows the lines' values and marks after a change.
class NurseRequestForm : public posting::EntryForm {
public:
    // ---- Properties the main window sets (PatientID is the shell's).
    QString RequestedStationID;
    // Kept for the screens' property pair; nothing reads it.
    QString Station;
    // Whether the last closing was a cancel (Exit or Esc).
    bool CancelledForm = false;

    RequestScreen screen() const { return screen_; }

    // The screen's controls while loaded.
    struct Controls {
        QGroupBox* fraPatInfo = nullptr;
        QLabel* lblPatInfo[11] = {};
        QLabel* Label1[14] = {};
        QLineEdit* txtDocCode = nullptr;
        QPushButton* cmdDocCode = nullptr;
        QCheckBox* chkSenior = nullptr;
        QLineEdit* txtDiscount = nullptr;
        QLabel* lblSC = nullptr;
        QGroupBox* Frame1 = nullptr;  // "&List of Requests"
        QGroupBox* Frame2 = nullptr;  // "&Previous Orders"
        ui::FlexGrid* flexMSHPrevious = nullptr;
        QPushButton* cmdCancel = nullptr;  // "&Cancel Request"
        QPushButton* cmdDelay = nullptr;   // "&Delay Request"
        QLabel* imgCheck = nullptr;
        QLabel* imgUncheck = nullptr;
        QLabel* imgWrong = nullptr;
        QLabel* lblLegend = nullptr;   // "Price Type:"
        QLabel* Label5 = nullptr;      // "Regular Price"
        QLabel* Label6 = nullptr;      // "Fixed Price"
        QGroupBox* Frame4 = nullptr;   // the antibiotic colours
        QLabel* Label7 = nullptr;      // "PINK"
        QLabel* Label8 = nullptr;      // "BLUE"
        QLabel* Label9 = nullptr;      // "GREEN"
        QLabel* lblOrangeL = nullptr;  // "ORANGE"
        QLabel* lblRed = nullptr;
        QLabel* lblBlue = nullptr;
        QLabel* lblGreen = nullptr;
        QLabel* lblOrange = nullptr;
        // In-patient screen.
        QLabel* lblTargetLocationID = nullptr;
        QLabel* lblRoomClass = nullptr;
        QLabel* lblMarkUp = nullptr;
        QLabel* lblTeskari = nullptr;
        QLabel* lblExecPackage = nullptr;
        QCheckBox* chkOPPrice = nullptr;
        QPushButton* cmdDrugProfile = nullptr;
        QLabel* Label2 = nullptr;     // "Legend :"
        QGroupBox* Frame3 = nullptr;  // "Grid Cell Color"
        QLabel* Label3 = nullptr;     // "Medicare Items"
        QLabel* Label4 = nullptr;     // "Non Medicare Items"
        // Out-patient screen.
        QPushButton* cmdPrintPresSave = nullptr;
        QPushButton* cmdPrintPrescription = nullptr;
    };
    const Controls& controls() const { return *c_; }

    // The request lines.
    RequestLines& lines() { return lines_; }
    const RequestLines& lines() const { return lines_; }

    // ---- Working state kept between the screen's events.
    // Set by the save as soon as it settles a line; no question on closing
    // while it is set.  The load clears it.
    bool entrySaved = false;
    // Print/Save started the save (the load clears it) and the slip may be
    // printed (the load clears it too).
    bool printSaveMark = false;
    bool readyToPrint = false;
    // Print Barcode started the save running.
    bool barCodeSlips = false;
    // With bar-code checking, the grid row last entered.
    int scanRow = 0;

    // ---- The grid's members.
    // Places the editor over the cell with the column's editor and limit.
    void PutTextBox(int row, int col);
    void PutTextBox(int row, int col, float editorKind, int maxLen);
    // The column is one the editor never opens on.
    bool ExcemptCol(int col) const;
    // The total of the Amount column, "###0.00".
    QString TotalCharges() const { return lines_.TotalCharges(); }
    bool CanSave() const { return lines_.CanSave(); }
    bool CanSaveRow(int row) const { return lines_.CanSaveRow(row); }
    bool BlankRow(int row) const { return lines_.BlankRow(row); }
    // The first line whose item was set to inactive; 0 when none.
    int InactiveDrugs();
    // Whether a line with a code is neither cancelled, delayed nor posted.
    bool CheckUnPrinted() const { return lines_.CheckUnPrinted(); }
    // Empties the header labels and the lines (their numbers stay), the
    // editor, and disables the save buttons.
    void ClearAll();
    // The previous orders of the line's item (or generic) for the patient.
    void LoadListProfile(const QString& patientId, const QString& itemCode, int row);
    // Red text on the lines whose item has a fixed charge.
    void Mark_FixedPrice();
    // Bold code and description in the colour of the item's antibiotic
    // class.
    void MarkAntiBiotic();
    // Shows the lines' values and marks (after a change made outside the
    // grid's own handlers).
    void refreshLines();

    // ---- Saving and printing (NurseRequestSave.cpp).
    // Save: the checks, the supervisor's approval where the hospital asks
    // for it, then the walks that post the issued lines under charge slips
    // (RequestPosting.h); a plain Save closes the screen.  A refused save
    // writes nothing and leaves the lines as they were.
    void cmdSave_Click() override;
    // Print/Save: the doctor and zero-value checks, then the save, printing
    // the slip after each walk.
    void cmdPrintSave_Click() override;
    // Print Barcode: Print/Save, each slip of the save printed in the
    // bar-code layout (the slip's number as its bar code).  With no line
    // waiting to be posted it says so and prints nothing.
    void cmdPrintBarCode_Click() override;
    // The charge slip of the lines just posted, while the last save passed
    // its inactive-item check (readyToPrint); in the bar-code layout when
    // Print Barcode started the save.
    void PrintChargeSlip() override;

    // The pictures of the grid (ilsGrid): unticked and ticked discount box,
    // withdrawn line; and imgCheck, imgUncheck, imgWrong.
    static QPixmap picture(DiscountPicture picture);
    static QPixmap picture(ScanPicture picture);

protected:
    NurseRequestForm(RequestScreen screen);
    ~NurseRequestForm() override;

    void createControls(QWidget* window) override;
    void screenControlsDestroyed() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    // ---- The load: the screen's own steps around the shared ones.  The
    // working flags are reset and the grid holds one empty line when it
    // runs; an error it raises is reported and abandons the load.
    virtual void loadScreen() = 0;
    // Lists the request lines and writes the grid: `load` prices each item.
    struct ListedRequests {
        int lines = 0;  // lines written
        bool anyRow = false;
    };
    ListedRequests loadRequestLines(db::Recordset& list, const PricingRules& rules);
    // The lines the load makes of the list (SessionRequestLines), priced
    // by the load's rules: the in-patient screen finds each item where this
    // workstation dispenses, the out-patient screen at the main pharmacy.
    QList<RequestLine> linesOf(db::Recordset& list);
    // The patient's open request lines as the drug catalogue lists them for
    // this screen.
    virtual db::Recordset listPendingRequests() = 0;
    // After a save (or a cancellation) that another workstation overtook:
    // what is left to do (RequestLinesLeft).  The lines still waiting keep
    // what the pharmacist made of them, requests listed since are added as
    // the load makes them, and the doctor, the current line and the cell
    // editor's text stay as the pharmacist left them.
    void reloadLines();
    // The unit price and bases of an item line.
    virtual LinePrices pricesOf(const ItemPrices& item, const PricingRules& rules) = 0;
    // A request row written as a line (the out-patient screen takes its
    // doctor).
    virtual void requestWritten(const RequestRow& row) {}
    // Shows the total and the previous orders of the current line after
    // the lines were written.
    void showTotalAndProfile();
    // The colour legend, shown by the screen's own way; then the
    // antibiotic marks.
    void showColourLegend();
    void fitColourLegend();
    // Bar-code checking: the editor opens on line 1's code, ready for a scan.
    void startBarCodeScan();
    // The senior-citizen state of step "senior citizen".
    void applySeniorCitizen(bool senior);
    // Cancel Request's one rule on both screens: a senior citizen's screen
    // opens with it disabled, until the discount percentage is confirmed;
    // from then on (and on every other patient's screen) it follows the
    // line at hand.
    bool cancelAvailable() const;
    void followLineAtHand();

    // ---- Events.
    void cmdClose_Click() override;
    bool hasUnsavedEntry() const override;
    void refreshEntryButtons() override;
    void cellEntered() override;
    bool lineLocked(int row) const override;
    QString PostedListNumber() const override;
    QLabel* nextNumberLabel() const override;
    // The charge slip the next save takes: client XEF's own series, the
    // dispensing series for every other client.
    QString nextNumber() override;
    // The commit of the editor: a quantity on Issued (NurseRequestCommit.cpp),
    // the look-up on the other columns.
    void txtEntry_DblClick() override;
    // ---- Cancel and delay, the item look-up with the bar-code check, the
    // senior-citizen toggle, the price change and the discount box
    // (NurseRequestActions.cpp).
    void cmdEntry_Click() override;
    virtual void cmdCancel_Click();
    virtual void cmdDelay_Click();
    virtual void txtDiscount_DblClick();
    bool txtDiscount_KeyPress(QKeyEvent* event);
    // The shell's line button is Cancel Request here.
    void cmdClearRow_Click() override { cmdCancel_Click(); }
    void flexMSEntry_DblClick() override;
    std::optional<posting::PriceOverride> priceOverrideOf(int row) const override;
    void applyPriceOverride(int row, double unitPrice, double amount) override;
    // Connects the controls of these actions (createControls).
    void connectActions();
    // Enter on the doctor-code box and its look-up button.
    void cmdDocCode_Click();
    void flexMSEntry_MouseMove();

    // The header label (an index of lblPatInfo).
    void setPatInfo(int index, const QString& text);
    QString patInfo(int index) const;
    // The header's patient number without its leading blank.
    QString patientNumber() const;

    // Whether bar-code checking was on when the screen loaded.
    bool checkBarCode() const { return lines_.checkBarCode; }

    // The load's senior-citizen state.
    bool seniorCitizen_ = false;
    // The lines as the opening loaded them, and whether the pharmacist
    // confirmed the senior citizen's discount since: the work a closing
    // would lose.
    QList<RequestLine> loadedLines_;
    bool discountConfirmed_ = false;
    // The opening's first activation is still to come.
    bool firstActivate_ = false;
    // The pricing rules of the load, for the lines priced later.
    PricingRules pricingRules_;

    // ---- What the screens post and print by.
    enum class SaveEnd { Refused, Posted, Stopped, Failed };
    // The save; Print/Save asks how it ended.
    SaveEnd save();
    // A line whose item is not on file stops a save or print: said,
    // naming the line and the item, and the line made current.
    bool noUnavailableLine();
    // The patient values the save posts with (the save adds the session's).
    virtual RequestSaveHeader saveHeader() = 0;
    // The key the staged print rows of this screen's slips are erased under.
    virtual QString printRowsUser() const = 0;
    // The unit price and bases of an item put on a line after the load: a
    // substitute (stock prompt) or a replacement (look-up).
    virtual LinePrices laterPricesOf(const ItemPrices& item) = 0;
    // What the slip's print does first, whatever the ready-to-print flag
    // says (the out-patient screen stages its print rows again).
    virtual void stageSlip() {}
    // The slip's print in the chosen layout, while the ready-to-print flag
    // is set.
    virtual void printSlip(const QString& file) = 0;
    // What Print/Save does once its save has ended.
    virtual void printSaveDone(SaveEnd end) = 0;
    // A handler's name as errors report it ("frmCommEntry.cmdSave_Click").
    QString handlerSource(const char* handler) const;

private:
    // The pictures of the scan state and the discount box; the colours are
    // the lines' looks (RequestLineLook), which the grid shows itself.
    void paintPictures();
    void placeControls(QWidget* window);

    // The item and dosage look-ups, the bar-code check and what follows a
    // scan (NurseRequestActions.cpp).
    enum class Replacement { Replaced, NotFound, Inactive };
    bool lookUpDosage();
    bool lookUpCode();
    std::optional<CodeSource> resolveTypedCode(bool& numericCode);
    Replacement replaceFromCatalogue(const QString& code, bool accepted);
    bool checkScan();
    void scanSettled(ScanPicture picture);
    // Keys typed on a cancelled line (the grid opens no editor there), as
    // every screen that scans line by line takes them (scanOnLockedLine).
    void typedOnLockedLine(QKeyEvent* event) override;
    void retryScan();
    void moveToLineCode(int row);
    void lookUpClosing(bool found);
    // Cancel Request after its question; whether the line was cancelled.
    bool cancelRequest();
    void markLine(LineState state);
    void showTotal();
    int mouseCol_ = -1;  // the grid column under the mouse pointer

    RequestScreen screen_;
    RequestLines lines_;
    std::unique_ptr<Controls> c_;
    db::Recordset previousOrders_;
};

}  // namespace requests
