/*
 * Ties the request logic to the running session. It registers the two request screens by name,
 * gathers what a save needs from the drug library and the number series, and builds the grid lines
 * from the list of open requests. Loading and saving work on the session's one drug record, whose
 * searches leave what they found in its own fields, so each result is read before the next search.
 */
#include "requests/RequestScreens.h"

#include <QVariantMap>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainShift.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DocumentCounters.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screens.h"
#include "posting/CatalogueSearch.h"
#include "requests/RequestMarks.h"
#include "requests/frmCommEntry.h"
#include "requests/frmCommEntryOP.h"

namespace requests {

namespace {

// A property the caller left out reads as empty text and is still assigned, so the shared screen
// instance does not keep the value of an earlier opening.
QString property(const QVariantMap& properties, const char* name) {
    return properties.value(QLatin1String(name)).toString();
}

template <class Screen>
QVariantMap showRequestScreen(Screen& screen) {
    // CancelledForm is read only after the modal call has returned, when the user's choice is
    // known.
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
    rules.findAllPrices = posting::CatalogueAllPrices(drug, header.locationId);
    rules.counter = header.clientName == QLatin1String("XEF")
                        ? mdlMain::XEFChargeSlipCounter()
                        : DocumentCounters::dispensingChargeSlipCounter();
    // The drug record is captured by reference, so it has to outlive the rules returned here.
    rules.revokeRequest = [&drug](const QString& requestNumber) { drug.RevokePendingRequest(requestNumber); };
    return rules;
}

ItemPrices ItemPricesOf(const DrugRecord& drug) {
    const InventRecord& i = drug.Invent;
    // The values are matched by position with the members of ItemPrices, all of them doubles: a
    // changed order there would still build and mix up the prices.
    return {i.SellingPriceIn, i.SellingPriceOut, i.AverageCost, i.RateA, i.RateB, i.MarkupIn, i.MarkupOut};
}

QList<RequestLine> SessionRequestLines(db::Recordset& list, const LineSettings& settings,
                                       const std::optional<QString>& locationId,
                                       const std::function<LinePrices(const ItemPrices& item)>& prices,
                                       const std::function<void(const RequestRow& row)>& written) {
    DrugRecord& drug = mdlMain::Library(mdlMain::gDrug, "DrugCatalogLib.DrugCatalog").Drug;
    QList<RequestLine> lines;
    // An empty list has no first row to move to; the loop then ends at once.
    if (list.recordCount() > 0) list.moveFirst();
    for (; !list.eof(); list.moveNext()) {
        const RequestRow row = ReadRequestRow(list);
        // Each row appends exactly one line, found or not, so the number is also the row's place
        // in the list. An out-patient generic shows no number but uses one up: item, generic, item
        // gives 1, empty, 3.
        const int number = int(lines.size()) + 1;
        if (row.isGeneric) {
            if (!drug.Generic.Search(vb::Val(row.drugCode))) {
                lines.append(UnavailableLine(settings, row, number));
            } else {
                // Going through the number brings the identifier to one spelling before the
                // lookup: "007" asks for "7".
                const double fixed = mdlMain::GetFixedCharge(vb::CStr(vb::Val(row.drugCode)));
                lines.append(GenericLine(settings, row, number, drug.Generic.GenericName, fixed));
            }
        } else if (!(locationId ? drug.SearchDrug(row.drugCode, *locationId)
                                : drug.SearchDrug(row.drugCode))) {
            lines.append(UnavailableLine(settings, row, number));
        } else {
            const double fixed = mdlMain::GetFixedCharge(row.drugCode);
            // Name, stock and prices all come from the search just made, so the prices callback
            // must not search the same record for another item.
            lines.append(ItemLine(settings, row, number,
                                  {drug.DrugCode, drug.DrugName, drug.Description, drug.Invent.StockOnHand},
                                  prices(ItemPricesOf(drug)), fixed));
        }
        // The callback runs for every row, also for one whose item was not found, and after its
        // line was added.
        if (written) written(row);
    }
    if (lines.isEmpty()) return lines;
    // Both marking steps wait for the complete list; the scan picture in particular depends on
    // which line came last.
    MarkFixedPrices(lines);
    if (settings.checkBarCode) MarkScanPictures(lines);
    return lines;
}

}  // namespace requests
