#pragma once

// What the request screens print, without widgets: the charge slip of the
// lines just posted (in-patient "ChargeSlip.rpt" read from the stock card,
// out-patient "OPDChargeSlip.rpt" from the print rows staged again from the
// stock card), each in its normal or bar-code layout, and the out-patient's
// prescription of client QJ (records/DispensingPrints.h).

#include <QString>

#include "core/mdlMainReports.h"
#include "records/DispensingPrints.h"
#include "records/PostedSlipReprint.h"
#include "requests/RequestLines.h"

namespace requests {

// The slip's report file of a screen and layout.
QString ChargeSlipFile(RequestScreen screen, bool barCode);

// The requesting nurse of the first line ("" without lines): the slip's
// "ISSUEDBY".
QString FirstLineNurse(const RequestLines& lines);

// How client `clientName` describes an item on the out-patient slip.
using records::OutPatientSlipDescription;

// The out-patient's request lines, open or served, carry the quantity issued
// on their lines, each line by its own request (a cancelled or delayed line,
// or one without a quantity, is left alone).
void UpdateRequestQuantities(const QString& visitNumber, const RequestLines& lines);

}  // namespace requests
