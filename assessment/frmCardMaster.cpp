/*
 * Runs the dialog in which a card is registered or changed: number, holder's name, card type and
 * expiry date. Form_Load takes over the number and type preset for it, Enter in the number box
 * fills the form from a card on record, and saving checks the entries before writing them. The
 * outcome is left in isSaved and SavedCard, which outlast the controls. The control pointers are
 * valid only between createControls and controlsDestroyed, so code that may run after the window
 * is gone has to test them first.
 */
#include "assessment/frmCardMaster.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ControlEvents.h"
#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MsgBox.h"
#include "cards/CardRecords.h"
#include "cards/modLookup.h"

using mdlMain::Db;

namespace {

const QString kImportant = QStringLiteral("IMPORTANT");

QLabel* caption(QWidget* parent, const QString& name, const QString& text, int left, int top) {
    auto* l = ui::makeControl<QLabel>(parent, name, left, top, 1300, 255);
    l->setText(text);
    return l;
}

}  // namespace

void frmCardMaster::createControls(QWidget* w) {
    w->setWindowTitle(QStringLiteral("CARD NUMBER REGISTRATION"));
    // CustomizeWindowHint drops the default title bar buttons, so the window gets a title and a
    // close button but nothing to minimise or maximise it.
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(6600), ui::twips(3840));

    auto box = [w](const QString& name, int left, int top, int width) {
        return ui::makeControl<QLineEdit>(w, name, left, top, width, 315);
    };
    caption(w, QStringLiteral("lblCardNum"), QStringLiteral("CARD NUMBER"), 120, 165);
    txtCardNum = box(QStringLiteral("txtCardNum"), 1500, 120, 2400);
    txtCardNum->setMaxLength(20);
    caption(w, QStringLiteral("lblLastName"), QStringLiteral("LastName"), 120, 645);
    txtLastName = box(QStringLiteral("txtLastName"), 1500, 600, 4920);
    caption(w, QStringLiteral("lblFirstName"), QStringLiteral("FirstName"), 120, 1035);
    txtFirstName = box(QStringLiteral("txtFirstName"), 1500, 990, 4920);
    caption(w, QStringLiteral("lblMiddleName"), QStringLiteral("MiddleName"), 120, 1425);
    txtMiddleName = box(QStringLiteral("txtMiddleName"), 1500, 1380, 4920);
    for (QLineEdit* e : {txtLastName, txtFirstName, txtMiddleName}) {
        // The limit also cuts text set from code, not just typing.
        e->setMaxLength(50);
        controlevents::upperCaseTyping(e);
    }
    caption(w, QStringLiteral("lblCardType"), QStringLiteral("Card Type"), 120, 1905);
    txtCardTypeID = box(QStringLiteral("txtCardTypeID"), 1500, 1860, 720);
    cmdSearchCardType =
        ui::makeControl<QPushButton>(w, QStringLiteral("cmdSearchCardType"), 2250, 1860, 345, 315);
    cmdSearchCardType->setText(QStringLiteral("..."));
    txtCardType = box(QStringLiteral("txtCardType"), 2640, 1860, 3780);
    // Read-only, so a name can only come from the look-up or from a loaded card; cmdSave_Click
    // relies on this when it tests the name.
    txtCardType->setReadOnly(true);
    caption(w, QStringLiteral("lblExpiryDate"), QStringLiteral("Expiry Date"), 120, 2385);
    dteExpiryDate = ui::makeDateBox(w, QStringLiteral("dteExpiryDate"), 1500, 2340, 1800, 315);

    cmdSave = ui::makeControl<QPushButton>(w, QStringLiteral("cmdSave"), 2100, 3060, 1335, 420);
    cmdSave->setText(QStringLiteral("SAVE"));
    cmdClear = ui::makeControl<QPushButton>(w, QStringLiteral("cmdClear"), 3540, 3060, 1335, 420);
    cmdClear->setText(QStringLiteral("CLEAR"));
    cmdClose = ui::makeControl<QPushButton>(w, QStringLiteral("cmdClose"), 4980, 3060, 1335, 420);
    cmdClose->setText(QStringLiteral("CLOSE"));
    // In a dialog Qt lets Enter press an auto-default button. Without this, Enter in a text box
    // could set off a button such as the search or SAVE.
    for (QPushButton* b : {cmdSearchCardType, cmdSave, cmdClear, cmdClose}) b->setAutoDefault(false);

    // Only Enter is reported as handled; other keys answer false so that they still reach the box
    // as typing.
    controlevents::onKeyDown(txtCardNum, [this](QKeyEvent* e) {
        if (!controlevents::isEnter(e)) return false;
        txtCardNum_Enter();
        return true;
    });
    controlevents::onKeyDown(txtCardTypeID, [this](QKeyEvent* e) {
        if (!controlevents::isEnter(e)) return false;
        cmdSearchCardType_Click();
        return true;
    });
    // A type typed by hand has no name until it is looked up, so a card is
    // never saved under one type while the name of another is shown.
    QObject::connect(txtCardTypeID, &QLineEdit::textEdited, w, [this] { txtCardType->clear(); });
    QObject::connect(cmdSearchCardType, &QPushButton::clicked, w, [this] { cmdSearchCardType_Click(); });
    QObject::connect(cmdSave, &QPushButton::clicked, w, [this] { cmdSave_Click(); });
    QObject::connect(cmdClear, &QPushButton::clicked, w, [this] { cmdClear_Click(); });
    QObject::connect(cmdClose, &QPushButton::clicked, w, [this] { cmdClose_Click(); });
}

// The null pointers are what the tests in cmdSearchCardType_Click and SaveCardDetails look for
// once the window is gone.
void frmCardMaster::controlsDestroyed() {
    txtCardNum = txtLastName = txtFirstName = txtMiddleName = txtCardTypeID = txtCardType = nullptr;
    cmdSearchCardType = cmdSave = cmdClear = cmdClose = nullptr;
    dteExpiryDate = nullptr;
}

// Clears the outcome of an earlier opening first, so a form closed without saving leaves isSaved
// false and SavedCard empty.
void frmCardMaster::Form_Load() {
    isSaved = false;
    SavedCard.reset();
    setExpiryToday();
    txtCardNum->setText(PresetCardNum);
    txtCardTypeID->setText(PresetCardTypeID);
    // The presets serve one opening only; kept, they would turn up again the next time the form is
    // opened.
    PresetCardNum.clear();
    PresetCardTypeID.clear();
    // Looks up the preset type so that its name is filled in as well, without which saving is
    // refused.
    cmdSearchCardType_Click();
    // The form may have been unloaded by the time the look-up returns, and the focus line below
    // would then use null pointers.
    if (!isLoaded()) return;
    (txtCardNum->text().isEmpty() ? txtCardNum : txtLastName)->setFocus(Qt::OtherFocusReason);
}

// The date comes from the database server, so a wrong clock on the workstation doesn't matter.
void frmCardMaster::setExpiryToday() {
    dteExpiryDate->setDate(Db().serverNow().date());
}

void frmCardMaster::cmdSearchCardType_Click() {
    if (txtCardTypeID) modLookup::LookUpCardType(txtCardTypeID, txtCardType);
}

// Loads the card of the number typed. When the read fails the form stays as it was, and the error
// is reported.
void frmCardMaster::txtCardNum_Enter() {
    std::optional<assessment::CardMasterRow> card;
    try {
        card = db::sourced(QStringLiteral("frmCardMaster.txtCardNum_KeyPress"),
                           [this] { return assessment::LoadCardMaster(Db(), vb::Trim(txtCardNum->text())); });
    } catch (const AppError& e) {
        ui::ReportError(e);
        return;
    }
    if (!card) {
        // The number is left out of the clearing on purpose: an unknown number is taken as a new
        // card, and the user goes on to fill in the rest.
        for (QLineEdit* e : {txtLastName, txtFirstName, txtMiddleName, txtCardTypeID, txtCardType})
            e->clear();
        setExpiryToday();
        return;
    }
    txtCardNum->setText(card->cardNum);
    txtLastName->setText(card->lastName);
    txtFirstName->setText(card->firstName);
    txtMiddleName->setText(card->middleName);
    txtCardTypeID->setText(card->cardTypeId);
    txtCardType->setText(card->cardType);
    // A card without a valid expiry date shows today's instead of keeping the date of the card
    // shown before.
    if (card->expiryDate.isValid())
        dteExpiryDate->setDate(card->expiryDate);
    else
        setExpiryToday();
}

// Empties the number as well, unlike the unknown-number case, and leaves isSaved and SavedCard
// alone.
void frmCardMaster::cmdClear_Click() {
    for (QLineEdit* e : {txtCardNum, txtLastName, txtFirstName, txtMiddleName, txtCardTypeID, txtCardType})
        e->clear();
    setExpiryToday();
}

// Checks number, name and type in that order and stops at the first one lacking, with the form
// still open and its entries kept. The middle name may be empty.
void frmCardMaster::cmdSave_Click() {
    const auto refuse = [](const QString& message) { ui::MsgBox(message, ui::vbCritical, kImportant); };
    if (vb::Trim(txtCardNum->text()).isEmpty()) {
        refuse(QStringLiteral("Please enter Card Number."));
        return;
    }
    if (txtLastName->text().isEmpty() || txtFirstName->text().isEmpty()) {
        refuse(QStringLiteral("Please check Cardholder's Name. Supply all needed information."));
        return;
    }
    // Tests the name and not the type's ID: typing an ID by hand clears the name, so an ID that
    // was never looked up is refused here.
    if (txtCardType->text().isEmpty()) {
        refuse(QStringLiteral("Please select card type."));
        return;
    }
    SaveCardDetails();
    if (isSaved) {
        // Copied before Unload, while the text boxes still exist. The holder's name is put
        // together as "LAST, FIRST MIDDLE".
        SavedCard = ShownCard{vb::Trim(txtCardNum->text()),
                              txtLastName->text() + QStringLiteral(", ") + txtFirstName->text() +
                                  QLatin1Char(' ') + txtMiddleName->text(),
                              txtCardTypeID->text(), txtCardType->text()};
        ui::MsgBox(QStringLiteral("Data successfully saved."), ui::vbInformation, QStringLiteral("Message"));
    }
    // Reached after a failed save too, so isSaved and not the closing of the form tells whether
    // the card was written.
    Unload();
}

// Sets isSaved to true beforehand and takes it back when the write throws an AppError. Called
// without controls it returns at once and leaves isSaved unchanged.
void frmCardMaster::SaveCardDetails() {
    if (!txtCardNum) return;
    isSaved = true;
    assessment::CardMasterRow card;
    card.cardNum = txtCardNum->text();
    card.lastName = txtLastName->text();
    card.firstName = txtFirstName->text();
    card.middleName = txtMiddleName->text();
    card.cardTypeId = txtCardTypeID->text();
    card.expiryDate = dteExpiryDate->date();
    try {
        assessment::SaveCardMaster(Db(), card);
    } catch (const AppError& e) {
        isSaved = false;
        ui::MsgBox(e.description(), ui::vbOKOnly, QStringLiteral("Message"));
    }
}

void frmCardMaster::cmdClose_Click() {
    Unload();
}
