#pragma once

#include "returns/ReturnPosting.h"

namespace returns {

// Registers the return screens the main window opens by name: "frmReturn"
// and "frmReturnOP", each with the property ReturnOrAdjustment (1 returns,
// 2 corrections); nothing is read back.
void registerScreens();

// The save's rules on the session: the drug catalogue and the issued stock
// (AppError when either is not connected), the document series, the
// billing checks of mdlMain and its print staging, each on the save's
// connection.
ReturnSaveRules SessionReturnRules();

}  // namespace returns
