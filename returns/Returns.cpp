#include "returns/Returns.h"

#include <QVariantMap>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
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
    DrugRecord& drug = mdlMain::Library(mdlMain::gDrug, "DrugCatalogLib.DrugCatalog").Drug;
    IssuedStock& issued = mdlMain::Library(mdlMain::gIssuedMeds, "IssuedStockLib.IssuedStock");
    ReturnSaveRules rules;
    rules.holdsItem = [&drug](const QString& code, const QString& location) {
        return drug.SearchDrug(code, location);
    };
    rules.holdReturnable = [&issued](const QString& patientId, const QString& chargeSlip,
                                     const QString& code) {
        return issued.HoldReturnable(patientId, chargeSlip, code);
    };
    rules.holdAllReturnable = [&issued](const QString& patientId,
                                        const QList<QPair<QString, QString>>& slipItems) {
        return issued.HoldAllReturnable(patientId, slipItems);
    };
    rules.takeNumber = [](bool creditMemo) {
        return mdlMain::TakeCreditMemoNumber(creditMemo ? DocumentCounters::creditMemoCounter()
                                                        : DocumentCounters::adjustmentSlipCounter());
    };
    rules.isDischarged = mdlMain::IsDischarged;
    rules.isIPChargeAllowed = mdlMain::IsIPChargeAllowed;
    rules.hasOPLateCharges = mdlMain::HasOPLateCharges;
    return rules;
}

}  // namespace returns
