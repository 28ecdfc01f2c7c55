// The transcription sale: its controls, loading, clearing, activation and
// closing, and the line entry of its grid.  The discounts, totals and change
// are in frmEntryCashDiscounts.cpp, the save in frmEntryCashSave.cpp.

#include "cashsales/frmEntryCash.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "assessment/CashSale.h"
#include "cashsales/CashReceipts.h"
#include "cashsales/InactiveItem.h"
#include "cashsales/ValueLabel.h"
#include "core/ControlEvents.h"
#include "core/frmLogOff.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/CashDay.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Screens.h"
#include "posting/EntryDiscount.h"
#include "posting/EntryGrid.h"
#include "posting/ScanCheck.h"
#include "posting/UpDown.h"
#include "records/StockPrompts.h"
#include "records/clsDrugInfo.h"

using namespace mdlMain;
using namespace cashsales;

namespace {

// These index lblPatInfo and match the numbers in the labels' control names. Slot 1 is never
// created and stays null, so code that walks the array must test each pointer, as patientLabel
// does.
constexpr int kPatient = 0;
constexpr int kDoctor = 2;

// The item the drug record found.
ChosenItem itemOf(const clsDrugInfo& d) {
    // The values are matched to ChosenItem's members by position alone. Two neighbours of the same
    // type, such as the in-patient and out-patient selling prices, could be swapped without the
    // compiler noticing, so a change to either type has to be followed here.
    return {d.DrugCode,        d.DrugName, d.Description,    d.StockOnHand, d.SellingPriceIn,
            d.SellingPriceOut, d.UnitCost, d.Classification, d.Discounted};
}

// The caption of the first activation, by the shift.
QString shiftCaption(int shift) {
    static const char* const names[] = {"First", "Second", "Third"};
    const QString caption = QStringLiteral("Pharmacy Cash Sales");
    // The range test also guards the array index below. Shift 1 reads names[0] and gives "Pharmacy
    // Cash Sales (First Shift)", while shift 0 or 4 keeps the plain caption.
    if (shift < 1 || shift > 3) return caption;
    return caption + QStringLiteral(" (%1 Shift)").arg(QLatin1String(names[shift - 1]));
}

}  // namespace

// The grid starts with the designed number of lines; loadLines resizes it when the patient has
// transcribed orders.
frmEntryCash::frmEntryCash() : SingleForm(posting::PatientKind::OutPatient), lines_(kDesignedLines) {}

frmEntryCash::~frmEntryCash() = default;

// Runs a handler's work with the handler's name as the error source. An AppError is shown and
// turned into false, so callers that go on to use the result must test it first; other exception
// types pass through.
bool frmEntryCash::reported(const char* handler, const std::function<void()>& work) {
    try {
        db::sourced(QStringLiteral("frmEntryCash.") + QLatin1String(handler), work);
        return true;
    } catch (const AppError& e) {
        ui::ReportError(e);
        return false;
    }
}

// ---------------------------------------------------------------------------
// Controls in their design state

void frmEntryCash::createControls(QWidget* w) {
    setCaption(QStringLiteral("Pharmacy Cash Sales"));
    setClientSizeTwips(11880, 8520);
    KeyPreview = true;
    c_ = std::make_unique<Controls>();
    Controls& c = *c_;

    c.Frame1 = ui::makeFrame(w, QStringLiteral("Frame1"), QStringLiteral("&1. Transaction Information"), 120,
                             60, 11640, 1080);
    QLabel* name =
        ui::makeLabel(c.Frame1, QStringLiteral("Label1(0)"), QStringLiteral("&Name"), 120, 330, 800);
    c.lblPatInfo[kPatient] = valueLabel(c.Frame1, QStringLiteral("lblPatInfo(0)"), 960, 300, 6000);
    QLabel* doctor =
        ui::makeLabel(c.Frame1, QStringLiteral("Label1(2)"), QStringLiteral("&Doctor"), 120, 690, 800);
    c.lblPatInfo[kDoctor] = valueLabel(c.Frame1, QStringLiteral("lblPatInfo(2)"), 960, 660, 6000);
    ui::makeLabel(c.Frame1, QStringLiteral("Label1(1)"), QStringLiteral("Cash Slip #"), 7800, 330, 1200);
    c.lblCSSlip = valueLabel(c.Frame1, QStringLiteral("lblCSSlip"), 9060, 300, 2400);
    QFont bold = c.lblCSSlip->font();
    bold.setBold(true);
    c.lblCSSlip->setFont(bold);

    c.Frame3 = ui::makeFrame(w, QStringLiteral("Frame3"), QStringLiteral("&2. List of Drugs "), 120, 1200,
                             11640, 3300);
    // The entry grid is built inside Frame3, so the frame has to exist first. Every use of grid()
    // below, including the label buddies, depends on this call having run.
    createEntryControls(w, c.Frame3, CashSaleLayout(), lines_);
    ui::placeTwips(grid().flexMSEntry(), 120, 240, 11400, 2940);
    grid().setUp();
    // The labels' keys lead to the grid.
    name->setBuddy(grid().flexMSEntry());
    doctor->setBuddy(grid().flexMSEntry());

    createDiscounts(w);
    createCashEntry(w);

    c.Frame5 = ui::makeFrame(w, QStringLiteral("Frame5"), QStringLiteral("Remarks "), 120, 6960, 7200, 1440);
    c.txtRemarks =
        ui::makeControl<QPlainTextEdit>(c.Frame5, QStringLiteral("txtRemarks"), 120, 240, 6960, 1080);
    c.txtRemarks->setReadOnly(true);

    const auto& s = shell();
    // Hiding these shared buttons leaves cmdPrintSave and cmdClose as the ones this screen places
    // for itself, so a sale is saved and printed in one step.
    for (QPushButton* b : {s.cmdSave, s.cmdPosted, s.cmdClearRow, s.cmdPrintBarCode}) b->hide();
    s.cmdClose->setText(QStringLiteral("&E&xit"));
    ui::placeTwips(s.cmdPrintSave, 7800, 7860, 1800, 435);
    ui::placeTwips(s.cmdClose, 9840, 7860, 1800, 435);
}

void frmEntryCash::createDiscounts(QWidget* w) {
    Controls& c = *c_;
    c.fraDiscounts =
        ui::makeFrame(w, QStringLiteral("fraDiscounts"), QStringLiteral("Discounts"), 120, 4560, 7200, 2340);
    // The options; At Cost shuts them (and stays usable itself).
    c.Frame2 = ui::makeFrame(c.fraDiscounts, QStringLiteral("Frame2"), QString(), 120, 240, 3600, 1260);
    c.chkSenior = ui::makeControl<QCheckBox>(c.Frame2, QStringLiteral("chkSenior"), 120, 180, 3360, 285);
    c.chkSenior->setText(QStringLiteral("&Senior Disc."));
    c.chkEmployee = ui::makeControl<QCheckBox>(c.Frame2, QStringLiteral("chkEmployee"), 120, 600, 1800, 285);
    c.chkEmployee->setText(QStringLiteral("&Other Discount"));
    c.txtOtherDesc =
        ui::makeControl<QLineEdit>(c.Frame2, QStringLiteral("txtOtherDesc"), 1980, 570, 840, 315);
    c.txtOtherDesc->setAlignment(Qt::AlignRight);
    c.udOtherDisc =
        ui::makeControl<posting::UpDown>(c.Frame2, QStringLiteral("udOtherDisc"), 2820, 570, 240, 315);
    c.cmdDiscount =
        ui::makeControl<QPushButton>(c.Frame2, QStringLiteral("cmdDiscount"), 3120, 555, 420, 345);
    c.cmdDiscount->setText(QStringLiteral("%"));
    // The button stays shut until the current line holds something, Other Discount is ticked and a
    // rate is present; cmdDiscountFollowsLine and refreshEntryButtons both test for that.
    c.cmdDiscount->setEnabled(false);
    c.chkAtCost =
        ui::makeControl<QCheckBox>(c.fraDiscounts, QStringLiteral("chkAtCost"), 240, 1620, 1800, 285);
    c.chkAtCost->setText(QStringLiteral("&At Cost"));

    // The type A and B boxes belong to EntryDiscount, but the lines belong to this screen, so it
    // lends its repricing through two callbacks. The choice passed to computeAll is not used here,
    // as ComputeAllDiscounts takes no argument.
    posting::EntryDiscount::Hooks hooks;
    hooks.computeAll = [this](const posting::DiscountChoice&) { ComputeAllDiscounts(); };
    hooks.removeAll = [this] { RemoveDiscounts(); };
    c.discount = new posting::EntryDiscount(c.fraDiscounts, hooks,
                                            {posting::DiscountStyle::CashSale, /*percentBox=*/false});
    const posting::EntryDiscount::Controls& d = c.discount->controls();
    ui::placeTwips(d.chkTypeA, 3900, 240, 2000, 285);
    ui::placeTwips(d.TypeA, 3900, 540, 3180, 600);
    ui::placeTwips(d.cmbA, 120, 180, 1200, 315);
    ui::placeTwips(d.cmdApplyA, 2040, 165, 1000, 345);
    ui::placeTwips(d.chkTypeB, 3900, 1200, 2000, 285);
    ui::placeTwips(d.TypeB, 3900, 1500, 3180, 720);
    // The two captions are not among EntryDiscount's exposed controls, so they are looked up by
    // object name and moved only if found.
    if (auto* one = d.TypeB->findChild<QLabel*>(QStringLiteral("lblB1")))
        ui::placeTwips(one, 120, 300, 300, 255);
    ui::placeTwips(d.cmbB1, 420, 240, 780, 315);
    if (auto* two = d.TypeB->findChild<QLabel*>(QStringLiteral("lblB2")))
        ui::placeTwips(two, 1260, 300, 300, 255);
    ui::placeTwips(d.cmbB2, 1560, 240, 780, 315);
    ui::placeTwips(d.cmdApplyB, 2400, 225, 720, 345);

    // The toggled signal also fires when code changes a box, which clicked would not do. Any
    // programmatic tick or untick must therefore reckon with these handlers running.
    QObject::connect(c.chkSenior, &QCheckBox::toggled, this, [this] { chkSenior_Click(); });
    QObject::connect(c.chkEmployee, &QCheckBox::toggled, this, [this] { chkEmployee_Click(); });
    QObject::connect(c.chkAtCost, &QCheckBox::toggled, this, [this] { chkAtCost_Click(); });
    QObject::connect(c.cmdDiscount, &QPushButton::clicked, this, [this] { cmdDiscount_Click(); });
    QObject::connect(c.udOtherDisc, &posting::UpDown::UpClick, this, [this] { udOtherDisc_UpClick(); });
    QObject::connect(c.udOtherDisc, &posting::UpDown::DownClick, this, [this] { udOtherDisc_DownClick(); });
    QObject::connect(c.txtOtherDesc, &QLineEdit::textChanged, this, [this] { txtOtherDesc_Change(); });
    QLineEdit* rate = c.txtOtherDesc;
    // A pasted rate keeps to what the box takes typed.
    posting::guardTypedPaste(
        rate, [] { return posting::KeyFilter::Number; },
        [](const QString& after) { return RateOf(after) > kMaxOtherRate ? kRateTooHigh : QString(); },
        ui::vbInformation);
    controlevents::on(rate, [this, rate](QEvent* e) {
        switch (e->type()) {
            case QEvent::KeyPress:
                return txtOtherDesc_KeyPress(static_cast<QKeyEvent*>(e));
            case QEvent::FocusIn:
            case QEvent::MouseButtonRelease:
                // Entering the box, or clicking in it again, switches the rate to its editing form
                // before the text is selected.
                rate->setText(RateWhileEditing(rate->text()));
                // The selection waits for the next turn of the event loop, because the line edit's
                // own handling of the focus or mouse event comes after this and would undo it.
                // Naming the box as context cancels the call if the box is destroyed first.
                QTimer::singleShot(0, rate, [rate] { rate->selectAll(); });
                return false;
            case QEvent::FocusOut:
                // Losing focus because another window became active does not count as leaving the
                // box, so the rate is put into its finished form only when focus moves for another
                // reason.
                if (static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason)
                    rate->setText(RateWhenLeft(rate->text()));
                return false;
            default:
                return false;
        }
    });
}

void frmEntryCash::createCashEntry(QWidget* w) {
    Controls& c = *c_;
    c.Frame4 =
        ui::makeFrame(w, QStringLiteral("Frame4"), QStringLiteral("&3. Cash Entry"), 7440, 4560, 4320, 2340);
    ui::makeLabel(c.Frame4, QStringLiteral("Label2(0)"), QStringLiteral("Total Amount"), 120, 330, 1560);
    c.lblTotal = valueLabel(c.Frame4, QStringLiteral("lblTotal"), 1740, 300, 2400);
    c.lblDiscountTitle = ui::makeLabel(c.Frame4, QStringLiteral("lblDiscountTitle"),
                                       QStringLiteral("Discount:"), 120, 750, 1560);
    c.lblDiscount = valueLabel(c.Frame4, QStringLiteral("lblDiscount"), 1740, 720, 2400);
    QLabel* cash = ui::makeLabel(c.Frame4, QStringLiteral("Label2(1)"), QStringLiteral("&Tendered Cash"), 120,
                                 1170, 1560);
    c.txtCash = ui::makeControl<QLineEdit>(c.Frame4, QStringLiteral("txtCash"), 1740, 1140, 2400, 315);
    cash->setBuddy(c.txtCash);
    ui::makeLabel(c.Frame4, QStringLiteral("Label2(2)"), QStringLiteral("Change"), 120, 1590, 1560);
    c.lblChange = valueLabel(c.Frame4, QStringLiteral("lblChange"), 1740, 1560, 2400);
    for (QWidget* l : {static_cast<QWidget*>(c.lblTotal), static_cast<QWidget*>(c.lblDiscount),
                       static_cast<QWidget*>(c.lblChange), static_cast<QWidget*>(c.txtCash)}) {
        // The cast yields null for txtCash, which is a line edit and not a label, so its alignment
        // is set separately after the loop.
        if (auto* lab = qobject_cast<QLabel*>(l)) lab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    c.txtCash->setAlignment(Qt::AlignRight);
    // The discount caption and amount start hidden; TotalCharges deals with showing them when a
    // type A or B discount applies.
    c.lblDiscountTitle->hide();
    c.lblDiscount->hide();

    QLineEdit* box = c.txtCash;
    controlevents::on(box, [this, box](QEvent* e) {
        switch (e->type()) {
            case QEvent::KeyPress:
                return txtCash_KeyPress(static_cast<QKeyEvent*>(e));
            // The cash box follows the same pattern as the rate box, except that a mouse release
            // is not handled: a later click inside the box places the caret instead of selecting
            // everything again.
            case QEvent::FocusIn:
                box->setText(CashWhileEditing(box->text()));
                QTimer::singleShot(0, box, [box] { box->selectAll(); });
                return false;
            case QEvent::FocusOut:
                if (static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason)
                    box->setText(CashWhenLeft(box->text()));
                return false;
            default:
                return false;
        }
    });
}

// From here on c_ is null, which is how the other methods recognise an unloaded screen. Pointers
// to controls taken earlier must not be used after this, so handlers test c_ again once a dialog
// has returned.
void frmEntryCash::screenControlsDestroyed() {
    c_.reset();
}

QString frmEntryCash::patientLabel(int index) const {
    return c_ && c_->lblPatInfo[index] ? c_->lblPatInfo[index]->text() : QString();
}

// ---------------------------------------------------------------------------
// Loading, clearing, activation, closing

void frmEntryCash::Form_Load() {
    // Arms the one-time caption change in Form_Activate. The form object is reused between
    // openings, so the flags of the previous sale have to be reset here too.
    gCashSaleActivated = true;
    EntrySaved = false;
    closingAfterSale_ = false;
    Controls& c = *c_;
    // The steps run as one unit: if one throws, for instance while the next receipt number is
    // read, the error is reported and the remaining steps are skipped, so lines and discount rates
    // may stay unloaded.
    reported("Form_Load", [&] {
        // Without a connected cash-day object gCashReportDate simply keeps the value it had
        // before.
        if (gCashDate && gCashDate->isConnected()) {
            gCashDate->GetReportStatus();
            gCashReportDate = vb::dateText(gCashDate->ReportDate);
        }
        gCashSeniorRate = GetSeniorDiscount(1);
        // A rate of zero or less means the option is not offered. The result is kept in
        // seniorAvailable_, and likewise in otherAvailable_, because setOptionEnabled needs it
        // later to avoid reopening an option that has no rate.
        seniorAvailable_ = gCashSeniorRate > 0;
        c.chkSenior->setText(seniorAvailable_ ? QStringLiteral("&Senior Disc. (") + vb::Str(gCashSeniorRate) +
                                                    QStringLiteral("%)")
                                              : QStringLiteral("Not available"));
        c.chkSenior->setEnabled(seniorAvailable_);
        gCashEmployeeRate = GetSeniorDiscount(2);
        otherAvailable_ = gCashEmployeeRate > 0;
        c.chkEmployee->setText(otherAvailable_ ? QStringLiteral("&Other Discount")
                                               : QStringLiteral("Not available"));
        c.chkEmployee->setEnabled(otherAvailable_);
        c.txtOtherDesc->setEnabled(false);
        c.udOtherDisc->setEnabled(false);
        grid().marks = posting::EntryGrid::Marks{};
        // Clearing has to come before loadLines, since it empties the lines and the patient's name
        // that loadLines then fills in.
        ClearAll(true);
        loadLines();
        c.discount->loadRates(Db());
    });
    // The controls may be gone by the time the work or its error message has finished, so c_ is
    // tested before the shell is touched.
    if (!c_) return;
    shell().cmdPrintSave->setEnabled(false);
}

void frmEntryCash::loadLines() {
    // If the admission cannot be loaded, the screen stays as ClearAll left it, with blank lines
    // and no patient name.
    if (!gPatient || !gPatient->LoadInfo(IDNum)) return;
    Controls& c = *c_;
    c.lblPatInfo[kPatient]->setText(gPatient->PatientName);
    c.lblPatInfo[kDoctor]->setText(gPatient->Doctor);
    const QList<CashSaleLine> transcribed = TranscribedLines(Db(), IDNum, RoomID);
    if (!transcribed.isEmpty()) {
        // The grid is given its row count before the lines are replaced, so that rows and lines
        // agree when refresh draws them; three orders give three lines. With no orders the
        // existing blank lines remain.
        grid().setLineCount(int(transcribed.size()));
        lines_.lines() = transcribed;
        grid().refresh();
        // ClearAll left the grid on row 1, column 1, so the editor receives the code belonging to
        // that cell.
        grid().txtEntry()->setText(transcribed.first().code);
    }
    c.txtRemarks->setPlainText(PrescriptionOrders(Db(), IDNum));
}

QLabel* frmEntryCash::nextNumberLabel() const {
    return c_ ? c_->lblCSSlip : nullptr;
}

QString frmEntryCash::nextNumber() {
    return NextReceiptNumber(Db());
}

void frmEntryCash::ClearAll(bool clearTotals) {
    if (!c_) return;
    Controls& c = *c_;
    // Asks the next refreshEntryButtons to blank the total, change and cash once. With clearTotals
    // false, the figures of the finished sale therefore stay readable until that refresh comes.
    clearTotals_ = true;
    lines_.clearAll();
    grid().refresh();
    grid().hideEditor(false);
    grid().txtEntry()->clear();
    c.lblCSSlip->setText(QLatin1Char(' ') + nextNumber());
    if (clearTotals) {
        c.lblTotal->clear();
        c.txtCash->clear();
        c.lblChange->clear();
    }
    ui::FlexGrid* g = grid().flexMSEntry();
    g->setCol(1);
    g->setRow(1);
    c.lblPatInfo[kPatient]->clear();
    setChecked(c.chkSenior, false);
    setChecked(c.chkAtCost, false);
    c.txtOtherDesc->clear();
    setChecked(c.chkEmployee, false);
    c.cmdDiscount->setEnabled(false);
}

void frmEntryCash::Form_Activate() {
    // Form_Load raises this flag and it is lowered here, so the shift is read once per load and
    // later activations leave the caption alone.
    if (gCashSaleActivated) {
        setCaption(shiftCaption(frmShift::instance().Shift));
        gCashSaleActivated = false;
    }
    // The user left the program from the lock screen shown over this one.
    if (!frmLogOff::instance().Entered) Unload(ui::vbFormCode);
}

void frmEntryCash::Form_QueryUnload(bool& cancel, int unloadMode) {
    // Nothing is asked when the whole program is told to skip its exit prompt or when the screen
    // closes itself after a sale; in other cases the base class decides.
    if (gSkipExitPrompt || closingAfterSale_) return;
    CashSaleForm::Form_QueryUnload(cancel, unloadMode);
}

bool frmEntryCash::hasUnsavedEntry() const {
    // An order given its item (and a quantity) is work the close would
    // lose, whether or not every other order has its item yet; the orders
    // as they were loaded are not.
    for (int r = 1; r <= lines_.lineCount(); ++r)
        if (lines_.CanSaveRow(r)) return true;
    return false;
}

// ---------------------------------------------------------------------------
// The grid

bool frmEntryCash::canSave() {
    bool any = false;
    for (int r = 1; r <= lines_.lineCount(); ++r)
        if (lines_.CanSaveRow(r)) any = true;
    // While lines may be saved the two rates stay apart.
    if (any && c_) {
        // Each box is enabled only while the other is unticked: ticking Senior shuts Other, and
        // with neither ticked both are open if they have a rate.
        if (c_->chkSenior->isVisible()) setOptionEnabled(c_->chkSenior, !c_->chkEmployee->isChecked());
        if (c_->chkEmployee->isVisible()) setOptionEnabled(c_->chkEmployee, !c_->chkSenior->isChecked());
    }
    return lines_.CanSave();
}

void frmEntryCash::setOptionEnabled(QCheckBox* box, bool on) {
    // An option without its rate stays "Not available".
    const bool available = box == c_->chkSenior ? seniorAvailable_ : otherAvailable_;
    box->setEnabled(on && available);
}

void frmEntryCash::cmdDiscountFollowsLine() {
    if (!c_) return;
    const int row = grid().Row();
    const bool on = !lines_.BlankRow(row) && c_->chkEmployee->isChecked() && ratePresent();
    c_->cmdDiscount->setEnabled(on);
    // Testing "on" first keeps a blank row from being read. The caption reads "OK" on a line
    // already marked as discounted and "%" on one that is not.
    c_->cmdDiscount->setText(on && lines_.line(row).discounted ? QStringLiteral("OK") : QStringLiteral("%"));
}

void frmEntryCash::cellEntered() {
    if (!c_) return;
    shell().cmdPrintSave->setEnabled(canSave());
    cmdDiscountFollowsLine();
}

void frmEntryCash::refreshEntryButtons() {
    if (!c_) return;
    Controls& c = *c_;
    shell().cmdPrintSave->setEnabled(canSave());
    // Carries out the request left by ClearAll and drops it at once, so figures computed
    // afterwards are not wiped by the next refresh.
    if (clearTotals_) {
        c.lblTotal->clear();
        c.lblChange->clear();
        c.txtCash->clear();
        clearTotals_ = false;
    }
    const int row = grid().Row();
    // The row is checked against the line count before BlankRow sees it, since the grid's current
    // row need not be one of the lines.
    c.cmdDiscount->setEnabled(row >= 1 && row <= lines_.lineCount() && !lines_.BlankRow(row) &&
                              c.chkEmployee->isChecked() && ratePresent());
}

void frmEntryCash::editingStarted() {
    if (c_) shell().cmdPrintSave->setEnabled(canSave());
}

void frmEntryCash::txtEntry_DblClick() {
    const int col = grid().Col();
    // Columns 4, 6 and 7 commit the editor as a quantity. Any other column goes to cmdEntry_Click,
    // which acts on column 1 only, so the remaining columns do nothing.
    if (col == 4 || col == 6 || col == 7)
        commitQuantity(grid().Row());
    else
        cmdEntry_Click();
}

void frmEntryCash::cmdEntry_Click() {
    if (!c_) return;
    const int row = grid().Row();
    if (grid().Col() != 1 || row < 1 || row > lines_.lineCount()) return;
    QLineEdit* editor = grid().txtEntry();
    bool accepted = false;
    // An error already reported ends the handler with the line not confirmed. The c_ test that
    // follows is needed because chooseItem opens lists and message boxes, and the editor pointer
    // would dangle if the screen were unloaded meanwhile.
    if (!reported("cmdEntry_Click", [&] { accepted = chooseItem(row); })) return;
    if (!c_) return;
    if (accepted) {
        editor->clear();
        grid().cellDone();
    } else if (editor->isVisible() && editor->isEnabled()) {
        // After a refusal the focus returns to the editor with its text kept for correction,
        // except for an inactive item, whose code chooseItem has cleared.
        editor->setFocus();
    }
}

// Returns true only after the line has taken the item and been repriced. All the checks come
// before PutItem, so a refused item leaves the line as it was.
bool frmEntryCash::chooseItem(int row) {
    QLineEdit* editor = grid().txtEntry();
    CashSaleLine& l = lines_.line(row);
    const QString typed = vb::Trim(editor->text());
    // The item the pharmacist gives the line: the order's generic code
    // lists the generic's items; an item's code or a box's bar code is
    // taken at once; a name or a part of a code (or nothing) opens the
    // drug list, whose choice lands in the editor.
    posting::ScannedItem item;
    // Both codes are trimmed and case is ignored, so "abc " matches a generic code "ABC". Closing
    // the list without a choice leaves the item empty, which ends in the not-found message below.
    if (!l.genericCode.isEmpty() && typed.compare(vb::Trim(l.genericCode), Qt::CaseInsensitive) == 0) {
        const QString code =
            gListDrugs ? gListDrugs->ShowList(QString(), QVariant(), nullptr, l.genericCode) : QString();
        if (!code.isEmpty()) item = posting::ItemOfScan(code);
    } else {
        item = posting::ItemOfScan(typed);
        // A number that is no item's code nor box is no name to list.
        if (item.code.isEmpty() && gListDrugs && !vb::IsNumeric(typed)) {
            const QString code = gListDrugs->ShowList(editor->text());
            if (!code.isEmpty()) item = posting::ItemOfScan(code);
        }
    }
    if (!c_) return false;
    if (!item.code.isEmpty()) editor->setText(item.code);
    // A line without a generic code is refused with the same message, because an item can be given
    // only to an order.
    if (item.code.isEmpty() || l.genericCode.isEmpty()) {
        ui::MsgBox(QStringLiteral("Drug code not found."), ui::vbInformation);
        return false;
    }
    if (IsDuplicateInGrid(*grid().flexMSEntry(), 1, item.code, 1)) {
        ui::MsgBox(QStringLiteral("The same medicine was already requested"), ui::vbExclamation);
        return false;
    }
    // An order names its generic: another generic's item is no item of it.
    if (!TakesItemOf(l, item.genericId)) {
        ui::MsgBox(NotOfTheGenericMessage(item.code, l, row), ui::vbExclamation);
        return false;
    }
    clsDrugInfo& d = *gDrugInfo;
    // Search fills the shared gDrugInfo record, which the next search overwrites, so its values
    // are copied into the line straight away by itemOf.
    if (!d.Search(item.code, kMainPharmacy)) {
        ui::MsgBox(QStringLiteral("Drug code not found."), ui::vbInformation);
        return false;
    }
    if (!d.Active) {
        ui::MsgBox(inactiveText(d), ui::vbInformation, QStringLiteral("MESSAGE"));
        editor->clear();
        return false;
    }
    PutItem(l, itemOf(d));
    l.transcribed = false;
    // Pricing must follow PutItem, as it works on the new item's prices. The order's quantity is
    // kept, and the totals are refreshed before the change so that the change is taken against the
    // new total.
    PriceLine(l, l.quantity, discountOptions(), PricedAt::ItemEntry);
    RefreshTotals();
    ComputeChange();
    return true;
}

void frmEntryCash::commitQuantity(int row) {
    if (row < 1 || row > lines_.lineCount()) return;
    QLineEdit* editor = grid().txtEntry();
    CashSaleLine& l = lines_.line(row);
    const QString typed = editor->text();
    // The rules work on a copy of the line's figures, with the out-patient price. Val reads only a
    // leading number, so "12 tabs" counts as 12 and "abc" as 0.
    records::QuantityLine q{l.description, vb::Val(typed), posting::num(l.stock), posting::num(l.priceOut)};
    records::QuantityRules rules;
    rules.refuseBeyondStock = false;
    rules.confirmLargeLine = false;
    // Called from within CommitQuantity when another item is proposed. It alters the line itself,
    // so the substitute is in place before CommitQuantity returns.
    rules.substitute = [&l, row](const QString& code, records::QuantityLine& line) {
        // A substitute for an order is an item of the order's generic too.
        const posting::ScannedItem item = posting::ItemOfScan(code);
        if (!item.code.isEmpty() && !l.genericCode.isEmpty() && !TakesItemOf(l, item.genericId)) {
            ui::MsgBox(NotOfTheGenericMessage(item.code, l, row), ui::vbExclamation);
            return false;
        }
        clsDrugInfo& d = *gDrugInfo;
        if (!d.Search(code, kMainPharmacy)) {
            ui::MsgBox(QStringLiteral("Drug code not found!"), ui::vbExclamation);
            return false;
        }
        if (!d.Active) {
            ui::MsgBox(inactiveText(d), ui::vbInformation, QStringLiteral("MESSAGE"));
            return false;
        }
        // The substitute is the line's item from now on, its class with it.
        PutItem(l, itemOf(d));
        l.transcribed = false;
        // The copy being checked still holds the old item's stock, so it is given the substitute's
        // figure before the check goes on.
        line.stockOnHand = d.StockOnHand;
        return true;
    };
    records::QuantityOutcome outcome;
    if (!reported("txtEntry_DblClick", [&] { outcome = records::CommitQuantity(q, rules); })) return;
    if (!c_) return;
    if (outcome.answer != records::QuantityAnswer::Commit) {
        // The editor keeps the typed quantity, for another try.
        grid().marks.isMoveNext = false;
        if (editor->isVisible() && editor->isEnabled()) editor->setFocus();
        return;
    }
    // An empty editor gives an empty Figure, which is kept distinct from a typed "0", a Figure
    // holding zero.
    const Figure quantity = vb::Trim(typed).isEmpty() ? Figure() : Figure(vb::Val(typed));
    PriceLine(
        l, quantity, discountOptions(),
        outcome.substituted && l.seniorItem ? PricedAt::AfterSeniorSubstitute : PricedAt::QuantityCommit);
    RefreshTotals();
    ComputeChange();
    editor->clear();
    grid().cellDone();
}

void frmEntryCash::flexMSEntry_DblClick() {
    if (!c_) return;
    const int row = grid().Row();
    // The marks and the typed rate are the Other discount's: without it
    // ticked a double-click changes nothing (repricing then would take a
    // senior-citizen discount off every line while their stars stay).
    if (row < 1 || row > lines_.lineCount() || !c_->chkEmployee->isChecked()) return;
    // Only the code column flips the mark: a first double-click marks the line and a second
    // unmarks it, with the star kept in step. In other columns the lines are repriced with the
    // marks they have.
    if (grid().Col() == 1) {
        CashSaleLine& l = lines_.line(row);
        l.discounted = !l.discounted;
        l.starred = l.discounted;
    }
    OtherDiscountItems();
}

// ---------------------------------------------------------------------------

namespace cashsales {

void registerScreens() {
    ui::registerScreen(QStringLiteral("frmEntryCash"), [](const QVariantMap& properties, bool) {
        // The same form object serves every opening, so both properties are set before ShowModal,
        // whose load reads IDNum and RoomID. EntrySaved is read after the modal screen has closed;
        // a property left out arrives as an empty string.
        frmEntryCash& screen = frmEntryCash::instance();
        screen.RoomID = properties.value(QStringLiteral("RoomID")).toString();
        screen.IDNum = properties.value(QStringLiteral("IDNum")).toString();
        ui::ShowModal(screen);
        return QVariantMap{{QStringLiteral("EntrySaved"), screen.EntrySaved}};
    });
}

}  // namespace cashsales
