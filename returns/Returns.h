#pragma once

namespace returns {

// Registers the return screens the main window opens by name: "frmReturn"
// and "frmReturnOP", each with the property ReturnOrAdjustment (1 returns,
// 2 corrections); nothing is read back.
void registerScreens();

}  // namespace returns
