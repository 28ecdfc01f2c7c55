#pragma once

#include <QString>

#include "platform/ui/Form.h"
#include "records/PostedListScreen.h"

// "List of Posted Medicines ( OUT-PATIENT )": the list of frmListPosted for
// one out-patient visit; employees' medicines, charged to an out-patient
// record, are listed here too.  Header, posted lines and totals, the
// senior-citizen view and flag, the senior-citizen ID and booklet number,
// the reprint of the selected line's slip and the print of the list.
//
// The opener sets IDNum (empty: the user types the number) and shows the
// window modally; nothing is read back.
class frmListPostedOP : public ui::SingleForm<frmListPostedOP> {
public:
    frmListPostedOP();
    QString formName() const override { return QStringLiteral("frmListPostedOP"); }

    QString IDNum;

    // The reprints of the selected line's document: its charge slip, or
    // its credit memo (kind 1) or adjustment slip (any other kind).
    void GetChargeRecords(const QString& IdNum, const QString& RefNum);
    void GetCreditMemo(const QString& IdNum, const QString& RefNum, qint16 kind);

    records::PostedListScreen& screen() { return screen_; }

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override { screen_.controlsDestroyed(); }
    void Form_Load() override { screen_.load(IDNum); }
    void Form_Unload(bool& cancel) override;
    bool Form_KeyDown(QKeyEvent* event) override { return screen_.keyDown(event); }

private:
    records::PostedListScreen screen_;
};
