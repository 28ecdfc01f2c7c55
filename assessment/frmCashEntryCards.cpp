// The discount card of an assessment: the card search with its offer to
// register an unknown number, the registration window, and the save's check
// that the card shown is registered under its type.

#include <QLabel>
#include <QLineEdit>

#include "assessment/frmCardMaster.h"
#include "assessment/frmCashEntry.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/VbValues.h"
#include "platform/ui/MsgBox.h"
#include "cards/CardRecords.h"
#include "cards/clsCardNumber.h"

using namespace mdlMain;

void frmCashEntry::cmdSearchCard_Click() {
    reported("cmdSearchCard_Click", [this] {
        // Each Yes to the offer shows the registration and searches again,
        // until the card is found or the offer is declined.
        while (c_ && !findCard()) {
            const QString number = vb::Trim(c_->txtKofnaCard->text());
            // A box of blanks is as good as empty: there is nothing to
            // register.
            if (number.isEmpty()) return;
            if (ui::MsgBox(QStringLiteral("Card Number doesn't exist. Do you want to register it?"),
                           ui::vbYesNo, QStringLiteral("IMPORTANT")) != ui::vbYes)
                return;
            showCardMaster(number, QStringLiteral("1"));
        }
    });
}

void frmCashEntry::cmdCard_Click() {
    RegisterCard(QString());
}

void frmCashEntry::RegisterCard(const QString& number, const QString& cardTypeId) {
    showCardMaster(number, cardTypeId);
    cmdSearchCard_Click();
}

void frmCashEntry::showCardMaster(const QString& number, const QString& cardTypeId) {
    frmCardMaster& registration = frmCardMaster::instance();
    registration.PresetCardNum = number;
    registration.PresetCardTypeID = cardTypeId;
    ui::ShowModal(registration);
    if (!registration.SavedCard || !c_) return;
    const frmCardMaster::ShownCard& card = *registration.SavedCard;
    c_->txtKofnaCard->setText(card.number);
    c_->txtCardHolder->setText(card.holder);
    c_->lblCardTypeID->setText(card.cardTypeId);
    c_->lblCardType->setText(card.cardType);
}

bool frmCashEntry::findCard() {
    clsCardNumber card;
    card.ActiveConnection = &Db();
    if (!card.SearchCardType(vb::Trim(c_->txtKofnaCard->text())) || !c_) return false;
    c_->txtKofnaCard->setText(card.Code);
    c_->lblCardTypeID->setText(card.CardTypeID);
    c_->lblCardType->setText(card.CardTypeName);
    c_->txtCardHolder->setText(card.Description);
    applyCardRates();
    return true;
}

void frmCashEntry::applyCardRates() {
    const QString card = vb::Trim(c_->txtKofnaCard->text());
    const QString cardType = vb::Trim(c_->lblCardTypeID->text());
    for (assessment::AssessmentLine& l : lines_.lines())
        if (!l.code.isEmpty()) l.cardPercent = GetDiscountInfo(card, vb::Trim(l.code), cardType);
    grid().refresh();
    RecomputeDiscounts();
}

bool frmCashEntry::ValidateCardNumber() {
    isCardNumberValid = true;
    if (!c_) return isCardNumberValid;
    if (!assessment::ValidateCardNumber(Db(), vb::Trim(c_->txtKofnaCard->text()),
                                        vb::Trim(c_->lblCardTypeID->text()))) {
        ui::MsgBox(assessment::kCardNotRegistered, ui::vbCritical, QStringLiteral("IMPORTANT"));
        isCardNumberValid = false;
    }
    return isCardNumberValid;
}
