// The medicine replacement: its controls, the receipt's look-up, the
// replacement lines' entry, the type A discount and the save.

#include "cashsales/frmCashReplace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "assessment/AssessmentSave.h"
#include "assessment/CashSale.h"
#include "cashsales/CashSaleLine.h"
#include "cashsales/InactiveItem.h"
#include "cashsales/ValueLabel.h"
#include "core/ControlEvents.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainReports.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/EntryLines.h"
#include "posting/EntryLookup.h"
#include "records/StockPrompts.h"

using namespace mdlMain;
using namespace cashsales;

namespace {

// The receipt's look-up as its grid shows it: each field under a caption
// the pharmacist reads, money to the cent, the day of a date; the sold
// line's number is the screen's own and not shown.
struct ReceiptColumn {
    const char* field;
    const char* caption;
    QLatin1StringView form;
    // A hidden column is given width 0 by showReceipt, but its values are still written to the
    // grid.
    bool hidden = false;
};
// The order of these entries does not set the order on the screen: showReceipt follows the
// recordset's own fields and only looks up caption and form here by name.
const ReceiptColumn kReceiptColumns[] = {
    {"Code", "Code", {}},
    {"Description", "Description", {}},
    {"Unit Price", "Unit Price", ui::kMoneyForm},
    {"Quantity", "Quantity", {}},
    {"Discount", "Discount", ui::kMoneyForm},
    {"Amount", "Amount", ui::kMoneyForm},
    {"Date", "Date", ui::kDateForm},
    {"Invoice", "Invoice", {}},
    {"DoctorID", "Doctor", {}},
    {"HospNum", "Hospital #", {}},
    {"IdNum", "ID #", {}},
    {"REFNUM", "OR Number", {}},
    {"PaymentFrom", "Paid By", {}},
    {"CashLineID", "", {}, true},
    {"QtyReturned", "", {}, true},
    {"StockCardID", "", {}, true},
};

// Gives nullptr for a field that is not in the table; showReceipt then heads the column with the
// field's own name and uses no form.
const ReceiptColumn* receiptColumn(const QString& field) {
    for (const ReceiptColumn& c : kReceiptColumns)
        if (field.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// The item the drug catalogue found, on the line, priced out-patient.
void putItem(ReplacementLine& l, const DrugRecord& d) {
    // Quantity, amount and discount stay as they were, so a caller putting an item on a line that
    // already has a quantity must work out the amount again. Both prices start equal;
    // applyPriceOverride later changes unitPrice alone, which keeps catalogPrice as the listed
    // price to compare with.
    l.code = d.DrugCode;
    l.description = posting::ItemDescription(d.DrugName, d.Description);
    l.stock = d.Invent.StockOnHand;
    l.unitPrice = d.Invent.SellingPriceOut;
    l.catalogPrice = d.Invent.SellingPriceOut;
}

}  // namespace

frmCashReplace::frmCashReplace() : SingleForm(posting::PatientKind::OutPatient, 3) {}

frmCashReplace::~frmCashReplace() = default;

bool frmCashReplace::reported(const char* handler, const std::function<void()>& work) {
    bool done = false;
    // The flag is set as the last step inside the guarded work, so an error that cuts the work
    // short leaves it false and the caller can stop. Whatever the work changed before the error
    // stays changed.
    guarded(handler, [&] {
        work();
        done = true;
    });
    return done;
}

// ---------------------------------------------------------------------------
// Controls

void frmCashReplace::createControls(QWidget* w) {
    setCaption(QStringLiteral("Replace Medicine"));
    setClientSizeTwips(11880, 9000);
    KeyPreview = true;
    // While this pointer is set the controls exist. Handlers test it at their start and again
    // after work that may show a message, since the screen can be closed in the meantime.
    c_ = std::make_unique<Controls>();
    Controls& c = *c_;

    ui::makeLabel(w, QStringLiteral("Label1"), QStringLiteral("OR NUMBER"), 120, 150, 1200);
    c.txtORNumber = ui::makeControl<QLineEdit>(w, QStringLiteral("txtORNumber"), 1380, 120, 2000, 315);
    c.cmdORNumber = ui::makeControl<QPushButton>(w, QStringLiteral("cmdORNumber"), 3420, 105, 420, 345);
    c.cmdORNumber->setText(QStringLiteral("..."));
    ui::makeLabel(w, QStringLiteral("Label2"), QStringLiteral("Patient/Business Name"), 4080, 150, 2000);
    c.txtPatName = ui::makeControl<QLineEdit>(w, QStringLiteral("txtPatName"), 6120, 120, 5640, 315);

    c.fraReplace = ui::makeFrame(w, QStringLiteral("fraReplace"),
                                 QStringLiteral("&1. List of Drug to Replace"), 120, 540, 11640, 2400);
    c.flexGrdReplace =
        ui::makeControl<ui::FlexGrid>(c.fraReplace, QStringLiteral("flexGrdReplace"), 120, 240, 11400, 1700);
    ui::makeLabel(c.fraReplace, QStringLiteral("Label3"), QStringLiteral("Total Amount"), 7800, 2010, 1560);
    c.lblTotalReplace = valueLabel(c.fraReplace, QStringLiteral("lblTotalReplace"), 9360, 1980, 2160,
                                   Qt::AlignRight | Qt::AlignVCenter);

    c.fraEntry = ui::makeFrame(w, QStringLiteral("fraEntry"), QStringLiteral("&2. List of Drugs "), 120, 3000,
                               11640, 3300);
    createEntryControls(w, c.fraEntry, ReplacementLayout(), lines_);
    ui::placeTwips(grid().flexMSEntry(), 120, 240, 11400, 2940);
    grid().setUp();

    c.fraAmount =
        ui::makeFrame(w, QStringLiteral("fraAmount"), QStringLiteral("&3. Amount"), 7440, 6360, 4320, 1200);
    ui::makeLabel(c.fraAmount, QStringLiteral("Label4"), QStringLiteral("Discount"), 120, 330, 1560);
    c.lblDiscount = valueLabel(c.fraAmount, QStringLiteral("lblDiscount"), 1740, 300, 2400,
                               Qt::AlignRight | Qt::AlignVCenter);
    ui::makeLabel(c.fraAmount, QStringLiteral("Label5"), QStringLiteral("Total Amount"), 120, 750, 1560);
    c.lblTotal = valueLabel(c.fraAmount, QStringLiteral("lblTotal"), 1740, 720, 2400,
                            Qt::AlignRight | Qt::AlignVCenter);

    c.fraDiscounts = ui::makeFrame(w, QStringLiteral("fraDiscounts"), QStringLiteral("4.Discounts"), 120,
                                   6360, 7200, 1200);
    c.chkTypeA = ui::makeControl<QCheckBox>(c.fraDiscounts, QStringLiteral("chkTypeA"), 120, 330, 1500, 285);
    c.chkTypeA->setText(QStringLiteral("Discount"));
    c.cmbA = ui::makeControl<QComboBox>(c.fraDiscounts, QStringLiteral("cmbA"), 1680, 300, 1200, 315);
    c.cmdApplyA =
        ui::makeControl<QPushButton>(c.fraDiscounts, QStringLiteral("cmdApplyA"), 3000, 285, 1000, 345);
    c.cmdApplyA->setText(QStringLiteral("A&pply"));

    const auto& s = shell();
    for (QPushButton* b : {s.cmdPosted, s.cmdPrintBarCode}) b->hide();
    s.cmdSave->setToolTip(QStringLiteral("Save Entry"));
    s.cmdPrintSave->setToolTip(QStringLiteral("Print/Save Entry"));
    s.cmdClearRow->setText(QStringLiteral("C&ancel "));
    s.cmdClose->setText(QStringLiteral("&Close"));
    s.cmdClose->setToolTip(QStringLiteral("Close this Window"));
    c.cmdClearAll = shellButton(w, QStringLiteral("cmdClearAll"), QStringLiteral("Clear &All"),
                                QStringLiteral("Clear all entries"));
    ui::placeTwips(s.cmdSave, 120, 7800, 1800, 435);
    ui::placeTwips(s.cmdPrintSave, 2040, 7800, 1800, 435);
    ui::placeTwips(s.cmdClearRow, 3960, 7800, 1800, 435);
    ui::placeTwips(c.cmdClearAll, 5880, 7800, 1800, 435);
    ui::placeTwips(s.cmdClose, 9960, 7800, 1800, 435);

    QObject::connect(c.cmdORNumber, &QPushButton::clicked, this, [this] { cmdORNumber_Click(); });
    QObject::connect(c.cmdApplyA, &QPushButton::clicked, this, [this] { cmdApplyA_Click(); });
    QObject::connect(c.cmdClearAll, &QPushButton::clicked, this, [this] { ClearAll(true); });
    // Enter in the number box runs the same look-up as the button beside it.
    controlevents::onEnter(c.txtORNumber, [this] { cmdORNumber_Click(); });
    useBuyerNameBox(c.txtPatName);
    grid().hideEditorOnFocusOf(c.txtORNumber);
    grid().hideEditorOnFocusOf(c.txtPatName);
}

void frmCashReplace::screenControlsDestroyed() {
    // Emptying the pointer is what makes the `!c_` tests elsewhere stop before they touch a
    // destroyed control.
    c_.reset();
}

// ---------------------------------------------------------------------------
// Loading, clearing, closing

void frmCashReplace::Form_Load() {
    // A save leaves this flag true; carried into a new load, it would let the form close without
    // Form_QueryUnload passing the question on to CashSaleForm.
    closingAfterSave_ = false;
    receipt_ = PaidReceipt{};
    grid().marks = posting::EntryGrid::Marks{};
    reported("Form_Load", [&] {
        db::Recordset rs =
            Db().query(QStringLiteral("SELECT COALESCE(Discount, 0) AS \"DiscountRate\" FROM "
                                      "Inventory.tbPharmaDiscounts WHERE TypeA = 1 "
                                      "ORDER BY Discount"));
        // The rates are listed as plain number text, without the leading blank vb::Str gives a
        // positive number. cmdApplyA_Click reads the chosen text back as a number.
        for (; !rs.eof(); rs.moveNext())
            c_->cmbA->addItem(vb::Str(rs.field(QStringLiteral("DiscountRate")).toDouble()).trimmed());
        if (c_->cmbA->count() > 0) c_->cmbA->setCurrentIndex(0);
    });
    if (!c_) return;
    ClearAll(true);
    // ClearAll resets only the new items' side and leaves the receipt's total alone, so it is
    // emptied separately on load.
    c_->lblTotalReplace->clear();
}

void frmCashReplace::ClearAll(bool clearTotal) {
    if (!c_) return;
    // The lines are emptied before the grid is refreshed, because the grid draws its cells from
    // them. The receipt held in receipt_ and its grid are not touched, so new items can be entered
    // against the same receipt.
    lines_.clearAll();
    grid().refresh();
    grid().hideEditor(false);
    grid().txtEntry()->clear();
    if (clearTotal) c_->lblTotal->clear();
    ui::FlexGrid* g = grid().flexMSEntry();
    g->setCol(1);
    g->setRow(1);
    c_->txtPatName->setText(QStringLiteral("CASH"));
    refreshEntryButtons();
}

void frmCashReplace::Form_QueryUnload(bool& cancel, int unloadMode) {
    // After a save the form unloads itself, and the closing flag keeps that unload from going
    // through the base form's checks.
    if (gSkipExitPrompt || closingAfterSave_) return;
    CashSaleForm::Form_QueryUnload(cancel, unloadMode);
}

bool frmCashReplace::hasUnsavedEntry() const {
    // Entries count as unsaved only when the table's own CanSave accepts them; lines it refuses do
    // not.
    return lines_.CanSave();
}

void frmCashReplace::RefreshTotals() {
    if (!c_) return;
    // The total is worked out from all the lines each time rather than adjusted. SaveReplacement
    // reads this label back for its comparison, so a change to any amount must be followed by a
    // call here.
    c_->lblTotal->setText(ReplacementTotal(lines_.lines()));
}

// ---------------------------------------------------------------------------
// The receipt

bool frmCashReplace::GetItemToReplace(const QString& number) {
    // The look-up fills a local first, so when a query fails receipt_ and the screen keep what
    // they showed.
    PaidReceipt found;
    bool sold = false;
    if (!reported("GetItemToReplace", [&] {
            found = ProductsToReplace(Db(), number);
            // The second query runs only when nothing is left to replace, and serves to choose
            // between the two messages below.
            sold = found.found() || ReceiptSold(Db(), number);
        }))
        return false;
    if (!c_) return false;
    if (!found.found()) {
        // Nothing of another receipt stays on the screen under this number.
        receipt_ = PaidReceipt{};
        showReceipt();
        // A receipt whose every line came back (replaced, or credited in
        // full) is told so; an unknown number as the screen always told it.
        if (sold)
            ui::MsgBox(kNothingToReplace, ui::vbInformation, QStringLiteral("Message"));
        else
            ui::MsgBox(QStringLiteral("Pls Input valid ornumber to replace.."), ui::vbInformation,
                       QStringLiteral("Message"));
        return false;
    }
    // receipt_ is set before showReceipt, which draws from it and takes no argument.
    // SaveReplacement later works from this same receipt, not from the text in the number box.
    receipt_ = found;
    c_->txtORNumber->setText(receipt_.refNum);
    c_->txtPatName->setText(receipt_.paymentFrom);
    showReceipt();
    return true;
}

void frmCashReplace::showReceipt() {
    ui::FlexGrid* g = c_->flexGrdReplace;
    // The caller must have made sure the controls exist, since c_ is used here without a test.
    if (receipt_.found()) {
        // The look-up's fields from column 1 on, beside the fixed column.
        db::Recordset rs = receipt_.rows;
        g->setRedraw(false);
        g->Clear();
        // One row more than the records for the headings, and one column more than the fields for
        // the fixed column: 3 records of 16 fields make 4 rows and 17 columns.
        g->setRows(int(rs.recordCount()) + 1);
        g->setCols(rs.fieldCount() + 1);
        g->setFixedRows(1);
        g->setFixedCols(1);
        // The forms are gathered by field index while the headings are written, so filling the
        // cells needs no look-up by name on every row.
        QStringList forms;
        for (int f = 0; f < rs.fieldCount(); ++f) {
            const ReceiptColumn* c = receiptColumn(rs.fieldName(f));
            forms << (c ? QString(c->form) : QString());
            g->setTextMatrix(0, f + 1, c ? QString::fromLatin1(c->caption) : rs.fieldName(f));
            g->setColWidth(f + 1, c && c->hidden ? 0 : -1);
        }
        int row = 1;
        // The rows may have been read before, so the pass starts by going back to the first
        // record.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row)
            for (int f = 0; f < rs.fieldCount(); ++f)
                g->setTextMatrix(row, f + 1, ui::CellText(rs.field(f), forms.at(f)));
        g->fitColumnsToContents();
        g->setRedraw(true);
        c_->lblTotalReplace->setText(ReceiptTotalText(receipt_.lines));
    } else {
        g->Clear();
        // An empty receipt still leaves the heading row and one blank row.
        g->setRows(2);
        c_->lblTotalReplace->clear();
    }
}

void frmCashReplace::cmdORNumber_Click() {
    if (c_) GetItemToReplace(c_->txtORNumber->text());
}

// ---------------------------------------------------------------------------
// The replacement lines

void frmCashReplace::txtEntry_DblClick() {
    // This is where a typed cell is committed, by column: 1 looks the item up, 4 checks and stores
    // the quantity, and 6 discards the typed text and moves on. Other columns do nothing.
    const int col = grid().Col();
    if (col == 1)
        cmdEntry_Click();
    else if (col == 4)
        commitQuantity(grid().Row());
    else if (col == 6) {
        grid().txtEntry()->clear();
        grid().cellDone();
    }
}

void frmCashReplace::cmdEntry_Click() {
    if (!c_) return;
    const int row = grid().Row();
    if (grid().Col() != 1 || row < 1 || row > lines_.lineCount()) return;
    QLineEdit* editor = grid().txtEntry();
    // Two outcomes are kept apart: an error makes reported return false and ends the handler,
    // while a refusal by chooseItem leaves accepted false and puts the cursor back in the editor.
    bool accepted = false;
    if (!reported("cmdEntry_Click", [&] { accepted = chooseItem(row); })) return;
    if (!c_) return;
    if (accepted) {
        editor->clear();
        grid().cellDone();
    } else if (editor->isVisible() && editor->isEnabled()) {
        editor->setFocus();
    }
}

bool frmCashReplace::chooseItem(int row) {
    QLineEdit* editor = grid().txtEntry();
    // An item's code is taken at once (in any letter case); a name opens
    // the drug list.
    if (!vb::IsNumeric(editor->text()) && !posting::IsItemCode(editor->text(), kMainPharmacy) && gListDrugs)
        editor->setText(gListDrugs->ShowList(editor->text()));
    // The second test lets a line take its own code again. With item 123 on row 2, entering 123 on
    // row 2 passes, while entering it on row 3 is refused.
    if (!editor->text().isEmpty() && IsDuplicateInGrid(*grid().flexMSEntry(), 1, editor->text(), 1) &&
        vb::Trim(lines_.line(row).code).compare(vb::Trim(editor->text()), Qt::CaseInsensitive) != 0) {
        ui::MsgBox(QStringLiteral("The same item was already requested"), ui::vbExclamation);
        return false;
    }
    // This is the catalogue's one shared record, which the substitute search in commitQuantity
    // uses too. What the line needs must be copied out before another search fills it.
    DrugRecord& d = gDrug->Drug;
    if (!d.SearchDrug(editor->text(), kMainPharmacy)) {
        ui::MsgBox(QStringLiteral("Item code not found."), ui::vbInformation);
        return false;
    }
    if (d.isInactive()) {
        ui::MsgBox(inactiveText(d), ui::vbInformation, QStringLiteral("MESSAGE"));
        // Here the typed code is removed, whereas the refusals above leave it in the editor to be
        // corrected.
        editor->clear();
        return false;
    }
    ReplacementLine& l = lines_.line(row);
    putItem(l, d);
    // A line that already has a quantity is priced again at once for the new item, and its
    // discount goes because it was worked out on the earlier one. On a new line the amount waits
    // for commitQuantity.
    if (posting::num(l.quantity) > 0) {
        l.dropDiscount();
        l.amount = ReplacementAmount(posting::num(l.catalogPrice), posting::num(l.quantity));
    }
    RefreshTotals();
    return true;
}

void frmCashReplace::commitQuantity(int row) {
    if (row < 1 || row > lines_.lineCount()) return;
    QLineEdit* editor = grid().txtEntry();
    ReplacementLine& l = lines_.line(row);
    // The text is copied before any message can appear, so the quantity stored below is the same
    // one that was checked.
    const QString typed = editor->text();
    // Val reads the leading number only: "12x" gives 12, and empty text gives 0.
    records::QuantityLine q{l.description, vb::Val(typed), posting::num(l.stock), posting::num(l.unitPrice)};
    records::QuantityRules rules;
    rules.refuseBeyondStock = false;
    rules.confirmLargeLine = false;
    // A substitute has to be put in two places: on the grid's line, and in the figures
    // CommitQuantity is working with, which would otherwise keep the old item's stock and price.
    // The references it captures are valid only while this method runs.
    rules.substitute = [&l](const QString& code, records::QuantityLine& line) {
        DrugRecord& d = gDrug->Drug;
        if (!d.SearchDrug(code)) {
            ui::MsgBox(QStringLiteral("Drug code not found!"), ui::vbExclamation);
            return false;
        }
        putItem(l, d);
        line.stockOnHand = d.Invent.StockOnHand;
        line.unitPrice = d.Invent.SellingPriceOut;
        return true;
    };
    records::QuantityOutcome outcome;
    if (!reported("txtEntry_DblClick", [&] { outcome = records::CommitQuantity(q, rules); })) return;
    if (!c_) return;
    // On any other answer the line keeps its former quantity and amount. An item put on it by the
    // substitute step is not taken back here.
    if (outcome.answer != records::QuantityAnswer::Commit) {
        grid().marks.isMoveNext = false;
        if (editor->isVisible() && editor->isEnabled()) editor->setFocus();
        return;
    }
    // Empty text is stored as an unset figure and not as 0, a difference priceOverrideOf relies
    // on.
    l.quantity = vb::Trim(typed).isEmpty() ? Figure() : Figure(vb::Val(typed));
    l.dropDiscount();
    // The amount comes from unitPrice rather than catalogPrice, so an overridden price survives a
    // change of quantity: an item listed at 10.00 and overridden to 8.00 is still reckoned at
    // 8.00.
    l.amount = ReplacementAmount(posting::num(l.unitPrice), posting::num(l.quantity));
    RefreshTotals();
    editor->clear();
    grid().cellDone();
}

std::optional<posting::PriceOverride> frmCashReplace::priceOverrideOf(int row) const {
    // No value tells the caller that this row has nothing to override: it lies outside the table,
    // is blank, or lacks a quantity or a price.
    if (row < 1 || row > lines_.lineCount() || lines_.BlankRow(row)) return std::nullopt;
    const ReplacementLine& l = lines_.line(row);
    // These test whether the figures are set, not whether they are above 0, so a quantity of 0
    // passes.
    if (!l.quantity || !l.unitPrice) return std::nullopt;
    return posting::PriceOverride{l.code,
                                  l.description,
                                  posting::num(l.quantity),
                                  posting::num(l.catalogPrice),
                                  posting::num(l.unitPrice),
                                  posting::num(l.amount)};
}

void frmCashReplace::applyPriceOverride(int row, double unitPrice, double amount) {
    // The row is not checked here; it must be one for which priceOverrideOf gave a value.
    ReplacementLine& l = lines_.line(row);
    // The discount is dropped before the new figures are written, so that the overriding price and
    // amount are what stands on the line. catalogPrice is left as it was.
    l.dropDiscount();
    l.unitPrice = vb::RoundFormat(unitPrice, 2);
    l.amount = vb::RoundFormat(amount, 2);
    RefreshTotals();
}

void frmCashReplace::cmdApplyA_Click() {
    if (!c_) return;
    // A percent sign is removed and the rate is rounded to a whole number: "20%" gives 20 and
    // "7.4" gives 7. With no rate in the list the text is empty and the rate is 0.
    const double rate = vb::Round(vb::Val(c_->cmbA->currentText().remove(QLatin1Char('%'))), 0);
    ApplyReplacementDiscount(lines_.lines(), rate);
    // The discount was written straight into the lines, so the grid has to be redrawn before it
    // shows the new amounts.
    grid().refresh();
    RefreshTotals();
    c_->lblDiscount->setText(ReplacementDiscountTotal(lines_.lines()));
}

// ---------------------------------------------------------------------------
// Saving

bool frmCashReplace::SaveReplacement() {
    if (!c_) return false;
    // A failed check clears this flag instead of returning, so the totals are still compared and
    // the user may be told of both problems in one attempt.
    bool ok = true;
    ui::FlexGrid* g = grid().flexMSEntry();
    // A table with nothing but blank rows is told apart from one with unfinished lines, so that
    // each gets its own message; the second also names the rows at fault.
    if (cashsale::BlankRows(lines_) == lines_.lineCount()) {
        ui::MsgBox(assessment::kNoEntries, ui::vbExclamation, QStringLiteral("MESSAGE"));
        if (c_) g->setFocus();
        ok = false;
    } else if (!lines_.CanSave() || !cashsale::NoSaveRows(lines_).isEmpty()) {
        ui::MsgBox(assessment::kIncompleteEntry + cashsale::NoSaveRows(lines_), ui::vbCritical,
                   QStringLiteral("WARNING"));
        if (c_) g->setFocus();
        ok = false;
    }
    if (!c_) return false;
    // The thousands commas must go first, because Val stops at a comma: "1,250.00" would be read
    // as 1.
    const double paid = vb::Val(c_->lblTotalReplace->text().remove(QLatin1Char(',')));
    const double replaced = vb::Val(c_->lblTotal->text().remove(QLatin1Char(',')));
    // Equal totals are accepted: against 500.00 paid, new items of 500.00 pass and 500.01 is
    // refused.
    if (paid < replaced) {
        ui::MsgBox(
            QStringLiteral("Total amount must be equal or lesser to the amount of receipts listed on top."),
            ui::vbCritical, QStringLiteral("WARNING"));
        ok = false;
    }
    if (!ok || !c_) return false;
    const ReplacementHeader h{gEmployeeCode, frmShift::instance().Shift};
    bool overtaken = false;
    const bool saved = reported("SaveReplacement", [&] {
        try {
            posted_ = cashsales::SaveReplacement(Db(), receipt_, lines_.lines(), h);
        } catch (const AppError& e) {
            // reported gives back only true or false, so the error's number is noted here on its
            // way through. It is thrown on so that the failure is still reported and the save
            // still counts as failed.
            overtaken = e.number() == dbErrWorkTaken;
            throw;
        }
    });
    // Another workstation took the receipt's items back first: the receipt
    // shows what is left of it to replace; the new items stay.
    if (overtaken && c_)
        reported("GetItemToReplace", [&] {
            // The same receipt is read again by its number. If nothing of it is left, showReceipt
            // empties the upper grid and its total.
            receipt_ = ProductsToReplace(Db(), receipt_.refNum);
            if (c_) showReceipt();
        });
    // This stays false after a lost race even when the receipt was read again without trouble, so
    // the callers neither print nor close.
    return saved;
}

void frmCashReplace::cmdSave_Click() {
    if (!SaveReplacement() || !c_) return;
    ClearAll(true);
    // Set before Unload, because Form_QueryUnload reads it while the form is closing.
    closingAfterSave_ = true;
    Unload(ui::vbFormCode);
}

void frmCashReplace::cmdPrintSave_Click() {
    if (!SaveReplacement() || !c_) return;
    // Disabled once the save is done, so that a second press during printing cannot save the same
    // replacement again.
    shell().cmdPrintSave->setEnabled(false);
    // The replacement stands whatever becomes of its print.
    reported("PrintReplacementOR", [&] {
        // The line numbers come from posted_, filled by the save just made, so the print can only
        // follow a successful SaveReplacement.
        PrintSlip(kReplacementReport,
                  {{QStringLiteral("HOSPITALNAME"), gHospitalName},
                   {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress},
                   {QStringLiteral("@REFNUM"), receipt_.refNum},
                   {QStringLiteral("@FIRSTLINE"), posted_.firstLine},
                   {QStringLiteral("@LASTLINE"), posted_.lastLine}},
                  nullptr, receipt_.refNum);
    });
    if (!c_) return;
    // Reached whether or not the print succeeded, because reported keeps its error from ending
    // this method. Clearing and closing then follow the same order as in cmdSave_Click.
    ClearAll(true);
    closingAfterSave_ = true;
    Unload(ui::vbFormCode);
}
