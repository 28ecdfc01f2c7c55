#pragma once

// The request screens as the main window opens them, by name
// (platform/ui/Screens.h):
//   "frmCommEntry"    properties RequestedStationID, PatientID (the admission)
//   "frmCommEntryOP"  properties StationName, RequestedStationID, PatientID
//                     (the visit)
// Each sets the screen's properties in that order, shows it modally and
// answers {"CancelledForm": the screen's CancelledForm} once it has closed.
// The main window checks the admission's bill and shows the hourglass
// first; the screen's activation puts the arrow back.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "requests/RequestPosting.h"
#include "requests/RequestPricing.h"
#include "requests/RequestRows.h"

class DrugRecord;

namespace db {
class Recordset;
}

namespace requests {

// Called once as the program starts.
void registerScreens();

// A save's rules on the session (RequestPosting.h): the session's drug
// catalogue searched at the header's location (AppError when it is not
// connected), client XEF's per-user series of charge slips or else the
// dispensing series, with mdlMain's test of a number already used.
RequestSaveRules SessionRequestRules(const RequestSaveHeader& header);

// The prices of the item the drug catalogue found last.
ItemPrices ItemPricesOf(const DrugRecord& drug);

// The lines a request screen makes of a patient's request list
// (ListPendingRequests), from its first row, with the session's drug
// catalogue: each item request whose item the catalogue finds (at
// `locationId`; at the main pharmacy without one) priced by `prices`,
// each generic request whose generic it knows, numbered in list order, the
// fixed-price marks and, with bar-code checking, the scan pictures given.
// `written` hears of each request made a line.
QList<RequestLine> SessionRequestLines(db::Recordset& list, const LineSettings& settings,
                                       const std::optional<QString>& locationId,
                                       const std::function<LinePrices(const ItemPrices& item)>& prices,
                                       const std::function<void(const RequestRow& row)>& written = {});

}  // namespace requests
