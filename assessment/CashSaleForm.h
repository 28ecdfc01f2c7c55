#pragma once

// The window side of the cash-sale family: what the counter-assessment
// screen and the cash screens of the transcription sales and replacements do
// alike on their entry grid and buyer-name box.  A cash screen derives from
// it as a charge screen derives from posting::EntryForm; the procedures
// without a widget are in CashSale.h.

#include <QString>

#include "core/ControlEvents.h"
#include "posting/EntryForm.h"

class QLineEdit;

namespace assessment {

class CashSaleForm : public posting::EntryForm {
public:
    // The screen works on a transcription note (set by the opener).
    bool isTransNote = false;
    // The reference number of the transcription note being sold.
    QString ReferenceNumber;

    // Removing the current line: after "Are you sure to delete the
    // request?" the lines below it move up and the last one empties; in
    // transcription mode the transcribed order of the line is revoked first
    // (a failure reports and leaves the line).  The totals follow
    // (RefreshTotals).
    void cmdClearRow_Click() override;

protected:
    using posting::EntryForm::EntryForm;

    // The buyer-name box of the screen: its text selected when it gets the
    // focus, typed letters in capitals, Enter to line 1, Code of the grid;
    // left empty it becomes "CASH" (client ZOKWEB keeps it empty).
    void useBuyerNameBox(QLineEdit* box);
    void txtPatName_KeyPress(QLineEdit* box, QKeyEvent* event, bool* handled);
    void txtPatName_LostFocus(QLineEdit* box);

    // The transcribed order a line was entered from; empty for none.
    virtual QString transcriptionRequestOf(int row) const { return QString(); }
};

using controlevents::selectAllOnFocus;

}  // namespace assessment
