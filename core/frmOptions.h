#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

// "Options": the workstation's two local options kept by the options object
// (gOptions): the refresh time of the communication-file list in minutes and
// the senior-citizen discount percentage.  The discount box takes what every
// per cent box takes (digits and one decimal point, typed or pasted).  OK
// refuses a discount that is not a per cent from none to 100, naming it, and
// the dialog stays; otherwise it saves both (the discount rounded to a whole
// number) and closes.  Esc closes without saving.
class frmOptions : public ui::SingleForm<frmOptions> {
public:
    QString formName() const override { return QStringLiteral("frmOptions"); }

    // The value the refresh box stands for: its leading number (0 when the text does
    // not begin with one) rounded to a whole number, halves to the even
    // neighbour.  Throws AppError (overflow) beyond the 16-bit range, which
    // the options object cannot keep.
    static qint16 BoxValue(const QString& text);

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    bool Form_KeyDown(QKeyEvent* event) override;

private:
    void cmdOK_Click();

    QLineEdit* txtRefreshRate = nullptr;
    QLineEdit* txtSCDiscount = nullptr;
    QPushButton* cmdOK = nullptr;
};
