#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "posting/EntryGrid.h"
#include "posting/ScanWalk.h"

class QLabel;
class QPushButton;
class QTimer;

namespace posting {

// Whose charges a screen enters; it decides the list of posted medicines
// the List button opens, the bar-code print button and the blinking label.
enum class PatientKind { OutPatient, InPatient };

// The shell of every charge-entry screen around its EntryGrid: Exit and Esc
// with the unsaved-entry question, PatientID, the posted-medicines list, the
// bar-code print mark, the clear-line button, the price override by a
// double-click on a line's amount, and the two blinking labels.
//
// A screen derives from it, keeps its lines in a LineTable, and in
// createControls builds its own controls and calls createEntryControls, then
// places the grid and the shell's buttons.  It supplies the commit and the
// look-up (each changes its typed line and calls grid().cellDone() when it
// succeeds) and, where it has them, the other virtual members below:
//
//   class frmEntryOP : public ui::SingleForm<frmEntryOP, posting::EntryForm> {
//   public:
//       frmEntryOP() : SingleForm(posting::PatientKind::OutPatient) {}
//   protected:
//       void createControls(QWidget* w) override {
//           ...                                    // fraList and the screen's own controls
//           createEntryControls(w, fraList, posting::ChargeLayout(posting::ChargeScreen::OutPatient),
//                               lines_);
//           ui::placeTwips(grid().flexMSEntry(), 120, 240, 11400, 4400);
//           grid().setUp();                        // widths follow the grid's width
//           ui::placeTwips(shell().cmdSave, ...);  // and the other buttons
//       }
//       void txtEntry_DblClick() override;         // e.g. lines_.line(grid().Row()).quantity = ...
//       void cmdEntry_Click() override;
//       posting::ChargeLines lines_ = posting::MakeChargeLines(posting::ChargeScreen::OutPatient);
//   };
//
// A screen that overrides Form_QueryUnload or Form_KeyDown calls this
// class's version; its own unload work goes in screenControlsDestroyed.
class EntryForm : public ui::Form {
public:
    // The patient a caller hands over before showing the screen (visit or
    // admission number); empty from the main window's posting menus.
    QString PatientID;
    // The next charge slip prints in the bar-code layout; a print-and-save
    // clears it before it prints.
    bool isBarCodePrint = false;

    // The shell's controls while the window is loaded.
    struct Controls {
        QPushButton* cmdClose = nullptr;         // "E&xit"
        QPushButton* cmdPosted = nullptr;        // "&List of Posted Medicines"
        QPushButton* cmdClearRow = nullptr;      // "&Cancel Request"
        QPushButton* cmdPrintBarCode = nullptr;  // "Print &Barcode" (in-patient screens)
        QPushButton* cmdPrintSave = nullptr;     // "&Print"
        QPushButton* cmdSave = nullptr;          // "&Save"
        QLabel* lblPrice = nullptr;              // "OUT PATIENT PRICE", blinks while TimerPrice runs
        QLabel* lblVIP = nullptr;                // "VIP", its colour cycles with timerB
        QTimer* TimerPrice = nullptr;            // 1000 ms, off until a screen switches it on
        QTimer* timerB = nullptr;                // 250 ms, runs from the load on in-patient screens
    };
    const Controls& shell() const { return *controls_; }
    EntryGrid& grid() const { return *grid_; }

    PatientKind patientKind() const { return kind_; }

    // ---- The shell's handlers.
    // Exit (and Esc): unloads the screen, asking first when an entry is
    // unsaved.  Answered No, the focus goes back to the cell (or box) being
    // typed into, and the Esc goes no further.
    virtual void cmdClose_Click();
    // Opens the list of posted medicines for the number on the screen.
    void cmdPosted_Click();
    // Marks the bar-code layout and prints the charge slip; the screens that
    // post their lines first say so.
    virtual void cmdPrintBarCode_Click();
    // Empties the current line after the question, hides the editor and
    // refreshes the totals (RefreshTotals).
    virtual void cmdClearRow_Click();
    // The price override of the current line, on its amount column, when the
    // hospital allows price changes (PriceOverrideAllowed).
    virtual void flexMSEntry_DblClick();
    void TimerPrice_Timer();
    void timerB_Timer();
    quint32 vipColour() const { return vipColour_; }

protected:
    // priceOverrideColumn: the column whose double-click changes the price
    // (Amount on the charge screens).
    explicit EntryForm(PatientKind kind, int priceOverrideColumn = 6);
    ~EntryForm() override;

    // Builds the entry grid in `gridContainer` (placed already) and the
    // shell's controls on `window`, in their design state: the save and
    // clear-line buttons disabled, the labels hidden, isBarCodePrint off.
    // The lines are emptied: they were the grid's cells.
    void createEntryControls(QWidget* window, QWidget* gridContainer, const EntryLayout& layout,
                             EntryLines& lines);
    // What clearing the screen does to the grid: every line emptied, the
    // editor emptied and hidden, the save and clear-line buttons disabled.
    void clearEntryLines();
    // Runs a handler's work; a failure of the database or of a library is
    // reported under the handler's name ("frmEntry.cmdFind_Click", unless it
    // names its own source) and the rest of the work is abandoned.
    void guarded(const char* procedure, const std::function<void()>& work);
    // A button at the shell's design size (the screen places it), for the
    // buttons a screen adds beside the shell's.
    static QPushButton* shellButton(QWidget* parent, const QString& name, const QString& caption,
                                    const QString& tip);
    // A button that saves, prints or clears a line runs `work` on its
    // click.  Work that was refused or answered No (a message, a check,
    // nothing to post) leaves the focus on the button: it goes back to the
    // box or cell the pharmacist was typing or scanning into, so that the
    // next scan's digits reach it and its Enter does not press the button
    // again.  The shell's Save, Print, Print Barcode, Cancel Request and Exit
    // are connected so; a screen connects its own this way.
    void onEntryCommand(QPushButton* button, std::function<void()> work);
    // The same for a button that saves or prints the lines (Save, Print,
    // Print Barcode, the prescription's print): a value typed into the
    // grid's editor that a command key does not enter (a code or dosage,
    // which only a look-up enters, or a value its commit refused) stops the
    // command, by its key or a click, naming the line and the text
    // (NotEnteredMessage), with the editor back over it.  Nothing is saved
    // then.
    void onSavingCommand(QPushButton* button, std::function<void()> work);
    // That check on its own: false after the refusal's message.
    bool typedValuesEntered();

    // ---- What a screen supplies.
    // The commit of the editor's text into the current cell (Enter or a
    // double-click in the editor).
    virtual void txtEntry_DblClick() = 0;
    // Enter in the editor; a screen that refuses some texts on Enter only
    // (not on a double-click) checks them here.
    virtual void txtEntry_Enter() { txtEntry_DblClick(); }
    // The look-up button beside the editor.
    virtual void cmdEntry_Click() = 0;
    // The patient number typed on the screen, for the posted-medicines list.
    virtual QString PostedListNumber() const { return QString(); }
    virtual void PrintChargeSlip() {}
    virtual void cmdSave_Click() {}
    virtual void cmdPrintSave_Click() {}
    // Print Barcode on a screen that posts its lines first: with lines
    // `waiting`, Print/Save's save with `barCodeSlips` set while it runs, so
    // that each slip posted prints in the bar-code layout; with none, says
    // so and prints nothing.
    void postForBarCode(bool waiting, bool& barCodeSlips);
    // An enabled command never does nothing without a word: one that finds
    // nothing to act on (no line waiting to be posted, an empty line, no
    // prescription) says `why` and answers false; otherwise answers true.
    bool commandActs(bool acts, const QString& why) const;
    // The grid's current line holds something for a command on the line
    // (Cancel Request, Delay Request, By-Pass, Discontinue) to act on.
    bool lineAtHand() const;
    // A command on the line may be enabled: a line is at hand and the
    // screen does not lock it (lineLocked: a cancelled or by-passed line).
    // Such a command follows the current line; one whose rules keep it
    // enabled says kEmptyLine on an empty line instead.
    bool lineTakesCommand() const;
    // Whether Save and Print may be enabled: the screen's CanSave allows it
    // and some line holds something.  A grid of empty lines (a request
    // screen whose requests were all served by another workstation) has
    // nothing to post, whatever the screen's own rule says of it.
    bool saveAllowed() const;
    // ---- The number the screen shows before its save.
    // A screen that shows the number of the document its save will take
    // (charge slip, official receipt, credit memo...) names the label, and
    // the number the next save takes (read, not claimed).
    virtual QLabel* nextNumberLabel() const { return nullptr; }
    virtual QString nextNumber() { return QString(); }
    // After a save that posted nothing (refused, overtaken by another
    // workstation, failed, or answered No) the label shows that number
    // again, so that the screen never shows one another workstation took
    // meanwhile.  A label that shows no number (no patient yet) is left
    // alone; a failure to read the number is reported, but for another
    // program holding the SQLite data folder, which the failed save told
    // already: the label then says that the number is taken at the save
    // (kNumberAtNextSave).  `held`: the save was refused because another
    // workstation holds what it needed (dbErrHeld: the data folder, a
    // number series), wherever it met it (a read before its writes
    // included), and its box was shown: the label says so without reading
    // the number, which may be the one that workstation is taking and
    // whose read may wait as long again (one key, one wait).
    void showNextNumber(bool held = false);
    // After a save posted under `number`: the label shows it, before the
    // pharmacist is told of a changed number or the slip prints.
    void showPostedNumber(const QString& number);
    // Runs a save's work as guarded does; when it fails, the label shows
    // the number the next save takes (showNextNumber, told whether the
    // failure was another workstation holding what the save needed).
    // False when it failed.
    bool guardedSave(const char* procedure, const std::function<void()>& work);

    // The screen's total labels after a line was cleared.
    virtual void RefreshTotals() {}
    // Each start of editing (the in-patient previous-orders list).
    virtual void editingStarted() {}
    // Columns on which the editor is read-only at the moment.
    virtual bool editorLocked(int col) const { return false; }
    // Lines on which the editor never opens.
    virtual bool lineLocked(int row) const { return false; }
    // A character, or Enter, typed on such a line; dropped unless the
    // screen says what becomes of it.
    virtual void typedOnLockedLine(QKeyEvent*) {}
    // ---- A scan typed on a cancelled request's line (LockedLineScan), as
    // the screens that check bar codes line by line settle it: their
    // typedOnLockedLine hands the key here, and their check of a scanned
    // line starts with scanMovedHere.  `checking`: bar codes are checked;
    // `waits`: the line is still to be scanned; `goOnAt`: the screen's scan
    // goes on at the line, the editor over its code.  The scan's first
    // character stands in the editor there.  A scan that goes on nowhere
    // is told at its Enter.
    void scanOnLockedLine(QKeyEvent* event, bool checking, int lastRow, const std::function<bool(int)>& waits,
                          const std::function<void(int)>& goOnAt);
    // Tells that the scan checked on `row` began on a cancelled line, if it
    // did; false when the screen closed while told.
    bool scanMovedHere(int row);
    // The price override's figures of a line; nothing leaves the line alone.
    virtual std::optional<PriceOverride> priceOverrideOf(int row) const { return std::nullopt; }
    virtual void applyPriceOverride(int row, double unitPrice, double amount) {}
    // The save buttons follow CanSave, the clear-line button the current
    // line (lineTakesCommand); run after a cell is entered and after the
    // grid's moves.
    virtual void refreshEntryButtons();
    // A cell of the grid was entered (by the user or by code); the buttons
    // follow, unless a screen does more there.
    virtual void cellEntered() { refreshEntryButtons(); }
    // Whether closing asks the unsaved-entry question: the grid may be
    // saved.  It is never asked while every line is empty.
    virtual bool hasUnsavedEntry() const;
    // The icon of that question.
    int unsavedEntryIcon = ui::vbInformation;
    // The screen's own controls are gone.
    virtual void screenControlsDestroyed() {}

    // Screens that extend these call them.
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    bool Form_KeyDown(QKeyEvent* event) override;

private:
    bool nothingEntered() const;
    void controlsDestroyed() final;

    void returnTypingFocus(QPushButton* button);

    PatientKind kind_;
    int priceOverrideColumn_;
    LockedLineScan lockedScan_;
    // The control other than a button that last had the focus: where the
    // pharmacist was typing or scanning.
    QPointer<QWidget> typingFocus_;
    std::unique_ptr<Controls> controls_;
    QPointer<EntryGrid> grid_;
    quint32 vipColour_ = 0;
};

}  // namespace posting
