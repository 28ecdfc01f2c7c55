#pragma once

#include <QString>

#include "platform/ui/Form.h"
#include "records/PictureButton.h"

class QLabel;

// The large-line confirmation: a line of more than 100 units or more than
// 5000.00 is suspended until the pharmacist confirms its drug, quantity,
// unit price and total.  Yes answers 1, No (or Esc, or the close box) 2.
//
// The keyboard answers too: Y (or Alt+Y) Yes, N (or Alt+N) No; the arrows
// and Tab mark the other answer, and Enter or Space give the marked one.
// No is marked when the window opens, so an Enter pressed by habit never
// lets a suspended line through.
//
// The labels are the array "lblLabel(0)" .. "lblLabel(6)"; the picture
// buttons "imgYes(0)"/"imgYes(1)" and "imgNo(0)"/"imgNo(1)".
class frmOverQty : public ui::SingleForm<frmOverQty> {
public:
    QString formName() const override { return QStringLiteral("frmOverQty"); }

    // 1 the entries are correct, 2 they are not.  Keeps the last answer.
    qint16 Choice = 0;
    // The line, set by the caller before each showing.
    QString DrugName;
    double Quantity = 0;
    double UnitPrice = 0;

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    bool Form_KeyDown(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answer(qint16 choice);
    // Shows the answer `marked` (1 Yes, 2 No, 0 none) highlighted.
    void showMarked(int marked);

    bool answered_ = false;
    // The answer the keyboard marked: 1 Yes, 2 No.
    qint16 selection_ = 2;
    QLabel* lblLabel[7] = {};
    records::PicturePair imgYes, imgNo;
};
