/*
 * Takes back medicines sold under a cash receipt and saves them as a credit advice. The receipt
 * look-up opens the grid, the picker fills a line, and the quantity typed for it sets its amount;
 * all of them work on lines_, from which the grid and total are redrawn. Both save buttons go
 * through SaveCreditAdvise(), which checks the lines against the database once more, and
 * ClearAll() then readies the screen for the next receipt. Message boxes, dialogs and database
 * calls may outlast the window, so c_ is tested again after them.
 */
#include "cashsales/frmReturnCash.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "assessment/AssessmentSave.h"
#include "assessment/CashSale.h"
#include "cashsales/ValueLabel.h"
#include "cashsales/frmPostedOR.h"
#include "core/ControlEvents.h"
#include "core/frmDeletePassword.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "core/mdlMainReports.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

using namespace mdlMain;
using namespace cashsales;

namespace {}  // namespace

frmReturnCash::frmReturnCash() : SingleForm(posting::PatientKind::OutPatient, -1) {}

frmReturnCash::~frmReturnCash() = default;

void frmReturnCash::createControls(QWidget* w) {
    setCaption(QStringLiteral("Credit Advise"));
    setClientSizeTwips(11880, 7200);
    KeyPreview = true;
    c_ = std::make_unique<Controls>();
    Controls& c = *c_;
    c.fraPatInfo = ui::makeFrame(w, QStringLiteral("fraPatInfo"), QStringLiteral("Patient Information"), 120,
                                 60, 11640, 1200);
    ui::makeLabel(c.fraPatInfo, QStringLiteral("Label1"), QStringLiteral("OR Number:"), 120, 330, 1200);
    c.txtORNumber =
        ui::makeControl<QLineEdit>(c.fraPatInfo, QStringLiteral("txtORNumber"), 1380, 300, 2000, 315);
    c.cmdORNumber =
        ui::makeControl<QPushButton>(c.fraPatInfo, QStringLiteral("cmdORNumber"), 3420, 285, 420, 345);
    c.cmdORNumber->setText(QStringLiteral("..."));
    ui::makeLabel(c.fraPatInfo, QStringLiteral("Label2"), QStringLiteral("Payee Name:"), 4080, 330, 1200);
    c.lblPayee = valueLabel(c.fraPatInfo, QStringLiteral("lblPayee"), 5340, 300, 6180);
    ui::makeLabel(c.fraPatInfo, QStringLiteral("Label3"), QStringLiteral("Total Charges:"), 120, 750, 1200);
    c.lblTotal = valueLabel(c.fraPatInfo, QStringLiteral("lblTotal"), 1380, 720, 2000,
                            Qt::AlignRight | Qt::AlignVCenter);

    c.Frame1 = ui::makeFrame(w, QStringLiteral("Frame1"), QStringLiteral("List Of Posted Medicines for CM"),
                             120, 1320, 11640, 5100);
    // Gives the entry grid the lines this class works on. It stays ahead of the calls to grid()
    // and shell() below, which arrange what it creates.
    createEntryControls(w, c.Frame1, AdviceLayout(), lines_);
    ui::placeTwips(grid().flexMSEntry(), 120, 240, 11400, 4740);
    grid().setUp();

    const auto& s = shell();
    for (QPushButton* b : {s.cmdPosted, s.cmdPrintBarCode, s.cmdClearRow}) b->hide();
    s.cmdPrintSave->setToolTip(QStringLiteral("Print/Save Entry"));
    s.cmdSave->setToolTip(QStringLiteral("Save Entry"));
    s.cmdClose->setToolTip(QStringLiteral("Close this Window"));
    ui::placeTwips(s.cmdPrintSave, 6000, 6600, 1800, 435);
    ui::placeTwips(s.cmdSave, 7920, 6600, 1800, 435);
    ui::placeTwips(s.cmdClose, 9840, 6600, 1800, 435);

    QObject::connect(c.cmdORNumber, &QPushButton::clicked, this, [this] { cmdORNumber_Click(); });
    controlevents::onEnter(c.txtORNumber, [this] { cmdORNumber_Click(); });
    grid().hideEditorOnFocusOf(c.txtORNumber);
}

void frmReturnCash::screenControlsDestroyed() {
    // From here on c_ is null, which is what the tests at the head of the methods and after each
    // dialog rely on.
    c_.reset();
}

// Nothing can be entered or saved before a receipt has been looked up; cmdORNumber_Click() enables
// the grid.
void frmReturnCash::Form_Load() {
    grid().marks = posting::EntryGrid::Marks{};
    grid().flexMSEntry()->setEnabled(false);
    shell().cmdSave->setEnabled(false);
    shell().cmdPrintSave->setEnabled(false);
}

void frmReturnCash::refreshEntryButtons() {
    if (!c_) return;
    // Both save, and both wait for lines that can be saved as they stand:
    // none that takes back more than is left of its line (another
    // workstation took some back meanwhile).
    bool can = lines_.CanSave();
    // Judges by the lines in memory, without asking the database as linesRefusal() does. Blank
    // lines are skipped and the first bad one ends the loop: 3 to take back where 2 are left turns
    // both buttons off.
    for (int row = 1; can && row <= lines_.lineCount(); ++row)
        if (!lines_.line(row).code.isEmpty())
            can = CheckAdviceQuantity(lines_.lines(), row, posting::num(lines_.line(row).quantity)).isEmpty();
    shell().cmdSave->setEnabled(can);
    shell().cmdPrintSave->setEnabled(can);
}

// Gives the first refusal in row order, or an empty text when every filled line passes. A database
// error is not caught here; it goes to the handler in SaveCreditAdvise().
QString frmReturnCash::linesRefusal() {
    for (int row = 1; row <= lines_.lineCount(); ++row) {
        if (lines_.line(row).code.isEmpty()) continue;
        const QString refusal =
            AdviceQuantityRefusal(Db(), lines_.lines(), row, posting::num(lines_.line(row).quantity));
        if (!refusal.isEmpty()) return refusal;
    }
    return QString();
}

void frmReturnCash::tellRefusal(const QString& refusal) {
    // Done before the message, so the buttons are already right while it is on the screen.
    refreshEntryButtons();
    // What became of a line, as the save that met it told it.
    if (refusal == kOverIssued || refusal == kZeroQuantity)
        ui::MsgBox(refusal, ui::vbExclamation);
    else
        ui::MsgBox(refusal, ui::vbExclamation, QStringLiteral("Message"));
}

void frmReturnCash::RefreshTotals() {
    if (!c_) return;
    c_->lblTotal->setText(posting::TotalCharges(lines_.lines()) + QLatin1Char(' '));
}

void frmReturnCash::cmdORNumber_Click() {
    if (!c_) return;
    ReceiptToCredit found;
    try {
        found = FindReceiptToCredit(Db(), c_->txtORNumber->text());
    } catch (const AppError& e) {
        ui::ReportError(e);
        // A failed look-up leaves the lines and the receipt shown as they were.
        return;
    }
    if (!c_) return;
    if (found.refNum.isEmpty()) {
        ui::MsgBox(QStringLiteral("Please Enter Valid OR Number."), ui::vbInformation,
                   QStringLiteral("Message"));
        if (!c_) return;
    } else {
        // The number goes back as it was found, and the box is shut until ClearAll(), because the
        // picker and the print read the receipt from it again later.
        c_->txtORNumber->setText(found.refNum);
        c_->lblPayee->setText(found.payee);
        c_->txtORNumber->setEnabled(false);
    }
    // Lines picked earlier are dropped, so none of another receipt is saved with this one.
    lines_.clearAll();
    grid().flexMSEntry()->setEnabled(true);
    grid().refresh();
    grid().txtEntry()->clear();
    c_->lblTotal->setText(posting::TotalCharges(lines_.lines(), QStringLiteral("########0.00")));
    ui::FlexGrid* g = grid().flexMSEntry();
    // Row 1, column 1 is the first code cell, the column where cmdEntry_Click() opens the picker.
    g->setRow(1);
    g->setCol(1);
    g->setFocus();
    refreshEntryButtons();
}

void frmReturnCash::cmdEntry_Click() {
    if (!c_) return;
    const int row = grid().Row();
    if (grid().Col() != 1 || row < 1 || row > lines_.lineCount()) return;
    frmPostedOR& picker = frmPostedOR::instance();
    picker.ORNum = c_->txtORNumber->text();
    ui::ShowModal(picker);
    // An empty ItemID means the picker was closed without a choice; the line then stays as it was.
    if (!c_ || picker.ItemID.isEmpty()) return;
    AdviceLine& l = lines_.line(row);
    l.receipt = picker.ORNum;
    l.code = picker.ItemID;
    l.description = picker.Description;
    // This is the quantity sold. What is to come back is typed afterwards in column 4 and stored
    // by commitQuantity().
    l.qtyIssued = picker.Quantity;
    l.unitPrice = picker.UnitPrice;
    l.balance = vb::Val(picker.Balance);
    l.lineId = picker.LineID;
    l.givenLineId = picker.GivenLineID;
    grid().txtEntry()->clear();
    grid().cellDone();
}

void frmReturnCash::txtEntry_DblClick() {
    // Column 4 takes the typed quantity. The other columns go to cmdEntry_Click(), which itself
    // acts only in column 1.
    if (grid().Col() == 4)
        commitQuantity(grid().Row());
    else
        cmdEntry_Click();
}

// Checks the typed quantity against the database and only then writes it to the line. A refusal or
// an error leaves the line untouched and the text in the editor for correction.
void frmReturnCash::commitQuantity(int row) {
    if (row < 1 || row > lines_.lineCount()) return;
    QLineEdit* editor = grid().txtEntry();
    const double quantity = vb::Val(editor->text());
    QString refusal;
    // Kept apart from refusal because an error has already been reported and must not bring a
    // second message.
    bool failed = false;
    try {
        refusal = AdviceQuantityRefusal(Db(), lines_.lines(), row, quantity);
    } catch (const AppError& e) {
        ui::ReportError(e);
        failed = true;
    }
    if (!c_) return;
    if (failed || !refusal.isEmpty()) {
        if (!failed) ui::MsgBox(refusal, ui::vbExclamation);
        if (!c_) return;
        // Cancels the pending move to the next cell, so the user stays on the refused quantity.
        grid().marks.isMoveNext = false;
        if (c_ && editor->isVisible() && editor->isEnabled()) editor->setFocus();
        return;
    }
    AdviceLine& l = lines_.line(row);
    l.quantity = quantity;
    // Quantity and amount are set together so they agree: 3 at 4.131 make 12.393, stored as 12.39.
    l.amount = vb::RoundFormat(quantity * posting::num(l.unitPrice), 2);
    RefreshTotals();
    editor->clear();
    grid().cellDone();
}

// Returns true only when the advice has been written, and does not clear the screen itself, so
// cmdPrintSave_Click() can still read the receipt's number.
bool frmReturnCash::SaveCreditAdvise() {
    if (!c_) return false;
    QString acting = gEmployeeCode;
    if (gHasValidation) {
        const auto approval = frmDeletePassword::Ask(frmDeletePassword::Purpose::SaveValidation);
        if (!approval) {
            ui::MsgBox(QStringLiteral("Invalid Password."), ui::vbInformation, QStringLiteral("MESSAGE"));
            return false;
        }
        // With validation on, the advice is saved under the approver and not under the employee
        // signed on.
        acting = approval.approver;
    }
    if (!c_) return false;
    ui::FlexGrid* g = grid().flexMSEntry();
    if (cashsale::BlankRows(lines_) == lines_.lineCount()) {
        ui::MsgBox(assessment::kNoEntries, ui::vbExclamation, QStringLiteral("MESSAGE"));
        if (c_) g->setFocus();
        return false;
    }
    // Only complete lines are written: a picked line without its quantity
    // stops the save.
    if (!lines_.CanSave() || !cashsale::NoSaveRows(lines_).isEmpty()) {
        ui::MsgBox(assessment::kIncompleteEntry + cashsale::NoSaveRows(lines_), ui::vbCritical,
                   QStringLiteral("WARNING"));
        if (c_) g->setFocus();
        return false;
    }
    try {
        // A line that takes back more than is left of it: why, in the words
        // of what became of the line, at every save.
        if (const QString refusal = linesRefusal(); !refusal.isEmpty()) {
            if (c_) tellRefusal(refusal);
            return false;
        }
        // The number is kept for cmdPrintSave_Click(), which looks the advice up and prints by it.
        // The save can still refuse what linesRefusal() passed, when another workstation acts
        // between the two.
        lastAdvice_ =
            SaveCreditAdvice(Db(), lines_.lines(), c_->lblPayee->text(), acting, frmShift::instance().Shift);
    } catch (const AppError& e) {
        // Another workstation took some of the items back first: each line
        // shows what is left of it now, and the buttons follow, before the
        // pharmacist is told.
        if (e.number() == dbErrWorkTaken && c_) showWhatIsLeft();
        if (!c_) return false;
        // Only these refusals, raised without a source, are told as plain messages; other failures
        // go through the error report.
        if (e.source().isEmpty() && (e.description() == kOverIssued || e.number() == dbErrWorkTaken))
            tellRefusal(e.description());
        else
            ui::ReportError(e);
        if (c_) refreshEntryButtons();
        return false;
    }
    return true;
}

void frmReturnCash::showWhatIsLeft() {
    try {
        lines_.lines() = LinesLeftToCredit(Db(), lines_.lines());
    } catch (const AppError& e) {
        // When the look-up fails, the assignment does not happen and the old lines stay; the grid
        // and buttons are still redrawn from them.
        ui::ReportError(e);
    }
    if (!c_) return;
    grid().refresh();
    refreshEntryButtons();
}

void frmReturnCash::cmdSave_Click() {
    // A refused save keeps the lines on the screen to be corrected.
    if (SaveCreditAdvise()) ClearAll();
}

void frmReturnCash::cmdPrintSave_Click() {
    if (printBlocked_ || !c_) return;
    if (!SaveCreditAdvise() || !c_) return;
    const QString receipt = vb::Trim(c_->txtORNumber->text());
    try {
        // The advice is looked up before printing. If it is not found, the lines stay on the
        // screen and printBlocked_ stops this button from saving them again.
        if (!AdviceOnFile(Db(), receipt, lastAdvice_)) {
            ui::MsgBox(QStringLiteral("Not successfully saved. pls check the encoded data."), 80,
                       QStringLiteral("Message"));
            printBlocked_ = true;
            return;
        }
        // The slip's fields are found by their names in capitals.
        PrintSlip(kAdviceReport,
                  {{QStringLiteral("@ORNUMBER"), receipt},
                   {QStringLiteral("@ADVISENO"), vb::Trim(lastAdvice_)},
                   {QStringLiteral("HOSPNAME"), gHospitalName}},
                  nullptr, lastAdvice_);
    } catch (const AppError& e) {
        ui::ReportError(e);
    }
    // Also reached when the look-up or the print failed: the save has already gone through, and
    // lines left here could be saved twice.
    if (c_) ClearAll();
}

void frmReturnCash::ClearAll() {
    if (!c_) return;
    // The lines emptied, the editor closed, the current cell back on the
    // first line and both save buttons off, as on every entry screen.
    clearEntryLines();
    c_->cmdORNumber->setEnabled(true);
    c_->txtORNumber->clear();
    // Enabled again before the focus is set below, because a disabled box would not take it.
    c_->txtORNumber->setEnabled(true);
    c_->lblPayee->clear();
    c_->lblTotal->clear();
    // An advice missing on file blocks printing until the screen is cleared.
    printBlocked_ = false;
    // The next key is the next receipt's number.
    c_->txtORNumber->setFocus(Qt::OtherFocusReason);
}
