#include "records/StockPrompts.h"

#include <cmath>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/ui/MsgBox.h"
#include "records/frmOverQty.h"
#include "records/frmOverStock.h"

using namespace mdlMain;

namespace records {

bool IsLargeLine(double quantity, double unitPrice) {
    // Compared in cents, so a product like 5000.0000001 from binary
    // fractions does not count as over the limit.
    const double amount = std::round(quantity * unitPrice * 100) / 100;
    return quantity > kLargeQuantity || amount > kLargeAmount;
}

namespace {

// The substitute the pharmacist picks: an item code, "" when none.  The
// generic picker answers a generic identifier, which is turned into the
// item that stands for that generic.
QString pickSubstitute() {
    if (!gListDrugs) return QString();
    const QString picked = gListDrugs->ShowList().trimmed();
    if (picked.isEmpty()) return picked;
    if (gListDrugs->mode() == DrugPicker::Mode::ByGeneric) return GetItemIdByGeneric(picked).trimmed();
    return picked;
}

}  // namespace

QuantityOutcome CommitQuantity(QuantityLine& line, const QuantityRules& rules) {
    QuantityOutcome out;
    bool goOn = true;
    if (line.stockOnHand < line.quantity) {
        if (rules.refuseBeyondStock && gClientName == QLatin1String("XEF") && gAllowZeroOnHand) {
            ui::MsgBox(rules.refusalMessage, ui::vbInformation, QStringLiteral("MESSAGE"));
            out.answer = QuantityAnswer::Refused;
            return out;
        }
        frmOverStock& prompt = frmOverStock::instance();
        ui::ShowModal(prompt);
        out.stockPromptShown = true;
        out.logChoice = prompt.LogChoice;
        if (prompt.Choice == QLatin1String("X")) {
            out.answer = QuantityAnswer::Abandon;
            return out;
        }
        if (prompt.Choice == QLatin1String("2")) {
            const QString code = pickSubstitute();
            goOn = !code.isEmpty() && rules.substitute && rules.substitute(code, line);
            out.substituted = goOn;
        }
    }
    // A substitute search that found nothing still leaves the large-line
    // confirmation to be answered; only a Cancel at the stock prompt ends
    // the commit before it.
    if (rules.confirmLargeLine && IsLargeLine(line.quantity, line.unitPrice)) {
        frmOverQty& confirm = frmOverQty::instance();
        confirm.DrugName = line.description;
        confirm.Quantity = line.quantity;
        confirm.UnitPrice = line.unitPrice;
        ui::ShowModal(confirm);
        out.largeLineConfirmed = confirm.Choice != 2;
        if (!out.largeLineConfirmed) goOn = false;
    }
    out.answer = goOn ? QuantityAnswer::Commit : QuantityAnswer::Abandon;
    return out;
}

void LogChoice(const QString& choice, const QString& itemCode, const QString& quantity,
               const QString& stock) {
    if (choice.isEmpty()) return;
    Db().call(QStringLiteral("Inventory..sp_Pharma_LogChoice"),
              {choice, itemCode, quantity, stock, gEmployeeCode});
}

}  // namespace records
