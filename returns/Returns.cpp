/*
 * Ties the return screens and their posting to the rest of the program. Each screen is registered
 * under a name with a function that sets its mode and shows it, and the session's libraries and
 * procedures are packed into one ReturnSaveRules, so that the posting code calls them without
 * knowing them.
 */
#include "returns/Returns.h"

#include <QVariantMap>

#include "core/PrintStaging.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/db/Save.h"
#include "platform/libraries/DocumentCounters.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/IssuedStock.h"
#include "platform/ui/Screens.h"
#include "returns/frmReturn.h"
#include "returns/frmReturnOP.h"

namespace returns {

namespace {

template <class Screen>
void registerReturnScreen(const QString& name) {
    ui::registerScreen(name, [](const QVariantMap& properties, bool) {
        Screen& screen = Screen::instance();
        // Set before every showing, because the single instance would otherwise keep the mode of
        // the last one. A missing property means 1, the credit memo; a value that is no number
        // becomes 0 and so an adjustment slip.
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

ReturnSaveRules SessionReturnRules() {
    // Both libraries connected, as the screens need them.
    mdlMain::Library(mdlMain::gDrug, "DrugCatalogLib.DrugCatalog");
    mdlMain::Library(mdlMain::gIssuedMeds, "IssuedStockLib.IssuedStock");
    ReturnSaveRules rules;
    rules.itemsAt = [](db::Save& save, const QStringList& codes, const QString& location) {
        return DrugRecord::ItemsAt(save, codes, location);
    };
    rules.readLeft = &IssuedStock::ReadReturnable;
    rules.leftNow = &IssuedStock::ReturnableNow;
    rules.checkLeft = &IssuedStock::CheckReturnable;
    // Chosen when a save asks, so one set of rules serves both kinds of document.
    rules.counter = [](bool creditMemo) {
        return creditMemo ? DocumentCounters::creditMemoCounter() : DocumentCounters::adjustmentSlipCounter();
    };
    rules.isDischarged = [](db::Save& save, const QString& admission) {
        return mdlMain::IsDischarged(save, admission);
    };
    rules.isIPChargeAllowed = [](db::Save& save, const QString& admission) {
        return mdlMain::IsIPChargeAllowed(save, admission);
    };
    rules.hasOPLateCharges = [](db::Save& save, const QString& visit) {
        return mdlMain::HasOPLateCharges(save, visit);
    };
    rules.eraseStaged = [](db::Connection& c, const QString& user, const QString& patient,
                           const QString& number) { mdlMain::EraseCM(c, user, patient, number); };
    // None of the functions captures anything, so the rules can be copied and kept.
    return rules;
}

}  // namespace returns
