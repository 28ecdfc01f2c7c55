#include "employee/EmployeeScreens.h"

#include "employee/frmEmployee.h"
#include "platform/ui/Screens.h"

namespace employee {

void registerScreens() {
    // Opened with no property set; nothing is read back.
    ui::registerScreen(QStringLiteral("frmEmployee"), [](const QVariantMap&, bool) {
        ui::ShowModal(frmEmployee::instance());
        return QVariantMap{};
    });
}

}  // namespace employee
