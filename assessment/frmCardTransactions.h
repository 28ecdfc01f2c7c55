#pragma once

#include "platform/ui/Form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

// "Card Transactions": asks for a discount card, a card type and a period,
// and shows the card-transactions report (report 59) for them.  The dialog
// stays open after the report, so another can follow.
class frmCardTransactions : public ui::SingleForm<frmCardTransactions> {
public:
    QString formName() const override { return QStringLiteral("frmCardTransactions"); }

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;

private:
    void cmdSearchCard_Click();
    void cmdSearchCardType_Click();
    void cmdGenerate_Click();
    void cmdClose_Click();

    QLineEdit* txtKofnaCard = nullptr;
    QPushButton* cmdSearchCard = nullptr;
    QLineEdit* txtCardHolder = nullptr;
    QLineEdit* txtCardTypeID = nullptr;
    QLineEdit* txtCardType = nullptr;
    QPushButton* cmdSearchCardType = nullptr;
    QDateEdit* dpStartDate = nullptr;
    QDateEdit* dpEndDate = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdClose = nullptr;
};
