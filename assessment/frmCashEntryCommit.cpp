// The cell commit: a typed quantity with the stock prompt (and the
// substitute item it offers), the manufacturer's monthly allowance, the
// line's amounts, the total and the discounts; a typed card percentage.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "assessment/frmCashEntry.h"
#include "core/PostedFigures.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "records/StockPrompts.h"
#include "posting/EntryLines.h"

using namespace mdlMain;
using assessment::AssessmentLine;
using assessment::Figure;
using assessment::num;

namespace {

double rf(double value) {
    return vb::RoundFormat(value, 2);
}

}  // namespace

void frmCashEntry::commitCell() {
    reported("txtEntry_DblClick", [this] {
        posting::EntryGrid& g = grid();
        const int row = g.Row();
        const int col = g.Col();
        QLineEdit* editor = g.txtEntry();
        if (col == assessment::col::Quantity) {
            if (!commitQuantity(row)) return;
        } else if (col == assessment::col::CardPercent) {
            // A card's per cent from none to 100, or the cell stays with its
            // text to be put right before a line is discounted at it.
            const QString text = editor->text();
            double percent = 0;
            try {
                percent = CheckPercentText(QStringLiteral("card rate"), text);
            } catch (const AppError& e) {
                ui::MsgBox(e.description(), ui::vbExclamation, QStringLiteral("MESSAGE"));
                return;
            }
            lines_.line(row).cardPercent = text.isEmpty() ? Figure() : Figure(percent);
            // Client XEF's manufacturer's discount follows a card rate typed
            // on the line.
            if (isClient("XEF") && c_->optManu->isChecked()) RecomputeDiscounts();
        }
        // Amount takes no typed key: its text stays what it was.
        if (!c_) return;
        editor->clear();
        g.cellDone();
    });
}

// The quantity typed on line `row`: false when the commit ends with the
// editor open (cancelled, refused, or limited to the monthly allowance).
bool frmCashEntry::commitQuantity(int row) {
    Controls& c = *c_;
    QLineEdit* editor = grid().txtEntry();
    const double quantity = vb::Val(editor->text());

    // Beyond the stock: the stock prompt (a transcribed order was checked
    // when it was written).
    if (!isTransNote) {
        const AssessmentLine& before = lines_.line(row);
        records::QuantityLine asked{before.description, quantity, num(before.stock), num(before.unitPrice)};
        records::QuantityRules rules;
        rules.confirmLargeLine = false;
        rules.substitute = [this, row](const QString& code, records::QuantityLine&) {
            return substituteItem(row, code);
        };
        const records::QuantityOutcome outcome = records::CommitQuantity(asked, rules);
        if (!c_) return false;
        if (outcome.answer != records::QuantityAnswer::Commit) {
            if (editor->isVisible()) editor->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }

    AssessmentLine& l = lines_.line(row);
    // The manufacturer's discount is limited to a monthly quantity per card.
    if (!c.txtKofnaCard->text().isEmpty() && c.optManu->isChecked() && gValidateCardNumber) {
        l.allowanceLeft = CountPurchasedItem(vb::Trim(c.txtKofnaCard->text()), vb::Trim(l.code),
                                             vb::Trim(c.lblCardTypeID->text()));
        grid().refresh();
        if (allowanceExceeded(l, quantity)) {
            if (!c_) return false;
            editor->setText(posting::FigureText(l.allowanceLeft));
            if (editor->isVisible()) editor->setFocus(Qt::OtherFocusReason);
            return false;
        }
        if (!c_) return false;
    }

    l.quantity = quantity;
    const double fixedPrice = num(l.fixedPrice);
    if (fixedPrice != 0 && !l.code.isEmpty()) {
        // The gross amount of a fixed-price item is its fixed price: the
        // manufacturer's discount is taken off the amount only, so the
        // discounts recomputed from the gross take it once.
        l.grossAmount = rf(fixedPrice * quantity);
        if (c.optManu->isChecked() && !(l.mdrp && *l.mdrp))
            ComputeFixedPriceLessManuDisc();
        else
            l.amount = l.grossAmount;
    } else {
        // A line whose unit price a discount replaced is charged at its
        // price before the discount.
        l.amount = rf(num(l.undiscountedPrice ? l.undiscountedPrice : l.unitPrice) * quantity);
        l.grossAmount = l.amount;
    }
    l.inPatientAmount = rf(num(l.inPatientPrice) * quantity);
    l.outPatientAmount = rf(num(l.outPatientPrice) * quantity);
    RefreshTotals();

    if (isClient("XEF")) {
        // A fixed-price line keeps its price but for a senior citizen.
        if (fixedPrice == 0 || c.optSeniorCitizen->isChecked()) RecomputeDiscounts();
    } else if (c.optEmployee->isChecked() && isClient("ZUNT")) {
        l.amount = rf(num(l.rateA) * quantity);
        RefreshTotals();
    } else if (gPharmaOptDiscountType || c.chkTypeA->isChecked()) {
        RecomputeDiscounts();
    }
    return c_ != nullptr;
}

// The substitute the pharmacist picked for a line short of stock: the item
// and its prices for the buyer in place of the line's, the typed quantity
// kept for the commit.
bool frmCashEntry::substituteItem(int row, const QString& picked) {
    if (!gDrug) return false;
    DrugRecord& drug = gDrug->Drug;
    if (!drug.SearchDrug(picked)) {
        ui::MsgBox(QStringLiteral("Drug code not found!"), ui::vbExclamation);
        return false;
    }
    // An item already on another line, or one no longer sold, is refused as
    // the look-up refuses it.
    const QString code = drug.DrugCode;
    if (IsDuplicateInGrid(*grid().flexMSEntry(), assessment::col::Code, code, 1)) {
        ui::MsgBox(QStringLiteral("The same item was already requested"), ui::vbExclamation);
        return false;
    }
    if (drug.isInactive()) {
        ui::MsgBox(
            drug.DrugName + QLatin1Char(' ') + drug.Description + QStringLiteral(" was set to inactive."),
            ui::vbInformation, QStringLiteral("MESSAGE"));
        return false;
    }
    if (!c_) return false;
    const Controls& c = *c_;
    const InventRecord& stock = drug.Invent;
    const assessment::ItemPrices item = itemPrices(stock);
    const assessment::PricingContext buyer = pricingContext(code);

    AssessmentLine l = lines_.line(row);
    l.code = code;
    l.description = posting::ItemDescription(drug.DrugName, drug.Description);
    l.stock = stock.StockOnHand;
    const assessment::SubstitutePrices prices = assessment::SubstitutePriceRule(item, buyer);
    l.unitPrice = prices.unit;
    l.unitPriceAsGiven = false;
    l.undiscountedPrice.reset();
    l.workingPrice = prices.working;
    l.inPatientPrice = prices.inPatient;
    l.outPatientPrice = prices.outPatient;
    l.manuPercent = stock.MacDiscPercent;
    l.manuAmount = stock.MacDiscAmount;
    l.manuExpiry = stock.MacExpiry;
    l.fixedPrice = GetFixedPrice(code);
    l.rateA = stock.RateA;
    l.seniorDiscounted = drug.SeniorCitizenDiscounted;
    const QString card = vb::Trim(c.txtKofnaCard->text());
    if (!card.isEmpty())
        l.cardPercent = GetDiscountInfo(card, vb::Trim(code), vb::Trim(c.lblCardTypeID->text()));
    if (gMarkUpGroup) GetMarkUp(vb::Trim(code));
    if (isClient("XEF") && !gMarkUpGroup) GetCashAmount(vb::Trim(code));
    assessment::ApplyMarkUpColumns(l, item, buyer, markUp_, cash_);
    // Client XEF's substitute takes the group's VAT out of rate A and adds
    // it back after the cash mark-up.
    if (isClient("XEF") && gMarkUpGroup) {
        l.cashAmount = assessment::SubstituteCashAmount(stock.RateA, markUp_);
        l.cashDiscount = rf(num(l.unitPrice) - num(l.cashAmount));
    }
    l.mdrp = IsMDRP(code);
    // The cell being committed (Quantity) shows whether the substitute has a
    // fixed price.
    l.quantityBack = num(l.fixedPrice) != 0 ? assessment::kFixedPriceColour : assessment::kRegularPriceColour;
    if (!c_) return false;
    lines_.line(row) = l;
    grid().refresh();
    // Client XEF's in-patients take no discount but the senior citizen's.
    if (isClient("XEF") && c.chkInPatient->isChecked() && !c.optSeniorCitizen->isChecked())
        chooseDiscount(assessment::DiscountOption::None);
    return c_ != nullptr;
}
