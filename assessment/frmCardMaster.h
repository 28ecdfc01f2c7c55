#pragma once

#include <QString>
#include <optional>

#include "platform/ui/Form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

// "CARD NUMBER REGISTRATION": registers a discount card (its number, the
// holder's names, its type and expiry) from the assessment screen.  The
// opener may hand over a number and a card type; after the window closes it
// reads the card saved, if any, and searches the card again.
class frmCardMaster : public ui::SingleForm<frmCardMaster> {
public:
    QString formName() const override { return QStringLiteral("frmCardMaster"); }

    // The number and card type the opener hands over for the next showing:
    // they stand in their boxes before the window looks the type up, so the
    // type's name shown is always that of the type saved.  Used once.
    QString PresetCardNum;
    QString PresetCardTypeID;

    // The last SaveCardDetails reached the database without an error.
    bool isSaved = false;

    // The card as the assessment screen shows it after a save.
    struct ShownCard {
        QString number;  // trimmed
        QString holder;  // "Last, First Middle" as typed
        QString cardTypeId;
        QString cardType;
    };
    // The card this showing saved; nothing when none was.
    std::optional<ShownCard> SavedCard;

    // Registers the card the boxes hold (or replaces the one registered
    // under that number and type); a failure is reported and isSaved
    // becomes false.
    void SaveCardDetails();

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;

private:
    void cmdSearchCardType_Click();
    void txtCardNum_Enter();
    void cmdClear_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    void setExpiryToday();

    QLineEdit* txtCardNum = nullptr;
    QLineEdit* txtLastName = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtMiddleName = nullptr;
    QLineEdit* txtCardTypeID = nullptr;
    QLineEdit* txtCardType = nullptr;
    QPushButton* cmdSearchCardType = nullptr;
    QDateEdit* dteExpiryDate = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdClose = nullptr;
};
