/*
 * Picks the charge slip's report by screen and layout, and writes the issued quantities back to
 * the stored requests.
 */
#include "requests/RequestPrint.h"

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "requests/RequestPosting.h"

namespace requests {

QString ChargeSlipFile(RequestScreen screen, bool barCode) {
    if (screen == RequestScreen::InPatient)
        return barCode ? QStringLiteral("ChargeSlip_BarCode.rpt") : QStringLiteral("ChargeSlip.rpt");
    return barCode ? QStringLiteral("OPDChargeSlip_Barcode.rpt") : QStringLiteral("OPDChargeSlip.rpt");
}

void UpdateRequestQuantities(db::Connection& c, const QString& visitNumber, const RequestLines& lines) {
    for (const RequestLine& l : lines.lines()) {
        if (!l.isOpen() || !l.issued || vb::Trim(l.requestNumber).isEmpty()) continue;
        // A null or blank status counts as open. A request that has since taken a status other
        // than served matches no row and keeps its quantity, without an error here.
        c.execute(
            QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET Quantity = ? WHERE RequestNum = ? "
                           "AND IDNum = ? AND COALESCE(TRIM(RecordStatus), '') IN ('', ?)"),
            {*l.issued, vb::Trim(l.requestNumber), vb::Trim(visitNumber), kServedStatus});
    }
}

}  // namespace requests
