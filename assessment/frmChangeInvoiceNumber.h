#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

// "Change Slip Number": corrects the next number of the pre-numbered
// assessment series.  The number typed is read as "PH" and eight digits; a
// number that is no number, or that a saved assessment already carries, is
// refused; OK makes it the next number of the series.  Closed without OK it
// changes nothing.
class frmChangeInvoiceNumber : public ui::SingleForm<frmChangeInvoiceNumber> {
public:
    QString formName() const override { return QStringLiteral("frmChangeInvoiceNumber"); }

    // In: the number shown when the window opens.  Out: the number chosen
    // with OK (unchanged when the window was closed otherwise).
    QString SlipNumber;

    // The assessment screen's opener (F1): shows the window over `shown`
    // and answers the number to show afterwards.
    static QString Edit(const QString& shown);

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    // Checks and normalises the number typed; false (the pharmacist told,
    // the focus kept in the box) when it cannot be taken.
    bool txtCashNumber_Validate();
    void cmdOK_Click();

    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtCashNumber = nullptr;
    QPushButton* cmdOK = nullptr;
};
