/*
 * Carries a cash sale from the buyer's name into the entry grid and takes lines out of it again.
 * One event handler on the name box passes Enter and the loss of focus to their own methods.
 * Removing a line asks first, revokes a transcribed order in the database, and only then changes
 * the lines, the editor and the totals.
 */
#include "assessment/CashSaleForm.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/ControlEvents.h"
#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/EntryShellRules.h"

namespace assessment {

void CashSaleForm::useBuyerNameBox(QLineEdit* box) {
    selectAllOnFocus(box);
    controlevents::on(box, [this, box](QEvent* e) {
        if (e->type() == QEvent::KeyPress) {
            bool handled = false;
            txtPatName_KeyPress(box, static_cast<QKeyEvent*>(e), &handled);
            return handled;
        }
        // Leaving the box for another of the screen's controls, not for
        // another window.
        if (e->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason)
            txtPatName_LostFocus(box);
        return false;
    });
    controlevents::upperCaseTyping(box);
}

void CashSaleForm::txtPatName_KeyPress(QLineEdit*, QKeyEvent* event, bool* handled) {
    if (!controlevents::isEnter(event)) return;
    *handled = true;
    ui::FlexGrid* grid = this->grid().flexMSEntry();
    // The cell is chosen before the grid takes the focus, because the editor opens on the current
    // cell at that moment.
    grid->setCol(1);
    grid->setRow(1);
    // The grid opens the editor on the cell as it takes the focus.
    this->grid().marks.isEditOnFocus = true;
    grid->setFocus(Qt::OtherFocusReason);
}

void CashSaleForm::txtPatName_LostFocus(QLineEdit* box) {
    // A registered buyer's name comes from the patient search: the box is
    // shut and emptied for it, not left empty by the pharmacist.
    if (mdlMain::gClientName == QLatin1String("ZOKWEB") || !box->isEnabled()) return;
    // Only a wholly empty text is replaced; a name of blanks stays as typed.
    if (box->text().isEmpty()) box->setText(QStringLiteral("CASH"));
}

void CashSaleForm::cmdClearRow_Click() {
    if (!isLoaded()) return;
    posting::EntryGrid& g = grid();
    const int row = g.Row();
    if (!commandActs(lineAtHand(), posting::kEmptyLine)) return;
    const int answer =
        ui::MsgBox(posting::kClearLinePrompt, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    // The screen can be closed while the prompt is open, so it is tested again before the grid is
    // used.
    if (answer != ui::vbYes || !isLoaded()) return;
    if (isTransNote) {
        try {
            db::sourced(formName() + QStringLiteral(".cmdClearRow_Click"), [&] {
                // The request is looked up while the row still holds its line; after the removal
                // the same row number would mean the line that moved up.
                mdlMain::Db().call(QStringLiteral("Inventory.Drug_RevokTranscription"),
                                   {vb::Trim(transcriptionRequestOf(row)), mdlMain::gUser->EmployeeCode()});
            });
        } catch (const AppError& e) {
            ui::ReportError(e);
            return;
        }
    }
    g.lines().removeLine(row);
    g.refresh();
    shell().cmdClearRow->setEnabled(false);
    const int col = g.Col();
    if (col == 1 || col == 4) g.txtEntry()->setText(g.lines().cellText(row, col));
    const bool gridEnabled = g.flexMSEntry()->isEnabled();
    g.hideEditor(gridEnabled);
    if (gridEnabled) g.flexMSEntry()->setFocus(Qt::OtherFocusReason);
    RefreshTotals();
}

}  // namespace assessment
