/*
 * Runs what the charge entry screens have in common: the grid with its hooks, the command buttons,
 * the focus, the reporting of errors and the question before closing. createEntryControls must
 * come first; controlsDestroyed later drops the grid and the controls, so methods test these
 * pointers, often again after a message box. A saving button first checks for a typed value not
 * yet entered, then runs the screen's work, then gives the focus back to where the user was
 * typing. guardedSave wraps a save so that a failure is reported and the number label brought up
 * to date.
 */
#include "posting/EntryForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include "core/ControlEvents.h"
#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/ui/Colors.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/ChargeSlipPosting.h"
#include "posting/EntryShellRules.h"
#include "posting/SaveChecks.h"
#include "records/frmListPosted.h"
#include "records/frmListPostedOP.h"
#include "records/frmPriceInOut.h"

namespace posting {

namespace {

constexpr quint32 kVipColour = 0xC0C0FF;
constexpr quint32 kRed = 0xFF;

}  // namespace

QPushButton* EntryForm::shellButton(QWidget* parent, const QString& name, const QString& caption,
                                    const QString& tip) {
    auto* b = ui::makeControl<QPushButton>(parent, name, 0, 0, 1455, 435);
    b->setText(caption);
    b->setToolTip(tip);
    return b;
}

EntryForm::EntryForm(PatientKind kind, int priceOverrideColumn)
    : kind_(kind), priceOverrideColumn_(priceOverrideColumn) {
    // With the preview on, the form sees a key before the focused control does, which Form_KeyDown
    // needs to catch Esc ahead of the cell's editor.
    KeyPreview = true;
}

EntryForm::~EntryForm() = default;

void EntryForm::createEntryControls(QWidget* window, QWidget* gridContainer, const EntryLayout& layout,
                                    EntryLines& lines) {
    const bool in = kind_ == PatientKind::InPatient;
    // The lines belong to the screen and may still hold an earlier entry, so they are emptied
    // before the grid is built on them.
    lines.clearAll();
    isBarCodePrint = false;
    lockedScan_ = {};

    EntryGrid::Hooks hooks;
    hooks.commit = [this] { txtEntry_DblClick(); };
    hooks.lookup = [this] { cmdEntry_Click(); };
    hooks.escape = [this] {
        // The grid is built before controls_, and controls_ goes away again in controlsDestroyed,
        // so a hook cannot count on the buttons being there.
        if (controls_) controls_->cmdClose->setFocus(Qt::OtherFocusReason);
    };
    hooks.refreshButtons = [this] { refreshEntryButtons(); };
    hooks.editingStarted = [this] { editingStarted(); };
    hooks.dblClick = [this] { flexMSEntry_DblClick(); };
    hooks.editorLocked = [this](int col) { return editorLocked(col); };
    hooks.lineLocked = [this](int row) { return lineLocked(row); };
    hooks.enterInEditor = [this] { txtEntry_Enter(); };
    hooks.cellEntered = [this] {
        lockedScan_.cellEntered();
        cellEntered();
    };
    hooks.lockedLineTyped = [this](QKeyEvent* e) { typedOnLockedLine(e); };
    grid_ = new EntryGrid(gridContainer, layout, lines, std::move(hooks));

    // This owns only the set of pointers. The widgets themselves are children of the window and
    // are destroyed with it.
    controls_ = std::make_unique<Controls>();
    Controls& c = *controls_;
    c.cmdClose = shellButton(window, QStringLiteral("cmdClose"), QStringLiteral("E&xit"),
                             QStringLiteral("Close this Window"));
    c.cmdPosted =
        shellButton(window, QStringLiteral("cmdPosted"), QStringLiteral("&List of Posted Medicines"),
                    QStringLiteral("Posted Mediciines"));
    c.cmdClearRow = shellButton(window, QStringLiteral("cmdClearRow"), QStringLiteral("&Cancel Request"),
                                QStringLiteral("Cancel Request"));
    c.cmdPrintBarCode =
        shellButton(window, QStringLiteral("cmdPrintBarCode"), QStringLiteral("Print &Barcode"),
                    in ? QString() : QStringLiteral("Print/Save Entry"));
    c.cmdPrintSave = shellButton(window, QStringLiteral("cmdPrintSave"), QStringLiteral("&Print"),
                                 QStringLiteral("Print/Save Entry"));
    c.cmdSave =
        shellButton(window, QStringLiteral("cmdSave"), QStringLiteral("&Save"), QStringLiteral("Save Entry"));
    // Shown on in-patient screens only, and not for the one client named here.
    c.cmdPrintBarCode->setVisible(in && mdlMain::gClientName != QLatin1String("NQBTZ"));
    // Nothing is entered yet. refreshEntryButtons enables them as the lines allow.
    for (QPushButton* b : {c.cmdClearRow, c.cmdPrintSave, c.cmdSave}) b->setEnabled(false);

    c.lblPrice = new QLabel(QStringLiteral("OUT PATIENT PRICE"), window);
    c.lblPrice->setObjectName(QStringLiteral("lblPrice"));
    ui::setForeColor(c.lblPrice, kRed);
    c.lblPrice->hide();
    c.lblVIP = new QLabel(QStringLiteral("VIP"), window);
    c.lblVIP->setObjectName(QStringLiteral("lblVIP"));
    vipColour_ = kVipColour;
    ui::setBackColor(c.lblVIP, vipColour_);
    c.lblVIP->hide();

    c.TimerPrice = new QTimer(window);
    c.TimerPrice->setObjectName(QStringLiteral("TimerPrice"));
    c.TimerPrice->setInterval(1000);
    c.timerB = new QTimer(window);
    c.timerB->setObjectName(QStringLiteral("timerB"));
    c.timerB->setInterval(250);
    // The VIP colour changes four times a second on in-patient screens. TimerPrice only gets its
    // interval here and is not started.
    if (in) c.timerB->start();

    // Exit answered No goes back where the pharmacist was, as the other
    // commands do.
    onEntryCommand(c.cmdClose, [this] { cmdClose_Click(); });
    QObject::connect(c.cmdPosted, &QPushButton::clicked, this, [this] { cmdPosted_Click(); });
    onEntryCommand(c.cmdClearRow, [this] { cmdClearRow_Click(); });
    onSavingCommand(c.cmdPrintBarCode, [this] { cmdPrintBarCode_Click(); });
    onSavingCommand(c.cmdPrintSave, [this] { cmdPrintSave_Click(); });
    onSavingCommand(c.cmdSave, [this] { cmdSave_Click(); });
    typingFocus_.clear();
    // Remembers the last place in this window that had the focus and is not a button, so a click
    // on a command does not overwrite it. A focus that leaves the application (now is null) or
    // goes to another window changes nothing. With the window as context, the connection ends when
    // the window does.
    QObject::connect(qApp, &QApplication::focusChanged, window, [this, window](QWidget*, QWidget* now) {
        if (now && now->window() == window && !qobject_cast<QAbstractButton*>(now)) typingFocus_ = now;
    });
    QObject::connect(c.TimerPrice, &QTimer::timeout, this, [this] { TimerPrice_Timer(); });
    QObject::connect(c.timerB, &QTimer::timeout, this, [this] { timerB_Timer(); });
}

void EntryForm::onEntryCommand(QPushButton* button, std::function<void()> work) {
    // The work may close the screen and destroy the button, so the button is held by a guarded
    // pointer and tested afterwards.
    QObject::connect(button, &QPushButton::clicked, this, [this, b = QPointer<QPushButton>(button), work] {
        work();
        if (b) returnTypingFocus(b);
    });
}

void EntryForm::onSavingCommand(QPushButton* button, std::function<void()> work) {
    // When a typed value is still waiting, the work is skipped, but the focus step of
    // onEntryCommand still follows; it leaves the focus alone if it is no longer on the button.
    onEntryCommand(button, [this, work = std::move(work)] {
        if (typedValuesEntered()) work();
    });
}

// True when no typed value is left outside the lines. Otherwise the user is told which row and
// heading it concerns and is taken back to it, and the command must not go on: it would work on
// lines without that value.
bool EntryForm::typedValuesEntered() {
    if (!grid_) return true;
    const std::optional<EntryGrid::TypedValue> typed = grid_->typedNotEntered();
    if (!typed) return true;
    ui::MsgBox(NotEnteredMessage(typed->row, typed->heading, typed->text, typed->lookup), ui::vbExclamation);
    // The grid is tested again because the screen can be closed while the box is open.
    if (grid_) grid_->returnToTyped(*typed);
    return false;
}

void EntryForm::returnTypingFocus(QPushButton* button) {
    QWidget* w = window();
    // The focus is moved only if it still rests on the pressed button. Work that has put it
    // somewhere else, such as on a faulty cell, keeps its choice.
    if (!w || w->focusWidget() != button) return;
    const auto takes = [w](const QWidget* c) {
        // A remembered control may since have been hidden or disabled, and setFocus on it would
        // leave the user with nowhere to type.
        return c && c->window() == w && c->isVisible() && c->isEnabled();
    };
    QWidget* back = typingFocus_;
    // The cell editor closed meanwhile: the grid opens it again where the
    // next key is typed.
    if (!takes(back) && grid_) back = grid_->flexMSEntry();
    if (takes(back)) back->setFocus(Qt::OtherFocusReason);
}

// Takes a key pressed on a locked line. Enter ends the input and shows what lockedScan_ has to
// tell about it, if anything. For another key, goOn may name a line where the input can continue,
// and 0 means there is none; then the key is only noted against this row. Without checking no line
// is looked for.
void EntryForm::scanOnLockedLine(QKeyEvent* event, bool checking, int lastRow,
                                 const std::function<bool(int)>& waits,
                                 const std::function<void(int)>& goOnAt) {
    if (!grid_) return;
    const int row = grid_->Row();
    if (controlevents::isEnter(event)) {
        const QString told = lockedScan_.ended(row);
        if (!told.isEmpty()) ui::MsgBox(told, ui::vbInformation);
        return;
    }
    if (const int to = checking ? lockedScan_.goOn(row, lastRow, waits) : 0) {
        goOnAt(to);
        // The grid is read again since goOnAt runs the screen's own code. The key was pressed on
        // the locked line, so its text is put into the newly opened editor by hand; otherwise the
        // input would lack its first character.
        QLineEdit* editor = grid_ ? grid_->txtEntry() : nullptr;
        if (editor && editor->isVisible()) {
            editor->clear();
            editor->insert(event->text());
            editor->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    lockedScan_.typed(row);
}

// True when the caller may go on at this row. After a notice that holds only if the screen
// outlived the box, so a caller must stop on false.
bool EntryForm::scanMovedHere(int row) {
    const QString told = lockedScan_.movedNotice(row);
    if (told.isEmpty()) return true;
    ui::MsgBox(told, ui::vbInformation);
    return grid_ && controls_;
}

void EntryForm::controlsDestroyed() {
    // Both are dropped before the screen's own clean-up, so that a timer or hook running late
    // finds null and does nothing.
    controls_.reset();
    grid_.clear();
    screenControlsDestroyed();
}

void EntryForm::clearEntryLines() {
    if (!grid_) return;
    grid_->lines().clearAll();
    grid_->refresh();
    grid_->txtEntry()->clear();
    grid_->hideEditor(false);
    // The next entry starts on the first line, not where the last one ended;
    // the editor opens there when the grid is next used, not now, so that
    // what is typed next goes where the focus is (the patient's number).
    ui::FlexGrid* g = grid_->flexMSEntry();
    // Moving the row and column would otherwise signal a change of cell, which could open the
    // editor. A grid with one row has only its headings, so there is no line to go to.
    const QSignalBlocker quiet(g);
    if (g->Rows() > 1) {
        g->setRow(1);
        g->setCol(1);
    }
    controls_->cmdPrintSave->setEnabled(false);
    controls_->cmdSave->setEnabled(false);
    controls_->cmdClearRow->setEnabled(false);
}

// Reports an AppError instead of letting it leave the handler. An error without a source gets the
// form's name and the procedure, as in "FormName.showNextNumber"; one that names its source keeps
// it. Exceptions of other types pass through.
void EntryForm::guarded(const char* procedure, const std::function<void()>& work) {
    try {
        work();
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty()
                            ? e.withSource(formName() + QLatin1Char('.') + QLatin1String(procedure))
                            : e);
    }
}

namespace {

// A number shown as the label shows its numbers: after a blank, or before
// one, or bare.
QString inLabelForm(const QString& shown, const QString& number) {
    // With " 1041" shown, the number "1042 " becomes " 1042"; with "1041 " shown it becomes "1042
    // ". A blank in front decides when there is one at both ends.
    const QString bare = vb::Trim(number);
    if (shown.startsWith(QLatin1Char(' '))) return QLatin1Char(' ') + bare;
    if (shown.endsWith(QLatin1Char(' '))) return bare + QLatin1Char(' ');
    return bare;
}

}  // namespace

void EntryForm::showNextNumber(bool held) {
    if (!isLoaded()) return;
    QLabel* label = nextNumberLabel();
    // A label that shows no number is left so: this renews a number and does not introduce one.
    if (!label || vb::Trim(label->text()).isEmpty()) return;
    guarded("showNextNumber", [this, held] {
        // Another workstation holds what the save needed (the SQLite data
        // folder, the series' number), as the box just shown said: no
        // second wait and no second box, and no number that it may be
        // taking (its save, not yet committed, leaves the next number as
        // it was).
        QString number = kNumberAtNextSave;
        if (!held) {
            try {
                number = nextNumber();
            } catch (const AppError& e) {
                // The same, met by the read (which gave up at once after
                // the save gave up so, Connection::folderWaitMs).
                if (e.number() != dbErrHeld) throw;
                number = kNumberAtNextSave;
            }
        }
        // The label is fetched again rather than kept, as the screen may have been unloaded while
        // the number was read.
        if (QLabel* still = isLoaded() ? nextNumberLabel() : nullptr)
            still->setText(inLabelForm(still->text(), number));
    });
}

// Unlike showNextNumber, this also fills an empty label: the number 1042 then shows as " 1042". A
// blank number leaves the label as it was.
void EntryForm::showPostedNumber(const QString& number) {
    QLabel* label = isLoaded() ? nextNumberLabel() : nullptr;
    if (!label || vb::Trim(number).isEmpty()) return;
    // A label that showed nothing shows the number after a blank, as the
    // screens show their numbers.
    label->setText(inLabelForm(label->text().isEmpty() ? QStringLiteral(" ") : label->text(), number));
}

// Returns true when the work ran without throwing, which includes work that returned early. After
// an AppError the box comes first, from guarded, and only then is the number on the screen
// renewed.
bool EntryForm::guardedSave(const char* procedure, const std::function<void()>& work) {
    bool done = false;
    bool held = false;
    guarded(procedure, [&] {
        try {
            work();
        } catch (const AppError& e) {
            // Noted here because guarded swallows the error, and showNextNumber needs to know
            // whether another workstation held the data.
            held = e.number() == dbErrHeld;
            throw;
        }
        done = true;
    });
    if (!done) showNextNumber(held);
    return done;
}

bool EntryForm::saveAllowed() const {
    // The grid's own rule is not enough by itself: a grid of blank lines is refused whatever
    // CanSave answers.
    return grid_ && !nothingEntered() && grid_->CanSave();
}

void EntryForm::refreshEntryButtons() {
    if (!grid_ || !controls_) return;
    const bool canSave = saveAllowed();
    controls_->cmdSave->setEnabled(canSave);
    controls_->cmdPrintSave->setEnabled(canSave);
    controls_->cmdClearRow->setEnabled(lineTakesCommand());
}

// ---- Closing.

void EntryForm::cmdClose_Click() {
    Unload(ui::vbFormCode);
}

bool EntryForm::hasUnsavedEntry() const {
    return grid_ && grid_->CanSave();
}

// Lines count from 1 to lineCount inclusive. No grid, or a grid without lines, counts as nothing
// entered.
bool EntryForm::nothingEntered() const {
    if (!grid_) return true;
    const EntryLines& lines = grid_->lines();
    for (int r = 1; r <= lines.lineCount(); ++r)
        if (!lines.BlankRow(r)) return false;
    return true;
}

// cancel is only ever set here, not cleared, so without the question or after a Yes the unload
// goes on as the caller had it.
void EntryForm::Form_QueryUnload(bool& cancel, int) {
    // A grid of empty lines only (the new-entry line the grid offers) loses
    // nothing, whatever the screen's save rule says of it.
    if (nothingEntered() || !hasUnsavedEntry()) return;
    // No is the default: an Enter pressed by habit keeps the entry.
    if (ui::MsgBox(kUnsavedEntryPrompt, ui::vbYesNo + unsavedEntryIcon + ui::vbDefaultButton2) != ui::vbYes)
        cancel = true;
}

bool EntryForm::Form_KeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return false;
    // Where the pharmacist was: the cell's editor, a box or the grid.
    QWidget* w = window();
    // Closing can destroy the focused widget, so it is remembered by a guarded pointer before the
    // close is tried.
    const QPointer<QWidget> was = w ? w->focusWidget() : nullptr;
    cmdClose_Click();
    if (!isLoaded()) return true;
    // Kept open (the question answered No): the Esc goes no further (on the
    // cell's editor it would take the focus to Exit), and what was being
    // typed has the focus again.
    if (was && was->isVisible() && was->isEnabled() && was->window() == window() && !was->hasFocus())
        was->setFocus(Qt::OtherFocusReason);
    // True in either case: the Esc has been dealt with, whether the screen closed or stayed.
    return true;
}

// ---- The buttons.

void EntryForm::cmdPosted_Click() {
    const QString number = vb::Trim(PostedListNumber());
    if (kind_ == PatientKind::InPatient) {
        // The list is a shared instance, so the number is set before each showing; it would
        // otherwise still hold the one from the last time.
        frmListPosted::instance().IDNum = number;
        ui::ShowModal(frmListPosted::instance());
    } else {
        frmListPostedOP::instance().IDNum = number;
        ui::ShowModal(frmListPostedOP::instance());
    }
}

void EntryForm::cmdPrintBarCode_Click() {
    isBarCodePrint = true;
    PrintChargeSlip();
}

// Hands the condition straight back, so a caller can test it and have the reason shown in one
// step.
bool EntryForm::commandActs(bool acts, const QString& why) const {
    if (!acts) ui::MsgBox(why, ui::vbInformation);
    return acts;
}

bool EntryForm::lineAtHand() const {
    if (!grid_) return false;
    const int row = grid_->Row();
    // Row 0 is the headings, and the grid's row can lie past the last line; both are ruled out
    // before the line is read.
    return row >= 1 && row <= grid_->lines().lineCount() && !grid_->BlankRow(row);
}

bool EntryForm::lineTakesCommand() const {
    // The order matters: lineLocked is asked only about a row that lineAtHand has found to be a
    // filled line.
    return lineAtHand() && !lineLocked(grid_->Row());
}

void EntryForm::postForBarCode(bool waiting, bool& barCodeSlips) {
    if (!commandActs(waiting, kNothingToPost)) return;
    // The flag is the caller's own and is up while the ordinary Print runs, so the screen's save
    // can tell that bar code slips are wanted.
    barCodeSlips = true;
    cmdPrintSave_Click();
    barCodeSlips = false;
}

void EntryForm::cmdClearRow_Click() {
    if (!grid_) return;
    // The row is taken before the boxes are shown, so the line cleared is the one the question was
    // about.
    const int row = grid_->Row();
    if (!commandActs(lineAtHand(), kEmptyLine)) return;
    if (ui::MsgBox(kClearLinePrompt, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2) != ui::vbYes)
        return;
    if (!grid_) return;
    grid_->lines().clearLine(row);
    grid_->refresh();
    controls_->cmdClearRow->setEnabled(false);
    const bool gridEnabled = grid_->flexMSEntry()->isEnabled();
    // The editor may still hold text of the cleared line, so it is hidden and emptied, or that
    // text could be entered again. The totals come last, when the line is gone.
    grid_->hideEditor(gridEnabled);
    grid_->txtEntry()->clear();
    if (gridEnabled) grid_->flexMSEntry()->setFocus(Qt::OtherFocusReason);
    RefreshTotals();
}

void EntryForm::flexMSEntry_DblClick() {
    if (!grid_) return;
    const int row = grid_->Row();
    // Only a double-click in the price column of a filled line goes on. The screen can still
    // decline by giving no line, and the client's settings and the item's code decide the rest.
    if (grid_->Col() != priceOverrideColumn_ || grid_->BlankRow(row)) return;
    const std::optional<PriceOverride> line = priceOverrideOf(row);
    if (!line || !PriceOverrideAllowed(mdlMain::gClientName, mdlMain::gAllowPriceChange, line->code)) return;

    // The dialog is a shared instance whose fields carry values both ways: all five are filled
    // before it is shown, and ItemPrice and TotalAmount are read back once it has closed with
    // Proceeded.
    frmPriceInOut& dialog = frmPriceInOut::instance();
    dialog.ItemDesc = line->description;
    dialog.ItemQuantity = line->quantity;
    dialog.ItemPrice = line->oldPrice;
    dialog.NewItemPrice = line->unitPrice;
    dialog.TotalAmount = line->amount;
    ui::ShowModal(dialog);
    // Closed without a valid new price: the line stays as it was.
    if (!dialog.Proceeded() || !grid_) return;
    applyPriceOverride(row, dialog.ItemPrice, dialog.TotalAmount);
    grid_->refresh();
}

// ---- Blinking.

void EntryForm::TimerPrice_Timer() {
    // isHidden tells whether the label itself was hidden, so the blinking keeps its rhythm even
    // while the window is not on screen; isVisible would be false then.
    if (controls_) controls_->lblPrice->setHidden(!controls_->lblPrice->isHidden());
}

void EntryForm::timerB_Timer() {
    if (!controls_) return;
    // The next colour is worked out from the one kept in vipColour_, so the field and the label
    // must change together.
    vipColour_ = NextVipColour(vipColour_);
    ui::setBackColor(controls_->lblVIP, vipColour_);
}

}  // namespace posting
