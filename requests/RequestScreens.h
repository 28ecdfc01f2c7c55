#pragma once

// The request screens as the main window opens them, by name
// (platform/ui/Screens.h):
//   "frmCommEntry"    properties RequestedStationID, PatientID (the admission)
//   "frmCommEntryOP"  properties StationName, RequestedStationID, PatientID
//                     (the visit)
// Each sets the screen's properties in that order, shows it modally and
// answers {"CancelledForm": the screen's CancelledForm} once it has closed.
// The main window checks the admission's bill and shows the hourglass
// first; the screen's activation puts the arrow back.

namespace requests {

// Called once as the program starts.
void registerScreens();

}  // namespace requests
