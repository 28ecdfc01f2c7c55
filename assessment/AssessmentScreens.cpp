#include "assessment/AssessmentScreens.h"

#include "assessment/frmCardTransactions.h"
#include "assessment/frmCashEntry.h"
#include "assessment/frmChangeInvoiceNumber.h"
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
    // The report menu's dialog; it hands nothing back.
    ui::registerScreen(QStringLiteral("frmCardTransactions"), [](const QVariantMap&, bool) {
        ui::ShowModal(frmCardTransactions::instance());
        return QVariantMap{};
    });
    // F1 on the assessment screen, where numbers are typed by hand.
    frmCashEntry::setNumberEditor(&frmChangeInvoiceNumber::Edit);
}

}  // namespace assessment
