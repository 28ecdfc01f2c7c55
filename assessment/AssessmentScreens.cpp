#include "assessment/AssessmentScreens.h"

#include "assessment/frmCashEntry.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screens.h"

namespace assessment {

void registerScreens() {
    // The opener says whether the assessment is of a transcription note;
    // the main window's own command never is.
    ui::registerScreen(QStringLiteral("frmCashEntry"), [](const QVariantMap& properties, bool) {
        frmCashEntry& screen = frmCashEntry::instance();
        screen.isTransNote = properties.value(QStringLiteral("isTransNote")).toBool();
        ui::ShowModal(screen);
        return QVariantMap{};
    });
}

}  // namespace assessment
