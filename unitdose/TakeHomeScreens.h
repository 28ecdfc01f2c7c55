#pragma once

namespace takehome {

// Makes the take-home screen ("frmCommEntryPres") openable by name from the
// main window's take-home lists; called once as the program starts.
void registerScreens();

}  // namespace takehome
