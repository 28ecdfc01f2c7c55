#include "requests/RequestScreens.h"

#include <QVariantMap>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainShift.h"
#include "platform/libraries/DocumentCounters.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screens.h"
#include "posting/CatalogueSearch.h"
#include "requests/frmCommEntry.h"
#include "requests/frmCommEntryOP.h"

namespace requests {

namespace {

QString property(const QVariantMap& properties, const char* name) {
    return properties.value(QLatin1String(name)).toString();
}

template <class Screen>
QVariantMap showRequestScreen(Screen& screen) {
    ui::ShowModal(screen);
    return {{QStringLiteral("CancelledForm"), screen.CancelledForm}};
}

}  // namespace

void registerScreens() {
    ui::registerScreen(QStringLiteral("frmCommEntry"), [](const QVariantMap& p, bool) {
        frmCommEntry& screen = frmCommEntry::instance();
        screen.RequestedStationID = property(p, "RequestedStationID");
        screen.PatientID = property(p, "PatientID");
        return showRequestScreen(screen);
    });
    ui::registerScreen(QStringLiteral("frmCommEntryOP"), [](const QVariantMap& p, bool) {
        frmCommEntryOP& screen = frmCommEntryOP::instance();
        screen.StationName = property(p, "StationName");
        screen.RequestedStationID = property(p, "RequestedStationID");
        screen.PatientID = property(p, "PatientID");
        return showRequestScreen(screen);
    });
}

RequestSaveRules SessionRequestRules(const RequestSaveHeader& header) {
    DrugRecord& drug = mdlMain::Library(mdlMain::gDrug, "DrugCatalogLib.DrugCatalog").Drug;
    RequestSaveRules rules;
    rules.findPrices = posting::CatalogueSearch(drug, header.locationId);
    rules.counter = header.clientName == QLatin1String("XEF")
                        ? mdlMain::XEFChargeSlipCounter()
                        : DocumentCounters::dispensingChargeSlipCounter();
    rules.isUsed = mdlMain::IsChargeSlipUsed;
    rules.revokeRequest = [&drug](const QString& requestNumber) { drug.RevokePendingRequest(requestNumber); };
    return rules;
}

}  // namespace requests
