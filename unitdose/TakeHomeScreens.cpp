#include "unitdose/TakeHomeScreens.h"

#include "platform/ui/Form.h"
#include "platform/ui/Screens.h"
#include "unitdose/frmCommEntryPres.h"

namespace takehome {

void registerScreens() {
    // The main window names the patient and the requesting station and
    // reloads its list unless the screen came back cancelled.
    ui::registerScreen(QStringLiteral("frmCommEntryPres"), [](const QVariantMap& properties, bool) {
        frmCommEntryPres& screen = frmCommEntryPres::instance();
        screen.isHomeMed = properties.value(QStringLiteral("isHomeMed"), true).toBool();
        screen.RequestedStationID = properties.value(QStringLiteral("RequestedStationID")).toString();
        screen.PatientID = properties.value(QStringLiteral("PatientID")).toString();
        ui::ShowModal(screen);
        return QVariantMap{{QStringLiteral("CancelledForm"), screen.CancelledForm}};
    });
}

}  // namespace takehome
