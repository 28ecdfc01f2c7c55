// The take-home screen's line entry: the cell editor's commit, the item and
// dosage look-ups, the scan check of each line's bar code, the quantity
// commit with its refill, stock and large-line prompts, the double-click
// actions and Cancel Request.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/PostedFigures.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/EntryGrid.h"
#include "posting/EntryLines.h"
#include "posting/EntryLookup.h"
#include "posting/EntryShellRules.h"
#include "posting/ScanCheck.h"
#include "posting/ScanWalk.h"
#include "records/StockPrompts.h"
#include "records/frmListDrugs.h"
#include "unitdose/TakeHomePosting.h"
#include "unitdose/frmCommEntryPres.h"

using namespace mdlMain;

namespace takehome {

namespace {

template <class T>
T& library(const std::unique_ptr<T>& object, const char* name) {
    if (!object) throw AppError(QString(), QStringLiteral("%1 is not connected.").arg(QLatin1String(name)));
    return *object;
}

DrugRecord& drugLibrary() {
    return library(gDrug, "DrugCatalogLib.DrugCatalog").Drug;
}

// The amount of a line at the quantity, as entry computes it: whether the
// item has a fixed charge is asked of the item `code` names.
Shown entryAmount(const TakeHomeLine& l, const QString& code, double quantity) {
    const bool fixed = GetFixedCharge(vb::Trim(code)) != 0;
    return EntryAmount(quantity, num(l.unitPrice), num(l.fixedCharge), fixed);
}

}  // namespace

// ---- The editor.

void frmCommEntryPres::txtEntry_Enter() {
    if (grid().txtEntry()->text() == QLatin1String("0")) {
        ui::MsgBox(kZeroNotAllowed, ui::vbInformation, QStringLiteral("MESSAGE"));
        return;
    }
    txtEntry_DblClick();
}

void frmCommEntryPres::txtEntry_DblClick() {
    if (grid().Col() == kIssuedColumn) {
        try {
            commitQuantity();
        } catch (const AppError& e) {
            ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("txtEntry_DblClick")) : e);
        }
        return;
    }
    cmdEntry_Click();
}

void frmCommEntryPres::cmdEntry_Click() {
    try {
        if (grid().Col() == 1)
            lookUpItem();
        else if (grid().Col() == 3)
            lookUpDosage();
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("cmdEntry_Click")) : e);
    }
    if (c_) showLines();
}

bool frmCommEntryPres::lineLocked(int row) const {
    return row >= 1 && row <= lines_.lineCount() && lines_.line(row).cancelled;
}

// The code or dosage found goes into the line, and the editor moves on to
// the next cell; otherwise the editor keeps what was typed.
void frmCommEntryPres::lookUpTail(bool accepted) {
    if (!c_) return;
    posting::EntryGrid& g = grid();
    QLineEdit* editor = g.txtEntry();
    // A scan writes the line it checked itself; the current cell has moved
    // on to the next line by now.
    if (accepted && !lines_.checkBarCode) {
        TakeHomeLine& l = lines_.line(g.Row());
        if (g.Col() == 1) l.code = editor->text();
        if (g.Col() == 3) l.dosage = editor->text();
    }
    if (editor->text().isEmpty()) return;
    if (accepted) {
        editor->clear();
        g.cellDone();
    } else {
        editor->setFocus(Qt::OtherFocusReason);
    }
}

// ---- The dosage.

void frmCommEntryPres::lookUpDosage() {
    const std::optional<posting::FoundDosage> dosage = posting::LookUpDosage(grid().txtEntry());
    if (!c_) return;
    if (dosage) {
        TakeHomeLine& l = lines_.line(grid().Row());
        l.requested = dosage->quantityFor(l.requested);
    }
    lookUpTail(dosage.has_value());
}

// ---- The item.

void frmCommEntryPres::lookUpItem() {
    posting::EntryGrid& g = grid();
    QLineEdit* editor = g.txtEntry();
    // The pharmacy the items come from, asked at every look-up.
    if (!records::ChooseDrugListLocation() || !c_) return;
    // A bar code scanned without bar-code checking is its item's code (the
    // check compares the scan itself with the line's bar code); an item's
    // code is taken at once.
    if (!lines_.checkBarCode) editor->setText(GetItemIdByBarcode(vb::Trim(editor->text())));
    // With bar-code checking a scanned box is checked as it is, whatever
    // its characters: only a name lists the items to pick from.
    const QString typed = vb::Trim(editor->text());
    const bool scanned = lines_.checkBarCode && !typed.isEmpty() && !posting::ItemOfScan(typed).code.isEmpty();
    bool picked = false;
    if (!scanned && !vb::IsNumeric(editor->text()) && !posting::IsItemCode(editor->text(), gLocationID)) {
        const QString chosen = posting::PickDrug(editor->text());
        if (!c_) return;
        editor->setText(chosen);
        picked = true;
    }
    if (lines_.checkBarCode) {
        // A list left without a choice scanned nothing; the generic chosen
        // in a hospital that works by generic is checked as its item.
        if (picked && vb::Trim(editor->text()).isEmpty()) {
            lookUpTail(false);
            return;
        }
        if (picked && gByGeneric) {
            const QString item = posting::ItemOfPickedGeneric(editor->text());
            if (item.isEmpty()) {
                lookUpTail(false);
                return;
            }
            editor->setText(item);
        }
        scanCheck();
        return;
    }
    const int row = g.Row();
    if (lines_.isDuplicate(row, editor->text())) {
        ui::MsgBox(kDuplicate, ui::vbExclamation);
        lookUpTail(false);
        return;
    }
    if (gByGeneric) editor->setText(GetItemIdByGeneric(vb::Trim(editor->text())));
    const posting::ChangeRefusal refused = fillFromDrug(lines_.line(row), editor->text());
    if (refused == posting::ChangeRefusal::NotFound) editor->setFocus(Qt::OtherFocusReason);
    if (refused == posting::ChangeRefusal::Inactive) ui::MsgBox(kInactive, ui::vbOKOnly);
    const bool filled = refused == posting::ChangeRefusal::None;
    // The code as the catalogue keeps it, however it was typed.
    if (filled) editor->setText(drugLibrary().DrugCode);
    lookUpTail(filled);
}

// Steps of the look-up shared with a changed request: the item `code` is
// searched at the pharmacy's location, refused when inactive, and put on
// the line with its prices.  Says nothing.
posting::ChangeRefusal frmCommEntryPres::fillFromDrug(TakeHomeLine& l, const QString& code) {
    DrugRecord& drug = drugLibrary();
    if (!drug.SearchDrug(code, gLocationID)) return posting::ChangeRefusal::NotFound;
    if (drug.isInactive()) return posting::ChangeRefusal::Inactive;
    l.description = posting::ItemDescription(drug.DrugName, drug.Description);
    l.stock = drug.Invent.StockOnHand;
    setUnitPrice(l, UnitPriceOf(rules_, PricesOf(drug.Invent)));
    l.priceOut = drug.Invent.SellingPriceOut;
    l.fixedCharge = GetFixedCharge(drug.DrugCode);
    l.barCode = drug.Invent.barCode;
    // The line's colour is its new item's, or none.
    if (gShowColorAntibiotic) l.antibioticColour = GetAntibioticClassColor(drug.DrugCode);
    if (num(l.issued) > 0) {
        setAmount(l, entryAmount(l, drug.DrugCode, num(l.issued)));
        showTotal();
    }
    return posting::ChangeRefusal::None;
}

// ---- Scanning.

void frmCommEntryPres::scanCheck() {
    posting::EntryGrid& g = grid();
    const int row = g.Row();
    if (!scanMovedHere(row) || !c_) return;
    TakeHomeLine& l = lines_.line(row);
    l.scan = ScanState::Checking;
    posting::ScanSteps steps;
    steps.lineBarcode = l.barCode;
    steps.lineCode = l.code;
    steps.cancelRequest = [this] { return cancelRequest(); };
    steps.otherLineHolds = [this, row](const QString& code) { return lines_.isDuplicate(row, code); };
    steps.lineNotIssued = [this, code = vb::Trim(l.code)] {
        DrugRecord& drug = drugLibrary();
        return drug.SearchDrug(code) && drug.isInactive() ? posting::kScanLineInactive : QString();
    };
    steps.changeItem = [this, row](const QString& code, posting::ChangeKind) {
        const posting::ChangeRefusal refused = fillFromDrug(lines_.line(row), code);
        if (refused == posting::ChangeRefusal::None) lines_.line(row).code = drugLibrary().DrugCode;
        return refused;
    };
    const posting::ScanOutcome outcome = posting::CheckScannedBox(g.txtEntry()->text(), steps);
    if (!c_) return;
    if (outcome == posting::ScanOutcome::Retry)
        retryScan();
    else
        acceptScanned();
    // Every decision leaves the editor open on the code of the line the
    // next scan is for (the same line when it is to be scanned again): it
    // waits there for that scan.
    if (c_) lookUpTail(false);
}

void frmCommEntryPres::acceptScanned() {
    TakeHomeLine& scanned = lines_.line(grid().Row());
    scanned.scan = ScanState::Accepted;
    // The first scan before any line was entered marks nothing; the cell
    // goes with the editor to the line of the next scan, past the lines
    // whose requests were cancelled.
    const posting::ScanStep next =
        posting::NextScanStep(scanRow_, lines_.lineCount(), [this](int r) { return lineLocked(r); });
    if (next.markLine) scanned.scanMark = ScanMark::Checked;
    scanRow_ = next.row;
    // The last line stays where it is: the save follows its scan at once.
    moveToLineCode(scanRow_);
}

void frmCommEntryPres::retryScan() {
    TakeHomeLine& l = lines_.line(grid().Row());
    l.scan = ScanState::Unverified;
    l.scanMark = ScanMark::Wrong;
    moveToLineCode(scanRow_ >= 1 ? scanRow_ : grid().Row());
}

void frmCommEntryPres::moveToLineCode(int row) {
    moveToCell(row, 1);
    showLines();
    grid().txtEntry()->setText(lines_.cellText(row, 1));
    PutTextBox(row, 1);
    refreshEntryButtons();
}

void frmCommEntryPres::typedOnLockedLine(QKeyEvent* event) {
    if (!c_) return;
    const auto waits = [this](int r) {
        const TakeHomeLine& l = lines_.line(r);
        return !l.cancelled && !l.posted && l.scan != ScanState::Accepted && !lines_.BlankRow(r);
    };
    scanOnLockedLine(event, lines_.checkBarCode, lines_.lineCount(), waits, [this](int r) {
        scanRow_ = r;
        moveToLineCode(r);
    });
}

// ---- The quantity.

void frmCommEntryPres::commitQuantity() {
    posting::EntryGrid& g = grid();
    QLineEdit* editor = g.txtEntry();
    const int row = g.Row();
    const QString typed = editor->text();
    const double quantity = vb::Val(typed);
    if (MoreThanRefill(num(lines_.line(row).requested), quantity)) {
        if (ui::MsgBox(RefillQuestion(num(lines_.line(row).requested)), ui::vbYesNo + ui::vbQuestion,
                       kRefillTitle) != ui::vbYes) {
            if (c_) editor->setText(QStringLiteral("0"));
            return;
        }
        if (!c_) return;
    }
    TakeHomeLine& l = lines_.line(row);
    records::QuantityLine q{l.description, quantity, num(l.stock), num(l.unitPrice)};
    records::QuantityRules rules;
    // The take-home prompt always offers the choices, whatever the stock.
    rules.refuseBeyondStock = false;
    rules.substitute = [&](const QString& code, records::QuantityLine& line) {
        DrugRecord& drug = drugLibrary();
        // A substitute the catalogue does not find leaves the line's drug.
        if (!drug.SearchDrug(code)) return true;
        TakeHomeLine& t = lines_.line(row);
        t.code = drug.DrugCode;
        t.description = posting::ItemDescription(drug.DrugName, drug.Description);
        t.stock = drug.Invent.StockOnHand;
        setUnitPrice(t, UnitPriceOf(rules_, PricesOf(drug.Invent)));
        t.fixedCharge = GetFixedCharge(drug.DrugCode);
        if (gShowColorAntibiotic) t.antibioticColour = GetAntibioticClassColor(drug.DrugCode);
        line.description = t.description;
        line.stockOnHand = num(t.stock);
        line.unitPrice = num(t.unitPrice);
        return true;
    };
    const records::QuantityOutcome out = records::CommitQuantity(q, rules);
    if (!c_) return;
    TakeHomeLine& committed = lines_.line(row);
    committed.logChoice = out.stockPromptShown ? out.logChoice : QString();
    if (out.answer != records::QuantityAnswer::Commit) {
        showLines();
        editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    setAmount(committed, entryAmount(committed, committed.code, quantity));
    committed.issued = vb::Trim(typed).isEmpty() ? Figure() : Figure(quantity);
    showTotal();
    showLines();
    g.cellDone();
}

// ---- The double-click actions (also Space on the grid).

void frmCommEntryPres::flexMSEntry_DblClick() {
    if (!c_) return;
    posting::EntryGrid& g = grid();
    const int row = g.Row();
    if (row >= 1 && row <= lines_.lineCount() && mouseCol_ == kDiscountColumn && !g.BlankRow(row) &&
        !lines_.line(row).cancelled) {
        // The workstation's senior-citizen percentage: one that is no per
        // cent from none to 100 discounts nothing, and says so.
        try {
            const double percent =
                CheckPercentText(QStringLiteral("senior citizen discount"), c_->txtDiscount->text());
            ToggleSeniorDiscount(lines_.line(row), percent);
            showTotal();
            showLines();
        } catch (const AppError& e) {
            ui::MsgBox(e.description(), ui::vbExclamation);
        }
    }
    EntryForm::flexMSEntry_DblClick();
}

std::optional<posting::PriceOverride> frmCommEntryPres::priceOverrideOf(int row) const {
    const TakeHomeLine& l = lines_.line(row);
    if (l.cancelled) return std::nullopt;
    return posting::PriceOverride{l.code,           l.description,    num(l.issued),
                                  num(l.unitPrice), num(l.priceCopy), num(l.amount)};
}

void frmCommEntryPres::applyPriceOverride(int row, double unitPrice, double amount) {
    // The new price is the line's price from now on (its next amount too);
    // the total shows it at the next amount.
    const QString format = QStringLiteral("#######0.00");
    TakeHomeLine& l = lines_.line(row);
    setAmount(l, {vb::RoundFormat(amount, 2), format});
    setUnitPrice(l, {vb::RoundFormat(unitPrice, 2), format});
    showLines();
}

// ---- Cancel Request.

void frmCommEntryPres::cmdCancel_Click() {
    if (!cancelRequest() || !c_) return;
    // Settled as the scan dialog's Cancel Request settles it: ticked
    // (CancelLine), and the scan moves on to the next line.
    if (lines_.checkBarCode) {
        scanRow_ = grid().Row();
        acceptScanned();
    }
}

bool frmCommEntryPres::cancelRequest() {
    if (!c_) return false;
    posting::EntryGrid& g = grid();
    if (!commandActs(lineAtHand(), posting::kEmptyLine)) return false;
    const int row = g.Row();
    if (lines_.line(row).cancelled) return false;
    if (ui::MsgBox(kCancelQuestion, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2) != ui::vbYes || !c_)
        return false;
    // The take-home line (kind 1) of the patient and item, or the refill
    // (kind 2) of the line's number, is cancelled at once; a refusal of the
    // database was shown and changes nothing here.
    const QString user = gUser ? gUser->EmployeeCode() : gEmployeeCode;
    const TakeHomeLine& line = lines_.line(row);
    const CancelOutcome outcome =
        isHomeMed ? CancelNursingRequest(admissionLabel(), QStringLiteral("PH"), vb::Trim(line.code), user, 1)
                  : CancelNursingRequest(admissionLabel(), QStringLiteral("PH"), vb::Trim(line.code), user, 2,
                                         line.requestNumber);
    if (outcome == CancelOutcome::Failed || !c_) return false;
    if (outcome == CancelOutcome::NothingOpen) {
        // Another workstation issued or cancelled the line first: what was
        // done, and the lines still waiting.
        bool taken = false;
        guarded("cmdCancel_Click", [&] {
            const TakeHomeLine& l = lines_.line(row);
            const std::optional<QString> done =
                TakeHomeTakenMessage(Db(), !isHomeMed, patient_.number, l.requestNumber, l.issuedBefore);
            if (!done) return;
            taken = true;
            ui::ReportError(AppError(QString(), *done, dbErrWorkTaken));
            reloadRequests();
        });
        if (taken || !c_) return false;
    }
    CancelLine(lines_.line(row));
    showLines();
    showTotal();
    c_->cmdCancel->setEnabled(false);
    showWhetherAnythingIsLeft();
    g.hideEditor(false);
    focusGrid();
    return true;
}

// ---- The buttons that follow the lines.

void frmCommEntryPres::cellEntered() {
    if (loading_ || !c_) return;
    posting::EntryGrid& g = grid();
    const int row = g.Row();
    if (lines_.checkBarCode) scanRow_ = row;
    c_->cmdCancel->setEnabled(lineTakesCommand());
    if (saveAllowed()) {
        shell().cmdSave->setEnabled(true);
        shell().cmdPrintSave->setEnabled(true);
    }
    showWhetherAnythingIsLeft();
    try {
        LoadListProfile(patInfo(7), row >= 1 && row <= lines_.lineCount() ? lines_.line(row).code : QString(),
                        row);
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("flexMSEntry_EnterCell")) : e);
    }
}

void frmCommEntryPres::refreshEntryButtons() {
    if (!c_) return;
    const int row = grid().Row();
    const bool canSave = saveAllowed();
    // While scanning, a save waits until the line at hand was accepted.
    bool enable = canSave && !lines_.checkBarCode;
    if (lines_.checkBarCode && canSave && row >= 1 && row <= lines_.lineCount() &&
        lines_.line(row).scan == ScanState::Accepted)
        enable = true;
    shell().cmdSave->setEnabled(enable);
    shell().cmdPrintSave->setEnabled(enable);
    // Cancel Request follows the current line, which a reload may have
    // emptied: disabled where there is nothing to cancel.
    if (!lineTakesCommand()) c_->cmdCancel->setEnabled(false);
    showWhetherAnythingIsLeft();
}

void frmCommEntryPres::showWhetherAnythingIsLeft() {
    if (!c_) return;
    const bool left = CheckUnPrinted();
    if (!left) {
        shell().cmdSave->setEnabled(false);
        shell().cmdPrintSave->setEnabled(false);
    }
    c_->cmdPinrtPresSave->setEnabled(left);
}

}  // namespace takehome
