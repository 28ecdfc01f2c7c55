// The request screens' commit of the cell editor: a quantity to issue on a
// line (the stock prompt with its substitute, the large-line confirmation,
// then the amount and the total), the look-up on the other columns.

#include <QCheckBox>
#include <QLineEdit>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/base/PlainFigure.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/ui/MsgBox.h"
#include "records/StockPrompts.h"
#include "requests/NurseRequestForm.h"
#include "posting/EntryLines.h"

using namespace mdlMain;

namespace requests {

namespace {

constexpr int kIssuedColumn = 5;

}  // namespace

void NurseRequestForm::txtEntry_DblClick() {
    if (!c_) return;
    posting::EntryGrid& g = grid();
    if (g.Col() != kIssuedColumn) {
        cmdEntry_Click();
        return;
    }
    const int row = g.Row();
    if (row < 1 || row > lines_.lineCount()) return;
    QLineEdit* editor = g.txtEntry();
    const QString typed = editor->text();
    // The Issued cell takes any typed character, and Val would read "1,0" or
    // "2 boxes" as the digits it starts with: a quantity is taken only as a
    // whole figure ("1,000" grouped in threes included), or refused in words
    // with the editor left open on it.
    const std::optional<double> figure = vb::PlainFigure(typed);
    if (!figure && !vb::Trim(typed).isEmpty()) {
        ui::MsgBox(QStringLiteral("\"%1\" is not a quantity.  Type the quantity to issue in figures, for "
                                  "example 10 or 2.5.")
                       .arg(vb::Trim(typed)),
                   ui::vbInformation, QStringLiteral("MESSAGE"));
        if (c_) editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    const double quantity = figure.value_or(0);
    try {
        const RequestLine& shown = lines_.line(row);
        records::QuantityLine q{RequestCellText(shown, screen_, 2), quantity, shown.stock.number(),
                                shown.unitPrice.number()};
        records::QuantityRules rules;
        rules.substitute = [&](const QString& code, records::QuantityLine& line) {
            DrugRecord& drug = Library(gDrug, "DrugCatalogLib.DrugCatalog").Drug;
            // A substitute the catalogue does not find leaves the line's item.
            if (!drug.SearchDrug(code)) return true;
            RequestLine& l = lines_.line(row);
            const InventRecord& i = drug.Invent;
            const LinePrices prices = laterPricesOf(ItemPricesOf(drug));
            l.code = drug.DrugCode;
            l.description = posting::ItemDescription(drug.DrugName, drug.Description);
            l.stock = CellFigure::plain(i.StockOnHand);
            l.unitPrice = prices.unitPrice;
            l.priceOut = prices.priceOut;
            l.priceIn = prices.priceIn;
            l.fixedCharge = CellFigure::plain(GetFixedCharge(drug.DrugCode));
            l.unavailable = false;
            line.description = l.description;
            line.stockOnHand = l.stock.number();
            line.unitPrice = l.unitPrice.number();
            return true;
        };
        const QString itemBefore = lines_.line(row).code;
        const records::QuantityOutcome out = records::CommitQuantity(q, rules);
        if (!c_ || out.answer == records::QuantityAnswer::Refused) return;
        RequestLine& l = lines_.line(row);
        // A substitute brings its own colour.
        if (l.code != itemBefore && gShowColorAntibiotic) MarkAntiBiotic();
        // The line keeps the answer of its latest commit only.
        l.stockChoice = out.stockPromptShown ? out.logChoice : QString();
        if (out.answer == records::QuantityAnswer::Abandon) {
            refreshLines();
            editor->setFocus(Qt::OtherFocusReason);
            return;
        }
        const bool outPriceTicked = c_->chkOPPrice && c_->chkOPPrice->isChecked();
        SetLineAmount(l, AmountAtCommit(quantity, l.fixedChargeValue(), CommitPrice(l, outPriceTicked)));
        l.issued = vb::Trim(typed).isEmpty() ? posting::Figure() : posting::Figure(quantity);
        setPatInfo(6, QLatin1Char(' ') + TotalCharges());
        refreshLines();
        g.cellDone();
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("txtEntry_DblClick")) : e);
    }
}

QString NurseRequestForm::handlerSource(const char* handler) const {
    return formName() + QLatin1Char('.') + QLatin1String(handler);
}

}  // namespace requests
