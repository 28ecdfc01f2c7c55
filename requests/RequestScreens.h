#pragma once

// How the main window opens the request screens for the selected patient of
// its list: the screen's properties set in the order the screens expect,
// the hourglass while it loads, the modal showing, and CancelledForm read
// back once it has closed.

#include <QString>

namespace requests {

// The in-patient request screen (frmCommEntry) for an admission's requests
// from the station; the admission's bill is the caller's to check first.
// Answers the screen's CancelledForm.
bool OpenCommEntry(const QString& requestedStationId, const QString& admissionNumber);
// The out-patient request screen (frmCommEntryOP) for a visit's requests
// from the station; answers the screen's CancelledForm.
bool OpenCommEntryOP(const QString& stationName, const QString& requestedStationId,
                     const QString& visitNumber);

}  // namespace requests
