/*
 * Registers the two company-medicine screens by name, each with an opener that shows the form's
 * single instance modally, ignores its arguments and hands back an empty map.
 */
#include "companymeds/CompanyScreens.h"

#include "companymeds/frmEntryMarkup.h"
#include "companymeds/frmEntryOPMarkUp.h"
#include "platform/ui/Screens.h"

namespace companymeds {

namespace {

template <class Screen>
void registerCompanyScreen(const QString& name) {
    ui::registerScreen(name, [](const QVariantMap&, bool) {
        ui::ShowModal(Screen::instance());
        return QVariantMap{};
    });
}

}  // namespace

void registerScreens() {
    registerCompanyScreen<frmEntryMarkup>(QStringLiteral("frmEntryMarkup"));
    registerCompanyScreen<frmEntryOPMarkUp>(QStringLiteral("frmEntryOPMarkUp"));
}

}  // namespace companymeds
