#pragma once

namespace assessment {

// Makes the counter-assessment screen ("frmCashEntry") openable by name
// from the main window; called once as the program starts.
void registerScreens();

}  // namespace assessment
