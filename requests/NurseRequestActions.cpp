// What the pharmacist does to a request line besides entering its
// quantity: Cancel Request and Delay Request, the item and dosage look-ups
// behind the editor's button (a code typed, picked or scanned, and the
// bar-code check of each line), the senior-citizen toggle, the price change
// and the discount box.  Both request screens share them; an item that
// replaces a line's is priced by each screen's own rules.

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "core/ControlEvents.h"
#include "core/PercentBox.h"
#include "core/PostedFigures.h"
#include "core/mdlMain.h"
#include "core/mdlMainLookup.h"
#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/EntryLookup.h"
#include "posting/EntryShellRules.h"
#include "posting/ScanCheck.h"
#include "posting/ScanWalk.h"
#include "records/frmListDrugs.h"
#include "requests/NurseRequestForm.h"
#include "requests/RequestActions.h"

using namespace mdlMain;

namespace requests {

namespace {

constexpr int kDiscountColumn = 11;

DrugRecord& drugLibrary() {
    return Library(gDrug, "DrugCatalogLib.DrugCatalog").Drug;
}

}  // namespace

void NurseRequestForm::connectActions() {
    Controls& c = *c_;
    QObject::connect(c.cmdDelay, &QPushButton::clicked, this, [this] { cmdDelay_Click(); });
    controlevents::on(c.txtDiscount, [this](QEvent* e) {
        if (e->type() != QEvent::MouseButtonDblClick) return false;
        txtDiscount_DblClick();
        return true;
    });
    controlevents::onKeyDown(c.txtDiscount, [this](QKeyEvent* e) { return txtDiscount_KeyPress(e); });
    MakePercentBox(c.txtDiscount);
    // The discount toggle answers the column under the pointer, whatever
    // the current cell.
    controlevents::on(grid().flexMSEntry()->viewport(), [this](QEvent* e) {
        const QEvent::Type t = e->type();
        if ((t == QEvent::MouseMove || t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) &&
            c_)
            mouseCol_ = grid().flexMSEntry()->columnAt(int(static_cast<QMouseEvent*>(e)->position().x()));
        return false;
    });
}

void NurseRequestForm::showTotal() {
    setPatInfo(6, lines_.totalText());
}

// ---------------------------------------------------------------------------
// Cancel Request and Delay Request

void NurseRequestForm::cmdCancel_Click() {
    if (!cancelRequest() || !c_) return;
    // Settled as the scan dialog's Cancel Request settles it: ticked
    // (MarkLine), and the scan moves on to the next line.
    if (checkBarCode()) {
        scanRow = grid().Row();
        scanSettled(ScanPicture::Checked);
    }
}

bool NurseRequestForm::cancelRequest() {
    if (!c_) return false;
    if (!commandActs(lineAtHand(), posting::kEmptyLine)) return false;
    const int row = grid().Row();
    if (ui::MsgBox(kCancelQuestion, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2) != ui::vbYes || !c_)
        return false;
    // The request is cancelled in the database at once, named by its number
    // (its item may have been replaced on the screen).  A refusal of the
    // database was shown; the line stays as it was.
    const RequestLine& l = lines_.line(row);
    const QString user = gUser ? gUser->EmployeeCode() : gEmployeeCode;
    const CancelOutcome outcome = CancelNursingRequest(patientNumber(), QStringLiteral("PH"),
                                                       vb::Trim(l.code), user, 0, l.requestNumber);
    if (outcome == CancelOutcome::Failed || !c_) return false;
    if (outcome == CancelOutcome::NothingOpen && !vb::Trim(l.requestNumber).isEmpty()) {
        // Another workstation served or cancelled the request first: what
        // was done, and the lines still waiting.
        guarded("cmdCancel_Click", [&] {
            ui::ReportError(AppError(QString(), RequestTakenMessage(Db(), l.requestNumber), dbErrWorkTaken));
            reloadLines();
        });
        return false;
    }
    markLine(LineState::Cancelled);
    c_->cmdCancel->setEnabled(false);
    return true;
}

void NurseRequestForm::cmdDelay_Click() {
    if (!c_) return;
    // Delay Request stays enabled whatever the line: on an empty line or a
    // cancelled one (whose request is closed already and cannot wait for
    // later) it says why nothing was done.
    if (!commandActs(lineAtHand(), posting::kEmptyLine)) return;
    if (!commandActs(lines_.line(grid().Row()).state != LineState::Cancelled, kCancelledNotDelayed)) return;
    if (ui::MsgBox(kDelayQuestion, ui::vbYesNo + ui::vbQuestion) != ui::vbYes || !c_) return;
    markLine(LineState::Delayed);
}

void NurseRequestForm::markLine(LineState state) {
    if (!MarkLine(lines_.line(grid().Row()), state)) return;
    refreshLines();
    showTotal();
    ui::FlexGrid* g = grid().flexMSEntry();
    grid().hideEditor(false);
    if (g->isEnabled()) g->setFocus(Qt::OtherFocusReason);
    refreshEntryButtons();
}

// ---------------------------------------------------------------------------
// The look-ups behind the editor's button

void NurseRequestForm::cmdEntry_Click() {
    if (!c_) return;
    guarded("cmdEntry_Click", [this] {
        bool found = false;
        const int col = grid().Col();
        const int row = grid().Row();
        if (row >= 1 && row <= lines_.lineCount()) {
            if (col == 3)
                found = lookUpDosage();
            else if (col == 1)
                found = lookUpCode();
        }
        if (c_) lookUpClosing(found);
    });
    refreshLines();
}

bool NurseRequestForm::lookUpDosage() {
    const std::optional<posting::FoundDosage> dosage = posting::LookUpDosage(grid().txtEntry());
    if (!c_ || !dosage) return false;
    RequestLine& l = lines_.line(grid().Row());
    l.requested = dosage->quantityFor(l.requested);
    return true;
}

// What the code or dosage found leaves: the cell takes it and editing moves
// on; a look-up that found nothing keeps the editor with its text.
void NurseRequestForm::lookUpClosing(bool found) {
    QLineEdit* editor = grid().txtEntry();
    const int row = grid().Row();
    const int col = grid().Col();
    // A scan put the item on the line it checked; the current cell has
    // moved on to the next line's code since.
    if (found && row >= 1 && row <= lines_.lineCount() && !(checkBarCode() && col == 1)) {
        if (col == 1) lines_.line(row).code = editor->text();
        if (col == 3) lines_.line(row).dosage = editor->text();
    }
    // Every scan decision (a changed request too) left the editor open on
    // the code of the line the next scan is for: it waits there for that
    // scan rather than moving on to the line's dosage.
    const bool scanned = checkBarCode() && col == 1;
    if (found && !scanned && !editor->text().isEmpty()) {
        editor->clear();
        grid().cellDone();
    } else if (editor->isVisible()) {
        // The editor stays with what was typed, and has the focus again
        // after the lists and messages shown on the way.
        editor->setFocus(Qt::OtherFocusReason);
    }
}

bool NurseRequestForm::lookUpCode() {
    QLineEdit* editor = grid().txtEntry();
    const int row = grid().Row();
    // The numeric-code flag: whether the code came as a code (typed, or
    // chosen for a generic request) rather than from a name.
    bool numericCode = screen_ == RequestScreen::InPatient;
    if (!records::ChooseDrugListLocation() || !c_) return false;
    // A bar code scanned without bar-code checking is its item's code (the
    // check compares the scan itself with the line's bar code).
    if (!checkBarCode()) editor->setText(GetItemIdByBarcode(vb::Trim(editor->text())));
    const std::optional<CodeSource> source = resolveTypedCode(numericCode);
    if (!source || !c_) return false;
    if (checkBarCode()) {
        // The generic chosen in a hospital that works by generic is served
        // by its item, checked as that item's code.
        if (*source == CodeSource::GenericPicker && gByGeneric) {
            const QString item = posting::ItemOfPickedGeneric(editor->text());
            if (item.isEmpty()) return false;
            editor->setText(item);
        }
        return checkScan();
    }

    const QString typed = editor->text();
    if (typed.isEmpty()) return false;
    if (lines_.otherLineHolds(row, 1, typed)) {
        ui::MsgBox(kDuplicateItem, ui::vbExclamation);
        return false;
    }
    if (gByGeneric) {
        editor->setText(GetItemIdByGeneric(vb::Trim(typed)));
        // A generic chosen in the list that no item carries: the look-up
        // ends here, or every Enter would bring the list back.
        if (*source == CodeSource::GenericPicker && editor->text() == vb::Trim(typed)) {
            ui::MsgBox(kNoItemOfGeneric, ui::vbInformation, QStringLiteral("MESSAGE"));
            return false;
        }
    }
    // The in-patient screen takes only a code that came as a code.
    const Replacement r =
        replaceFromCatalogue(editor->text(), screen_ == RequestScreen::OutPatient || numericCode);
    if (r == Replacement::Inactive) ui::MsgBox(kInactiveItem, ui::vbOKOnly);
    if (r == Replacement::NotFound && c_) editor->setFocus(Qt::OtherFocusReason);
    return r == Replacement::Replaced;
}

std::optional<CodeSource> NurseRequestForm::resolveTypedCode(bool& numericCode) {
    QLineEdit* editor = grid().txtEntry();
    const QString typed = editor->text();
    const RequestLine& l = lines_.line(grid().Row());
    const bool itemCode = !vb::IsNumeric(typed) && posting::IsItemCode(typed, gLocationID);
    // With bar-code checking what comes into the cell is a box scanned or a
    // code typed, checked as it is: no list opens for it.  Only a name, or
    // a generic request's own generic (Enter on the line as it shows),
    // lists the items to pick from.
    const QString text = vb::Trim(typed);
    const bool scanned = checkBarCode() && !text.isEmpty() &&
                         !(l.genericPending && text.compare(vb::Trim(l.code), Qt::CaseInsensitive) == 0) &&
                         (vb::IsNumeric(typed) || itemCode || !posting::ItemOfScan(text).code.isEmpty());
    const CodeSource source =
        scanned ? CodeSource::Typed : CodeSourceOf(typed, l.genericPending, gByGeneric, itemCode);
    QString code;
    bool asCode = false;  // the answer counts as the code
    bool chosen = true;   // a list answered something
    switch (source) {
        case CodeSource::Typed:
            code = typed;
            asCode = true;
            break;
        case CodeSource::GenericPicker: {
            const QString picked = posting::PickDrug(typed);
            if (!c_) return std::nullopt;
            // A generic request's generic chosen by the pharmacist is the
            // code, searched like any other.
            if (l.genericPending && vb::IsNumeric(typed)) {
                code = picked;
                asCode = true;
            } else {
                editor->setText(picked);
            }
            chosen = !picked.isEmpty();
            break;
        }
        case CodeSource::ItemsOfGeneric:
            // A generic no item carries would open an empty list at every
            // Enter.
            if (GetItemIdByGeneric(vb::Trim(typed)) == vb::Trim(typed)) {
                ui::MsgBox(kNoItemOfGeneric, ui::vbInformation, QStringLiteral("MESSAGE"));
                return std::nullopt;
            }
            code = Library(gListDrugs, "DrugPickerLib.DrugPicker")
                       .ShowList(QString(), QVariant(), &gLocationID, vb::Trim(typed));
            if (!c_) return std::nullopt;
            asCode = true;
            chosen = !code.isEmpty();
            break;
        case CodeSource::ItemPicker: {
            const QString picked = posting::PickDrug(typed);
            if (!c_) return std::nullopt;
            editor->setText(picked);
            chosen = !picked.isEmpty();
            break;
        }
    }
    if (asCode) {
        numericCode = !code.isEmpty();
        if (numericCode) editor->setText(code);
    }
    // A list left without a choice ends the look-up: under bar-code
    // checking nothing was scanned.
    if (!chosen && checkBarCode()) return std::nullopt;
    return source;
}

NurseRequestForm::Replacement NurseRequestForm::replaceFromCatalogue(const QString& code, bool accepted) {
    DrugRecord& drug = drugLibrary();
    if (code.trimmed().isEmpty() || !drug.SearchDrug(code, gLocationID) || !accepted)
        return Replacement::NotFound;
    if (drug.isInactive()) return Replacement::Inactive;
    RequestLine& l = lines_.line(grid().Row());
    const ReplacementItem item{drug.DrugCode,
                               drug.DrugName,
                               drug.Description,
                               drug.Invent.StockOnHand,
                               laterPricesOf(ItemPricesOf(drug)),
                               GetFixedCharge(drug.DrugCode),
                               drug.Invent.barCode};
    const bool ticked = c_->chkOPPrice && c_->chkOPPrice->isChecked();
    ReplaceItem(l, item, ticked);
    // The line's colour is its new item's (a scan settled moves on before
    // the code is written: the colour is the found item's).
    if (gShowColorAntibiotic) {
        const QString colour = GetAntibioticClassColor(drug.DrugCode);
        l.antibioticColour = colour.isEmpty() ? 0 : quint32(colour.toUInt());
    }
    // From here on the item is carried as the catalogue keeps its code.
    grid().txtEntry()->setText(drug.DrugCode);
    if (posting::num(l.issued) > 0) setPatInfo(6, QLatin1Char(' ') + TotalCharges());
    return Replacement::Replaced;
}

// ---------------------------------------------------------------------------
// The bar-code check

bool NurseRequestForm::checkScan() {
    const int row = grid().Row();
    if (!scanMovedHere(row) || !c_) return false;
    lines_.line(row).scanFlag.clear();
    posting::ScanSteps steps;
    const RequestLine& l = lines_.line(row);
    steps.lineBarcode = l.barcode;
    steps.lineCode = l.code;
    if (l.genericPending) steps.lineGeneric = l.code;
    steps.cancelRequest = [this] { return cancelRequest(); };
    steps.otherLineHolds = [this, row](const QString& code) { return lines_.otherLineHolds(row, 1, code); };
    steps.lineNotIssued = [this, row] {
        const RequestLine& line = lines_.line(row);
        if (line.unavailable) return posting::kScanLineNotOnFile;
        DrugRecord& drug = drugLibrary();
        return drug.SearchDrug(vb::Trim(line.code)) && drug.isInactive() ? posting::kScanLineInactive
                                                                         : QString();
    };
    // What reached the check is a box scanned, a code typed or an item
    // picked: the search takes it whichever way it came (a pick by name
    // too: the item chosen is no less on file).  No conversion by generic
    // here.
    steps.changeItem = [this](const QString& code, posting::ChangeKind) {
        switch (replaceFromCatalogue(code, true)) {
            case Replacement::Replaced:
                return posting::ChangeRefusal::None;
            case Replacement::Inactive:
                return posting::ChangeRefusal::Inactive;
            case Replacement::NotFound:
                break;
        }
        return posting::ChangeRefusal::NotFound;
    };
    const posting::ScanOutcome outcome = posting::CheckScannedBox(grid().txtEntry()->text(), steps);
    if (!c_) return false;
    switch (outcome) {
        // A cancelled request is settled as a line scanned is: ticked, on
        // either screen.
        case posting::ScanOutcome::Accepted:
            // A delayed line whose own box was scanned is dispensed now, as
            // one that took another item is (ReplaceItem): its delay is
            // lifted.
            LiftDelay(lines_.line(row));
            [[fallthrough]];
        case posting::ScanOutcome::Changed:
        case posting::ScanOutcome::Cancelled:
            lines_.line(row).scanFlag = QStringLiteral("1");
            scanSettled(ScanPicture::Checked);
            break;
        case posting::ScanOutcome::Retry:
            retryScan();
            break;
    }
    return outcome == posting::ScanOutcome::Changed;
}

// The scan moves on to the next line, whose code the editor shows.  A
// cancelled line waits for no scan: the walk passes over it.
void NurseRequestForm::scanSettled(ScanPicture picture) {
    const posting::ScanStep next =
        posting::NextScanStep(scanRow, lines_.lineCount(), [this](int r) { return lineLocked(r); });
    if (next.markLine) lines_.line(grid().Row()).scanPicture = picture;
    scanRow = next.row;
    moveToLineCode(scanRow);
}

void NurseRequestForm::typedOnLockedLine(QKeyEvent* event) {
    if (!c_) return;
    const auto waits = [this](int r) {
        const RequestLine& l = lines_.line(r);
        return l.isOpen() && !l.posted && vb::Val(l.scanFlag) != 1 && !lines_.BlankRow(r);
    };
    scanOnLockedLine(event, checkBarCode(), lines_.lineCount(), waits, [this](int r) {
        scanRow = r;
        moveToLineCode(r);
    });
}

// The line is to be scanned again: it shows the wrong-code picture and the
// editor its code.
void NurseRequestForm::retryScan() {
    RequestLine& l = lines_.line(grid().Row());
    l.scanFlag = QStringLiteral("0");
    l.scanPicture = ScanPicture::Wrong;
    moveToLineCode(scanRow >= 1 ? scanRow : grid().Row());
}

void NurseRequestForm::moveToLineCode(int row) {
    ui::FlexGrid* g = grid().flexMSEntry();
    row = std::clamp(row, 1, std::max(1, lines_.lineCount()));
    if (g->Row() != row) g->setRow(row);
    if (g->Col() != 1) g->setCol(1);
    refreshLines();
    grid().txtEntry()->setText(lines_.cellText(row, 1));
    PutTextBox(row, 1);
    refreshEntryButtons();
}

// ---------------------------------------------------------------------------
// The senior-citizen toggle, the price change and the discount box

void NurseRequestForm::flexMSEntry_DblClick() {
    if (!c_) return;
    const int row = grid().Row();
    // A percentage that is no figure discounts nothing (confirming the box
    // says why).
    const std::optional<double> percent = PercentFigure(c_->txtDiscount->text());
    if (mouseCol_ == kDiscountColumn && row >= 1 && row <= lines_.lineCount() && !lines_.BlankRow(row) &&
        percent && ToggleSeniorDiscount(lines_.line(row), *percent)) {
        refreshLines();
        showTotal();
        refreshEntryButtons();
    }
    EntryForm::flexMSEntry_DblClick();
}

std::optional<posting::PriceOverride> NurseRequestForm::priceOverrideOf(int row) const {
    return RequestPriceOverride(lines_.line(row));
}

void NurseRequestForm::applyPriceOverride(int row, double unitPrice, double amount) {
    ApplyRequestPriceOverride(lines_.line(row), unitPrice, amount);
    refreshLines();
    setPatInfo(6, QLatin1Char(' ') + TotalCharges());
}

bool NurseRequestForm::txtDiscount_KeyPress(QKeyEvent* event) {
    if (!controlevents::isEnter(event)) return false;
    txtDiscount_DblClick();
    return true;
}

void NurseRequestForm::txtDiscount_DblClick() {
    if (!c_) return;
    // A per cent from none to 100 is confirmed; anything else is refused
    // in the words of every per cent box, naming this one.
    try {
        CheckPercentText(QStringLiteral("senior citizen discount"), c_->txtDiscount->text());
    } catch (const AppError& e) {
        ui::MsgBox(e.description(), ui::vbExclamation);
        return;
    }
    ui::FlexGrid* g = grid().flexMSEntry();
    g->setEnabled(true);
    c_->txtDiscount->setEnabled(false);
    discountConfirmed_ = true;
    followLineAtHand();
    g->setFocus(Qt::OtherFocusReason);
}

}  // namespace requests
