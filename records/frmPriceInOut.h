#pragma once

#include <QString>

#include "platform/ui/Form.h"
#include "records/PictureButton.h"

class QLabel;
class QLineEdit;
class QFrame;

// The price override: replaces the unit price of one line when the hospital
// allows price changes.  The caller sets all five properties, shows the
// window, and reads back ItemPrice (the accepted unit price) and TotalAmount
// (that price times the quantity).  The window is left only with a valid
// price, or by its close box, which leaves the line as it was (ItemPrice
// becomes the line's current price NewItemPrice, TotalAmount stays the
// line's amount).
class frmPriceInOut : public ui::SingleForm<frmPriceInOut> {
public:
    QString formName() const override { return QStringLiteral("frmPriceInOut"); }

    // In: the price proposed (the line's current unit price).
    double NewItemPrice = 0;
    // In: the line's reference price, shown as the actual price.  Out: the
    // accepted unit price.
    double ItemPrice = 0;
    // The line's quantity.  Lines may carry fractions (2.5 bottles); the
    // amount is always the price times this quantity.
    double ItemQuantity = 0;
    QString ItemDesc;
    // In: the line's amount.  Out: the new unit price times the quantity.
    double TotalAmount = 0;

    // Whether the last showing was left by Proceed with a valid price; a
    // caller changes its line only then.
    bool Proceeded() const { return proceeded_; }

    // How a new price text is read: digits (grouped in threes by commas or
    // not) and one decimal point, above 0 and no more than money may be;
    // anything else is no price.
    static bool validPrice(const QString& text, double* value);

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool txtNewPrice_Validate();
    void refuse();
    void imgProceed_Click();

    bool proceeded_ = false;
    bool validating_ = false;
    QLabel* lblCaption = nullptr;
    QLabel* lblDesc = nullptr;
    QLabel* Label1[4] = {};
    QLabel* lblQuantity = nullptr;
    QLabel* lblOldPrice = nullptr;
    QLineEdit* txtNewPrice = nullptr;
    QLineEdit* txtTotalAmount = nullptr;
    QFrame* Shape1 = nullptr;
    records::PicturePair imgProceed;
};
