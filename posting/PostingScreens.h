#pragma once

// What the manual-posting library wires into the rest of the program.
namespace posting {

// Registers the screens of this library that other areas open by name
// (ui::openScreen): the manual charge screens "frmEntry" (in-patient) and
// "frmEntryOP" (out-patient), shown modally with the property PatientID
// (empty from the main window's menus).  The program's entry point calls
// it once.
void registerScreens();

}  // namespace posting
