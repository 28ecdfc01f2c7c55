#include "returns/Returns.h"

#include <QVariantMap>

#include "platform/ui/Screens.h"
#include "returns/frmReturn.h"
#include "returns/frmReturnOP.h"

namespace returns {

namespace {

template <class Screen>
void registerReturnScreen(const QString& name) {
    ui::registerScreen(name, [](const QVariantMap& properties, bool) {
        Screen& screen = Screen::instance();
        screen.ReturnOrAdjustment = qint16(properties.value(QStringLiteral("ReturnOrAdjustment"), 1).toInt());
        ui::ShowModal(screen);
        return QVariantMap{};
    });
}

}  // namespace

void registerScreens() {
    registerReturnScreen<frmReturn>(QStringLiteral("frmReturn"));
    registerReturnScreen<frmReturnOP>(QStringLiteral("frmReturnOP"));
}

}  // namespace returns
