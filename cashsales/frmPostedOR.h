#pragma once

// "Posted Medicines": the lines of one official receipt, with what may
// still come back of each (Balance), from which the cash credit advice
// takes one line.  The opener sets ORNum, shows the picker modally and,
// when ItemID is not empty afterwards, reads the chosen line.  A receipt
// whose lines add up to nothing gives no line.

#include <QString>

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace ui {
class FlexGrid;
}

class frmPostedOR : public ui::SingleForm<frmPostedOR> {
public:
    QString formName() const override { return QStringLiteral("frmPostedOR"); }

    // What the receipt's lines stand at now, "###0.00": their amounts less
    // what came back of them (the look-up's Standing).
    QString TotalCharges() const;

    // In: the receipt; out: the chosen line's receipt reference.
    QString ORNum;
    // Out: the chosen line; ItemID is empty when nothing was chosen (the
    // picker closed by Close or by its close box).
    QString ItemID;
    double Quantity = 0;  // as sold, unrounded
    double UnitPrice = 0;
    double Amount = 0;
    QString Description;
    QString TransDate;
    QString Balance;  // the cell's text, untrimmed
    // The sold line chosen (the hidden ninth column), or the line a
    // replacement gave under the receipt (the procedure's tenth field).
    qint64 LineID = 0;
    qint64 GivenLineID = 0;

    void cmdSelect_Click();
    void cmdCancel_Click();
    void flexORDetails_DblClick();

    ui::FlexGrid* flexORDetails() const { return flexORDetails_; }
    QLabel* lblTotal() const { return lblTotal_; }
    QPushButton* cmdSelect() const { return cmdSelect_; }

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;

private:
    void clearChoice();
    // A figure of a listed line as the receipt holds it (the grid shows it
    // rounded to the cent); row is the grid's.
    double lineFigure(int row, int col) const;

    bool chosen_ = false;
    db::Recordset lines_;
    QGroupBox* fraInvoiceDetails_ = nullptr;
    ui::FlexGrid* flexORDetails_ = nullptr;
    QPushButton* cmdSelect_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QLabel* lblTotal_ = nullptr;
};
