#pragma once

#include <QString>

#include "platform/ui/Form.h"
#include "records/PostedListScreen.h"

// "List of Posted Medicines ( IN-PATIENT )": every medicine line posted to
// one admission (issued, returned, adjusted) with the patient's header and
// the totals; the senior-citizen view and flag, the senior-citizen ID and
// booklet number, the patients-med tag, the reprint of the selected line's
// slip, and the prints of the list and of the drug profile.
//
// The opener sets IDNum (empty: the user types the number) and shows the
// window modally; nothing is read back.  Age and Sex keep the values of the
// last drug-profile print, which the report window prints on report 16.
class frmListPosted : public ui::SingleForm<frmListPosted> {
public:
    frmListPosted();
    QString formName() const override { return QStringLiteral("frmListPosted"); }

    QString IDNum;
    QString Age;
    QString Sex;

    // The reprints of the selected line's document: its charge slip, or
    // its credit memo (kind 1) or adjustment slip (any other kind).  They
    // read the find box, the header and the selected line of the window.
    void GetChargeRecords1(const QString& IdNum, const QString& RefNum);
    void GetCreditMemo(const QString& IdNum, const QString& RefNum, qint16 kind);

    // The window's list, for the procedures that work on it.
    records::PostedListScreen& screen() { return screen_; }

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override { screen_.controlsDestroyed(); }
    void Form_Load() override { screen_.load(IDNum); }
    void Form_Activate() override { screen_.activate(); }
    void Form_Unload(bool& cancel) override;
    bool Form_KeyDown(QKeyEvent* event) override { return screen_.keyDown(event); }

private:
    records::PostedListScreen screen_;
};
