#include "posting/DispensingSave.h"

#include <QLineEdit>

#include "core/frmDeletePassword.h"
#include "core/mdlMain.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "posting/ChargeSlipPosting.h"

namespace posting {

namespace {

bool hasDoctor(QLineEdit* doctorCode) {
    if (!doctorCode->text().isEmpty()) return true;
    ui::MsgBox(kAddDoctor, ui::vbInformation, QStringLiteral("Message"));
    doctorCode->setFocus();
    return false;
}

bool noZeroValue(const QList<CheckedLine>& lines) {
    if (!HasZeroValue(lines)) return true;
    ui::MsgBox(kZeroValues, ui::vbCritical, QStringLiteral("WARNING"));
    return false;
}

}  // namespace

SaveClearance ClearForSave(QLineEdit* doctorCode, const QList<CheckedLine>& lines) {
    if (!hasDoctor(doctorCode)) return {};
    if (HasLargeAmount(lines) &&
        ui::MsgBox(kLargeAmounts, ui::vbYesNo, QStringLiteral("MESSAGE")) != ui::vbYes)
        return {};
    // Hospitals that do not dispense beyond the stock on hand.
    if (mdlMain::gAllowZeroOnHand) {
        if (const std::optional<QString> refusal = StockRefusal(lines)) {
            ui::MsgBox(*refusal, ui::vbInformation);
            return {};
        }
    }
    if (!noZeroValue(lines)) return {};
    SaveClearance out{true, QString()};
    if (mdlMain::gHasValidation) {
        const frmDeletePassword::Approval approval =
            frmDeletePassword::Ask(frmDeletePassword::Purpose::SaveValidation);
        if (!approval) {
            ui::MsgBox(kInvalidPassword, ui::vbInformation, QStringLiteral("MESSAGE"));
            return {};
        }
        out.approver = approval.approver;
    }
    return out;
}

bool ClearForPrintSave(QLineEdit* doctorCode, const QList<CheckedLine>& lines) {
    return hasDoctor(doctorCode) && noZeroValue(lines);
}

void TellChangedSlipNumber(const QString& shown, const QString& posted) {
    TellChangedSlipNumbers(shown, {posted});
}

void TellChangedSlipNumbers(const QString& shown, const QStringList& posted) {
    const QString message = ChangedSlipNumbersMessage(shown, posted);
    if (message.isEmpty()) return;
    // A screen that still shows the slip this pharmacist saved before (lines
    // left over and saved again) was not overtaken by anybody.  The slip's
    // few lines are found by its number and their dispensers compared here:
    // a statement naming the dispenser too may be read through the index of
    // the dispenser's lines, all of them.
    bool ownEarlierSlip = false;
    mdlMain::Db().forEach(QStringLiteral("SELECT UserID FROM Inventory.tbInvStockcard WHERE RefNum = ?"),
                          {vb::Trim(shown)}, [&](const db::Row& r) {
                              ownEarlierSlip = ownEarlierSlip || r.value(0).toString() == mdlMain::gEmployeeCode;
                          });
    // Either way the number the lines went under is told: the screen showed
    // another.
    ui::MsgBox(ownEarlierSlip ? SavedUnderSlipsMessage(posted) : message, ui::vbInformation,
               QStringLiteral("Message"));
}

void TellChangedNumber(const QString& document, const QString& shown, const QString& posted) {
    const QString message = ChangedNumberMessage(document, shown, posted);
    if (!message.isEmpty()) ui::MsgBox(message, ui::vbInformation, QStringLiteral("Message"));
}

}  // namespace posting
