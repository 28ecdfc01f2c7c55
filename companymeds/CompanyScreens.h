#pragma once

// What the company-medicines library wires into the rest of the program.
namespace companymeds {

// Registers the screens the main window opens by name (ui::openScreen):
// "frmEntryMarkup" (in-patient) and "frmEntryOPMarkUp" (out-patient), shown
// modally, always empty; nothing is read back.  The program's entry point
// calls it once.
void registerScreens();

}  // namespace companymeds
