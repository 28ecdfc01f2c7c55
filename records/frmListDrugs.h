#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

// "Drug Searcher": for client QJ, from which pharmacy the items of the next
// look-up come, the regular pharmacy ("20") or the special one ("109").
// The option array is "Option1(0)" and "Option1(1)".
class frmListDrugs : public ui::SingleForm<frmListDrugs> {
public:
    QString formName() const override { return QStringLiteral("frmListDrugs"); }

    // "20" or "109": the last confirmed choice; empty until the first.
    QString LocationID;
    // This showing was confirmed (OK, or a key typed on the options); Esc
    // and the close box leave it false.
    bool Confirmed = false;

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    bool Form_KeyDown(QKeyEvent* event) override;

private:
    void Command1_Click();

    QGroupBox* Frame2 = nullptr;
    QRadioButton* Option1[2] = {nullptr, nullptr};
    QPushButton* Command1 = nullptr;
};

namespace records {

// What the item look-ups do first: for client QJ the pharmacist chooses the
// pharmacy in frmListDrugs and the choice becomes the session's location
// (gLocationID) for this and every later look-up and posting until the next
// choice.  Other clients: nothing is shown and the location stays.  Esc or
// the close box cancel: the location stays as it was and the answer is
// false, on which the caller abandons its look-up.
bool ChooseDrugListLocation();

}  // namespace records
