#pragma once

namespace employee {

// Registers the employee medicines screen with the screen registry
// (platform/ui/Screens.h), for the main window's "Employee's Medicines".
void registerScreens();

}  // namespace employee
