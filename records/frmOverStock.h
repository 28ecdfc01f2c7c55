#pragma once

#include <QString>

#include "platform/ui/Form.h"
#include "records/PictureButton.h"

class QLabel;

// The stock prompt: the stock on hand does not cover the quantity just
// entered.  The pharmacist proceeds anyway, looks for a substitute drug, or
// cancels the entry, with the mouse or with the arrow keys and Enter.  The
// window only collects the answer; the charge screen decides what it does
// to its line (see records::CommitQuantity).
//
// The picture buttons are control arrays of two images each: "imgProceed(0)"
// the normal picture, "imgProceed(1)" the highlighted one.
class frmOverStock : public ui::SingleForm<frmOverStock> {
public:
    QString formName() const override { return QStringLiteral("frmOverStock"); }

    // The text of the chosen action, which the screens log with the line:
    // one text per action, by mouse or by keyboard alike, so the log counts
    // a proceed as one answer.
    QString LogChoice;
    // "1" proceed with the transaction, "2" find a substitute drug, "X"
    // cancel.  Both keep the last answer until a new one is given.
    QString Choice;

    // Moves the keyboard's choice up (true) or down, wrapping round.
    void UpDown(bool up);

    // The keyboard's choice: 1 proceed, 2 find substitute, 3 cancel (0 only
    // before the window has loaded).
    qint16 selection() const { return selection_; }

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    bool Form_KeyDown(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answer(const QString& choice, const QString& logChoice);
    void showMarked(int marked);  // 0 none, else the button

    qint16 selection_ = 0;
    bool answered_ = false;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    records::PicturePair imgProceed, imgFind, imgCancel;
};
