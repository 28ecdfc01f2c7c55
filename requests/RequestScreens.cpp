#include "requests/RequestScreens.h"

#include <QApplication>

#include "platform/ui/Form.h"
#include "requests/frmCommEntry.h"
#include "requests/frmCommEntryOP.h"

namespace requests {

namespace {

// The hourglass from the opening until the screen is activated (which puts
// the arrow back) or, if it never is, until the screen has closed.
template <class Screen>
bool showRequestScreen(Screen& screen) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui::ShowModal(screen);
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return screen.CancelledForm;
}

}  // namespace

bool OpenCommEntry(const QString& requestedStationId, const QString& admissionNumber) {
    frmCommEntry& screen = frmCommEntry::instance();
    screen.RequestedStationID = requestedStationId;
    screen.PatientID = admissionNumber;
    return showRequestScreen(screen);
}

bool OpenCommEntryOP(const QString& stationName, const QString& requestedStationId,
                     const QString& visitNumber) {
    frmCommEntryOP& screen = frmCommEntryOP::instance();
    screen.StationName = stationName;
    screen.RequestedStationID = requestedStationId;
    screen.PatientID = visitNumber;
    return showRequestScreen(screen);
}

}  // namespace requests
