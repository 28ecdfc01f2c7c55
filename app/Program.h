#pragma once

// The program as its entry point runs it, with the application object
// already made: wires start-up to the main window and the stored
// procedures, runs mdlMain's start-up and event loop, and returns the exit
// code (mdlMain::RunProgram).
int RunPharmacy();

// Registers the screens of every area, which the main window opens by name
// (RunPharmacy does it first; tests that open every screen do too).
void registerAllScreens();
