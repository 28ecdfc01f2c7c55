// The transcription sale's discounts, totals, tendered cash and change: the
// options Senior, Other (with its rate box and the per-line mark) and At
// Cost, the discount types A and B, and the total and change labels.  The
// figures are computed on the lines by CashSaleDiscounts.h.

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "assessment/CashSale.h"
#include "cashsales/frmEntryCash.h"
#include "core/ControlEvents.h"
#include "core/mdlMain.h"
#include "platform/base/VbValues.h"
#include "platform/ui/MsgBox.h"
#include "posting/EntryDiscount.h"
#include "posting/EntryLayout.h"
#include "posting/UpDown.h"

using namespace mdlMain;
using namespace cashsales;

namespace {

// Put by ignoreRate() wherever a click would throw away a rate above zero: ticking Senior, ticking
// At Cost or unticking Other.
const QString kIgnoreRate = QStringLiteral("You have entered the discount rate. Are you sure to ignore?");

}  // namespace

// Reads the boxes afresh at every call, so a repricing goes by what is ticked at that moment. The
// three rates are filled in whether or not their option is ticked; the flags tell which options
// are on. Once the controls are gone the caller gets a default DiscountOptions.
DiscountOptions frmEntryCash::discountOptions() const {
    DiscountOptions o;
    if (!c_) return o;
    o.senior = c_->chkSenior->isChecked();
    o.other = c_->chkEmployee->isChecked();
    o.atCost = c_->chkAtCost->isChecked();
    o.seniorRate = gCashSeniorRate;
    o.employeeRate = gCashEmployeeRate;
    o.otherRate = RateOf(c_->txtOtherDesc->text());
    return o;
}

// The handler runs inside this call, so it may have repriced the lines already when control comes
// back. Callers that go on to use the controls should test c_ again first.
void frmEntryCash::setChecked(QCheckBox* box, bool on) {
    // A box set from code runs its handler at once, when its state changes.
    box->setChecked(on);
}

bool frmEntryCash::ratePresent() const {
    return c_ && RateOf(c_->txtOtherDesc->text()) > 0;
}

bool frmEntryCash::ignoreRate() {
    return ui::MsgBox(kIgnoreRate, ui::vbYesNo + ui::vbQuestion, QStringLiteral("MESSAGE")) == ui::vbYes;
}

// The order matters: the lines are repriced first, because both the grid and the totals are drawn
// from them. DiscountItems() and OtherDiscountItems() differ only in the function they pass in.
void frmEntryCash::repriced(void (*reprice)(QList<CashSaleLine>&, const DiscountOptions&)) {
    if (!c_) return;
    reprice(lines_.lines(), discountOptions());
    grid().refresh();
    RefreshTotals();
}

void frmEntryCash::DiscountItems() {
    // The namespace is needed here: without it the name would mean this member, not the free
    // function that works on the lines.
    repriced(cashsales::DiscountItems);
}

void frmEntryCash::OtherDiscountItems() {
    repriced(cashsales::OtherDiscountItems);
}

void frmEntryCash::ComputeAllDiscounts() {
    if (!c_) return;
    // Takes the choice made under the types A and B instead of discountOptions(), which is why it
    // does not go through repriced().
    cashsales::ComputeAllDiscounts(lines_.lines(), c_->discount->choice());
    grid().refresh();
    RefreshTotals();
}

void frmEntryCash::RemoveDiscounts() {
    if (!c_) return;
    cashsales::RemoveDiscounts(lines_.lines());
    grid().refresh();
    RefreshTotals();
}

// Adds up the lines and, while the controls exist, also shows or hides the discount and sets its
// text. The total is only returned; RefreshTotals() puts it on its label. The save takes its
// discount text from lblDiscount, so that label must be current by then.
QString frmEntryCash::TotalCharges() {
    const SaleTotals t = cashsales::TotalCharges(lines_.lines());
    if (c_) {
        c_->lblDiscountTitle->setVisible(t.showDiscount);
        c_->lblDiscount->setVisible(t.showDiscount);
        c_->lblDiscount->setText(t.discount);
    }
    return t.total;
}

void frmEntryCash::RefreshTotals() {
    const QString total = TotalCharges();
    if (c_) c_->lblTotal->setText(total);
}

void frmEntryCash::ComputeChange() {
    // The total is read back from its label, so RefreshTotals() must have run since the lines last
    // changed.
    if (c_) c_->lblChange->setText(cashsales::ComputeChange(c_->txtCash->text(), c_->lblTotal->text()));
}

// ---------------------------------------------------------------------------
// The options.  Senior excludes Other, Other excludes Senior and At Cost; At
// Cost shuts the options but leaves a ticked Senior ticked, so the senior
// rate then comes off the unit cost.  While any of the three is ticked the
// types A and B are off.

void frmEntryCash::typesFollowOptions() {
    if (!c_) return;
    const posting::EntryDiscount::Controls& d = c_->discount->controls();
    const bool on = discountOptions().any();
    // Taken off first, so the options reprice lines without them.
    if (on) {
        setChecked(d.chkTypeA, false);
        setChecked(d.chkTypeB, false);
    }
    // Unticking the last of the three options lets the types be ticked again, but does not bring
    // back a type that was ticked before.
    d.chkTypeA->setEnabled(!on);
    d.chkTypeB->setEnabled(!on);
}

// The box has already changed when this runs, so refusing the click means setting it back. A
// change that stands puts the types right first and reprices last.
void frmEntryCash::chkSenior_Click() {
    if (!c_) return;
    Controls& c = *c_;
    if (c.chkSenior->isChecked()) {
        if (ratePresent()) {
            if (!ignoreRate()) {
                // Unticking runs this handler again for the unticked state, which opens Other and
                // reprices, before the next line is reached.
                setChecked(c.chkSenior, false);
                if (!c_) return;
                if (c.txtOtherDesc->isEnabled()) c.txtOtherDesc->setFocus();
                DiscountItems();
                return;
            }
            c.chkEmployee->setEnabled(false);
        } else {
            setChecked(c.chkEmployee, false);
            c.chkEmployee->setEnabled(false);
        }
        c.txtOtherDesc->clear();
        typesFollowOptions();
    } else {
        setOptionEnabled(c.chkEmployee, true);
        typesFollowOptions();
    }
    DiscountItems();
}

void frmEntryCash::chkAtCost_Click() {
    if (!c_) return;
    Controls& c = *c_;
    if (c.chkAtCost->isChecked()) {
        if (ratePresent() && !ignoreRate()) {
            setChecked(c.chkAtCost, false);
            if (c_ && c.txtOtherDesc->isEnabled()) c.txtOtherDesc->setFocus();
            // No repricing is needed here: unticking the box above has already run this handler
            // down its other branch, which ends in DiscountItems().
            return;
        }
        // Each box is shut by its own call, so the other branch has to open each one again. In Qt
        // a child disabled by itself stays disabled when its parent is enabled.
        c.Frame2->setEnabled(false);
        c.chkEmployee->setEnabled(false);
        c.chkSenior->setEnabled(false);
        c.txtOtherDesc->clear();
    } else {
        c.Frame2->setEnabled(true);
        setOptionEnabled(c.chkEmployee, true);
        setOptionEnabled(c.chkSenior, true);
    }
    typesFollowOptions();
    DiscountItems();
}

void frmEntryCash::chkEmployee_Click() {
    if (!c_) return;
    Controls& c = *c_;
    if (c.chkEmployee->isChecked()) {
        typesFollowOptions();
        c.chkAtCost->setEnabled(false);
        c.chkSenior->setEnabled(false);
        // The rate box must be enabled before setFocus() below, since a disabled widget takes no
        // focus.
        c.txtOtherDesc->setEnabled(true);
        c.udOtherDisc->setEnabled(true);
        const int row = grid().Row();
        // The mark button needs a rate and a filled current line. Just after ticking with an empty
        // rate box it stays off, and txtOtherDesc_Change() turns it on as a rate is typed.
        c.cmdDiscount->setEnabled(ratePresent() && row >= 1 && row <= lines_.lineCount() &&
                                  !lines_.BlankRow(row));
        c.txtOtherDesc->setFocus();
        OtherDiscountItems();
        return;
    }
    if (ratePresent()) {
        if (!ignoreRate()) {
            // Ticking again runs the handler's first branch, so the rate box, its arrows and the
            // shut options are as before the click.
            setChecked(c.chkEmployee, true);
            if (!c_) return;
            if (c.txtOtherDesc->isEnabled()) c.txtOtherDesc->setFocus();
            OtherDiscountItems();
            return;
        }
        c.cmdDiscount->setText(QStringLiteral("%"));
        for (CashSaleLine& l : lines_.lines()) {
            // The star goes only from lines this discount had marked, so the flag must be tested
            // before it is cleared. A line starred with discounted false keeps its star.
            if (l.discounted) l.starred = false;
            l.discounted = false;
        }
    }
    c.chkAtCost->setEnabled(true);
    setOptionEnabled(c.chkSenior, true);
    c.txtOtherDesc->setEnabled(false);
    c.udOtherDisc->setEnabled(false);
    c.cmdDiscount->setEnabled(false);
    c.txtOtherDesc->clear();
    typesFollowOptions();
    OtherDiscountItems();
}

void frmEntryCash::markNumber(int row, bool on) {
    CashSaleLine& l = lines_.line(row);
    l.discounted = on;
    l.starred = on;
}

// Turns the current line's mark over, and the caption follows: "OK" once the line is marked, "%"
// once it is not. The row is checked first because markNumber() does no check of its own.
void frmEntryCash::cmdDiscount_Click() {
    if (!c_) return;
    const int row = grid().Row();
    if (row < 1 || row > lines_.lineCount()) return;
    const bool marked = lines_.line(row).discounted;
    markNumber(row, !marked);
    c_->cmdDiscount->setText(marked ? QStringLiteral("%") : QStringLiteral("OK"));
    OtherDiscountItems();
}

// ---------------------------------------------------------------------------
// The rate box

void frmEntryCash::txtOtherDesc_Change() {
    if (!c_) return;
    const int row = grid().Row();
    // The row's range is tested before BlankRow() is asked, so the grid's heading row or a row
    // past the lines never reaches it.
    c_->cmdDiscount->setEnabled(RateMarks(c_->txtOtherDesc->text()) && row >= 1 &&
                                row <= lines_.lineCount() && !lines_.BlankRow(row));
}

// Returns true for a key dealt with here and false for one left to the box itself. Enter is
// swallowed without effect; printable characters are filtered and inserted by this code.
bool frmEntryCash::txtOtherDesc_KeyPress(QKeyEvent* e) {
    QLineEdit* box = c_->txtOtherDesc;
    const QString typed = e->text();
    if (controlevents::isEnter(e)) return true;
    if (typed.isEmpty() || !typed.at(0).isPrint()) return false;  // Backspace and the moving keys
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    for (const QChar ch : typed) {
        QString beside = box->text();
        // Typing replaces the selection, so the character is judged against the text without it.
        // With "12" in the box and the "2" selected, typing 5 gives beside "1" and after "15".
        if (box->hasSelectedText()) beside.remove(box->selectionStart(), box->selectedText().size());
        const std::optional<QChar> kept = posting::EditorChar(posting::KeyFilter::Number, ch, beside);
        if (!kept) continue;
        QString after = beside;
        // With a selection the cursor may stand at its end, beyond the shortened text, so the
        // selection's start is used instead.
        after.insert(box->hasSelectedText() ? box->selectionStart() : box->cursorPosition(), *kept);
        // The rate is tested on the text as it would become, before anything is inserted, so a
        // rate above the limit never shows in the box.
        if (RateOf(after) > kMaxOtherRate) {
            ui::MsgBox(kRateTooHigh, ui::vbInformation, QStringLiteral("MESSAGE"));
            return true;
        }
        box->insert(QString(*kept));
    }
    return true;
}

void frmEntryCash::udOtherDisc_UpClick() {
    if (!c_) return;
    // RateUp gives no text when the rate cannot go higher; the box then keeps what it has and the
    // user is told.
    if (const std::optional<QString> text = RateUp(c_->txtOtherDesc->text()))
        c_->txtOtherDesc->setText(*text);
    else
        ui::MsgBox(kRateTooHigh, ui::vbInformation, QStringLiteral("MESSAGE"));
}

void frmEntryCash::udOtherDisc_DownClick() {
    if (c_) c_->txtOtherDesc->setText(RateDown(c_->txtOtherDesc->text()));
}

// ---------------------------------------------------------------------------
// Tendered cash

bool frmEntryCash::txtCash_KeyPress(QKeyEvent* e) {
    if (!controlevents::isEnter(e)) return false;
    Controls& c = *c_;
    if (CashCovers(c.txtCash->text(), c.lblTotal->text())) {
        ComputeChange();
        // With the save button off, the change is still shown but the focus stays where it is.
        // When the cash falls short, the change label is left as it was.
        if (shell().cmdPrintSave->isEnabled()) shell().cmdPrintSave->setFocus();
    } else {
        ui::MsgBox(QStringLiteral("Amount is greater than tendered cash."), ui::vbExclamation,
                   QStringLiteral("MESSAGE"));
    }
    return true;
}
