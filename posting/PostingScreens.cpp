#include "posting/PostingScreens.h"

#include "platform/ui/Screens.h"
#include "posting/frmEntry.h"
#include "posting/frmEntryOP.h"

namespace posting {

namespace {

// A manual charge screen: the patient the opener hands over (none from the
// menus, which leaves the number box for the pharmacist), shown modally;
// nothing is read back.
template <class Screen>
void registerChargeScreen(const QString& name) {
    ui::registerScreen(name, [](const QVariantMap& properties, bool) {
        Screen& screen = Screen::instance();
        screen.PatientID = properties.value(QStringLiteral("PatientID")).toString();
        ui::ShowModal(screen);
        return QVariantMap{};
    });
}

}  // namespace

void registerScreens() {
    registerChargeScreen<frmEntry>(QStringLiteral("frmEntry"));
    registerChargeScreen<frmEntryOP>(QStringLiteral("frmEntryOP"));
}

}  // namespace posting
