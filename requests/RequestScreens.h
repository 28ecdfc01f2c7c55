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

#include "requests/RequestPosting.h"

namespace requests {

// Called once as the program starts.
void registerScreens();

// A save's rules on the session (RequestPosting.h): the session's drug
// catalogue searched at the header's location (AppError when it is not
// connected), client XEF's per-user series of charge slips or else the
// dispensing series, with mdlMain's test of a number already used.
RequestSaveRules SessionRequestRules(const RequestSaveHeader& header);

}  // namespace requests
