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
    employee::PriceItem(line, itemOf(drug), options(), c_->discount->percent());
}

void frmEmployee::amountChanged(ChargeLine& line) {
    employee::FollowAmount(line, options());
    // The slip's percentage of the gross shown; the gross itself follows
    // at the quantity's commit.
    const EntryDiscount::Controls& d = c_->discount->controls();
    const double gross = vb::Val(vb::Trim(d.lblGross->text()));
    d.lblDiscount->setText(QLatin1Char(' ') +
                           vb::Format(c_->discount->percent() / 100 * gross, QStringLiteral("######0.00")));
    d.lblNet->setText(QLatin1Char(' ') +
                      vb::Format(gross - vb::Val(d.lblDiscount->text()), QStringLiteral("######0.00")));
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
        showCommitTotals();
    }
    if (o.is("XEF")) {
        employee::ComputeAllDiscountsXEF(lines_, o);
        showXEFTotals();
    }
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
    employee::PriceSubstitute(line, itemOf(drug), options(), c_->discount->percent());
    line.fixedCharge = GetFixedEmp(drug.DrugCode);
    line.priced = true;
    line.antibioticColour.reset();
    shown.description = line.description;
    shown.stockOnHand = drug.Invent.StockOnHand;
    shown.unitPrice = num(line.unitPrice);
    return true;
}

// ---- Totals.

void frmEmployee::showCommitTotals() {
    const employee::SlipTotals t = TotalCharges();
    EntryDiscount& discount = *c_->discount;
    discount.showPercentTotals(t.amount);
    const EntryDiscount::Controls& d = discount.controls();
    // The gross is the lines before their discounts (a type applied).
    d.lblGross->setText(QLatin1Char(' ') + vb::Format(t.gross, QStringLiteral("###0.00")));
    // The discount label shows the lines' discounts per unit, as the totals
    // give them.
    d.lblDiscount->setText(t.discountLabel());
    d.lblNet->setText(QLatin1Char(' ') + vb::Format(t.amount, employee::kFooterFormat));
}

void frmEmployee::showXEFTotals() {
    const EntryDiscount::Controls& d = c_->discount->controls();
    d.lblNet->setText(TotalCharges().net());
    d.lblDiscount->setText(employee::TotalDiscount(lines_));
    d.lblGross->setText(vb::Format(vb::Val(d.lblDiscount->text()) + vb::Val(d.lblNet->text()),
                                   QStringLiteral("#######0.00")));
}

// After Cancel Request and on leaving the Discount box the footer shows
// what it shows after a commit: the lines' own figures, which carry the
// slip's percentage in their prices already.
void frmEmployee::RefreshTotals() {
    if (c_) showCommitTotals();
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
        discount.RemoveDiscounts();
        d.lblDiscount->setText(TotalCharges().discountLabel());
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
        d.lblDiscount->setText(TotalCharges().discountLabel());
    });
}

void frmEmployee::ApplyPrice() {
    const employee::EmployeeOptions o = options();
    employee::ApplyPrice(lines_, o);
    const double total = employee::ComputeUnitCostDiscount(lines_, o);
    const EntryDiscount::Controls& d = c_->discount->controls();
    const QString format = QStringLiteral("###,###,##0.00");
    d.lblDiscount->setText(vb::Format(total, format));
    d.lblNet->setText(vb::Format(vb::CCur(vb::Val(vb::Trim(d.lblGross->text()))) - total, format));
    grid().refresh();
}
