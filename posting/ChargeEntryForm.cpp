/*
 * Turns what is typed into a charge screen's grid into priced lines. A commit goes to commitCell
 * for quantity, amount and remark and to cmdEntry_Click for the other columns, which finds an item
 * or dosage and writes it on the current line. The grid, the totals and the discount box all work
 * on lines_, while the derived screen supplies prices and follows new amounts through virtual
 * methods. Item searches leave their result in the shared record gDrug->Drug, so it must be read
 * before the next search.
 */
#include "posting/ChargeEntryForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/frmDeletePassword.h"
#include "core/mdlMain.h"
#include "core/mdlMainLookup.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainShift.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/ColourLegend.h"
#include "posting/EntryDiscount.h"
#include "posting/EntryLines.h"
#include "posting/EntryLookup.h"
#include "records/StockPrompts.h"
#include "records/frmListDrugs.h"

namespace posting {

using namespace mdlMain;

// Holds plain pointers to controls that live in the window; screenControlsDestroyed drops the
// whole struct so that none of them is used after the window's controls are gone.
struct ChargeEntryForm::Legend {
    QGroupBox* Frame4 = nullptr;
    QLabel* lblRed = nullptr;
    QLabel* lblBlue = nullptr;
    QLabel* lblGreen = nullptr;
    QLabel* lblOrange = nullptr;
    // Each colour's caption and its meaning, in the legend's order.
    QList<LegendEntry> entries;
};

ItemPrices ItemPricesOf(const DrugRecord& drug) {
    const InventRecord& i = drug.Invent;
    // Filled by position: the order here must follow the member order of ItemPrices, or prices
    // change places without a compile error.
    return {i.SellingPriceIn, i.SellingPriceOut, i.AverageCost, i.RateA, i.RateB, i.MarkupIn};
}

ChargeEntryForm::ChargeEntryForm(PatientKind kind)
    : ChargeEntryForm(kind,
                      MakeChargeLines(kind == PatientKind::OutPatient ? ChargeScreen::OutPatient
                                                                      : ChargeScreen::InPatient),
                      LookupRules()) {}

ChargeEntryForm::ChargeEntryForm(PatientKind kind, ChargeLines lines, LookupRules rules)
    : EntryForm(kind), lines_(std::move(lines)), rules_(std::move(rules)) {
    // lookUpItem calls fixedPrice without testing it, and an empty std::function would throw, so
    // the default is put in here once for every screen.
    if (!rules_.fixedPrice) rules_.fixedPrice = GetFixedCharge;
}

// Defined here rather than in the header because unique_ptr needs the complete Legend type to
// delete it.
ChargeEntryForm::~ChargeEntryForm() = default;

ChargeScreen ChargeEntryForm::screen() const {
    return patientKind() == PatientKind::OutPatient ? ChargeScreen::OutPatient : ChargeScreen::InPatient;
}

QString ChargeEntryForm::TotalCharges() const {
    // The namespace must be named: inside the class, the plain name finds this method, which takes
    // no lines.
    return posting::TotalCharges(lines_.lines());
}

void ChargeEntryForm::focusIfEnabled(QWidget* w) {
    if (w && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

// ---- Building and loading.

QLabel* ChargeEntryForm::captionLabel(QWidget* parent, const QString& name, const QString& text, int left,
                                      int top, int width) {
    auto* l = ui::makeControl<QLabel>(parent, name, left, top, width, 255);
    l->setText(text);
    return l;
}

QLabel* ChargeEntryForm::valueLabel(QWidget* parent, const QString& name, int left, int top, int width,
                                    int height) {
    auto* l = ui::makeControl<QLabel>(parent, name, left, top, width, height);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
}

void ChargeEntryForm::createLegend(QWidget* window, int left, int top, int width) {
    legend_ = std::make_unique<Legend>();
    Legend& g = *legend_;
    g.Frame4 = ui::makeControl<QGroupBox>(window, QStringLiteral("Frame4"), left, top, width, 700);
    g.Frame4->setTitle(QStringLiteral("LEGEND: Grid Font Color"));
    const int column = width / 4;
    struct Colour {
        const char* name;
        const char* caption;
        QLabel** meaning;
        const char* meaningName;
        quint32 colour;
    };
    // Colours are written blue, green, red from the high byte down: 0xFF0000 is blue, and 0x80FF
    // is full red with half green, which shows as orange.
    const Colour colours[] = {
        {"Label7", "PINK", &g.lblRed, "lblRed", 0xFF00FF},
        {"Label8", "BLUE", &g.lblBlue, "lblBlue", 0xFF0000},
        {"Label9", "GREEN", &g.lblGreen, "lblGreen", 0xC000},
        {"lblOrangeL", "ORANGE", &g.lblOrange, "lblOrange", 0x80FF},
    };
    // Each colour takes a quarter of the width. With a width of 8000 a column is 2000: the first
    // caption starts at 120, its meaning at 960 with a width of 1040, so it ends at 2000, and the
    // next caption starts at 2120.
    int x = 120;
    for (const Colour& c : colours) {
        QLabel* name =
            captionLabel(g.Frame4, QString::fromLatin1(c.name), QString::fromLatin1(c.caption), x, 300, 800);
        QPalette p = name->palette();
        p.setColor(QPalette::WindowText, ui::OleColor(c.colour));
        name->setPalette(p);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        *c.meaning =
            captionLabel(g.Frame4, QString::fromLatin1(c.meaningName), QString(), x + 840, 300, column - 960);
        g.entries.append(LegendEntry{name, *c.meaning});
        x += column;
    }
}

void ChargeEntryForm::loadChargeScreen(int heightWithLegend) {
    // Taken before the return below, because startPatientLookUp needs the location whether or not
    // the legend is shown.
    locationAtLoad_ = gLocationID;
    isECartCharge = false;
    if (!gShowColorAntibiotic || !legend_) return;
    setHeightTwips(heightWithLegend);
    const QStringList meanings =
        detail::lookupAs(formName() + QStringLiteral(".Form_Load"),
                         detail::call(QStringLiteral("Inventory..Pharma_GetColorCoding")), QStringList(),
                         [](const db::Recordset& rs) {
                             QStringList texts;
                             for (const char* field : {"RED", "BLUE", "GREEN", "ORANGE"})
                                 texts << detail::text(rs, QString::fromLatin1(field));
                             return texts;
                         });
    // An empty list leaves the meanings blank. Otherwise the list holds the four texts read above,
    // in the same order as labels[], so at(i) stays in range; a field added to one must be added
    // to the other.
    if (meanings.isEmpty()) return;
    const Legend& g = *legend_;
    QLabel* labels[] = {g.lblRed, g.lblBlue, g.lblGreen, g.lblOrange};
    for (int i = 0; i < 4; ++i) labels[i]->setText(QStringLiteral("- ") + meanings.at(i));
    FitLegendRow(g.Frame4, g.entries);
}

CheckDialogs ChargeEntryForm::checkDialogs() {
    CheckDialogs d;
    d.supervisorApproves = [] {
        return frmDeletePassword::Ask(frmDeletePassword::Purpose::BilledPatient).approved;
    };
    d.ask = [](const QString& question) {
        return ui::MsgBox(question, ui::vbYesNo, QStringLiteral("MESSAGE")) == ui::vbYes;
    };
    d.tell = [](const Notice& n) { ui::MsgBox(n.text, n.style, n.title); };
    return d;
}

QString ChargeEntryForm::NextChargeSlip() {
    if (gClientName == QLatin1String("XEF")) return GetNextChargeSlipNo();
    return gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip();
}

// The discount box knows nothing of the lines; it reaches them only through these hooks. Those
// that change discounts also refresh the grid, which would otherwise go on showing the old
// figures. The hooks capture this, so they must not be called once the screen is destroyed.
EntryDiscount* ChargeEntryForm::createDiscount(QWidget* window) {
    EntryDiscount::Hooks hooks;
    hooks.computeAll = [this](const DiscountChoice& choice) {
        ComputeAllDiscounts(lines_.lines(), choice);
        grid().refresh();
    };
    hooks.removeAll = [this] {
        RemoveDiscounts(lines_.lines());
        grid().refresh();
    };
    hooks.totalCharges = [this] { return TotalCharges(); };
    hooks.totalDiscount = [this] { return posting::TotalDiscount(lines_.lines()); };
    hooks.refreshTotals = [this] { RefreshTotals(); };
    hooks.focusGrid = [this] { focusIfEnabled(grid().flexMSEntry()); };
    return new EntryDiscount(window, hooks);
}

void ChargeEntryForm::showOutPatientTotals(const OutPatientControls* c) {
    if (c) c->discount->showPercentTotals(SumOf(lines_.lines(), &ChargeLine::amount));
}

void ChargeEntryForm::clearOutPatient(const OutPatientControls& c) {
    for (QLabel* l : c.lblPatInfo) l->clear();
    for (QLineEdit* box : {c.txtHospNum, c.txtAcctNum, c.txtDocCode}) box->clear();
    const EntryDiscount::Controls& d = c.discount->controls();
    d.txtDiscount->clear();
    for (QLabel* l : {c.lblAccount, c.lblDoctor, d.lblGross, d.lblDiscount, d.lblNet, c.lblChargeSlip})
        l->clear();
    // The out-patient price notice stood for the account just emptied.
    shell().TimerPrice->stop();
    shell().lblPrice->hide();
    clearEntryLines();
}

bool ChargeEntryForm::outPatientDiscountsConfirmed(const OutPatientControls& c) {
    const EntryDiscount::Controls& d = c.discount->controls();
    const bool typeA = d.chkTypeA->isChecked();
    // With no type ticked there is nothing to confirm, and the save goes on without a question.
    if (!typeA && !d.chkTypeB->isChecked()) return true;
    if (ui::MsgBox(kApplyDiscountQuestion, ui::vbYesNo + ui::vbCritical) == ui::vbYes) return true;
    // When both types are ticked, type A's button gets the focus.
    if (isLoaded()) focusIfEnabled(typeA ? d.cmdApplyA : d.cmdApplyB);
    return false;
}

bool ChargeEntryForm::lookUpAccount(QLineEdit* txtAcctNum, QLabel* lblAccount, QWidget* txtHospNum) {
    // Set only by the return of AccountLookup, so a look-up that ends before that is reported as
    // not taken.
    bool taken = false;
    guarded("cmdAcctNum_Click", [&] {
        AccountControls a;
        a.txtAcctNum = txtAcctNum;
        a.lblAccount = lblAccount;
        a.txtHospNum = txtHospNum;
        a.TimerPrice = shell().TimerPrice;
        a.lblPrice = shell().lblPrice;
        a.grid = grid().flexMSEntry();
        taken = AccountLookup(a);
    });
    return taken;
}

// All checks come before the first write, so a refused substitute leaves the line as it was,
// although the search has already changed the record's current item. The pointer returned is that
// shared record, not a copy: price the line from it before anything searches again.
const DrugRecord* ChargeEntryForm::substituteItem(ChargeLine& line, const QString& code) {
    DrugRecord& drug = gDrug->Drug;
    const bool found =
        rules_.searchAtSessionLocation ? drug.SearchDrug(code, gLocationID) : drug.SearchDrug(code);
    if (!found) {
        ui::MsgBox(kSubstituteNotFound, ui::vbExclamation);
        return nullptr;
    }
    if (drug.isInactive()) {
        ui::MsgBox(rules_.inactiveMessage, ui::vbInformation, QStringLiteral("MESSAGE"));
        return nullptr;
    }
    // Compared by the catalogue's own code for the item found, not by the code as it was passed
    // in.
    if (IsDuplicateInGrid(*grid().flexMSEntry(), 1, drug.DrugCode, 1)) {
        ui::MsgBox(kDuplicateItem, ui::vbExclamation);
        return nullptr;
    }
    line.code = drug.DrugCode;
    line.description = posting::ItemDescription(drug.DrugName, drug.Description);
    line.stock = drug.Invent.StockOnHand;
    return &drug;
}

void ChargeEntryForm::commitStockedCell() {
    guarded("txtEntry_DblClick", [this] {
        EntryGrid& g = grid();
        QLineEdit* editor = g.txtEntry();
        const int row = g.Row();
        const int col = g.Col();
        // Rows count from 1, so row 0 and a row past the last line have no line to write to.
        if (row < 1 || row > lines_.lineCount()) return;
        ChargeLine& line = lines_.line(row);
        const QString typed = editor->text();
        // The stock prompt's answer of this commit only.
        QString answer;
        if (col == 4) {
            const double quantity = vb::Val(typed);
            records::QuantityLine asked{line.description, quantity, num(line.stock), num(line.unitPrice)};
            records::QuantityRules rules;
            // When a substitute is taken, the prompt's own copy of the line is refilled from the
            // real one; otherwise the stock and price checks would go on with the figures of the
            // item it replaced.
            rules.substitute = [this, &line](const QString& code, records::QuantityLine& l) {
                if (!takeSubstitute(line, code)) return false;
                l.description = line.description;
                l.stockOnHand = num(line.stock);
                l.unitPrice = num(line.unitPrice);
                return true;
            };
            const records::QuantityOutcome out = records::CommitQuantity(asked, rules);
            // Refused beyond the stock: nothing is written, not even the answer.
            if (out.answer == records::QuantityAnswer::Refused) return;
            answer = out.logChoice;
            // The answer is kept on the line but the typed quantity is not. The cell stays open
            // with the focus in the editor, since cellDone is not reached.
            if (out.answer == records::QuantityAnswer::Abandon) {
                line.stockChoice = answer;
                if (isLoaded()) focusIfEnabled(editor);
                return;
            }
            line.quantity = quantity;
            // The amount must be on the line before quantityCommitted, because the screen's totals
            // are summed from the lines' amounts. By the default rule, 3 at a unit price of 12.50
            // gives 37.50.
            line.amount = committedAmount(line, quantity);
            quantityCommitted(line);
        } else if (col == 6) {
            // Called while the line still holds its old amount, so an override can compare the
            // two.
            amountTyped(vb::Val(typed));
            line.amount = vb::Val(typed);
        } else if (col == 7) {
            line.remarks = typed;
        }
        // Also reached from the amount and remark columns, where answer is empty: committing a
        // remark therefore clears the choice left by an earlier quantity.
        line.stockChoice = answer;
        g.cellDone();
    });
}

// substituteItem fills in code, description and stock, and the price follows here from the same
// record. On false the line has not been touched, and the caller's quantity line must stay
// unchanged too.
bool ChargeEntryForm::takeSubstitute(ChargeLine& line, const QString& code) {
    const DrugRecord* drug = substituteItem(line, code);
    if (!drug) return false;
    priceLine(line, *drug);
    line.priced = true;
    return true;
}

double ChargeEntryForm::committedAmount(const ChargeLine& line, double quantity) const {
    return vb::RoundFormat(quantity * num(line.unitPrice), 2);
}

// Undoes the e-cart mode of the patient before: cmdEntry_Click overwrites gLocationID with the
// cart's location, and without this the next patient's items would be looked up there too. An
// empty remembered location is not put back.
void ChargeEntryForm::startPatientLookUp() {
    isECartCharge = false;
    if (!locationAtLoad_.isEmpty()) gLocationID = locationAtLoad_;
}

// The row is not checked here or in applyPriceOverride; the caller must pass a row that has a
// line.
std::optional<PriceOverride> ChargeEntryForm::priceOverrideOf(int row) const {
    return ChargePriceOverride(lines_.line(row), screen());
}

void ChargeEntryForm::applyPriceOverride(int row, double unitPrice, double amount) {
    ApplyChargePriceOverride(lines_.line(row), screen(), unitPrice, amount);
}

void ChargeEntryForm::screenControlsDestroyed() {
    // Dropped before the derived screen's hook runs; from then on loadChargeScreen finds no legend
    // and leaves the window's height alone.
    legend_.reset();
    chargeControlsDestroyed();
}

// ---- The look-ups.

void ChargeEntryForm::cmdDocCode_Click() {
    guarded("cmdDocCode_Click", [this] {
        DoctorControls c;
        c.txtDocCode = doctorBox();
        c.showDoctor = [this](const QString& name) { showDoctor(name); };
        c.focusGrid = [this] {
            if (isLoaded()) focusIfEnabled(grid().flexMSEntry());
        };
        DoctorLookup(c);
    });
}

void ChargeEntryForm::txtEntry_DblClick() {
    const int col = grid().Col();
    if (col == 4 || col == 6 || col == 7)
        commitCell();
    else
        cmdEntry_Click();
}

void ChargeEntryForm::cmdEntry_Click() {
    guarded("cmdEntry_Click", [this] {
        EntryGrid& g = grid();
        QLineEdit* editor = g.txtEntry();
        const int row = g.Row();
        const int col = g.Col();
        // The patient was accepted for the emergency cart: its stock.
        if (isECartCharge) gLocationID = gPHECartLocID;
        // Only the code column (1) and the dosage column (3) have a look-up; anywhere else the
        // focus just returns to the editor.
        if (row < 1 || row > lines_.lineCount() || (col != 1 && col != 3)) {
            focusIfEnabled(editor);
            return;
        }
        ChargeLine& line = lines_.line(row);
        const Outcome outcome = col == 3 ? lookUpDosage(line) : lookUpItem(line);
        // Refused for want of stock: the editor stays as it is.
        if (outcome == Outcome::Stopped) return;
        // Found is not enough by itself: an empty editor would store an empty code or dosage in
        // the cell, so it is handled like a failed look-up and the cell stays open.
        if (outcome == Outcome::NotFound || editor->text().isEmpty()) {
            focusIfEnabled(editor);
            return;
        }
        (col == 1 ? line.code : line.dosage) = editor->text();
        // Cleared only after the line has taken the text, which is the resolved code or dosage and
        // not necessarily what was typed.
        editor->clear();
        // A list shown on the way took the focus; it comes back to the
        // editor, so that closing it hands the focus to the grid, which moves
        // on.
        focusIfEnabled(editor);
        g.cellDone();
    });
    // Run from the commit or a test as well as from the button: the grid
    // shows what the look-up wrote either way.
    if (isLoaded()) grid().refresh();
}

ChargeEntryForm::Outcome ChargeEntryForm::lookUpDosage(ChargeLine& line) {
    QLineEdit* editor = grid().txtEntry();
    const std::optional<FoundDosage> dosage = LookUpDosage(editor);
    if (!dosage || editor->text().isEmpty()) return Outcome::NotFound;
    // The class is looked up by the line's code, so the item has to be on the line before its
    // dosage. When no colour comes back, the line keeps the one it has.
    if (gShowColorAntibiotic && rules_.markAntibiotics) {
        const QString colour = GetAntibioticClassColor(line.code);
        if (!colour.isEmpty()) line.antibioticColour = quint32(vb::Val(colour));
    }
    // An empty Figure stands for a line without a quantity, which makes the frequency's proposal
    // win over whatever the line holds.
    line.quantity = dosage->quantityFor(rules_.frequencyReplacesQuantity ? Figure() : line.quantity);
    return Outcome::Found;
}

// Works through the editor's text, which each step may replace: bar code, then the drug list, then
// generic code, then the catalogue's code. The line is written only after the item is found and
// active, so the earlier refusals leave it unchanged.
ChargeEntryForm::Outcome ChargeEntryForm::lookUpItem(ChargeLine& line) {
    QLineEdit* editor = grid().txtEntry();
    // Esc on the pharmacy's choice cancels the look-up before anything of
    // it shows: the editor keeps what was typed or scanned.
    if (rules_.chooseDrugListLocation && !records::ChooseDrugListLocation()) return Outcome::NotFound;
    const QString typed = vb::Trim(editor->text());
    editor->setText(GetItemIdByBarcode(typed));
    // A text that comes back changed was a bar code. If 4800 comes back as A12, scanned is true
    // and the drug list is skipped although A12 is not a number; if it comes back as 4800, it is
    // treated as a typed code.
    const bool scanned = !typed.isEmpty() && editor->text() != typed;
    DrugRecord& drug = gDrug->Drug;
    // The same choice of location as in substituteItem, so that a typed item and a substitute are
    // found in the same stock.
    const QString location = rules_.searchAtSessionLocation ? gLocationID : DrugRecord::defaultLocation();
    auto search = [&](const QString& code) { return drug.SearchDrug(code, location); };
    // A name (anything but a number) is looked for in the drug list; a
    // scanned bar code or a code that names one item is that item at once.
    if (!vb::IsNumeric(editor->text()) && !scanned && !IsItemCode(editor->text(), location)) {
        gListDrugs->DrugsOrCsr = true;
        editor->setText(PickDrug(editor->text()));
    }
    // Compared before a generic code becomes its item: an empty choice
    // matches the empty lines and ends the look-up without a word.
    if (IsDuplicateInGrid(*grid().flexMSEntry(), 1, editor->text(), 1)) {
        if (!editor->text().isEmpty()) ui::MsgBox(kDuplicateItem, ui::vbExclamation);
        return Outcome::NotFound;
    }
    if (gByGeneric) editor->setText(GetItemIdByGeneric(vb::Trim(editor->text())));

    // Makes the item the record's current one; everything below reads its name, stock and prices
    // from there. A failed search returns without a message.
    if (!search(editor->text())) return Outcome::NotFound;
    if (drug.isInactive()) {
        ui::MsgBox(rules_.inactiveMessage, ui::vbInformation, QStringLiteral("MESSAGE"));
        return Outcome::NotFound;
    }
    // From here on the item is carried as the catalogue keeps its code.
    editor->setText(drug.DrugCode);
    line.description = posting::ItemDescription(drug.DrugName, drug.Description);
    // Go by the test and not by the switch's name: with the switch on, an item with a stock of 0
    // or less is refused; with it off, the item is taken.
    if (gAllowZeroOnHand && drug.Invent.StockOnHand <= 0) {
        ui::MsgBox(drug.DrugName +
                       QStringLiteral(" has no stocks left. The system can't process the specified item."),
                   ui::vbInformation);
        // The description was written just above, before the stock was known, and is taken off
        // again so that the line does not name an item it was refused.
        line.description.clear();
        return Outcome::Stopped;
    }
    line.stock = drug.Invent.StockOnHand;
    priceLine(line, drug);
    // Must come before LineAmount, which works from the fixed charge as well as the quantity and
    // the unit price that priceLine has set.
    line.fixedCharge = rules_.fixedPrice(drug.DrugCode);
    line.priced = true;
    // When LineAmount gives no figure, the line's amount stays as it is and the screen's totals
    // are not told.
    if (const Figure amount = LineAmount(line.quantity, line.unitPrice, line.fixedCharge)) {
        line.amount = amount;
        amountChanged(line);
    }
    return Outcome::Found;
}

void ChargeEntryForm::Mark_FixedPrice() {
    QWidget* w = window();
    if (w) w->unsetCursor();
    // Marks are only set here, not taken off: a line whose fixed charge has gone back to 0 keeps
    // the mark it had.
    for (ChargeLine& line : lines_.lines())
        if (num(line.fixedCharge) != 0) line.fixedChargeMark = true;
    if (isLoaded()) grid().refresh();
}

}  // namespace posting
