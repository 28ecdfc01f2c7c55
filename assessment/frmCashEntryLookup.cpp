// The item look-up: what was typed into a line's Code cell (an item code, a
// barcode, a generic identifier or part of a name) becomes an item of the
// drug catalogue, priced for the buyer as the screen shows it, with its card
// and manufacturer's discounts, monthly allowance, fixed price and MDRP mark.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "assessment/frmCashEntry.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/EntryLines.h"
#include "posting/EntryLookup.h"
#include "records/clsDrugInfo.h"
#include "records/frmListDrugs.h"

using namespace mdlMain;
using assessment::AssessmentLine;
using assessment::Figure;
using assessment::num;

// A quantity beyond what the card holder may still buy this month under
// the manufacturer's discount, on a line without a card rate: client XEF
// sells it at the cash price (the manufacturer's discount goes); the others
// refuse it (true).
bool frmCashEntry::allowanceExceeded(AssessmentLine& l, double quantity) {
    if (num(l.cardPercent) != 0 || num(l.allowanceLeft) >= quantity) return false;
    const QString remaining =
        QStringLiteral(
            "Sorry but the remaining quantity that you are allowed to purchase for this month is ") +
        posting::FigureText(l.allowanceLeft);
    if (isClient("XEF")) {
        ui::MsgBox(remaining + QStringLiteral(". Cash Price will be applied. "), ui::vbInformation,
                   QStringLiteral("WARNING"));
        l.manuPercent = 0.0;
        l.manuAmount = 0.0;
        return false;
    }
    ui::MsgBox(remaining + QLatin1Char('.'), ui::vbCritical, QStringLiteral("WARNING"));
    return true;
}

// The manufacturer's discount is given against the customer's card: without
// a card number it cannot be chosen (client XEF checks its cards itself).
bool frmCashEntry::lookupRefusesCard() {
    if (isClient("XEF") || !c_->txtKofnaCard->text().isEmpty() || !c_->optManu->isChecked() ||
        !gValidateCardNumber)
        return false;
    ui::MsgBox(QStringLiteral("Please enter the Customer's Card Number provide by the Manufacturer."),
               ui::vbInformation, QStringLiteral("IMPORTANT"));
    if (c_) c_->txtKofnaCard->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmCashEntry::closeLookup(bool accepted, const QString& code) {
    if (!c_) return;
    posting::EntryGrid& g = grid();
    QLineEdit* editor = g.txtEntry();
    if (accepted && !code.isEmpty()) {
        lines_.line(g.Row()).code = code;
        editor->clear();
        g.cellDone();
        return;
    }
    if (editor->isVisible()) editor->setFocus(Qt::OtherFocusReason);
}

assessment::PricingContext frmCashEntry::pricingContext(const QString& itemCode) {
    const Controls& c = *c_;
    assessment::PricingContext buyer;
    buyer.clientName = gClientName;
    buyer.socializePricing = gSocializePricing;
    buyer.isTeskari = gIsTeskari;
    buyer.hasHMOMarkup = gHasHMOMarkup;
    buyer.markUpGroup = gMarkUpGroup;
    buyer.roomMarkUp = vb::Val(c.lblMarkUp->text());
    buyer.dialysis = c.chkDialysis->isChecked();
    buyer.inPatient = c.chkInPatient->isChecked();
    buyer.cashTypeChosen = c.optCash->isChecked();
    const QString patient = vb::Trim(c.txtIdNumber->text());
    // The plans are asked only where the hospital prices from their lists.
    if (gIsTeskari) {
        buyer.foundationBuyer =
            c.chkTeskari->isChecked() || GetHospitalPlan(patient) == QLatin1String("TESKARI");
        if (buyer.foundationBuyer) buyer.foundationPrice = GetFoundationPrice(itemCode, QStringLiteral("20"));
    }
    if (gHasHMOMarkup) {
        buyer.hmoBuyer = GetHMOPatient(patient) == QLatin1String("HMO");
        if (buyer.hmoBuyer) buyer.hmoPrice = GetHMOPrice(itemCode, QStringLiteral("20"));
    }
    return buyer;
}

void frmCashEntry::GetMarkUp(const QString& itemCode) {
    markUp_ = {};
    markUp_ = assessment::GetMarkUp(Db(), itemCode);
}

void frmCashEntry::GetCashAmount(const QString& itemCode) {
    cash_ = {};
    cash_ = assessment::GetCashAmount(Db(), itemCode);
}

void frmCashEntry::cmdEntry_Click() {
    reported("cmdEntry_Click", [this] {
        if (!gDrug || !gListDrugs)
            throw AppError(QString(), QStringLiteral("The drug catalogue is not available."));
        if (lookupRefusesCard()) return;
        posting::EntryGrid& g = grid();
        QLineEdit* editor = g.txtEntry();
        if (g.Col() != assessment::col::Code) return closeLookup(false, QString());
        const int row = g.Row();

        // A scanned barcode is its item's code, and an item's code is taken
        // at once; a name (or nothing) opens the drug picker.  Client QJ
        // first chooses the pharmacy: Esc there leaves the editor as typed.
        const QString scanned = GetItemIdByBarcode(vb::Trim(editor->text()));
        if (!vb::IsNumeric(scanned)) {
            if (isClient("QJ") && !records::ChooseDrugListLocation()) return closeLookup(false, QString());
            if (!c_) return;
            editor->setText(scanned);
            if (!posting::IsItemCode(scanned, gLocationID)) {
                QString picked;
                if (isClient("QJ"))
                    picked = gListDrugs->ShowList(editor->text(), QVariant(), &gLocationID);
                else if (gByGeneric)
                    picked = gListDrugs->ShowList();
                else
                    picked = gListDrugs->ShowList(editor->text());
                if (!c_) return;
                editor->setText(picked);
            }
        } else {
            editor->setText(scanned);
        }
        ui::FlexGrid& flex = *g.flexMSEntry();
        auto duplicate = [&flex](const QString& code) {
            if (!IsDuplicateInGrid(flex, assessment::col::Code, code, 1)) return false;
            if (!code.isEmpty())
                ui::MsgBox(QStringLiteral("The same item was already requested"), ui::vbExclamation);
            return true;
        };
        QString code = editor->text();
        if (duplicate(code)) return closeLookup(false, QString());
        if (gByGeneric) code = GetItemIdByGeneric(vb::Trim(code));

        DrugRecord& drug = gDrug->Drug;
        if (!drug.SearchDrug(code, gLocationID)) {
            ui::MsgBox(QStringLiteral("Item code not found."), ui::vbInformation);
            return closeLookup(false, QString());
        }
        // The item as stored: a generic identifier, or a code typed in
        // other letters, may name an item another line already holds.
        code = drug.DrugCode;
        if (duplicate(code)) return closeLookup(false, QString());
        if (drug.isInactive()) {
            ui::MsgBox(
                drug.DrugName + QLatin1Char(' ') + drug.Description + QStringLiteral(" was set to inactive."),
                ui::vbInformation, QStringLiteral("MESSAGE"));
            if (c_) editor->clear();
            return closeLookup(false, QString());
        }
        if (lookUpItem(row, code)) closeLookup(true, code);
    });
}

// Fills line `row` with the item the catalogue holds as current.  A refusal
// (no stock, a quantity over the monthly allowance) leaves the line as it was
// and the editor open with the code; false then.
assessment::ItemPrices frmCashEntry::itemPrices(const InventRecord& stock) {
    assessment::ItemPrices item;
    item.sellingPriceIn = stock.SellingPriceIn;
    item.sellingPriceOut = stock.SellingPriceOut;
    item.averageCost = stock.AverageCost;
    item.rateA = stock.RateA;
    item.markupIn = stock.MarkupIn;
    item.markupOut = stock.MarkupOut;
    return item;
}

// The focused cell shows whether the line's item has a fixed price (light
// green) or not (the pale yellow of a note), its text in the window's text
// colour as every other cell's: the selection's own white would be
// unreadable on either.
void frmCashEntry::showPriceKind(bool fixedPrice) {
    ui::FlexGrid* g = grid().flexMSEntry();
    g->setBackColorSel(fixedPrice ? assessment::kFixedPriceColour : assessment::kRegularPriceColour);
    g->setForeColorSel(assessment::kPriceTextColour);
}

bool frmCashEntry::lookUpItem(int row, const QString& code) {
    const DrugRecord& drug = gDrug->Drug;
    const InventRecord& stock = drug.Invent;
    const Controls& c = *c_;
    const assessment::ItemPrices item = itemPrices(stock);
    const assessment::PricingContext buyer = pricingContext(code);

    AssessmentLine l = lines_.line(row);
    l.description = posting::ItemDescription(drug.DrugName, drug.Description);
    const assessment::UnitPrice unit = assessment::UnitPriceRule(item, buyer);
    l.unitPrice = unit.value;
    l.unitPriceAsGiven = unit.asGiven;
    l.undiscountedPrice.reset();

    if (gAllowZeroOnHand && stock.StockOnHand <= 0) {
        ui::MsgBox(drug.DrugName +
                       QStringLiteral(" has no stocks left. The system can't process the specified item."),
                   ui::vbInformation);
        closeLookup(false, QString());
        return false;
    }
    l.stock = stock.StockOnHand;

    const assessment::WorkingPrices working = assessment::WorkingPriceRule(item, buyer);
    l.workingPrice = working.working;
    if (working.inPatient) l.inPatientPrice = working.inPatient;
    if (working.outPatient) l.outPatientPrice = working.outPatient;

    l.markUpIn = stock.MarkupIn;
    l.markUpOut = stock.MarkupOut;
    l.rateA = stock.RateA;
    l.seniorDiscounted = drug.SeniorCitizenDiscounted;

    const QString card = vb::Trim(c.txtKofnaCard->text());
    const QString cardType = vb::Trim(c.lblCardTypeID->text());
    if (!card.isEmpty()) l.cardPercent = GetDiscountInfo(card, vb::Trim(code), cardType);

    if (gMarkUpGroup) GetMarkUp(vb::Trim(code));
    if (isClient("XEF") && !gMarkUpGroup) GetCashAmount(vb::Trim(code));
    assessment::ApplyMarkUpColumns(l, item, buyer, markUp_, cash_);

    bool manufacturerDiscount = true;
    if (!card.isEmpty() && gValidateCardNumber && num(l.cardPercent) == 0) {
        l.allowanceLeft = CountPurchasedItem(card, vb::Trim(code), cardType);
        if (num(l.allowanceLeft) == 0) {
            ui::MsgBox(
                QStringLiteral("Sorry but you have reached the allowed purchases for this item within this "
                               "month. No manufacturer's discount will be applied."),
                ui::vbInformation, QStringLiteral("WARNING"));
            manufacturerDiscount = false;
        }
    }
    l.manuPercent = manufacturerDiscount ? stock.MacDiscPercent : 0.0;
    l.manuAmount = manufacturerDiscount ? stock.MacDiscAmount : 0.0;
    l.manuExpiry = stock.MacExpiry;
    if (!c_) return false;

    // A line that has a quantity already (its code was changed).
    const double quantity = num(l.quantity);
    if (quantity > 0) {
        if (!card.isEmpty() && c.optManu->isChecked() && gValidateCardNumber &&
            allowanceExceeded(l, quantity)) {
            closeLookup(false, QString());
            return false;
        }
        // The fixed price the line held (its new one is read below).
        if (num(l.fixedPrice) != 0) l.amount = vb::RoundFormat(num(l.fixedPrice) * quantity, 2);
        l.inPatientAmount = vb::RoundFormat(num(l.inPatientPrice) * quantity, 2);
        l.outPatientAmount = vb::RoundFormat(num(l.outPatientPrice) * quantity, 2);
    }
    AssessmentLine& line = lines_.line(row);
    line = l;
    if (quantity > 0) {
        RefreshTotals();
        line.grossAmount = line.amount;
    }

    line.cashPrice =
        assessment::CashPriceRule(item, buyer, markUp_, num(line.markUpOut), gDiscCash, gVATRate);
    line.fixedPrice = GetFixedPrice(code);
    showPriceKind(num(line.fixedPrice) != 0);
    line.mdrp = IsMDRP(code);

    if (isClient("QIV")) {
        clsDrugInfo& record = *gDrugInfoCash;
        record.Search(code, QStringLiteral("20"));
        assessment::ApplyGsisPrices(line, stock.SellingPriceOut, gGSISMember, gGSISDependent,
                                    record.MarkUpAmount);
    }

    if (isClient("XEF") && c.chkInPatient->isChecked() && !c.optSeniorCitizen->isChecked())
        chooseDiscount(assessment::DiscountOption::None);
    return true;
}
