// Transcription-note mode: an opener that sets isTransNote has the screen
// sell the orders a ward transcribed for the patient picked in the
// transcription-notes window, entered into the grid as if typed.

#include <QCheckBox>
#include <QLineEdit>

#include "assessment/frmCashEntry.h"
#include "core/mdlMain.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "records/frmTranscription.h"

using namespace mdlMain;

void frmCashEntry::Form_Activate() {
    if (!isTransNote || !c_) return;
    // The note is entered once per opening: the prompts its lines raise
    // activate the screen again when they close, and a second pass would
    // offer every item once more as a duplicate.
    if (transNoteEntered_) return;
    transNoteEntered_ = true;
    const frmTranscription& notes = frmTranscription::instance();
    const QString patient = notes.IDNum;
    // Only an admission number (in-patients) is sold from a note.
    if (!vb::IsNumeric(patient)) return;
    setChecked(c_->chkInPatient, true);
    if (!c_) return;
    c_->txtIdNumber->setText(patient);
    cmdIdnum_Click();
    if (c_) DisplayTranscriptionRequest(patient, notes.RoomID);
}

void frmCashEntry::DisplayTranscriptionRequest(const QString& patientId, const QString& roomId) {
    reported("DisplayTranscriptionRequest", [&] {
        db::Recordset rs = Db().call(QStringLiteral("Inventory..Drug_ListTranscription"),
                                     {patientId, roomId, QStringLiteral("PH")});
        if (rs.eof()) return;
        ReferenceNumber = rs.text(QStringLiteral("RefNumber"));
        for (int row = 1; !rs.eof() && c_ && row <= lines_.lineCount(); rs.moveNext(), ++row) {
            enterAsTyped(row, assessment::col::Code, rs.text(QStringLiteral("Generic Code")));
            if (!c_) return;
            enterAsTyped(row, assessment::col::Quantity, rs.text(QStringLiteral("Quantity")));
            if (!c_) return;
            lines_.line(row).requestNum = rs.text(QStringLiteral("RequestNum"));
            grid().refresh();
        }
    });
}

void frmCashEntry::enterAsTyped(int row, int col, const QString& text) {
    ui::FlexGrid* flex = grid().flexMSEntry();
    flex->setRow(row);
    flex->setCol(col);
    grid().txtEntry()->setText(text);
    txtEntry_DblClick();
}
