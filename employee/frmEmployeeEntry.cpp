// Item entry on the employee medicines screen: the prices a found item is
// charged at, the commit of a quantity with the stock prompt and its
// substitute, the slip's totals after each line, and the price basis.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "employee/EmployeePricing.h"
#include "employee/frmEmployee.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/EntryDiscount.h"
#include "records/StockPrompts.h"

using namespace mdlMain;
using namespace posting;

namespace {

employee::EmployeeItem itemOf(const DrugRecord& drug) {
    const InventRecord& i = drug.Invent;
    employee::EmployeeItem item;
    item.sellingPriceIn = i.SellingPriceIn;
    item.sellingPriceOut = i.SellingPriceOut;
    item.averageCost = i.AverageCost;
    item.rateA = i.RateA;
    item.rateB = i.RateB;
    item.markupIn = i.MarkupIn;
    item.markupOut = i.MarkupOut;
    item.takesSlipRate = drug.SeniorCitizenDiscounted;
    return item;
}

}  // namespace

// ---- The item look-up's part.

void frmEmployee::priceLine(ChargeLine& line, const DrugRecord& drug) {
    // A rate typed in the box and not yet confirmed prices this line too.
    confirmRate();
    // The fixed employee price is the new item's, set after the prices.
    line.fixedCharge = Figure();
    employee::PriceItem(line, itemOf(drug), options(), slipRate_);
}

void frmEmployee::amountChanged(ChargeLine& line) {
    employee::ComputeLineAmount(line, options());
    showCommitTotals();
}

// ---- The commit of a cell.

void frmEmployee::commitCell() {
    guarded("txtEntry_DblClick", [this] {
        EntryGrid& g = grid();
        const int row = g.Row();
        if (row < 1 || row > lines_.lineCount()) return;
        if (g.Col() == 4) {
            commitQuantity();
            return;
        }
        // The amount and the remarks are taken as typed.
        ChargeLine& line = lines_.line(row);
        const QString text = g.txtEntry()->text();
        if (g.Col() == 6)
            line.amount = text.isEmpty() ? Figure() : Figure(vb::Val(text));
        else
            line.remarks = text;
        line.stockChoice.clear();
        g.cellDone();
    });
    if (isLoaded()) grid().refresh();
}

void frmEmployee::commitQuantity() {
    EntryGrid& g = grid();
    QLineEdit* editor = g.txtEntry();
    ChargeLine& line = lines_.line(g.Row());
    const employee::EmployeeOptions o = options();

    records::QuantityLine q{line.description, vb::Val(editor->text()), num(line.stock), num(line.unitPrice)};
    records::QuantityRules rules;
    rules.substitute = [&](const QString& code, records::QuantityLine& l) {
        return takeSubstitute(code, line, l);
    };
    const records::QuantityOutcome out = records::CommitQuantity(q, rules);
    if (!isLoaded()) return;
    // Refused beyond the stock: nothing is written, not even the answer.
    if (out.answer == records::QuantityAnswer::Refused) return;
    const bool commit = out.answer == records::QuantityAnswer::Commit;
    if (commit) {
        line.quantity = editor->text().isEmpty() ? Figure() : Figure(q.quantity);
        employee::ComputeLineAmount(line, o);
    }
    if (o.is("XEF")) employee::ComputeAllDiscountsXEF(lines_, o);
    if (commit || o.is("XEF")) showCommitTotals();
    line.stockChoice = out.logChoice;
    if (commit)
        g.cellDone();
    else
        focusIfEnabled(editor);
}

bool frmEmployee::takeSubstitute(const QString& code, ChargeLine& line, records::QuantityLine& shown) {
    const DrugRecord* found = substituteItem(line, code);
    if (!found) return false;
    const DrugRecord& drug = *found;
    line.fixedCharge = Figure();
    employee::PriceSubstitute(line, itemOf(drug), options(), slipRate_);
    line.fixedCharge = GetFixedEmp(drug.DrugCode);
    line.priced = true;
    line.antibioticColour.reset();
    shown.description = line.description;
    shown.stockOnHand = drug.Invent.StockOnHand;
    shown.unitPrice = num(line.unitPrice);
    return true;
}

// ---- Totals.

// The footer shows the lines' own figures (EmployeePricing.h): the gross
// before their discounts, the discounts, the net they charge; so it
// re-adds, and agrees with the slip and the stock card.
void frmEmployee::showCommitTotals() {
    if (!c_) return;
    const employee::SlipTotals t = TotalCharges();
    const EntryDiscount::Controls& d = c_->discount->controls();
    const auto money = [](double figure) {
        return QLatin1Char(' ') + vb::Format(figure, employee::kFooterFormat);
    };
    d.lblGross->setText(money(t.gross));
    d.lblDiscount->setText(money(t.discount));
    d.lblNet->setText(money(t.amount));
}

// After Cancel Request and on leaving the Discount box.
void frmEmployee::RefreshTotals() {
    showCommitTotals();
}

bool frmEmployee::confirmRate() {
    if (!c_) return false;
    const EntryDiscount::Controls& d = c_->discount->controls();
    double rate = 0;
    try {
        rate = c_->discount->checkedPercent();
    } catch (const AppError&) {
        // Leaving the box, or the save, says why.
        return true;
    }
    if (rate == slipRate_) return true;
    const employee::EmployeeOptions o = options();
    for (const ChargeLine& l : lines_.lines())
        if (l.discounted && !l.code.isEmpty() && !o.is("XEF")) {
            ui::MsgBox(kRateUnderType, ui::vbExclamation, QStringLiteral("MESSAGE"));
            if (c_) d.txtDiscount->setText(vb::CStr(slipRate_));
            return false;
        }
    slipRate_ = rate;
    employee::PriceSlip(lines_, o, rate);
    if (o.is("XEF")) employee::ComputeAllDiscountsXEF(lines_, o);
    grid().refresh();
    showCommitTotals();
    return true;
}

// ---- The price basis.

void frmEmployee::optIN_Click() {
    guarded("optIN_Click", [this] {
        EntryDiscount& discount = *c_->discount;
        const EntryDiscount::Controls& d = discount.controls();
        d.TypeA->show();
        d.chkTypeA->show();
        d.chkTypeA->setChecked(false);
        d.txtDiscount->setText(QStringLiteral("0"));
        ApplyPrice();
    });
}

void frmEmployee::optUnitCost_Click() {
    guarded("optUnitCost_Click", [this] {
        const EntryDiscount::Controls& d = c_->discount->controls();
        d.TypeA->hide();
        d.chkTypeA->hide();
        d.chkTypeA->setChecked(false);
        d.txtDiscount->setText(QStringLiteral("0"));
        ApplyPrice();
    });
}

// The basis changed, the rate back to none: every line priced again by
// the basis chosen, the discount types taken off.
void frmEmployee::ApplyPrice() {
    slipRate_ = 0;
    for (ChargeLine& l : lines_.lines()) l.discounted = false;
    employee::PriceSlip(lines_, options(), slipRate_);
    grid().refresh();
    showCommitTotals();
}
