#pragma once

// What the records library wires into the rest of the program.
namespace records {

// Lets the report window read what the records hold (the cash records'
// hospital header, the age and sex of the in-patient posted-medicines
// list).  The program's entry point calls it once.
void InstallReportHooks();

// Registers the screens of this library that other areas open by name
// (ui::openScreen): the posted-medicines lists "frmListPosted" and
// "frmListPostedOP" (property IDNum).  The program's entry point calls it
// once.
void registerScreens();

// Releases the session's shared records (gAssessInfo, gCashInfo,
// gMasterPatient, gDrugInfo, gDrugInfoCash); their next use creates them
// anew.
void ReleaseSharedRecords();

}  // namespace records
