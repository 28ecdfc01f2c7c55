// The screens that take back what a paid receipt sold, for the main window.

#include "cashsales/frmCashReplace.h"
#include "cashsales/frmPostedOR.h"
#include "cashsales/frmReturnCash.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Screens.h"

namespace cashsales {

void registerAdjustmentScreens() {
    ui::registerScreen(QStringLiteral("frmCashReplace"), [](const QVariantMap&, bool) {
        ui::ShowModal(frmCashReplace::instance());
        return QVariantMap{};
    });
    ui::registerScreen(QStringLiteral("frmReturnCash"), [](const QVariantMap&, bool) {
        ui::ShowModal(frmReturnCash::instance());
        return QVariantMap{};
    });
}

}  // namespace cashsales
