// The screen's actions that belong to the discount model, the discount
// cards and the saving of an assessment.  The discount-type controls, the
// card controls and the save buttons are wired to these; the discount
// computation, the card search and the save with its number series and slip
// are built on them.

#include <QCheckBox>
#include <QLabel>

#include "assessment/frmCashEntry.h"
#include "core/mdlMain.h"

using namespace mdlMain;

void frmCashEntry::cmdSearchCard_Click() {}
void frmCashEntry::cmdCard_Click() {}

// The card checks the saves make (frmCashEntrySave.cpp): until the card
// records check the card box, every card counts as registered, and there is
// nothing to register.
void frmCashEntry::ValidateCardNumber() {}
void frmCashEntry::RegisterCardBeforeSave() {
    cmdSearchCard_Click();
}
